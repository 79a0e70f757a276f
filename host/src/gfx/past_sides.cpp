#include "gfx/past_sides.h"

#include "cairo_blend.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace qvh::gfx {
namespace {
std::atomic<bool> gPastSides{true};

// --- Coverage kept from one paint to the next ------------------------------
//
// A path reaching past the sides of what it is painted into is painted
// whole, past the sides, so that its pixels do not depend on where the
// surface lies. A scroll draws the uncovered strip, and the next step's
// strip crosses most of the same paths, each moved by whole pixels: their
// coverage is the same, moved. cairo works a path out in fixed point (1/256
// of a pixel), and every step of it (curves flattened, strokes widened,
// rows sampled) depends on differences of points and on the pixel grid, so
// that a path whose fixed-point points all move by whole pixels covers the
// moved pixels to the level. The coverage is worked out once over the
// band's columns and rows, in an A8 surface, and composited into each
// strip as cairo composites the coverage of its own paint: an opaque
// colour (over) blended in with cairo's rounding, any other colour through
// pixman's over with the coverage as the mask, as cairo's span renderers
// do.

// cairo's colour to 16 bits a channel (premultiplied, rounded).
uint16_t ColorShort(double v) { return static_cast<uint16_t>(v * 65535.0 + 0.5); }

struct Coverage {
    std::vector<int64_t> key;   // what shapes it, its points moved to the first one's pixel
    uint64_t hash = 0;
    int x0 = 0, y0 = 0;         // its first pixel, from the first point's pixel
    int width = 0, rows = 0, stride = 0;
    std::unique_ptr<unsigned char[]> alpha;
    size_t Bytes() const { return size_t(stride) * size_t(rows) + key.size() * sizeof(int64_t); }
};

// The most one coverage may hold, and all of them together.
constexpr int64_t kCoveragePixels = int64_t(1) << 22;
constexpr size_t kKeptBytes = size_t(64) << 20;

using CoverageList = std::list<std::shared_ptr<const Coverage>>;
struct Kept {
    std::mutex lock;
    CoverageList latestFirst;
    std::unordered_multimap<uint64_t, CoverageList::iterator> byHash;
    size_t bytes = 0;
    long kept = 0, made = 0;

    void Remove(std::unordered_multimap<uint64_t, CoverageList::iterator>::iterator at) {
        bytes -= (*at->second)->Bytes();
        latestFirst.erase(at->second);
        byHash.erase(at);
    }
};
Kept& TheKept() {
    static auto* kept = new Kept();   // lives as long as the process: draw threads may paint at exit
    return *kept;
}

uint64_t HashOf(const std::vector<int64_t>& key) {
    uint64_t h = 1469598103934665603ull;
    for (int64_t v : key) {
        h ^= static_cast<uint64_t>(v);
        h *= 1099511628211ull;
        h ^= h >> 29;
    }
    return h;
}

int64_t Bits(double v) {
    int64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof v);
    return bits;
}

// The fixed-point value cairo gives a device coordinate (the points of a
// path cairo hands out are fixed-point values already).
int64_t Fixed(double v) { return static_cast<int64_t>(std::nearbyint(v * 256.0)); }

// The key of a paint: what shapes its coverage, with its points moved by
// (-shiftX, -shiftY) whole pixels. False when a point is out of cairo's
// range.
bool KeyOf(cairo_t* attributes, const PastSidesPaint& paint, int64_t shiftX, int64_t shiftY,
           std::vector<int64_t>* key) {
    const cairo_path_t* path = paint.path;
    key->clear();
    key->reserve(static_cast<size_t>(path->num_data) * 2 + 16);
    key->push_back(paint.stroke ? 1 : 0);
    key->push_back(cairo_get_fill_rule(attributes));
    key->push_back(cairo_get_antialias(attributes));
    key->push_back(Bits(cairo_get_tolerance(attributes)));
    if (paint.stroke) {
        key->push_back(cairo_get_line_cap(attributes));
        key->push_back(cairo_get_line_join(attributes));
        key->push_back(Bits(cairo_get_miter_limit(attributes)));
        key->push_back(Bits(paint.lineWidth));
        // The stroke's pen and dashes follow the linear part of its matrix
        // alone (lengths, not places).
        key->push_back(Bits(paint.strokeMatrix.xx));
        key->push_back(Bits(paint.strokeMatrix.yx));
        key->push_back(Bits(paint.strokeMatrix.xy));
        key->push_back(Bits(paint.strokeMatrix.yy));
        key->push_back(paint.dashCount);
        for (int i = 0; i < paint.dashCount; ++i) key->push_back(Bits(paint.dashes[i]));
        if (paint.dashCount > 0) key->push_back(Bits(paint.dashOffset));
    }
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        key->push_back(path->data[i].header.type);
        for (int j = 1; j < path->data[i].header.length; ++j) {
            const double x = path->data[i + j].point.x, y = path->data[i + j].point.y;
            if (!(std::fabs(x) < 1e7 && std::fabs(y) < 1e7)) return false;
            key->push_back(Fixed(x) - shiftX * 256);
            key->push_back(Fixed(y) - shiftY * 256);
        }
    }
    return true;
}

// The coverage of the paint over [left, right) x [rowsFrom, rowsTo),
// worked out by cairo with the paint's own attributes.
std::shared_ptr<Coverage> Rasterize(cairo_t* attributes, const PastSidesPaint& paint, int left, int right,
                                    int rowsFrom, int rowsTo) {
    auto coverage = std::make_shared<Coverage>();
    coverage->width = right - left;
    coverage->rows = rowsTo - rowsFrom;
    coverage->stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, coverage->width);
    if (coverage->stride <= 0) return nullptr;
    const size_t bytes = size_t(coverage->stride) * size_t(coverage->rows);
    coverage->alpha.reset(new (std::nothrow) unsigned char[bytes]);
    if (!coverage->alpha) return nullptr;
    std::memset(coverage->alpha.get(), 0, bytes);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(coverage->alpha.get(), CAIRO_FORMAT_A8,
                                                                   coverage->width, coverage->rows, coverage->stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_set_device_offset(surface, -left, -rowsFrom);
    cairo_t* c = cairo_create(surface);
    CopyPaintAttributes(attributes, c);
    // Opaque over nothing: each pixel's level is its coverage.
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(c, 1, 1, 1, 1);
    cairo_set_line_width(c, paint.lineWidth);
    cairo_set_dash(c, paint.dashes, paint.dashCount, paint.dashOffset);
    cairo_append_path(c, paint.path);
    if (paint.stroke) {
        cairo_set_matrix(c, &paint.strokeMatrix);
        cairo_stroke(c);
    } else {
        cairo_fill(c);
    }
    const bool ok = cairo_status(c) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(c);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return ok ? coverage : nullptr;
}

// The kept coverage of `key` that holds the pixels `hit` (moved by the
// shift), or nil.
std::shared_ptr<const Coverage> KeptFor(Kept& kept, const std::vector<int64_t>& key, uint64_t hash, int64_t shiftX,
                                        int64_t shiftY, const PixelRect& hit) {
    std::lock_guard<std::mutex> guard(kept.lock);
    auto [from, to] = kept.byHash.equal_range(hash);
    for (auto it = from; it != to; ++it) {
        const Coverage& c = **it->second;
        if (c.key != key) continue;
        if (hit.x0 - shiftX < c.x0 || hit.x1 - shiftX > c.x0 + c.width || hit.y0 - shiftY < c.y0 ||
            hit.y1 - shiftY > c.y0 + c.rows)
            return nullptr;   // worked out over other rows or columns: worked out again
        kept.latestFirst.splice(kept.latestFirst.begin(), kept.latestFirst, it->second);
        ++kept.kept;
        return *it->second;
    }
    return nullptr;
}

void Keep(Kept& kept, std::shared_ptr<const Coverage> coverage) {
    std::lock_guard<std::mutex> guard(kept.lock);
    ++kept.made;
    // It takes the place of one kept for the same paint.
    auto [from, to] = kept.byHash.equal_range(coverage->hash);
    for (auto it = from; it != to; ++it)
        if ((*it->second)->key == coverage->key) {
            kept.Remove(it);
            break;
        }
    kept.latestFirst.push_front(coverage);
    kept.byHash.emplace(coverage->hash, kept.latestFirst.begin());
    kept.bytes += coverage->Bytes();
    while (kept.bytes > kKeptBytes && kept.latestFirst.size() > 1) {
        const Coverage* oldest = kept.latestFirst.back().get();
        auto [a, b] = kept.byHash.equal_range(oldest->hash);
        for (auto it = a; it != b; ++it)
            if (it->second->get() == oldest) {
                kept.Remove(it);
                break;
            }
    }
}

} // namespace

bool PaintsPastSurfaceSides() { return gPastSides.load(std::memory_order_relaxed); }
void SetPaintsPastSurfaceSides(bool on) { gPastSides.store(on, std::memory_order_relaxed); }

void CopyPaintAttributes(cairo_t* from, cairo_t* to) {
    cairo_set_operator(to, cairo_get_operator(from));
    cairo_set_antialias(to, cairo_get_antialias(from));
    cairo_set_tolerance(to, cairo_get_tolerance(from));
    cairo_set_line_cap(to, cairo_get_line_cap(from));
    cairo_set_line_join(to, cairo_get_line_join(from));
    cairo_set_miter_limit(to, cairo_get_miter_limit(from));
    cairo_set_fill_rule(to, cairo_get_fill_rule(from));
    cairo_set_source(to, cairo_get_source(from));
}

bool PaintThroughKeptCoverage(cairo_t* attributes, const PastSidesPaint& paint, const PixelRect& reach,
                              unsigned char* pixels, int stride, int originX, int originY, const PixelRect& hit) {
    if (!attributes || !paint.path || paint.path->status != CAIRO_STATUS_SUCCESS || paint.path->num_data < 2 ||
        !pixels || (paint.dashCount > 0 && !paint.dashes))
        return false;
    if (cairo_get_operator(attributes) != CAIRO_OPERATOR_OVER) return false;
    const cairo_antialias_t antialias = cairo_get_antialias(attributes);
    if (antialias != CAIRO_ANTIALIAS_DEFAULT && antialias != CAIRO_ANTIALIAS_GRAY) return false;
    cairo_pattern_t* source = cairo_get_source(attributes);
    double red = 0, green = 0, blue = 0, alpha = 0;
    if (cairo_pattern_get_type(source) != CAIRO_PATTERN_TYPE_SOLID ||
        cairo_pattern_get_rgba(source, &red, &green, &blue, &alpha) != CAIRO_STATUS_SUCCESS)
        return false;
    if (hit.x0 < reach.x0 || hit.x1 > reach.x1 || hit.y0 < reach.y0 || hit.y1 > reach.y1) return false;
    if (hit.x1 <= hit.x0 || hit.y1 <= hit.y0) return true;   // nothing of it to paint
    // All of the path's rows where they are few enough (any band of them
    // then finds the coverage), else the hit's (a path painted as a polygon
    // gives the same pixels wherever its rows are cut).
    const int left = reach.x0, right = reach.x1;
    int rowsFrom = reach.y0, rowsTo = reach.y1;
    if (int64_t(right - left) * (rowsTo - rowsFrom) > kCoveragePixels) rowsFrom = hit.y0, rowsTo = hit.y1;
    if (int64_t(right - left) * (rowsTo - rowsFrom) > kCoveragePixels) return false;

    // The whole pixel of the path's first point: the key's points and the
    // coverage's pixels are counted from it.
    const cairo_path_data_t& first = paint.path->data[1];
    if (!(std::fabs(first.point.x) < 1e7 && std::fabs(first.point.y) < 1e7)) return false;
    const int64_t shiftX = static_cast<int64_t>(std::floor(first.point.x));
    const int64_t shiftY = static_cast<int64_t>(std::floor(first.point.y));
    std::vector<int64_t> key;
    if (!KeyOf(attributes, paint, shiftX, shiftY, &key)) return false;
    const uint64_t hash = HashOf(key);

    Kept& kept = TheKept();
    std::shared_ptr<const Coverage> coverage = KeptFor(kept, key, hash, shiftX, shiftY, hit);
    if (!coverage) {
        std::shared_ptr<Coverage> made = Rasterize(attributes, paint, left, right, rowsFrom, rowsTo);
        if (!made) return false;
        made->key = std::move(key);
        made->hash = hash;
        made->x0 = static_cast<int>(left - shiftX);
        made->y0 = static_cast<int>(rowsFrom - shiftY);
        coverage = made;
        Keep(kept, coverage);
    }

    // The coverage's pixel under the hit's first pixel.
    const int cx = static_cast<int>(hit.x0 - shiftX - coverage->x0);
    const int cy = static_cast<int>(hit.y0 - shiftY - coverage->y0);
    const int width = hit.x1 - hit.x0, rows = hit.y1 - hit.y0;
    const uint16_t a16 = ColorShort(alpha);
    const uint16_t r16 = ColorShort(red * alpha), g16 = ColorShort(green * alpha), b16 = ColorShort(blue * alpha);
    unsigned char* target = pixels + size_t(hit.y0 - originY) * size_t(stride) + size_t(hit.x0 - originX) * 4;
    if (a16 >= 0xff00) {
        // An opaque colour over: cairo fills the pixels it covers wholly and
        // blends the others in. By hand, not through pixman, whose rounding
        // gives other bytes (cairo_blend.h, bench/blend_bench.cpp).
        const uint32_t paintPixel = (uint32_t(a16 >> 8) << 24) | (uint32_t(r16 >> 8) << 16) |
                                    (uint32_t(g16 >> 8) << 8) | uint32_t(b16 >> 8);
        const unsigned char* mask = coverage->alpha.get() + size_t(cy) * size_t(coverage->stride) + size_t(cx);
        for (int y = 0; y < rows; ++y) {
            const unsigned char* m = mask + size_t(y) * size_t(coverage->stride);
            uint32_t* d = reinterpret_cast<uint32_t*>(target + size_t(y) * size_t(stride));
            int x = 0;
            // Eight levels at a time where they are all nothing or all full
            // (most of a stroke's band, most of a fill's inside).
            for (; x + 8 <= width; x += 8) {
                uint64_t eight = 0;
                std::memcpy(&eight, m + x, sizeof eight);
                if (eight == 0) continue;
                if (eight == ~uint64_t(0)) {
                    for (int i = 0; i < 8; ++i) d[x + i] = paintPixel;
                    continue;
                }
                for (int i = x; i < x + 8; ++i) {
                    const uint32_t level = m[i];
                    if (level != 0)
                        d[i] = level == 255 ? paintPixel : detail::BlendOpaqueAsCairo(paintPixel, level, d[i]);
                }
            }
            for (; x < width; ++x) {
                const uint32_t level = m[x];
                if (level != 0) d[x] = level == 255 ? paintPixel : detail::BlendOpaqueAsCairo(paintPixel, level, d[x]);
            }
        }
        return true;
    }
    // Any other colour: over, with the coverage as the mask.
    pixman_color_t color{r16, g16, b16, a16};
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    pixman_image_t* maskImage =
        pixman_image_create_bits(PIXMAN_a8, coverage->width, coverage->rows,
                                 reinterpret_cast<uint32_t*>(coverage->alpha.get()), coverage->stride);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, rows, reinterpret_cast<uint32_t*>(target), stride);
    const bool ok = solid && maskImage && dst;
    if (ok) pixman_image_composite32(PIXMAN_OP_OVER, solid, maskImage, dst, 0, 0, cx, cy, 0, 0, width, rows);
    if (solid) pixman_image_unref(solid);
    if (maskImage) pixman_image_unref(maskImage);
    if (dst) pixman_image_unref(dst);
    return ok;
}

KeptCoverageCounts KeptCoverageCountsSoFar() {
    Kept& kept = TheKept();
    std::lock_guard<std::mutex> guard(kept.lock);
    return {kept.kept, kept.made};
}

void ForgetKeptCoverage() {
    Kept& kept = TheKept();
    std::lock_guard<std::mutex> guard(kept.lock);
    kept.latestFirst.clear();
    kept.byHash.clear();
    kept.bytes = 0;
}

} // namespace qvh::gfx
