/*
 * Measures the layout selection and tells what it contains, reading the layout target on the same
 * boss at each call, so nothing here can go stale. GetHandleBounds unites the item bounds under a
 * given matrix, and the pasteboard rectangle, the view rectangle and both centres are derived from
 * it. GetSelectionViewRegion measures item by item instead, which keeps the gaps between items out
 * of the region. Results in view coordinates are clipped to the 16-bit range; those on the
 * pasteboard are not.
 */
#include "selection/SelectionDataSuiteLayoutCSB.h"

#include <algorithm>
#include <cmath>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/doc_utils.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "widgets/control_view.h"
#include "win/windows.h"

QV_REGISTER_IMPLEMENTATION(SelectionDataSuiteLayoutCSB, kSelectionDataSuiteLayoutCSBImpl)

namespace {

// Rectangles that do not meet would give crossed edges: 0 to 10 against 20 to 30 yields left 20
// and right 10. Such a result is replaced by the default rectangle.
ZQRect Intersection(const ZQRect& a, const ZQRect& b) {
    ZQRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? ZQRect() : r;
}

// Swaps crossed edges, so that 30 to 10 becomes 10 to 30.
ZQRect Normalized(ZQRect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

void DeleteRegion(HRGN region) {
    if (region && !DeleteObject(region))
        QV_ASSERT_FAIL("The GDI object was not deleted. Error code: %d", static_cast<int>(GetLastError()));
}

// The union of the regions, combined pairwise so that each rectangle takes
// part in a logarithmic number of combinations (one after the other, the
// region of n rectangles would be walked n times). Every region passed in
// is taken over.
HRGN CombineAll(std::vector<HRGN> regions) {
    if (regions.empty()) return nullptr;
    // Each round halves the list, rounding up: five regions become three, then two, then one.
    while (regions.size() > 1) {
        std::vector<HRGN> next;
        for (size_t i = 0; i + 1 < regions.size(); i += 2) {
            // The union is written into the first region of the pair, so just the second one is
            // deleted.
            CombineRgn(regions[i], regions[i], regions[i + 1], RGN_OR);
            DeleteRegion(regions[i + 1]);
            next.push_back(regions[i]);
        }
        // A region without a partner moves on to the next round unchanged.
        if (regions.size() % 2) next.push_back(regions.back());
        regions = std::move(next);
    }
    return regions.front();
}

} // namespace

SelectionDataSuiteLayoutCSB::SelectionDataSuiteLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

UIDList SelectionDataSuiteLayoutCSB::Items(int32_t option) const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    return target ? target->GetItemList(option, 0) : UIDList();
}

// What an item's handles cover: its painted (stroke) bounds on the
// pasteboard under `matrix`.
ZQRect SelectionDataSuiteLayoutCSB::ItemBounds(IBoundsUtils* bounds, const UIDRef& item, const ZQMatrix& matrix) {
    return bounds ? bounds->GetBounds(item, kPasteboardSpace, matrix, 0) : ZQRect();
}

ZQRect SelectionDataSuiteLayoutCSB::GetHandleBounds(IControlView*, const ZQMatrix& matrix) {
    ZQRect result;
    const UIDList items = Items(0);
    Utils<IBoundsUtils> bounds;
    for (int32_t i = 0; i < items.Length(); ++i) {
        ZQRect r = ItemBounds(bounds.get(), items.GetRef(i), matrix);
        // Items with empty bounds are left out, so the union is shaped by those that cover an
        // area.
        if (!r.IsEmpty()) result = result.Union(r);
    }
    return Normalized(result);
}

ZQRect SelectionDataSuiteLayoutCSB::GetSelectionBounds(IControlView* view) {
    return Normalized(GetHandleBounds(view, ZQMatrix()));
}

ZQRect SelectionDataSuiteLayoutCSB::GetSelectionViewBounds(IControlView* view) {
    if (!view) return ZQRect();
    return Intersection(GetHandleBounds(view, view->GetContentToWindowMatrix()), k16BitRange);
}

// The caller owns the returned region and has to delete it. It is null without a view and when no
// item has visible bounds in range.
HRGN SelectionDataSuiteLayoutCSB::GetSelectionViewRegion(IControlView* view) {
    if (!view) return nullptr;
    const ZQMatrix toView = view->GetContentToWindowMatrix();
    const UIDList items = Items(0);
    std::vector<HRGN> parts;
    parts.reserve(static_cast<size_t>(items.Length()));
    Utils<IBoundsUtils> bounds;
    for (int32_t i = items.Length() - 1; i >= 0; --i) {
        // Clipped while still fractional, so that the conversions to int below stay in range.
        // Bounds from 10.2 to 20.1 then cover the pixels 10 to 21.
        ZQRect r = Intersection(ItemBounds(bounds.get(), items.GetRef(i), toView), k16BitRange);
        if (r.IsEmpty()) continue;
        // Whole pixels that cover the bounds.
        HRGN part = CreateRectRgn(static_cast<int>(std::floor(r.left)), static_cast<int>(std::floor(r.top)),
                                  static_cast<int>(std::ceil(r.right)), static_cast<int>(std::ceil(r.bottom)));
        if (part) parts.push_back(part);
    }
    return CombineAll(std::move(parts));
}

// The middle of the united rectangle, not the average of the items: items at 0 to 10 and 40 to 100
// give 50.
ZQPoint SelectionDataSuiteLayoutCSB::GetSelectionCenter(IControlView* view) { return GetSelectionBounds(view).GetCenter(); }
ZQPoint SelectionDataSuiteLayoutCSB::GetSelectionViewCenter(IControlView* view) {
    return GetSelectionViewBounds(view).GetCenter();
}

bool16 SelectionDataSuiteLayoutCSB::IsItemSelected(IZQUnknown* item) {
    if (!item) return 0;
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    // The item is looked up by its UID alone; its database is not compared.
    return target && target->IsItemSelected(::GetUID(item)) ? 1 : 0;
}

bool16 SelectionDataSuiteLayoutCSB::HasSelection() { return Items(0).IsEmpty() ? 0 : 1; }
// Reads the list with the same option as GetSelectedItems, so the count agrees with the list
// handed out there. HasSelection and the bounds use option 0.
int32_t SelectionDataSuiteLayoutCSB::GetSelectionCount() { return Items(1).Length(); }
void SelectionDataSuiteLayoutCSB::GetSelectedItems(UIDList& items) { items = Items(1); }
