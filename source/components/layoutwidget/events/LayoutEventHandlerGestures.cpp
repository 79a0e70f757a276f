// Touch gestures on the layout view: the begin and end of a gesture, the
// capture that brings the handler every step, the directional gesture, and
// what the end of a gesture leaves behind (in touch mode the zoom snaps and
// the usage events). The rotate, magnify and pan steps are in
// LayoutGestureSteps.cpp.
#include <utility>

#include "events/LayoutEventHandler.h"

#include "public/ids/LayoutUIActionIDs.h"
#include "public/includes/ZQRealHelpers.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutHitTestSuite.h"
#include "public/interfaces/ILayoutScrollingInfo.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "tracking/LayoutGestureCapture.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/item_shape.h"
#include "gfx/hit_test.h"
#include "sel/concrete_selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "session/action_manager.h"
#include "session/active_context.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "session/presentation_mode.h"
#include "widgets/control_view.h"
#include "widgets/hosted_widget.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "tracking/resize_tracking.h"
#include "widgets/rollover_state.h"
#include "widgets/sprite.h"
#include "win/document_window.h"
#include "win/gestures.h"

namespace {

// The usage events of gestures in touch mode.
constexpr const char* kGestureUsageGroup = "TWSGestures";
// The window widget that, while the front document window shows it, makes
// a gesture take the key focus from the window's widgets (typing after a
// gesture goes to the layout again).
constexpr WidgetID kGestureReleasesFocusWidgetID{91361};
// The hit-test handler that finds selected content under the fingers.
constexpr ClassID kGestureContentHitTestClass{118923};

// The tracking feedback the view shows (its integer data): none.
constexpr int32 kNoGestureFeedback = 0;

// The host's page actions the directional gesture tries before the spread
// actions.
constexpr ActionID kHostNextPageActionID{24335};
constexpr ActionID kHostPreviousPageActionID{24336};

// The procedure that reads a gesture message's information: looked up once,
// by the first handler made, and kept for the process.
GetGestureInfoProc gGetGestureInfo = nullptr;

bool TouchModeOn() {
    Utils<ITouchModeUtils> touch;
    return touch && touch->IsTouchModeOn();
}

void WriteGestureUsage(const char* event) {
    Utils<ITouchModeUtils> touch;
    if (touch) touch->WriteUsageEvent(kGestureUsageGroup, event);
}

} // namespace

void LayoutEventHandlerLookUpGestureInfo() {
    if (gGetGestureInfo) return;
    HMODULE user32 = GetModuleHandleW(u"user32.dll");
    if (user32) gGetGestureInfo = reinterpret_cast<GetGestureInfoProc>(GetProcAddress(user32, "GetGestureInfo"));
}

LayoutGestureCapture* LayoutEventHandler::CurrentCapture() {
    return dynamic_cast<LayoutGestureCapture*>(qelui::ui::UI_NodeManager::Get(false)->GetGestureCapture());
}

bool16 LayoutEventHandler::GestureEvent(IEvent* e) {
    if (!e) return 1;
    // With gestures turned off in the session's interface preferences the
    // view ignores them (answered, nothing done).
    Utils<IInterfacePrefsUtils> interfacePrefs;
    if (interfacePrefs && !interfacePrefs->AreGesturesEnabled()) {
        e->SetUI_DoEventHandledState(1);
        return 1;
    }
    const IEvent::GestureKind kind = e->GetGestureKind();
    if (kind == IEvent::kGestureBegin || kind == IEvent::kGestureEnd) {
        if (kind == IEvent::kGestureBegin) BeginGesture(e);
        else EndGesture(e);
        e->SetUI_DoEventHandledState(1);
        return 1;
    }
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    if (panorama && kind == IEvent::kGestureRotate) return RotateGestureStep(e);
    if (panorama && kind == IEvent::kGestureMagnify) return MagnifyGestureStep(e);
    if (kind == IEvent::kGestureDirectional) {
        DirectionalGesture(e);
        e->SetUI_DoEventHandledState(1);
        return 1;
    }
    if (panorama && kind == IEvent::kGesturePan) return PanGestureStep(e);
    e->SetUI_DoEventHandledState(1);
    return 1;
}

bool16 LayoutEventHandler::BeginGesture(IEvent* e) {
    // A sequence still open belongs to a gesture that never ended. Left
    // open, every later change would join it and nothing after it could be
    // undone on its own: it is ended, keeping what it did.
    if (fGestureCmdSequence.IsOpen()) {
        QV_ASSERT_FAIL("fGestureCmdSequence == nil");
        fGestureCmdSequence.Commit();
    }
    fRotateAllowed = fMagnifyAllowed = fGestureFresh = fMagnifyFirstStep = 1;
    fGestureAngle = 0;
    fPanAllowed = 1;
    fSnapAngle = -1.0f;
    fSnapBase = 0;
    Utils<ILayoutUIUtils> utils;
    fGestureStartPage = utils ? utils->GetFrontVisiblePageUID() : UID{0};

    ReleaseFrontWindowKeyFocus();

    // While the gesture moves the view, the view records what changes
    // instead of drawing it at once.
    InterfacePtr<ILayoutScrollingInfo> scrolling(fBoss, IID_ILAYOUTSCROLLINGINFO);
    if (scrolling) scrolling->SetRecording(1);

    StartGestureCapture(e);
    InterfacePtr<IIntData> readOut(GetExecutionContextSession(), IID_IZOOMREADOUT);
    if (readOut) readOut->Set(100);
    return 1;
}

void LayoutEventHandler::ReleaseFrontWindowKeyFocus() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
    InterfacePtr<IWindow> front(dialogs ? dialogs->QueryFrontDocumentWindow() : nullptr);
    InterfacePtr<IWindowControl> control(front.get(), IID_IWINDOWCONTROL);
    InterfacePtr<IPanelControlData> panel(front.get(), IID_IPANELCONTROLDATA);
    if (control && panel && panel->FindWidget(kGestureReleasesFocusWidgetID, 2)) control->ReleaseWidgetKeyFocus();
}

void LayoutEventHandler::StartGestureCapture(IEvent* e) {
    auto* host = dynamic_cast<QLEvent*>(e);
    const qelui::ui::GestureEvent* gesture =
        host ? qelui::ui::GestureEvent::GetGestureEventForPointerEvent(host->GetPointerEvent()) : nullptr;
    if (!gesture) return;
    auto* capture = new LayoutGestureCapture(QueryGestureNode(), gesture, this);

    UIDRef content;
    if (FindContentTarget(e, content)) capture->fContentItem = content.GetUID();

    const bool touch = TouchModeOn();
    if (capture->fContentItem != UID{0}) {
        if (touch) CreateGestureSpriteForItem(content);
    } else {
        UIDList items;
        if (GetSelectedShapeItems(items)) {
            // (Without the session's tracking feedback the sprite shows it.)
            if (touch) CreateGestureSpriteForItems(items);
        } else if (touch) {
            CreateGestureSpriteForItem(kInvalidUIDRef);
        }
    }
    qelui::ui::UI_NodeManager::Get(false)->BeginGestureCapture(capture);
    capture->ReleaseObject();  // the node manager holds it now
}

bool16 LayoutEventHandler::EndGesture(IEvent*) {
    LayoutGestureCapture* capture = CurrentCapture();
    if (TouchModeOn() && capture) {
        const bool document = capture->fGestureSubjectType == LayoutGestureCapture::kGestureSubjectType_Document;
        switch (capture->fCurrentGesture) {
        case LayoutGestureCapture::kGestureMagnify:
            if (document) {
                FinishDocumentMagnify();
                WriteGestureUsage("GesMagnifyDoc");
            } else {
                WriteGestureUsage("GesMagnifyItem");
            }
            break;
        case LayoutGestureCapture::kGesturePan:
            if (document) {
                FinishDocumentPan();
                WriteGestureUsage("GesPanDoc");
            }
            break;
        case LayoutGestureCapture::kGestureRotate:
            WriteGestureUsage(document ? "GesRotateDoc" : "GesRotateItem");
            break;
        default:
            break;
        }
    }
    qelui::ui::UI_NodeManager::Get(false)->EndGestureCapture(false);
    ResetGesture();
    InterfacePtr<ILayoutScrollingInfo> scrolling(fBoss, IID_ILAYOUTSCROLLINGINFO);
    if (scrolling) scrolling->SetRecording(0);
    return 1;
}

void LayoutEventHandler::ResetGesture() {
    fGestureCmdSequence.Commit();
    if (fGestureCursor) {
        // The cursor from before the rotation comes back, and the session
        // stops showing the tracking state.
        delete std::exchange(fGestureCursor, nullptr);
        Utils<ITrackingFeedbackUtils> tracking;
        if (tracking) tracking->EndTracking();
    }
    InterfacePtr<IIntData> feedback(fBoss, IID_IINTDATA);
    if (feedback) feedback->Set(kNoGestureFeedback);
    if (fGestureTarget) {
        fGestureTarget->Release();
        fGestureTarget = nullptr;
    }
    fRotateAllowed = fMagnifyAllowed = fGestureFresh = fMagnifyFirstStep = 1;
    fGestureAngle = 0;
    fPanAllowed = 1;
    fSnapAngle = -1.0f;
    fSnapBase = 0;
    fGestureStartPage = UID{0};
    if (TouchModeOn()) DestroyGestureSprite();
}

bool16 LayoutEventHandler::FailGesture(IEvent*, ErrorCode) {
    qelui::ui::UI_NodeManager::Get(false)->EndGestureCapture(false);
    ResetGesture();
    // The gesture's failure was the user's to see while it ran; it does not
    // hold up the next command.
    if (!ErrorUtils::ZQGetErrorString().empty()) ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    // The view stops recording, as at any end of a gesture.
    InterfacePtr<ILayoutScrollingInfo> scrolling(fBoss, IID_ILAYOUTSCROLLINGINFO);
    if (scrolling) scrolling->SetRecording(0);
    return 1;
}

void LayoutEventHandler::GetGesturePoint(POINT& out, IEvent* e) const {
    out = e ? e->GlobalWhere() : POINT{0, 0};
    if (!e) return;
    const OS_Event os = e->GetOSEvent();
    if (os.GetMsg() != WM_GESTURE) {
        QV_ASSERT_FAIL("osEvent.GetMsg() == WM_GESTURE");
        return;
    }
    GESTUREINFO info;
    info.cbSize = sizeof(GESTUREINFO);
    if (!gGetGestureInfo || !gGetGestureInfo(os.GetLParam(), &info)) return;
    POINT origin{0, 0};
    ClientToScreen(os.GetHWnd(), &origin);
    out = POINT{info.ptsLocation.x + origin.x, info.ptsLocation.y + origin.y};
}

qelui::ui::UI_Node* LayoutEventHandler::QueryGestureNode() const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    auto* hosted = dynamic_cast<QLHostedWidgetView*>(view.get());
    qelui::ui::UI_Node* node = hosted ? hosted->Get_UI_Node() : nullptr;
    QV_ASSERT_MSG(node != nullptr, "node != NULL");
    return node;
}

bool LayoutEventHandler::FindContentTarget(IEvent* e, UIDRef& target) {
    // A magnify acts on a frame's content when the content (not its frame)
    // is what is selected under the fingers; anything else leaves the gesture
    // to the document.
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    Utils<ISelectionUtils> selection;
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<ISelectionManager> manager(selection && view ? selection->QueryViewSelectionManager(fBoss) : nullptr);
    InterfacePtr<IConcreteSelection> csb(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                 : nullptr);
    InterfacePtr<ILayoutHitTestSuite> hits(csb.get(), IID_ILAYOUTHITTESTSUITE);
    if (!hits || !utils) return false;
    POINT global;
    GetGesturePoint(global, e);
    const ZQPoint point = utils->GlobalToContentPoint(global, view.get());
    InterfacePtr<IGeometry> item(hits->HitTestItemsAtPoint(view.get(), point, kGestureContentHitTestClass, 2));
    // The host has no handler of that class: the direct selection's, which
    // hits a frame's content itself, stands in.
    if (!item) item.reset(hits->HitTestItemsAtPoint(view.get(), point, kDirSelHitTestHandlerBoss, 2));
    if (!item) return false;

    IDataBase* database = ::GetDataBase(item.get());
    const UID content = ::GetUID(item.get());
    InterfacePtr<IHierarchy> hierarchy(item.get(), IID_IHIERARCHY);
    const UID parent = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
    InterfacePtr<IFrameData> frame(database && parent != kInvalidUID
                                       ? static_cast<IFrameData*>(database->Instantiate(parent, IID_IFRAMEDATA))
                                       : nullptr);
    // The content must be the frame's own: the graphic a graphic frame holds.
    if (!frame || !frame->IsFillWanted() || !frame->IsGraphicFrame() || frame->GetContentUID() != content) return false;
    InterfacePtr<ISelectionDataSuite> data(
        static_cast<ISelectionDataSuite*>(selection->QuerySuite(IID_ISELECTIONDATASUITE, manager.get())));
    InterfacePtr<IZQUnknown> frameObject(database->Instantiate(parent, IID_IZQUNKNOWN));
    if (!data || !data->IsItemSelected(item.get()) || (frameObject && data->IsItemSelected(frameObject.get())))
        return false;
    target = UIDRef(database, content);
    return true;
}

bool LayoutEventHandler::GetSelectedShapeItems(UIDList& items) const {
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> manager(selection ? selection->QueryViewSelectionManager(fBoss) : nullptr);
    InterfacePtr<ILayoutTarget> target(manager ? static_cast<ILayoutTarget*>(manager->QuerySuite(IID_ILAYOUTTARGET))
                                               : nullptr);
    items = target ? target->GetItemList(0, 0) : UIDList();
    IDataBase* database = items.GetDataBase();
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        InterfacePtr<IZQUnknown> shape(database ? database->Instantiate(items[i], IID_ISHAPE) : nullptr);
        if (!shape) items.Remove(i);
    }
    return !items.IsEmpty();
}

void LayoutEventHandler::DirectionalGesture(IEvent* e) {
    fRotateAllowed = fMagnifyAllowed = fPanAllowed = 0;
    if (LayoutGestureCapture* capture = CurrentCapture(); capture && capture->IsUnclaimed())
        capture->Claim(LayoutGestureCapture::kGestureDirectional, LayoutGestureCapture::kGestureSubjectType_Document, 0);

    const int32 direction = e->GetGestureDirection();
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application ? application->QueryActionManager() : nullptr);
    if (actions) {
        InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
        InterfacePtr<IControlView> view(panorama.get(), IID_ICONTROLVIEW);
        InterfacePtr<ILayoutControlData> controlData(view.get(), IID_ILAYOUTCONTROLDATA);
        const UIDRef spread = controlData ? controlData->GetSpreadRef() : UIDRef::gNull;
        if (spread.GetDataBase() && spread.GetUID() != kInvalidUID) {
            // The host's documents all bind left to right: directions 1 and 2
            // are never swapped.
            const bool swap = false;
            ActionStateList list;
            switch (direction) {
            case 1:
                list.AddAction(swap ? kHostNextPageActionID : kHostPreviousPageActionID);
                list.AddAction(swap ? kGoToNextSpreadActionID : kGoToPreviousSpreadActionID);
                break;
            case 2:
                list.AddAction(swap ? kHostPreviousPageActionID : kHostNextPageActionID);
                list.AddAction(swap ? kGoToPreviousSpreadActionID : kGoToNextSpreadActionID);
                break;
            case 3:
                list.AddAction(kGoToPreviousSpreadActionID);
                list.AddAction(kLayoutScrollVariant2ActionID);
                break;
            case 4:
                list.AddAction(kGoToNextSpreadActionID);
                list.AddAction(kLayoutScrollVariant1ActionID);
                break;
            default:
                break;
            }
            IActiveContext* context = session->GetActiveContext();
            const ZQPoint nowhere{-32767, -32767};
            actions->UpdateActionStates(context, list, nowhere, nullptr);
            for (int32 i = 0; i < list.Length(); ++i) {
                // The host's enabled bit (session/action_manager.h).
                if (list.GetNthActionState(i) & kActionEnabled) {
                    actions->PerformAction(context, list.GetNthAction(i), nowhere, nullptr);
                    break;
                }
            }
        }
    }
    fGestureFresh = 0;
}

// The gesture's feedback sprite (the sprite interface of the handler's
// boss) outlines the items while the fingers move them, in the window's
// overlay: the items are drawn again by the document, the sprite only shows
// where they are now and leaves no pixel behind when it goes.
namespace {

template <class Call>
void WithGestureSprite(IZQUnknown* boss, Call&& call) {
    InterfacePtr<ISprite> sprite(boss, IID_ISPRITE);
    InterfacePtr<IControlView> view(boss, IID_ICONTROLVIEW);
    if (!sprite || !view) return;
    NonMarkingZEBGraphicsContext context(view.get());
    call(sprite.get(), context.GetContext());
}

// A gesture starts the sprite once, on a copy of the items (nil: none).
void StartGestureSprite(IZQUnknown* boss, const UIDList* items) {
    WithGestureSprite(boss, [&](ISprite* sprite, IGraphicsContext* context) {
        if (sprite->ValidSprite()) {
            QV_ASSERT_FAIL("!sprite->ValidSprite()");
            return;
        }
        sprite->CreateSprite(context, items, ZQPoint{0, 0}, 0);
    });
}

} // namespace

void LayoutEventHandler::CreateGestureSpriteForItems(const UIDList& items) {
    const UIDList copy(items);
    StartGestureSprite(fBoss, &copy);
}

void LayoutEventHandler::CreateGestureSpriteForItem(const UIDRef& item) {
    if (item == kInvalidUIDRef) {
        StartGestureSprite(fBoss, nullptr);
        return;
    }
    const UIDList one(item);
    StartGestureSprite(fBoss, &one);
}

void LayoutEventHandler::DestroyGestureSprite() {
    WithGestureSprite(fBoss, [](ISprite* sprite, IGraphicsContext* context) {
        if (!sprite->ValidSprite()) return;
        sprite->Hide(context, 0, nullptr);
        sprite->DestroySprite(context);
    });
}

void LayoutEventHandler::RefreshGestureSprite() {
    WithGestureSprite(fBoss, [](ISprite* sprite, IGraphicsContext* context) {
        if (!sprite->ValidSprite()) {
            QV_ASSERT_FAIL("sprite->ValidSprite()");
            return;
        }
        // Erased with the drawing flag (4) and shown again where the items lie
        // now; 128 is the state word of a steady, live manipulation.
        sprite->Erase(context, ZQPoint{0, 0}, 4, nullptr);
        sprite->InvalidateBBox();
        sprite->Show(context, ZQPoint{0, 0}, 128, nullptr);
    });
}
