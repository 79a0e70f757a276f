// The gesture-recognition library: what it recognizes in drawn strokes (clean,
// hand-drawn and at other zooms of the view), how it answers bad input, how
// its processor answers batches and how alignment snaps shapes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include "recognition/gesture_recognition.h"
#include "testkit/pen_strokes.h"
#include "testkit/host_hooks.h"

namespace {

using namespace GestureRecognition;
using qvh::test::PenStroke;
using qvh::test::PenStyle;

StrokeCopy CopyOf(const PenStroke& pen, int32_t id) {
    StrokeCopy s;
    s.id = id;
    s.ended = true;
    double t = 0;
    for (const auto& p : pen) s.points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), t += 0.01);
    return s;
}

std::vector<StrokeCopy> Batch(const std::vector<PenStroke>& pens) {
    std::vector<StrokeCopy> batch;
    for (size_t i = 0; i < pens.size(); ++i) batch.push_back(CopyOf(pens[i], static_cast<int32_t>(i + 1)));
    return batch;
}

// The shapes of a recognition, less the ink that made none.
std::vector<ShapeRecord> Shapes(const std::vector<ShapeRecord>& all) {
    std::vector<ShapeRecord> shapes;
    for (const auto& s : all)
        if (s.category != static_cast<int32_t>(EnumToType::kInk)) shapes.push_back(s);
    return shapes;
}

struct Expected {
    const char* name;
    std::vector<PenStroke> (*draw)(const PenStyle&);
    int32_t category;
    int32_t type;
    int32_t extra1;     // sides, orientation or size kind; -1 unchecked
    int32_t extra2;     // lines of text; -1 unchecked
    Rect bounds;        // in view units about the origin (100, 100)
};

std::vector<PenStroke> One(PenStroke s) { return {std::move(s)}; }

const Expected kTable[] = {
    {"rectangle", [](const PenStyle& s) { return One(qvh::test::Rectangle(160, 90, s)); }, 0, kRectangle, -1, -1,
     {0, 0, 160, 90}},
    {"square", [](const PenStyle& s) { return One(qvh::test::Rectangle(100, 104, s)); }, 0, kRectangle, -1, -1,
     {0, 2, 102, 104}},
    {"tall narrow rectangle", [](const PenStyle& s) { return One(qvh::test::Rectangle(40, 300, s)); }, 0, kRectangle,
     -1, -1, {0, 0, 40, 300}},
    {"ellipse", [](const PenStyle& s) { return One(qvh::test::Ellipse(150, 80, s)); }, 0, kEllipse, -1, -1,
     {0, 0, 150, 80}},
    {"wide triangle", [](const PenStyle& s) { return One(qvh::test::ApexTriangle(0, 300, 80, s)); }, 4, kTriangle,
     kApexUp, -1, {0, 0, 300, 80}},
    {"triangle apex up", [](const PenStyle& s) { return One(qvh::test::ApexTriangle(0, 120, 100, s)); }, 4, kTriangle,
     kApexUp, -1, {0, 0, 120, 100}},
    {"triangle apex down", [](const PenStyle& s) { return One(qvh::test::ApexTriangle(1, 120, 100, s)); }, 4,
     kTriangle, kApexDown, -1, {0, 0, 120, 100}},
    {"triangle apex left", [](const PenStyle& s) { return One(qvh::test::ApexTriangle(2, 120, 100, s)); }, 4,
     kTriangle, kApexLeft, -1, {0, 0, 120, 100}},
    {"triangle apex right", [](const PenStyle& s) { return One(qvh::test::ApexTriangle(3, 120, 100, s)); }, 4,
     kTriangle, kApexRight, -1, {0, 0, 120, 100}},
    {"right triangle bottom left", [](const PenStyle& s) { return One(qvh::test::RightTriangle(0, 120, 100, s)); }, 5,
     kTriangle, kRightAngleBottomLeft, -1, {0, 0, 120, 100}},
    {"right triangle top right", [](const PenStyle& s) { return One(qvh::test::RightTriangle(3, 120, 100, s)); }, 5,
     kTriangle, kRightAngleTopRight, -1, {0, 0, 120, 100}},
    {"pentagon", [](const PenStyle& s) { return One(qvh::test::RegularPolygon(5, 60, s)); }, 3, kPolygon, 5, -1,
     {3, 0, 117, 108.5f}},
    {"hexagon", [](const PenStyle& s) { return One(qvh::test::RegularPolygon(6, 60, s)); }, 3, kPolygon, 6, -1,
     {8, 0, 112, 120}},
    // A line's bounds are its ends in drawing order.
    {"line", [](const PenStyle& s) { return One(qvh::test::Line({0, 80}, {150, 10}, s)); }, 0, kLine, -1, -1,
     {0, 80, 150, 10}},
    {"scribble", [](const PenStyle& s) { return One(qvh::test::Scribble(120, 40, 6, s)); }, 0, kScribble, -1, -1,
     {0, 0, 120, 40}},
    // Back and forth across a drift longer than the scribble is wide.
    {"tall scribble", [](const PenStyle& s) { return One(qvh::test::Scribble(60, 100, 8, s)); }, 0, kScribble, -1, -1,
     {0, 0, 60, 100}},
    // (The size kind follows the height the writing has on the page, so it
    // changes with the zoom it was written at: a test of its own.)
    {"three lines of text",
     [](const PenStyle& s) { return qvh::test::TextLines(3, 180, 14, 28, s); }, 1, kText, -1, 3, {0, 0, 180, 70}},
};

struct Drawing {
    const char* name;
    PenStyle style;
};

const Drawing kDrawings[] = {
    {"clean", {false, 1.0}},
    {"by hand", {true, 1.0}},
    {"by hand at 25 %", {true, 0.25}},
    {"by hand at 400 %", {true, 4.0}},
};

// Bounds agree within 5 % of the shape's size (a hand's wobble and overshoot
// included), in the gesture's own units.
void ExpectBounds(const Rect& got, const Rect& want, double zoom, const std::string& what) {
    const double size = std::max(std::fabs(want.maxX - want.minX), std::fabs(want.maxY - want.minY));
    const double tolerance = 0.05 * size / zoom;
    auto at = [zoom](float v) { return 100.0 + v / zoom; };
    EXPECT_NEAR(got.minX, at(want.minX), tolerance) << what;
    EXPECT_NEAR(got.minY, at(want.minY), tolerance) << what;
    EXPECT_NEAR(got.maxX, at(want.maxX), tolerance) << what;
    EXPECT_NEAR(got.maxY, at(want.maxY), tolerance) << what;
}

TEST(GestureRecognitionTable, EachDrawnShapeIsRecognizedCleanByHandAndAtEveryZoom) {
    for (const Expected& e : kTable) {
        for (const Drawing& d : kDrawings) {
            const std::string what = std::string(e.name) + ", " + d.name;
            const auto pens = e.draw(d.style);
            const auto all = RecognizeShapes(Batch(pens));
            const auto shapes = Shapes(all);
            ASSERT_EQ(shapes.size(), 1u) << what;
            const ShapeRecord& s = shapes[0];
            EXPECT_EQ(s.category, e.category) << what;
            EXPECT_EQ(s.data.type, e.type) << what;
            if (e.extra1 >= 0) EXPECT_EQ(s.data.extra1, e.extra1) << what;
            if (e.extra2 >= 0) EXPECT_EQ(s.data.extra2, e.extra2) << what;
            ExpectBounds(s.data.bounds, e.bounds, d.style.zoom, what);
            // Every stroke of the gesture went into the shape.
            EXPECT_EQ(s.strokeIDs.size(), pens.size()) << what;
        }
    }
}

TEST(GestureRecognitionTable, AHandDrawnSquareComesOutSquareAndALevelLineLevel) {
    const auto square = Shapes(RecognizeShapes(Batch({qvh::test::Rectangle(100, 106, {true, 1.0})})));
    ASSERT_EQ(square.size(), 1u);
    EXPECT_FLOAT_EQ(square[0].data.bounds.Width(), square[0].data.bounds.Height());
    const auto circle = Shapes(RecognizeShapes(Batch({qvh::test::Ellipse(90, 96, {true, 1.0})})));
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_FLOAT_EQ(circle[0].data.bounds.Width(), circle[0].data.bounds.Height());
    const auto line = Shapes(RecognizeShapes(Batch({qvh::test::Line({0, 0}, {200, 6}, {true, 1.0})})));
    ASSERT_EQ(line.size(), 1u);
    EXPECT_FLOAT_EQ(line[0].data.bounds.minY, line[0].data.bounds.maxY);
    // Without the regularizing mode the drawn proportions stay.
    const auto drawn = Shapes(RecognizeShapes(Batch({qvh::test::Rectangle(100, 106)}), kAllModes & ~kRegularizeShapes));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].data.bounds.Height() - drawn[0].data.bounds.Width(), 6.0, 0.5);
}

TEST(GestureRecognitionTable, StrokesOfSeveralShapesGiveOneShapeEachAndInkStaysUnconsumed) {
    // A rectangle, a line and an open hook that is no shape.
    PenStroke hook = {{0, 0}, {40, 0}, {60, 20}, {60, 60}, {50, 80}};
    for (auto& p : hook) p.x += 400, p.y += 100;
    const auto all = RecognizeShapes(Batch({qvh::test::Rectangle(80, 60), qvh::test::Line({0, 200}, {100, 200}), hook}));
    const auto shapes = Shapes(all);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].data.type, kRectangle);
    EXPECT_EQ(shapes[0].strokeIDs, std::vector<int32_t>{1});
    EXPECT_EQ(shapes[1].data.type, kLine);
    EXPECT_EQ(shapes[1].strokeIDs, std::vector<int32_t>{2});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].category, static_cast<int32_t>(EnumToType::kInk));
    EXPECT_EQ(all[2].strokeIDs, std::vector<int32_t>{3});
    // A single wavy stroke is no text.
    const auto word = RecognizeShapes(Batch(qvh::test::TextLines(1)));
    EXPECT_TRUE(Shapes(word).empty());
}

TEST(GestureRecognitionTable, TheSizeKindOfTextFollowsTheHeightOfItsLines) {
    struct Case {
        double height;
        int32_t kind;
    } cases[] = {{12, 1}, {24, 2}, {48, 3}};
    for (const Case& c : cases) {
        const auto shapes = Shapes(RecognizeShapes(Batch(qvh::test::TextLines(2, 200, c.height, c.height * 2.2))));
        ASSERT_EQ(shapes.size(), 1u) << c.height;
        EXPECT_EQ(shapes[0].data.type, kText);
        EXPECT_EQ(shapes[0].data.extra1, c.kind) << c.height;
        EXPECT_EQ(shapes[0].data.extra2, 2);
    }
}

// ---- Bad input ----

TEST(GestureRecognitionBadInput, ImpossiblePointsAndHugeGesturesGiveAnAnswerInBoundedTime) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<StrokeCopy> batch;
    };
    std::vector<Case> cases;
    cases.push_back({"NaN and infinite points", {{1, 1, true, {{nan, 1, 0}, {inf, 2, 0.1}, {1, -inf, 0.2}}}}});
    // 1e308 narrowed to float is infinite; the largest floats are no pen position either.
    cases.push_back({"far points", {{1, 1, true, {{3e38f, 0, 0}, {-3e38f, 3e38f, 0.1}, {0, 0, 0.2}}}}});
    cases.push_back({"one point", {{1, 1, true, {{5, 5, 0}}}}});
    cases.push_back({"no points", {{1, 1, true, {}}}});
    StrokeCopy million{1, 1, true, {}};
    million.points.reserve(1000000);
    for (int i = 0; i < 1000000; ++i)
        million.points.emplace_back(static_cast<float>(100 + 50 * std::cos(i * 2 * M_PI / 999999)),
                                    static_cast<float>(100 + 50 * std::sin(i * 2 * M_PI / 999999)), i * 1e-4);
    cases.push_back({"a million points", {million}});
    StrokeCopy backwards = CopyOf(qvh::test::Rectangle(100, 60), 1);
    for (size_t i = 0; i < backwards.points.size(); ++i) backwards.points[i].time = -static_cast<double>(i);
    cases.push_back({"times that go backwards", {backwards}});
    std::vector<StrokeCopy> many;
    for (int i = 0; i < 10000; ++i) many.push_back(CopyOf(qvh::test::Line({0, i * 3.0}, {30, i * 3.0 + 1}), i + 1));
    cases.push_back({"10,000 strokes", many});
    for (const Case& c : cases) {
        const auto shapes = RecognizeShapes(c.batch);
        for (const auto& s : shapes) {
            EXPECT_TRUE(std::isfinite(s.data.bounds.minX) && std::isfinite(s.data.bounds.maxY)) << c.name;
            EXPECT_FALSE(s.strokeIDs.empty()) << c.name;
        }
    }
    // A shape drawn with a million points is still recognized.
    const auto circle = Shapes(RecognizeShapes({million}));
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].data.type, kEllipse);
    // The backwards times change nothing about the form.
    EXPECT_EQ(Shapes(RecognizeShapes({backwards}))[0].data.type, kRectangle);
    // The 10,000 strokes are 10,000 lines.
    EXPECT_EQ(Shapes(RecognizeShapes(many)).size(), 10000u);
}

// ---- The processor ----

struct Received {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> batches;
    std::vector<size_t> shapeCounts;
    std::vector<std::thread::id> threads;
    void Wait(size_t count) {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return batches.size() >= count; }));
    }
};

void Record(GRSmartPtr<ShapeCollectionIterator> shapes, const int& batch, void* context) {
    auto* r = static_cast<Received*>(context);
    size_t count = 0;
    for (auto s = shapes->Begin(); s->index != -1; s = shapes->GetNext()) ++count;
    std::lock_guard lock(r->mutex);
    r->batches.push_back(batch);
    r->shapeCounts.push_back(count);
    r->threads.push_back(std::this_thread::get_id());
    r->changed.notify_all();
}

std::vector<Stroke> Views(const std::vector<StrokeCopy>& copies) {
    std::vector<Stroke> views;
    for (const auto& c : copies) {
        Stroke v;
        v.points = c.points.data();
        v.count = static_cast<int32_t>(c.points.size());
        v.id = c.id;
        v.ended = true;
        v.valid = 1;
        views.push_back(v);
    }
    return views;
}

TEST(GestureRecognitionProcessor, EachBatchIsAnsweredOnceOnTheWorkerInOrder) {
    Received r;
    {
        ShapeRecognitionProcessorInterface processor(kAllModes, &r, nullptr, nullptr, nullptr);
        processor.RegisterProcessedStrokeCallBack(&Record);
        auto rect = Batch({qvh::test::Rectangle(80, 50)});
        auto views = Views(rect);
        const int count = static_cast<int>(views.size());
        const int first = processor.SetLatestStrokes(views.data(), count);
        // The library copied the points: the caller may change its own at once.
        rect[0].points.clear();
        rect[0].points.shrink_to_fit();
        auto two = Batch({qvh::test::Rectangle(80, 50), qvh::test::Line({0, 300}, {90, 300})});
        auto twoViews = Views(two);
        const int twoCount = 2;
        const int second = processor.SetLatestStrokes(twoViews.data(), twoCount);
        EXPECT_GT(first, 0);
        EXPECT_GT(second, first);
        r.Wait(2);
        std::lock_guard lock(r.mutex);
        EXPECT_EQ(r.batches, (std::vector<int>{first, second}));
        EXPECT_EQ(r.shapeCounts, (std::vector<size_t>{1, 2}));
        EXPECT_NE(r.threads[0], std::this_thread::get_id());
    }
    // No strokes start no batch.
    ShapeRecognitionProcessorInterface processor(kAllModes, &r, nullptr, nullptr, nullptr);
    const int none = 0;
    EXPECT_EQ(processor.SetLatestStrokes(nullptr, none), -1);
}

// An engine that holds each batch until the test lets it go.
class GatedEngine : public RecognitionEngine {
public:
    std::vector<ShapeRecord> Recognize(const std::vector<StrokeCopy>& strokes) override {
        std::unique_lock lock(fMutex);
        ++fStarted;
        fChanged.notify_all();
        fChanged.wait(lock, [&] { return fOpen; });
        return RecognizeShapes(strokes);
    }
    void WaitStarted(int n) {
        std::unique_lock lock(fMutex);
        fChanged.wait(lock, [&] { return fStarted >= n; });
    }
    void Open() {
        std::lock_guard lock(fMutex);
        fOpen = true;
        fChanged.notify_all();
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    int fStarted = 0;
    bool fOpen = false;
};

TEST(GestureRecognitionProcessor, AResetDropsTheBatchesNotStartedAndLogsThroughTheCallbacks) {
    static std::vector<std::string> logged;
    logged.clear();
    auto engine = std::make_shared<GatedEngine>();
    SetRecognitionEngine(engine);
    Received r;
    {
        ShapeRecognitionProcessorInterface processor(
            kAllModes, &r,
            [](const std::string& g, const std::string& n, const std::string& v) { logged.push_back(g + "/" + n + "=" + v); },
            [](const std::string& g, const std::string& n, const std::string& s, int& handle) {
                logged.push_back(g + "/" + n + "/" + s);
                handle = 7;
            },
            [](int handle, const std::string& k, const std::string& v) {
                logged.push_back(std::to_string(handle) + ":" + k + "=" + v);
            });
        SetRecognitionEngine(nullptr);
        processor.RegisterProcessedStrokeCallBack(&Record);
        auto strokes = Batch({qvh::test::Rectangle(80, 50)});
        auto views = Views(strokes);
        const int one = 1;
        const int running = processor.SetLatestStrokes(views.data(), one);
        engine->WaitStarted(1);
        processor.SetLatestStrokes(views.data(), one);  // queued behind the running one
        processor.ResetProcessor();
        engine->Open();
        r.Wait(1);
        const int after = processor.SetLatestStrokes(views.data(), one);
        r.Wait(2);
        std::lock_guard lock(r.mutex);
        EXPECT_EQ(r.batches, (std::vector<int>{running, after}));
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"Gesture Recognition/Strokes Submitted=1",
                                                "Gesture Recognition/Strokes Submitted=1",
                                                "Gesture Recognition/Processor Reset/Batches", "7:batches=2",
                                                "Gesture Recognition/Strokes Submitted=1"}));
}

// ---- Alignment ----

TEST(GestureRecognitionAlignment, EdgesSnapToTheFeaturesEachObjectOffersWithinTheTolerance) {
    ExistingObject frame;
    frame.flags = kAlignLeftEdge | kAlignRightEdge | kAlignTopEdge | kAlignBottomEdge;
    frame.x = 100;
    frame.y = 100;
    frame.width = 200;
    frame.height = 100;
    ExistingObject centreOnly = frame;
    centreOnly.flags = kAlignHorizontalCentre | kAlignVerticalCentre;
    struct Case {
        const char* name;
        ExistingObject object;
        Rect drawn;
        Rect expected;
    } cases[] = {
        {"left and top snap", frame, {104, 96, 250, 150}, {100, 100, 250, 150}},
        {"a right edge snaps to the object's left edge", frame, {40, 300, 97, 350}, {40, 300, 100, 350}},
        {"beyond the tolerance nothing moves", frame, {110, 300, 250, 350}, {110, 300, 250, 350}},
        {"centres move the shape whole", centreOnly, {153, 400, 253, 450}, {150, 400, 250, 450}},
    };
    for (const Case& c : cases) {
        ShapeRecord shape;
        shape.category = 0;
        shape.data.type = kRectangle;
        shape.data.bounds = c.drawn;
        ShapeCollectionIterator shapes({shape});
        const int count = 1;
        AlignmentInterface(&c.object, count, Rect::FromLeftTopWidthHeight(0, 0, 1000, 1000)).PerformAlignment(shapes);
        const Rect got = shapes.GetAlignedBounds(shapes.Begin());
        EXPECT_FLOAT_EQ(got.minX, c.expected.minX) << c.name;
        EXPECT_FLOAT_EQ(got.minY, c.expected.minY) << c.name;
        EXPECT_FLOAT_EQ(got.maxX, c.expected.maxX) << c.name;
        EXPECT_FLOAT_EQ(got.maxY, c.expected.maxY) << c.name;
        // The shape's own bounds stay as drawn.
        EXPECT_FLOAT_EQ(shapes.GetAttrib(EnumToType::kShape, shapes.Begin()).bounds.minX, c.drawn.minX) << c.name;
    }
    // Lines are not aligned; a shape outside the alignment area is not either.
    ShapeRecord line;
    line.data.type = kLine;
    line.data.bounds = {104, 96, 250, 150};
    ShapeRecord far;
    far.data.type = kRectangle;
    far.data.bounds = {104, 96, 250, 150};
    ShapeCollectionIterator lines({line});
    const int count = 1;
    AlignmentInterface(&frame, count, Rect::FromLeftTopWidthHeight(0, 0, 1000, 1000)).PerformAlignment(lines);
    EXPECT_FLOAT_EQ(lines.GetAlignedBounds(lines.Begin()).minX, 104);
    ShapeCollectionIterator outside({far});
    AlignmentInterface(&frame, count, Rect::FromLeftTopWidthHeight(2000, 2000, 100, 100)).PerformAlignment(outside);
    EXPECT_FLOAT_EQ(outside.GetAlignedBounds(outside.Begin()).minX, 104);
}

TEST(GestureRecognitionCollection, AttributesAnswerOnlyForTheShapesCategory) {
    ShapeRecord text;
    text.category = 1;
    text.data = {kText, {0, 0, 10, 10}, 2, 3};
    text.strokeIDs = {4, 5};
    ShapeCollectionIterator shapes({text});
    auto first = shapes.Begin();
    EXPECT_EQ(first->category, 1);
    EXPECT_EQ(shapes.GetAttrib(EnumToType::kText, first).extra2, 3);
    EXPECT_EQ(shapes.GetAttrib(EnumToType::kShape, first).type, kNoShape);
    const ConsumedStrokes consumed = shapes.GetStrokesConsumedByShape(first);
    ASSERT_EQ(consumed.count, 2);
    EXPECT_EQ(consumed.strokes[1]->id, 5);
    EXPECT_EQ(shapes.GetNext()->index, -1);
}

} // namespace
