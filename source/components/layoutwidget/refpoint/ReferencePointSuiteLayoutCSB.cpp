/*
 * Answers every reference-point query for the selected layout items and sends position changes on
 * to the front layout view. Each call reads the item list anew from the boss, so nothing about the
 * selection is kept between calls. The position and custom offset are reached through
 * IReferencePointUtils for the front view, and the IControlView arguments have no effect on the
 * result. Geometry runs from the items' pasteboard bounds to a state, and from there to a line or
 * a point. A single selected path anchor takes precedence over the items when a point is
 * calculated.
 */
#include "refpoint/ReferencePointSuiteLayoutCSB.h"

#include "refpoint/ReferencePointSupport.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/doc_utils.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "sel/selection_item_utils.h"

QV_REGISTER_IMPLEMENTATION(ReferencePointSuiteLayoutCSB, kReferencePointSuiteLayoutCSBImpl)

namespace {
constexpr const char* kNoItemsForDefault = "ReferencePointSuiteLayoutCSB::GetDefaultReferencePosition, no items selected?";
} // namespace

ReferencePointSuiteLayoutCSB::ReferencePointSuiteLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

// A boss without a layout target yields an empty list, so callers only need to test the length.
UIDList ReferencePointSuiteLayoutCSB::Items() const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    return target ? target->GetItemList() : UIDList();
}

// Without the utilities the count is 0, which makes callers treat a non-empty selection as holding
// no guides.
int32 ReferencePointSuiteLayoutCSB::GuideCount(const UIDList& items) const {
    Utils<ISelectionItemUtils> utils;
    return utils ? utils->CountGuides(items) : 0;
}

bool16 ReferencePointSuiteLayoutCSB::HasReferencePoint() {
    const UIDList items = Items();
    if (items.Length() < 1) {
        QV_ASSERT_FAIL("ReferencePointSuiteLayoutCSB::HasReferencePoint, no items selected?");
        return 0;
    }
    // One item that is not a guide is enough: three items with one guide among them give 1, three
    // guides give 0.
    return GuideCount(items) != items.Length() ? 1 : 0;
}

uint32 ReferencePointSuiteLayoutCSB::GetDefaultReferencePosition() {
    const UIDList items = Items();
    if (items.Length() < 1) {
        QV_ASSERT_FAIL("%s", kNoItemsForDefault);
        return kRefTopLeft;
    }
    // Guides turn about their own centre; this host singles out no kind of
    // guide that has no point at all.
    if (GuideCount(items) == items.Length()) return kRefCenter;
    // Reached when at least one selected item is not a guide, or when the guides could not be
    // counted. The helper replaces a stored value that names no handle with top left.
    return refpoint::SessionDefaultPosition(
        "ReferencePointSuiteLayoutCSB::GetDefaultReferencePosition, no IID_IDEFAULTREFPOINTPOSITION interface?",
        kRefTopLeft);
}

// Answers kRefNone when the front view, the utilities or the stored data is missing. The session
// default is not consulted here, unlike in the text and empty-selection suites.
uint32 ReferencePointSuiteLayoutCSB::GetReferencePosition(IControlView*) {
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    Utils<IReferencePointUtils> utils;
    InterfacePtr<IReferencePointData> data(front && utils ? utils->QueryReferencePointData(front.get()) : nullptr);
    return data ? data->GetPosition() : kRefNone;
}

uint32 ReferencePointSuiteLayoutCSB::GetReferencePointState(IControlView*) {
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    // Without a front view the answer is fixed before any bounds are measured.
    if (!front) return kRefStateNinePositions;
    const UIDList items = Items();
    Utils<IBoundsUtils> boundsUtils;
    const ZQRect bounds = boundsUtils && !items.IsEmpty()
                              ? boundsUtils->GetBounds(items, kPasteboardSpace, ZQMatrix{}, 1)
                              : ZQRect{};
    InterfacePtr<IPathPointSelection> points(fBoss, IID_IPATHPOINTSELECTION);
    if (!points) return kRefStateNinePositions;
    // One selected path point, or bounds without extent: one point.
    ZQPoint anchor;
    // The point test runs before the line test, so bounds that pass both count as a point. The
    // anchor's coordinates are not used here; only the success of the lookup matters, and it is
    // tried only while a path selection mode is on.
    if (BoundsArePoint(bounds) || (points->GetPathSelectionMode() && SinglePointAnchor(&anchor)))
        return kRefStatePoint;
    return BoundsAreLine(bounds) ? kRefStateLine : kRefStateNinePositions;
}

// The state is worked out again from the current selection, so a caller need not have asked for it
// first. A state other than line is reported, but the line is still derived from the bounds.
ZQLine ReferencePointSuiteLayoutCSB::GetReferenceLine(IControlView* view) {
    if (GetReferencePointState(view) != kRefStateLine)
        QV_ASSERT_FAIL("ReferencePointSuiteLayoutCSB::GetReferenceLine - why are we here?");
    const UIDList items = Items();
    Utils<IBoundsUtils> boundsUtils;
    const ZQRect bounds = boundsUtils && !items.IsEmpty()
                              ? boundsUtils->GetBounds(items, kPasteboardSpace, ZQMatrix{}, 1)
                              : ZQRect{};
    return LineOfBounds(bounds);
}

// Guides count here too: a selection of guides alone can change its position although
// HasReferencePoint answers 0 for it.
bool16 ReferencePointSuiteLayoutCSB::CanChangeReferencePosition() {
    const UIDList items = Items();
    if (items.Length() < 1) {
        QV_ASSERT_FAIL("%s", kNoItemsForDefault);
        return 0;
    }
    return 1;
}

// Succeeds only for exactly one item with exactly one selected component, and that component must
// be an anchor. On every false return `anchor` is left unwritten, so callers must test the result
// before reading it.
bool ReferencePointSuiteLayoutCSB::SinglePointAnchor(ZQPoint* anchor) const {
    InterfacePtr<IPathPointSelection> points(fBoss, IID_IPATHPOINTSELECTION);
    const PathSelectionList* list = points ? points->GetPathSelectionList() : nullptr;
    if (!list || list->Length() != 1) return false;
    const std::vector<PointSelector>& selectors = list->GetComponentList(0);
    if (selectors.size() != 1 || selectors[0].kind != PointSelector::kAnchorPoint) return false;
    const UIDRef item = list->GetItemList().GetRef(0);
    InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    const PointSelector& s = selectors[0];
    // The selector's indices are checked against the geometry before the point is fetched. In a
    // path of four points, index 3 passes and index 4 is refused.
    if (!geometry || s.path < 0 || s.path >= geometry->GetNumPaths() || s.point < 0 ||
        s.point >= geometry->GetNumPoints(s.path))
        return false;
    // Path points are stored in the item's inner coordinates, hence the conversion to pasteboard.
    // An item without a transform gives its inner point unchanged.
    const ZQPoint inner = geometry->GetPathPoint(s.path, s.point).GetAnchorPoint();
    *anchor = transform ? InnerToPasteboardMatrix(transform.get()).Transform(inner) : inner;
    return true;
}

// When the path anchor answers, `bounds` is not written; otherwise the item utilities receive it
// together with the position and the item list.
ZQPoint ReferencePointSuiteLayoutCSB::CalculateReferencePoint(IControlView*, uint32 position, ZQRect* bounds) {
    const UIDList items = Items();
    if (items.Length() < 1) QV_ASSERT_FAIL("ReferencePointSuiteLayoutCSB::CalculateReferencePoint, no items selected?");
    ZQPoint anchor;
    // A single selected path point is the point, whatever the position.
    if (SinglePointAnchor(&anchor)) return anchor;
    Utils<IItemReferencePointUtils> itemPoints;
    return itemPoints ? itemPoints->GetReferencePoint(position, items, bounds) : ZQPoint{};
}

ErrorCode ReferencePointSuiteLayoutCSB::ApplyReferencePosition(IControlView*, uint32 position, const ZQPoint& point,
                                                               const ZQRect* bounds) {
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    Utils<IReferencePointUtils> utils;
    // Having no front view or no utilities counts as success, with nothing changed.
    if (!front || !utils) return kSuccess;
    const ErrorCode result = utils->ApplyPosition(front.get(), position, point, bounds);
    const UIDList items = Items();
    if (position == kRefCustom && !items.IsEmpty()) {
        // The custom offset is kept from the centre of the items, as the move
        // command and the geometry observer keep it.
        Utils<IItemReferencePointUtils> itemPoints;
        const ZQPoint centre = itemPoints ? itemPoints->GetReferencePoint(kRefCenter, items, nullptr) : ZQPoint{};
        // With the point at (30, 40) and the items' centre at (20, 25), the stored offset is (10,
        // 15). Handle positions skip this step, as does a custom point without items, which has no
        // centre to measure from.
        utils->SetCustomOffset(front.get(), ZQPoint{point.x - centre.x, point.y - centre.y});
    }
    return result;
}

ErrorCode ReferencePointSuiteLayoutCSB::ChangeReferencePosition(IControlView*, uint32 position) {
    const UIDList items = Items();
    if (items.Length() < 1) QV_ASSERT_FAIL("ReferencePointSuiteLayoutCSB::ChangeReferencePosition, no items selected?");
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    Utils<IReferencePointUtils> utils;
    if (!front || !utils) return kSuccess;
    // The items travel with the request, so the point can be worked out for this selection. An
    // empty list is reported above but still passed on.
    return utils->ChangePosition(front.get(), position, items);
}
