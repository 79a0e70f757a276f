#include "cursors/ToolCursorProviders.h"

#include <cmath>
#include <vector>

#include "doc/document.h"
#include "doc/flex.h"
#include "doc/page_item.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "refpoint/ReferencePointSupport.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "session/application.h"
#include "tracking/resize_tracking.h"
#include "widgets/control_view.h"
#include "widgets/input_services.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(SelectCursorProvider, kSelectCursorProviderImpl)
QV_REGISTER_IMPLEMENTATION(DirectSelectCursorProvider, kDirectSelectCursorProviderImpl)
QV_REGISTER_IMPLEMENTATION(TransformToolCursorProvider, kTransformToolCursorProviderImpl)
QV_REGISTER_IMPLEMENTATION(GrabberHandCursorProvider, kGrabberHandCursorProviderImpl)
QV_REGISTER_IMPLEMENTATION(ToolCursorRegion, kToolCursorRegionImpl)

namespace {

using cursors::kFlexGapAcross;
using cursors::kFlexGapUpDown;

// The live-edit feedback kinds of a gap whose value runs across the screen
// and up and down.
constexpr int32 kFeedbackGapAcross = 9;
constexpr int32 kFeedbackGapUpDown = 10;
// How near a gap (inner units) the pointer counts as over it, and the
// least width a gap is tested at.
constexpr ZQReal kGapMinimum = 12.0;
constexpr ZQReal kGapSlop = 3.0;

// Whether the gap tip's feedback is running (the session's one pointer).
bool gGapFeedbackShown = false;

bool Has(int32 modifiers, int32 bit) { return (modifiers & bit) != 0; }

// The selection manager's suite `iid` of `view`, a reference added.
template <typename Suite>
Suite* QueryViewSuite(IControlView* view, ZQIID iid) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    return manager ? static_cast<Suite*>(utils->QuerySuite(iid, manager.get())) : nullptr;
}

ZQPoint WindowPoint(IControlView* view, POINT global) {
    return view->GlobalToWindow(ZQPoint{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)});
}

// The value of the gap and whether it runs across the screen, for the
// first gap of `item` under `inner` (the pointer in the item's inner
// coordinates); false when none is.
bool GapUnderPointer(IGeometry* geometry, const ZQPoint& inner, bool quarterTurned, bool* across) {
    InterfacePtr<IFlexSettings> flex(geometry, IID_IFLEXSETTINGS);
    Utils<IFlexUtils> utils;
    if (!flex || !utils || !geometry) return false;
    const ZQRect bounds = geometry->GetStrokeBoundingBox();
    if (inner.x < bounds.left || inner.x > bounds.right || inner.y < bounds.top || inner.y > bounds.bottom)
        return false;
    const FlexSettingsRecord settings = flex->GetFlexSettings();
    const bool16 row = settings.direction < 2 ? 1 : 0;
    std::vector<ZQRect> children;
    InterfacePtr<IHierarchy> hierarchy(geometry, IID_IHIERARCHY);
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(hierarchy->QueryChild(i));
        const ZQRect r = child ? utils->GetChildRect(child.get()) : ZQRect{};
        if (!r.IsEmpty()) children.push_back(r);
    }
    std::vector<FlexGapRecord> gaps;
    utils->GetGaps(bounds, settings, row, children, &gaps);
    for (size_t i = 0; i < gaps.size(); ++i) {
        const FlexGapRecord& gap = gaps[i];
        if (!utils->HitTestGap(inner, gap, gap.direction, kGapMinimum, kGapSlop)) continue;
        // An inner gap under one of the edge gaps belongs to the edge.
        if (!gap.edge) {
            bool underEdge = false;
            for (size_t e = 0; e < gaps.size() && e < 4; ++e)
                if (gaps[e].edge && utils->HitTestGap(inner, gaps[e], gaps[e].direction, kGapMinimum, kGapSlop))
                    underEdge = true;
            if (underEdge) continue;
        }
        const bool alongX = gap.direction != 0;
        *across = quarterTurned ? !alongX : alongX;
        return true;
    }
    return false;
}

} // namespace

// --- the selection tool ------------------------------------------------------

void SelectCursorProvider::EndFlexGapTip() {
    if (!gGapFeedbackShown) return;
    gGapFeedbackShown = false;
    Utils<ITrackingFeedbackUtils> feedback;
    if (feedback) feedback->EndTracking();
}

CursorSpec SelectCursorProvider::GetFlexGapCursor(POINT global) {
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IControlView> view(layout ? layout->QueryFrontView() : nullptr);
    if (!view) return Cursor(qvh::kNoCursor);
    const ZQPoint point = layout->GlobalToContentPoint(global, view.get());
    InterfacePtr<ISelectionDataSuite> selection(QueryViewSuite<ISelectionDataSuite>(view.get(), IID_ISELECTIONDATASUITE));
    if (!selection) return Cursor(qvh::kNoCursor);
    UIDList items;
    selection->GetSelectedItems(items);
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IGeometry> geometry(items.GetRef(i), IID_IGEOMETRY);
        InterfacePtr<IFlexSettings> flex(geometry.get(), IID_IFLEXSETTINGS);
        InterfacePtr<ITransform> transform(geometry.get(), IID_ITRANSFORM);
        if (!geometry || !flex || !transform) continue;
        const ZQMatrix toPasteboard = ::InnerToPasteboardMatrix(transform.get());
        // Turned a quarter: the item's x axis runs up and down on screen.
        const ZQPoint a = toPasteboard.Transform(ZQPoint{1, 0}), b = toPasteboard.Transform(ZQPoint{0, 0});
        const bool quarterTurned = std::fabs(a.y - b.y) > std::fabs(a.x - b.x);
        const ZQPoint inner = toPasteboard.Inverse().Transform(point);
        bool across = false;
        if (!GapUnderPointer(geometry.get(), inner, quarterTurned, &across)) continue;
        // The gap's live feedback (its size tip) runs through the session's
        // feedback utility, which completes the cursor.
        int32 cursor = across ? kFlexGapAcross : kFlexGapUpDown;
        Utils<ITrackingFeedbackUtils> feedback;
        if (feedback) {
            feedback->BeginTracking(across ? kFeedbackGapAcross : kFeedbackGapUpDown);
            feedback->AdjustCursor(cursor);
            gGapFeedbackShown = true;
        }
        return Cursor(cursor);
    }
    return Cursor(qvh::kNoCursor);
}

CursorSpec SelectCursorProvider::GetCursor(IControlView* view, POINT global, int32 modifiers) {
    const CursorSpec base = CToolCursorProvider::GetCursor(view, global, modifiers);
    if (base.cursorID != qvh::kNoCursor) {
        EndFlexGapTip();
        return base;
    }
    const CursorSpec gap = GetFlexGapCursor(global);
    if (gap.cursorID != qvh::kNoCursor) return gap;
    EndFlexGapTip();
    return GetSelectionCursor(view, global, modifiers);
}

// --- the direct selection tool -------------------------------------------------

CursorSpec DirectSelectCursorProvider::GetCursor(IControlView* view, POINT global, int32 modifiers) {
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<ILayoutControlData> front(layout ? layout->QueryFrontLayoutControlData() : nullptr);
    if (!front) return GetDirectSelectionCursor(view, global, modifiers);
    const bool space = Has(modifiers, ICursorMgr::kSpaceModifier);
    const bool command = Has(modifiers, ICursorMgr::kCommandModifier);
    const bool option = Has(modifiers, ICursorMgr::kOptionAltModifier);
    if (space && command) {
        InterfacePtr<IPanorama> panorama(front.get(), IID_IPANORAMA);
        const ZQReal zoom = panorama ? panorama->GetXScaleFactor(1) : 1.0;
        if (!option) return Cursor(zoom < cursors::kLargestZoomForIn ? cursors::kZoomIn : cursors::kNoFurtherZoom);
        return Cursor(zoom > cursors::kSmallestZoomForOut ? cursors::kZoomOut : cursors::kNoFurtherZoom);
    }
    if (space) return Cursor(cursors::kHandReady);
    if (option) return Cursor(command ? cursors::kGroupSelectCommand : cursors::kGroupSelect);
    return GetDirectSelectionCursor(view, global, modifiers);
}

// --- the rotate, scale and shear tools ----------------------------------------

CursorSpec TransformToolCursorProvider::GetCursor(IControlView* view, POINT global, int32 modifiers) {
    const CursorSpec base = CToolCursorProvider::GetCursor(view, global, modifiers);
    if (base.cursorID != qvh::kNoCursor) return base;
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IControlView> front(layout ? layout->QueryFrontView() : nullptr);
    if (!front) return Cursor(qvh::kArrowCursor);
    ZQPoint point = WindowPoint(front.get(), global);
    front->WindowToContentTransform(point);
    if (refpoint::PressHitsReferencePoint(front.get(), point)) return Cursor(cursors::kReferencePoint);
    InterfacePtr<ISelectionDataSuite> selection(QueryViewSuite<ISelectionDataSuite>(view, IID_ISELECTIONDATASUITE));
    if (selection && selection->HasSelection()) return Cursor(cursors::kTransformSelection);
    InterfacePtr<IPathSelectionSuite> path(QueryViewSuite<IPathSelectionSuite>(view, IID_IPATHSELECTIONSUITE));
    if (path && path->GetPathSelectionMode()) return GetDirectSelectionCursor(view, global, modifiers);
    return GetSelectionCursor(view, global, modifiers);
}

// --- the hand -------------------------------------------------------------------

CursorSpec GrabberHandCursorProvider::GetCursor(IControlView* view, POINT global, int32 modifiers) {
    const CursorSpec base = CToolCursorProvider::GetCursor(view, global, modifiers);
    return base.cursorID == qvh::kNoCursor ? Cursor(cursors::kHandReady) : base;
}

// --- the layout view's region -------------------------------------------------

ToolCursorRegion::ToolCursorRegion(IZQUnknown* boss) : CCursorRegion(boss) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<ICursorMgr> manager(application.get(), IID_ICURSORMGR);
    InterfacePtr<ICursorProvider> provider(manager ? manager->QueryToolCursorProvider() : nullptr);
    SetCursorProvider(provider.get());
}

ICursorProvider* ToolCursorRegion::GetCursorProvider() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<ICursorMgr> manager(application.get(), IID_ICURSORMGR);
    fAsked.reset(manager ? manager->QueryToolCursorProvider() : nullptr);
    return fAsked ? fAsked.get() : CCursorRegion::GetCursorProvider();
}
