#pragma once
// The layout plug-in's plug-in ID, boss classes and other IDs.
#include "ids/id_type.h"

constexpr PluginID kLayoutUIPluginID{118785};

constexpr ClassID kAltTextOverlayAdornmentBoss{118980};
constexpr ClassID kSelectionPillAdornmentBoss{123406};

constexpr PerformanceMetricID kLayoutAverageFPSCounterID{123978};
constexpr PerformanceMetricID kLayoutSlowDrawFramesCounterID{123977};
