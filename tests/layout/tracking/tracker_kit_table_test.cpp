// Every tracker class the layout's tracker registers can have made, let go
// in each way a press can end: Escape after a drag, a release without a
// move, a release after a drag, and the tracker destroyed mid-drag without a
// release (the tracking machinery lets it go, as when its window closes).
// None leaves a command sequence open or its feedback on the view; where
// nothing was committed the document and its undo history are as before the
// press; where something was, it is one undo step. The press goes to the
// blue rectangle of the hit-test fixture, selected, with the data a tracker
// of its kind is handed (the resize data by its left-top handle).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../tools/tools_test_support.h"
#include "cmd/command.h"
#include "cmd/undo_history.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "toolkit/ui_window.h"
#include "tracking/resize_tracking.h"
#include "tracking/tracking.h"
#include "testkit/host_hooks.h"

namespace {

using hit_test_fixture::kBlue;
using hit_test_fixture::kSpread1;

// Records what a register enters.
class RecordingRegistry final : public ITrackerFactory {
public:
    IZQUnknown* QueryInterface(ZQIID) override { return nullptr; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32 GetTrackerCount() override { return static_cast<int32>(pairs.size()); }
    bool16 InstallTracker(ClassID context, ClassID type, ClassID trackerClass) override {
        pairs.try_emplace(trackerClass.Get(), std::make_pair(context, type));
        return 0;
    }
    bool16 RemoveTracker(ClassID, ClassID) override { return 0; }
    ClassID GetTrackerClass(ClassID, ClassID) override { return ClassID{0}; }
    ITracker* QueryTracker(ClassID, ClassID) override { return nullptr; }
    // One (context, type) pair for each tracker class, the first entered.
    std::map<uint32_t, std::pair<ClassID, ClassID>> pairs;
};

enum class Ending { kEscapeAfterDrag, kReleaseWithoutMove, kReleaseAfterDrag, kDestroyedMidDrag };
const char* NameOf(Ending e) {
    switch (e) {
    case Ending::kEscapeAfterDrag: return "Escape after a drag";
    case Ending::kDestroyedMidDrag: return "destroyed mid-drag";
    case Ending::kReleaseWithoutMove: return "release without a move";
    case Ending::kReleaseAfterDrag: return "release after a drag";
    }
    return "?";
}

class TrackerKitTableTest : public tools_test::ToolPressTest {
protected:
    // The blue rectangle's place: its pasteboard box.
    ZQRect BlueBox() const {
        InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(db->Instantiate(kBlue, IID_IGEOMETRY)));
        InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(kBlue, IID_ITRANSFORM)));
        if (!geometry || !transform) return {};
        return transform->GetInnerToPasteboardMatrix().Transform(geometry->GetPathBoundingBox());
    }
    std::vector<std::string> Steps() const { return qvh::UndoHistory(db).StepNames(); }
};

TEST_F(TrackerKitTableTest, EveryRegisteredTrackerLetGoInAnyWayLeavesNoHalfChange) {
    RecordingRegistry registry;
    for (ClassID reg : {kLayoutTrackerRegisterBoss, kImageTrackerRegisterBoss, kEPSTrackerRegisterBoss,
                        kGenericTrackerRegisterBoss, kGroupTrackerRegisterBoss}) {
        InterfacePtr<ITrackerRegister> r(CreateObject2<ITrackerRegister>(reg));
        ASSERT_TRUE(r) << reg.Get();
        r->Register(&registry);
    }
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    ASSERT_TRUE(factory);
    const POINT press = GlobalAt(kSpread1, {120, 100});
    int32 made = 0;
    std::set<std::string> committedSomewhere;
    for (const auto& [trackerClass, pair] : registry.pairs) {
        for (Ending ending : {Ending::kEscapeAfterDrag, Ending::kReleaseWithoutMove, Ending::kReleaseAfterDrag,
                              Ending::kDestroyedMidDrag}) {
            Select({kBlue});
            InterfacePtr<ITracker> tracker(factory->QueryTracker(pair.first, pair.second));
            if (!tracker) break;  // a class this host does not define
            SCOPED_TRACE(std::to_string(trackerClass) + ", " + NameOf(ending));
            if (ending == Ending::kEscapeAfterDrag) ++made;
            InterfacePtr<IResizeTrackerData> resize(tracker.get(), IID_IRESIZETRACKERDATA);
            if (resize) resize->Set(std::make_unique<UIDList>(db, kBlue), PointSelector{0, 4, PointSelector::kAnchorPoint}, 1);
            resize.reset();  // no hold on the tracker beside the machinery's
            tracker->SetupTracker(view, nullptr, nullptr);
            const std::vector<std::string> before = Steps();
            const ZQRect boxBefore = BlueBox();

            qvh::test::SetMouseButtonDown(IEvent::kLeftButton, true);
            qvh::test::SetGlobalMouseLocation(press);
            // A tracker that begins belongs to the tracking machinery from here.
            if (qvh::test::TrackerDriver(tracker.get()).Begin(press)) tracker.forget();
            // A tracker that hands its press over leaves the running one to drive.
            InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
            qvh::test::TrackerDriver driver(running.get());
            const POINT far{press.x + 30, press.y + 20};
            if (ending != Ending::kReleaseWithoutMove) {
                driver.MoveTo(POINT{press.x + 12, press.y + 8});
                qvh::test::SetGlobalMouseLocation(far);
                driver.MoveTo(far);
            }
            if (ending == Ending::kEscapeAfterDrag) {
                driver.Abort();
            } else if (ending == Ending::kDestroyedMidDrag) {
                // No release, no Escape: the machinery's hold and ours go,
                // and with them the tracker.
                qvh::LetGoOfRunningTracker();
                EXPECT_FALSE(IsDragOrTrackInProgress());
                EXPECT_FALSE(qvh::HasTrackingFeedback(view));
            } else {
                qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
                driver.End(ending == Ending::kReleaseWithoutMove ? press : far);
            }
            qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
            running.reset();
            EndRunningTracker();
            tracker.reset();

            EXPECT_FALSE(qvh::IsCommandSequenceOpen(db));
            EXPECT_FALSE(qvh::HasTrackingFeedback(view));
            const std::vector<std::string> after = Steps();
            if (ending == Ending::kReleaseAfterDrag && after != before) {
                // Committed: one step more, the steps before it as they were.
                ASSERT_EQ(after.size(), before.size() + 1);
                EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
                committedSomewhere.insert(after.back());
            } else {
                EXPECT_EQ(after, before);
                const ZQRect boxAfter = BlueBox();
                EXPECT_NEAR(boxAfter.left, boxBefore.left, 1e-9);
                EXPECT_NEAR(boxAfter.top, boxBefore.top, 1e-9);
                EXPECT_NEAR(boxAfter.right, boxBefore.right, 1e-9);
                EXPECT_NEAR(boxAfter.bottom, boxBefore.bottom, 1e-9);
            }
            // Back to the press's document for the next case.
            while (Steps().size() > before.size() && qvh::UndoHistory(db).Undo()) {
            }
        }
    }
    // The registry makes the layout's own trackers at least: the selection
    // tools', the move, the lock and the resize trackers.
    EXPECT_GE(made, 6);
    // The drags that commit are one move (a drag and drop of unlocked items
    // drops as "Move Item"), one resize or one transform.
    for (const std::string& step : committedSomewhere)
        EXPECT_TRUE(step == "Move Item" || step == "Resize" || step == "Rotate" || step == "Scale" || step == "Shear")
            << step;
    for (const char* step : {"Move Item", "Resize", "Rotate", "Scale", "Shear"})
        EXPECT_TRUE(committedSomewhere.count(step)) << step;
}

// What a window shows, pixel for pixel, once it has painted.
std::vector<uint32_t> Picture(IControlView* view) {
    qelui::ui::UI_Window* window = qelui::ui::UI_Window::FindForView(view);
    if (!window) return {};
    window->Paint();
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < window->GetPixelHeight(); ++y)
        for (int32_t x = 0; x < window->GetPixelWidth(); ++x) pixels.push_back(window->GetPixel(x, y));
    return pixels;
}

// The two channels of feedback on a real window: the marquee the selection
// tool paints over the view, and the resize outline its sprite draws. Each
// shows mid-drag; a tracker let go there without a release (as when its
// window closes) leaves the window exactly as before the press.
TEST_F(TrackerKitTableTest, FeedbackOfATrackerLetGoMidDragLeavesTheWindowAsBefore) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    ASSERT_TRUE(factory);
    constexpr ClassID kResizeTrackerType{118802};
    const struct {
        const char* name;
        ClassID context, type;
        ZQPoint at;  // on the first spread
    } cases[] = {
        {"the marquee, painted over the view", kLayoutWidgetBoss, kPointerToolBoss, {550, 320}},
        {"the resize outline, the sprite's", kAnyTrackerContext, kResizeTrackerType, {120, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select({kBlue});
        InterfacePtr<ITracker> tracker(factory->QueryTracker(c.context, c.type));
        ASSERT_TRUE(tracker);
        InterfacePtr<IResizeTrackerData> resize(tracker.get(), IID_IRESIZETRACKERDATA);
        if (resize) resize->Set(std::make_unique<UIDList>(db, kBlue), PointSelector{0, 4, PointSelector::kAnchorPoint}, 1);
        resize.reset();  // no hold on the tracker beside the machinery's
        tracker->SetupTracker(view, nullptr, nullptr);
        const std::vector<uint32_t> before = Picture(view);
        ASSERT_FALSE(before.empty());

        const POINT press = GlobalAt(kSpread1, c.at);
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, true);
        qvh::test::SetGlobalMouseLocation(press);
        if (qvh::test::TrackerDriver(tracker.get()).Begin(press)) tracker.forget();
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        ASSERT_TRUE(running);
        qvh::test::TrackerDriver driver(running.get());
        const POINT far{press.x - 60, press.y + 40};
        driver.MoveTo(POINT{press.x - 12, press.y + 8});
        qvh::test::SetGlobalMouseLocation(far);
        driver.MoveTo(far);
        EXPECT_NE(Picture(view), before) << "the feedback shows mid-drag";

        qvh::LetGoOfRunningTracker();
        running.reset();
        tracker.reset();
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
        EXPECT_FALSE(IsDragOrTrackInProgress());
        EXPECT_FALSE(qvh::IsCommandSequenceOpen(db));
        EXPECT_TRUE(Picture(view) == before) << "nothing of the feedback stays on the window";
    }
}

} // namespace
