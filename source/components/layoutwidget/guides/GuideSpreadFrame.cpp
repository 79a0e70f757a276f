/*
 * Works out the area of a spread in which guides may lie, and answers geometry questions about its
 * pages and orientation. SpreadFrame::Of gathers the matrices, the quarter-turn flag and the inset
 * area once, and Holds and Constrain then work on that snapshot. A frame that could not be built
 * has an empty area, so callers check IsUsable first.
 */
#include "guides/GuideSpreadFrame.h"

#include <algorithm>
#include <cmath>

#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "tracking/interaction_tunables.h"

namespace guides {

namespace {

// The turn of a matrix in degrees, within (-180, 180].
ZQReal RotationDegrees(const ZQMatrix& m) {
    ZQReal degrees = std::atan2(m.b, m.a) * 180.0 / M_PI;
    // atan2 can give -180 as well as 180 for a half turn; both become 180.
    if (degrees <= -180.0) degrees += 360.0;
    return degrees;
}

bool IsQuarterTurn(const ZQMatrix& m) {
    const ZQReal degrees = RotationDegrees(m);
    // Accepts 90 and -90 degrees alike, with a small tolerance for rounding in the matrix.
    return std::abs(std::abs(degrees) - 90.0) < 1e-6;
}

} // namespace

SpreadFrame SpreadFrame::Of(const UIDRef& spread) {
    SpreadFrame frame;
    frame.spread = spread;
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<ITransform> transform(
        db ? static_cast<ITransform*>(db->Instantiate(spread.GetUID(), IID_ITRANSFORM)) : nullptr);
    if (!transform) return frame;
    frame.innerToPasteboard = transform->GetInnerToPasteboardMatrix();
    frame.pasteboardToInner = frame.innerToPasteboard.Inverse();
    frame.quarterTurned = IsQuarterTurn(frame.innerToPasteboard);
    const ZQRect pasteboard = SpreadPasteboardBounds(spread);
    // Without this test the insets of a small pasteboard would meet or cross; the area stays empty
    // instead.
    if (pasteboard.Width() > 2 * kGuideSpreadInset && pasteboard.Height() > 2 * kGuideSpreadInset)
        frame.area = ZQRect{pasteboard.left + kGuideSpreadInset, pasteboard.top + kGuideSpreadInset,
                            pasteboard.right - kGuideSpreadInset, pasteboard.bottom - kGuideSpreadInset};
    return frame;
}

bool SpreadFrame::Holds(const ZQPoint& inner) const {
    return IsUsable() && inner.x >= area.left && inner.x <= area.right && inner.y >= area.top && inner.y <= area.bottom;
}

ZQPoint SpreadFrame::Constrain(const ZQPoint& inner) const {
    if (!IsUsable()) return inner;
    // A point that is no number goes to the area's nearest corner.
    const ZQReal x = std::isnan(inner.x) ? area.left : inner.x;
    const ZQReal y = std::isnan(inner.y) ? area.top : inner.y;
    return ZQPoint{std::clamp(x, area.left, area.right), std::clamp(y, area.top, area.bottom)};
}

int32 EffectiveKind(int32 type, bool option, bool quarterTurned) {
    // Other values, kBothKinds among them, pass through, as swapping has no meaning for them.
    if (type != kHorizontalKind && type != kVerticalKind) return type;
    const auto swap = [](int32 kind) { return kind == kHorizontalKind ? kVerticalKind : kHorizontalKind; };
    int32 kind = type;
    // Two swaps cancel out: a horizontal guide with Option held on a quarter-turned spread stays
    // horizontal.
    if (option) kind = swap(kind);
    if (quarterTurned) kind = swap(kind);
    return kind;
}

ZQRect PageBounds(IDataBase* db, UID page) {
    InterfacePtr<IGeometry> geometry(db ? static_cast<IGeometry*>(db->Instantiate(page, IID_IGEOMETRY)) : nullptr);
    if (!geometry) return ZQRect{0, 0, 0, 0};
    InterfacePtr<ITransform> toSpread(geometry.get(), IID_ITRANSFORM);
    return geometry->GetPathBoundingBox(toSpread ? toSpread->GetInnerToParentMatrix() : ZQMatrix{});
}

UID PageUnder(const UIDRef& spread, const ZQPoint& inner) {
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<ISpread> pages(db ? static_cast<ISpread*>(db->Instantiate(spread.GetUID(), IID_ISPREAD)) : nullptr);
    // Page edges count as inside, so on an edge shared by two pages the lower index wins.
    for (int32 i = 0; pages && i < pages->GetNumPages(); ++i) {
        const UID page = pages->GetNthPageUID(i);
        const ZQRect box = PageBounds(db, page);
        if (inner.x >= box.left && inner.x <= box.right && inner.y >= box.top && inner.y <= box.bottom) return page;
    }
    return kInvalidUID;
}

} // namespace guides
