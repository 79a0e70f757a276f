// Glyph runs: masks rendered once by cairo, kept per face, size and device
// matrix, summed per run and painted as one mask (gfx/glyph_text.h).
#include "gfx/glyph_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace qvh::gfx {
namespace {

// A glyph's mask, placed from the device pixel its origin goes to.
struct GlyphMask {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> alpha;   // width x height, rows packed
};

// Larger glyphs (a zoom far in) are left to cairo, which keeps what it
// renders in a cache of bounded size.
constexpr int kLargestMaskPixels = 256 * 256;
// Face caches kept at once: a view at a few zooms and scales.
constexpr size_t kMostCaches = 24;

bool Finite(const cairo_matrix_t& m) {
    return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
           std::isfinite(m.x0) && std::isfinite(m.y0);
}

const cairo_font_options_t* Unhinted() {
    static cairo_font_options_t* const options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        return o;
    }();
    return options;
}

// The masks of one face at one size under one linear device matrix. cairo is
// reached through contexts only (never its scaled fonts directly): the thread
// sanitizer, told to leave cairo's insides alone, then sees its locking whole.
class FaceCache {
public:
    FaceCache(cairo_font_face_t* face, double size, const cairo_matrix_t& linear)
        : fFace(cairo_font_face_reference(face)), fSize(size), fLinear(linear) {
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = Context(scratch, 0, 0);
        cairo_font_extents_t extents;
        cairo_font_extents(cr, &extents);
        fUsable = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
    }
    ~FaceCache() { cairo_font_face_destroy(fFace); }
    FaceCache(const FaceCache&) = delete;
    FaceCache& operator=(const FaceCache&) = delete;

    bool Usable() const { return fUsable; }

    // The masks of `count` glyphs, in order; false when one is too large to
    // keep (the run is then left to cairo).
    bool Masks(const cairo_glyph_t* glyphs, int count, std::vector<const GlyphMask*>& out) {
        out.assign(static_cast<size_t>(count), nullptr);
        bool missing = false;
        {
            std::shared_lock lock(fMutex);
            for (int i = 0; i < count; ++i) {
                auto found = fMasks.find(glyphs[i].index);
                if (found != fMasks.end()) out[i] = found->second.get();
                else missing = true;
            }
        }
        if (missing) {
            std::unique_lock lock(fMutex);
            for (int i = 0; i < count; ++i) {
                if (out[i]) continue;
                std::unique_ptr<GlyphMask>& slot = fMasks[glyphs[i].index];
                if (!slot) slot = Render(glyphs[i].index);
                out[i] = slot.get();
            }
        }
        return std::all_of(out.begin(), out.end(), [](const GlyphMask* m) { return m != nullptr; });
    }

    GlyphCacheStats Stats() {
        std::shared_lock lock(fMutex);
        GlyphCacheStats stats;
        for (const auto& [index, mask] : fMasks)
            if (mask) ++stats.masks, stats.bytes += static_cast<long long>(sizeof(GlyphMask) + mask->alpha.capacity());
        return stats;
    }

private:
    // A context on `surface` with the face at the size, unhinted, under the
    // linear matrix with the user origin at device (x, y).
    cairo_t* Context(cairo_surface_t* surface, double x, double y) const {
        cairo_t* cr = cairo_create(surface);
        cairo_matrix_t at = fLinear;
        at.x0 = x, at.y0 = y;
        cairo_set_matrix(cr, &at);
        cairo_set_font_face(cr, fFace);
        cairo_set_font_size(cr, fSize);
        cairo_set_font_options(cr, Unhinted());
        return cr;
    }

    // The glyph drawn by cairo with its origin on a whole device pixel, as
    // its glyph drawing puts it; nil when it is too large to keep.
    std::unique_ptr<GlyphMask> Render(unsigned long index) const {
        cairo_glyph_t glyph{index, 0, 0};
        cairo_text_extents_t e{};
        {
            cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
            cairo_t* cr = Context(scratch, 0, 0);
            cairo_glyph_extents(cr, &glyph, 1, &e);
            cairo_destroy(cr);
            cairo_surface_destroy(scratch);
        }
        auto mask = std::make_unique<GlyphMask>();
        if (!(e.width > 0 && e.height > 0)) return mask;   // a space: nothing to show
        double xs[4] = {e.x_bearing, e.x_bearing + e.width, e.x_bearing, e.x_bearing + e.width};
        double ys[4] = {e.y_bearing, e.y_bearing, e.y_bearing + e.height, e.y_bearing + e.height};
        for (int i = 0; i < 4; ++i) cairo_matrix_transform_distance(&fLinear, &xs[i], &ys[i]);
        const double x0 = std::floor(*std::min_element(xs, xs + 4)) - 2, x1 = std::ceil(*std::max_element(xs, xs + 4)) + 2;
        const double y0 = std::floor(*std::min_element(ys, ys + 4)) - 2, y1 = std::ceil(*std::max_element(ys, ys + 4)) + 2;
        if (!((x1 - x0) * (y1 - y0) <= kLargestMaskPixels)) return nullptr;
        mask->left = static_cast<int>(x0), mask->top = static_cast<int>(y0);
        mask->width = static_cast<int>(x1 - x0), mask->height = static_cast<int>(y1 - y0);

        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, mask->width, mask->height);
        cairo_t* cr = Context(surface, -x0, -y0);
        cairo_show_glyphs(cr, &glyph, 1);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && data;
        mask->alpha.assign(static_cast<size_t>(mask->width) * mask->height, 0);
        if (drawn)
            for (int y = 0; y < mask->height; ++y)
                std::copy_n(data + static_cast<ptrdiff_t>(y) * stride, mask->width,
                            mask->alpha.begin() + static_cast<ptrdiff_t>(y) * mask->width);
        cairo_surface_destroy(surface);
        return drawn ? std::move(mask) : nullptr;
    }

    cairo_font_face_t* fFace;
    double fSize;
    cairo_matrix_t fLinear;
    bool fUsable = false;
    std::shared_mutex fMutex;
    std::unordered_map<unsigned long, std::unique_ptr<GlyphMask>> fMasks;
};

struct CacheKey {
    cairo_font_face_t* face;
    double size, xx, yx, xy, yy;
    bool operator==(const CacheKey&) const = default;
};

std::mutex gCachesMutex;
std::vector<std::pair<CacheKey, std::shared_ptr<FaceCache>>> gCaches;   // the most recently used last

std::shared_ptr<FaceCache> CacheFor(cairo_font_face_t* face, double size, const cairo_matrix_t& m) {
    const CacheKey key{face, size, m.xx, m.yx, m.xy, m.yy};
    std::lock_guard lock(gCachesMutex);
    for (size_t i = gCaches.size(); i-- > 0;)
        if (gCaches[i].first == key) {
            std::shared_ptr<FaceCache> cache = gCaches[i].second;
            if (i + 1 != gCaches.size()) {
                gCaches.erase(gCaches.begin() + static_cast<ptrdiff_t>(i));
                gCaches.emplace_back(key, cache);
            }
            return cache;
        }
    cairo_matrix_t linear = m;
    linear.x0 = linear.y0 = 0;
    auto cache = std::make_shared<FaceCache>(face, size, linear);
    if (!cache->Usable()) return nullptr;
    // A cache dropped here lives on in the drawings that hold it.
    if (gCaches.size() >= kMostCaches) gCaches.erase(gCaches.begin());
    gCaches.emplace_back(key, cache);
    return cache;
}

// cairo's own glyph drawing, for what the cache does not take.
void ShowWithCairo(cairo_t* cr, cairo_font_face_t* face, double size, const cairo_glyph_t* glyphs, int count) {
    cairo_save(cr);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_set_font_options(cr, Unhinted());
    cairo_show_glyphs(cr, glyphs, count);
    cairo_restore(cr);
}

int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

} // namespace

void ShowGlyphRun(cairo_t* cr, cairo_font_face_t* face, double size, const cairo_glyph_t* glyphs, int count) {
    if (!cr || !face || !glyphs || count <= 0 || !(size > 0) || !std::isfinite(size)) return;
    cairo_new_path(cr);
    cairo_surface_t* target = cairo_get_target(cr);
    double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_matrix_t inverse = m;
    const bool plain = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE && scaleX == 1 && scaleY == 1 &&
                       offsetX == std::floor(offsetX) && offsetY == std::floor(offsetY) &&
                       std::abs(offsetX) < 1e9 && std::abs(offsetY) < 1e9 && Finite(m) &&
                       cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
    const std::shared_ptr<FaceCache> cache = plain ? CacheFor(face, size, m) : nullptr;
    thread_local std::vector<const GlyphMask*> masks;
    if (!cache || !cache->Masks(glyphs, count, masks)) {
        ShowWithCairo(cr, face, size, glyphs, count);
        return;
    }

    // What can show: the surface's pixels and the clip's box, in the
    // device space of cr (the surface's offset places the surface in it).
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    const int surfaceLeft = static_cast<int>(-offsetX), surfaceTop = static_cast<int>(-offsetY);
    const int limitLeft = std::max(surfaceLeft, static_cast<int>(std::clamp(std::floor(cx0), -1e9, 1e9)));
    const int limitTop = std::max(surfaceTop, static_cast<int>(std::clamp(std::floor(cy0), -1e9, 1e9)));
    const int limitRight = std::min(surfaceLeft + cairo_image_surface_get_width(target),
                                    static_cast<int>(std::clamp(std::ceil(cx1), -1e9, 1e9)));
    const int limitBottom = std::min(surfaceTop + cairo_image_surface_get_height(target),
                                     static_cast<int>(std::clamp(std::ceil(cy1), -1e9, 1e9)));

    // Each glyph's mask at its origin's nearest device pixel.
    struct Placed {
        const GlyphMask* mask;
        int x, y;
    };
    thread_local std::vector<Placed> placed;
    placed.clear();
    int left = limitRight, top = limitBottom, right = limitLeft, bottom = limitTop;
    for (int i = 0; i < count; ++i) {
        const GlyphMask* mask = masks[static_cast<size_t>(i)];
        if (mask->width == 0) continue;
        double x = glyphs[i].x, y = glyphs[i].y;
        cairo_matrix_transform_point(&m, &x, &y);
        if (!(std::abs(x) < 1e9 && std::abs(y) < 1e9)) continue;
        const int gx = Round(x) + mask->left, gy = Round(y) + mask->top;
        if (gx >= limitRight || gy >= limitBottom || gx + mask->width <= limitLeft || gy + mask->height <= limitTop)
            continue;
        placed.push_back({mask, gx, gy});
        left = std::min(left, std::max(gx, limitLeft)), top = std::min(top, std::max(gy, limitTop));
        right = std::max(right, std::min(gx + mask->width, limitRight));
        bottom = std::max(bottom, std::min(gy + mask->height, limitBottom));
    }
    if (right <= left || bottom <= top) {
        cairo_restore(cr);
        return;
    }

    // The run's mask: the glyphs' masks added (overlaps saturate), which
    // gives every pixel the same value whatever part of the run is made.
    const int width = right - left, height = bottom - top;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    thread_local std::vector<uint8_t> run;
    run.assign(static_cast<size_t>(stride) * height, 0);
    for (const Placed& p : placed) {
        const int x0 = std::max(p.x, left), x1 = std::min(p.x + p.mask->width, right);
        const int y0 = std::max(p.y, top), y1 = std::min(p.y + p.mask->height, bottom);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* from = p.mask->alpha.data() + static_cast<ptrdiff_t>(y - p.y) * p.mask->width + (x0 - p.x);
            uint8_t* to = run.data() + static_cast<ptrdiff_t>(y - top) * stride + (x0 - left);
            for (int x = 0; x < x1 - x0; ++x) to[x] = static_cast<uint8_t>(std::min(255, to[x] + from[x]));
        }
    }
    cairo_surface_t* runMask = cairo_image_surface_create_for_data(run.data(), CAIRO_FORMAT_A8, width, height, stride);
    cairo_mask_surface(cr, runMask, left, top);
    cairo_surface_destroy(runMask);
    cairo_restore(cr);
}

GlyphCacheStats GetGlyphCacheStats() {
    std::vector<std::shared_ptr<FaceCache>> caches;
    {
        std::lock_guard lock(gCachesMutex);
        for (const auto& [key, cache] : gCaches) caches.push_back(cache);
    }
    GlyphCacheStats all;
    for (const auto& cache : caches) {
        const GlyphCacheStats s = cache->Stats();
        all.masks += s.masks, all.bytes += s.bytes;
    }
    return all;
}

} // namespace qvh::gfx
