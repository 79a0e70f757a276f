// blend_bench: the host's hand-written blends of an opaque colour against
// pixman doing the same, on the same pixels, checked byte for byte.
//
// Two blends are hand-written in the host's painters:
// - over a kept coverage mask (the paths painted past a surface's sides):
//   the mask's levels blended into the rows, eight levels at a time passed
//   over or filled where they are all nothing or all full; against pixman's
//   composite of the solid colour through the same mask;
// - over a coverage worked out pixel by pixel (the raster port's rectangle
//   rims and frames, their columns times their rows): the level computed and
//   blended in one pass; against the levels written into a row of an A8 mask
//   and that row composited by pixman.
// Each on a stroke-like band (a rim one or two pixels wide round boxes,
// mostly nothing) and a fill-like one (a large inside with its edges).
// Printed: nanoseconds per pixel of each, the ratio, and whether the bytes
// are the same. A hand-written blend is kept only where it is at least 1.5
// times as fast with the same bytes, or where pixman cannot give the bytes
// the pictures must have: cairo's own span compositing, whose pixels the
// painters match, rounds each weighed channel as (x * w + 0x7f) / 255 where
// pixman rounds to the nearest, so pixman's bytes differ by one here and
// there (--show prints the first such pixel).
//
//   blend_bench [--width N] [--rows N] [--repeat N] [--show]
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "src/gfx/cairo_blend.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int width = 1920;
    int rows = 256;
    int repeat = 40;
    bool show = false;   // the first pixel where the two differ
};

// A mask of levels: boxes' rims (`rim` pixels wide, antialiased) or their
// insides too.
std::vector<uint8_t> MakeMask(int width, int rows, bool filled) {
    std::vector<uint8_t> mask(static_cast<size_t>(width) * rows, 0);
    std::mt19937 random(7);
    for (int box = 0; box < width * rows / 4000; ++box) {
        const int w = 20 + static_cast<int>(random() % 120), h = 10 + static_cast<int>(random() % 100);
        const int x0 = static_cast<int>(random() % std::max(1, width - w)), y0 = static_cast<int>(random() % std::max(1, rows - h));
        for (int y = y0; y < y0 + h && y < rows; ++y)
            for (int x = x0; x < x0 + w && x < width; ++x) {
                const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                const bool inside = !edge && (filled || x == x0 + 1 || y == y0 + 1 || x == x0 + w - 2 || y == y0 + h - 2);
                uint8_t& m = mask[static_cast<size_t>(y) * width + x];
                if (edge) m = std::max<uint8_t>(m, static_cast<uint8_t>(40 + random() % 200));
                else if (inside) m = 255;
            }
    }
    return mask;
}

std::vector<uint32_t> MakePixels(int width, int rows) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * rows);
    std::mt19937 random(11);
    for (uint32_t& p : pixels) p = 0xff000000u | (random() & 0x00ffffffu);
    return pixels;
}

constexpr uint32_t kPaint = 0xff2050c0;

// The kept-coverage painter's loop (past_sides.cpp), as it stands.
void HandOverMask(const std::vector<uint8_t>& mask, std::vector<uint32_t>& pixels, int width, int rows) {
    for (int y = 0; y < rows; ++y) {
        const uint8_t* m = mask.data() + static_cast<size_t>(y) * width;
        uint32_t* d = pixels.data() + static_cast<size_t>(y) * width;
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, m + x, sizeof eight);
            if (eight == 0) continue;
            if (eight == ~uint64_t(0)) {
                for (int i = 0; i < 8; ++i) d[x + i] = kPaint;
                continue;
            }
            for (int i = x; i < x + 8; ++i)
                if (m[i] != 0) d[i] = m[i] == 255 ? kPaint : qvh::gfx::detail::BlendOpaqueAsCairo(kPaint, m[i], d[i]);
        }
        for (; x < width; ++x)
            if (m[x] != 0) d[x] = m[x] == 255 ? kPaint : qvh::gfx::detail::BlendOpaqueAsCairo(kPaint, m[x], d[x]);
    }
}

void PixmanOverMask(std::vector<uint8_t>& mask, std::vector<uint32_t>& pixels, int width, int rows) {
    pixman_color_t color{0x2020, 0x5050, 0xc0c0, 0xffff};
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    pixman_image_t* m = pixman_image_create_bits(PIXMAN_a8, width, rows, reinterpret_cast<uint32_t*>(mask.data()), width);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, rows, pixels.data(), width * 4);
    pixman_image_composite32(PIXMAN_OP_OVER, solid, m, d, 0, 0, 0, 0, 0, 0, width, rows);
    pixman_image_unref(solid);
    pixman_image_unref(m);
    pixman_image_unref(d);
}

// The raster port's loops work each level out from a column's and a row's
// cover; here the levels come from the mask through the same formula's
// inverse so that both sides blend the same levels.
int32_t CoverOf(uint8_t level) { return static_cast<int32_t>(level) * 2 * 256 * 15 / 255 / 2; }
uint32_t LevelOf(int32_t area) {
    const int32_t a2 = 2 * area;
    return a2 <= 0 ? 0 : static_cast<uint32_t>((a2 + (a2 << 4) + 256) >> 9);
}

void HandComputed(const std::vector<int32_t>& areas, std::vector<uint32_t>& pixels, int width, int rows) {
    for (int y = 0; y < rows; ++y) {
        const int32_t* line = areas.data() + static_cast<size_t>(y) * width;
        uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = LevelOf(line[x]);
            if (alpha == 0) continue;
            row[x] = alpha >= 255 ? kPaint : qvh::gfx::detail::BlendOpaqueAsCairo(kPaint, alpha, row[x]);
        }
    }
}

void PixmanComputed(const std::vector<int32_t>& areas, std::vector<uint32_t>& pixels, int width, int rows) {
    std::vector<uint8_t> levels(static_cast<size_t>((width + 3) & ~3));
    pixman_color_t color{0x2020, 0x5050, 0xc0c0, 0xffff};
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    pixman_image_t* m = pixman_image_create_bits(PIXMAN_a8, width, 1, reinterpret_cast<uint32_t*>(levels.data()),
                                                 static_cast<int>(levels.size()));
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, rows, pixels.data(), width * 4);
    for (int y = 0; y < rows; ++y) {
        const int32_t* line = areas.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) levels[static_cast<size_t>(x)] = static_cast<uint8_t>(std::min<uint32_t>(255, LevelOf(line[x])));
        pixman_image_composite32(PIXMAN_OP_OVER, solid, m, d, 0, 0, 0, 0, 0, y, width, 1);
    }
    pixman_image_unref(solid);
    pixman_image_unref(m);
    pixman_image_unref(d);
}

double Time(const Options& o, const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < o.repeat; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    return best / (static_cast<double>(o.width) * o.rows);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i += 2) {
        if (!std::strcmp(argv[i], "--show")) {
            o.show = true;
            --i;
        } else if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: blend_bench [--width N] [--rows N] [--repeat N] [--show]\n");
            return 2;
        } else if (!std::strcmp(argv[i], "--width")) o.width = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rows")) o.rows = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeat")) o.repeat = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: blend_bench [--width N] [--rows N] [--repeat N] [--show]\n");
            return 2;
        }
    }
    o.width = std::max(8, o.width), o.rows = std::max(1, o.rows), o.repeat = std::max(1, o.repeat);
    std::printf("blend_bench: an opaque colour blended over %dx%d pixels, best of %d; ns per pixel\n", o.width, o.rows,
                o.repeat);
    std::printf("%-28s %10s %10s %8s  %s\n", "blend", "hand", "pixman", "ratio", "bytes");
    const std::vector<uint32_t> base = MakePixels(o.width, o.rows);
    for (bool filled : {false, true}) {
        std::vector<uint8_t> mask = MakeMask(o.width, o.rows, filled);
        std::vector<int32_t> areas(mask.size());
        for (size_t i = 0; i < mask.size(); ++i) areas[i] = CoverOf(mask[i]);
        const char* band = filled ? "fill" : "stroke";
        struct Pair {
            const char* name;
            std::function<void(std::vector<uint32_t>&)> hand, library;
        };
        const Pair pairs[] = {
            {"over a kept mask", [&](std::vector<uint32_t>& p) { HandOverMask(mask, p, o.width, o.rows); },
             [&](std::vector<uint32_t>& p) { PixmanOverMask(mask, p, o.width, o.rows); }},
            {"over a computed cover", [&](std::vector<uint32_t>& p) { HandComputed(areas, p, o.width, o.rows); },
             [&](std::vector<uint32_t>& p) { PixmanComputed(areas, p, o.width, o.rows); }},
        };
        for (const Pair& pair : pairs) {
            std::vector<uint32_t> a = base, b = base;
            pair.hand(a);
            pair.library(b);
            const bool same = a == b;
            for (size_t i = 0; i < a.size() && o.show; ++i)
                if (a[i] != b[i]) {
                    std::printf("first difference at %zu: base %08x level %u hand %08x pixman %08x\n", i, base[i], mask[i], a[i], b[i]);
                    break;
                }
            std::vector<uint32_t> work = base;
            const double hand = Time(o, [&] { pair.hand(work); });
            work = base;
            const double library = Time(o, [&] { pair.library(work); });
            char name[64];
            std::snprintf(name, sizeof name, "%s (%s)", pair.name, band);
            std::printf("%-28s %10.3f %10.3f %7.2fx  %s\n", name, hand, library, library / hand,
                        same ? "same" : "DIFFERENT");
        }
    }
    return 0;
}
