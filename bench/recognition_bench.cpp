// recognition_bench: the latency of the pen's shape recognition, from the
// hand-over of a gesture's strokes (SetLatestStrokes) to the run of the task
// that carries the result on the main thread, through the recognition
// library's worker and the host's main-thread dispatcher as the session's
// shape recognizer uses them.
//
// - one hand-drawn stroke of 2,000 points (an ellipse): goal at most 5 ms;
// - a gesture of 20 strokes and 5,000 points (rectangles, ellipses,
//   triangles and lines): goal at most 20 ms.
// Median and worst of 100 runs each.
//
//   recognition_bench [--runs N]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_stats.h"
#include "host/host.h"
#include "recognition/gesture_recognition.h"
#include "runtime/event_loop.h"
#include "runtime/main_thread_queue.h"
#include "testkit/pen_strokes.h"
#include "testkit/host_hooks.h"

namespace {

namespace GR = GestureRecognition;
using bench_stats::Clock;

// `count` points along `pen`, evenly by index (the pen's own points repeated
// in their order when it has fewer, as a slow hand samples more).
std::vector<GR::StrokePoint> Sampled(const qvh::test::PenStroke& pen, size_t count) {
    std::vector<GR::StrokePoint> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * (pen.size() - 1) / (count - 1);
        const size_t a = static_cast<size_t>(at);
        const size_t b = std::min(a + 1, pen.size() - 1);
        const double t = at - a;
        points.emplace_back(static_cast<float>(pen[a].x + t * (pen[b].x - pen[a].x)),
                            static_cast<float>(pen[a].y + t * (pen[b].y - pen[a].y)), i * 0.004);
    }
    return points;
}

struct Gesture {
    std::vector<std::vector<GR::StrokePoint>> points;
    std::vector<GR::Stroke> views;
    size_t Points() const {
        size_t n = 0;
        for (const auto& p : points) n += p.size();
        return n;
    }
};

Gesture Make(const std::vector<qvh::test::PenStroke>& pens, size_t pointsEach) {
    Gesture g;
    for (const auto& pen : pens) g.points.push_back(Sampled(pen, pointsEach));
    for (size_t i = 0; i < g.points.size(); ++i) {
        GR::Stroke v;
        v.points = g.points[i].data();
        v.count = static_cast<int32_t>(g.points[i].size());
        v.id = static_cast<int32_t>(i + 1);
        v.ended = true;
        v.valid = 1;
        g.views.push_back(v);
    }
    return g;
}

// The result's task, as the recognizer's: run on the main thread.
class ResultTask : public Dispatcher::Task {
public:
    explicit ResultTask(std::atomic<bool>* ran) : fRan(ran) {}
    void Run() override { fRan->store(true); }

private:
    std::atomic<bool>* fRan;
};

struct Context {
    std::shared_ptr<Dispatcher> dispatcher;
    std::atomic<bool> ran{false};
    std::atomic<size_t> shapes{0};
};

void OnProcessed(GR::GRSmartPtr<GR::ShapeCollectionIterator> result, const int&, void* context) {
    auto* c = static_cast<Context*>(context);
    size_t count = 0;
    for (auto s = result->Begin(); s->index != -1; s = result->GetNext())
        if (s->category != static_cast<int32_t>(GR::EnumToType::kInk)) ++count;
    c->shapes = count;
    c->dispatcher->ScheduleTask(std::make_shared<ResultTask>(&c->ran), 1);
}

struct Figures {
    double median = 0, worst = 0;
    size_t shapes = 0;
};

Figures Measure(qvh::Host& host, const Gesture& gesture, int runs) {
    Context context;
    context.dispatcher = Dispatcher::Create(0);
    GR::ShapeRecognitionProcessorInterface processor(GR::kAllModes, &context, nullptr, nullptr, nullptr);
    processor.RegisterProcessedStrokeCallBack(&OnProcessed);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        context.ran = false;
        const auto start = Clock::now();
        const int count = static_cast<int>(gesture.views.size());
        processor.SetLatestStrokes(gesture.views.data(), count);
        while (!context.ran.load()) host.GetEventLoop().Step();
        times.push_back(bench_stats::Ms(Clock::now() - start));
    }
    return {bench_stats::Percentile(times, 0.5), bench_stats::Percentile(times, 1.0), context.shapes.load()};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 100;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);

    const qvh::test::PenStyle hand{true, 1.0};
    const Gesture stroke = Make({qvh::test::Ellipse(300, 200, hand)}, 2000);
    std::vector<qvh::test::PenStroke> pens;
    for (int i = 0; i < 20; ++i) {
        const qvh::test::PenPoint at{100.0 + (i % 5) * 250, 100.0 + (i / 5) * 250};
        switch (i % 4) {
            case 0: pens.push_back(qvh::test::Rectangle(180, 120, hand, at)); break;
            case 1: pens.push_back(qvh::test::Ellipse(160, 140, hand, at)); break;
            case 2: pens.push_back(qvh::test::ApexTriangle(i % 3, 150, 130, hand, at)); break;
            default: pens.push_back(qvh::test::Line({0, 0}, {200, 40}, hand, at)); break;
        }
    }
    const Gesture gesture = Make(pens, 250);

    const Figures one = Measure(host, stroke, runs);
    const Figures many = Measure(host, gesture, runs);
    std::printf("recognition, from SetLatestStrokes to the result's task on the main thread (%d runs):\n", runs);
    std::printf("  one stroke of %zu points:          median %.3f ms, worst %.3f ms (goal: at most 5 ms), %zu shape\n",
                stroke.Points(), one.median, one.worst, one.shapes);
    std::printf("  %zu strokes of %zu points together: median %.3f ms, worst %.3f ms (goal: at most 20 ms), %zu shapes\n",
                gesture.views.size(), gesture.Points(), many.median, many.worst, many.shapes);
    return 0;
}
