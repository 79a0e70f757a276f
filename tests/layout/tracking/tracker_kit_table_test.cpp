// Every tracker class the layout's tracker registers can have made, let go
// in each way a press can end: Escape after a drag, a release without a
// move, a release after a drag. None leaves a command sequence open; where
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
#include "tracking/resize_tracking.h"
#include "tracking/tracking.h"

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

enum class Ending { kEscapeAfterDrag, kReleaseWithoutMove, kReleaseAfterDrag };
const char* NameOf(Ending e) {
    switch (e) {
    case Ending::kEscapeAfterDrag: return "Escape after a drag";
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
        for (Ending ending : {Ending::kEscapeAfterDrag, Ending::kReleaseWithoutMove, Ending::kReleaseAfterDrag}) {
            Select({kBlue});
            InterfacePtr<ITracker> tracker(factory->QueryTracker(pair.first, pair.second));
            if (!tracker) break;  // a class this host does not define
            SCOPED_TRACE(std::to_string(trackerClass) + ", " + NameOf(ending));
            if (ending == Ending::kEscapeAfterDrag) ++made;
            InterfacePtr<IResizeTrackerData> resize(tracker.get(), IID_IRESIZETRACKERDATA);
            if (resize) resize->Set(std::make_unique<UIDList>(db, kBlue), PointSelector{0, 4, PointSelector::kAnchorPoint}, 1);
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
            } else {
                qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
                driver.End(ending == Ending::kReleaseWithoutMove ? press : far);
            }
            qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
            running.reset();
            EndRunningTracker();
            tracker.reset();

            EXPECT_FALSE(qvh::IsCommandSequenceOpen(db));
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
    // The drags that commit are one move, one resize or one transform.
    for (const std::string& step : committedSomewhere)
        EXPECT_TRUE(step == "Move" || step == "Resize" || step == "Rotate" || step == "Scale" || step == "Shear") << step;
    for (const char* step : {"Move", "Resize", "Rotate", "Scale", "Shear"}) EXPECT_TRUE(committedSomewhere.count(step)) << step;
}

} // namespace
