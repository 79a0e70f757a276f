#include "events/LayoutEventHandler.h"

#include "refpoint/ReferencePointSupport.h"

#include "public/ids/LayoutUIActionIDs.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/LayoutGestureCapture.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/spread.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/zq_string.h"
#include "sel/context_selection.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/active_context.h"
#include "session/alerts.h"
#include "session/application.h"
#include "session/action_manager.h"
#include "session/locale.h"
#include "session/menu_manager.h"
#include "session/presentation_mode.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "widgets/input_services.h"
#include "widgets/input_state.h"
#include "widgets/panel_control_data.h"
#include "widgets/snap_to.h"
#include "widgets/tools.h"
#include "tracking/tracking.h"

QV_REGISTER_IMPLEMENTATION(LayoutEventHandler, kLayoutEventHandlerImpl)

namespace {

// The host's tool classes and tracker types the choice names.
constexpr ClassID kTemporaryZoomToolType{7681};
constexpr ClassID kHostToolA{99594};
constexpr ClassID kHostToolB{99600};
constexpr ClassID kHostToolAlternate{99601};
constexpr ClassID kHostPressTrackerType{118862};
constexpr ClassID kHostDoubleClickType{105220};
// A tracker class that takes no key focus for the event kinds 10 and 11.
constexpr ClassID kNoFocusTrackerClass{119554};
// The boss interface that makes a handler's context class the layout widget.
constexpr ZQIID IID_ILAYOUTWIDGETCONTEXT{136970};
// Where the click point goes: a widget of the view's panel and its receiver.
constexpr WidgetID kClickPointWidgetID{119555};
constexpr ZQIID IID_ICLICKPOINTRECEIVER{119553};

// The two locale tests: the Command override needs neither 0x02 nor 0xFF;
// "dragEnded" goes out for 0x01 and 0xFF.
uint8_t LocaleHighByte() { return static_cast<uint8_t>(WLocaleSetting::GetLocale().GetLocaleWord() >> 8); }

ClassID ClassOf(IZQUnknown* object) { return object ? ::GetClass(object) : ClassID{0}; }

// The selection of the session's active context, with a reference; nil when none.
ISelectionManager* ActiveSelectionManager() {
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    InterfacePtr<IZQUnknown> selection(context ? context->QueryContextInterface(IID_ICONTEXTSELECTION) : nullptr);
    return selection ? static_cast<ISelectionManager*>(selection->QueryInterface(IID_ISELECTIONMANAGER)) : nullptr;
}

ITool* QueryActiveTool() {
    Utils<IToolboxUtils> toolbox;
    return toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr;
}

ITool* QueryToolOfType(ClassID type) {
    Utils<IToolboxUtils> toolbox;
    return toolbox ? toolbox->QueryTool(type) : nullptr;
}

// Whether the active tool lets Command lend the pointer to the selection tools.
bool CommandPermitted(ITool* tool, IEvent* e) {
    InterfacePtr<IToolCommandPermission> permission(tool, IID_ITOOLCOMMANDPERMISSION);
    if (!permission) return true;
    Utils<IEventValueUtils> values;
    return permission->AllowsCommandOverride(values ? values->GetEventValue(e) : int16{0}) != 0;
}

// Which tracker a press starts, and what the press must check first. The
// keys held decide, in this order: Command (when the active tool allows it
// and the keyboard's locale does not claim it) lends the pointer to a
// selection tool, or the zoom tool with Space; Space alone borrows the hand;
// Option turns the host's two paired tools into their alternate. Otherwise
// the active tool's own tracker, after the layer check for a creation tool.
struct Choice {
    ClassID type{0};
    bool noTool = false;        // no active tool and no key override
    bool commandOverride = false;
    bool creation = false;      // the active tool is a creation tool (the layer check applies)
};

Choice ChooseTrackerType(IEvent* e, bool forQuery) {
    Choice choice;
    InterfacePtr<ITool> active(QueryActiveTool());
    choice.type = ClassOf(active.get());
    const uint8_t locale = LocaleHighByte();
    const bool localeGate = locale == 0xFF || locale == 0x02;
    const bool permitted = CommandPermitted(active.get(), e);
    const bool command = IsCommandKeyPressed(), space = IsSpaceKeyPressed(), option = IsOptionAltKeyPressed();

    if (command && !localeGate && permitted) {
        choice.commandOverride = true;
        Utils<IToolboxUtils> toolbox;
        InterfacePtr<ITool> lastSelection(toolbox ? toolbox->QueryLastSelectionTool() : nullptr);
        bool16 dragFlag = 0;
        if (space)
            choice.type = kTemporaryZoomToolType;
        else if (ClassOf(lastSelection.get()) == kPointerToolBoss)
            choice.type = kPointerToolBoss;
        else if (IsUserStartingDrag(e, dragFlag, nullptr))
            choice.type = kDirectSelectToolBoss;
        else if (option)
            choice.type = ClassOf(active.get()) == kDirectSelectToolBoss ? kDirectSelectToolBoss : kGroupSelectToolBoss;
        else
            choice.type = kDirectSelectToolBoss;
        return choice;
    }
    if (!forQuery && command && !localeGate && !permitted) {
        // Asked for the type only: with the override refused, only Space counts.
        if (space) choice.type = kTemporaryZoomToolType;
        return choice;
    }
    if (command && space)
        choice.type = kTemporaryZoomToolType;
    else if (space)
        choice.type = kGrabberHandToolBoss;
    else if (option && (choice.type == kHostToolB || choice.type == kHostToolA))
        choice.type = kHostToolAlternate;
    else if (!active)
        choice.noTool = true;
    else if (active->IsCreationTool())
        choice.creation = true;
    return choice;
}

} // namespace

// Looks the gesture-information procedure up once per process
// (LayoutEventHandlerGestures.cpp).
void LayoutEventHandlerLookUpGestureInfo();

LayoutEventHandler::LayoutEventHandler(IZQUnknown* boss) : QLControlEventHandler(boss) {
    LayoutEventHandlerLookUpGestureInfo();
}

LayoutEventHandler::~LayoutEventHandler() {
    // A gesture still captured for this handler ends with it.
    if (LayoutGestureCapture* capture = CurrentCapture(); capture && capture->fEventHandler == this)
        qelui::ui::UI_NodeManager::Get(false)->EndGestureCapture(false);
    if (fGestureTarget) fGestureTarget->Release();
    delete fGestureCursor;
}

bool16 LayoutEventHandler::StepSpread(bool16 previous) {
    Utils<ILayoutUIUtils> utils;
    if (utils) utils->PerformActionIfEnabled(previous ? kGoToPreviousSpreadActionID : kGoToNextSpreadActionID);
    return 1;
}

bool16 LayoutEventHandler::LButtonDn(IEvent* e) {
    // The selection follows the view that is clicked, before anything else.
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    Utils<ISelectionUtils> selection;
    if (context && selection) context->SetContextDelegate(selection->MakeViewContextView(fBoss));

    Utils<ILayoutUIUtils> utils;
    if (utils && utils->IsPresentationMode(nullptr)) {
        StepSpread(e && e->ShiftKeyDown());
        fPresentationLeftClick = 1;
        return 1;
    }
    if (IsDragOrTrackInProgress()) return 0;
    const bool16 started = StartTracking(e);
    if (started) HandOnClickPoint(e);
    const uint8_t locale = LocaleHighByte();
    if (locale == 0x01 || locale == 0xFF) {
        InterfacePtr<IInputEventSink> sink(session, IID_IINPUTEVENTSINK);
        if (sink) sink->ReportEvent({"dragEnded", 1, "QVSN", 0, nullptr});
    }
    return started;
}

void LayoutEventHandler::HandOnClickPoint(IEvent* e) {
    if (!e) return;
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<ILayoutControlData> controlData(view.get(), IID_ILAYOUTCONTROLDATA);
    InterfacePtr<IPanelControlData> panel(controlData.get(), IID_IPANELCONTROLDATA);
    IControlView* widget = panel ? panel->FindWidget(kClickPointWidgetID, IPanelControlData::kAnyDepth) : nullptr;
    InterfacePtr<IZQUnknown> receiver(widget, IID_ICLICKPOINTRECEIVER);
    InterfacePtr<IPointData> point(receiver.get(), IID_IPOINTDATA);
    if (!point) return;
    const POINT g = e->GlobalWhere();
    point->Set(ZQPoint{static_cast<ZQReal>(g.x), static_cast<ZQReal>(g.y)});
}

bool16 LayoutEventHandler::StartTracking(IEvent* e) {
    // (The session's pre-tracking notice, 91249, has no host counterpart.)
    InterfacePtr<ITracker> tracker(QueryTracker(e));
    if (!tracker) return 0;

    const bool noFocusKind = e && (e->GetType() == 10 || e->GetType() == 11);
    if (!(ClassOf(tracker.get()) == kNoFocusTrackerClass && noFocusKind)) {
        InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(this));
        QV_ASSERT_MSG(focus != nullptr, "keyFocusHandler != nil");
        // Without a key-focus handler there is no focus to take: tracking goes on.
        if (focus && !focus->SetKeyFocus(this, 1)) return 0;
    }

    InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
    if (subject) subject->Change(kLayoutTrackerBeginMessage, IID_ITRACKER, tracker.get());

    if (!tracker->BeginTracking(e)) {
        if (tracker->IsEnabled()) tracker->AbortTracking(e);
        // Nothing is tracking: the press was not tracked.
        return 0;
    }
    // The running tracker keeps the reference.
    tracker.forget();
    return 1;
}

ClassID& LayoutEventHandler::GetTrackerType(ClassID& type, IEvent* e) {
    type = ChooseTrackerType(e, false).type;
    return type;
}

bool LayoutEventHandler::ActiveLayerAllowsCreation(IZQUnknown* tool) {
    InterfacePtr<IToolLayerPolicy> policy(tool, IID_ITOOLLAYERPOLICY);
    if (policy && !policy->ChecksActiveLayer()) return true;
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    InterfacePtr<IDocumentLayer> layer(controlData ? controlData->QueryActiveLayer() : nullptr);
    Utils<ILayerInputUtils> layers;
    if (layers && layers->CanTakeNewItems(layer.get())) return true;

    ZQString text;
    text.SetKey("ActiveLayerHiddenLockedAlert");
    text.Translate();
    StringUtils::ReplaceStringParameters(&text, ZQString(layer ? layer->GetName() : std::string()), kNullString,
                                         kNullString);
    if (CAlert::ModalAlert(text.GetUTF8String(), "OK", "Cancel", "", 1, 2) != 1) return false;
    InterfacePtr<ICommand> show(layers ? layers->CreateShowAndUnlockLayerCmd(layer.get(), 0) : nullptr);
    if (show) CmdUtils::ProcessCommand(show.get());
    return true;
}

ITracker* LayoutEventHandler::QueryTracker(IEvent* e) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<IZQUnknown> widgetContext(fBoss, IID_ILAYOUTWIDGETCONTEXT);
    const ClassID contextClass = widgetContext ? kLayoutWidgetBoss : ClassOf(fBoss);

    Choice choice = ChooseTrackerType(e, true);
    if (choice.noTool) return nullptr;
    // A press on the reference point the view shows drags the point.
    if (!choice.commandOverride) {
        InterfacePtr<IControlView> pressed(fBoss, IID_ICONTROLVIEW);
        Utils<ILayoutUIUtils> layout;
        if (pressed && layout && e &&
            refpoint::PressHitsReferencePoint(pressed.get(), layout->GlobalToContentPoint(e->GlobalWhere(), pressed.get())))
            choice.type = kReferencePointTrackerType;
    }
    if (choice.creation) {
        InterfacePtr<ITool> active(QueryActiveTool());
        if (!ActiveLayerAllowsCreation(active.get())) return nullptr;
    }
    if (!factory) return nullptr;
    InterfacePtr<ITracker> tracker(factory->QueryTracker(contextClass, choice.type));
    if (!tracker) return nullptr;

    InterfacePtr<ITool> typeTool(QueryToolOfType(choice.type));
    const bool creationTracker = typeTool && typeTool->IsCreationTool();

    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    ZQPoint where{0, 0};
    Utils<ILayoutUIUtils> utils;
    if (view && utils && e) where = utils->GlobalToContentPoint(e->GlobalWhere(), view.get());

    Utils<ISnapToUtils> snapUtils;
    InterfacePtr<IItemContext> itemContext(
        !snapUtils ? nullptr
        : creationTracker ? snapUtils->QueryCreationItemContext(view.get(), where)
                          : snapUtils->QueryItemContext(view.get(), where));
    InterfacePtr<ISnapTo> snapTo(snapUtils ? snapUtils->QuerySnapTo(itemContext.get()) : nullptr);
    if (!snapTo && !widgetContext) QV_ASSERT_FAIL("Missing SnapTo in LayoutEventHandler::QueryTracker()");

    tracker->SetupTracker(view.get(), snapTo.get(), itemContext.get());

    // A tool lent for this press only is a temporary tool change: the
    // selection is told, so it can adapt as to any change of tool.
    if (typeTool && typeTool->GetToolType() == kPointerToolBoss) {
        InterfacePtr<ITool> active(QueryActiveTool());
        if (ClassOf(active.get()) != ClassOf(typeTool.get())) {
            InterfacePtr<ISelectionManager> selection(ActiveSelectionManager());
            InterfacePtr<IToolChangeSuite> toolChange(
                selection ? static_cast<IToolChangeSuite*>(selection->QuerySuite(IID_ITOOLCHANGESUITE)) : nullptr);
            if (toolChange) toolChange->ToolChanged(typeTool.get(), view.get());
        }
    }
    return tracker.forget();
}

bool16 LayoutEventHandler::ButtonDblClk(IEvent* e) {
    Utils<ILayoutUIUtils> utils;
    if (utils && utils->IsPresentationMode(nullptr)) {
        const bool16 flag = e && e->ShiftKeyDown();
        // The step repeats the direction of the button that began the clicks.
        return StepSpread(fPresentationLeftClick ? flag : !flag);
    }
    // The item under the pointer is offered the double click first, through
    // the layout hit-test suite; until a selection carries that suite there
    // is no item to offer it to, and the click is tracked.
    return StartTracking(e);
}

bool16 LayoutEventHandler::ButtonTrplClk(IEvent* e) {
    Utils<ILayoutUIUtils> utils;
    if (utils && utils->IsPresentationMode(nullptr)) {
        const bool16 flag = e && e->ShiftKeyDown();
        return StepSpread(fPresentationLeftClick ? flag : !flag);
    }
    // As a double click: no item takes the click yet.
    return StartTracking(e);
}

bool16 LayoutEventHandler::RButtonDn(IEvent* e) {
    Utils<ITouchModeUtils> touch;
    if (touch && touch->IsTouchModeOn()) return 1;
    Utils<ILayoutUIUtils> utils;
    if (utils && utils->IsPresentationMode(nullptr)) {
        StepSpread(1);
        fPresentationLeftClick = 0;
        return 1;
    }
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ISelectionManager> selection(ActiveSelectionManager());
    InterfacePtr<IContextMenuSuite> suite(
        selection ? static_cast<IContextMenuSuite*>(selection->QuerySuite(IID_ICONTEXTMENUSUITE)) : nullptr);
    const std::string name = suite ? suite->GetContextMenuName().GetUTF8String() : std::string();
    if (name.empty()) return 0;
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application ? application->QueryActionManager() : nullptr);
    InterfacePtr<IMenuManager> menus(actions.get(), IID_IMENUMANAGER);
    if (!menus) return 0;
    const POINT where = e ? e->GlobalWhere() : POINT{0, 0};
    menus->ShowContextMenu(name, where, where, 1, this, nullptr);
    return 1;
}

bool16 LayoutEventHandler::TabletEvent(IEvent* e) { return QLControlEventHandler::TabletEvent(e); }
bool16 LayoutEventHandler::MultiTouchEvent(IEvent* e) { return QLControlEventHandler::MultiTouchEvent(e); }
