#include "dense_hairline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace qvh::gfx::detail {

namespace {

// Points closer together than this (device pixels) are one point, and two
// segments between the same such cells are one segment.
constexpr double kCell = 0.5;
// How many of the segments just met a segment is compared with: a path
// that runs back and forth (a zigzag of many points) runs again over the
// segment before the last.
constexpr size_t kRecentSegments = 4;
// Curves are flattened into chords about this long (device pixels).
constexpr double kChord = 1.0;
// Coordinates are clamped to this for the cell keys (far beyond any view).
constexpr double kFar = 1e8;

struct Point {
    double x, y;
};

uint64_t CellOf(const Point& p) {
    const auto cell = [](double v) {
        const double q = std::clamp(v, -kFar, kFar) * (1 / kCell);
        const auto i = static_cast<int32_t>(q);
        return static_cast<uint32_t>(i - (q < i ? 1 : 0));
    };
    return (static_cast<uint64_t>(cell(p.x)) << 32) | cell(p.y);
}

class Rasterizer {
public:
    // Coverage is summed (a line's pieces in one pixel column add up; the
    // same line again is left out above, and overlapping lines saturate as
    // their union does), in steps finer than the coverage's own.
    explicit Rasterizer(HairlineCoverage* out)
        : fOut(out), fSums(static_cast<size_t>(out->stride) * out->height, 0) {}

    // The sums as the coverage's bytes.
    void Finish() {
        for (size_t i = 0; i < fSums.size(); ++i)
            fOut->alpha[i] = static_cast<unsigned char>(std::min<int>(255, (fSums[i] + kScale / 2) / kScale));
    }

    // One subpath at a time: Start, then To for every point.
    void Start(const Point& p) {
        fLast = p;
        fLastCell = CellOf(p);
    }
    void To(const Point& p) {
        const uint64_t cell = CellOf(p);
        if (cell == fLastCell) return;  // within the last point's cell
        const uint64_t a = std::min(cell, fLastCell), b = std::max(cell, fLastCell);
        bool again = false;
        for (const auto& recent : fRecent) again |= recent[0] == a && recent[1] == b;
        fRecent[fNext] = {a, b};
        fNext = (fNext + 1) % kRecentSegments;
        if (!again) Segment(fLast, p);
        fLast = p;
        fLastCell = cell;
    }

private:
    // floor for the coordinates of a view (well within an int).
    static int Floor(double v) {
        const int i = static_cast<int>(v);
        return i - (v < i ? 1 : 0);
    }

    // A one-pixel-wide line from a to b: along its major axis, each pixel
    // column (or row) it crosses takes its cross-section there, a band as
    // high as the line is thick across that axis, spread over the (at most
    // three) pixels of the column by the area each holds.
    void Segment(Point a, Point b) {
        const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
        if (steep) {
            std::swap(a.x, a.y);
            std::swap(b.x, b.y);
        }
        if (b.x < a.x) std::swap(a, b);
        const double dx = b.x - a.x;
        if (dx <= 0) return;
        const double g = (b.y - a.y) / dx;
        const double half = std::sqrt(1 + g * g) / 2;
        // The coverage's columns and rows as the major and minor axis.
        const int majorFrom = steep ? fOut->y0 : fOut->x0, majorTo = majorFrom + (steep ? fOut->height : fOut->width);
        const int minorFrom = steep ? fOut->x0 : fOut->y0, minorTo = minorFrom + (steep ? fOut->width : fOut->height);
        const size_t majorStep = steep ? static_cast<size_t>(fOut->stride) : 1;
        const size_t minorStep = steep ? 1 : static_cast<size_t>(fOut->stride);
        const int first = std::max(majorFrom, Floor(std::max(a.x, double(majorFrom) - 1)));
        const int last = std::min(majorTo - 1, -Floor(-std::min(b.x, double(majorTo) + 1)) - 1);
        uint16_t* sums = fSums.data();
        auto plot = [&](int i, int r, double coverage) {
            if (r < minorFrom || r >= minorTo || coverage <= 0) return;
            uint16_t& sum = sums[static_cast<size_t>(i - majorFrom) * majorStep +
                                 static_cast<size_t>(r - minorFrom) * minorStep];
            sum = static_cast<uint16_t>(std::min(65535, sum + static_cast<int>(coverage * kFull + 0.5)));
        };
        for (int i = first; i <= last; ++i) {
            const double from = std::max(a.x, double(i)), to = std::min(b.x, double(i) + 1);
            const double w = to - from;
            if (w <= 0) continue;
            const double y = a.y + g * ((from + to) / 2 - a.x);
            const double top = y - half, bottom = y + half;
            const int r = Floor(top);
            const double edge = r + 1.0;
            plot(i, r, w * (std::min(bottom, edge) - top));
            if (bottom > edge) {
                plot(i, r + 1, w * (std::min(bottom, edge + 1) - edge));
                if (bottom > edge + 1) plot(i, r + 2, w * (bottom - edge - 1));
            }
        }
    }

    static constexpr int kScale = 16;              // sum steps to a coverage byte
    static constexpr double kFull = 255.0 * kScale;  // a whole pixel

    HairlineCoverage* fOut;
    std::vector<uint16_t> fSums;
    Point fLast{0, 0};
    uint64_t fLastCell = 0;
    std::array<std::array<uint64_t, 2>, kRecentSegments> fRecent{};
    size_t fNext = 0;
};

} // namespace

void DenseHairline::Add(double x, double y, bool start) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        fBroken = true;
        return;
    }
    if (start) fStarts.push_back(fPoints.size());
    else ++fSegments;
    fPoints.push_back({x, y});
}

void DenseHairline::MoveTo(const ZQPoint& p) {
    fCurrent = fSubpathStart = {p.x, p.y};
    const ZQPoint d = fToDevice.Transform(p);
    Add(d.x, d.y, true);
    fOpen = true;
}

void DenseHairline::LineTo(const ZQPoint& p) {
    if (!fOpen) MoveTo({fCurrent.x, fCurrent.y});
    fCurrent = {p.x, p.y};
    const ZQPoint d = fToDevice.Transform(p);
    Add(d.x, d.y, false);
}

void DenseHairline::CurveTo(const ZQPoint& c1, const ZQPoint& c2, const ZQPoint& p) {
    if (!fOpen) MoveTo({fCurrent.x, fCurrent.y});
    const ZQPoint p0 = fToDevice.Transform(ZQPoint{fCurrent.x, fCurrent.y}), p1 = fToDevice.Transform(c1),
                  p2 = fToDevice.Transform(c2), p3 = fToDevice.Transform(p);
    const double length = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                          std::hypot(p3.x - p2.x, p3.y - p2.y);
    const int steps = std::isfinite(length) ? static_cast<int>(std::clamp(std::ceil(length / kChord), 1.0, 4096.0)) : 1;
    for (int s = 1; s <= steps; ++s) {
        const double t = double(s) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        Add(a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y, false);
    }
    fCurrent = {p.x, p.y};
}

void DenseHairline::ClosePath() {
    if (!fOpen) return;
    const ZQPoint d = fToDevice.Transform(ZQPoint{fSubpathStart.x, fSubpathStart.y});
    Add(d.x, d.y, false);
    fCurrent = fSubpathStart;
    fOpen = false;
}

void DenseHairline::Append(const cairo_path_t* path) {
    if (!path || path->status != CAIRO_STATUS_SUCCESS) {
        fBroken = true;
        return;
    }
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO: MoveTo({d[1].point.x, d[1].point.y}); break;
            case CAIRO_PATH_LINE_TO: LineTo({d[1].point.x, d[1].point.y}); break;
            case CAIRO_PATH_CURVE_TO:
                CurveTo({d[1].point.x, d[1].point.y}, {d[2].point.x, d[2].point.y}, {d[3].point.x, d[3].point.y});
                break;
            case CAIRO_PATH_CLOSE_PATH: ClosePath(); break;
        }
    }
}

bool DenseHairline::Rasterize(int x0, int y0, int x1, int y1, HairlineCoverage* out) const {
    if (!out || fBroken || fPoints.empty() || x1 <= x0 || y1 <= y0) return false;
    // The pixels the outline can reach: its points' box and the line's half
    // width with antialiasing.
    double left = fPoints[0].x, right = left, top = fPoints[0].y, bottom = top;
    for (const Point& p : fPoints) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    const auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    const int bx0 = std::max(x0, clampInt(std::floor(left)) - 2), by0 = std::max(y0, clampInt(std::floor(top)) - 2);
    const int bx1 = std::min(x1, clampInt(std::ceil(right)) + 2), by1 = std::min(y1, clampInt(std::ceil(bottom)) + 2);
    if (bx1 <= bx0 || by1 <= by0) return false;
    out->x0 = bx0;
    out->y0 = by0;
    out->width = bx1 - bx0;
    out->height = by1 - by0;
    out->stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, out->width);
    if (out->stride <= 0) return false;
    out->alpha.assign(static_cast<size_t>(out->stride) * out->height, 0);
    Rasterizer rasterizer(out);
    for (size_t s = 0; s < fStarts.size(); ++s) {
        const size_t from = fStarts[s], to = s + 1 < fStarts.size() ? fStarts[s + 1] : fPoints.size();
        rasterizer.Start({fPoints[from].x, fPoints[from].y});
        for (size_t i = from + 1; i < to; ++i) rasterizer.To({fPoints[i].x, fPoints[i].y});
    }
    rasterizer.Finish();
    return true;
}

} // namespace qvh::gfx::detail
