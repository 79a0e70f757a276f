// The toolbox (active, previous and last selection tool), the tracker
// registry and factory, the input state the dispatch keeps, tracker timers
// on the manual clock, and event watchers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../toolkit/toolkit_test_support.h"
#include "host/host.h"
#include "om/implementation_procs.h"
#include "om/utils.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "widgets/input_state.h"
#include "widgets/snap_to.h"
#include "widgets/tools.h"
#include "tracking/selection_tracker.h"
#include "testkit/host_hooks.h"

namespace {

using namespace toolkit_test;

constexpr ImplementationID kSelectionToolImpl{0xF0F5A1};
constexpr ImplementationID kCreationToolImpl{0xF0F5A2};
constexpr ImplementationID kTimedTrackerImpl{0xF0F5A3};
constexpr ImplementationID kRecordingRegisterImpl{0xF0F5A4};
constexpr ImplementationID kTakingWatcherImpl{0xF0F5A5};
constexpr ClassID kOtherSelectionTool{0xF0F5A1};
constexpr ClassID kCreationTool{0xF0F5A2};
constexpr ClassID kTimedTrackerBoss{0xF0F5A3};
constexpr ClassID kRegisterBoss{0xF0F5A4};
constexpr ClassID kWatcherBoss{0xF0F5A5};
constexpr ClassID kContext{0xF0F5B0};
constexpr ImplementationID kDragTrackerImpl{0xF0F5A6};
constexpr ClassID kDragTrackerBoss{0xF0F5A6};

struct SelectionTool : CTool {
    explicit SelectionTool(IZQUnknown* boss) : CTool(boss, kToolKindSelection) {}
};
struct CreationTool : CTool {
    explicit CreationTool(IZQUnknown* boss) : CTool(boss, kToolKindPlain, 1) {}
};

// Records its timer messages and the steady bit at each.
struct TimedTracker : CTracker {
    using CTracker::CTracker;
    bool16 WantTimer() const override { return 1; }
    void TimerMessage(uint32_t bits) override {
        Log().push_back(std::to_string(bits) + ((GetTrackingState() & kMouseSteady) ? " steady" : ""));
    }
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
};

// Records the drag's phases.
struct DragTracker : CLayoutTracker {
    using CLayoutTracker::CLayoutTracker;
    bool16 StartDrag(const ZQPoint& where) override { return log.push_back("start"), 1; }
    void DragStarted() override { log.push_back("drag"); }
    void ContinueDrag(const ZQPoint& where, bool16) override { log.push_back("move"); }
    bool16 StopDrag(const ZQPoint& where) override { return log.push_back("stop"), 1; }
    std::vector<std::string> log;
};

// Enters two triples for its own context, the second of a host tool's type.
struct RecordingRegister : CZQUnknown<ITrackerRegister>, qvh::HostAllocated {
    using CZQUnknown::CZQUnknown;
    void Register(ITrackerFactory* registry) override {
        registry->InstallTracker(kContext, ClassID{118800}, kTimedTrackerBoss);
        registry->InstallTracker(kContext, ClassID{7681}, kTimedTrackerBoss);
    }
};

// Takes key-downs while it watches.
struct TakingWatcher : CEventWatcher {
    explicit TakingWatcher(IZQUnknown* boss) : CEventWatcher(boss, uint64_t{1} << IEvent::kKeyDown) {}
    bool16 WatchEvent(IEvent*) override { return ++seen, 1; }
    int seen = 0;
};

template <typename T>
void Register(IObjectModel* om, ImplementationID id) {
    if (!qvh::FindImplementation(id))
        om->RegisterImplementation(kTestPlugin, id, &CreateImplementation<T>, &DestroyImplementation<T>,
                                   &SizeOfImplementation<T>, nullptr, nullptr, nullptr);
}

class ToolsTest : public ClockedToolkitTest {
protected:
    void SetUp() override {
        ClockedToolkitTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        Register<SelectionTool>(om.get(), kSelectionToolImpl);
        Register<CreationTool>(om.get(), kCreationToolImpl);
        Register<TimedTracker>(om.get(), kTimedTrackerImpl);
        Register<RecordingRegister>(om.get(), kRecordingRegisterImpl);
        Register<TakingWatcher>(om.get(), kTakingWatcherImpl);
        Register<DragTracker>(om.get(), kDragTrackerImpl);
        bosses = std::make_unique<qvh::test::ScopedBossDefinitions>(std::vector<qvh::BossDefinition>{
            {kMainToolType, std::nullopt, {{IID_ITOOL, kSelectionToolImpl}}, "SelectionTool"},
            {kOtherSelectionTool, std::nullopt, {{IID_ITOOL, kSelectionToolImpl}}},
            {kCreationTool, std::nullopt, {{IID_ITOOL, kCreationToolImpl}}},
            {kTimedTrackerBoss, std::nullopt, {{IID_ITRACKER, kTimedTrackerImpl}}},
            {kRegisterBoss, std::nullopt, {{IID_ITRACKERREGISTER, kRecordingRegisterImpl}}},
            {kWatcherBoss, std::nullopt, {{IID_IEVENTWATCHER, kTakingWatcherImpl}}},
            {kDragTrackerBoss, std::nullopt, {{IID_ITRACKER, kDragTrackerImpl}}},
        });
        TimedTracker::Log().clear();
        utils = std::make_unique<Utils<IToolboxUtils>>();
        toolbox = utils->operator->();
    }
    void TearDown() override {
        utils.reset();
        ClockedToolkitTest::TearDown();
    }
    static ClassID ClassOf(IZQUnknown* object) { return object ? ::GetClass(object) : ClassID{0}; }

    std::unique_ptr<qvh::test::ScopedBossDefinitions> bosses;
    std::unique_ptr<Utils<IToolboxUtils>> utils;
    IToolboxUtils* toolbox = nullptr;
};

TEST_F(ToolsTest, TheToolboxKeepsTheActivePreviousAndLastSelectionTool) {
    ASSERT_TRUE(toolbox);
    // Nothing made active yet: the type's own class is the active tool.
    InterfacePtr<ITool> active(toolbox->QueryActiveTool(kMainToolType));
    EXPECT_EQ(ClassOf(active.get()), kMainToolType);
    EXPECT_EQ(active->GetName(), "SelectionTool");
    EXPECT_FALSE(InterfacePtr<ITool>(toolbox->QueryPreviousTool(kMainToolType)));

    ASSERT_TRUE(toolbox->SetActiveTool(kOtherSelectionTool));
    ASSERT_TRUE(toolbox->SetActiveTool(kCreationTool));
    EXPECT_EQ(ClassOf(InterfacePtr<ITool>(toolbox->QueryActiveTool(kMainToolType)).get()), kCreationTool);
    EXPECT_EQ(ClassOf(InterfacePtr<ITool>(toolbox->QueryPreviousTool(kMainToolType)).get()), kOtherSelectionTool);
    // The creation tool is no selection tool: the last one stays.
    EXPECT_EQ(ClassOf(InterfacePtr<ITool>(toolbox->QueryLastSelectionTool()).get()), kOtherSelectionTool);
    InterfacePtr<ITool> creation(toolbox->QueryTool(kCreationTool));
    EXPECT_TRUE(creation->IsCreationTool());
    EXPECT_TRUE(creation->IsSelected());
    EXPECT_FALSE(InterfacePtr<ITool>(toolbox->QueryTool(kOtherSelectionTool))->IsSelected());
    // A class without ITool is no tool.
    EXPECT_FALSE(toolbox->SetActiveTool(kTimedTrackerBoss));
    EXPECT_FALSE(InterfacePtr<ITool>(toolbox->QueryTool(kTimedTrackerBoss)));
}

TEST_F(ToolsTest, TheFactoryAnswersRegisteredPairsAndTheHostToolsEmptyTrackersInALayoutView) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    ASSERT_TRUE(factory);
    InterfacePtr<ITracker> own(factory->QueryTracker(kContext, ClassID{118800}));
    EXPECT_EQ(ClassOf(own.get()), kTimedTrackerBoss);
    // The register gave its own context a tracker of the host tool's type; the layout view keeps the host's.
    EXPECT_EQ(factory->GetTrackerClass(kContext, ClassID{7681}), kTimedTrackerBoss);
    InterfacePtr<ITracker> zoom(factory->QueryTracker(ClassID{118787}, ClassID{7681}));
    ASSERT_TRUE(zoom);
    EXPECT_EQ(qvh::BossDefinitions::ClassName(ClassOf(zoom.get())), "TemporaryZoomToolTracker");
    EXPECT_FALSE(InterfacePtr<ITracker>(factory->QueryTracker(kContext, ClassID{12345})));
    // The tool classes of the host are tools.
    for (const HostToolClass& t : kHostToolClasses) {
        InterfacePtr<ITool> tool(toolbox->QueryTool(t.toolClass));
        ASSERT_TRUE(tool) << t.name;
        EXPECT_EQ(tool->GetName(), t.name);
        EXPECT_NE(factory->GetTrackerClass(ClassID{118787}, t.toolClass), ClassID{0}) << t.name;
    }
    EXPECT_TRUE(factory->RemoveTracker(kContext, ClassID{118800}));
    EXPECT_FALSE(InterfacePtr<ITracker>(factory->QueryTracker(kContext, ClassID{118800})));
}

TEST_F(ToolsTest, DispatchedEventsSetTheKeysAndButtonsTheQueriesAnswer) {
    auto view = NewView(kPaintWidgetBoss);
    view->SetFrame({0, 0, 100, 100}, 0);
    qelui::ui::UI_Window window(100, 100);
    window.SetContentView(view.get());
    const POINT origin = As<AbstractControlView>(view.get())->GetWindowScreenOrigin();
    QLEvent space(IEvent::kKeyDown, POINT{0, 0});
    space.virtualKey = kVirtualKeySpace;
    space.command = 1;
    window.DispatchEvent(&space);
    EXPECT_TRUE(IsSpaceKeyPressed());
    EXPECT_TRUE(IsCommandKeyPressed());
    EXPECT_FALSE(IsOptionAltKeyPressed());
    EXPECT_EQ(GetKBSCModifierKeys(), uint32_t{IEvent::kCommandModifier});
    QLEvent down(IEvent::kLButtonDn, POINT{origin.x + 10, origin.y + 10});
    down.optionAlt = 1;
    window.DispatchEvent(&down);
    EXPECT_TRUE(IsOptionAltKeyPressed());
    EXPECT_FALSE(IsCommandKeyPressed());  // the press's own flags
    EXPECT_TRUE(IsMouseButtonDown(IEvent::kLeftButton));
    EXPECT_FALSE(IsMouseButtonReleased());
    EXPECT_EQ(down.WindowWhere().x, 10);
    EXPECT_EQ(down.WindowWhere().y, 10);

    // A drag starts 4 px from the press, either way, while the button is held.
    struct Case {
        POINT offset;
        bool drag;
    };
    for (const Case& c : {Case{{0, 0}, false}, Case{{3, 3}, false}, Case{{4, 0}, true}, Case{{0, -4}, true},
                          Case{{-3, 2}, false}}) {
        qvh::test::SetGlobalMouseLocation(POINT{origin.x + 10 + c.offset.x, origin.y + 10 + c.offset.y});
        bool16 flag = 7;
        EXPECT_EQ(IsUserStartingDrag(&down, flag) != 0, c.drag) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(flag != 0, c.drag);
    }
    QLEvent up(IEvent::kLButtonUp, POINT{origin.x + 20, origin.y + 10});
    window.DispatchEvent(&up);
    bool16 flag = 0;
    EXPECT_FALSE(IsUserStartingDrag(&down, flag));  // let go: no drag
    EXPECT_TRUE(IsMouseButtonReleased());
    QLEvent spaceUp(IEvent::kKeyUp, POINT{0, 0});
    spaceUp.virtualKey = kVirtualKeySpace;
    window.DispatchEvent(&spaceUp);
    EXPECT_FALSE(IsSpaceKeyPressed());
}

TEST_F(ToolsTest, TheMouseSteadyTimerRunsOnTheManualClockAndAMoveStartsTheWaitAgain) {
    ITracker* tracker = CreateObject2<ITracker>(kTimedTrackerBoss);
    qvh::test::TrackerDriver driver(tracker);
    ASSERT_TRUE(driver.Begin(POINT{10, 10}));
    driver.Wait(499);
    EXPECT_TRUE(TimedTracker::Log().empty());
    driver.Wait(1);
    EXPECT_EQ(TimedTracker::Log(), (std::vector<std::string>{"265 steady"}));
    driver.Wait(250);
    EXPECT_EQ(TimedTracker::Log().size(), 2u);
    driver.MoveTo(POINT{20, 10});
    EXPECT_FALSE(dynamic_cast<CTracker*>(tracker)->GetTrackingState() & CTracker::kMouseSteady);
    driver.Wait(499);
    EXPECT_EQ(TimedTracker::Log().size(), 2u);
    driver.Wait(1);
    EXPECT_EQ(TimedTracker::Log().size(), 3u);
    EXPECT_EQ(dynamic_cast<CTracker*>(tracker)->GetElapsedTime(), 1250u);
    ASSERT_TRUE(driver.End(POINT{20, 10}));
    driver.Wait(2000);  // the timer stopped with the tracking
    EXPECT_EQ(TimedTracker::Log().size(), 3u);
}

TEST_F(ToolsTest, AWatcherSeesEventsOfItsMaskBeforeTheWidgetsWhileItWatches) {
    auto view = NewView(kPaintWidgetBoss);
    qelui::ui::UI_Window window(100, 100);
    window.SetContentView(view.get());
    InterfacePtr<IEventWatcher> watcher(CreateObject2<IEventWatcher>(kWatcherBoss));
    ASSERT_TRUE(watcher);
    watcher->StartWatching();
    QLEvent key(IEvent::kKeyDown, POINT{0, 0});
    EXPECT_TRUE(window.DispatchEvent(&key));
    QLEvent click(IEvent::kLButtonDn, POINT{0, 0});
    window.DispatchEvent(&click);  // not in its mask
    EXPECT_EQ(dynamic_cast<TakingWatcher*>(watcher.get())->seen, 1);
    watcher->StopWatching();
    window.DispatchEvent(&key);
    EXPECT_EQ(dynamic_cast<TakingWatcher*>(watcher.get())->seen, 1);
}

TEST_F(ToolsTest, ALayoutTrackersPressBecomesADragFourPixelsOut) {
    ITracker* tracker = CreateObject2<ITracker>(kDragTrackerBoss);
    auto* drag = dynamic_cast<DragTracker*>(tracker);
    ASSERT_TRUE(drag);
    tracker->AddRef();  // kept past the end, which lets the machinery's reference go
    qvh::test::TrackerDriver driver(tracker);
    ASSERT_TRUE(driver.Begin(POINT{10, 10}));
    driver.MoveTo(POINT{13, 12});
    EXPECT_FALSE(drag->IsDragStarted());
    driver.MoveTo(POINT{10, 14});
    EXPECT_TRUE(drag->IsDragStarted());
    driver.MoveTo(POINT{10, 10});
    ASSERT_TRUE(driver.End(POINT{10, 10}));
    EXPECT_EQ(drag->log, (std::vector<std::string>{"start", "move", "drag", "move", "move", "stop"}));
    tracker->Release();
}

TEST_F(ToolsTest, TheSnapToUtilitiesMakeAnItemContextPerPressWithItsSnapTo) {
    Utils<ISnapToUtils> snap;
    ASSERT_TRUE(snap);
    auto view = NewView(kPaintWidgetBoss);
    EXPECT_FALSE(InterfacePtr<IItemContext>(snap->QueryItemContext(nullptr, ZQPoint{1, 2})));
    InterfacePtr<IItemContext> creation(snap->QueryCreationItemContext(view.get(), ZQPoint{1, 2}));
    InterfacePtr<IItemContext> other(snap->QueryItemContext(view.get(), ZQPoint{3, 4}));
    ASSERT_TRUE(creation && other);
    EXPECT_NE(creation.get(), other.get());
    EXPECT_TRUE(creation->IsForCreation());
    EXPECT_FALSE(other->IsForCreation());
    EXPECT_EQ(other->GetView(), view.get());
    EXPECT_EQ(other->GetPoint().y, 4);
    InterfacePtr<ISnapTo> snapTo(snap->QuerySnapTo(other.get()));
    ASSERT_TRUE(snapTo);
    EXPECT_FALSE(InterfacePtr<ISnapTo>(snap->QuerySnapTo(nullptr)));
    // Nothing to snap to: a point stays where it is.
    EXPECT_EQ(snapTo->SnapPoint(ZQPoint{5.5, 6}).x, 5.5);
}

} // namespace
