#include "render/LayoutDrawPerformanceCounter.h"

#include <algorithm>
#include <cmath>

#include "public/ids/LayoutUIPerformanceMetricIDs.h"

namespace {
// Nothing in the plug-in adds to these yet, so both counters read 0.
uint64_t gFrameCount = 0;
uint64_t gElapsedMs = 1;
uint64_t gSlowFrameCount = 0;
constexpr int32_t kResetCounter = 1;
constexpr double kMaxFramesPerSecond = 60.0;
} // namespace

uint64_t LayoutDrawPerformanceCounterCallback(int32_t what, void* data, PerformanceMetricID id) {
    (void)data;
    if (id == kLayoutSlowDrawFramesCounterID) {
        if (what == kResetCounter) {
            gSlowFrameCount = 0;
            return 0;
        }
        return gSlowFrameCount;
    }
    if (id == kLayoutAverageFPSCounterID) {
        if (what == kResetCounter) {
            gElapsedMs = 1;
            gFrameCount = 0;
            return 0;
        }
        // elapsed is never 0: a reset sets it to 1.
        double fps = std::trunc(static_cast<double>(gFrameCount) * 1000.0 / static_cast<double>(gElapsedMs));
        return static_cast<uint64_t>(std::min(fps, kMaxFramesPerSecond));
    }
    return 0;
}
