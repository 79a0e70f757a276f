#pragma once
// The scrolling information of one layout view (on the layout widget's boss).
#include <set>
#include <utility>

#include "public/interfaces/ILayoutScrollingInfo.h"
#include "runtime/alloc.h"

class LayoutScrollingInfo : public CZQUnknown<ILayoutScrollingInfo>, public qvh::HostAllocated {
public:
    // (spread UID, item UID), ordered by spread, then item, so that the items
    // of one spread lie together.
    using ItemKey = std::pair<UID, UID>;
    // A spread with this many changed items or more is invalidated whole.
    static constexpr size_t kWholeSpreadThreshold = 10;

    explicit LayoutScrollingInfo(IZQUnknown* boss);
    // Frees the exposed area with the object.
    ~LayoutScrollingInfo() override;
    LayoutScrollingInfo(const LayoutScrollingInfo&) = delete;
    LayoutScrollingInfo& operator=(const LayoutScrollingInfo&) = delete;

    void SetRecording(int32 mode) override;
    uint32 IsRecording() const override { return fMode; }
    void AddItem(IZQUnknown* item) override;
    void AddItemRef(const UIDRef& item) override;
    void RemoveItem(IZQUnknown* item) override;
    void RemoveItemRef(const UIDRef& item) override;
    bool16 HasChanges() const override { return fChanged ? 1 : 0; }
    void ClearChanges() override { fChanged = false; }
    void SetSuspended(bool16 suspended) override { fSuspended = suspended ? 1 : 0; }
    void AddExposedRegion(HRGN region) override;
    void OffsetExposedRegion(const POINT& delta) override;
    uint32 GetScrollValue() const override { return fGPUScroll; }
    void SetScrollValue(uint32 value) override { fGPUScroll = value; }

    // What is recorded (for the view's own inspection and for tests).
    const std::set<ItemKey>& GetChangedItems() const { return fItems; }
    // The exposed area; nil when none. The object keeps it.
    HRGN GetExposedRegion() const { return fExposed; }

private:
    bool IsRecordingNow() const { return fMode != 0 && !fSuspended; }
    // Records the object if it has a hierarchy and handles.
    void Record(IZQUnknown* item);
    void Forget(IZQUnknown* item, const UIDRef& ref);
    // Stopping: invalidates the exposed area and the changed items.
    void Flush();
    void FlushItems();
    void DropExposedRegion();

    uint32 fMode = 0;
    bool16 fSuspended = 0;
    bool fChanged = false;
    std::set<ItemKey> fItems;
    HRGN fExposed = nullptr;
    uint32 fGPUScroll = 0;
};

// The class the layout widget's boss carries.
class WLayoutScrollingInfo : public LayoutScrollingInfo {
public:
    explicit WLayoutScrollingInfo(IZQUnknown* boss) : LayoutScrollingInfo(boss) {}
};
