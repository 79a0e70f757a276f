// The live-corner tracker apart from the window's input: the corner-effect
// list it cycles through, a press on an item without geometry, and the
// live-edit feedback a press begins, which ends however the press ends.
#include <gtest/gtest.h>

#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "cmd/undo_history.h"
#include "doc/corners.h"
#include "doc/page_item.h"
#include "livecorners/LiveCornerAdornmentTracker.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/ILiveShapeData.h"
#include "runtime/assert.h"
#include "testkit/doc_builder.h"
#include "tracking/resize_tracking.h"
#include "tracking/tracking.h"
#include "testkit/host_hooks.h"

namespace {

// Checks the tracker object directly, without sending events through the window. The fixture opens
// a one-rectangle document and keeps its layout view, and Tracker() gives a fresh tracker the item
// and corner to work on before setting it up with that view. The first test only queries the
// tracker's effect list, while the other two run a whole gesture through a TrackerDriver: a press,
// moves, then a release or an abort. Their results are read from state outside the tracker: the
// assertion log, the undo history, the tracking feedback and the rectangle's corner data.
class LiveCornerTrackerTest : public open_window_test::OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        qvh::test::DocBuilder builder("Corners");
        builder.Layer("Layer 1").Spread(1).Rect({10, 10, 110, 60}, &rect);
        doc = builder.Build();
        ASSERT_TRUE(doc);
        window = Open(doc);
        ASSERT_TRUE(window);
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
    }
    // A tracker for corner `cornerValue` of `item`, set up with the view.
    ITracker* Tracker(UID item, int32 cornerValue) {
        auto* tracker = static_cast<ITracker*>(CreateObject(kLiveCornerAdornmentTrackerBoss, IID_ITRACKER));
        InterfacePtr<ILiveShapeData> live(tracker, IID_ILIVESHAPEDATA);
        // A null tracker goes back to the caller, which asserts on it. The caller also owns the
        // returned reference: the first test puts it in an InterfacePtr, the others release it by
        // hand when the press is refused.
        if (!tracker || !live) return tracker;
        live->SetLiveCornerData(new UIDList(::GetDataBase(doc), item), cornerValue);
        tracker->SetupTracker(view, nullptr, nullptr);
        return tracker;
    }

    IDocument* doc = nullptr;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    UID rect{0};
};

TEST_F(LiveCornerTrackerTest, TheEffectsCycleFromNoneThroughTheProvidersBackToNone) {
    InterfacePtr<ITracker> tracker(Tracker(rect, kCornerValueBase));
    ASSERT_TRUE(tracker);
    // The effect list and the cycling step are called on the concrete class, so the cast relies on
    // the boss providing that class as its ITracker.
    auto* live = static_cast<CLiveCornerAdornmentTracker*>(tracker.get());
    const std::vector<CornerEffectEntry>& list = live->CornerEffects();
    // This must be fatal, since the lines below index up to list[5].
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].kind, 0);
    EXPECT_EQ(list[0].name.GetUTF8String(), "None");
    EXPECT_EQ(list[1].kind, static_cast<int32>(kRoundedCornerEffect.Get()));
    EXPECT_EQ(list[1].name.GetUTF8String(), "Rounded");
    EXPECT_EQ(list[5].name.GetUTF8String(), "Fancy");
    struct Case {
        int32 kind, next;
    };
    // Each row passes the current kind in, so the rows do not depend on each other. With six
    // entries, the kind at index 5 wraps round to index 0, whose kind is 0.
    const Case cases[] = {
        {0, static_cast<int32>(kRoundedCornerEffect.Get())},
        {static_cast<int32>(kRoundedCornerEffect.Get()), static_cast<int32>(kInverseRoundedCornerEffect.Get())},
        {static_cast<int32>(kFancyCornerEffect.Get()), 0},  // the last goes back to the first
        {12345, 0},                                          // a kind not listed: the first
    };
    for (const Case& c : cases) EXPECT_EQ(live->NextCornerEffect(c.kind), c.next) << c.kind;
}

TEST_F(LiveCornerTrackerTest, AnItemWithoutGeometryIsReportedAndNothingChanges) {
    // The rectangle's spread layer: an object of the document without geometry.
    InterfacePtr<IHierarchy> item(UIDRef(::GetDataBase(doc), rect), IID_IHIERARCHY);
    const UID layer = item->GetParentUID();
    const size_t stepsBefore = qvh::UndoHistory(::GetDataBase(doc)).StepNames().size();
    // Emptied before the tracker exists, so the count below covers only this gesture and its
    // setup.
    qvh::AssertionLog::Clear();
    ITracker* tracker = Tracker(layer, kCornerValueBase);
    ASSERT_TRUE(tracker);
    qvh::test::TrackerDriver driver(tracker);
    if (!driver.Begin({200, 200})) {
        tracker->Release();
        FAIL() << "the tracker did not begin";
    }
    driver.MoveTo({200, 210});
    driver.MoveTo({200, 220});
    driver.End({200, 220});
    // At least one, because the press and each move may report the missing geometry again.
    EXPECT_GE(qvh::AssertionLog::Count("Path geometry not found!"), 1);
    EXPECT_EQ(qvh::UndoHistory(::GetDataBase(doc)).StepNames().size(), stepsBefore);
}

TEST_F(LiveCornerTrackerTest, TheFeedbackBegunAtThePressEndsWithEscapeToo) {
    struct Case {
        const char* name;
        bool escape;
    };
    // Both passes drag the same rectangle and their order matters: the released drag gives it a
    // radius, which the check after the loop still expects once the escaped drag has run.
    for (const Case& c : {Case{"released", false}, Case{"escaped", true}}) {
        SCOPED_TRACE(c.name);
        // Taken afresh on each pass because `ends` is a running count. Exactly one more is
        // expected afterwards, so feedback that never ended (+0) or ended twice (+2) fails.
        const qvh::TrackingFeedbackState before = qvh::GetTrackingFeedbackState();
        ITracker* tracker = Tracker(rect, kCornerValueBase);
        ASSERT_TRUE(tracker);
        qvh::test::TrackerDriver driver(tracker);
        if (!driver.Begin({200, 200})) {
            tracker->Release();
            FAIL() << "the tracker did not begin";
        }
        // Checked before any move, so it is the press alone that must have started the feedback.
        EXPECT_TRUE(qvh::GetTrackingFeedbackState().tracking);
        EXPECT_EQ(qvh::GetTrackingFeedbackState().kind, 8);
        driver.MoveTo({200, 220});
        if (c.escape) driver.Abort();
        else driver.End({200, 220});
        const qvh::TrackingFeedbackState after = qvh::GetTrackingFeedbackState();
        EXPECT_FALSE(after.tracking);
        EXPECT_EQ(after.ends, before.ends + 1);
    }
    // The escaped drag left the corners as the released one made them.
    InterfacePtr<ICornerData> corners(UIDRef(::GetDataBase(doc), rect), IID_ICORNERDATA);
    ASSERT_TRUE(corners);
    EXPECT_GT(corners->GetRadius(0), 0);
}

} // namespace
