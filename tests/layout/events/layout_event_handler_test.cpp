// The layout event handler on a real layout window: which tracker a press
// starts for each tool and key, the active-layer alert, presentation-mode
// steps and the right click's context menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "events/LayoutEventHandler.h"
#include "public/ids/LayoutUIActionIDs.h"
#include "cmd/undo_history.h"
#include "doc/spread.h"
#include "om/implementation_procs.h"
#include "sel/selection_suites.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "session/action_manager.h"
#include "session/alerts.h"
#include "session/application.h"
#include "session/locale.h"
#include "session/menu_manager.h"
#include "session/presentation_mode.h"
#include "subj/observer.h"
#include "subj/subject.h"
#include "testkit/boss_builder.h"
#include "widgets/input_services.h"
#include "widgets/input_state.h"
#include "widgets/tools.h"
#include "tracking/tracking.h"
#include "testkit/host_hooks.h"

namespace {

using open_window_test::OpenWindowTest;
using open_window_test::RegisterTestImplementation;

constexpr ImplementationID kRefusingToolImpl{0xF0E901};
constexpr ImplementationID kPermittingToolImpl{0xF0E902};
constexpr ImplementationID kCreationToolImpl{0xF0E903};
constexpr ImplementationID kRefusingPermissionImpl{0xF0E904};
constexpr ImplementationID kPermittingPermissionImpl{0xF0E905};
constexpr ImplementationID kContextMenuSuiteImpl{0xF0E906};
constexpr ImplementationID kNoContextMenuSuiteImpl{0xF0E90F};
constexpr ImplementationID kSpreadStepComponentImpl{0xF0E907};
constexpr ImplementationID kToolChangeRecorderImpl{0xF0E908};
constexpr ImplementationID kRefusingTrackerImpl{0xF0E909};
constexpr ClassID kRefusingTrackerBoss{0xF0E909};
constexpr ClassID kRefusingTool{0xF0E901};
constexpr ClassID kPermittingTool{0xF0E902};
constexpr ClassID kCreationTool{0xF0E903};
constexpr ClassID kSpreadStepComponent{0xF0E907};

// Serves both the refusing and the permitting tool boss. The two differ just in the permission
// implementation beside it, so a different outcome between them can come from the permission
// alone.
struct PlainTool : CTool {
    explicit PlainTool(IZQUnknown* boss) : CTool(boss, kToolKindPlain) {}
};
// Differs from PlainTool in the third constructor argument alone. The active-layer test relies on
// it to be asked about a hidden or locked layer before anything tracks.
struct CreationTool : CTool {
    explicit CreationTool(IZQUnknown* boss) : CTool(boss, kToolKindPlain, 1) {}
};

// The event values the permissions were asked with.
std::vector<int16>& AskedValues() {
    // A function-level static outlives the single test, so SetUp clears it. Both Permission
    // variants append here, and the list alone does not tell which of them was asked.
    static std::vector<int16> values;
    return values;
}
template <bool kAllow>
struct Permission : CZQUnknown<IToolCommandPermission>, qvh::HostAllocated {
    using CZQUnknown::CZQUnknown;
    // The comma operator records the value first and then yields kAllow as the result, so a
    // refusal leaves a record just as a permission does.
    bool16 AllowsCommandOverride(int16 value) override { return AskedValues().push_back(value), kAllow; }
};

// A selection that offers no context menu.
struct NoContextMenu : CZQUnknown<IContextMenuSuite>, qvh::HostAllocated {
    using CZQUnknown::CZQUnknown;
    bool16 IsContextMenuAvailable() override { return 0; }
    ZQString GetContextMenuName() override { return ZQString(); }
};

struct LayoutContextMenu : CZQUnknown<IContextMenuSuite>, qvh::HostAllocated {
    using CZQUnknown::CZQUnknown;
    bool16 IsContextMenuAvailable() override { return 1; }
    ZQString GetContextMenuName() override { return ZQString("RtMouseLayout"); }
};

// The tools a selection was told of, with their views.
std::vector<std::pair<ClassID, IControlView*>>& ToolChanges() {
    // The views are plain pointers kept for comparison with the fixture's widget. SetUp clears the
    // list, so no entry from a window of an earlier test is compared.
    static std::vector<std::pair<ClassID, IControlView*>> changes;
    return changes;
}
struct ToolChangeRecorder : CZQUnknown<IToolChangeSuite>, qvh::HostAllocated {
    using CZQUnknown::CZQUnknown;
    void ToolChanged(ITool* tool, IControlView* view) override {
        // A null tool is recorded as class 0 instead of being asked for its class, so a
        // notification without a tool still adds an entry and shows up in the size checks.
        ToolChanges().emplace_back(tool ? ::GetClass(tool) : ClassID{0}, view);
    }
    void ToolChangeFinished() override {}
};

// A tracker that will not begin; counts the aborts it is asked for.
struct RefusingTracker : CTracker {
    using CTracker::CTracker;
    // Answering 0 is the refusal itself. The handler is then expected to call AbortTracking and to
    // report the press as not tracked.
    bool16 DoBeginTracking(IEvent*) override { return 0; }
    void AbortTracking(IEvent* e) override {
        // Counts before passing the call on, so the base class still does its own abort work and
        // the tracker is not left half started.
        ++Aborts();
        CTracker::AbortTracking(e);
    }
    static int& Aborts() {
        // One count for the whole class, because the tests never hold the tracker object that the
        // factory makes. SetUp sets it back to 0.
        static int aborts = 0;
        return aborts;
    }
};

// Serves the two spread steps, always enabled.
struct SpreadStepComponent : CActionComponent {
    using CActionComponent::CActionComponent;
    void UpdateActionStates(IActiveContext*, ActionStateList& list, const ZQPoint&, IZQUnknown*) override {
        // The list may hold more than one action, so the loop enables each entry and not just the
        // first.
        for (int32 i = 0; i < list.Length(); ++i) list.SetNthActionState(i, kActionEnabled);
    }
};

// One row of the tables that RunCases works through. The type and the tracker are separate
// expectations because they can differ: with Command refused and Option down, tool 99600 keeps
// type 99600 while the press starts HostTool99601Tracker.
struct ChoiceCase {
    const char* name;
    ClassID active;            // 0: no active tool at all
    ClassID lastSelection;     // made active before the active tool
    bool command, space, option, drag;
    uint16 locale;
    ClassID type;              // what GetTrackerType says
    const char* tracker;       // the tracker the press starts; nullptr: none
    // The tracker chosen handed the press to `tracker` (the press itself
    // answers that nothing of its own tracks).
    bool handedOver = false;
};

// The trackers announced on a subject, in order.
class TrackerAnnouncements : public CObserver {
public:
    // Attaches at once, so the object has to exist before the press it should hear. A widget
    // without a subject leaves fSubject null, and the list then stays empty.
    explicit TrackerAnnouncements(IZQUnknown* widget) : CObserver(nullptr, IID_IOBSERVER), fSubject(widget, IID_ISUBJECT) {
        if (fSubject) fSubject->AttachObserver(this, IID_ITRACKER, IID_IOBSERVER);
    }
    ~TrackerAnnouncements() override {
        // Detaches with the same protocol and observer ID it attached with. As a local of the test
        // body the object goes before TearDown closes the window, so the subject keeps no pointer
        // to a dead observer.
        if (fSubject) fSubject->DetachObserver(this, IID_ITRACKER, IID_IOBSERVER);
    }
    void Update(const ClassID& message, ISubject*, const ZQIID& protocol, void* changedBy) override {
        // Both the protocol and the message must match before changedBy is read. It arrives as an
        // untyped pointer, and the cast to ITracker holds just for this announcement.
        if (protocol == IID_ITRACKER && message == kLayoutTrackerBeginMessage)
            classes.push_back(::GetClass(static_cast<ITracker*>(changedBy)));
    }
    std::vector<ClassID> classes;

private:
    // Holds a reference to the subject for the observer's lifetime, so the detach in the
    // destructor has something valid to call.
    InterfacePtr<ISubject> fSubject;
};

class LayoutEventHandlerTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        // The implementations are registered before the boss definitions below name them by ID.
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        RegisterTestImplementation<PlainTool>(om.get(), kRefusingToolImpl);
        RegisterTestImplementation<CreationTool>(om.get(), kCreationToolImpl);
        RegisterTestImplementation<Permission<false>>(om.get(), kRefusingPermissionImpl);
        RegisterTestImplementation<Permission<true>>(om.get(), kPermittingPermissionImpl);
        RegisterTestImplementation<LayoutContextMenu>(om.get(), kContextMenuSuiteImpl);
        RegisterTestImplementation<NoContextMenu>(om.get(), kNoContextMenuSuiteImpl);
        RegisterTestImplementation<SpreadStepComponent>(om.get(), kSpreadStepComponentImpl);
        RegisterTestImplementation<ToolChangeRecorder>(om.get(), kToolChangeRecorderImpl);
        RegisterTestImplementation<RefusingTracker>(om.get(), kRefusingTrackerImpl);
        RefusingTracker::Aborts() = 0;
        ToolChanges().clear();
        // Kept in a member and not in a local, because the definitions must last as long as the
        // window that uses them. TearDown releases them after the window has closed.
        bosses = std::make_unique<qvh::test::ScopedBossDefinitions>(std::vector<qvh::BossDefinition>{
            {kRefusingTool,
             std::nullopt,
             {{IID_ITOOL, kRefusingToolImpl}, {IID_ITOOLCOMMANDPERMISSION, kRefusingPermissionImpl}},
             "RefusingTool"},
            {kPermittingTool,
             std::nullopt,
             {{IID_ITOOL, kRefusingToolImpl}, {IID_ITOOLCOMMANDPERMISSION, kPermittingPermissionImpl}},
             "PermittingTool"},
            {kCreationTool, std::nullopt, {{IID_ITOOL, kCreationToolImpl}}, "CreationTool"},
            {kRefusingTrackerBoss, std::nullopt, {{IID_ITRACKER, kRefusingTrackerImpl}}, "RefusingTracker"},
            {kSpreadStepComponent, std::nullopt, {{IID_IACTIONCOMPONENT, kSpreadStepComponentImpl}}},
            // A host tool that refuses the Command override.
            {ClassID{99600},
             std::nullopt,
             {{IID_ITOOL, kHostToolImpl}, {IID_ITOOLCOMMANDPERMISSION, kRefusingPermissionImpl}},
             "HostTool99600"},
            // The presses here go where nothing is selected, and the tests
            // are about which tracker a press starts: the transform tools'
            // trackers are the host's plain tracker, which always begins.
            {kRotateTrackerBoss, std::nullopt, {{IID_ITRACKER, kHostLayoutTrackerImpl}}, "RotateTracker"},
            {kScaleTrackerBoss, std::nullopt, {{IID_ITRACKER, kHostLayoutTrackerImpl}}, "ScaleTracker"},
        });
        // The last point at which a derived fixture can change a boss before the window is built.
        // The implementations it may name are already registered.
        BeforeOpen();
        AskedValues().clear();
        // The listener captures this fixture, so TearDown has to replace it with an empty one
        // before the fixture is destroyed.
        qvh::SetTrackerStartedListener([this](const qvh::TrackerStarted& s) { started.push_back(s.className); });
        window = Open(document);
        ASSERT_TRUE(window);
        widget = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(widget);
        handler = InterfacePtr<IEventHandler>(widget, IID_IEVENTHANDLER);
        // The tests need GetTrackerType and StartTracking, which are called on the concrete class.
        // A handler of another class gives null here and stops the test before its body runs.
        layout = dynamic_cast<LayoutEventHandler*>(handler.get());
        ASSERT_TRUE(layout);
        // Cleared last, so assertions logged while the window opened do not count against the
        // test.
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        // The tracker is aborted while its window and view still exist. The handler reference is
        // dropped next, before the base class closes the window.
        EndRunningTracker();
        qvh::SetTrackerStartedListener({});
        handler = InterfacePtr<IEventHandler>();
        OpenWindowTest::TearDown();  // the window closes with the host
        // Released in the reverse order of their making: suite was set up in BeforeOpen, after
        // bosses.
        suite.reset();
        bosses.reset();
    }
    // Presses the middle of the view for each case and checks the type and
    // the tracker that starts.
    void RunCases(std::span<const ChoiceCase> cases);
    // What a test defines before its window opens.
    virtual void BeforeOpen() {}

    static void EndRunningTracker() {
        // Does nothing when no tracker runs, so callers need not know whether their press started
        // one. The abort gets a null event, as no input caused it.
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        if (running) running->AbortTracking(nullptr);
    }

    // A press at the middle of the layout widget, in screen points.
    POINT Middle() const {
        // Takes half the frame's width and height and leaves out its position in the parent. With
        // left 40 and right 640 the x passed on is 300, not 340. The casts to LONG then drop any
        // fraction of the screen point.
        const ZQRect frame = widget->GetFrame();
        const ZQPoint g = widget->WindowToGlobal(
            ZQPoint{(frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2});
        return POINT{static_cast<LONG>(g.x), static_cast<LONG>(g.y)};
    }
    QLEvent Press(IEvent::EventType type = IEvent::kLButtonDn) const {
        QLEvent e(type, Middle());
        e.buttons = IEvent::kLeftButton;
        return e;
    }

    std::unique_ptr<qvh::test::ScopedBossDefinitions> bosses, suite;
    IDocumentPresentation* window = nullptr;
    IControlView* widget = nullptr;
    InterfacePtr<IEventHandler> handler;
    LayoutEventHandler* layout = nullptr;
    std::vector<std::string> started;
};



TEST_F(LayoutEventHandlerTest, TheToolTheKeysTheLocaleAndThePermissionChooseTheTracker) {
    const ClassID pointer = kPointerToolBoss, direct = kDirectSelectToolBoss, group = kGroupSelectToolBoss;
    const ClassID scale = kScaleToolBoss, zoom{7681}, h99594{99594}, h99600{99600}, h99601{99601};
    const uint16 us = 0x0100, gate2 = 0x0200, gateFF = 0xFF00;
    // The locale gate is the high byte of the value: 0x0100 leaves the Command override open,
    // while 0x0200 and 0xFF00 close it. Rows that end in a null tracker use a tool for which a
    // plain press is expected to start nothing.
    const ChoiceCase cases[] = {
        {"the selection tool", pointer, pointer, false, false, false, false, us, pointer, "PointerTracker"},
        {"a plain tool", scale, pointer, false, false, false, false, us, scale, "ScaleTracker"},
        {"Command lends the last selection tool", scale, pointer, true, false, false, false, us, pointer,
         "PointerTracker"},
        {"Command with another last selection tool", scale, direct, true, false, false, false, us, direct,
         "DirectSelectTracker"},
        {"Command and Option: group selection", scale, direct, true, false, true, false, us, group,
         "GroupSelectTracker"},
        // The direct selection tracker hands Command and Option to the
        // direction of path points.
        {"Command and Option keep the direct selection tool", direct, direct, true, false, true, false, us, direct,
         "ConvertDirectionToolTracker", true},
        {"Command with a drag starting", scale, direct, true, false, true, true, us, direct, "DirectSelectTracker"},
        {"Command and Space: zoom", scale, pointer, true, true, false, false, us, zoom, "TemporaryZoomToolTracker"},
        {"Space: the hand", scale, pointer, false, true, false, false, us, kGrabberHandToolBoss,
         "GrabberHandTracker"},
        {"Option on host tool 99600", h99600, pointer, false, false, true, false, us, h99601, "HostTool99601Tracker"},
        {"Option on host tool 99594", h99594, pointer, false, false, true, false, us, h99601, "HostTool99601Tracker"},
        {"Option on another tool changes nothing", scale, pointer, false, false, true, false, us, scale,
         "ScaleTracker"},
        {"locale 0x02 closes the Command override", scale, pointer, true, false, false, false, gate2, scale,
         "ScaleTracker"},
        {"locale 0xFF closes it too", scale, pointer, true, false, false, false, gateFF, scale, "ScaleTracker"},
        {"with the override closed Command and Space still zoom", scale, pointer, true, true, false, false, gateFF,
         zoom, "TemporaryZoomToolTracker"},
        {"a tool refusing Command keeps its own type", kRefusingTool, pointer, true, false, false, false, us,
         kRefusingTool, nullptr},
        {"refused, Option turns 99600 into 99601 for the press, not for the type", h99600, pointer, true, false,
         true, false, us, h99600, "HostTool99601Tracker"},
        {"refused, Space still zooms", kRefusingTool, pointer, true, true, false, false, us, zoom,
         "TemporaryZoomToolTracker"},
        {"a tool permitting Command lends the selection tool", kPermittingTool, pointer, true, false, false, false,
         us, pointer, "PointerTracker"},
    };
    // A fatal assertion inside RunCases returns from that function alone, so the permission checks
    // below still run after a failed case.
    RunCases(cases);
    // The permission is asked with the press's value: Option alone, Command
    // alone, Command and Option.
    const std::vector<int16>& asked = AskedValues();
    // Just membership is checked, so how often and in which order the handler asks stays free.
    // Option alone comes from the row with tool 99600 and no Command, the combined value from the
    // refused row with the same tool.
    for (int16 value : {int16{IEvent::kOptionAltModifier}, int16{IEvent::kCommandModifier},
                        int16{IEvent::kCommandModifier | IEvent::kOptionAltModifier}})
        EXPECT_NE(std::find(asked.begin(), asked.end(), value), asked.end()) << value;
    EXPECT_EQ(qvh::AssertionLog::Count("Missing SnapTo"), 0);
}

TEST_F(LayoutEventHandlerTest, WithoutAnActiveToolOnlyTheKeysChooseATracker) {
    // Nothing was made active and the main tool type has no tool.
    qvh::test::ScopedBossDefinitions noPointer({}, {kPointerToolBoss});
    // With active at class 0 RunCases sets no tool, so lastSelection is not read. The first row
    // expects the type to come back as 0, which differs from the value RunCases puts in beforehand
    // and so proves that it was written.
    const ChoiceCase cases[] = {
        {"no active tool tracks nothing", ClassID{0}, ClassID{0}, false, false, false, false, 0x0100, ClassID{0},
         nullptr},
        {"Space still gives the hand", ClassID{0}, ClassID{0}, false, true, false, false, 0x0100,
         kGrabberHandToolBoss, "GrabberHandTracker"},
        {"Command and Space still zoom", ClassID{0}, ClassID{0}, true, true, false, false, 0x0100, ClassID{7681},
         "TemporaryZoomToolTracker"},
    };
    RunCases(cases);
}

// Each case sets the tools, locale, keys and mouse, asks for the type, and then sends the same
// event as a real press. Everything is put back at the end of the loop body, so the rows do not
// depend on each other.
void LayoutEventHandlerTest::RunCases(std::span<const ChoiceCase> cases) {
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Utils<IToolboxUtils> toolbox;
        ASSERT_TRUE(toolbox);
        if (c.active != ClassID{0}) {
            // The order matters: the selection tool goes in first so that it is the last one used
            // when the other tool replaces it. With direct followed by scale, Command lends the
            // direct selection tool.
            ASSERT_TRUE(toolbox->SetActiveTool(c.lastSelection));
            ASSERT_TRUE(toolbox->SetActiveTool(c.active));
        }
        qvh::SetLocale(ZQLocaleId(c.locale));
        // The key state and the event's own modifier fields are both set, so they agree whichever
        // one the handler reads. Control stands for Command here. Space is set as key state alone.
        qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, c.command);
        qvh::test::SetVirtualKeyPressed(kVirtualKeySpace, c.space);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyAlt, c.option);
        QLEvent press = Press();
        press.command = c.command ? 1 : 0;
        press.optionAlt = c.option ? 1 : 0;
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, true);
        // A drag is shown by the pointer's place, not by the event: with drag set the mouse is 5
        // units right of the press while the button is down. Otherwise it sits exactly on the
        // press.
        qvh::test::SetGlobalMouseLocation(POINT{press.global.x + (c.drag ? 5 : 0), press.global.y});

        // A start value that no case expects, so a call that leaves the type untouched fails the
        // comparison.
        ClassID type{12345};
        EXPECT_EQ(layout->GetTrackerType(type, &press), c.type);
        // Cleared after GetTrackerType, so the list holds just what the press itself starts.
        started.clear();
        // Handled is expected when a tracker starts and keeps the press. For the handed-over row a
        // tracker is named and the answer is still 0, although ConvertDirectionToolTracker is then
        // running.
        EXPECT_EQ(handler->LButtonDn(&press) != 0, c.tracker != nullptr && !c.handedOver);
        // The whole list is compared, so a second tracker starting for the same press fails, as
        // does a start where none is expected.
        EXPECT_EQ(started, c.tracker ? std::vector<std::string>{c.tracker} : std::vector<std::string>{});
        if (c.tracker) {
            InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
            ASSERT_TRUE(running);
            InterfacePtr<IControlView> view(running->QueryControlView());
            EXPECT_EQ(view.get(), widget);
        }
        // Must come before the next case: a press made while a tracker runs is not handled, and
        // the following row would fail for that reason alone.
        EndRunningTracker();
        qvh::test::ClearInputState();
        qvh::SetLocale(ZQLocaleId());
        // Skipped for rows without an active tool, because their test runs with the pointer tool's
        // boss taken away.
        if (c.active != ClassID{0}) toolbox->SetActiveTool(kPointerToolBoss);
    }
}

TEST_F(LayoutEventHandlerTest, APressTakesTheKeyFocusAnnouncesTheTrackerAndSendsDragEnded) {
    // Attached before the press, since an announcement made earlier would be missed.
    TrackerAnnouncements announced(widget);
    QLEvent press = Press();
    ASSERT_TRUE(handler->LButtonDn(&press));
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(handler.get()));
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->GetKeyFocusWidget(), widget);
    EXPECT_EQ(announced.classes, (std::vector<ClassID>{kPointerTrackerBoss}));
    // The default locale's high byte 0x01 sends "dragEnded" after the press.
    EXPECT_EQ(qvh::ReportedInputEvents(),
              (std::vector<qvh::ReportedInputEvent>{{"dragEnded", 1, "QVSN", 0, false}}));
    // A second press while the first tracks is not handled and sends nothing.
    QLEvent again = Press();
    // The first tracker is deliberately still running here. The count of 1 below includes the
    // first press, so it shows that this one added nothing.
    EXPECT_FALSE(handler->LButtonDn(&again));
    EXPECT_EQ(qvh::ReportedInputEvents().size(), 1u);
    EndRunningTracker();
    // Other locales send nothing.
    qvh::SetLocale(ZQLocaleId(0x0200));
    // The previous tracker has been ended, so this press is handled again. The unchanged count
    // then comes from the locale and not from a refused press.
    QLEvent third = Press();
    EXPECT_TRUE(handler->LButtonDn(&third));
    EXPECT_EQ(qvh::ReportedInputEvents().size(), 1u);
}

TEST_F(LayoutEventHandlerTest, ATrackerThatWillNotBeginIsAbortedAndThePressIsNotTracked) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    // Replaces the tracker for this pair of widget and tool, so choosing the scale tool leads to
    // the tracker that refuses. The tool choice itself stays the ordinary one.
    factory->InstallTracker(kLayoutWidgetBoss, kScaleToolBoss, kRefusingTrackerBoss);
    Utils<IToolboxUtils>()->SetActiveTool(kScaleToolBoss);
    QLEvent press = Press();
    // Calls StartTracking directly to see its own answer. The second press goes through LButtonDn,
    // which covers the path around it.
    EXPECT_FALSE(layout->StartTracking(&press));
    EXPECT_EQ(RefusingTracker::Aborts(), 1);
    EXPECT_FALSE(InterfacePtr<ITracker>(qvh::QueryRunningTracker()));
    EXPECT_FALSE(IsDragOrTrackInProgress());
    // The next press is not taken for one during a drag.
    QLEvent again = Press();
    EXPECT_FALSE(handler->LButtonDn(&again));
    // The false result alone could also mean that the press was dropped as one during a drag. The
    // count going from 1 to 2 shows that it reached the tracker and was refused there.
    EXPECT_EQ(RefusingTracker::Aborts(), 2);
    EXPECT_TRUE(started.empty());
}

TEST_F(LayoutEventHandlerTest, ACreationToolOnAHiddenActiveLayerAsksFirstCancelTracksNothingOKShowsTheLayer) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    // A tracker that always begins (the rotate tracker's stand-in).
    factory->InstallTracker(kLayoutWidgetBoss, kCreationTool, kRotateTrackerBoss);
    Utils<IToolboxUtils>()->SetActiveTool(kCreationTool);
    auto controlData = ControlDataOf(window);
    InterfacePtr<IDocumentLayer> layer(controlData->QueryActiveLayer());
    ASSERT_TRUE(layer);
    layer->SetVisible(0);
    // The layer is hidden and locked at once. After OK it must take new items again, so the answer
    // has to deal with both states.
    layer->SetLocked(1);
    Utils<ILayerInputUtils> layers;
    ASSERT_FALSE(layers->CanTakeNewItems(layer.get()));

    // Answers count from 1 in the order of the buttons, OK and then Cancel, so 2 cancels. The
    // script has to be set before the press that raises the alert.
    qvh::AlertScript::Set({{"", 2}});
    QLEvent press = Press();
    EXPECT_FALSE(handler->LButtonDn(&press));
    EXPECT_TRUE(started.empty());
    // Cancel must leave the layer as it was, or the second press would raise no alert and test
    // nothing.
    EXPECT_FALSE(layers->CanTakeNewItems(layer.get()));
    auto shown = qvh::AlertScript::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("\"Layer 1\""), std::string::npos) << shown[0].text;
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(shown[0].defaultButton, 1);

    qvh::AlertScript::Set({{"", 1}});
    QLEvent again = Press();
    EXPECT_TRUE(handler->LButtonDn(&again));
    EXPECT_EQ(started, (std::vector<std::string>{"RotateTracker"}));
    // The shown alerts add up across both scripts: one from the cancelled press and one from this
    // press.
    EXPECT_EQ(qvh::AlertScript::Shown().size(), 2u);  // one alert per press
    EXPECT_TRUE(layers->CanTakeNewItems(layer.get()));
    EndRunningTracker();
    // On a layer that takes new items nothing is asked.
    QLEvent third = Press();
    EXPECT_TRUE(handler->LButtonDn(&third));
    // The layer was opened up by the earlier OK, so the total stays at 2 although the creation
    // tool is still active.
    EXPECT_EQ(qvh::AlertScript::Shown().size(), 2u);
    EXPECT_EQ(qvh::AssertionLog::Count("unscripted alert"), 0);
}

TEST_F(LayoutEventHandlerTest, InPresentationModeClicksStepTheSpreads) {
    InterfacePtr<IApplication> app(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> actions(app->QueryActionManager());
    // The two actions are registered with a component that enables them, so that the steps can be
    // performed and recorded.
    ASSERT_TRUE(actions->AddAction(kSpreadStepComponent, kGoToPreviousSpreadActionID, "Previous Spread", "Layout"));
    ASSERT_TRUE(actions->AddAction(kSpreadStepComponent, kGoToNextSpreadActionID, "Next Spread", "Layout"));
    Utils<IPresentationModeUtils>()->SetPresentationMode(1, window);
    // Cleared after the mode is switched on, so anything performed by the switch is left out of
    // the comparison.
    qvh::Actions::ClearPerformed();

    struct Step {
        IEvent::EventType type;
        bool shift;
        ActionID expected;
    };
    const ActionID prev = kGoToPreviousSpreadActionID, next = kGoToNextSpreadActionID;
    // The rows depend on their order, because a double or triple click takes its direction from
    // the last button pressed. Without Shift a double click goes to the next spread after the left
    // presses, and to the previous one after the right presses.
    const Step steps[] = {
        {IEvent::kLButtonDn, false, next},   {IEvent::kLButtonDn, true, prev},
        {IEvent::kButtonDblClk, false, next}, {IEvent::kButtonDblClk, true, prev},  // as the left button went
        {IEvent::kRButtonDn, false, prev},   {IEvent::kRButtonDn, true, prev},      // a right click always goes back
        {IEvent::kButtonDblClk, false, prev}, {IEvent::kButtonTrplClk, true, next}, // reversed after a right click
    };
    std::vector<ActionID> expected;
    for (const Step& s : steps) {
        QLEvent e = Press(s.type);
        e.shift = s.shift ? 1 : 0;
        // Goes through the general delivery and not a named method, so the event's type picks the
        // handler's method as it would for real input.
        EXPECT_TRUE(DeliverEvent(handler.get(), &e));
        expected.push_back(s.expected);
    }
    std::vector<ActionID> performed;
    for (const auto& p : qvh::Actions::Performed()) performed.push_back(p.action);
    // Compared as a whole sequence, so a click that steps twice or not at all shows up even if the
    // later steps are right.
    EXPECT_EQ(performed, expected);
    EXPECT_TRUE(started.empty());  // nothing tracks in presentation mode
    Utils<IPresentationModeUtils>()->SetPresentationMode(0, window);
}

// The layout selection names its menu; here the view's selection answers
// first, and names none.
class NoContextMenuTest : public LayoutEventHandlerTest {
protected:
    // Runs within SetUp before the window opens, so the window meets the selection boss with the
    // swapped suite already in place. The definitions are kept in suite, which outlasts the
    // window.
    void BeforeOpen() override {
        suite = std::make_unique<qvh::test::ScopedBossDefinitions>(std::vector<qvh::BossDefinition>{
            qvh::test::DefinitionWithSwaps(kAbstractSelectionBoss, {{IID_ICONTEXTMENUSUITE, kNoContextMenuSuiteImpl}})});
    }
};

TEST_F(NoContextMenuTest, ASelectionWithoutAContextMenuShowsNone) {
    QLEvent left = Press();
    // The result is not checked, as the press serves just to bring the view's selection forward.
    // Its tracker is ended before the right click, so a running one cannot affect the outcome.
    handler->LButtonDn(&left);
    EndRunningTracker();
    QLEvent right = Press(IEvent::kRButtonDn);
    // The answer here is unhandled. That sets it apart from touch mode, where no menu appears
    // either but the press counts as handled.
    EXPECT_FALSE(handler->RButtonDn(&right));
    EXPECT_TRUE(qvh::Menus::ShownContextMenus().empty());
}

// The view's selection carries the context-menu suite.
class ContextMenuTest : public LayoutEventHandlerTest {
protected:
    void BeforeOpen() override {
        suite = std::make_unique<qvh::test::ScopedBossDefinitions>(std::vector<qvh::BossDefinition>{
            qvh::test::DefinitionWithSwaps(kAbstractSelectionBoss, {{IID_ICONTEXTMENUSUITE, kContextMenuSuiteImpl}})});
    }
};

TEST_F(ContextMenuTest, ARightClickShowsTheSelectionsContextMenuAtThePointer) {
    // A click makes the view's selection the session's.
    QLEvent left = Press();
    handler->LButtonDn(&left);
    EndRunningTracker();
    QLEvent right = Press(IEvent::kRButtonDn);
    EXPECT_TRUE(handler->RButtonDn(&right));
    const auto shown = qvh::Menus::ShownContextMenus();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "RtMouseLayout");
    // The menu's place is the event's screen point as it stands, not a point converted to the
    // view.
    EXPECT_EQ(shown[0].where.x, right.global.x);
    EXPECT_EQ(shown[0].where.y, right.global.y);
    // In touch mode the right button does nothing, and says it handled it.
    qvh::test::SetTouchMode(true);
    EXPECT_TRUE(handler->RButtonDn(&right));
    // The count is still the one menu from the first right click, so the touch-mode press added
    // none.
    EXPECT_EQ(qvh::Menus::ShownContextMenus().size(), 1u);
    // Touch mode is a setting outside the fixture's own members, so the test turns it off itself.
    qvh::test::SetTouchMode(false);
}

// The view's selection hears of tool changes.
class ToolChangeTest : public LayoutEventHandlerTest {
protected:
    void BeforeOpen() override {
        suite = std::make_unique<qvh::test::ScopedBossDefinitions>(std::vector<qvh::BossDefinition>{
            qvh::test::DefinitionWithSwaps(kAbstractSelectionBoss, {{IID_ITOOLCHANGESUITE, kToolChangeRecorderImpl}})});
    }
};

TEST_F(ToolChangeTest, ASelectionToolLentByCommandIsAToolChangeTheSelectionHears) {
    Utils<IToolboxUtils> toolbox;
    ASSERT_TRUE(toolbox->SetActiveTool(kScaleToolBoss));
    QLEvent first = Press();
    ASSERT_TRUE(handler->LButtonDn(&first));  // the scale tool's own press: no change
    EndRunningTracker();
    // Shows that a press with the tool's own tracker sends no notice, so the single entry expected
    // below belongs to the lent tool.
    EXPECT_TRUE(ToolChanges().empty());
    qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, true);
    QLEvent lent = Press();
    lent.command = 1;
    ASSERT_TRUE(handler->LButtonDn(&lent));
    EndRunningTracker();
    ASSERT_EQ(ToolChanges().size(), 1u);
    EXPECT_EQ(ToolChanges()[0].first, kPointerToolBoss);
    // The notice carries the view that was pressed, so the selection can tell which window the
    // lent tool is for.
    EXPECT_EQ(ToolChanges()[0].second, widget);
    // With the selection tool active nothing is lent.
    ASSERT_TRUE(toolbox->SetActiveTool(kPointerToolBoss));
    // The Command key set earlier is still down, and the event says so too. The count staying at 1
    // therefore comes from the pointer tool being active already, not from a missing modifier.
    QLEvent own = Press();
    own.command = 1;
    ASSERT_TRUE(handler->LButtonDn(&own));
    EXPECT_EQ(ToolChanges().size(), 1u);
}

} // namespace
