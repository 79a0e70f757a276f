// A rotation started while another tool is active turns about the centre of
// the selection and puts the view's reference point back afterwards, a
// custom point included, after a release and after Escape alike. With the
// rotate tool itself the turn is about the reference point as it stands.
#include <gtest/gtest.h>

#include <cmath>

#include "../refpoint/reference_point_test_support.h"
#include "om/session.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "tracking/tracking.h"
#include "tracking/transform_tracking.h"
#include "widgets/input_state.h"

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

} // namespace
