/*
 * Chooses the cursor for the layout's tools by an ordered series of tests in which the first to
 * answer wins. Most providers ask the base provider first and take kNoCursor as leave to go on;
 * the direct selection tool tests the modifier keys itself. The selection tool also drives the
 * read-out of a flex gap, whose state lives in the session's IGapHoverData and so outlasts a
 * single call. ToolCursorRegion looks up the active tool's provider on each request.
 */
#include "cursors/ToolCursorProviders.h"

#include "tools/FlexGapGeometry.h"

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
#include "tracking/live_edit_feedback.h"
#include "tracking/resize_tracking.h"
#include "widgets/control_view.h"
#include "widgets/input_services.h"
#include "widgets/panorama.h"
#include "widgets/widget_utils.h"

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
bool Has(int32 modifiers, int32 bit) { return (modifiers & bit) != 0; }

// The selection manager's suite `iid` of `view`, a reference added.
template <typename Suite>
Suite* QueryViewSuite(IControlView* view, ZQIID iid) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    // A manager is found only through the utility, so a non-null manager proves `utils` as well.
    return manager ? static_cast<Suite*>(utils->QuerySuite(iid, manager.get())) : nullptr;
}

// The view is used untested: callers check it first.
ZQPoint WindowPoint(IControlView* view, POINT global) {
    return view->GlobalToWindow(ZQPoint{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)});
}

// The hover state hangs on the session and not on a provider, which lets the static methods below
// share it. Callers test the result, as it can be null.
InterfacePtr<IGapHoverData> HoverData() {
    return InterfacePtr<IGapHoverData>(GetExecutionContextSession(), IID_IGAPHOVERDATA);
}

} // namespace

// --- the selection tool ------------------------------------------------------

void SelectCursorProvider::EndFlexGapTip() {
    InterfacePtr<IGapHoverData> data = HoverData();
    // A gap's own drag shows its read-out: that one is the drag's to end.
    if (!data || !data->IsReadoutShown() || data->IsDragLive()) return;
    Utils<ITrackingFeedbackUtils> feedback;
    if (feedback) feedback->EndTracking();
    // Clearing the shown flag is what makes a second call return at the test above, so tracking is
    // not ended twice.
    data->ShowReadout(0);
    data->SetReadoutText(ZQString());
}

CursorSpec SelectCursorProvider::ShowFlexGapTip(int32 cursor, ZQReal value, bool across) {
    InterfacePtr<IGapHoverData> data = HoverData();
    // The gap cursor does not depend on the hover data: without it the cursor is still returned,
    // but with no tip and no feedback.
    if (!data) return Cursor(cursor);
    Utils<IWidgetUtils> widgets;
    ZQString text;
    if (widgets) widgets->FormatMeasurement(value, across ? 1 : 0, &text);
    data->SetReadoutText(text);
    data->SetReadoutHorizontal(across ? 1 : 0);
    data->ShowReadout(1);
    // The gap's live feedback runs through the session's feedback utility,
    // which completes the cursor.
    Utils<ITrackingFeedbackUtils> feedback;
    if (feedback) {
        feedback->BeginTracking(across ? kFeedbackGapAcross : kFeedbackGapUpDown);
        feedback->AdjustCursor(cursor);
    }
    return Cursor(cursor);
}

// Tries the selected items in list order, and the first with a gap under the pointer decides. A
// hit has a side effect: it shows the tip and begins the feedback, so a caller that gets a gap
// cursor must see to it that EndFlexGapTip runs later.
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
        flexgaps::ItemGaps item;
        if (!flexgaps::GapsOf(items.GetRef(i), &item)) continue;
        // Bounds and gaps are tested in the item's inner space, so the pointer is brought there by
        // the inverse matrix. A rotated or scaled item then needs no case of its own.
        const ZQPoint inner = item.innerToPasteboard.Inverse().Transform(point);
        if (!item.bounds.PointIn(inner)) continue;
        const int32 gap = flexgaps::GapUnder(item, inner);
        // Inside the item but over none of its gaps: the search goes on, since another selected
        // item may lie under the same point.
        if (gap < 0) continue;
        // The tip shows the setting a press here would drag.
        const int32 target = flexgaps::TargetOfGap(item, static_cast<size_t>(gap));
        // A negative target stands for no setting; the tip then reads 0 and ValueOfTarget is not
        // asked.
        const ZQReal value = target < 0 ? 0 : qvh::flex::ValueOfTarget(item.record, target);
        const bool across = flexgaps::RunsAcrossScreen(item, static_cast<size_t>(gap));
        return ShowFlexGapTip(across ? kFlexGapAcross : kFlexGapUpDown, value, across);
    }
    return Cursor(qvh::kNoCursor);
}

// Each return without a gap cursor ends the tip first; otherwise the read-out would stay up after
// the pointer had left the gap.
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
    // This pair must be tested before Space or Option alone. With Space, Command and Option all
    // held, the test for Space by itself would match too and show the hand instead of the zoom-out
    // cursor.
    if (space && command) {
        InterfacePtr<IPanorama> panorama(front.get(), IID_IPANORAMA);
        // Without a panorama the zoom counts as 1.0, which leaves both directions open. A zoom of
        // 40 is not below 39.99999999, so zooming in shows kNoFurtherZoom; 0.05 is not above
        // 0.05000001, so zooming out does the same.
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
    // The pointer goes from screen to window to content coordinates before the hit test; the
    // second step changes `point` in place.
    ZQPoint point = WindowPoint(front.get(), global);
    front->WindowToContentTransform(point);
    // Tested ahead of the selection, because with a selection the next test answers for any
    // position and the reference point would never show its cursor.
    if (refpoint::PressHitsReferencePoint(front.get(), point)) return Cursor(cursors::kReferencePoint);
    InterfacePtr<ISelectionDataSuite> selection(QueryViewSuite<ISelectionDataSuite>(view, IID_ISELECTIONDATASUITE));
    if (selection && selection->HasSelection()) return Cursor(cursors::kTransformSelection);
    // Reached only when nothing is selected: the path-selection mode then decides which of the two
    // base cursors applies.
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
    // Sets the provider of the tool active at construction. GetCursorProvider falls back to it
    // when no active tool's provider can be had.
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
    // The member keeps the queried reference, so the raw pointer returned stays valid after this
    // call. The next call resets it, so a caller should not hold the pointer past that.
    fAsked.reset(manager ? manager->QueryToolCursorProvider() : nullptr);
    return fAsked ? fAsked.get() : CCursorRegion::GetCursorProvider();
}
