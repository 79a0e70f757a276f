#pragma once
// What a layout view records while it scrolls continuously (a hand-tool
// drag, the wheel, a scroll-bar drag): the page items that changed meanwhile
// and the window area the scroll exposed. The view is blitted during such a
// scroll rather than redrawn, so when the scroll ends the recorded items and
// area are invalidated once.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/regions.h"
#include "win/windows.h"

class ILayoutScrollingInfo : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTSCROLLINGINFO;

    // 0 stops recording (and, unless suspended, invalidates what was
    // recorded); 1 and 2 record (2: a scroll that the GPU may draw).
    virtual void SetRecording(int32 mode) = 0;
    virtual uint32 IsRecording() const = 0;
    // A page item changed (unless suspended). Items without a hierarchy or
    // without handles are not recorded, but still count as a change.
    virtual void AddItem(IZQUnknown* item) = 0;
    virtual void AddItemRef(const UIDRef& item) = 0;
    // Forgets an item (only while recording and not suspended).
    virtual void RemoveItem(IZQUnknown* item) = 0;
    virtual void RemoveItemRef(const UIDRef& item) = 0;
    virtual bool16 HasChanges() const = 0;
    virtual void ClearChanges() = 0;
    // While suspended nothing is recorded and stopping does not flush.
    virtual void SetSuspended(bool16 suspended) = 0;
    // Unites `region` (window pixels; the caller keeps it) into the exposed
    // area, only while recording and not suspended.
    virtual void AddExposedRegion(HRGN region) = 0;
    // The view's content moved by `delta` window pixels (the scroll amount):
    // the exposed area moves by (-delta.x, -delta.y) with it.
    virtual void OffsetExposedRegion(const POINT& delta) = 0;
    // 1 when the recording was started with mode 2 while the view draws on
    // the GPU.
    virtual uint32 GetScrollValue() const = 0;
    virtual void SetScrollValue(uint32 value) = 0;
};
