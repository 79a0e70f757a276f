#pragma once
// Points and the screen: a point is 1/72 inch, and the application's screen
// resolution for a view is 72 dpi, the resolution of the host's screens,
// until the host offers a screen-resolution interface.
#include "runtime/geometry.h"

class IControlView;

inline constexpr ZQReal kPointsPerInch = 72.0;

inline ZQReal ScreenResolution(IControlView*) { return kPointsPerInch; }
