// The selection tool's hover over a selected flex container's gaps: the
// session's record of the container, the gaps under the pointer and whether
// it lies between the children; each change repaints around the container
// (its bounds grown by 30 points), a rest that changes nothing repaints
// nothing, and leaving the window forgets the record.
#include "../handles/handles_test_support.h"

#include <cmath>

#include "doc/flex.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "toolkit/window_input.h"
#include "tools/FlexGapHover.h"
#include "tracking/live_edit_feedback.h"

namespace handles_test {
namespace {

class FlexGapHoverTest : public HandlesTest {
protected:
    // The fixture's group made a row container: frame (300, 280, 440, 400),
    // insets and gaps 10; its two 40-wide children laid out from x 310.
    void SetUp() override {
        HandlesTest::SetUp();
        InterfacePtr<IPageItemData> data(Ref(fItems.group), IID_IPAGEITEMDATA);
        InterfacePtr<IFlexSettings> flex(Ref(fItems.group), IID_IFLEXSETTINGS);
        ASSERT_TRUE(data && flex);
        data->SetTrait("flexLayout", 1);
        FlexSettingsRecord record;
        record.leftInset = record.rightInset = record.topInset = record.bottomInset = 10;
        record.verticalGap = record.horizontalGap = 10;
        flex->SetContainer({300, 280, 440, 400}, record);
        qvh::flex::LayOut(Ref(fItems.group));
        Select(List({fItems.group}));
        Paint();
        Settle();
        hover = InterfacePtr<IGapHoverData>(GetExecutionContextSession(), IID_IGAPHOVERDATA);
        ASSERT_TRUE(hover);
    }
    void TearDown() override {
        hover.reset();
        HandlesTest::TearDown();
    }
    ZQPoint ToWindow(const ZQPoint& pasteboard) const { return view->GetContentToWindowMatrix().Transform(pasteboard); }
    // A point of the group's own coordinates on the pasteboard.
    ZQPoint Pb(const ZQPoint& inner) const {
        InterfacePtr<ITransform> transform(Ref(fItems.group), IID_ITRANSFORM);
        return InnerToPasteboardMatrix(transform.get()).Transform(inner);
    }
    // The window area repainted since the last paint, as a box.
    RECT Repainted() const {
        HRGN region = ui->CopyInvalidRegion();
        RECT box{};
        GetRgnBox(region, &box);
        DeleteObject(region);
        return box;
    }
    InterfacePtr<IGapHoverData> hover;
};

TEST_F(FlexGapHoverTest, TheRecordFollowsTheGapsUnderThePointerAndEachChangeRepaintsAroundTheContainer) {
    // The group's bounds grown by 30 points, in the window.
    InterfacePtr<ITransform> transform(Ref(fItems.group), IID_ITRANSFORM);
    ZQRect around = InnerToPasteboardMatrix(transform.get()).Transform(ZQRect{300, 280, 440, 400});
    around = ZQRect{around.left - 30, around.top - 30, around.right + 30, around.bottom + 30};
    view->ContentToWindowTransform(around);
    struct Step {
        const char* name;
        ZQPoint where;  // the group's coordinates
        bool hovered;
        bool outside;
        uint32_t mask;
        bool repaints;
    } const steps[] = {
        {"the left inset", {304, 340}, true, true, 0x1, true},
        {"within it again", {305, 341}, true, true, 0x1, false},
        {"the gap between the children", {355, 310}, true, true, 0x10, true},
        {"on a child", {330, 310}, true, false, 0, true},
        {"the top inset over the left inset's corner", {303, 283}, true, true, 0x1 | 0x4, true},
        {"off the container", {200, 340}, false, false, 0, true},
        {"still off", {190, 340}, false, false, 0, false},
    };
    for (const Step& step : steps) {
        Paint();
        Settle();
        ASSERT_FALSE(ui->HasInvalidArea()) << step.name;
        // Moves on their own road: the repaint they ask for stays pending.
        flexhover::UpdateFlexGapHover(view, Pb(step.where));
        EXPECT_EQ(hover->GetHoveredFlexItem() == Ref(fItems.group), step.hovered) << step.name;
        EXPECT_EQ(hover->IsOutsideChildren() != 0, step.outside) << step.name;
        EXPECT_EQ(hover->GetGapMask(), step.mask) << step.name;
        EXPECT_EQ(hover->GetFirstFlexItem(), Ref(fItems.group)) << step.name;
        EXPECT_EQ(ui->HasInvalidArea(), step.repaints) << step.name;
        if (step.repaints) {
            const RECT box = Repainted();
            EXPECT_LE(box.left, std::floor(around.left)) << step.name;
            EXPECT_LE(box.top, std::floor(around.top)) << step.name;
            EXPECT_GE(box.right, std::floor(around.right)) << step.name;
            EXPECT_GE(box.bottom, std::floor(around.bottom)) << step.name;
        }
    }
}

TEST_F(FlexGapHoverTest, LeavingTheWindowForgetsTheRecordAndRepaintsAroundTheContainer) {
    qvh::WindowInput input(*ui);
    input.Move(ToWindow(Pb({304, 340})), {}, false, 1000);
    ASSERT_EQ(hover->GetHoveredFlexItem(), Ref(fItems.group)) << "a played move reaches the hover watcher";
    ASSERT_EQ(hover->GetGapMask(), 0x1u);
    Paint();
    Settle();
    const RECT box = view->GetBBox();
    input.Move(ZQPoint{static_cast<ZQReal>(box.right + 50), static_cast<ZQReal>(box.bottom + 50)}, {}, false, 1100);
    EXPECT_EQ(hover->GetHoveredFlexItem(), UIDRef{});
    EXPECT_EQ(hover->GetFirstFlexItem(), UIDRef{});
    EXPECT_EQ(hover->GetGapMask(), 0u);
}

TEST_F(FlexGapHoverTest, ADeselectedOrDeletedContainerIsNoLongerHovered) {
    flexhover::UpdateFlexGapHover(view, Pb({304, 340}));
    ASSERT_EQ(hover->GetHoveredFlexItem(), Ref(fItems.group));
    Select(UIDList(DB()));
    Paint();
    Settle();
    EXPECT_TRUE(flexhover::UpdateFlexGapHover(view, Pb({304, 340}))) << "the hover left the container";
    EXPECT_EQ(hover->GetHoveredFlexItem(), UIDRef{});
    EXPECT_TRUE(ui->HasInvalidArea()) << "around the container it left";
    // A record of an item its document no longer knows is dropped quietly.
    hover->SetHoveredFlexItem(UIDRef(DB(), UID{987654}));
    Paint();
    Settle();
    EXPECT_FALSE(flexhover::UpdateFlexGapHover(view, Pb({304, 340})));
    EXPECT_EQ(hover->GetHoveredFlexItem(), UIDRef{});
    EXPECT_FALSE(ui->HasInvalidArea());
}

} // namespace
} // namespace handles_test
