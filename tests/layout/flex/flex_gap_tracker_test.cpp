// The flex-gap tracker apart from the window's input: the live-edit feedback
// kind and cursor of a container turned a quarter (its x axis running down
// the screen), and a press refused on what is no container.
#include <gtest/gtest.h>

#include "../window/layout_open_window_test_support.h"
#include "cmd/command_data.h"
#include "doc/document_model.h"
#include "doc/flex.h"
#include "doc/page_item.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "testkit/doc_builder.h"
#include "tracking/resize_tracking.h"
#include "tracking/tracking.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "widgets/sprite.h"
#include "widgets/input_services.h"
#include "testkit/host_hooks.h"

namespace {

class FlexGapTrackerTest : public open_window_test::OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        qvh::test::DocBuilder builder("Flex");
        qvh::model::ItemSpec group;
        group.kind = "group";
        group.transform = ZQMatrix{0, 1, -1, 0, 300, 100};  // a quarter turn
        builder.Layer("Layer 1").Spread(1).Item(group, &container).Rect({400, 400, 450, 450}, &plain);
        qvh::model::ItemSpec child;
        child.kind = "rect";
        child.bounds = {0, 0, 20, 20};
        builder.ItemIn(container, child);
        doc = builder.Build();
        ASSERT_TRUE(doc);
        InterfacePtr<IFlexSettings> settings(UIDRef(::GetDataBase(doc), container), IID_IFLEXSETTINGS);
        ASSERT_TRUE(settings);
        FlexSettingsRecord record;
        record.leftInset = record.topInset = record.rightInset = record.bottomInset = 10;
        settings->SetContainer({0, 0, 100, 60}, record);
        window = Open(doc);
        ASSERT_TRUE(window);
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
    }
    ITracker* Tracker(UID item, int32 target) {
        auto* tracker = static_cast<ITracker*>(CreateObject(kFlexGapTrackerBoss, IID_ITRACKER));
        InterfacePtr<IUIDData> uid(tracker, IID_IUIDDATA);
        InterfacePtr<IIntData> value(tracker, IID_IINTDATA);
        if (!tracker || !uid || !value) return tracker;
        uid->Set(UIDRef(::GetDataBase(doc), item));
        value->Set(target);
        tracker->SetupTracker(view, nullptr, nullptr);
        return tracker;
    }

    IDocument* doc = nullptr;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    UID container{0}, plain{0};
};

TEST_F(FlexGapTrackerTest, ATurnedContainersLeftInsetShowsTheVerticalFeedbackAndCursor) {
    ITracker* tracker = Tracker(container, 0);
    ASSERT_TRUE(tracker);
    qvh::test::TrackerDriver driver(tracker);
    if (!driver.Begin({200, 200})) {
        tracker->Release();
        FAIL() << "the tracker did not begin";
    }
    EXPECT_EQ(qvh::GetTrackingFeedbackState().kind, 10);
    EXPECT_EQ(qvh::GetViewCursor(view), 277);
    driver.End({200, 200});
    EXPECT_FALSE(qvh::GetTrackingFeedbackState().tracking);
}

TEST_F(FlexGapTrackerTest, APressOnWhatIsNoContainerIsNotTracked) {
    for (UID item : {plain, UID{0}}) {
        InterfacePtr<ITracker> tracker(Tracker(item, 0));
        ASSERT_TRUE(tracker);
        qvh::test::TrackerDriver driver(tracker.get());
        EXPECT_FALSE(driver.Begin({200, 200})) << item.Get();
    }
}

} // namespace

// The drop bar's sprite over a container: the pointer a drag passes places
// the bar, while the container's outline stays where the container is.
TEST_F(FlexGapTrackerTest, TheDropSpriteKeepsTheContainersOutlineWhereTheContainerIs) {
    InterfacePtr<ISprite> sprite(CreateObject2<ISprite>(kFlexDDSpriteBoss));
    ASSERT_TRUE(sprite);
    const UIDList items(UIDRef(::GetDataBase(doc), container));
    NonMarkingZEBGraphicsContext context(view);
    sprite->CreateSprite(context.GetContext(), &items, ZQPoint{250, 150}, 1);
    ZQRect still;
    sprite->GetTrackerBounds(still, context.GetContext(), 0);
    sprite->Show(context.GetContext(), ZQPoint{260, 160}, 0, nullptr);
    ZQRect shown;
    sprite->GetTrackerBounds(shown, context.GetContext(), 0);
    sprite->Hide(context.GetContext(), 0, nullptr);
    ASSERT_FALSE(still.IsEmpty());
    // Shown, the bounds add the bar inside the container, never an outline
    // moved by the pointer's coordinates.
    EXPECT_LE(shown.Width(), still.Width() + 1);
    EXPECT_LE(shown.Height(), still.Height() + 1);
    EXPECT_NEAR(shown.left, still.left, 1);
    EXPECT_NEAR(shown.top, still.top, 1);
}
