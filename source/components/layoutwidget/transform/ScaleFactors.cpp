#include "transform/ScaleFactors.h"

#include <array>
#include <cmath>
#include <limits>

#include "runtime/geometry_ops.h"
#include "runtime/transform_geometry.h"

namespace transform {

namespace {
constexpr ZQReal kTol = 1e-8;

ZQReal Sign(ZQReal v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

ZQReal Distance(const ZQPoint& a, const ZQPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A factor too near 0 flattens what it scales: kept at the smallest, on
// its own side of 0.
ZQReal KeepAwayFromZero(ZQReal f) {
    if (std::fabs(f) <= kSmallestFactor + 1e-8) return f < -kTol ? -kSmallestFactor : kSmallestFactor;
    return f;
}

ZQReal SnapTo(ZQReal f, ZQReal step) { return step > 0 ? std::floor(f / step + 0.5) * step : f; }
} // namespace

ZQReal ScaleStepForDistance(ZQReal distance) {
    struct Rung {
        ZQReal below, step;
    };
    static constexpr std::array<Rung, 5> kLadder{
        {{29.99999999, 0.1}, {79.99999999, 0.05}, {199.99999999, 0.01}, {599.99999999, 0.005}, {1499.99999999, 0.001}}};
    for (const Rung& rung : kLadder)
        if (distance < rung.below) return rung.step;
    return 0.0001;
}

ScaleFactors ComputeScaleFactorsFor(const ScaleFactorInput& in) {
    ScaleFactors out;
    const ZQMatrix inv = in.frame.Inverse();
    const ZQPoint F = inv.Transform(in.fixed);
    ZQPoint S = inv.Transform(in.start);
    ZQPoint P = inv.Transform(in.pointer);

    // Axis locks, measured in window pixels from the start point.
    {
        const ZQPoint a = in.frame.Transform(Geometry::NearestPointOnRay(F, ZQPoint{1, 0}, S));
        const ZQPoint b = in.frame.Transform(Geometry::NearestPointOnRay(F, ZQPoint{0, 1}, S));
        const ZQPoint startWindow = in.toWindow.Transform(in.start);
        const ZQReal dA = Distance(startWindow, in.toWindow.Transform(a));
        const ZQReal dB = Distance(startWindow, in.toWindow.Transform(b));
        if (dA < dB - kTol && dA < kAxisLockDistance) {
            out.horizontalOnly = true;
            S.y = F.y;
        } else if (dB < kAxisLockDistance) {
            out.verticalOnly = true;
            S.x = F.x;
        }
    }

    // The frame size of one window pixel at the start point.
    ZQReal pixelWidth = 0, pixelHeight = 0;
    {
        const ZQMatrix windowToFrame = in.toWindow.Inverse() * inv;
        const ZQPoint w = in.toWindow.Transform(in.start);
        const ZQPoint corners[4] = {windowToFrame.Transform(w), windowToFrame.Transform(ZQPoint{w.x + 1, w.y}),
                                    windowToFrame.Transform(ZQPoint{w.x, w.y + 1}),
                                    windowToFrame.Transform(ZQPoint{w.x + 1, w.y + 1})};
        ZQRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const ZQPoint& c : corners) {
            box.left = std::min(box.left, c.x);
            box.right = std::max(box.right, c.x);
            box.top = std::min(box.top, c.y);
            box.bottom = std::max(box.bottom, c.y);
        }
        const ZQReal width = box.Width() > 0 ? box.Width() : 1.0, height = box.Height() > 0 ? box.Height() : 1.0;
        pixelWidth = width;
        pixelHeight = height;
        out.stepX = ScaleStepForDistance(std::fabs(S.x - F.x) / width);
        out.stepY = ScaleStepForDistance(std::fabs(S.y - F.y) / height);
    }

    // Constrain: the pointer onto the nearest line.
    if (in.constrain) {
        struct Line {
            ZQPoint at, dir;
        };
        const ZQPoint mirrored{2 * F.x - S.x, 2 * F.y - S.y};
        const std::array<Line, 6> lines{{{F, S - F},
                                         {F, ZQPoint{S.x - F.x, F.y - S.y}},
                                         {S, ZQPoint{1, 0}},
                                         {S, ZQPoint{0, 1}},
                                         {mirrored, ZQPoint{1, 0}},
                                         {mirrored, ZQPoint{0, 1}}}};
        const size_t count = in.resizeData ? 2 : lines.size();
        size_t closest = count;
        ZQReal best = std::numeric_limits<ZQReal>::max();
        for (size_t i = 0; i < count; ++i) {
            const ZQReal d = Geometry::DistanceToRay(lines[i].at, lines[i].dir, P);
            if (d < best - kTol) {
                best = d;
                closest = i;
            }
        }
        // No line nearer than the largest real: the pointer (not a finite
        // point) stays as it is.
        if (closest != count) {
            const Line& line = lines[closest];
            if (in.resizeData && line.dir.x != 0 && line.dir.y != 0) {
                const ZQPoint v = Geometry::ProjectPointOnRay(line.at, line.dir, P, ZQPoint{0, 1});
                const ZQPoint h = Geometry::ProjectPointOnRay(line.at, line.dir, P, ZQPoint{1, 0});
                P = Distance(v, F) > Distance(h, F) + kTol ? v : h;
            } else {
                P = Geometry::NearestPointOnRay(line.at, line.dir, P);
            }
        }
    }

    // The factors; a start on the fixed point's axis leaves that factor 1.
    // Within a window pixel counts as on it: the press falls on a whole
    // pixel, and a fraction of one would make the factor run wild.
    const bool noX = std::fabs(S.x - F.x) < std::max(kTol, pixelWidth),
               noY = std::fabs(S.y - F.y) < std::max(kTol, pixelHeight);
    out.sx = noX ? 1.0 : (P.x - F.x) / (S.x - F.x);
    out.sy = noY ? 1.0 : (P.y - F.y) / (S.y - F.y);
    if (in.resizeData && in.constrain) {
        if (noX) out.sx = out.sy;
        else if (noY) out.sy = out.sx;
    }
    if (!std::isfinite(out.sx)) out.sx = 1.0;
    if (!std::isfinite(out.sy)) out.sy = 1.0;

    out.sx = KeepAwayFromZero(out.sx);
    out.sy = KeepAwayFromZero(out.sy);

    // One item never gets smaller than its smallest size: the factor is
    // raised to the first step at which it no longer would.
    if (in.smallestSize) {
        const ZQReal W = in.itemsSize.x, H = in.itemsSize.y;
        bool xAdjusted = false;
        if (W > kTol && std::fabs(out.sx) * W < in.smallestSize->x - kTol) {
            out.sx = Sign(out.sx) * std::ceil(in.smallestSize->x / W / out.stepX - 1e-9) * out.stepX;
            if (in.constrain && std::fabs(out.sy - 1) >= kTol) out.sy = Sign(out.sy) * std::fabs(out.sx);
            out.sizeLimited = xAdjusted = true;
        }
        if (H > kTol && std::fabs(out.sy) * H < in.smallestSize->y - kTol) {
            out.sy = Sign(out.sy) * std::ceil(in.smallestSize->y / H / out.stepY - 1e-9) * out.stepY;
            if (in.constrain && std::fabs(out.sx - 1) >= kTol && !xAdjusted) out.sx = Sign(out.sx) * std::fabs(out.sy);
            out.sizeLimited = true;
        }
    }

    if (!in.resizeData) {
        if (out.verticalOnly) out.sx = 1.0;
        else if (out.horizontalOnly) out.sy = 1.0;
    }

    if (!out.sizeLimited) {
        const bool proportional = std::fabs(std::fabs(out.sx) - std::fabs(out.sy)) < kTol;
        ZQReal gx = out.stepX, gy = out.stepY;
        if (proportional) gx = gy = gy <= gx + kTol ? gy : gx;
        ZQReal nx = out.sx, ny = out.sy;
        if (!in.resizeData || in.pathPoints) {
            nx = SnapTo(out.sx, gx);
            ny = SnapTo(out.sy, gy);
        } else if ((in.modifiers & 3u) == 0) {
            // A handle's resize snaps the items' resulting scale.
            const ZQReal kx = std::hypot(in.frame.a, in.frame.b), ky = std::hypot(in.frame.c, in.frame.d);
            if (std::fabs(std::fabs(out.sx) - 1) >= kTol && kx > 0) nx = SnapTo(kx * out.sx, gx) / kx;
            if (std::fabs(std::fabs(out.sy) - 1) >= kTol && ky > 0) ny = SnapTo(ky * out.sy, gy) / ky;
        }
        if (proportional) {
            if (std::fabs(nx - out.sx) < std::fabs(ny - out.sy) - kTol) ny = Sign(ny == 0 ? out.sy : ny) * std::fabs(nx);
            else nx = Sign(nx == 0 ? out.sx : nx) * std::fabs(ny);
        }
        // Snapping never brings a factor back to 0: it stays the smallest
        // on the side it was dragged to.
        auto kept = [](ZQReal snapped, ZQReal dragged) {
            if (std::fabs(snapped) > kSmallestFactor + 1e-8) return snapped;
            return dragged < -kTol ? -kSmallestFactor : kSmallestFactor;
        };
        out.sx = kept(nx, out.sx);
        out.sy = kept(ny, out.sy);
    }
    return out;
}

} // namespace transform
