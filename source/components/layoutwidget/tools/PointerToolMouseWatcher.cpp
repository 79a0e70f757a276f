// The selection tool's hover watcher (see tools/PointerToolMouseWatcher.h).
#include "tools/PointerToolMouseWatcher.h"

#include "tools/FlexGapHover.h"

#include <vector>

#include "handles/RolloverSupport.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/active_context.h"
#include "widgets/control_view.h"
#include "widgets/paint_pass.h"
#include "widgets/rollover_state.h"

QV_REGISTER_IMPLEMENTATION(PointerToolMouseWatcher, kPointerToolMouseWatcherImpl)

namespace {

// How long the pointer may rest before the watcher is asked again.
constexpr int32 kHoverDelayMs = 142;

bool Valid(const UIDRef& r) { return r.GetDataBase() && r.GetUID() != kInvalidUID; }

InterfacePtr<IControlView> ActiveLayoutView() {
    IActiveContext* context = GetExecutionContextSession()->GetActiveContext();
    InterfacePtr<IControlView> view(
        context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)) : nullptr);
    InterfacePtr<ILayoutControlData> data(view.get(), IID_ILAYOUTCONTROLDATA);
    return data ? std::move(view) : InterfacePtr<IControlView>{};
}

bool DocumentOpen(const UIDRef& document) {
    Utils<IGenericHandleDrawUtils> utils;
    return utils && utils->IsDocumentOpen(document);
}

// The records of the current hover: the content's grab zone, the frame's
// path (unless it is selected) and its grab zone.
std::vector<RolloverItem> HoverRecords(IControlView* view, const PointerHoverState& hover, bool forErase) {
    std::vector<RolloverItem> list;
    Utils<IGenericHandleDrawUtils> utils;
    Utils<ILayoutUIUtils> layout;
    if (!utils) return list;
    const bool pathMode = layout && layout->GetPathSelectionMode();
    InterfacePtr<IGeometry> content(hover.rolloverContent, IID_IGEOMETRY);
    if (Valid(hover.rolloverContent) && content && utils->HasRolloverContent(content.get()))
        list.push_back({hover.rolloverContent, 0x2});
    InterfacePtr<IGeometry> frame(hover.rolloverFrame, IID_IGEOMETRY);
    if (Valid(hover.rolloverFrame) && frame) {
        uint32 flags = 0;
        if (forErase || !rollover::ViewHasSelectionDataSuite(view) || !rollover::IsSelectedInView(view, frame.get()))
            flags |= 0x1;
        if (!pathMode && utils->HasRolloverContent(frame.get())) flags |= 0x2;
        if (flags) list.push_back({hover.rolloverFrame, flags});
    }
    return list;
}

int32_t EndedPaintPasses(IControlView* view) {
    InterfacePtr<IPaintPassNotice> notice(view, IID_IPAINTPASSNOTICE);
    return notice ? notice->GetEndedPassCount() : 0;
}

bool ViewShows(IControlView* view, const UIDRef& item) {
    InterfacePtr<IRolloverState> state(view, IID_IROLLOVERSTATE);
    return state && state->GetRolloverItem() && *state->GetRolloverItem() == item;
}

void SetViewRollover(IControlView* view, const UIDRef& item) {
    InterfacePtr<IRolloverState> state(view, IID_IROLLOVERSTATE);
    if (state) state->SetRolloverItem(item);
}

} // namespace

PointerHoverState& PointerHoverState::Get() {
    static PointerHoverState state;
    return state;
}

void PointerToolMouseWatcher::StartWatching() {
    if (fWatchingMark) return;
    CIdleMouseWatcher::StartWatching();
    fWatchingMark = 1;
}

void PointerToolMouseWatcher::StopWatching() {
    if (!fWatchingMark) return;
    CIdleMouseWatcher::StopWatching();
    EraseRolloverFeedback();
    PointerHoverState::Get().Reset();
    fWatchingMark = 0;
}

int32 PointerToolMouseWatcher::MouseIdle(const POINT& global) {
    UpdateHover(global);
    return kHoverDelayMs;
}

void PointerToolMouseWatcher::EraseRolloverFeedback() {
    PointerHoverState& hover = PointerHoverState::Get();
    if (!Valid(hover.rolloverDocument) || !DocumentOpen(hover.rolloverDocument)) return;
    InterfacePtr<IControlView> view = ActiveLayoutView();
    Utils<IGenericHandleDrawUtils> utils;
    if (!view || !utils) return;
    if (!rollover::IsLive(hover.rolloverFrame)) return;
    const std::vector<RolloverItem> list = HoverRecords(view.get(), hover, true);
    if (!list.empty()) utils->EraseItemRollover(view.get(), list, 0);
    SetViewRollover(view.get(), UIDRef{});
}

void PointerToolMouseWatcher::ShowRolloverFeedback(IControlView* view) {
    Utils<ILayoutUIUtils> layout;
    Utils<IGenericHandleDrawUtils> utils;
    if (!view || !utils || (layout && layout->IsPresentationMode(nullptr))) return;
    PointerHoverState& hover = PointerHoverState::Get();
    const std::vector<RolloverItem> list = HoverRecords(view, hover, false);
    SetViewRollover(view, hover.rolloverFrame);
    if (!list.empty()) {
        hover.drawingRollover = 1;
        utils->DrawItemRollover(view, list);
        hover.drawingRollover = 0;
    }
    hover.passesWhenShown = EndedPaintPasses(view);
}

void PointerToolMouseWatcher::UpdateHover(const POINT& global) {
    PointerHoverState& hover = PointerHoverState::Get();
    InterfacePtr<IControlView> view = ActiveLayoutView();
    Utils<IGenericHandleDrawUtils> utils;
    Utils<ILayoutUIUtils> layout;
    if (!view || !utils || !layout) {
        EraseRolloverFeedback();
        hover.Reset();
        return;
    }
    const ZQPoint w = view->GlobalToWindow(ZQPoint{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)});
    const RECT box = view->GetBBox();
    const bool overView = w.x >= box.left && w.x < box.right && w.y >= box.top && w.y < box.bottom;
    if (!overView) {
        // Off the window: nothing of the hover stays, the gaps' neither.
        EraseRolloverFeedback();
        flexhover::ClearFlexGapHover(view.get());
        hover.Reset();
        return;
    }
    const ZQPoint point = layout->GlobalToContentPointOnPixel(view.get(), global);
    const bool16 gapsChanged = flexhover::UpdateFlexGapHover(view.get(), point);
    // The repaint around a flex item the gap hover asked for may cover the
    // frame's feedback: it is drawn again unless this move draws it anyway.
    bool drawn = false;
    auto redrawAfterGaps = [&] {
        if (!gapsChanged || drawn || !utils->IsRolloverToolActive(0)) return;
        if (!Valid(hover.rolloverFrame) || !Valid(hover.rolloverDocument) || !DocumentOpen(hover.rolloverDocument)) return;
        ShowRolloverFeedback(view.get());
    };
    auto leave = [&] {
        EraseRolloverFeedback();
        hover.Reset();
        redrawAfterGaps();
    };
    if (!utils->IsRolloverToolActive(0)) return leave();
    // The feedback of a document closed since is gone with its window. The
    // host asks again only when the pointer moves, so this move goes on to
    // find what lies under it now rather than waiting for the next.
    if (Valid(hover.rolloverDocument) && !DocumentOpen(hover.rolloverDocument)) hover.Reset();
    if (utils->IsRolloverSuppressed()) return leave();

    IGeometry* frame = nullptr;
    IGeometry* content = nullptr;
    bool16 hit = 0;
    utils->FindRolloverTarget(view.get(), point, &frame, &content, &hit);
    InterfacePtr<IGeometry> frameHeld(frame), contentHeld(content);
    if (content && !frame) QV_ASSERT_FAIL("It shouldn't be possible to have a sub item and not a hit item");
    if (!frame) return leave();
    const UIDRef frameRef = GetUIDRef(frame);
    const UIDRef contentRef = content ? GetUIDRef(content) : UIDRef{};
    // Resting on what the view already shows changes nothing. The hover
    // state outlives windows (another window may show the same item), so
    // the view must show it too.
    if (frameRef == hover.rolloverFrame && contentRef == hover.rolloverContent && ViewShows(view.get(), frameRef)) {
        // A repaint of the view since (a change of the document or of the
        // selection under the pointer) may have painted over the feedback:
        // it is drawn again, over what the view shows now.
        if (EndedPaintPasses(view.get()) != hover.passesWhenShown) ShowRolloverFeedback(view.get());
        else redrawAfterGaps();
        return;
    }
    EraseRolloverFeedback();
    IDataBase* db = frameRef.GetDataBase();
    hover.rolloverDocument = db ? UIDRef(db, db->GetRootUID()) : UIDRef{};
    hover.rolloverFrame = frameRef;
    hover.rolloverContent = contentRef;
    ShowRolloverFeedback(view.get());
}
