// The object-size steps: the factor of every resize and transform step,
// the adding steps of the transform preferences on a scaled item, and what
// an action that is no step gives.
#include "../refpoint/reference_point_test_support.h"

#include <cmath>
#include <optional>

#include "transformdialogs/TransformUIUtils.h"
#include "sel/transform_suite.h"
#include "session/transform_prefs.h"

namespace refpoint_test {
namespace {

constexpr ActionID kNoStep{99999};
// Exact, not rounded: 1 + 0.05 + 0.001 + 0.00001 + 0.00000005 + 0.0000000001. The steps of five
// compound five single steps, which tells them from the adding steps, where five steps are a plain
// 0.05.
constexpr ZQReal kUp5 = 1.0510100501;  // 1.01 to the power 5

class TransformStepsTest : public ReferencePointTest {
protected:
    // The preference belongs to the session, not to the fixture, so a test that turned adding on
    // would otherwise hand it to the next one, and the multiplying cases would get other values.
    void TearDown() override {
        if (InterfacePtr<ITransformPrefs> prefs{QuerySessionPreferences<ITransformPrefs>()})
            prefs->SetScaleStepsAddToScale(0);
        ReferencePointTest::TearDown();
    }
    IActiveContext* Context() const { return Utils<ISelectionUtils>()->MakeViewContextView(view); }
    // Computes the value without applying it to the item, so several steps in a row all start from
    // the same scale: "up" still starts at 1.2 after "down" gave 1.19.
    Transform::TransformValue Step(ActionID action) const {
        return Utils<ITransformUIUtils>()->ComputeNewTransformValue(Context(), action, Transform::PasteboardCoordinates());
    }
    // The fatal assertion needs a function returning void, and it leaves just this helper: the
    // calling test goes on after a failure here.
    static void AddToScale(bool add) {
        InterfacePtr<ITransformPrefs> prefs(QuerySessionPreferences<ITransformPrefs>());
        ASSERT_TRUE(prefs);
        prefs->SetScaleStepsAddToScale(add ? 1 : 0);
    }
    // The cast is unchecked, so the interface type and the id asked for must belong together.
    InterfacePtr<ITransformSuite> TransformSuite() const {
        return InterfacePtr<ITransformSuite>(static_cast<ITransformSuite*>(fManager->QuerySuite(IID_ITRANSFORMSUITE)));
    }
};

// Only the two scale factors have a tolerance; the skew and the translation must be exactly 0.
// Both flags are held to one expected value: in these tests 1 when the step was added to a scale,
// 0 when it multiplies or when there is no step.
void ExpectScale(const Transform::TransformValue& value, ZQReal a, ZQReal d, uint32 flags) {
    EXPECT_NEAR(value.matrix.a, a, 1e-9);
    EXPECT_NEAR(value.matrix.d, d, 1e-9);
    EXPECT_EQ(value.matrix.b, 0);
    EXPECT_EQ(value.matrix.c, 0);
    EXPECT_EQ(value.matrix.tx, 0);
    EXPECT_EQ(value.matrix.ty, 0);
    EXPECT_EQ(value.flag1, flags);
    EXPECT_EQ(value.flag2, flags);
}

TEST_F(TransformStepsTest, EachActionStepsByItsFactor) {
    struct Case {
        const char* name;
        ActionID action;
        ZQReal resize;     // the resize step's factor (1: no resize step)
        ZQReal transform;  // the transform step's factor (1: no transform step)
    };
    // Each action goes through both the resize and the transform computation, and the 1 in the
    // other column proves that a resize action leaves the transform value alone and the other way
    // round.
    const Case cases[] = {
        {"resize up", kResizeObjectsUpActionID, 1.01, 1},
        {"resize down", kResizeObjectsDownActionID, 1 / 1.01, 1},
        {"resize up more", kResizeObjectsUpMoreActionID, kUp5, 1},
        {"resize down more", kResizeObjectsDownMoreActionID, 1 / kUp5, 1},
        {"transform up", kTransformObjectsUpActionID, 1, 1.01},
        {"transform down", kTransformObjectsDownActionID, 1, 1 / 1.01},
        {"transform up more", kTransformObjectsUpMoreActionID, 1, kUp5},
        {"transform down more", kTransformObjectsDownMoreActionID, 1, 1 / kUp5},
        // No step at all changes nothing (it used to scale by 5 %).
        {"no step", kNoStep, 1, 1},
    };
    Select(List({fItems.a}));
    Utils<ITransformUIUtils> steps;
    ASSERT_TRUE(steps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The resize factor needs no context, whereas the transform computation gives the identity
        // without one, as the last test shows.
        const Transform::ResizeValue resize =
            steps->ComputeNewResizeValue(nullptr, c.action, Transform::PasteboardCoordinates());
        EXPECT_NEAR(resize.value1, c.resize, 1e-9);
        EXPECT_NEAR(resize.value2, c.resize, 1e-9);
        ExpectScale(Step(c.action), c.transform, c.transform, 0);
    }
    // A step down undoes a step up.
    EXPECT_NEAR(FindObjectSizeStep(kResizeObjectsUpActionID)->base * FindObjectSizeStep(kResizeObjectsDownActionID)->base,
                1.0, 1e-15);
}

TEST_F(TransformStepsTest, AddingStepsChangeTheCurrentScaleOfOneItem) {
    Select(List({fItems.a}));
    // The scale is applied for real here, so that the steps below find a current scale of 1.2
    // across and -1.0 down.
    ASSERT_EQ(TransformSuite()->Transform(Transform::PasteboardCoordinates(), Transform::ReferencePoint{},
                                          Transform::TransformValue{ZQMatrix::Scaling(1.2, -1.0)}, 0),
              kSuccess);
    AddToScale(true);
    struct Case {
        const char* name;
        ActionID action;
        ZQReal a, d;
    };
    // A mirrored item keeps its mirroring: the step changes the magnitude.
    const Case cases[] = {
        {"down", kTransformObjectsDownActionID, 1.19, -0.99},
        {"up", kTransformObjectsUpActionID, 1.21, -1.01},
        {"up more", kTransformObjectsUpMoreActionID, 1.25, -1.05},
        {"down more", kTransformObjectsDownMoreActionID, 1.15, -0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is the new total scale, not a factor on the old one: "down" gives 1.2 - 0.01
        // = 1.19, while a factor would be about 0.9917. For the mirrored axis 0.01 comes off the
        // magnitude 1.0 and the sign is kept, giving -0.99.
        ExpectScale(Step(c.action), c.a, c.d, 1);
    }
    SCOPED_TRACE("no step");
    // Even with adding on, an unknown action gives the identity with flags 0, not the current 1.2
    // and -1.0.
    ExpectScale(Step(kNoStep), 1, 1, 0);
}

TEST_F(TransformStepsTest, AddingStepsOfSeveralItemsOrOfPointsOrOfNothing) {
    AddToScale(true);
    {
        SCOPED_TRACE("two items: added to 100 %");
        Select(List({fItems.a, fItems.b}));
        // With several items there is no single current scale to start from, so the base is 1: 1 +
        // 0.01 = 1.01, still flagged as added.
        ExpectScale(Step(kTransformObjectsUpActionID), 1.01, 1.01, 1);
    }
    {
        SCOPED_TRACE("path points selected: multiplied");
        Select(List({fPath}));
        fPoints->SetPathSelectionMode(1);
        ASSERT_EQ(fPoints->SelectItemPoints(Ref(fPath), {PointSelector{0, 1, PointSelector::kAnchorPoint, 0}}), kSuccess);
        // Adding is still on, yet the step compounds to 1.0510100501 instead of 1.05, and the
        // flags are 0.
        ExpectScale(Step(kTransformObjectsUpMoreActionID), kUp5, kUp5, 0);
        // The mode is kept by fPoints, which outlives this block, so it is put back by hand.
        fPoints->SetPathSelectionMode(0);
    }
    {
        SCOPED_TRACE("no context: nothing to transform");
        ExpectScale(Utils<ITransformUIUtils>()->ComputeNewTransformValue(nullptr, kTransformObjectsUpActionID,
                                                                         Transform::PasteboardCoordinates()),
                    1, 1, 0);
    }
}

} // namespace
} // namespace refpoint_test
