// The session's shape recognizer with the gesture-recognition library's
// worker: results reach the client on the main thread, after the call that
// started the batch has returned, also from a library that answers inside
// that call; the life of a batch (a second request while one runs, Cancel,
// Reset while running); what of the library's answer reaches the client.
// Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/interfaces/IShapeRecognizer.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "runtime/event_loop.h"
#include "runtime/threading.h"
#include "session/usage_log.h"
#include "session/workspace.h"
#include "testkit/boss_builder.h"
#include "testkit/pen_strokes.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

namespace GR = GestureRecognition;

// What the client heard, main thread only.
struct Client {
    // Grows over the whole test, while the lists below hold just the latest answer. Waiting for a
    // second answer therefore means waiting for a count of 2.
    int calls = 0;
    // This flag and the next start at the values the tests reject, so their checks can pass only
    // after Heard has run.
    bool onMainThread = false;
    bool runningWhenCalled = true;
    std::vector<int32> consumed, scribbles;
    std::vector<RecognizedShape> shapes;
    IShapeRecognizer* recognizer = nullptr;
    // A static function, since the recognizer takes a plain callback and an untyped pointer. The
    // pointer given with the request comes back as the last argument and says which Client heard
    // the answer.
    static void Heard(const std::vector<int32>& consumed, const std::vector<int32>& scribbles,
                      const std::vector<RecognizedShape>& shapes, void* client) {
        auto* c = static_cast<Client*>(client);
        ++c->calls;
        c->onMainThread = QVThreading::IsMainThreadDomain();
        // Asked from inside the callback, to show that the batch already counts as finished when
        // the client is told. A Client with no recognizer set reads as not running.
        c->runningWhenCalled = c->recognizer && c->recognizer->IsRecognitionRunning();
        c->consumed = consumed;
        c->scribbles = scribbles;
        c->shapes = shapes;
    }
};

// An engine that answers what the test scripted: on the caller's thread
// inside SetLatestStrokes, or on the worker once the test lets it.
class ScriptedEngine : public GR::RecognitionEngine {
public:
    // These fields are plain and may be read on the worker, so a test sets them before a request
    // or between batches, not while a batch runs.
    bool callerThread = false;
    bool refuse = false;
    std::vector<GR::ShapeRecord> answer;
    bool AnswersOnCallerThread() const override { return callerThread; }
    // Decides whether a batch starts at all. Returning false makes the request itself fail, and no
    // callback follows.
    bool Accepts(const std::vector<GR::StrokeCopy>& strokes) override { return !refuse && !strokes.empty(); }
    // The strokes are ignored and the script is returned as it stands, so an answer may name
    // stroke IDs that were never submitted.
    std::vector<GR::ShapeRecord> Recognize(const std::vector<GR::StrokeCopy>&) override { return answer; }
};

// Builds one scripted result. The box is the same for each shape, left 10, top 20, right 110,
// bottom 80, and the alignment test counts on that left edge. What the two extras mean depends on
// the category: for text they arrive as size kind and line count, for a polygon the first is the
// side count.
GR::ShapeRecord Shape(int32_t category, int32_t type, std::vector<int32_t> strokes, int32_t extra1 = 0,
                      int32_t extra2 = 0) {
    GR::ShapeRecord r;
    r.category = category;
    r.data = {type, GR::Rect::FromEdges(10, 20, 110, 80), extra1, extra2};
    r.strokeIDs = std::move(strokes);
    return r;
}

class ShapeRecognizerThreadsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        // Looked up first, so that the list is handed over only when the recognizer's
        // implementation is not registered yet.
        if (!qvh::FindImplementation(kShapeRecognizerImpl))
            HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
        fBosses.Define(qvh::test::ModuleDefinitions(QV_TEST_LAYOUTUI_RESOURCES));
    }
    void TearDown() override {
        fRecognizer.reset();
        // The engine is set globally, so it is taken away here; otherwise one test's script would
        // answer the next test's strokes.
        GR::SetRecognitionEngine(nullptr);
        HostTest::TearDown();
    }
    // The session's recognizer, made with the engine in place now.
    IShapeRecognizer* Recognizer(std::shared_ptr<GR::RecognitionEngine> engine = nullptr) {
        // Must come before the recognizer is queried. A null engine leaves the library to do its
        // own recognition, which is what the tests calling this without an argument exercise.
        GR::SetRecognitionEngine(std::move(engine));
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        fRecognizer = InterfacePtr<IShapeRecognizer>(workspace.get(), IID_ISHAPERECOGNIZER);
        client.recognizer = fRecognizer.get();
        // The caller gets a bare pointer; the fixture's fRecognizer holds the reference until
        // TearDown or the next call of this helper.
        return fRecognizer.get();
    }
    // Runs the main thread's loop until the client has heard `calls` times
    // (or a generous limit passes, so a lost result fails instead of hanging).
    void PumpUntilHeard(int calls) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // When a step finds nothing to do, the thread sleeps for a millisecond instead of spinning
        // while the worker recognizes.
        while (client.calls < calls && std::chrono::steady_clock::now() < limit)
            if (!host().GetEventLoop().Step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Equality, not a minimum: an answer delivered twice fails here as well as one that is
        // lost.
        ASSERT_EQ(client.calls, calls);
    }
    // Runs the loop for a while, for answers that must not come.
    void PumpFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        // Keeps going for the full span even after a task has run, since a late answer is just
        // what the callers want to catch.
        while (std::chrono::steady_clock::now() < until)
            if (!host().GetEventLoop().Step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Views of strokes drawn by the pen, IDs from 1.
    std::vector<GR::Stroke> Views(const std::vector<qvh::test::PenStroke>& pens) {
        // Views returned earlier point into these vectors, so they must not be used once this
        // helper has been called again.
        fPoints.clear();
        for (const auto& pen : pens) {
            std::vector<GR::StrokePoint> points;
            double t = 0;
            // Time rises by 0.01 with each point and starts again for each stroke, so the first
            // point is at 0.01.
            for (const auto& p : pen) points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), t += 0.01);
            fPoints.push_back(std::move(points));
        }
        std::vector<GR::Stroke> views;
        for (size_t i = 0; i < fPoints.size(); ++i) {
            GR::Stroke v;
            v.points = fPoints[i].data();
            v.count = static_cast<int32_t>(fPoints[i].size());
            // The stroke at index 0 gets ID 1, the number that the expected consumed and scribble
            // lists use.
            v.id = static_cast<int32_t>(i + 1);
            v.ended = true;
            v.valid = 1;
            views.push_back(v);
        }
        return views;
    }
    // A single rectangle with ID 1. Like any call of Views it replaces the points of earlier
    // views, which is allowed while a batch runs because the library has its own copies.
    std::vector<GR::Stroke> OneStroke() { return Views({qvh::test::Rectangle(80, 50)}); }

    Client client;
    InterfacePtr<IShapeRecognizer> fRecognizer;
    // Owns the coordinates that the views only point to. It is a member so that they outlive the
    // helper that builds them.
    std::vector<std::vector<GR::StrokePoint>> fPoints;
};

TEST_F(ShapeRecognizerThreadsTest, TheLibrarysAnswerReachesTheClientOnTheMainThreadOnceTheBatchIsStored) {
    IShapeRecognizer* recognizer = Recognizer();
    ASSERT_TRUE(recognizer);
    // The rectangle becomes stroke 1 and the scribble, placed well away from it, stroke 2. The
    // checks at the end expect them to be told apart.
    auto views = Views({qvh::test::Rectangle(120, 80), qvh::test::Scribble(100, 30, 6, {}, {400, 400})});
    ASSERT_TRUE(recognizer->RecognizeStrokes(views, &Client::Heard, &client));
    // The library copied the strokes: the caller may let go of them at once.
    fPoints.clear();
    // Stays true until the main thread's loop delivers the result, even if the worker has finished
    // by then.
    EXPECT_TRUE(recognizer->IsRecognitionRunning());
    // However fast the worker is, the answer waits for the main thread's loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(client.calls, 0);
    PumpUntilHeard(1);
    EXPECT_TRUE(client.onMainThread);
    EXPECT_FALSE(client.runningWhenCalled);
    ASSERT_EQ(client.shapes.size(), 1u);
    EXPECT_EQ(client.shapes[0].shapeType, GR::kRectangle);
    // The outline imitates a pen, so the recognized width may differ from 120 by up to 6.
    EXPECT_NEAR(client.shapes[0].bounds.Width(), 120, 6);
    EXPECT_EQ(client.consumed, std::vector<int32>{1});
    EXPECT_EQ(client.scribbles, std::vector<int32>{2});
}

TEST_F(ShapeRecognizerThreadsTest, ALibraryThatAnswersInsideTheCallIsHeardOnlyAfterTheCallReturned) {
    auto engine = std::make_shared<ScriptedEngine>();
    // Makes the answer exist before RecognizeStrokes returns, the case in which a direct callback
    // would reach a client still inside its own request.
    engine->callerThread = true;
    engine->answer = {Shape(0, GR::kEllipse, {1})};
    IShapeRecognizer* recognizer = Recognizer(engine);
    ASSERT_TRUE(recognizer->RecognizeStrokes(OneStroke(), &Client::Heard, &client));
    EXPECT_EQ(client.calls, 0);
    EXPECT_TRUE(recognizer->IsRecognitionRunning());
    PumpUntilHeard(1);
    EXPECT_TRUE(client.onMainThread);
    EXPECT_FALSE(client.runningWhenCalled);
    ASSERT_EQ(client.shapes.size(), 1u);
    EXPECT_EQ(client.shapes[0].shapeType, GR::kEllipse);
}

TEST_F(ShapeRecognizerThreadsTest, ASecondRequestWhileOneRunsIsRefusedAndChangesNothing) {
    auto engine = std::make_shared<ScriptedEngine>();
    engine->callerThread = true;
    engine->answer = {Shape(0, GR::kLine, {1})};
    IShapeRecognizer* recognizer = Recognizer(engine);
    Client other;
    ASSERT_TRUE(recognizer->RecognizeStrokes(OneStroke(), &Client::Heard, &client));
    // The refused requests name another client, so an answer sent to the wrong one would show up
    // in its count.
    EXPECT_FALSE(recognizer->RecognizeStrokes(OneStroke(), &Client::Heard, &other));
    // Both ways of starting a recognition share the one running batch, so this one is refused too.
    EXPECT_FALSE(recognizer->RecognizeStrokesWithAlignment(OneStroke(), {}, GR::Rect{}, &Client::Heard, &other));
    PumpUntilHeard(1);
    // The first answer is already in; this extra time gives a wrongly accepted second batch the
    // chance to show itself.
    PumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(client.calls, 1);
    EXPECT_EQ(other.calls, 0);
}

TEST_F(ShapeRecognizerThreadsTest, CancelWhileRunningDropsTheResultAndResetsTheLibraryTheNextRequestIsHeard) {
    qvh::UsageLog::SetLoggingOn(true);
    // The log is shared by the whole process, so it is emptied before events are counted by
    // number.
    qvh::UsageLog::ClearEvents();
    auto engine = std::make_shared<ScriptedEngine>();
    engine->callerThread = true;
    engine->answer = {Shape(0, GR::kRectangle, {1})};
    IShapeRecognizer* recognizer = Recognizer(engine);
    ASSERT_TRUE(recognizer->RecognizeStrokes(OneStroke(), &Client::Heard, &client));
    recognizer->Cancel();
    EXPECT_TRUE(qvh::UsageLog::GroupEvents().empty());  // the library is reset only when the result comes
    // A cancelled batch makes no callback to wait for, so the loop just runs for a fixed time.
    PumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ(client.calls, 0);
    // Cancel alone does not make the recognizer idle; the dropped result has to arrive in the loop
    // first.
    EXPECT_FALSE(recognizer->IsRecognitionRunning());
    ASSERT_EQ(qvh::UsageLog::GroupEvents().size(), 1u);
    EXPECT_EQ(qvh::UsageLog::GroupEvents()[0].name, "Processor Reset");
    // The library's per-batch event went to the session's usage log.
    ASSERT_FALSE(qvh::UsageLog::Events().empty());
    EXPECT_EQ(qvh::UsageLog::Events()[0].name, "Strokes Submitted");
    // The cancelled answer was never counted, so this request brings the count from 0 to 1.
    ASSERT_TRUE(recognizer->RecognizeStrokes(OneStroke(), &Client::Heard, &client));
    PumpUntilHeard(1);
    // Cancel when idle resets at once.
    recognizer->Cancel();
    // One reset from the cancelled batch and one from this idle Cancel. The batch that completed
    // between them adds none.
    EXPECT_EQ(qvh::UsageLog::GroupEvents().size(), 2u);
    qvh::UsageLog::SetLoggingOn(false);
}

TEST_F(ShapeRecognizerThreadsTest, ResetWhileRunningIsReportedOnceAndTakesEffectWhenTheResultComes) {
    qvh::UsageLog::SetLoggingOn(true);
    qvh::UsageLog::ClearEvents();
    auto engine = std::make_shared<ScriptedEngine>();
    // The caller-thread flag stays false here, so the answer comes from the worker.
    engine->answer = {Shape(0, GR::kRectangle, {1})};
    IShapeRecognizer* recognizer = Recognizer(engine);
    ASSERT_TRUE(recognizer->RecognizeStrokes(OneStroke(), &Client::Heard, &client));
    // Emptied right before Reset, because the whole list is compared and an older message would
    // break the match.
    qvh::AssertionLog::Clear();
    recognizer->Reset();
    EXPECT_EQ(qvh::AssertionLog::Texts(),
              std::vector<std::string>{"ShapeRecognizer::Reset: Recognition batch is running!"});
    // The reset is put off while the batch runs, so nothing is logged yet; the event appears once
    // the result has been delivered.
    EXPECT_TRUE(qvh::UsageLog::GroupEvents().empty());
    PumpUntilHeard(1);
    // Reset, and the result still delivered.
    EXPECT_EQ(qvh::UsageLog::GroupEvents().size(), 1u);
    // Unlike Cancel, Reset does not drop the running batch's result.
    EXPECT_EQ(client.shapes.size(), 1u);
    qvh::UsageLog::SetLoggingOn(false);
}

TEST_F(ShapeRecognizerThreadsTest, WhatOfTheLibrarysAnswerReachesTheClient) {
    // Each row gives the library's answer, then what must come out of it: consumed strokes,
    // scribble strokes, shape types and assertion texts. A dropped shape's strokes appear in
    // neither list: in the second row stroke 1 belongs to ink, so only stroke 2 counts as
    // consumed.
    struct Case {
        const char* name;
        std::vector<GR::ShapeRecord> answer;
        std::vector<int32> consumed, scribbles;
        std::vector<int32> types;
        std::vector<std::string> assertions;
    };
    const std::vector<Case> cases = {
        {"only scribbles: no shapes, their strokes", {Shape(0, GR::kScribble, {1, 2})}, {}, {1, 2}, {}, {}},
        {"ink never reaches the client", {Shape(2, 0, {1}), Shape(0, GR::kLine, {2})}, {2}, {}, {GR::kLine}, {}},
        {"a shape of no type is dropped", {Shape(0, 0, {1}), Shape(3, GR::kPolygon, {2}, 5)}, {2}, {}, {GR::kPolygon},
         {}},
        {"an unknown category is reported and dropped",
         {Shape(9, GR::kRectangle, {1}), Shape(0, GR::kEllipse, {2})},
         {2},
         {},
         {GR::kEllipse},
         {"Unexpected shape type in RecognizedShape ctor!"}},
    };
    auto engine = std::make_shared<ScriptedEngine>();
    engine->callerThread = true;
    IShapeRecognizer* recognizer = Recognizer(engine);
    // One recognizer serves all the cases and the client's count is never reset, so the number to
    // wait for rises by one with each case.
    int heard = 0;
    for (const Case& c : cases) {
        engine->answer = c.answer;
        qvh::AssertionLog::Clear();
        // Two short strokes with IDs 1 and 2, as in the table. Their form does not matter, since
        // the engine answers from its script.
        ASSERT_TRUE(recognizer->RecognizeStrokes(Views({{{0, 0}, {1, 1}}, {{5, 5}, {6, 6}}}), &Client::Heard, &client))
            << c.name;
        PumpUntilHeard(++heard);
        EXPECT_EQ(client.consumed, c.consumed) << c.name;
        EXPECT_EQ(client.scribbles, c.scribbles) << c.name;
        std::vector<int32> types;
        for (const auto& s : client.shapes) types.push_back(s.shapeType);
        EXPECT_EQ(types, c.types) << c.name;
        // Also compared for the cases that expect no message, so an unexpected assertion fails
        // them.
        EXPECT_EQ(qvh::AssertionLog::Texts(), c.assertions) << c.name;
    }
}

TEST_F(ShapeRecognizerThreadsTest, TheAttributesOfEachCategoryAndTheAlignedBoundsReachTheClient) {
    auto engine = std::make_shared<ScriptedEngine>();
    engine->callerThread = true;
    // One shape for each category that carries attributes, each with its own stroke ID. Both
    // triangle categories, 5 and 4, must deliver their first extra as the orientation.
    engine->answer = {Shape(1, GR::kText, {1}, 2, 3), Shape(3, GR::kPolygon, {2}, 6), Shape(5, GR::kTriangle, {3}, 2),
                      Shape(4, GR::kTriangle, {4}, 1)};
    IShapeRecognizer* recognizer = Recognizer(engine);
    GR::ExistingObject frame;
    // Only the left edge is offered for alignment. It lies at 12, two units from the scripted
    // shapes' left edge at 10.
    frame.flags = GR::kAlignLeftEdge;
    frame.x = 12;
    frame.y = 500;
    frame.width = 50;
    frame.height = 50;
    ASSERT_TRUE(recognizer->RecognizeStrokesWithAlignment(OneStroke(), {frame},
                                                          GR::Rect::FromLeftTopWidthHeight(0, 0, 1000, 1000),
                                                          &Client::Heard, &client));
    PumpUntilHeard(1);
    ASSERT_EQ(client.shapes.size(), 4u);
    EXPECT_EQ(client.shapes[0].textSizeKind, 2);
    EXPECT_EQ(client.shapes[0].lineCount, 3);
    EXPECT_EQ(client.shapes[1].sideCount, 6);
    EXPECT_EQ(client.shapes[2].orientation, 2);
    EXPECT_EQ(client.shapes[3].orientation, 1);
    // Each shape also carries its own stroke IDs, besides the list for the whole batch checked at
    // the end.
    EXPECT_EQ(client.shapes[3].consumedStrokeIDs, std::vector<int32>{4});
    // Aligned: the left edge at 10 snapped to the frame's at 12.
    EXPECT_DOUBLE_EQ(client.shapes[0].bounds.left, 12);
    // The right edge stays where it was: the snap moves one edge and narrows the shape from 100 to
    // 98 instead of shifting all of it.
    EXPECT_DOUBLE_EQ(client.shapes[0].bounds.right, 110);
    EXPECT_EQ(client.consumed, (std::vector<int32>{1, 2, 3, 4}));
}

TEST_F(ShapeRecognizerThreadsTest, NoBatchMeansNoWaitingNoStrokesOrALibraryThatStartsNone) {
    auto engine = std::make_shared<ScriptedEngine>();
    engine->refuse = true;
    IShapeRecognizer* recognizer = Recognizer(engine);
    // With no strokes the request fails at once, and the idle check after it shows that no batch
    // was left open.
    EXPECT_FALSE(recognizer->RecognizeStrokes({}, &Client::Heard, &client));
    EXPECT_FALSE(recognizer->IsRecognitionRunning());
    // The library answers -1: the client is told no batch started and the
    // recognizer stays idle rather than waiting for ever.
    EXPECT_FALSE(recognizer->RecognizeStrokes(OneStroke(), &Client::Heard, &client));
    EXPECT_FALSE(recognizer->IsRecognitionRunning());
    // May be changed here without a lock because no batch is running. The request that follows
    // shows that a refusal does not block later ones.
    engine->refuse = false;
    engine->answer = {Shape(0, GR::kLine, {1})};
    EXPECT_TRUE(recognizer->RecognizeStrokes(OneStroke(), &Client::Heard, &client));
    PumpUntilHeard(1);
}

TEST_F(ShapeRecognizerThreadsTest, HugeAndBrokenGesturesGetAnAnswer) {
    IShapeRecognizer* recognizer = Recognizer();
    // 10,000 strokes in one gesture.
    std::vector<qvh::test::PenStroke> many;
    // Each stroke has two points and lies 2 units below the one before it, so the gesture is about
    // 20,000 units tall.
    for (int i = 0; i < 10000; ++i) many.push_back({{0, i * 2.0}, {3, i * 2.0 + 1}});
    ASSERT_TRUE(recognizer->RecognizeStrokes(Views(many), &Client::Heard, &client));
    // Only the arrival of an answer is checked for this gesture, not what was recognized in it.
    PumpUntilHeard(1);
    // A stroke of one point and one of NaN points.
    auto views = Views({{{5, 5}}, {{std::nan(""), 1}, {INFINITY, 2}, {1e308, 3}}});
    // Sent to the same recognizer, which also shows that it still works after the large batch.
    ASSERT_TRUE(recognizer->RecognizeStrokes(views, &Client::Heard, &client));
    PumpUntilHeard(2);
    EXPECT_TRUE(client.shapes.empty());
    EXPECT_TRUE(client.consumed.empty());
}


// The library's processor on its own under load: batches handed over while
// the worker recognizes, resets between them, and the processor's end while
// batches still wait; no answer comes after it has gone.
TEST(GestureRecognitionProcessorThreads, BatchesResetsAndTheEndWhileBusyAreSafe) {
    // Static, so the callback can reach it without a capture and stay convertible to a plain
    // function pointer. Atomic, because the callback may run on the worker while this thread goes
    // on submitting.
    static std::atomic<int> answers{0};
    // A static keeps its value when the test is repeated in one process, so it is set back here.
    answers = 0;
    std::vector<GR::StrokePoint> points;
    for (const auto& p : qvh::test::Rectangle(200, 120, {true, 1.0}))
        points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), 0.0);
    GR::Stroke view;
    // The same view and points serve all 200 submissions and are declared outside the block, so
    // they outlive the processor.
    view.points = points.data();
    view.count = static_cast<int32_t>(points.size());
    view.id = 1;
    view.ended = true;
    view.valid = 1;
    int submitted = 0;
    {
        GR::ShapeRecognitionProcessorInterface processor(GR::kAllModes, nullptr, nullptr, nullptr, nullptr);
        processor.RegisterProcessedStrokeCallBack(
            [](GR::GRSmartPtr<GR::ShapeCollectionIterator> shapes, const int&, void*) {
                // Null and empty answers are not counted, so the total stands for batches that
                // really gave a shape.
                if (shapes && shapes->Size() > 0) ++answers;
            });
        const int one = 1;
        for (int i = 0; i < 200; ++i) {
            // A positive return means that a batch was started; a refusal would give -1.
            EXPECT_GT(processor.SetLatestStrokes(&view, one), 0);
            ++submitted;
            // Resets after every seventh submission, at i = 6, 13 and so on up to 195, which makes
            // 28 resets among the 200 batches.
            if (i % 7 == 6) processor.ResetProcessor();
        }
    }
    // Read after the block has ended and the processor has been destroyed, so from here on the
    // count must not move.
    const int after = answers.load();
    // Not an equality: batches still waiting at a reset or at the processor's end may go
    // unanswered.
    EXPECT_LE(after, submitted);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A callback that came after the destructor returned would raise the count during the pause.
    EXPECT_EQ(answers.load(), after);
}

}  // namespace
