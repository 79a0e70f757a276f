/*
 * Keeps the session's record of the flex item and gaps under the pointer, and repaints items when
 * that record changes. UpdateFlexGapHover takes the view's selection, has FindFlexGapAtPoint test
 * it against the point, and compares the hit with the record. ClearFlexGapHover empties the same
 * record. Stored references can outlive their items, so they pass through Live before a repaint.
 */
#include "tools/FlexGapHover.h"

#include <cmath>

#include "tools/FlexGapGeometry.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "tracking/live_edit_feedback.h"
#include "widgets/control_view.h"

namespace flexhover {

namespace {

InterfacePtr<IGapHoverData> HoverData() {
    return InterfacePtr<IGapHoverData>(GetExecutionContextSession(), IID_IGAPHOVERDATA);
}

// A UID means something only within its database, so the database is checked before it is asked
// about the UID.
bool Live(const UIDRef& item) {
    IDataBase* db = item.GetDataBase();
    return db && item.GetUID() != kInvalidUID && db->IsValidUID(item.GetUID());
}

// The selected page items of `view`'s selection; false without a selection
// that lists them.
bool SelectedItems(IControlView* view, UIDList* items) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISelectionDataSuite> data(
        manager ? static_cast<ISelectionDataSuite*>(utils->QuerySuite(IID_ISELECTIONDATASUITE, manager.get())) : nullptr);
    if (!data) return false;
    data->GetSelectedItems(*items);
    return true;
}

void Record(IGapHoverData* data, const UIDRef& hovered, bool16 outside, uint32_t mask) {
    data->SetHoveredFlexItem(hovered);
    data->SetOutsideChildren(outside);
    data->SetGapMask(mask);
}

} // namespace

// Takes `point` in pasteboard coordinates. `first` is the first selected item with draggable gaps,
// wherever the point lies; `hovered` is the first such item whose bounds contain it. The two
// differ when the pointer is over the second of two selected flex items.
FlexGapHit FindFlexGapAtPoint(const UIDList& selected, const ZQPoint& point) {
    FlexGapHit hit;
    for (int32 i = 0; i < selected.Length(); ++i) {
        flexgaps::ItemGaps item;
        if (!flexgaps::GapsOf(selected.GetRef(i), &item)) continue;
        if (!Live(hit.first)) hit.first = item.item;
        // The inverse matrix brings the point into this item's own axes, so the bounds, child and
        // gap tests also hold for a turned item.
        const ZQPoint inner = item.innerToPasteboard.Inverse().Transform(point);
        if (!item.bounds.PointIn(inner)) continue;
        hit.found = 1;
        hit.hovered = item.item;
        bool inChild = false;
        for (const ZQRect& child : item.children) inChild = inChild || child.PointIn(inner);
        hit.outsideChildren = inChild ? 0 : 1;
        hit.mask = flexgaps::GapMaskAt(item, inner);
        break;
    }
    return hit;
}

// Returns 1 when a live hover was dropped or the hovered state changed, else 0. A change of the
// first flex item alone is stored but does not count.
bool16 UpdateFlexGapHover(IControlView* view, const ZQPoint& point) {
    InterfacePtr<IGapHoverData> data = HoverData();
    if (!data) return 0;
    UIDRef recorded = data->GetHoveredFlexItem();
    UIDList selected;
    if (!SelectedItems(view, &selected)) {
        const bool16 changed = Live(recorded) ? 1 : 0;
        if (changed) InvalidateAroundItem(view, recorded);
        data->SetFirstFlexItem(UIDRef{});
        Record(data.get(), UIDRef{}, 0, 0);
        return changed;
    }
    // An item deleted since is no longer hovered (and has nothing to repaint).
    if (recorded.GetDataBase() && !Live(recorded)) {
        // Resetting the local copy as well keeps the comparisons below from matching the deleted
        // item.
        Record(data.get(), UIDRef{}, 0, 0);
        recorded = UIDRef{};
    }
    const FlexGapHit hit = FindFlexGapAtPoint(selected, point);
    data->SetFirstFlexItem(hit.first);
    if (!hit.found || !Live(hit.hovered)) {
        if (!Live(recorded)) return 0;
        InvalidateAroundItem(view, recorded);
        Record(data.get(), UIDRef{}, 0, 0);
        return 1;
    }
    // Pointer moves that stay over the same gaps end here without a repaint. Going from the left
    // edge to the right one changes the mask from 1 to 2 and passes on.
    if (hit.hovered == recorded && hit.outsideChildren == data->IsOutsideChildren() && hit.mask == data->GetGapMask())
        return 0;
    if (Live(recorded)) InvalidateAroundItem(view, recorded);
    // When only the mask or the outside flag changed, the item was already invalidated as the
    // recorded one.
    if (!(hit.hovered == recorded)) InvalidateAroundItem(view, hit.hovered);
    Record(data.get(), hit.hovered, hit.outsideChildren, hit.mask);
    return 1;
}

void InvalidateAroundItem(IControlView* view, const UIDRef& item) {
    Utils<IBoundsUtils> bounds;
    if (!view || !bounds || !Live(item)) return;
    ZQRect r = bounds->GetBounds(item, kPasteboardSpace, ZQMatrix{}, 0);
    if (r.IsEmpty()) return;
    // The margin is added before the view transform, so it is measured in pasteboard units and
    // scales with the view.
    r.left -= kFlexHoverMargin;
    r.top -= kFlexHoverMargin;
    r.right += kFlexHoverMargin;
    r.bottom += kFlexHoverMargin;
    view->ContentToWindowTransform(r);
    // Rounding outward keeps partly covered pixels: 10.3 to 20.2 becomes 10 to 21.
    const RECT window{static_cast<LONG>(std::floor(r.left)), static_cast<LONG>(std::floor(r.top)),
                      static_cast<LONG>(std::ceil(r.right)), static_cast<LONG>(std::ceil(r.bottom))};
    view->InvalidateRect(&window);
}

void ClearFlexGapHover(IControlView* view) {
    InterfacePtr<IGapHoverData> data = HoverData();
    if (!data) return;
    // The repaints read the items from the record, so they must come before it is emptied. An item
    // that is both first and hovered is invalidated once.
    if (Live(data->GetFirstFlexItem())) InvalidateAroundItem(view, data->GetFirstFlexItem());
    if (Live(data->GetHoveredFlexItem()) && !(data->GetHoveredFlexItem() == data->GetFirstFlexItem()))
        InvalidateAroundItem(view, data->GetHoveredFlexItem());
    data->SetFirstFlexItem(UIDRef{});
    Record(data.get(), UIDRef{}, 0, 0);
}

} // namespace flexhover
