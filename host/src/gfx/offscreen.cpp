// The platform offscreen bitmap: an ARGB32 cairo image surface over a
// rectangle of window coordinates, and the copies between bitmaps and onto
// drawers.
#include "gfx/offscreen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include <tbb/parallel_for.h>

#include "runtime/assert.h"
#include "toolkit/inkloom.h"

namespace {

// The largest side cairo's image surfaces take.
constexpr double kMaxPixelSide = 32767.0;

std::mutex gCopyLogMutex;
std::vector<qvh::gfx::test::OffscreenCopyRecord> gCopyLog;
std::atomic<int32> gFailingAllocations{0};

bool TakeInjectedFailure() {
    int32 n = gFailingAllocations.load();
    while (n > 0)
        if (gFailingAllocations.compare_exchange_weak(n, n - 1)) return true;
    return false;
}

void Record(const qvh::gfx::test::OffscreenCopyRecord& record) {
    std::lock_guard<std::mutex> lock(gCopyLogMutex);
    gCopyLog.push_back(record);
}

bool FiniteMatrix(const ZQMatrix& m) {
    for (ZQReal v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    return true;
}

bool Invertible(const ZQMatrix& m) {
    if (!FiniteMatrix(m)) return false;
    const ZQReal det = m.Determinant();
    if (!std::isfinite(det) || det == 0.0) return false;
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cairo_matrix_invert(&c) == CAIRO_STATUS_SUCCESS;
}

cairo_matrix_t ToCairo(const ZQMatrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

LONG Clamp(ZQReal v) {
    if (!(v > static_cast<ZQReal>(std::numeric_limits<LONG>::min()))) return std::numeric_limits<LONG>::min();
    if (v >= static_cast<ZQReal>(std::numeric_limits<LONG>::max())) return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(v);
}

// The pixels a rectangle touches: left and top rounded down, right and
// bottom up.
RECT PixelBox(const ZQRect& r) {
    return RECT{Clamp(std::floor(r.left)), Clamp(std::floor(r.top)), Clamp(std::ceil(r.right)),
                Clamp(std::ceil(r.bottom))};
}

ZQRect ToZQ(const RECT& r) {
    return {static_cast<ZQReal>(r.left), static_cast<ZQReal>(r.top), static_cast<ZQReal>(r.right),
            static_cast<ZQReal>(r.bottom)};
}

// Pixels for `length` view units at `scale`, with a margin for the rounding
// of products such as 0.1 * 30 that should be whole.
double PixelCount(double length, double scale) {
    const double exact = length * scale;
    const double rounded = std::round(exact);
    return std::fabs(exact - rounded) < 1e-6 ? rounded : std::ceil(exact);
}

// A box of device pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    long x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Meet(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// `r` under `m` as whole device pixels; false when `m` turns or scales it,
// or a side falls off whole pixels.
bool OnWholePixels(const ZQMatrix& m, double left, double top, double right, double bottom, PixelRect* out) {
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
    const double v[4] = {left * m.a + m.tx, top * m.d + m.ty, right * m.a + m.tx, bottom * m.d + m.ty};
    for (double x : v)
        if (!(std::fabs(x) < 1e9) || std::fabs(x - std::round(x)) > 1e-9) return false;
    *out = {std::lround(v[0]), std::lround(v[1]), std::lround(v[2]), std::lround(v[3])};
    return true;
}

// Pixels at least this many are copied in bands over the processors.
constexpr long kBandedCopyPixels = 1 << 18;

// The copy PaintCopy makes when it moves whole device pixels unchanged: the
// source's pixels map to the target's by a whole-pixel offset, both ARGB32,
// every clip (the target context's own, the rectangles, the region) on
// whole pixels and the pixels taken inside the source. cairo's SOURCE paint
// then copies each pixel as it is; here the rows are copied, and a large
// area in bands of rows over the processors (the copy of a 4K offscreen
// into the window is a third of a frame drawn on all of them). False, with
// nothing done, for any other copy.
// `cr`'s user space is the source's view units, its clip holds the
// destination rectangle; `inside` is the source's part to copy.
bool CopyWholePixels(cairo_t* cr, cairo_surface_t* sourcePixels, const ZQMatrix& viewToSource, const RECT& inside,
                     HRGN clip) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_get_type(sourcePixels) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
        cairo_image_surface_get_format(sourcePixels) != CAIRO_FORMAT_ARGB32 || target == sourcePixels)
        return false;
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    if (ox != 0 || oy != 0) return false;
    cairo_surface_get_device_offset(sourcePixels, &ox, &oy);
    if (ox != 0 || oy != 0) return false;
    cairo_matrix_t c;
    cairo_get_matrix(cr, &c);
    const ZQMatrix viewToDevice{c.xx, c.yx, c.xy, c.yy, c.x0, c.y0};  // the source's view units to target pixels
    // Source pixels to target pixels: a whole-pixel offset alone.
    if (viewToSource.b != 0 || viewToSource.c != 0 || viewToSource.a != viewToDevice.a ||
        viewToSource.d != viewToDevice.d || viewToDevice.b != 0 || viewToDevice.c != 0)
        return false;
    PixelRect unit{};
    if (!OnWholePixels(viewToDevice, 0, 0, 0, 0, &unit)) return false;
    PixelRect sourceOrigin{};
    if (!OnWholePixels(viewToSource, 0, 0, 0, 0, &sourceOrigin)) return false;
    const long dx = unit.x0 - sourceOrigin.x0, dy = unit.y0 - sourceOrigin.y0;  // target = source + d

    // What may change: the source's own pixels within the context's clip
    // (the destination rectangle among it), each on whole pixels.
    PixelRect area{};
    if (!OnWholePixels(viewToDevice, inside.left, inside.top, inside.right, inside.bottom, &area)) return false;
    const PixelRect sourceBox{dx, dy, dx + cairo_image_surface_get_width(sourcePixels),
                              dy + cairo_image_surface_get_height(sourcePixels)};
    const PixelRect targetBox{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    std::vector<PixelRect> contextClip;
    {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
        cairo_restore(cr);
        const bool usable = list->status == CAIRO_STATUS_SUCCESS;
        for (int i = 0; usable && i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            PixelRect box{};
            if (!OnWholePixels(ZQMatrix{}, r.x, r.y, r.x + r.width, r.y + r.height, &box)) {
                cairo_rectangle_list_destroy(list);
                return false;
            }
            contextClip.push_back(box);
        }
        cairo_rectangle_list_destroy(list);
        if (!usable) return false;
    }
    std::vector<PixelRect> regionBoxes;
    if (clip) {
        std::vector<RECT> rects;
        GetRegionRectData(clip, rects);
        for (const RECT& r : rects) {
            PixelRect box{};
            if (!OnWholePixels(viewToDevice, r.left, r.top, r.right, r.bottom, &box)) return false;
            regionBoxes.push_back(box);
        }
    } else {
        regionBoxes.push_back(area);
    }
    // The boxes copied: each region box within the area and each of the
    // context's clip rectangles (disjoint both), all within both surfaces;
    // a pixel outside the source would be its edge's pixel repeated.
    std::vector<PixelRect> boxes;
    long pixels = 0;
    for (const PixelRect& region : regionBoxes)
        for (const PixelRect& kept : contextClip) {
            const PixelRect box = region.Meet(area).Meet(kept).Meet(targetBox);
            if (box.Empty()) continue;
            if (box.Meet(sourceBox).x0 != box.x0 || box.Meet(sourceBox).x1 != box.x1 ||
                box.Meet(sourceBox).y0 != box.y0 || box.Meet(sourceBox).y1 != box.y1)
                return false;
            boxes.push_back(box);
            pixels += (box.x1 - box.x0) * (box.y1 - box.y0);
        }
    cairo_surface_flush(target);
    cairo_surface_flush(sourcePixels);
    unsigned char* to = cairo_image_surface_get_data(target);
    const unsigned char* from = cairo_image_surface_get_data(sourcePixels);
    const long toStride = cairo_image_surface_get_stride(target), fromStride = cairo_image_surface_get_stride(sourcePixels);
    if (!to || !from) return false;
    auto copyRows = [&](const PixelRect& box, long y0, long y1) {
        const size_t bytes = static_cast<size_t>(box.x1 - box.x0) * 4;
        for (long y = y0; y < y1; ++y)
            std::memcpy(to + y * toStride + box.x0 * 4, from + (y - dy) * fromStride + (box.x0 - dx) * 4, bytes);
    };
    if (pixels < kBandedCopyPixels) {
        for (const PixelRect& box : boxes) copyRows(box, box.y0, box.y1);
    } else {
        // Bands of rows of every box, over the processors the process may run on.
        std::vector<std::pair<size_t, long>> bands;  // box, first row
        constexpr long kBandRows = 32;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (long y = boxes[i].y0; y < boxes[i].y1; y += kBandRows) bands.push_back({i, y});
        tbb::parallel_for(size_t(0), bands.size(), [&](size_t i) {
            const PixelRect& box = boxes[bands[i].first];
            copyRows(box, bands[i].second, std::min(box.y1, bands[i].second + kBandRows));
        });
    }
    cairo_surface_mark_dirty(target);
    return true;
}

// Paints `source`'s rectangle into `cr`, whose current user space is the
// destination's coordinates; see QLPlatformBitmap in gfx/offscreen.h.
void PaintCopy(cairo_t* cr, const QLPlatformOffscreen& source, cairo_surface_t* sourcePixels, const RECT& sourceRect,
               const RECT& destinationRect, const ZQMatrix& matrix, HRGN clip) {
    const RECT mappedBox = PixelBox(matrix.Transform(ToZQ(sourceRect)));
    const ZQMatrix placed =
        matrix * ZQMatrix::Translation(static_cast<ZQReal>(destinationRect.left - mappedBox.left),
                                       static_cast<ZQReal>(destinationRect.top - mappedBox.top));

    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, destinationRect.left, destinationRect.top, destinationRect.right - destinationRect.left,
                    destinationRect.bottom - destinationRect.top);
    cairo_clip(cr);

    cairo_matrix_t placedMatrix = ToCairo(placed);
    cairo_transform(cr, &placedMatrix);  // user space: the source's view units
    // Only the source's own pixels are copied: the part of the source
    // rectangle outside the bitmap leaves the destination as it is.
    const RECT bounds = source.GetBounds();
    const RECT inside{std::max(sourceRect.left, bounds.left), std::max(sourceRect.top, bounds.top),
                      std::min(sourceRect.right, bounds.right), std::min(sourceRect.bottom, bounds.bottom)};
    if (!Empty(inside) && CopyWholePixels(cr, sourcePixels, source.ViewToDevice(), inside, clip)) {
        cairo_restore(cr);
        return;
    }
    if (Empty(inside)) cairo_rectangle(cr, 0, 0, 0, 0);
    else cairo_rectangle(cr, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top);
    cairo_clip(cr);
    if (clip) {
        std::vector<RECT> rects;
        GetRegionRectData(clip, rects);
        for (const RECT& r : rects) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (rects.empty()) cairo_rectangle(cr, 0, 0, 0, 0);  // nothing visible
        cairo_clip(cr);
    }

    cairo_set_source_surface(cr, sourcePixels, 0, 0);
    cairo_matrix_t viewToDevice = ToCairo(source.ViewToDevice());  // user space -> source pixels
    cairo_pattern_set_matrix(cairo_get_source(cr), &viewToDevice);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A copy of an offscreen onto itself by whole device pixels (a scroll):
// `surface`'s rows are moved in place, as the copy through a snapshot would
// leave them, without making the snapshot. False, changing nothing, for any
// other copy: the rectangles differ in size, fall off the pixels or do not
// lie on whole device pixels.
bool MoveInPlace(cairo_surface_t* surface, const ZQMatrix& viewToDevice, const RECT& sourceRect,
                 const RECT& destinationRect) {
    if (sourceRect.right - sourceRect.left != destinationRect.right - destinationRect.left ||
        sourceRect.bottom - sourceRect.top != destinationRect.bottom - destinationRect.top)
        return false;
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    struct Box {
        int left, top, right, bottom;
    };
    auto onPixels = [&](const RECT& r, Box& box) {
        const ZQPoint lt = viewToDevice.Transform(ZQPoint{double(r.left), double(r.top)});
        const ZQPoint rb = viewToDevice.Transform(ZQPoint{double(r.right), double(r.bottom)});
        for (double v : {lt.x, lt.y, rb.x, rb.y})
            if (std::fabs(v - std::round(v)) > 1e-9) return false;
        box = {int(std::lround(lt.x)), int(std::lround(lt.y)), int(std::lround(rb.x)), int(std::lround(rb.y))};
        return box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height && box.left < box.right &&
               box.top < box.bottom;
    };
    Box from{}, to{};
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || !onPixels(sourceRect, from) ||
        !onPixels(destinationRect, to) || from.right - from.left != to.right - to.left ||
        from.bottom - from.top != to.bottom - to.top)
        return false;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data) return false;
    const size_t bytes = static_cast<size_t>(from.right - from.left) * 4;
    const int rows = from.bottom - from.top;
    auto row = [&](int y, int x) { return data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4; };
    // Rows are taken in the order that never overwrites one still to move.
    if (to.top > from.top)
        for (int i = rows - 1; i >= 0; --i) std::memmove(row(to.top + i, to.left), row(from.top + i, from.left), bytes);
    else
        for (int i = 0; i < rows; ++i) std::memmove(row(to.top + i, to.left), row(from.top + i, from.left), bytes);
    cairo_surface_mark_dirty(surface);
    return true;
}

// A private copy of the pixels, for a copy of a bitmap onto itself.
cairo_surface_t* Snapshot(cairo_surface_t* surface) {
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                       cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

} // namespace

QLPlatformOffscreen::QLPlatformOffscreen(const RECT& bounds, ZQReal scale, bool16 layoutView, int32 /*reserved*/)
    : fBounds(bounds), fScale(scale), fLayoutView(layoutView) {
    const double width = static_cast<double>(bounds.right) - bounds.left;
    const double height = static_cast<double>(bounds.bottom) - bounds.top;
    if (width < 0 || height < 0 || !std::isfinite(scale) || !(scale > 0.0)) {
        QV_ASSERT_FAIL("QLPlatformOffscreen: bounds (%ld, %ld, %ld, %ld) at scale %g are refused",
                       static_cast<long>(bounds.left), static_cast<long>(bounds.top),
                       static_cast<long>(bounds.right), static_cast<long>(bounds.bottom), scale);
        fError = kOffscreenErrorBadArguments;
        return;
    }
    const double pixelWidth = PixelCount(width, scale);
    const double pixelHeight = PixelCount(height, scale);
    if (pixelWidth > kMaxPixelSide || pixelHeight > kMaxPixelSide || TakeInjectedFailure()) {
        fError = kOffscreenErrorAllocation;
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixelWidth),
                                                          static_cast<int>(pixelHeight));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        fError = kOffscreenErrorAllocation;
        return;
    }
    fSurface = surface;
    fPixelWidth = static_cast<int32>(pixelWidth);
    fPixelHeight = static_cast<int32>(pixelHeight);
}

QLPlatformOffscreen::~QLPlatformOffscreen() {
    if (fSurface) cairo_surface_destroy(fSurface);
}

void QLPlatformOffscreen::AddRef() const { fRefCount.fetch_add(1); }

void QLPlatformOffscreen::Release() const {
    const int32 before = fRefCount.fetch_sub(1);
    QV_ASSERT_MSG(before > 0, "QLPlatformOffscreen::Release - released too often");
    if (before == 1) delete this;
}

void QLPlatformOffscreen::SetOrigin(int32 left, int32 top) {
    const LONG width = fBounds.right - fBounds.left;
    const LONG height = fBounds.bottom - fBounds.top;
    fBounds = RECT{left, top, left + width, top + height};
}

int32 QLPlatformOffscreen::IsUnusable() const {
    return fError != kOffscreenNoError || !fSurface || fPixelWidth == 0 || fPixelHeight == 0 ? 1 : 0;
}

ZQMatrix QLPlatformOffscreen::ViewToDevice() const {
    return ZQMatrix::Translation(-static_cast<ZQReal>(fBounds.left), -static_cast<ZQReal>(fBounds.top)) *
           ZQMatrix::Scaling(fScale, fScale);
}

PlatformBitmapInfo QLPlatformOffscreen::GetPlatformBitmapInfo() const {
    PlatformBitmapInfo info;
    if (!fSurface) return info;
    cairo_surface_flush(fSurface);
    info.baseAddress = cairo_image_surface_get_data(fSurface);
    info.rowBytes = cairo_image_surface_get_stride(fSurface);
    const LONG left = Clamp(std::round(fBounds.left * fScale));
    const LONG top = Clamp(std::round(fBounds.top * fScale));
    info.bounds = RECT{left, top, left + fPixelWidth, top + fPixelHeight};
    info.pixelFormat = kPixelFormatARGB32Premultiplied;
    return info;
}

void QLPlatformOffscreen::CopyToBitmap(QLPlatformBitmap* destination, const RECT& sourceRect,
                                       const RECT& destinationRect, const ZQMatrix& matrix, HRGN clip, int32 mode,
                                       const char* caller, int32 /*reserved*/) const {
    qvh::gfx::test::OffscreenCopyRecord record{mode, caller ? caller : "", false, destination == this,
                                               sourceRect, destinationRect, false};
    auto* target = dynamic_cast<QLPlatformOffscreen*>(destination);
    if (!target || IsUnusable() || target->IsUnusable() || !Invertible(matrix)) {
        QV_ASSERT_FAIL("QLPlatformBitmap::CopyToBitmap: refused (%s)",
                       !target                ? "no destination bitmap"
                       : !Invertible(matrix)  ? "a matrix that cannot be inverted"
                                              : "an unusable bitmap");
        Record(record);
        return;
    }
    if (!Empty(sourceRect) && !Empty(destinationRect)) {
        cairo_surface_mark_dirty(fSurface);  // the rows may have been written directly
        if (target == this && !clip && matrix.IsIdentity() &&
            MoveInPlace(fSurface, ViewToDevice(), sourceRect, destinationRect)) {
            record.drew = true;
            Record(record);
            return;
        }
        cairo_surface_t* pixels = target == this ? Snapshot(fSurface) : cairo_surface_reference(fSurface);
        cairo_surface_mark_dirty(target->fSurface);
        cairo_t* cr = cairo_create(target->fSurface);
        cairo_matrix_t targetMatrix = ToCairo(target->ViewToDevice());
        cairo_set_matrix(cr, &targetMatrix);
        PaintCopy(cr, *this, pixels, sourceRect, destinationRect, matrix, clip);
        cairo_destroy(cr);
        cairo_surface_destroy(pixels);
        cairo_surface_flush(target->fSurface);
        record.drew = true;
    }
    Record(record);
}

void QLPlatformOffscreen::CopyToDrawer(inkloom::Inkloom* destination, const RECT& sourceRect,
                                       const RECT& destinationRect, const ZQMatrix& matrix, HRGN clip, int32 mode,
                                       const char* caller, int32 /*reserved*/) const {
    qvh::gfx::test::OffscreenCopyRecord record{mode, caller ? caller : "", true, false,
                                               sourceRect, destinationRect, false};
    cairo_t* cr = destination ? destination->GetCairo() : nullptr;
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || IsUnusable() || !Invertible(matrix)) {
        QV_ASSERT_FAIL("QLPlatformBitmap::CopyToDrawer: refused (%s)",
                       !cr                    ? "no usable drawer"
                       : !Invertible(matrix)  ? "a matrix that cannot be inverted"
                                              : "an unusable bitmap");
        Record(record);
        return;
    }
    if (!Empty(sourceRect) && !Empty(destinationRect)) {
        cairo_surface_mark_dirty(fSurface);
        PaintCopy(cr, *this, fSurface, sourceRect, destinationRect, matrix, clip);
        record.drew = true;
    }
    Record(record);
}

namespace qvh::gfx::test {

std::vector<OffscreenCopyRecord> OffscreenCopies() {
    std::lock_guard<std::mutex> lock(gCopyLogMutex);
    return gCopyLog;
}

void ClearOffscreenCopies() {
    std::lock_guard<std::mutex> lock(gCopyLogMutex);
    gCopyLog.clear();
}

ScopedOffscreenAllocationFailure::ScopedOffscreenAllocationFailure(int32 count) { gFailingAllocations = count; }
ScopedOffscreenAllocationFailure::~ScopedOffscreenAllocationFailure() { gFailingAllocations = 0; }

} // namespace qvh::gfx::test
