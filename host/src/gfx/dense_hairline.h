#pragma once
// Private to the raster port: hairlines of very many segments (the outline
// of a path of many thousand points) drawn at device resolution. cairo's
// stroker and scan converter take time that grows with the segments and
// their crossings, nearly a second for 100,000 points over a few hundred
// pixels, for a picture no finer than the device's pixels. Such a hairline
// is reduced to what the pixels can show (points closer together than half
// a pixel are one; a segment that runs again over one just drawn is drawn
// once) and its coverage is worked out here, each segment a one-pixel-wide
// line whose cross-section each pixel column (or row, for steep segments)
// takes by area; overlapping segments add up to no more than a whole
// pixel. The port composites the coverage with its paint, under its clip.
#include <cairo.h>

#include <cstddef>
#include <vector>

#include "runtime/geometry.h"

namespace qvh::gfx::detail {

// A hairline of more segments than this is the port's to draw.
constexpr size_t kDenseHairlineSegments = 512;

// Coverage of the device pixels from (x0, y0) on, `width` x `height`, an A8
// image's rows `stride` bytes apart.
struct HairlineCoverage {
    int x0 = 0, y0 = 0, width = 0, height = 0, stride = 0;
    std::vector<unsigned char> alpha;
};

// A hairline outline gathered in device space (curves flattened), then
// rasterized.
class DenseHairline {
public:
    // Points are given in a user space that `userToDevice` maps to device
    // pixels.
    explicit DenseHairline(const ZQMatrix& userToDevice = ZQMatrix{}) : fToDevice(userToDevice) {}

    void MoveTo(const ZQPoint& p);
    void LineTo(const ZQPoint& p);
    void CurveTo(const ZQPoint& c1, const ZQPoint& c2, const ZQPoint& p);
    void ClosePath();
    // Everything of a cairo path (in the device space of this outline's
    // matrix, usually the identity).
    void Append(const cairo_path_t* path);

    // The segments gathered (a curve's chords each count).
    size_t Segments() const { return fSegments; }
    // Whether a point was not finite (nothing is drawn then).
    bool Broken() const { return fBroken; }

    // The coverage within the device pixels [x0, x1) x [y0, y1), limited
    // to the pixels the outline can reach. False when it reaches none of
    // them (nothing to paint). The coverage of a pixel depends on the
    // outline alone, never on the limits: a part drawn again gives the same
    // pixels.
    bool Rasterize(int x0, int y0, int x1, int y1, HairlineCoverage* out) const;

private:
    struct Point {
        double x, y;
    };
    void Add(double x, double y, bool start);

    ZQMatrix fToDevice;
    std::vector<Point> fPoints;       // device space
    std::vector<size_t> fStarts;      // where each subpath begins in fPoints
    Point fCurrent{0, 0}, fSubpathStart{0, 0};  // user space
    bool fOpen = false;
    bool fBroken = false;
    size_t fSegments = 0;
};

} // namespace qvh::gfx::detail
