#pragma once
// Cutting the area of a banded draw into horizontal bands, and placing a band
// on the rows of the bitmap it draws into. Pure functions: no host, no
// document, no threads.
//
// Every band of a draw draws all spreads of the draw over the full width of
// the view's offscreen, so two bands that share a row would draw that row
// twice (compositing it twice, and from two threads at once). Bands are
// therefore cut so that they never share a window row, and placed on device
// rows so that neighbouring bands never share a device row; together they
// cover exactly the rows that are to be redrawn.
#include <cstdint>
#include <vector>

#include "doc/uid.h"
#include "win/windows.h"

// A band: the spread it was cut for and its rectangle in window pixels of the
// view (left and top inside, right and bottom outside).
struct LayoutBand {
    UIDRef spread;
    RECT rect;
    friend bool operator==(const LayoutBand&, const LayoutBand&) = default;
};

// A spread's bounds in window pixels of the view.
struct LayoutSpreadArea {
    UIDRef spread;
    RECT bounds;
};

// Areas narrower than this many pixels per band stay one band.
constexpr int32_t kLayoutMinBandHeight = 10;
// A draw whose dirty box is narrower than this many pixels (the strip a
// sideways scroll step uncovers) is one band per area, drawn on the main
// thread, whatever the draw flags.
constexpr int32_t kLayoutNarrowDrawWidth = 128;

// The bands of a draw, in order.
//
// Each spread area that meets `dirtyBox` gives its intersection with the box,
// grown by one pixel on every side. Intersections that share rows (spreads
// side by side, or closer than two pixels) are joined into one area, which
// keeps the place and the spread of the earliest of them; the others keep
// their list order. With `multiThreaded` false every area is one band. Else
// an area h rows high is cut into N = max(bandCount, 1) bands of h / N rows,
// the last one taking the remainder, unless h / N is below
// kLayoutMinBandHeight, when it stays one band.
std::vector<LayoutBand> CutLayoutBands(const RECT& dirtyBox, const std::vector<LayoutSpreadArea>& spreads,
                                       uint32_t bandCount, bool multiThreaded);

// The rows of a bitmap that a band draws into.
struct LayoutBandRows {
    int32_t top = 0;
    int32_t bottom = 0;
    // No row of the band lies on the bitmap: top and bottom are then the
    // bitmap's first row (top) and the row after it, the one-pixel area the
    // imaging library needs for an image, and nothing is to be drawn there.
    bool empty = false;
    friend bool operator==(const LayoutBandRows&, const LayoutBandRows&) = default;
};

// The device rows of the window rows [top, bottom) at `scale` device pixels
// per window pixel, kept within the bitmap rows [bitmapTop, bitmapBottom).
//
// Both edges go to the nearest device row (halves upwards), so a row boundary
// that two neighbouring bands share lands on the same device row for both and
// their rows neither overlap nor leave a gap, at any scale.
LayoutBandRows LayoutBandDeviceRows(int32_t top, int32_t bottom, float scale, int32_t bitmapTop,
                                    int32_t bitmapBottom);

// The device row of a window row edge at `scale` (nearest, halves upwards).
int32_t LayoutDeviceRowEdge(int32_t windowEdge, float scale);
