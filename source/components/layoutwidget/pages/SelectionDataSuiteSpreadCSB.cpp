/*
 * Measures the area that the selected pages' feedback covers and answers simple questions about
 * the selection. Every query reads the page list afresh from the page target on fBoss. PageBounds
 * and Clip16 turn each page into a rectangle; GetHandleBounds joins these into one rectangle,
 * while GetSelectionViewRegion joins them into a region that keeps the gaps between pages. The
 * pasteboard and view variants differ in the matrix they pass down.
 */
#include "pages/SelectionDataSuiteSpreadCSB.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "doc/doc_utils.h"
#include "om/utils.h"
#include "pages/PageSelectionCommon.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "win/windows.h"

QV_REGISTER_IMPLEMENTATION(SelectionDataSuiteSpreadCSB, kSelectionDataSuiteSpreadCSBImpl)

namespace {

ZQRect Normalized(ZQRect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

void DeleteRegion(HRGN region) {
    if (region && !DeleteObject(region))
        QV_ASSERT_FAIL("The GDI object was not deleted. Error code: %d", static_cast<int>(GetLastError()));
}

// The union of the regions, combined pairwise (each rectangle takes part
// in a logarithmic number of combinations); every region is taken over.
HRGN CombineAll(std::vector<HRGN> regions) {
    // Five regions shrink to three, then two, then one: a region without a partner is carried over
    // to the next round unchanged.
    if (regions.empty()) return nullptr;
    while (regions.size() > 1) {
        std::vector<HRGN> next;
        for (size_t i = 0; i + 1 < regions.size(); i += 2) {
            // CombineRgn may write into one of its sources, so the left handle now holds the union
            // and just the right one has to be deleted.
            CombineRgn(regions[i], regions[i], regions[i + 1], RGN_OR);
            DeleteRegion(regions[i + 1]);
            next.push_back(regions[i]);
        }
        if (regions.size() % 2) next.push_back(regions.back());
        regions = std::move(next);
    }
    return regions.front();
}

} // namespace

SelectionDataSuiteSpreadCSB::SelectionDataSuiteSpreadCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

UIDList SelectionDataSuiteSpreadCSB::Pages() const {
    InterfacePtr<ILayoutTarget> target = pageselection::QueryPageTarget(fBoss);
    return target ? target->GetItemList(0, 0) : UIDList();
}

ZQRect SelectionDataSuiteSpreadCSB::Clip16(const ZQRect& r) {
    // A left edge of -40000 becomes -32768. A rectangle from 40000 to 50000 ends up with left
    // 40000 and right 32767, turned inside out, and is replaced with the default rectangle below.
    const ZQRect c{std::max(r.left, k16BitRange.left), std::max(r.top, k16BitRange.top),
                   std::min(r.right, k16BitRange.right), std::min(r.bottom, k16BitRange.bottom)};
    return c.IsEmpty() ? ZQRect() : c;
}

ZQRect SelectionDataSuiteSpreadCSB::PageBounds(const UIDRef& page, const ZQMatrix& matrix) {
    Utils<IPathUtils> paths;
    InterfacePtr<IHandleShape> shape(paths ? paths->QueryHandleShape(0, page) : nullptr);
    if (shape) return shape->GetPaintedHandleBounds(matrix);
    Utils<IBoundsUtils> bounds;
    return bounds ? bounds->GetBounds(page, kPasteboardSpace, matrix, 0) : ZQRect();
}

ZQRect SelectionDataSuiteSpreadCSB::GetHandleBounds(IControlView*, const ZQMatrix& matrix) {
    ZQRect result;
    const UIDList pages = Pages();
    for (int32_t i = 0; i < pages.Length(); ++i) {
        const ZQRect r = Clip16(PageBounds(pages.GetRef(i), matrix));
        // The first non-empty rectangle is taken as it is, so the default rectangle that result
        // starts with has no part in the union.
        if (!r.IsEmpty()) result = result.IsEmpty() ? r : result.Union(r);
    }
    return Normalized(result);
}

ZQRect SelectionDataSuiteSpreadCSB::GetSelectionBounds(IControlView* view) { return GetHandleBounds(view, ZQMatrix()); }

ZQRect SelectionDataSuiteSpreadCSB::GetSelectionViewBounds(IControlView* view) {
    if (!view) return ZQRect();
    return GetHandleBounds(view, view->GetContentToWindowMatrix());
}

HRGN SelectionDataSuiteSpreadCSB::GetSelectionViewRegion(IControlView* view) {
    // Null also comes back when no page leaves a non-empty rectangle. A region that is returned is
    // not kept here, so the caller has to delete it.
    if (!view) return nullptr;
    const ZQMatrix toView = view->GetContentToWindowMatrix();
    const UIDList pages = Pages();
    std::vector<HRGN> parts;
    for (int32_t i = pages.Length() - 1; i >= 0; --i) {
        const ZQRect r = Clip16(PageBounds(pages.GetRef(i), toView));
        if (r.IsEmpty()) continue;
        // Rounds outwards so that partly covered pixels belong to the region: 10.2 to 20.7 becomes
        // 10 to 21.
        HRGN part = CreateRectRgn(static_cast<int>(std::floor(r.left)), static_cast<int>(std::floor(r.top)),
                                  static_cast<int>(std::ceil(r.right)), static_cast<int>(std::ceil(r.bottom)));
        if (part) parts.push_back(part);
    }
    return CombineAll(std::move(parts));
}

ZQPoint SelectionDataSuiteSpreadCSB::GetSelectionCenter(IControlView* view) { return GetSelectionBounds(view).GetCenter(); }
ZQPoint SelectionDataSuiteSpreadCSB::GetSelectionViewCenter(IControlView* view) {
    return GetSelectionViewBounds(view).GetCenter();
}

bool16 SelectionDataSuiteSpreadCSB::IsItemSelected(IZQUnknown* item) {
    if (!item) return 0;
    InterfacePtr<ILayoutTarget> target = pageselection::QueryPageTarget(fBoss);
    return target && target->IsItemSelected(::GetUID(item)) ? 1 : 0;
}

bool16 SelectionDataSuiteSpreadCSB::HasSelection() { return Pages().IsEmpty() ? 0 : 1; }
int32_t SelectionDataSuiteSpreadCSB::GetSelectionCount() { return Pages().Length(); }
void SelectionDataSuiteSpreadCSB::GetSelectedItems(UIDList& items) { items = Pages(); }
