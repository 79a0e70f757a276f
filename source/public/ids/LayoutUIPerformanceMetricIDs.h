#pragma once
// The performance counters the layout plug-in registers.
#include "ids/id_type.h"

constexpr PerformanceMetricID kLayoutAverageFPSCounterID{123978};
constexpr PerformanceMetricID kLayoutSlowDrawFramesCounterID{123977};
