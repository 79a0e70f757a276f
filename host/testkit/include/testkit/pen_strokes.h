#pragma once
// Pen strokes as a hand draws them, for the tests of the recognition and of
// the tools built on it: the outlines of the shapes a user sketches, sampled
// as a pen samples them, clean or with a hand's wobble, jitter and overshoot
// (deterministic: the same call gives the same points), scaled as the view's
// zoom scales a gesture in pasteboard units.
#include <cmath>
#include <cstdint>
#include <vector>
#include "testkit/host_hooks.h"

namespace qvh::test {

struct PenPoint {
    double x = 0, y = 0;
};
using PenStroke = std::vector<PenPoint>;

struct PenStyle {
    bool handLike = false;  // wobble, jitter, an overshoot where a shape closes
    double zoom = 1.0;      // the view's zoom: a gesture drawn at 25 % spans four times the units
    int samplesPerSide = 24;
};

namespace pen_detail {

// A small deterministic generator of jitter in [-1, 1].
class Jitter {
public:
    explicit Jitter(uint32_t seed) : fState(seed * 2654435761u + 1) {}
    double Next() {
        fState = fState * 1664525u + 1013904223u;
        return (static_cast<double>(fState >> 8) / static_cast<double>(1u << 24)) * 2.0 - 1.0;
    }

private:
    uint32_t fState;
};

// Walks the polyline `corners` (closed when asked), sampling each side and
// disturbing the points as a hand would; the result is in view units scaled
// to pasteboard units by the zoom, about `origin`.
inline PenStroke Trace(const std::vector<PenPoint>& corners, bool closed, const PenStyle& style, uint32_t seed,
                       PenPoint origin = {100, 100}) {
    PenStroke out;
    Jitter jitter(seed);
    double size = 0;
    for (const PenPoint& a : corners)
        for (const PenPoint& b : corners) size = std::max(size, std::hypot(a.x - b.x, a.y - b.y));
    std::vector<PenPoint> path = corners;
    if (closed) path.push_back(corners.front());
    // A hand closes a shape a little past where it started.
    if (closed && style.handLike && path.size() > 2) {
        const PenPoint a = path[0], b = path[1];
        path.push_back({a.x + 0.06 * (b.x - a.x), a.y + 0.06 * (b.y - a.y)});
    }
    const double wobble = style.handLike ? 0.012 * size : 0.0;
    const double noise = style.handLike ? 0.004 * size : 0.0;
    double walked = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const PenPoint a = path[i], b = path[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double nx = length > 0 ? -(b.y - a.y) / length : 0, ny = length > 0 ? (b.x - a.x) / length : 0;
        for (int s = 0; s < style.samplesPerSide; ++s) {
            const double t = static_cast<double>(s) / style.samplesPerSide;
            const double along = walked + t * length;
            const double off = wobble * std::sin(along / (0.21 * size + 1e-9)) + noise * jitter.Next();
            out.push_back({a.x + t * (b.x - a.x) + off * nx, a.y + t * (b.y - a.y) + off * ny});
        }
        walked += length;
    }
    out.push_back(path.back());
    for (PenPoint& p : out) p = {origin.x + p.x / style.zoom, origin.y + p.y / style.zoom};
    return out;
}

} // namespace pen_detail

// The shapes, in view units: a rectangle w x h from its top edge's middle; an
// ellipse; triangles by where the apex points (0 up, 1 down, 2 left, 3 right)
// or by the corner with the right angle (0 bottom left, 1 bottom right, 2 top
// left, 3 top right); a regular polygon; a line; a scribble; lines of text.
inline PenStroke Rectangle(double w, double h, const PenStyle& style = {}, PenPoint origin = {100, 100}) {
    return pen_detail::Trace({{w / 2, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}}, true, style, 11, origin);
}

inline PenStroke Ellipse(double w, double h, const PenStyle& style = {}, PenPoint origin = {100, 100}) {
    std::vector<PenPoint> around;
    const int n = 64;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n - M_PI / 2;
        around.push_back({w / 2 + w / 2 * std::cos(a), h / 2 + h / 2 * std::sin(a)});
    }
    PenStyle fine = style;
    fine.samplesPerSide = 2;
    return pen_detail::Trace(around, true, fine, 12, origin);
}

inline PenStroke ApexTriangle(int apex, double w, double h, const PenStyle& style = {}, PenPoint origin = {100, 100}) {
    std::vector<PenPoint> c;
    switch (apex) {
        case 0: c = {{w / 2, 0}, {w, h}, {0, h}}; break;
        case 1: c = {{0, 0}, {w, 0}, {w / 2, h}}; break;
        case 2: c = {{0, h / 2}, {w, 0}, {w, h}}; break;
        default: c = {{0, 0}, {w, h / 2}, {0, h}}; break;
    }
    return pen_detail::Trace(c, true, style, 13 + apex, origin);
}

inline PenStroke RightTriangle(int corner, double w, double h, const PenStyle& style = {},
                               PenPoint origin = {100, 100}) {
    std::vector<PenPoint> c;
    switch (corner) {
        case 0: c = {{0, 0}, {w, h}, {0, h}}; break;
        case 1: c = {{w, 0}, {w, h}, {0, h}}; break;
        case 2: c = {{0, 0}, {w, 0}, {0, h}}; break;
        default: c = {{0, 0}, {w, 0}, {w, h}}; break;
    }
    return pen_detail::Trace(c, true, style, 17 + corner, origin);
}

inline PenStroke RegularPolygon(int sides, double radius, const PenStyle& style = {}, PenPoint origin = {100, 100}) {
    std::vector<PenPoint> c;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * M_PI * i / sides - M_PI / 2;
        c.push_back({radius + radius * std::cos(a), radius + radius * std::sin(a)});
    }
    return pen_detail::Trace(c, true, style, 23 + sides, origin);
}

inline PenStroke Line(PenPoint from, PenPoint to, const PenStyle& style = {}, PenPoint origin = {100, 100}) {
    return pen_detail::Trace({from, to}, false, style, 31, origin);
}

// Back and forth `legs` times across a width, drifting down.
inline PenStroke Scribble(double w, double h, int legs = 6, const PenStyle& style = {}, PenPoint origin = {100, 100}) {
    std::vector<PenPoint> c;
    for (int i = 0; i <= legs; ++i) c.push_back({i % 2 ? w : 0.0, h * i / legs});
    PenStyle sparse = style;
    sparse.samplesPerSide = 12;
    return pen_detail::Trace(c, false, sparse, 37, origin);
}

// One wavy stroke per line, as cursive writing: `lines` lines of `width`
// units, `height` high, `pitch` apart.
inline std::vector<PenStroke> TextLines(int lines, double width = 180, double height = 14, double pitch = 28,
                                        const PenStyle& style = {}, PenPoint origin = {100, 100}) {
    std::vector<PenStroke> out;
    for (int l = 0; l < lines; ++l) {
        std::vector<PenPoint> c;
        const int waves = static_cast<int>(width / 9);
        for (int i = 0; i <= waves; ++i) c.push_back({width * i / waves, l * pitch + (i % 2 ? 0.0 : height)});
        PenStyle sparse = style;
        sparse.samplesPerSide = 4;
        out.push_back(pen_detail::Trace(c, false, sparse, 41 + l, origin));
    }
    return out;
}

} // namespace qvh::test
