// The hover state of a layout view and the interface switches of hover
// feedback.
#include "widgets/rollover_state.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Keeps item, switch and flag in step: SetRolloverItem leaves the flag at 1 only while rollover is
// enabled and the item is set. The two pointer getters expose the fields themselves, so a write
// through them updates nothing else, and the pointers last only as long as this object.
class RolloverState final : public CZQUnknown<IRolloverState>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    UIDRef* GetRolloverItem() override { return &fItem; }
    void SetHandlesShown(bool16 shown) override { fHandlesShown = shown ? 1 : 0; }
    bool16 GetHandlesShown() const override { return fHandlesShown; }
    void SetRolloverEnabled(bool16 on) override {
        fEnabled = on ? 1 : 0;
        // Switching off also clears the item and its flag. Switching on again does not bring the
        // old item back.
        if (!fEnabled) SetRolloverItem(UIDRef{});
    }
    int16* GetRolloverFlag() override { return &fFlag; }
    void SetRolloverItem(const UIDRef& item) override {
        // An item given while rollover is off is dropped, not kept for later.
        fItem = fEnabled ? item : UIDRef{};
        // Either a database or a valid UID is enough to count as an item.
        fFlag = fEnabled && (fItem.GetDataBase() || fItem.GetUID() != kInvalidUID) ? 1 : 0;
    }
    bool16 IsRolloverEnabled() const override { return fEnabled; }

private:
    UIDRef fItem;
    bool16 fHandlesShown = 0;
    bool16 fEnabled = 1;
    int16 fFlag = 0;
};

class InterfacePrefsUtils final : public CZQUnknown<IInterfacePrefsUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetContentRollover() override { return fContent; }
    bool16 IsHandleRolloverEnabled() override { return fHandles; }
    // Stored as given, with no range check, while the switches are reduced to 0 or 1.
    void SetContentRollover(int32 value) override { fContent = value; }
    void SetHandleRolloverEnabled(bool16 on) override { fHandles = on ? 1 : 0; }
    bool16 AreGesturesEnabled() override { return fGestures; }
    void SetGesturesEnabled(bool16 on) override { fGestures = on ? 1 : 0; }
    bool16 PreventsSelectingLockedItems() override { return fNoLockedItems; }
    void SetPreventsSelectingLockedItems(bool16 on) override { fNoLockedItems = on ? 1 : 0; }

private:
    // The session's one utilities boss holds them: they last as long as the session.
    int32 fContent = 1;
    bool16 fHandles = 1;
    bool16 fGestures = 1;
    bool16 fNoLockedItems = 1;
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<RolloverState>(kRolloverStateImpl);
    RegisterHostImplementation<InterfacePrefsUtils>(kInterfacePrefsUtilsImpl);
    // Adds the preferences to the existing utilities boss; RolloverState is only registered by its
    // ID here.
    all.addIns.push_back({kUtilsBoss, {{IID_IINTERFACEPREFSUTILS, kInterfacePrefsUtilsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
