// The strokes of a drawing gesture as the drawing tracker's boss keeps them:
// stroke IDs, times, tiny strokes, bounds, the misuse reports, the views
// handed to the recognizer, consumed and scribble marks and purging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/interfaces/IDrawingTrackerStrokesData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "recognizer/DrawingTrackerStrokesData.h"
#include "runtime/assert.h"
#include "testkit/boss_builder.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Feeds strokes point by point to the data object of a real drawing tracker boss and reads them
// back as stroke records, bounds and recognizer views. A stroke goes through a begin, added points
// and an end; fetching the views can also mark its points as submitted, which later decides what a
// scribble hands out and when it may be purged. Stroke IDs come from one counter shared by the
// trackers, so the fixture restarts it to let tests name IDs as plain numbers.
class StrokesDataTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        // The registry can still hold the implementations from an earlier test, so they are handed
        // over only when missing. This has to come before the tracker boss is created from them.
        if (!qvh::FindImplementation(kDrawingTrackerStrokesDataImpl))
            HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
        fBosses.Define(qvh::test::ModuleDefinitions(QV_TEST_LAYOUTUI_RESOURCES));
        DrawingTrackerStrokesData::RestartStrokeIDsForTesting();
        data = NewStrokes();
        ASSERT_TRUE(data);
    }
    void TearDown() override {
        // The object belongs to the host's object model, so it is released while the host is still
        // there.
        data.reset();
        HostTest::TearDown();
    }
    // A tracker's strokes, as the host makes the drawing tracker's boss.
    static InterfacePtr<IDrawingTrackerStrokesData> NewStrokes() {
        return InterfacePtr<IDrawingTrackerStrokesData>(
            static_cast<IDrawingTrackerStrokesData*>(CreateObject(kDrawingTrackerBoss, IID_IDRAWINGTRACKERSTROKESDATA)));
    }
    // Fetches the views with 0, which marks nothing as submitted, so looking up an ID doesn't
    // disturb a scribble test. A bad index throws.
    int32 IDAt(int32 index) {
        std::vector<GestureRecognition::Stroke> views;
        data->GetStrokes(views, 0);
        return views.at(static_cast<size_t>(index)).id;
    }
    // The list must not be empty. The first point begins the stroke, the last one ends it and
    // those between are added. Three points from time 0 get the times 0, 0.01 and 0.03, as the end
    // uses the number of points. A single point both begins and ends the stroke.
    void Stroke(std::vector<ZQPoint> points, double t0 = 0) {
        data->BeginStroke(points.front(), t0);
        for (size_t i = 1; i + 1 < points.size(); ++i) data->AddStrokePoint(points[i], t0 + 0.01 * i);
        data->EndStroke(points.back(), t0 + 0.01 * points.size());
    }
    InterfacePtr<IDrawingTrackerStrokesData> data;
};

TEST_F(StrokesDataTest, StrokeIDsCountFromOneAcrossClearsAndTrackers) {
    Stroke({{0, 0}, {10, 10}});
    Stroke({{0, 0}, {10, 10}});
    EXPECT_EQ(IDAt(0), 1);
    EXPECT_EQ(IDAt(1), 2);
    data->ClearStrokes();
    EXPECT_EQ(data->GetStrokeCount(), 0);
    Stroke({{0, 0}, {10, 10}});
    // Clearing removed strokes 1 and 2 but didn't turn the counter back.
    EXPECT_EQ(IDAt(0), 3);
    auto other = NewStrokes();
    other->BeginStroke({5, 5}, 0);
    std::vector<GestureRecognition::Stroke> views;
    other->GetStrokes(views, 0);
    EXPECT_EQ(views.at(0).id, 4);
}

TEST_F(StrokesDataTest, PointsOfOneStrokeNeverShareATimeButBeginAndEndKeepTheirs) {
    data->BeginStroke({0, 0}, 1.0);
    data->AddStrokePoint({1, 0}, 1.0);   // same as the first: moved on
    data->AddStrokePoint({2, 0}, 1.0);   // compared with the moved time: kept
    data->AddStrokePoint({3, 0}, 1.0);   // same as the last: moved on again
    data->EndStroke({4, 0}, 1.001);      // the end keeps its time even when equal
    std::vector<GestureRecognition::Stroke> views;
    data->GetStrokes(views, 0);
    ASSERT_EQ(views.size(), 1u);
    ASSERT_EQ(views[0].count, 5);
    // A time equal to the stored one before it moves on by 0.001. Only equality counts, so the
    // third point keeps 1.0 although 1.001 precedes it, and stored times can step back. The fourth
    // equals that 1.0 and becomes 1.001.
    const double times[] = {1.0, 1.001, 1.0, 1.001, 1.001};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(views[0].points[i].time, times[i]) << i;
    // A new stroke at the same time as the last point keeps it too.
    data->BeginStroke({9, 9}, 1.001);
    data->GetStrokes(views, 0);
    EXPECT_DOUBLE_EQ(views[1].points[0].time, 1.001);
}

TEST_F(StrokesDataTest, AStrokeWithinThreeUnitsBothWaysIsTiny) {
    // Width and height must both be within 3 plus a small slack: 1e-8 over still passes, 2e-7 over
    // doesn't. The 40 by 2 stroke shows that one small side is not enough.
    struct Case {
        double w, h;
        bool tiny;
    } cases[] = {{3.00000001, 3.00000001, true}, {0, 0, true}, {3.0000002, 0, false}, {0, 3.0000002, false},
                 {40, 2, false}};
    for (const Case& c : cases) {
        data->ClearStrokes();
        // The middle point lies on the top edge between the corners, so the bounds are exactly w
        // by h.
        Stroke({{100, 100}, {100 + c.w / 2, 100}, {100 + c.w, 100 + c.h}});
        DrawingStrokeInfo info;
        data->GetStrokeData(0, info);
        EXPECT_EQ(info.tiny != 0, c.tiny) << c.w << " x " << c.h;
    }
}

TEST_F(StrokesDataTest, BoundsMoveOnlyForPointsBeyondTheSlackAndHoldAStrokeThroughTheOrigin) {
    EXPECT_EQ(data->GetStrokesBounds(), (ZQRect{0, 0, 0, 0}));
    // Starting at the origin: the origin stays in the bounds.
    Stroke({{0, 0}, {5, 5}, {10, -4}});
    // After the first point the bounds are still four zeros. If that were taken for "no points
    // yet", the next point would start them afresh and the result would be 5, -4, 10, 5, without
    // the origin.
    EXPECT_EQ(data->GetStrokesBounds(), (ZQRect{0, -4, 10, 5}));
    data->BeginStroke({20, 20}, 1);
    data->AddStrokePoint({20 + 0.5e-8, 20 - 0.5e-8}, 1.1);   // within the slack: nothing moves
    EXPECT_EQ(data->GetLastStrokeBounds(), (ZQRect{20, 20, 20, 20}));
    data->AddStrokePoint({20 + 2e-8, 20}, 1.2);               // beyond it: the right edge moves
    EXPECT_DOUBLE_EQ(data->GetLastStrokeBounds().right, 20 + 2e-8);
    // The overall bounds follow the same rule, growing from the first stroke's right edge at 10.
    EXPECT_EQ(data->GetStrokesBounds().right, 20 + 2e-8);
    data->ClearStrokes();
    EXPECT_EQ(data->GetLastStrokeBounds(), (ZQRect{0, 0, 0, 0}));
}

TEST_F(StrokesDataTest, MisuseIsReportedAndTheCallGoesOn) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // strokes as their argument.
        void (*misuse)(IDrawingTrackerStrokesData*);
        const char* text;
    } cases[] = {
        {"a point without a stroke", [](IDrawingTrackerStrokesData* d) { d->AddStrokePoint({50, 60}, 0); },
         "DrawingTrackerStrokesData::AddStrokePoint called without calling BeginStroke first!"},
        {"an end without a stroke", [](IDrawingTrackerStrokesData* d) { d->EndStroke({50, 60}, 0); },
         "DrawingTrackerStrokesData::EndStroke called without calling BeginStroke first!"},
        {"a bad index",
         [](IDrawingTrackerStrokesData* d) {
             DrawingStrokeInfo info;
             // Set beforehand to show that a failed lookup clears the record instead of leaving
             // old values in it.
             info.tiny = 1;
             d->GetStrokeData(3, info);
             EXPECT_EQ(info.tiny, 0);
             EXPECT_EQ(info.bounds, (ZQRect{0, 0, 0, 0}));
         },
         "DrawingTrackerStrokesData::GetStrokeData: Bad stroke index!"},
        {"an unknown ID",
         [](IDrawingTrackerStrokesData* d) {
             DrawingStrokeInfo info;
             d->GetStrokeDataByID(99, info);
         },
         "DrawingTrackerStrokesData::GetStrokeData: Bad stroke index!"},
        {"an unknown consumed stroke",
         [](IDrawingTrackerStrokesData* d) {
             std::vector<int32> changed;
             EXPECT_FALSE(d->SetConsumedStrokes({99}, changed));
         },
         "DrawingTrackerStrokesData::SetConsumedStrokes unknown consumed stroke!"},
        {"an unknown scribble", [](IDrawingTrackerStrokesData* d) { d->SetScribbleStrokes({99}); },
         "DrawingTrackerStrokesData::SetScribbleStrokes unknown scribble stroke!"},
        {"scribble points of an unknown stroke",
         [](IDrawingTrackerStrokesData* d) {
             // Filled beforehand, so the check shows that the list is emptied even for an unknown
             // stroke.
             std::vector<ZQPoint> points{{1, 1}};
             d->GetUnprocesseScribblePoints(99, points, 1);
             EXPECT_TRUE(points.empty());
         },
         "DrawingTrackerStrokesData::GetUnprocesseScribblePoints: Bad stroke index!"},
    };
    for (const Case& c : cases) {
        qvh::AssertionLog::Clear();
        data->ClearStrokes();
        c.misuse(data.get());
        // Compares the whole log, so a second report would fail as well as a wrong one.
        EXPECT_EQ(qvh::AssertionLog::Texts(), std::vector<std::string>{c.text}) << c.name;
    }
    // A point without a stroke still grows the overall bounds.
    data->ClearStrokes();
    data->AddStrokePoint({50, 60}, 0);
    data->EndStroke({70, 65}, 0);
    // Both stray points count here, the one added and the one that ends, though no stroke was made
    // to hold them.
    EXPECT_EQ(data->GetStrokesBounds(), (ZQRect{50, 60, 70, 65}));
    EXPECT_EQ(data->GetStrokeCount(), 0);
}

TEST_F(StrokesDataTest, BeginningWhileAStrokeIsOpenReportsOnceAndClosesIt) {
    data->BeginStroke({0, 0}, 0);
    data->AddStrokePoint({5, 0}, 0.1);
    qvh::AssertionLog::Clear();
    data->BeginStroke({50, 50}, 0.2);
    EXPECT_EQ(qvh::AssertionLog::Texts(),
              std::vector<std::string>{"DrawingTrackerStrokesData::BeginStroke called before ending previous stroke!"});
    std::vector<GestureRecognition::Stroke> views;
    data->GetStrokes(views, 0);
    ASSERT_EQ(views.size(), 2u);
    // The interrupted stroke is kept and marked as ended, and the new point opens a second stroke
    // instead of joining the first.
    EXPECT_TRUE(views[0].ended);
    EXPECT_FALSE(views[1].ended);
    EXPECT_EQ(views[1].count, 1);
}

TEST_F(StrokesDataTest, TheRecognizersViewsShowEachStrokeAndMarkWhatWasSubmitted) {
    // Starts with three entries to show that the call replaces the contents, even when there are
    // no strokes.
    std::vector<GestureRecognition::Stroke> views(3);
    data->GetStrokes(views, 1);
    EXPECT_TRUE(views.empty());
    Stroke({{1.25, 2.5}, {3, 4}, {5, 6}});
    data->BeginStroke({7, 8}, 1);
    data->GetStrokes(views, 0);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].count, 3);
    EXPECT_FLOAT_EQ(views[0].points[0].x, 1.25f);
    EXPECT_FLOAT_EQ(views[0].scale, 1.0f);
    EXPECT_TRUE(views[0].ended);
    EXPECT_EQ(views[0].valid, 1);
    EXPECT_FALSE(views[1].ended);
    // Without marking, nothing counts as submitted: no scribble points yet.
    data->SetScribbleStrokes({views[0].id});
    std::vector<ZQPoint> points;
    // Only submitted points are handed out. The views were fetched with 0, so this scribble has
    // none to give although it has three points.
    data->GetUnprocesseScribblePoints(views[0].id, points, 1);
    EXPECT_TRUE(points.empty());
}

TEST_F(StrokesDataTest, ConsumedStrokesFollowTheLatestResultAndReportWhatChanged) {
    Stroke({{0, 0}, {10, 10}});
    Stroke({{20, 0}, {30, 10}});
    Stroke({{40, 0}, {50, 10}});
    // The 77 shows that the list is rewritten by the call, not added to.
    std::vector<int32> changed{77};
    EXPECT_TRUE(data->SetConsumedStrokes({3, 1}, changed));
    EXPECT_EQ(changed, (std::vector<int32>{1, 3}));   // in stroke order
    // The same set in another order is no change, so the answer is false and the list is empty.
    EXPECT_FALSE(data->SetConsumedStrokes({1, 3}, changed));
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(data->SetConsumedStrokes({2}, changed));
    // The new result replaces the old one: 1 and 3 lose the mark and 2 gains it, so all three have
    // changed.
    EXPECT_EQ(changed, (std::vector<int32>{1, 2, 3}));
    DrawingStrokeInfo info;
    data->GetStrokeDataByID(2, info);
    EXPECT_EQ(info.consumed, 1);
    EXPECT_EQ(info.startPoint, (ZQPoint{20, 0}));
}

TEST_F(StrokesDataTest, ScribblePointsComeOnceEachAndFinishedScribblesArePurged) {
    // A scribble submitted after three points, then after all four.
    data->BeginStroke({0, 0}, 0);
    data->AddStrokePoint({10, 0}, 0.1);
    data->AddStrokePoint({0, 2}, 0.2);
    std::vector<GestureRecognition::Stroke> views;
    // The 1 marks the three points so far as submitted; the point added later isn't covered until
    // the views are fetched this way again.
    data->GetStrokes(views, 1);
    const int32 id = views[0].id;
    data->SetScribbleStrokes({id});
    std::vector<ZQPoint> points;
    data->GetUnprocesseScribblePoints(id, points, 1);
    EXPECT_EQ(points, (std::vector<ZQPoint>{{0, 0}, {10, 0}, {0, 2}}));
    data->GetUnprocesseScribblePoints(id, points, 1);
    EXPECT_TRUE(points.empty());
    // A purge needs a scribble that has ended, with its points both submitted and handed out. The
    // checks below meet these one at a time: the end comes first, then the submission of the
    // fourth point, then its fetch.
    EXPECT_FALSE(data->PurgeFinishedScribbles());   // still open
    data->EndStroke({10, 4}, 0.3);
    EXPECT_FALSE(data->PurgeFinishedScribbles());   // its last point came after the last submission
    Stroke({{100, 100}, {120, 100}});                // not a scribble: never purged
    data->GetStrokes(views, 1);
    EXPECT_FALSE(data->PurgeFinishedScribbles());   // submitted, not yet tested
    data->GetUnprocesseScribblePoints(id, points, 1);
    // The first three points were handed out before, so only the fourth is left.
    EXPECT_EQ(points, (std::vector<ZQPoint>{{10, 4}}));
    EXPECT_TRUE(data->PurgeFinishedScribbles());
    // The stroke that remains is the ordinary one, which was submitted too but never marked as a
    // scribble.
    EXPECT_EQ(data->GetStrokeCount(), 1);
    EXPECT_FALSE(data->PurgeFinishedScribbles());
}

}  // namespace
