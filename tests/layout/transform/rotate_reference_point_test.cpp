// A rotation started while another tool is active turns about the centre of
// the selection and puts the view's reference point back afterwards, a
// custom point included, after a release and after Escape alike. With the
// rotate tool itself the turn is about the reference point as it stands.
#include <gtest/gtest.h>

#include <cmath>

#include "../refpoint/reference_point_test_support.h"
#include "cmd/undo_history.h"
#include "om/session.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "tracking/tracking.h"
#include "session/script_recording.h"
#include "tracking/transform_tracking.h"
#include "widgets/input_state.h"
#include "testkit/host_hooks.h"

namespace {

using refpoint_test::ReferencePointTest;

class RotateReferencePointTest : public ReferencePointTest {
protected:
    POINT GlobalOf(const ZQPoint& pasteboard) const {
        const ZQPoint g = view->WindowToGlobal(view->GetContentToWindowMatrix().Transform(pasteboard));
        return POINT{static_cast<LONG>(std::lround(g.x)), static_cast<LONG>(std::lround(g.y))};
    }
    // A drag of the rotate tracker from `from` to `to`, ended by the
    // release or by Escape; `during` is called at the drag's last move.
    template <typename During>
    void Rotate(const ZQPoint& from, const ZQPoint& to, bool escape, During during) {
        InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
        InterfacePtr<ITracker> tracker(factory->QueryTracker(kLayoutWidgetBoss, kRotateToolBoss));
        ASSERT_TRUE(tracker);
        tracker->SetupTracker(view, nullptr, nullptr);
        qvh::test::TrackerDriver driver(tracker.get());
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, true);
        ASSERT_TRUE(driver.Begin(GlobalOf(from)));
        ITracker* running = tracker.forget();
        const ZQPoint mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
        driver.MoveTo(GlobalOf(mid));
        driver.MoveTo(GlobalOf(to));
        auto* transform = dynamic_cast<CTransformTracker*>(running);
        ASSERT_TRUE(transform);
        during(*transform);
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
        if (escape) driver.Abort();
        else driver.End(GlobalOf(to));
    }
};

TEST_F(RotateReferencePointTest, FromAnotherToolTheTurnIsAboutTheCentreAndACustomPointComesBack) {
    Select(List({fItems.a}));
    Settle();
    const ZQRect box = BoundsOf({fItems.a});
    const ZQPoint custom{box.left + 7, box.top + 3};
    ASSERT_EQ(Utils<IReferencePointUtils>()->ApplyPosition(controlData.get(), kRefCustom, custom, nullptr), kSuccess);
    UseTool(kPointerToolBoss);
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "release");
        Rotate({box.right + 40, box.GetCenter().y}, {box.GetCenter().x, box.top - 40}, escape,
               [&](CTransformTracker& tracker) {
                   // During the drag: the centre.
                   EXPECT_EQ(Data()->GetPosition(), kRefCenter);
                   EXPECT_NEAR(tracker.GetReferencePoint().x, box.GetCenter().x, 1e-9);
                   EXPECT_NEAR(tracker.GetReferencePoint().y, box.GetCenter().y, 1e-9);
               });
        EXPECT_EQ(Data()->GetPosition(), kRefCustom);
        EXPECT_NEAR(Data()->GetPoint().x, custom.x, 1e-9);
        EXPECT_NEAR(Data()->GetPoint().y, custom.y, 1e-9);
    }
}

TEST_F(RotateReferencePointTest, WithTheRotateToolTheTurnIsAboutTheReferencePointAsItStands) {
    Select(List({fItems.a}));
    Settle();
    const ZQRect box = BoundsOf({fItems.a});
    ASSERT_EQ(Utils<IReferencePointUtils>()->ChangePosition(controlData.get(), kRefTopLeft, List({fItems.a})), kSuccess);
    UseTool(kRotateToolBoss);
    Rotate({box.right + 40, box.top}, {box.left, box.top - 80}, false, [&](CTransformTracker& tracker) {
        EXPECT_NEAR(tracker.GetReferencePoint().x, box.left, 1e-9);
        EXPECT_NEAR(tracker.GetReferencePoint().y, box.top, 1e-9);
    });
    EXPECT_EQ(Data()->GetPosition(), kRefTopLeft);
    // The left top corner stayed where it was.
    InterfacePtr<ITransform> transform(Ref(fItems.a), IID_ITRANSFORM);
    InterfacePtr<IGeometry> geometry(Ref(fItems.a), IID_IGEOMETRY);
    ASSERT_TRUE(transform && geometry);
    const ZQPoint corner = transform->GetInnerToPasteboardMatrix().Transform(geometry->GetPathBoundingBox().LeftTop());
    EXPECT_NEAR(corner.x, box.left, 1e-6);
    EXPECT_NEAR(corner.y, box.top, 1e-6);
    EXPECT_GT(std::fabs(transform->GetInnerToPasteboardMatrix().b), 0.1);  // it did turn
}

// While the scripting recorder is on, the release records the turn as one
// user event: the space, the reference position, the rotation's matrix and
// no copies; with the recorder off nothing is kept.
TEST_F(RotateReferencePointTest, TheReleaseRecordsTheTurnForScripting) {
    Select(List({fItems.a}));
    Settle();
    const ZQRect box = BoundsOf({fItems.a});
    ASSERT_EQ(Utils<IReferencePointUtils>()->ChangePosition(controlData.get(), kRefTopLeft, List({fItems.a})), kSuccess);
    UseTool(kRotateToolBoss);
    qvh::StartScriptRecording();
    Rotate({box.right + 40, box.top}, {box.left, box.top - 80}, false, [](CTransformTracker&) {});
    qvh::StopScriptRecording();
    const auto events = qvh::RecordedScriptEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].category, 11265);
    EXPECT_EQ(events[0].database, DB());
    ASSERT_EQ(events[0].atoms.size(), 1u);
    const ScriptRequestData& turn = *events[0].atoms[0].data;
    EXPECT_EQ(turn.GetEventID().Get(), ScriptCode("trfm"));
    const ScriptData* position = turn.GetProperty(ScriptID{ScriptCode("rfpt")});
    ASSERT_TRUE(position);
    EXPECT_EQ(position->enumeration, static_cast<uint32>(kRefTopLeft));
    const ScriptData* matrix = turn.GetProperty(ScriptID{ScriptCode("tmtx")});
    ASSERT_TRUE(matrix);
    ASSERT_EQ(matrix->list.size(), 6u);
    // A rotation: a = d, b = -c, a^2 + b^2 = 1, and it did turn.
    const double a = matrix->list[0].value, b = matrix->list[1].value, c = matrix->list[2].value,
                 d = matrix->list[3].value;
    EXPECT_NEAR(a, d, 1e-12);
    EXPECT_NEAR(b, -c, 1e-12);
    EXPECT_NEAR(a * a + b * b, 1, 1e-12);
    EXPECT_GT(std::fabs(b), 0.1);
    const ScriptData* copies = turn.GetProperty(ScriptID{ScriptCode("dupl")});
    ASSERT_TRUE(copies);
    EXPECT_EQ(copies->enumeration, 0u);

    ASSERT_TRUE(qvh::UndoHistory(DB()).Undo());
    Rotate({box.right + 40, box.top}, {box.left, box.top - 80}, false, [](CTransformTracker&) {});
    EXPECT_TRUE(qvh::RecordedScriptEvents().size() == 1u) << "nothing more while the recorder is off";
}

} // namespace
