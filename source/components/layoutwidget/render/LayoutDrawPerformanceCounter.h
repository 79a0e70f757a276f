#pragma once
// The layout view's draw statistics, as the host's performance counters read them.
#include <cstdint>
#include "ids/id_type.h"

// what 1 resets the counter's accumulators and answers 0; anything else reads:
// kLayoutSlowDrawFramesCounterID the slow-frame count, kLayoutAverageFPSCounterID the average frame rate capped at 60;
// every other ID answers 0.
uint64_t LayoutDrawPerformanceCounterCallback(int32_t what, void* data, PerformanceMetricID id);
