#pragma once
// Gathers the items of a layout view's current spread in drawing order (back
// to front): those under a point or in a rectangle, each tested alone with
// the pointer's (or, while path points are selected, the direct selection's)
// hit test, or every item when neither is given. One walk of the spread;
// each item is tested once, so a collection costs time in proportion to the
// spread's items.
#include "doc/uid.h"
#include "gfx/draw_manager.h"
#include "runtime/geometry.h"

class IControlView;

class SelectZOrderCollector : public ICallback {
public:
    // `point` and `rect` in the view's window coordinates (the unset point
    // and an empty rectangle: every item).
    SelectZOrderCollector(IControlView* view, IDrawIteration* walker, const ZQPoint& point, const ZQRect& rect,
                          IDataBase* database);
    void Visit(const ZQMatrix* matrix, IZQUnknown* item) override;
    IDrawIteration* GetIterator() override { return fWalker; }
    const UIDList& Items() const { return fItems; }

private:
    IControlView* fView;
    IDrawIteration* fWalker;
    ZQPoint fPoint;
    ZQRect fRect;
    bool fByPoint, fByRect;
    uint16 fPathMode = 0;
    UIDList fItems;
};

namespace zorder {
// The unlocked items of the view's current spread under the point or in the
// rectangle (pasteboard coordinates), back to front; empty without a layout
// view or spread.
UIDList CollectItems(IControlView* view, const ZQPoint& point, const ZQRect& rect);
// Selects `item` through the layout selection suite of the view's selection.
void SelectThroughView(IControlView* view, UID item, IDataBase* database, int32 action, int32 scrollChoice);
} // namespace zorder
