#pragma once
// Watches the page-item hierarchy of the document a layout view shows
// (protocol 11306 on the document's subject, attached by the view's control
// data under IID_ILAYOUTHIERARCHYOBSERVER): items added, moved between
// spreads or layers, and deleted invalidate their areas in the view (through
// their shapes and the view's controller); several changes also reset the
// view's cursor snap-to. It draws nothing itself.
#include "subj/observer.h"

struct GraphicsData;
class IHierarchy;
class IShape;
class UIDList;
struct ZQRect;

class CLayoutHierarchyObserver : public CObserver {
public:
    explicit CLayoutHierarchyObserver(IZQUnknown* boss);

    void Update(const ClassID& change, ISubject* subject, const ZQIID& protocol, void* changedBy) override;

    // How InvalidateItems is asked: 0 items added or changed in place, 1
    // moved items, 2 items changed by a command that is done; 1 and 2 also
    // invalidate the selection feedback of the items.
    enum InvalidateKind : int32 { kItemsChanged = 0, kItemsMoved = 1, kItemsDone = 2 };

private:
    void InvalidateItemOrParent(IHierarchy* item, GraphicsData* data);
    void InvalidateDeletedItem(IHierarchy* item);
    void InvalidateItems(const UIDList* items, int32 kind);
    void InvalidateMovedItems(const UIDList* items);
    void NotifyMovedItemsDrawEvent(const UIDList* items);
    void ResetCursorSnapTo();
};

namespace layout_observers {
// The shape invalidated in the view when it can be seen there: always when
// the view shows no content bounds, else when its painted bounds meet them.
void InvalidateShapeIfVisible(const ZQRect& contentBounds, IShape* shape, GraphicsData* data,
                              const ClassID& changeClass, int32 flags);
} // namespace layout_observers
