// The raster port boss: IViewPort, IGraphicsPort and IRasterPort over a
// cairo context.
//
// The port keeps its graphics state itself (a stack of states) rather than in
// cairo's, so that it can check every change before cairo sees it and so that
// the clip stack can be unwound without touching the rest of the state. cairo
// carries one saved level above the state the port found (the target's own:
// for a drawer, its transform and clip); after Restore and PopClip the port
// goes back to that level and applies its state again. Clips are kept as
// device-space paths.
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "gfx/image_sampling.h"
#include "gfx/glyph_text.h"
#include "gfx/fonts.h"
#include "fonts_internal.h"
#include "gfx/past_sides.h"
#include "gfx/path_rectangles.h"
#include "gfx/rectangle_paint.h"
#include "gfx/unboxed_paths.h"
#include "om/object_model.h"
#include "port_state.h"
#include "cairo_blend.h"
#include "raster_port_internal.h"
#include "dense_hairline.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "toolkit/inkloom.h"
#include "toolkit/ui_window.h"

namespace {

using qvh::gfx::detail::CairoAccepts;
using qvh::gfx::detail::Clamp01;
using qvh::gfx::detail::Finite;
using qvh::gfx::detail::FiniteMatrix;
using qvh::gfx::detail::ToCairo;

using DevicePath = std::shared_ptr<cairo_path_t>;

std::atomic<bool> gPortsPaintRectangles{true};
DevicePath Adopt(cairo_path_t* path) { return DevicePath(path, &cairo_path_destroy); }

struct PortState : qvh::gfx::detail::PaintAttributes {
    ZQMatrix matrix;  // user space to view units
    std::vector<DevicePath> clips;  // intersected in order
    std::vector<size_t> clipMarks;  // PushClip: how many clips there were
};

class RasterGraphicsPort final : public qvh::gfx::detail::GraphicsStatePort<RasterGraphicsPort, PortState>,
                                 public qvh::HostAllocated {
public:
    // A rectangle of whole device pixels, [x0, x1) x [y0, y1).
    struct Box {
        int x0, y0, x1, y1;
    };
    explicit RasterGraphicsPort(IZQUnknown* boss) : GraphicsStatePort(boss) {}
    // The shared state operations apply the matrix and restore through this port.
    friend class qvh::gfx::detail::GraphicsStatePort<RasterGraphicsPort, PortState>;
    // The image port of the raster port boss (IRasterPort::GetImagePort).
    static TYVObjectPtr ImagePortOf(IZQUnknown* boss) { return qvh::gfx::detail::ImagePortOfRasterPort(boss); }
    ~RasterGraphicsPort() { Detach(); }

    // Draws through `cr` from now on (a reference is taken; nil: nowhere);
    // view units map to device pixels by `viewToDevice`. `pixelExact`: see
    // PaintPixelExact; for ports over an image surface of their own
    // (offscreens), whose pixels are moved and drawn again in parts.
    void Attach(cairo_t* cr, const ZQMatrix& viewToDevice, bool pixelExact = false) {
        Detach();
        fPixelExact = pixelExact;
        fRaster = viewToDevice;
        if (!cr) return;
        fCr = cairo_reference(cr);
        cairo_save(fCr);
        ApplyMatrix();
    }

    // --- IRasterPort, IViewPort ---
    void SetRasterMatrix(const ZQMatrix& m) {
        if (!CairoAccepts(m) || !CairoAccepts(fState.matrix * m)) {
            QV_ASSERT_FAIL("IRasterPort::SetMatrix: a matrix that cannot be inverted is refused");
            return;
        }
        fRaster = m;
        ApplyMatrix();
    }
    ZQMatrix GetRasterMatrix() const { return fRaster; }
    cairo_surface_t* Target() const { return fCr ? cairo_get_target(fCr) : nullptr; }
    cairo_t* Cairo() const { return fCr; }

    // --- Path ---
    void NewPath() override {
        if (fCr) cairo_new_path(fCr);
    }
    void MoveTo(ZQReal x, ZQReal y) override {
        if (!Check(Finite({x, y}), "IGraphicsPort::MoveTo: a non-finite point is refused")) return;
        if (fCr) cairo_move_to(fCr, x, y);
    }
    void LineTo(ZQReal x, ZQReal y) override {
        if (!Check(Finite({x, y}), "IGraphicsPort::LineTo: a non-finite point is refused")) return;
        if (!fCr) return;
        if (!Check(cairo_has_current_point(fCr), "IGraphicsPort::LineTo: no current point")) return;
        cairo_line_to(fCr, x, y);
    }
    void CurveTo(ZQReal x1, ZQReal y1, ZQReal x2, ZQReal y2, ZQReal x3, ZQReal y3) override {
        if (!Check(Finite({x1, y1, x2, y2, x3, y3}), "IGraphicsPort::CurveTo: a non-finite point is refused")) return;
        if (!fCr) return;
        if (!Check(cairo_has_current_point(fCr), "IGraphicsPort::CurveTo: no current point")) return;
        cairo_curve_to(fCr, x1, y1, x2, y2, x3, y3);
    }
    void ClosePath() override {
        if (fCr) cairo_close_path(fCr);
    }
    void RectanglePath(const ZQRect& r) override { RectanglePath(r.left, r.top, r.right - r.left, r.bottom - r.top); }
    void RectanglePath(ZQReal x, ZQReal y, ZQReal w, ZQReal h) override {
        if (!Check(Finite({x, y, w, h}), "IGraphicsPort::RectanglePath: a non-finite rectangle is refused")) return;
        if (!fCr) return;
        cairo_new_path(fCr);
        cairo_rectangle(fCr, x, y, w, h);
    }
    void PolygonPath(const ZQPoint* points, int32 count) override {
        if (!Check(count >= 0 && (points || count == 0), "IGraphicsPort::PolygonPath: no points")) return;
        for (int32 i = 0; i < count; ++i)
            if (!Check(Finite({points[i].x, points[i].y}), "IGraphicsPort::PolygonPath: a non-finite point is refused"))
                return;
        if (!fCr) return;
        cairo_new_path(fCr);
        if (count == 0) return;
        cairo_move_to(fCr, points[0].x, points[0].y);
        for (int32 i = 1; i < count; ++i) cairo_line_to(fCr, points[i].x, points[i].y);
        cairo_close_path(fCr);
    }
    void AddRectToPath(const ZQRect& r) override {
        if (!Check(Finite({r.left, r.top, r.right, r.bottom}),
                   "IGraphicsPort::AddRectToPath: a non-finite rectangle is refused"))
            return;
        if (fCr) cairo_rectangle(fCr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    // --- State (the rest is GraphicsStatePort's) ---
    void RestoreSavedState() {
        // With the clips as they were saved (the same paths: a clip added
        // since is a new one, a popped one was reapplied then), cairo's clip
        // is right already and only the matrix goes back. Clipping again
        // would cost as much as the clip has parts, on every restore: a
        // paint of thousands of handles under the clip of their own areas
        // restores twice for each.
        const bool sameClips = fCr && fSaved.back().clips.size() == fState.clips.size() &&
                               std::equal(fState.clips.begin(), fState.clips.end(), fSaved.back().clips.begin(),
                                          [](const DevicePath& a, const DevicePath& b) { return a.get() == b.get(); });
        fState = std::move(fSaved.back());
        fSaved.pop_back();
        if (sameClips) ApplyMatrix();
        else Reapply();
    }

    // --- Painting ---
    // Text as glyphs (gfx/glyph_text.h): glyph masks are composited, so no
    // side of the surface cuts anything.
    void ShowGlyphs(cairo_font_face_t* face, double size, const cairo_glyph_t* glyphs, int count) {
        if (!fCr || !face || count <= 0) return;
        ApplyPaint();
        cairo_new_path(fCr);
        qvh::gfx::ShowGlyphRun(fCr, face, size, glyphs, count);
        CheckCairo("ShowGlyphs");
    }
    void ShowGlyphs(IPMFont* font, const GlyphRecord* records, int32 count, int32, bool16) override {
        qvh::gfx::detail::GlyphRun run;
        if (!Check(qvh::gfx::detail::GlyphRunOf(font, records, count, &run), qvh::gfx::detail::kRefusedGlyphRun))
            return;
        ShowGlyphs(run.face, run.size, run.glyphs.data(), count);
    }
    void Fill() override {
        // An empty path paints nothing (the port only paints over); a
        // shape without a path of its own asks all the same.
        if (!fCr || !cairo_has_current_point(fCr)) return;
        ApplyPaint();
        if (PaintRectangles(PaintKind::kFill)) {
            CheckCairo("Fill");
            return;
        }
        Unbox();
        if (!fPixelExact || !PaintPixelExact(PaintKind::kFill)) cairo_fill(fCr);
        CheckCairo("Fill");
    }
    void Stroke() override {
        if (!fCr || !cairo_has_current_point(fCr)) return;
        ApplyPaint();
        const PaintKind kind = fState.lineWidth > 0.0 ? PaintKind::kStroke : PaintKind::kHairline;
        // A rectangle is no dense hairline.
        if (PaintRectangles(kind)) {
            CheckCairo("Stroke");
            return;
        }
        if (kind == PaintKind::kHairline && fState.dash.empty() && StrokeDenseHairline()) {
            CheckCairo("Stroke");
            return;
        }
        Unbox();
        if (fPixelExact && PaintPixelExact(kind)) {
            // drawn
        } else if (kind == PaintKind::kStroke) {
            cairo_stroke(fCr);
        } else {
            // The thinnest line: one device pixel, dashes in device pixels too.
            cairo_save(fCr);
            cairo_identity_matrix(fCr);
            cairo_set_line_width(fCr, 1.0);
            cairo_stroke(fCr);
            cairo_restore(fCr);
        }
        CheckCairo("Stroke");
    }
    void FillRect(const ZQRect& r) override {
        if (!Check(Finite({r.left, r.top, r.right, r.bottom}), "IGraphicsPort::FillRect: a non-finite rectangle is refused"))
            return;
        if (!fCr || r.IsEmpty()) return;
        KeepingPath([&] {
            cairo_rectangle(fCr, r.left, r.top, r.Width(), r.Height());
            Fill();
        });
    }
    void FrameRect(const ZQRect& r) override {
        if (!Check(Finite({r.left, r.top, r.right, r.bottom}),
                   "IGraphicsPort::FrameRect: a non-finite rectangle is refused"))
            return;
        if (!fCr || r.IsEmpty()) return;
        KeepingPath([&] {
            cairo_rectangle(fCr, r.left, r.top, r.Width(), r.Height());
            Stroke();
        });
    }
    void DrawImage(const PortImage& image, const ZQMatrix& imageToUser) override {
        if (!Check(image.pixels && image.width > 0 && image.height > 0 && image.rowBytes % 4 == 0 &&
                       image.rowBytes / 4 >= image.width,
                   "IGraphicsPort::DrawImage: an image without usable pixels is refused"))
            return;
        if (!Check(CairoAccepts(imageToUser) && CairoAccepts(imageToUser * fState.matrix * fRaster),
                   "IGraphicsPort::DrawImage: a matrix that cannot be inverted is refused"))
            return;
        if (!fCr) return;
        // The host's one sampler (gfx/image_sampling.h), limited to what the
        // clip leaves visible, in device space.
        cairo_save(fCr);
        const cairo_matrix_t m = ToCairo(imageToUser);
        cairo_transform(fCr, &m);
        cairo_matrix_t toDevice;
        cairo_get_matrix(fCr, &toDevice);
        cairo_identity_matrix(fCr);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_clip_extents(fCr, &x1, &y1, &x2, &y2);
        qvh::gfx::PaintImageSampled(fCr, image.pixels, image.width, image.height, image.rowBytes, toDevice,
                                    fState.opacity, std::floor(x1), std::floor(y1), std::ceil(x2), std::ceil(y2));
        cairo_restore(fCr);
        CheckCairo("DrawImage");
    }

    // --- Clipping ---
    void Clip() override {
        if (!fCr) return;
        ClipToCurrentPath();
    }
    void ClipToRect(const ZQRect& r) override {
        if (!Check(Finite({r.left, r.top, r.right, r.bottom}),
                   "IGraphicsPort::ClipToRect: a non-finite rectangle is refused"))
            return;
        if (!fCr) return;
        KeepingPath([&] {
            // An empty rectangle leaves the path empty: nothing stays visible.
            if (!r.IsEmpty()) cairo_rectangle(fCr, r.left, r.top, r.Width(), r.Height());
            ClipToCurrentPath();
        });
    }
    void PushClip() override { fState.clipMarks.push_back(fState.clips.size()); }
    void PopClip() override {
        if (!Check(!fState.clipMarks.empty(), "IGraphicsPort::PopClip: no pushed clip")) return;
        fState.clips.resize(fState.clipMarks.back());
        fState.clipMarks.pop_back();
        Reapply();
    }
    ZQRect GetClipBounds() const override {
        if (!fCr) return {};
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_clip_extents(fCr, &x1, &y1, &x2, &y2);
        return {x1, y1, x2, y2};
    }

private:
    void Detach() {
        fClipSplit.Clear();
        if (!fCr) return;
        cairo_restore(fCr);
        cairo_destroy(fCr);
        fCr = nullptr;
    }

    // Reports `text` when `ok` is false; answers `ok`.
    static bool Check(bool ok, const char* text) {
        if (!ok) QV_ASSERT_FAIL("%s", text);
        return ok;
    }

    void CheckCairo(const char* what) {
        const cairo_status_t status = cairo_status(fCr);
        if (status != CAIRO_STATUS_SUCCESS && !fCairoErrorReported) {
            fCairoErrorReported = true;
            QV_ASSERT_FAIL("IGraphicsPort::%s: %s", what, cairo_status_to_string(status));
        }
    }

    void SetMatrixChecked(const ZQMatrix& m, const char* where) {
        const ZQMatrix product = m * fRaster;
        if (!CairoAccepts(m) || !CairoAccepts(product)) {
            QV_ASSERT_FAIL("%s: a matrix that cannot be inverted is refused", where);
            return;
        }
        fState.matrix = m;
        // The product was checked just now (ApplyMatrix would check it again).
        if (!fCr) return;
        const cairo_matrix_t c = ToCairo(product);
        cairo_set_matrix(fCr, &c);
    }

    void ApplyMatrix() {
        if (!fCr) return;
        const ZQMatrix product = fState.matrix * fRaster;
        // Each factor was checked; only their product could still underflow.
        if (!CairoAccepts(product)) {
            QV_ASSERT_FAIL("IGraphicsPort: the user-to-device matrix cannot be inverted; kept as before");
            return;
        }
        const cairo_matrix_t m = ToCairo(product);
        cairo_set_matrix(fCr, &m);
    }

    void ApplyPaint() {
        cairo_set_source_rgba(fCr, fState.red, fState.green, fState.blue, fState.opacity);
        cairo_set_line_width(fCr, fState.lineWidth);
        cairo_set_dash(fCr, fState.dash.data(), static_cast<int>(fState.dash.size()), fState.dashPhase);
        cairo_set_fill_rule(fCr, CAIRO_FILL_RULE_WINDING);
    }

    // The current path is painted as a general polygon, never as boxes, as
    // the playback paints it (gfx/unboxed_paths.h).
    void Unbox() {
        const DevicePath path = CopyDevicePath();
        if (!path || path->status != CAIRO_STATUS_SUCCESS) return;
        cairo_new_path(fCr);
        qvh::gfx::AppendUnboxed(fCr, path.get());
    }

    // The current path in device space.
    DevicePath CopyDevicePath() {
        cairo_matrix_t m;
        cairo_get_matrix(fCr, &m);
        cairo_identity_matrix(fCr);
        DevicePath path = Adopt(cairo_copy_path(fCr));
        cairo_set_matrix(fCr, &m);
        return path;
    }
    void AppendDevicePath(const DevicePath& path) {
        if (!path || path->status != CAIRO_STATUS_SUCCESS) return;
        cairo_matrix_t m;
        cairo_get_matrix(fCr, &m);
        cairo_identity_matrix(fCr);
        cairo_append_path(fCr, path.get());
        cairo_set_matrix(fCr, &m);
    }

    // Runs `work` on an empty path and puts the caller's path back after.
    template <typename Work>
    void KeepingPath(Work work) {
        DevicePath kept = CopyDevicePath();
        cairo_new_path(fCr);
        work();
        cairo_new_path(fCr);
        AppendDevicePath(kept);
    }

    void ClipToCurrentPath() {
        DevicePath clip = CopyDevicePath();
        if (clip->status != CAIRO_STATUS_SUCCESS) {
            QV_ASSERT_FAIL("IGraphicsPort::Clip: %s", cairo_status_to_string(clip->status));
            cairo_new_path(fCr);
            return;
        }
        if (fPixelExact) {
            if (DevicePath snapped = SnapViewRectangles(clip)) {
                clip = snapped;
                cairo_new_path(fCr);
                AppendDevicePath(clip);
            }
        }
        fState.clips.push_back(clip);
        cairo_set_fill_rule(fCr, CAIRO_FILL_RULE_WINDING);
        cairo_clip(fCr);
    }

    // Back to the level the port found, then the current state again.
    void Reapply() {
        if (!fCr) return;
        DevicePath path = CopyDevicePath();
        cairo_restore(fCr);
        cairo_save(fCr);
        cairo_identity_matrix(fCr);
        cairo_set_fill_rule(fCr, CAIRO_FILL_RULE_WINDING);
        for (const DevicePath& clip : fState.clips) {
            cairo_new_path(fCr);
            cairo_append_path(fCr, clip.get());
            cairo_clip(fCr);
        }
        cairo_new_path(fCr);
        AppendDevicePath(path);
        ApplyMatrix();
    }

    // A hairline of very many segments at device resolution
    // (dense_hairline.h): its coverage composited with the paint under the
    // clip, the path used up as a stroke uses it. False (nothing done) for
    // a hairline of fewer segments, or a target whose pixels are not the
    // port's own image at whole-pixel offsets.
public:
    // Whether a Stroke now would draw a hairline of very many segments
    // itself (a hairline without dashes, onto an image at whole-pixel offsets).
    bool DrawsDenseHairlines() const {
        if (!fCr || fState.lineWidth > 0.0 || !fState.dash.empty()) return false;
        cairo_surface_t* target = cairo_get_target(fCr);
        if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(target, &ox, &oy);
        return ox == std::floor(ox) && oy == std::floor(oy);
    }

    // Strokes, as Stroke strokes a hairline of very many segments, the
    // outline that `build` gives in user space, without a path of the
    // port's; false (nothing done) when the port would not draw it itself.
    // With `outline` not 0 (StrokeDenseOutline in raster_port_internal.h),
    // the coverage kept from a drawing of the same outline under the same
    // matrix and within the same limits is composited again, without
    // building or rasterizing the outline.
    bool StrokeDenseOutline(const std::function<void(qvh::gfx::detail::DenseHairline&)>& build, uint64_t outline) {
        if (!DrawsDenseHairlines()) return false;
        ApplyPaint();
        const ZQMatrix toDevice = fState.matrix * fRaster;
        PaintDenseCoverage([&](const Box& limits) -> std::shared_ptr<const qvh::gfx::detail::HairlineCoverage> {
            if (outline != 0)
                if (auto kept = KeptCoverageOf(outline, toDevice, limits)) return *kept;
            qvh::gfx::detail::DenseHairline hairline(toDevice);
            build(hairline);
            auto coverage = Rasterized(hairline, limits);
            if (outline != 0) KeepCoverage(outline, toDevice, limits, coverage);
            return coverage;
        });
        cairo_new_path(fCr);
        CheckCairo("Stroke");
        return true;
    }

private:
    bool StrokeDenseHairline() {
        if (!DrawsDenseHairlines()) return false;
        const DevicePath path = CopyDevicePath();
        if (!path || path->status != CAIRO_STATUS_SUCCESS) return false;
        qvh::gfx::detail::DenseHairline outline;
        outline.Append(path.get());
        if (outline.Segments() <= qvh::gfx::detail::kDenseHairlineSegments) return false;
        PaintDenseHairline(outline);
        cairo_new_path(fCr);
        return true;
    }

    // The outline's coverage (device space) composited with the paint
    // under the clip.
    void PaintDenseHairline(const qvh::gfx::detail::DenseHairline& outline) {
        PaintDenseCoverage([&](const Box& limits) { return Rasterized(outline, limits); });
    }

    // The coverage of `outline` within `limits`, nil where it reaches none
    // of them.
    static std::shared_ptr<const qvh::gfx::detail::HairlineCoverage> Rasterized(
        const qvh::gfx::detail::DenseHairline& outline, const Box& limits) {
        auto coverage = std::make_shared<qvh::gfx::detail::HairlineCoverage>();
        if (!outline.Rasterize(limits.x0, limits.y0, limits.x1, limits.y1, coverage.get())) return nullptr;
        return coverage;
    }

    // The coverage `within` gives for the device pixels the clip and the
    // surface leave (nil: nothing to paint), composited with the paint
    // under the clip.
    void PaintDenseCoverage(
        const std::function<std::shared_ptr<const qvh::gfx::detail::HairlineCoverage>(const Box&)>& within) {
        cairo_surface_t* target = cairo_get_target(fCr);
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(target, &ox, &oy);
        cairo_matrix_t m;
        cairo_get_matrix(fCr, &m);
        cairo_identity_matrix(fCr);
        // What the clip and the surface leave, in the outline's device space.
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_clip_extents(fCr, &cx0, &cy0, &cx1, &cy1);
        const auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        const int x0 = std::max(clampInt(std::floor(cx0)), clampInt(-ox));
        const int y0 = std::max(clampInt(std::floor(cy0)), clampInt(-oy));
        const int x1 = std::min(clampInt(std::ceil(cx1)), clampInt(cairo_image_surface_get_width(target) - ox));
        const int y1 = std::min(clampInt(std::ceil(cy1)), clampInt(cairo_image_surface_get_height(target) - oy));
        if (x1 > x0 && y1 > y0)
            if (const auto coverage = within(Box{x0, y0, x1, y1})) {
                // cairo only reads a mask.
                auto* alpha = const_cast<unsigned char*>(coverage->alpha.data());
                cairo_surface_t* mask = cairo_image_surface_create_for_data(alpha, CAIRO_FORMAT_A8, coverage->width,
                                                                            coverage->height, coverage->stride);
                cairo_mask_surface(fCr, mask, coverage->x0, coverage->y0);
                cairo_surface_destroy(mask);
            }
        cairo_set_matrix(fCr, &m);
    }

    // Coverage of outlines drawn again unchanged (the rollover outline of a
    // path of many thousand points comes and goes with the pointer), the
    // latest few, each known by the caller's number for the outline, the
    // matrix that took it to the device and the limits it was worked out
    // within: the same three give the same coverage, byte for byte.
    struct KeptCoverage {
        uint64_t outline = 0;
        ZQMatrix toDevice;
        Box limits{0, 0, 0, 0};
        std::shared_ptr<const qvh::gfx::detail::HairlineCoverage> coverage;  // nil: reaches none of the limits
    };
    static constexpr size_t kKeptCoverages = 4;
    static std::mutex& KeptCoverageLock() {
        static std::mutex lock;
        return lock;
    }
    static std::vector<KeptCoverage>& KeptCoverages() {
        static auto* kept = new std::vector<KeptCoverage>();  // the latest first
        return *kept;
    }
    static bool SameMatrix(const ZQMatrix& x, const ZQMatrix& y) {
        return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
    }
    static std::optional<std::shared_ptr<const qvh::gfx::detail::HairlineCoverage>> KeptCoverageOf(
        uint64_t outline, const ZQMatrix& toDevice, const Box& limits) {
        std::lock_guard<std::mutex> lock(KeptCoverageLock());
        auto& kept = KeptCoverages();
        for (size_t i = 0; i < kept.size(); ++i) {
            const KeptCoverage& k = kept[i];
            if (k.outline != outline || !SameMatrix(k.toDevice, toDevice) || k.limits.x0 != limits.x0 ||
                k.limits.y0 != limits.y0 || k.limits.x1 != limits.x1 || k.limits.y1 != limits.y1)
                continue;
            std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                        kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return kept.front().coverage;
        }
        return std::nullopt;
    }
    static void KeepCoverage(uint64_t outline, const ZQMatrix& toDevice, const Box& limits,
                             std::shared_ptr<const qvh::gfx::detail::HairlineCoverage> coverage) {
        // Coverage larger than a remembered drawing is worked out anew.
        if (coverage && int64_t(coverage->stride) * coverage->height > kRememberedPixels) return;
        std::lock_guard<std::mutex> lock(KeptCoverageLock());
        auto& kept = KeptCoverages();
        kept.insert(kept.begin(), KeptCoverage{outline, toDevice, limits, std::move(coverage)});
        if (kept.size() > kKeptCoverages) kept.resize(kKeptCoverages);
    }

    // --- Pixel-exact drawing ---
    //
    // A port whose pixels are moved (scrolled) and then drawn again only where
    // the move uncovered them must give, there, the very pixels a drawing of
    // everything would. cairo does not quite: where a path crosses the left or
    // right edge of what a drawing may reach (the clip, the surface), cairo
    // cuts the path there, and the cut changes how the coverage of every
    // pixel row the cut ends in is worked out, across the whole row (a level
    // or so at antialiased edges). The top and bottom edges of whole pixel
    // rows change nothing. So such a port paints every fill and stroke once
    // per rectangle of the whole device pixels its clip keeps, through a
    // surface over the rectangle's rows that reaches left and right as far as
    // the path does (past the surface's sides too, gfx/past_sides.h):
    // nothing of the path is cut at the rectangle's sides, and only the
    // rectangle's pixels are kept. What of the clip is off whole device
    // pixels (the content's own clips) is applied as a clip within.

    enum class PaintKind { kFill, kStroke, kHairline };

    // A surface of `width` x `height` pixels over `data` (rows `stride` bytes
    // apart), whose device space is the port's from (x0, y0) on.
    static cairo_t* ContextOver(unsigned char* data, int width, int height, int stride, int x0, int y0,
                                cairo_surface_t** surface) {
        *surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride);
        cairo_surface_set_device_offset(*surface, -x0, -y0);
        return cairo_create(*surface);
    }

    // Paints the current path into `c` as Fill or Stroke paint it into fCr
    // (`c`'s device space is the port's; `path` is the path in device space).
    void PaintInto(cairo_t* c, PaintKind kind, const DevicePath& path, const std::vector<DevicePath>& clips) {
        ClipInto(c, clips);
        PaintClipped(c, kind, path);
    }
    static void ClipInto(cairo_t* c, const std::vector<DevicePath>& clips) {
        cairo_identity_matrix(c);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        for (const DevicePath& clip : clips) {
            cairo_new_path(c);
            cairo_append_path(c, clip.get());
            cairo_clip(c);
        }
    }
    // PaintInto on a context whose clips are in place already.
    void PaintClipped(cairo_t* c, PaintKind kind, const DevicePath& path) {
        cairo_identity_matrix(c);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        qvh::gfx::CopyPaintAttributes(fCr, c);
        cairo_set_line_width(c, fState.lineWidth);
        cairo_set_dash(c, fState.dash.data(), static_cast<int>(fState.dash.size()), fState.dashPhase);
        cairo_identity_matrix(c);
        cairo_append_path(c, path.get());
        if (kind == PaintKind::kFill) {
            cairo_fill(c);
            return;
        }
        if (kind == PaintKind::kStroke) {
            cairo_matrix_t m;
            cairo_get_matrix(fCr, &m);
            cairo_set_matrix(c, &m);
        } else {
            cairo_set_line_width(c, 1.0);
        }
        cairo_stroke(c);
    }

    // The device pixels the paint of `path` (the current path in device
    // space) can touch, from the box of its points: a curve keeps to the
    // hull of its points, a fill to its outline, and a stroke reaches no
    // farther from the outline than half its width times the longest of a
    // miter, a square cap and a round one. Measuring the stroke itself
    // would cost as much as painting it, twice for every paint.
    Box PaintReach(PaintKind kind, const DevicePath& path) const {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool any = false;
        for (int i = 0; i < path->num_data; i += path->data[i].header.length)
            for (int j = 1; j < path->data[i].header.length; ++j) {
                const double x = path->data[i + j].point.x, y = path->data[i + j].point.y;
                if (!any) {
                    x0 = x1 = x;
                    y0 = y1 = y;
                    any = true;
                }
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        if (!any) return {0, 0, 0, 0};
        double reach = 0;
        if (kind != PaintKind::kFill) {
            double half = 0.5;  // a hairline: one device pixel
            if (kind == PaintKind::kStroke) {
                cairo_matrix_t m;
                cairo_get_matrix(fCr, &m);
                // The matrix stretches no length by more than its norm.
                half = fState.lineWidth / 2 * std::sqrt(m.xx * m.xx + m.yx * m.yx + m.xy * m.xy + m.yy * m.yy);
            }
            double factor = std::max(1.0, std::sqrt(2.0));
            if (cairo_get_line_join(fCr) == CAIRO_LINE_JOIN_MITER) factor = std::max(factor, cairo_get_miter_limit(fCr));
            reach = half * factor;
        }
        auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        // One pixel more on each side: antialiasing reaches the pixel an
        // edge starts in.
        return {clampInt(std::floor(x0 - reach)) - 1, clampInt(std::floor(y0 - reach)) - 1,
                clampInt(std::ceil(x1 + reach)) + 1, clampInt(std::ceil(y1 + reach)) + 1};
    }

    // The clip split into whole device-pixel rectangles and the rest (see
    // PaintPixelExact), kept while the clip and the target stay: every
    // paint under one clip (thousands of handles) asks it.
    // With it, a context over each rectangle's pixels with the rest of the
    // clip in place, made when a paint first goes straight into it.
    struct ClipSplit {
        std::vector<DevicePath> clips;  // what it was made of (kept alive, so compared by address)
        cairo_surface_t* target = nullptr;
        unsigned char* data = nullptr;
        int width = -1, height = -1, stride = 0;
        std::vector<Box> boxes;
        // With many boxes (the update region of a selection of thousands of
        // items), the boxes that reach into each band of 1 << kRowShift
        // rows, by index: a paint visits the boxes it meets, not all.
        static constexpr int kRowShift = 5;
        std::vector<std::vector<uint32_t>> rows;
        std::vector<DevicePath> others;
        std::vector<cairo_t*> contexts;  // by box; nil until used
        void Clear() {
            for (cairo_t* c : contexts)
                if (c) cairo_destroy(c);
            contexts.clear();
            clips.clear();
            rows.clear();
            target = nullptr;
            width = height = -1;
        }
        ~ClipSplit() { Clear(); }
    };
    const ClipSplit& SplitOfClip(cairo_surface_t* target) {
        ClipSplit& split = fClipSplit;
        unsigned char* data = cairo_image_surface_get_data(target);
        const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
        const int stride = cairo_image_surface_get_stride(target);
        const bool same = split.target == target && split.data == data && split.width == width &&
                          split.height == height && split.stride == stride &&
                          split.clips.size() == fState.clips.size() &&
                          std::equal(split.clips.begin(), split.clips.end(), fState.clips.begin(),
                                     [](const DevicePath& a, const DevicePath& b) { return a.get() == b.get(); });
        if (same) return split;
        split.Clear();
        split.clips = fState.clips;
        split.target = target;
        split.data = data;
        split.width = width;
        split.height = height;
        split.stride = stride;
        split.boxes = {{0, 0, width, height}};
        split.others.clear();
        for (const DevicePath& clip : fState.clips) SplitClip(clip, &split.boxes, &split.others);
        split.boxes = Disjoint(split.boxes);
        split.contexts.assign(split.boxes.size(), nullptr);
        split.rows.clear();
        if (split.boxes.size() > 16 && height > 0) {
            split.rows.resize(static_cast<size_t>(((height - 1) >> ClipSplit::kRowShift) + 1));
            for (size_t i = 0; i < split.boxes.size(); ++i) {
                const Box& k = split.boxes[i];
                for (int band = std::max(k.y0, 0) >> ClipSplit::kRowShift;
                     band <= ((std::min(k.y1, height) - 1) >> ClipSplit::kRowShift); ++band)
                    split.rows[static_cast<size_t>(band)].push_back(static_cast<uint32_t>(i));
            }
        }
        return split;
    }
    // Calls `visit(index)` once for each box of `split` that meets the
    // pixels [x0, x1) x [y0, y1). The boxes are disjoint, so the order they
    // are painted in changes no pixel.
    template <typename Visit>
    static void ForBoxesMeeting(const ClipSplit& split, int x0, int y0, int x1, int y1, Visit&& visit) {
        if (x1 <= x0 || y1 <= y0) return;
        auto meets = [&](const Box& k) { return k.x0 < x1 && x0 < k.x1 && k.y0 < y1 && y0 < k.y1; };
        if (split.rows.empty()) {
            for (size_t i = 0; i < split.boxes.size(); ++i)
                if (meets(split.boxes[i])) visit(i);
            return;
        }
        const int last = static_cast<int>(split.rows.size()) - 1;
        const int from = std::clamp(y0, 0, split.height - 1) >> ClipSplit::kRowShift;
        const int to = std::clamp(y1 - 1, 0, split.height - 1) >> ClipSplit::kRowShift;
        for (int band = std::max(from, 0); band <= std::min(to, last); ++band)
            for (uint32_t i : split.rows[static_cast<size_t>(band)]) {
                const Box& k = split.boxes[i];
                // A box is listed in every band it reaches: visited in the
                // first of them that the pixels reach too.
                if (band != std::max(from, std::max(k.y0, 0) >> ClipSplit::kRowShift) || !meets(k)) continue;
                visit(i);
            }
    }
    // Paints into box `index` of the split straight through its context.
    void PaintIntoBox(PaintKind kind, const DevicePath& path, size_t index) {
        ClipSplit& split = fClipSplit;
        cairo_t*& c = split.contexts[index];
        if (!c) {
            const Box& k = split.boxes[index];
            cairo_surface_t* sub = nullptr;
            c = ContextOver(split.data + static_cast<size_t>(k.y0) * split.stride + static_cast<size_t>(k.x0) * 4,
                            k.x1 - k.x0, k.y1 - k.y0, split.stride, k.x0, k.y0, &sub);
            cairo_surface_destroy(sub);  // the context keeps it
            ClipInto(c, split.others);
        }
        cairo_save(c);
        PaintClipped(c, kind, path);
        cairo_restore(c);
    }

public:
    // PaintRemembered (raster_port_internal.h). What a drawing depends on:
    // its number, the port's paint state and user-to-device matrix, its clip
    // (device paths, by value), the target's layout and the rectangle of
    // device pixels it can touch.
    struct DrawingKey {
        uint64_t drawing = 0;
        std::vector<double> state;
        std::vector<double> clips;
        int width = 0, height = 0, stride = 0;
        Box area{0, 0, 0, 0};
        bool operator==(const DrawingKey& o) const {
            return drawing == o.drawing && state == o.state && clips == o.clips && width == o.width &&
                   height == o.height && stride == o.stride && area.x0 == o.area.x0 && area.y0 == o.area.y0 &&
                   area.x1 == o.area.x1 && area.y1 == o.area.y1;
        }
    };
    struct RememberedDrawing {
        DrawingKey key;
        std::vector<unsigned char> before, after;  // the area's rows
    };
    static std::mutex& RememberedLock() {
        static std::mutex lock;
        return lock;
    }
    static RememberedDrawing& Remembered() {
        static RememberedDrawing remembered;  // the last one: a drawing shown, hidden and shown again
        return remembered;
    }
    // The largest area remembered, in pixels.
    static constexpr int64_t kRememberedPixels = int64_t(1) << 22;

    void Remember(uint64_t drawing, const ZQRect& userBounds, const std::function<void()>& draw) {
        cairo_surface_t* target = fCr ? cairo_get_target(fCr) : nullptr;
        double ox = 0, oy = 0;
        if (target) cairo_surface_get_device_offset(target, &ox, &oy);
        if (!fPixelExact || !target || drawing == 0 || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || ox != 0.0 || oy != 0.0 ||
            !Finite({userBounds.left, userBounds.top, userBounds.right, userBounds.bottom})) {
            draw();
            return;
        }
        DrawingKey key;
        key.drawing = drawing;
        key.width = cairo_image_surface_get_width(target);
        key.height = cairo_image_surface_get_height(target);
        key.stride = cairo_image_surface_get_stride(target);
        cairo_matrix_t m;
        cairo_get_matrix(fCr, &m);
        key.state = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, fState.red, fState.green, fState.blue, fState.opacity,
                     double(fState.opacityFlag), fState.lineWidth, fState.dashPhase,
                     double(cairo_get_operator(fCr)), double(cairo_get_antialias(fCr)), double(cairo_get_line_join(fCr)),
                     double(cairo_get_line_cap(fCr)), cairo_get_miter_limit(fCr), double(fState.dash.size())};
        key.state.insert(key.state.end(), fState.dash.begin(), fState.dash.end());
        for (const DevicePath& clip : fState.clips) {
            key.clips.push_back(clip ? clip->num_data : -1);
            for (int i = 0; clip && i < clip->num_data; i += clip->data[i].header.length) {
                key.clips.push_back(clip->data[i].header.type);
                key.clips.push_back(clip->data[i].header.length);
                for (int j = 1; j < clip->data[i].header.length; ++j) {
                    key.clips.push_back(clip->data[i + j].point.x);
                    key.clips.push_back(clip->data[i + j].point.y);
                }
            }
        }
        // The device pixels the drawing can touch: its bounds on the device
        // grown as a paint's reach (PaintReach), within the target and the
        // clip's rectangles.
        double xs[4] = {userBounds.left, userBounds.right, userBounds.left, userBounds.right};
        double ys[4] = {userBounds.top, userBounds.top, userBounds.bottom, userBounds.bottom};
        for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
        const double half = std::max(0.5, fState.lineWidth / 2 * std::sqrt(m.xx * m.xx + m.yx * m.yx + m.xy * m.xy + m.yy * m.yy));
        double factor = std::sqrt(2.0);
        if (cairo_get_line_join(fCr) == CAIRO_LINE_JOIN_MITER) factor = std::max(factor, cairo_get_miter_limit(fCr));
        const double reach = half * factor + 1;
        auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        Box area{clampInt(std::floor(*std::min_element(xs, xs + 4) - reach)),
                 clampInt(std::floor(*std::min_element(ys, ys + 4) - reach)),
                 clampInt(std::ceil(*std::max_element(xs, xs + 4) + reach)),
                 clampInt(std::ceil(*std::max_element(ys, ys + 4) + reach))};
        const ClipSplit& split = SplitOfClip(target);
        Box kept{0, 0, 0, 0};
        for (const Box& b : split.boxes)
            kept = kept.x1 <= kept.x0 ? b
                                       : Box{std::min(kept.x0, b.x0), std::min(kept.y0, b.y0), std::max(kept.x1, b.x1),
                                             std::max(kept.y1, b.y1)};
        area = {std::max({area.x0, kept.x0, 0}), std::max({area.y0, kept.y0, 0}),
                std::min({area.x1, kept.x1, key.width}), std::min({area.y1, kept.y1, key.height})};
        if (area.x1 <= area.x0 || area.y1 <= area.y0 ||
            int64_t(area.x1 - area.x0) * (area.y1 - area.y0) > kRememberedPixels) {
            draw();
            return;
        }
        key.area = area;
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const size_t rowBytes = static_cast<size_t>(area.x1 - area.x0) * 4;
        auto row = [&](int y) { return data + static_cast<size_t>(y) * key.stride + static_cast<size_t>(area.x0) * 4; };
        std::lock_guard<std::mutex> lock(RememberedLock());
        RememberedDrawing& last = Remembered();
        bool same = last.key == key;
        for (int y = area.y0; same && y < area.y1; ++y)
            same = std::memcmp(row(y), last.before.data() + static_cast<size_t>(y - area.y0) * rowBytes, rowBytes) == 0;
        if (same) {
            for (int y = area.y0; y < area.y1; ++y)
                std::memcpy(row(y), last.after.data() + static_cast<size_t>(y - area.y0) * rowBytes, rowBytes);
            cairo_surface_mark_dirty(target);
            NewPath();
            return;
        }
        last.key = std::move(key);
        last.before.resize(rowBytes * static_cast<size_t>(area.y1 - area.y0));
        for (int y = area.y0; y < area.y1; ++y)
            std::memcpy(last.before.data() + static_cast<size_t>(y - area.y0) * rowBytes, row(y), rowBytes);
        draw();
        cairo_surface_flush(target);
        last.after.resize(last.before.size());
        for (int y = area.y0; y < area.y1; ++y)
            std::memcpy(last.after.data() + static_cast<size_t>(y - area.y0) * rowBytes, row(y), rowBytes);
    }

private:

    // Paints the current path pixel-exactly (see above); false when the
    // target or the clip does not allow it (nothing painted then).
    bool PaintPixelExact(PaintKind kind) {
        cairo_surface_t* target = cairo_get_target(fCr);
        if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
            return false;
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(target, &ox, &oy);
        if (ox != 0.0 || oy != 0.0) return false;
        const int width = cairo_image_surface_get_width(target);

        // The clip: the device-pixel rectangles it keeps (whole-pixel
        // edges), and what of it is not on whole pixels, applied as a clip
        // within each rectangle.
        const ClipSplit& split = SplitOfClip(target);
        const std::vector<Box>& boxes = split.boxes;
        const std::vector<DevicePath>& others = split.others;
        DevicePath path = CopyDevicePath();
        if (path->status != CAIRO_STATUS_SUCCESS) return false;
        Box extents = PaintReach(kind, path);
        // Nothing is painted outside the clips' columns: cairo limits the
        // paint to them wherever the rectangle's sides are, so that only a
        // paint that reaches past a side within them needs a wider surface,
        // and it need not reach beyond them.
        for (const DevicePath& clip : others) {
            if (!clip || clip->status != CAIRO_STATUS_SUCCESS) continue;
            double lo = 1e9, hi = -1e9;
            for (int i = 0; i < clip->num_data; i += clip->data[i].header.length)
                for (int j = 1; j < clip->data[i].header.length; ++j) {
                    lo = std::min(lo, clip->data[i + j].point.x);
                    hi = std::max(hi, clip->data[i + j].point.x);
                }
            extents.x0 = std::max(extents.x0, static_cast<int>(std::floor(std::clamp(lo, -1e9, 1e9))) - 1);
            extents.x1 = std::min(extents.x1, static_cast<int>(std::ceil(std::clamp(hi, -1e9, 1e9))) + 1);
        }
        // A fill of one rectangle (whichever way round it goes: the rule
        // is the winding one, a lone rectangle covers its inside either way)
        // under a clip of whole pixels alone: cairo meets a clip off whole
        // pixels with the shape as it is drawn, not with its part inside.
        std::vector<Rect> loneRect;
        if (kind == PaintKind::kFill && others.empty() && qvh::gfx::PortsPaintRectangles() &&
            (!ParseRectangles(path, &loneRect, true) || loneRect.size() != 1))
            loneRect.clear();
        cairo_new_path(fCr);  // the paint uses the path up, as cairo_fill does
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        bool drew = false;
        std::vector<size_t>& met = fMetBoxes;
        met.clear();
        ForBoxesMeeting(split, extents.x0, extents.y0, extents.x1, extents.y1, [&](size_t i) { met.push_back(i); });
        if (met.size() > 1 && loneRect.empty() && PaintOnceForBoxes(kind, path, split, met, extents, data, stride)) {
            cairo_surface_mark_dirty(target);
            return true;
        }
        for (size_t index : met) {
            const Box& k = boxes[index];
            const Box hit{std::max(k.x0, extents.x0), std::max(k.y0, extents.y0), std::min(k.x1, extents.x1),
                          std::min(k.y1, extents.y1)};
            if (hit.x1 <= hit.x0 || hit.y1 <= hit.y0) continue;
            drew = true;
            if (extents.x0 >= k.x0 && extents.x1 <= k.x1) {
                // Nothing to cut at the sides: straight into the rectangle's pixels.
                PaintIntoBox(kind, path, index);
                continue;
            }
            // One rectangle filled: its coverage of a pixel inside the box
            // does not depend on what of it lies outside, so its part within
            // the box (whole-pixel edges) is painted straight into the box's
            // pixels. A view-sized background reaching a pixel past the clip
            // then costs no band the size of the view.
            if (!loneRect.empty()) {
                const Rect& r = loneRect.front();
                const Rect cut{std::max(r[0], double(k.x0)), std::max(r[1], double(k.y0)),
                               std::min(r[2], double(k.x1)), std::min(r[3], double(k.y1))};
                if (cut[2] > cut[0] && cut[3] > cut[1]) PaintIntoBox(kind, RectanglePathOf(cut), index);
                continue;
            }
            // Through a surface over the rows, wide enough for the path
            // (bands of rows keep it small), its rectangle seeded with the
            // target's pixels and copied back.
            const bool pastSides = qvh::gfx::PaintsPastSurfaceSides();
            // Past the sides the surface spans the path's columns (within
            // the reach), a pixel clear of it on each side: nothing cuts it.
            const int left = pastSides ? std::max(extents.x0, k.x0 - qvh::gfx::kPastSidesReach)
                                       : std::max(std::min(extents.x0, k.x0), 0);
            const int right = pastSides ? std::min(extents.x1, k.x1 + qvh::gfx::kPastSidesReach)
                                        : std::min(std::max(extents.x1, k.x1), width);
            if (left == k.x0 && right == k.x1) {
                // The rectangle spans the surface's width: straight into its rows.
                cairo_surface_t* sub = nullptr;
                cairo_t* c = ContextOver(data + static_cast<size_t>(k.y0) * stride + static_cast<size_t>(k.x0) * 4,
                                         k.x1 - k.x0, k.y1 - k.y0, stride, k.x0, k.y0, &sub);
                PaintInto(c, kind, path, others);
                cairo_destroy(c);
                cairo_surface_destroy(sub);
                continue;
            }
            const int bandWidth = right - left;
            // Bands of the rows the path reaches alone (a path painted as a
            // polygon gives the same pixels wherever a band's rows begin).
            const int rowsFrom = hit.y0, rowsTo = hit.y1;
            // A path the band holds whole, under no clip off whole pixels:
            // its coverage is kept for the next strip that crosses it.
            if (pastSides && others.empty() && left == extents.x0 && right == extents.x1) {
                qvh::gfx::PastSidesPaint paint;
                paint.path = path.get();
                paint.stroke = kind != PaintKind::kFill;
                if (kind == PaintKind::kStroke) cairo_get_matrix(fCr, &paint.strokeMatrix);
                paint.lineWidth = kind == PaintKind::kStroke ? fState.lineWidth : 1.0;
                paint.dashes = fState.dash.data();
                paint.dashCount = static_cast<int>(fState.dash.size());
                paint.dashOffset = fState.dashPhase;
                if (qvh::gfx::PaintThroughKeptCoverage(fCr, paint, {left, extents.y0, right, extents.y1}, data,
                                                       stride, 0, 0, {hit.x0, hit.y0, hit.x1, hit.y1}))
                    continue;
            }
            const int bandRows = std::max(1, std::min(rowsTo - rowsFrom, kBandPixels / std::max(1, bandWidth)));
            cairo_surface_t* band = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bandWidth, bandRows);
            if (cairo_surface_status(band) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(band);
                continue;
            }
            unsigned char* bandData = cairo_image_surface_get_data(band);
            const int bandStride = cairo_image_surface_get_stride(band);
            // Only the pixels the paint can touch are seeded and go back.
            const size_t rowBytes = static_cast<size_t>(hit.x1 - hit.x0) * 4;
            for (int y0 = rowsFrom; y0 < rowsTo; y0 += bandRows) {
                const int rows = std::min(bandRows, rowsTo - y0);
                if (y0 + rows <= hit.y0 || y0 >= hit.y1) continue;  // nothing of the path there
                const int first = std::max(y0, hit.y0) - y0, last = std::min(y0 + rows, hit.y1) - y0;
                cairo_surface_flush(band);
                for (int y = first; y < last; ++y)
                    std::memcpy(bandData + static_cast<size_t>(y) * bandStride + static_cast<size_t>(hit.x0 - left) * 4,
                                data + static_cast<size_t>(y0 + y) * stride + static_cast<size_t>(hit.x0) * 4, rowBytes);
                cairo_surface_mark_dirty(band);
                cairo_surface_t* sub = nullptr;
                cairo_t* c = ContextOver(bandData, bandWidth, rows, bandStride, left, y0, &sub);
                PaintInto(c, kind, path, others);
                cairo_destroy(c);
                cairo_surface_destroy(sub);
                for (int y = first; y < last; ++y)
                    std::memcpy(data + static_cast<size_t>(y0 + y) * stride + static_cast<size_t>(hit.x0) * 4,
                                bandData + static_cast<size_t>(y) * bandStride + static_cast<size_t>(hit.x0 - left) * 4,
                                rowBytes);
            }
            cairo_surface_destroy(band);
        }
        if (drew) cairo_surface_mark_dirty(target);
        return true;
    }

    // A path that meets several boxes of the clip (an outline under the
    // update region of a large selection meets dozens), painted once
    // through a surface over its reach, seeded with the target's pixels in
    // the boxes and copied back into them alone. Each box then holds what
    // painting into it alone gives: there the path is cut at none of the
    // box's sides either (see PaintPixelExact), and the rows a surface ends
    // at cut nothing. False, with nothing done, where the box-by-box paint
    // would cut the path at a side (past the reach painted past a box's
    // sides) or the surface would be larger than a band.
    bool PaintOnceForBoxes(PaintKind kind, const DevicePath& path, const ClipSplit& split,
                           const std::vector<size_t>& met, const Box& extents, unsigned char* data, int stride) {
        int left = 0, right = 0;
        if (qvh::gfx::PaintsPastSurfaceSides()) {
            for (size_t index : met) {
                const Box& k = split.boxes[index];
                if (extents.x0 < k.x0 - qvh::gfx::kPastSidesReach || extents.x1 > k.x1 + qvh::gfx::kPastSidesReach)
                    return false;
            }
            left = extents.x0;
            right = extents.x1;
        } else {
            // Box by box, a path past the surface's sides is cut at them.
            left = std::max(extents.x0, 0);
            right = std::min(extents.x1, split.width);
        }
        int top = extents.y1, bottom = extents.y0;
        for (size_t index : met) {
            const Box& k = split.boxes[index];
            top = std::min(top, std::max(k.y0, extents.y0));
            bottom = std::max(bottom, std::min(k.y1, extents.y1));
        }
        if (right <= left || bottom <= top || int64_t(right - left) * (bottom - top) > kBandPixels) return false;
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top);
        if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(scratch);
            return false;
        }
        unsigned char* scratchData = cairo_image_surface_get_data(scratch);
        const int scratchStride = cairo_image_surface_get_stride(scratch);
        // Copies each box's pixels within the reach between the target and the scratch.
        auto copyBoxes = [&](bool intoScratch) {
            for (size_t index : met) {
                const Box& k = split.boxes[index];
                const int x0 = std::max(k.x0, extents.x0), x1 = std::min(k.x1, extents.x1);
                const int y0 = std::max(k.y0, extents.y0), y1 = std::min(k.y1, extents.y1);
                if (x1 <= x0 || y1 <= y0) continue;
                const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
                for (int y = y0; y < y1; ++y) {
                    unsigned char* own = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 4;
                    unsigned char* there = scratchData + static_cast<size_t>(y - top) * scratchStride +
                                           static_cast<size_t>(x0 - left) * 4;
                    if (intoScratch) std::memcpy(there, own, bytes);
                    else std::memcpy(own, there, bytes);
                }
            }
        };
        copyBoxes(true);
        cairo_surface_mark_dirty(scratch);
        cairo_surface_t* sub = nullptr;
        cairo_t* c = ContextOver(scratchData, right - left, bottom - top, scratchStride, left, top, &sub);
        PaintInto(c, kind, path, split.others);
        cairo_destroy(c);
        cairo_surface_flush(sub);
        cairo_surface_destroy(sub);
        copyBoxes(false);
        cairo_surface_destroy(scratch);
        return true;
    }

    using Rect = std::array<double, 4>;  // left, top, right, bottom (device)

    // The closed path of a device rectangle, unboxed as every painted path
    // is (its first side written as a curve).
    static DevicePath RectanglePathOf(const Rect& r) {
        struct Owned {
            cairo_path_t path;
            cairo_path_data_t data[11];
        };
        auto owned = std::make_shared<Owned>();
        cairo_path_data_t* d = owned->data;
        auto at = [&](int i, double x, double y) {
            d[i].point.x = x;
            d[i].point.y = y;
        };
        auto header = [&](int i, cairo_path_data_type_t type, int length) {
            d[i].header.type = type;
            d[i].header.length = length;
        };
        const double w = r[2] - r[0];
        header(0, CAIRO_PATH_MOVE_TO, 2);
        at(1, r[0], r[1]);
        header(2, CAIRO_PATH_CURVE_TO, 4);
        at(3, r[0] + w / 3, r[1]);
        at(4, r[0] + 2 * w / 3, r[1]);
        at(5, r[2], r[1]);
        header(6, CAIRO_PATH_LINE_TO, 2);
        at(7, r[2], r[3]);
        header(8, CAIRO_PATH_LINE_TO, 2);
        at(9, r[0], r[3]);
        header(10, CAIRO_PATH_CLOSE_PATH, 1);
        owned->path = {CAIRO_STATUS_SUCCESS, d, 11};
        return DevicePath(owned, &owned->path);
    }

    // The rectangles of a path made only of closed axis-aligned rectangles
    // (gfx/path_rectangles.h); false for any other path.
    static bool ParseRectangles(const DevicePath& path, std::vector<Rect>* rects, bool straightCurves = false) {
        std::vector<qvh::gfx::PathRectangle> found;
        if (!path || !qvh::gfx::PathRectangles(path.get(), &found, straightCurves)) return false;
        for (const qvh::gfx::PathRectangle& r : found) rects->push_back({r.x0, r.y0, r.x1, r.y1});
        return true;
    }

    static DevicePath RectanglesPath(const std::vector<Rect>& rects) {
        cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* c = cairo_create(scratch);
        for (const Rect& r : rects) cairo_rectangle(c, r[0], r[1], r[2] - r[0], r[3] - r[1]);
        DevicePath path = Adopt(cairo_copy_path(c));
        cairo_destroy(c);
        cairo_surface_destroy(scratch);
        return path->status == CAIRO_STATUS_SUCCESS ? path : nullptr;
    }

    static bool IsWhole(double v) { return std::fabs(v - std::round(v)) < 1e-9; }

    // A clip path of axis-aligned rectangles with each edge that lies on a
    // whole view unit (a region's, a rectangle of window pixels) moved outward
    // to whole device pixels; nil when nothing moves. At a scale where a view
    // unit is not a whole number of device pixels such an edge falls inside
    // a device pixel, which would then be drawn partly, blended with what it
    // held. Edges elsewhere (the content's own) stay where they are.
    DevicePath SnapViewRectangles(const DevicePath& path) const {
        if (fRaster.b != 0.0 || fRaster.c != 0.0 || fRaster.a == 0.0 || fRaster.d == 0.0) return nullptr;
        std::vector<Rect> rects;
        if (!ParseRectangles(path, &rects)) return nullptr;
        auto onViewGrid = [](double device, double scale, double offset) {
            const double v = (device - offset) / scale;
            return std::fabs(v - std::round(v)) < 1e-6;
        };
        bool changed = false;
        for (Rect& r : rects) {
            const Rect before = r;
            if (onViewGrid(r[0], fRaster.a, fRaster.tx)) r[0] = std::floor(r[0] + 1e-6);
            if (onViewGrid(r[2], fRaster.a, fRaster.tx)) r[2] = std::ceil(r[2] - 1e-6);
            if (onViewGrid(r[1], fRaster.d, fRaster.ty)) r[1] = std::floor(r[1] + 1e-6);
            if (onViewGrid(r[3], fRaster.d, fRaster.ty)) r[3] = std::ceil(r[3] - 1e-6);
            changed = changed || r != before;
        }
        return changed ? RectanglesPath(rects) : nullptr;
    }

    // The same pixels as `boxes`, each once (rectangles widened to whole
    // pixels may overlap).
    static std::vector<Box> Disjoint(const std::vector<Box>& boxes) {
        std::vector<Box> out;
        for (const Box& box : boxes) {
            std::vector<Box> pieces{box};
            for (const Box& o : out) {
                std::vector<Box> next;
                for (const Box& p : pieces) {
                    if (o.x1 <= p.x0 || o.x0 >= p.x1 || o.y1 <= p.y0 || o.y0 >= p.y1) {
                        next.push_back(p);
                        continue;
                    }
                    if (p.y0 < o.y0) next.push_back({p.x0, p.y0, p.x1, o.y0});
                    if (o.y1 < p.y1) next.push_back({p.x0, o.y1, p.x1, p.y1});
                    const int y0 = std::max(p.y0, o.y0), y1 = std::min(p.y1, o.y1);
                    if (p.x0 < o.x0) next.push_back({p.x0, y0, o.x0, y1});
                    if (o.x1 < p.x1) next.push_back({o.x1, y0, p.x1, y1});
                }
                pieces = std::move(next);
            }
            out.insert(out.end(), pieces.begin(), pieces.end());
        }
        return out;
    }

    // Splits a clip into the whole device pixels it keeps, intersected into
    // `boxes`, and the rest, added to `others`: a rectangle's edges off whole
    // pixels become a rectangle reaching far beyond the others (so that its
    // sides cut nothing); any other clip is kept whole.
    static void SplitClip(const DevicePath& clip, std::vector<Box>* boxes, std::vector<DevicePath>* others) {
        constexpr double kFar = 1e6;  // well inside cairo's fixed-point range
        std::vector<Rect> rects;
        if (!ParseRectangles(clip, &rects)) {
            others->push_back(clip);
            return;
        }
        std::vector<Box> keep;
        if (rects.size() == 1) {
            const Rect& r = rects[0];
            const bool whole[4] = {IsWhole(r[0]), IsWhole(r[1]), IsWhole(r[2]), IsWhole(r[3])};
            auto edge = [&](int i, double far) {
                return whole[i] ? static_cast<int>(std::clamp(std::round(r[i]), -kFar, kFar)) : static_cast<int>(far);
            };
            keep.push_back({edge(0, -kFar), edge(1, -kFar), edge(2, kFar), edge(3, kFar)});
            if (!whole[0] || !whole[1] || !whole[2] || !whole[3]) {
                const Rect rest{whole[0] ? -kFar : r[0], whole[1] ? -kFar : r[1], whole[2] ? kFar : r[2],
                                whole[3] ? kFar : r[3]};
                if (DevicePath path = RectanglesPath({rest})) others->push_back(path);
                else others->push_back(clip);
            }
        } else {
            for (const Rect& r : rects) {
                if (!IsWhole(r[0]) || !IsWhole(r[1]) || !IsWhole(r[2]) || !IsWhole(r[3])) {
                    others->push_back(clip);
                    return;
                }
                keep.push_back({static_cast<int>(std::clamp(r[0], -kFar, kFar)), static_cast<int>(std::clamp(r[1], -kFar, kFar)),
                                static_cast<int>(std::clamp(r[2], -kFar, kFar)), static_cast<int>(std::clamp(r[3], -kFar, kFar))});
            }
        }
        std::vector<Box> result;
        for (const Box& a : *boxes)
            for (const Box& b : keep) {
                const Box i{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
                if (i.x1 > i.x0 && i.y1 > i.y0) result.push_back(i);
            }
        *boxes = std::move(result);
    }

    // --- Rectangles painted by the port itself ---
    //
    // The outline of a selected item and its handle squares are a rectangle
    // or a few, painted thousands of times a frame, and cairo spends some
    // twenty thousand instructions on each working out the coverage of a
    // few dozen pixels. A pixel-exact port paints such a path itself, to the
    // same pixels: the coverage of a shape whose edges are all horizontal or
    // vertical follows from its edges in cairo's fixed-point units alone.
    // cairo's scan converter samples each pixel row on 15 sub-rows (an edge
    // spans the sub-rows from its top to its bottom, each rounded to the
    // nearest sub-row), and on each sub-row a pixel is covered by the part
    // of its width that lies where the edges wind round (nonzero winding);
    // horizontal edges add nothing of their own. The pixel's level is its
    // covered area in units of 1/256 of its width times 1/15 of its height,
    // brought to 0..255 as cairo rounds it, and the paint is blended into
    // the pixel with that coverage as cairo blends an opaque colour. A
    // hairline outline is the ring between the rectangle grown and shrunk
    // by half a pixel (its mitred corners square). Only an opaque colour
    // painted over the pixels with cairo's default antialiasing, a fill of
    // rectangles or the hairline of one rectangle more than a pixel wide
    // and high, under a clip of whole device pixels; anything else cairo
    // paints.
    // The largest area of pixels a rectangle painted so may span.
    static constexpr int64_t kRectanglePixels = int64_t(1) << 16;

    struct VerticalEdge {
        int64_t x;           // fixed-point
        int64_t top, bottom;  // sub-rows, [top, bottom)
        int dir;
    };

    static int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    // A fixed-point y to the nearest sub-row.
    static int64_t SubRow(int64_t y) { return FloorDiv(15 * y + 128, 256); }

    // Adds the rectangle [x0, x1) x [y0, y1) (fixed-point) with winding `dir`.
    static void AddRectangleEdges(std::vector<VerticalEdge>* edges, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                                  int dir) {
        const int64_t top = SubRow(y0), bottom = SubRow(y1);
        if (bottom <= top || x1 <= x0) return;
        edges->push_back({x0, top, bottom, dir});
        edges->push_back({x1, top, bottom, -dir});
    }

    // The closed rectangles of a path of straight segments, each with the
    // sense it goes round in (+1 or -1), in fixed-point units; false for
    // any other path.
    struct FixedRect {
        int64_t x0, y0, x1, y1;
        int sense;
    };
    bool FixedRectangles(const cairo_path_t* path, std::vector<FixedRect>* rects) {
        std::vector<qvh::gfx::PathRectangle>& found = fPathRects;
        if (!qvh::gfx::PathRectangles(path, &found)) return false;
        auto fixed = [](double v, int64_t* out) {
            const double f = v * 256;
            if (!(std::fabs(f) < 1e12) || f != std::floor(f)) return false;
            *out = static_cast<int64_t>(f);
            return true;
        };
        for (const qvh::gfx::PathRectangle& r : found) {
            FixedRect f{0, 0, 0, 0, r.sense};
            if (r.sense == 0 || !fixed(r.x0, &f.x0) || !fixed(r.y0, &f.y0) || !fixed(r.x1, &f.x1) ||
                !fixed(r.y1, &f.y1))
                return false;
            rects->push_back(f);
        }
        return true;
    }

    // The paint of the colour as cairo writes it where a path covers a pixel
    // wholly (premultiplied, opaque), asked of cairo once per colour.
    uint32_t SolidPixel() {
        if (fSolid.valid && fSolid.red == fState.red && fSolid.green == fState.green && fSolid.blue == fState.blue)
            return fSolid.pixel;
        uint32_t pixel = 0;
        cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* c = cairo_create(one);
        cairo_set_source_rgba(c, fState.red, fState.green, fState.blue, 1.0);
        cairo_rectangle(c, 0, 0, 1, 1);
        cairo_fill(c);
        cairo_destroy(c);
        cairo_surface_flush(one);
        std::memcpy(&pixel, cairo_image_surface_get_data(one), sizeof pixel);
        cairo_surface_destroy(one);
        fSolid = {true, fState.red, fState.green, fState.blue, pixel};
        return pixel;
    }

    // The coverage of the edges' shape: `area` over the pixels [x0, x0 +
    // width) x [y0, y0 + height), in units of 1/256 pixel x 1 sub-row.
    static void CoverEdges(std::vector<VerticalEdge>& edges, int x0, int y0, int width, int height,
                           std::vector<int32_t>* area, std::vector<int64_t>& cuts) {
        area->assign(static_cast<size_t>(width) * height, 0);
        cuts.clear();
        for (const VerticalEdge& e : edges) {
            cuts.push_back(e.top);
            cuts.push_back(e.bottom);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::sort(edges.begin(), edges.end(), [](const VerticalEdge& a, const VerticalEdge& b) { return a.x < b.x; });
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            const int64_t top = cuts[c], bottom = cuts[c + 1];
            // The spans the edges wind round between these sub-rows.
            int winding = 0;
            int64_t start = 0;
            for (const VerticalEdge& e : edges) {
                if (e.top > top || e.bottom < bottom) continue;
                const bool inside = winding != 0;
                winding += e.dir;
                if (!inside && winding != 0) start = e.x;
                if (!inside || winding != 0) continue;
                // [start, e.x) on the sub-rows [top, bottom), pixel row by row.
                for (int64_t row = FloorDiv(top, 15); row * 15 < bottom; ++row) {
                    const int64_t rows = std::min(bottom, row * 15 + 15) - std::max(top, row * 15);
                    if (row < y0 || row >= y0 + height || rows <= 0) continue;
                    int32_t* line = area->data() + static_cast<size_t>(row - y0) * width;
                    for (int64_t px = FloorDiv(start, 256); px * 256 < e.x; ++px) {
                        if (px < x0 || px >= x0 + width) continue;
                        const int64_t covered = std::min(e.x, px * 256 + 256) - std::max(start, px * 256);
                        line[px - x0] += static_cast<int32_t>(covered * rows);
                    }
                }
            }
        }
    }

    // One rectangle's fill over the pixels [x0, x0 + width) x [y0, y0 +
    // height) within `boxes`: its coverage of a pixel is the part of the
    // pixel's width it covers times the sub-rows it spans there (the area
    // CoverEdges works out, for one rectangle), so that the pixels wholly
    // inside take the paint as they are and only its rim is blended. True
    // when a pixel was painted.
    bool FillOneRectangle(const FixedRect& r, int x0, int y0, int width, int height, const ClipSplit& split,
                          uint32_t paint, unsigned char* data, int stride) {
        const int64_t top = SubRow(r.y0), bottom = SubRow(r.y1);
        std::vector<int32_t>& columns = fArea;
        columns.assign(static_cast<size_t>(width), 0);
        int whole0 = x0 + width, whole1 = x0;   // the columns it covers wholly
        for (int i = 0; i < width; ++i) {
            const int64_t px = int64_t(x0) + i;
            const int64_t covered = std::min(r.x1, px * 256 + 256) - std::max(r.x0, px * 256);
            columns[static_cast<size_t>(i)] = static_cast<int32_t>(std::clamp<int64_t>(covered, 0, 256));
            if (covered >= 256) {
                whole0 = std::min(whole0, static_cast<int>(px));
                whole1 = std::max(whole1, static_cast<int>(px) + 1);
            }
        }
        bool drew = false;
        ForBoxesMeeting(split, x0, y0, x0 + width, y0 + height, [&](size_t index) {
            const Box& k = split.boxes[index];
            const int bx0 = std::max(k.x0, x0), bx1 = std::min(k.x1, x0 + width);
            const int by0 = std::max(k.y0, y0), by1 = std::min(k.y1, y0 + height);
            // A run of rows whose columns [solidX0, solidX1) take the paint whole.
            std::optional<int> solidFrom;
            int solidRows = 0, solidX0 = 0, solidX1 = 0;
            auto flushSolid = [&] {
                if (solidFrom && solidRows > 0 && solidX1 > solidX0)
                    pixman_fill(reinterpret_cast<uint32_t*>(data), stride / 4, 32, solidX0, *solidFrom,
                                solidX1 - solidX0, solidRows, paint);
                solidFrom.reset();
                solidRows = 0;
            };
            for (int y = by0; y < by1; ++y) {
                const int64_t rows =
                    std::min<int64_t>(bottom, int64_t(y) * 15 + 15) - std::max<int64_t>(top, int64_t(y) * 15);
                if (rows <= 0) continue;
                uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
                auto blend = [&](int from, int to) {
                    for (int x = from; x < to; ++x) {
                        // Twice the area over cairo's unit of 2 x 256 x 15, to 0..255.
                        const int32_t a2 = static_cast<int32_t>(2 * columns[static_cast<size_t>(x - x0)] * rows);
                        if (a2 <= 0) continue;
                        const uint32_t alpha = static_cast<uint32_t>((a2 + (a2 << 4) + 256) >> 9);
                        if (alpha == 0) continue;
                        drew = true;
                        row[x] = alpha >= 255 ? paint : qvh::gfx::detail::BlendOpaqueAsCairo(paint, alpha, row[x]);
                    }
                };
                const int w0 = std::clamp(whole0, bx0, bx1), w1 = std::clamp(whole1, w0, bx1);
                if (rows < 15 || w1 <= w0) {
                    blend(bx0, bx1);
                    continue;
                }
                blend(bx0, w0);
                blend(w1, bx1);
                // The rows it covers wholly, from here on, are filled at
                // once by pixman where the paint lies whole.
                if (y == by0 || !solidFrom || y != *solidFrom + solidRows) {
                    flushSolid();
                    solidFrom = y;
                    solidRows = 0;
                    solidX0 = w0;
                    solidX1 = w1;
                }
                ++solidRows;
                drew = true;
            }
            flushSolid();
        });
        return drew;
    }

    // The device pixels a rectangle's fill can touch, [x0, x1) x [y0, y1),
    // within a surface of `width` x `height`.
    struct PixelSpan {
        int x0, y0, x1, y1;
        int64_t Area() const { return x1 > x0 && y1 > y0 ? int64_t(x1 - x0) * (y1 - y0) : 0; }
    };
    static PixelSpan Unclamped(const FixedRect& r) {
        return {static_cast<int>(std::clamp<int64_t>(FloorDiv(r.x0, 256), -(1 << 30), 1 << 30)),
                static_cast<int>(std::clamp<int64_t>(FloorDiv(SubRow(r.y0), 15), -(1 << 30), 1 << 30)),
                static_cast<int>(std::clamp<int64_t>(FloorDiv(r.x1 + 255, 256), -(1 << 30), 1 << 30)),
                static_cast<int>(std::clamp<int64_t>(FloorDiv(SubRow(r.y1) + 14, 15), -(1 << 30), 1 << 30))};
    }
    static PixelSpan PixelsOf(const FixedRect& r, int width, int height) {
        const PixelSpan u = Unclamped(r);
        return {std::max(u.x0, 0), std::max(u.y0, 0), std::min(u.x1, width), std::min(u.y1, height)};
    }
    // Whether no two of the rectangles touch a pixel in common: each pixel
    // then takes the coverage of the one rectangle over it, and filling them
    // one by one gives the pixels a fill of them all gives.
    static bool ApartOnThePixels(const std::vector<FixedRect>& rects) {
        for (size_t i = 0; i < rects.size(); ++i) {
            const PixelSpan a = Unclamped(rects[i]);
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const PixelSpan b = Unclamped(rects[j]);
                if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) return false;
            }
        }
        return true;
    }

    // The hairline outline of one rectangle, more than a pixel wide and
    // high: the ring between the rectangle grown and shrunk by half a
    // pixel. The shrunk one lies inside the grown one, so a pixel's
    // coverage is the grown one's less the shrunk one's (the area CoverEdges
    // works out for the two), and only the ring's pixels are visited: the
    // rows its top and bottom edges cross, wholly, and between them the
    // columns its sides cross; the inside is never gone over. Pixels within
    // `boxes` and the surface (`width` x `height`) alone. True when a pixel
    // was painted.
    static bool PaintHairlineRing(const FixedRect& r, const ClipSplit& split, int width, int height, uint32_t paint,
                                  unsigned char* data, int stride) {
        const int64_t ox0 = r.x0 - 128, ox1 = r.x1 + 128, ix0 = r.x0 + 128, ix1 = r.x1 - 128;
        const int64_t oTop = SubRow(r.y0 - 128), oBottom = SubRow(r.y1 + 128);
        const int64_t iTop = SubRow(r.y0 + 128), iBottom = SubRow(r.y1 - 128);
        if (oBottom <= oTop) return false;
        auto columnCover = [](int64_t x0, int64_t x1, int64_t px) {
            return std::clamp<int64_t>(std::min(x1, px * 256 + 256) - std::max(x0, px * 256), 0, 256);
        };
        auto rowCover = [](int64_t top, int64_t bottom, int64_t y) {
            return std::clamp<int64_t>(std::min(bottom, y * 15 + 15) - std::max(top, y * 15), 0, 15);
        };
        const int64_t left = std::max<int64_t>(FloorDiv(ox0, 256), 0);
        const int64_t right = std::min<int64_t>(FloorDiv(ox1 + 255, 256), width);
        const int64_t top = std::max<int64_t>(FloorDiv(oTop, 15), 0);
        const int64_t bottom = std::min<int64_t>(FloorDiv(oBottom + 14, 15), height);
        // The columns the sides cross: past them the two cover alike.
        const int64_t leftSideEnd = FloorDiv(ix0 + 255, 256), rightSideStart = FloorDiv(ix1, 256);
        bool drew = false;
        ForBoxesMeeting(split, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                        static_cast<int>(bottom), [&](size_t index) {
            const Box& k = split.boxes[index];
            const int64_t bx0 = std::max<int64_t>(k.x0, left), bx1 = std::min<int64_t>(k.x1, right);
            const int64_t by0 = std::max<int64_t>(k.y0, top), by1 = std::min<int64_t>(k.y1, bottom);
            for (int64_t y = by0; y < by1; ++y) {
                const int64_t outerRows = rowCover(oTop, oBottom, y);
                const int64_t innerRows = iBottom > iTop ? rowCover(iTop, iBottom, y) : 0;
                uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
                auto blend = [&](int64_t from, int64_t to) {
                    for (int64_t x = std::max(from, bx0); x < std::min(to, bx1); ++x) {
                        const int64_t area = columnCover(ox0, ox1, x) * outerRows - columnCover(ix0, ix1, x) * innerRows;
                        // Twice the area over cairo's unit of 2 x 256 x 15, to 0..255.
                        const int32_t a2 = static_cast<int32_t>(2 * area);
                        if (a2 <= 0) continue;
                        const uint32_t alpha = static_cast<uint32_t>((a2 + (a2 << 4) + 256) >> 9);
                        if (alpha == 0) continue;
                        drew = true;
                        row[x] = alpha >= 255 ? paint : qvh::gfx::detail::BlendOpaqueAsCairo(paint, alpha, row[x]);
                    }
                };
                if (outerRows != innerRows || leftSideEnd >= rightSideStart) {
                    blend(bx0, bx1);
                } else {
                    blend(bx0, leftSideEnd);
                    blend(rightSideStart, bx1);
                }
            }
        });
        return drew;
    }

    // Paints the current path itself (see above); false, with nothing
    // done, where it does not apply.
    bool PaintRectangles(PaintKind kind) {
        if (!fPixelExact || !qvh::gfx::PortsPaintRectangles()) return false;
        if (kind == PaintKind::kStroke || (kind == PaintKind::kHairline && !fState.dash.empty())) return false;
        if (fState.opacity != 1.0 || cairo_get_operator(fCr) != CAIRO_OPERATOR_OVER ||
            cairo_get_antialias(fCr) != CAIRO_ANTIALIAS_DEFAULT)
            return false;
        if (kind == PaintKind::kHairline &&
            (cairo_get_line_join(fCr) != CAIRO_LINE_JOIN_MITER || cairo_get_miter_limit(fCr) < 1.5))
            return false;
        cairo_surface_t* target = cairo_get_target(fCr);
        if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
            return false;
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(target, &ox, &oy);
        if (ox != 0.0 || oy != 0.0) return false;
        const DevicePath path = CopyDevicePath();
        if (!path || path->status != CAIRO_STATUS_SUCCESS) return false;
        std::vector<FixedRect>& rects = fRects;
        rects.clear();
        if (!FixedRectangles(path.get(), &rects) || rects.size() > 64) return false;
        std::vector<VerticalEdge>& edges = fEdges;
        edges.clear();
        if (kind == PaintKind::kFill) {
            for (const FixedRect& r : rects) AddRectangleEdges(&edges, r.x0, r.y0, r.x1, r.y1, r.sense);
        } else {
            if (rects.size() != 1) return false;
            const FixedRect& r = rects[0];
            if (r.x1 - r.x0 <= 256 || r.y1 - r.y0 <= 256) return false;
            AddRectangleEdges(&edges, r.x0 - 128, r.y0 - 128, r.x1 + 128, r.y1 + 128, 1);
            AddRectangleEdges(&edges, r.x0 + 128, r.y0 + 128, r.x1 - 128, r.y1 - 128, -1);
        }
        const ClipSplit& split = SplitOfClip(target);
        if (!split.others.empty()) return false;
        const int surfaceWidth = cairo_image_surface_get_width(target);
        const int surfaceHeight = cairo_image_surface_get_height(target);
        // An outline, and handle squares lying apart, cost their own
        // pixels alone, however far apart they lie.
        if (kind == PaintKind::kHairline) {
            cairo_new_path(fCr);  // the paint uses the path up, as cairo_stroke does
            const uint32_t paint = SolidPixel();
            cairo_surface_flush(target);
            if (PaintHairlineRing(rects[0], split, surfaceWidth, surfaceHeight, paint,
                                  cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target)))
                cairo_surface_mark_dirty(target);
            return true;
        }
        if (rects.size() > 1 && ApartOnThePixels(rects)) {
            for (const FixedRect& r : rects) {
                const PixelSpan span = PixelsOf(r, surfaceWidth, surfaceHeight);
                if (span.Area() > kRectanglePixels) return false;
            }
            cairo_new_path(fCr);
            const uint32_t paint = SolidPixel();
            cairo_surface_flush(target);
            unsigned char* data = cairo_image_surface_get_data(target);
            const int stride = cairo_image_surface_get_stride(target);
            bool drew = false;
            for (const FixedRect& r : rects) {
                const PixelSpan span = PixelsOf(r, surfaceWidth, surfaceHeight);
                if (span.x1 > span.x0 && span.y1 > span.y0)
                    drew |= FillOneRectangle(r, span.x0, span.y0, span.x1 - span.x0, span.y1 - span.y0, split,
                                             paint, data, stride);
            }
            if (drew) cairo_surface_mark_dirty(target);
            return true;
        }
        // The pixels the shape can cover, within the surface.
        int64_t left = 0, right = 0, top = 0, bottom = 0;
        if (!edges.empty()) {
            int64_t minX = edges[0].x, maxX = minX, minY = edges[0].top, maxY = edges[0].bottom;
            for (const VerticalEdge& e : edges) {
                minX = std::min(minX, e.x);
                maxX = std::max(maxX, e.x);
                minY = std::min(minY, e.top);
                maxY = std::max(maxY, e.bottom);
            }
            left = std::max<int64_t>(FloorDiv(minX, 256), 0);
            right = std::min<int64_t>(FloorDiv(maxX + 255, 256), cairo_image_surface_get_width(target));
            top = std::max<int64_t>(FloorDiv(minY, 15), 0);
            bottom = std::min<int64_t>(FloorDiv(maxY + 14, 15), cairo_image_surface_get_height(target));
        }
        // A shape of many pixels costs cairo little more than its few edges.
        if (right > left && bottom > top && (right - left) * (bottom - top) > kRectanglePixels) return false;
        cairo_new_path(fCr);  // the paint uses the path up, as cairo_fill does
        if (right <= left || bottom <= top) return true;
        const int x0 = static_cast<int>(left), y0 = static_cast<int>(top);
        const int width = static_cast<int>(right - left), height = static_cast<int>(bottom - top);
        const uint32_t paint = SolidPixel();
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        bool drew = false;
        if (kind == PaintKind::kFill && rects.size() == 1) {
            if (FillOneRectangle(rects[0], x0, y0, width, height, split, paint, data, stride))
                cairo_surface_mark_dirty(target);
            return true;
        }
        CoverEdges(edges, x0, y0, width, height, &fArea, fCuts);
        ForBoxesMeeting(split, x0, y0, x0 + width, y0 + height, [&](size_t index) {
            const Box& k = split.boxes[index];
            const int bx0 = std::max(k.x0, x0), bx1 = std::min(k.x1, x0 + width);
            const int by0 = std::max(k.y0, y0), by1 = std::min(k.y1, y0 + height);
            for (int y = by0; y < by1; ++y) {
                const int32_t* line = fArea.data() + static_cast<size_t>(y - y0) * width - x0;
                uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
                for (int x = bx0; x < bx1; ++x) {
                    // Twice the area over cairo's unit of 2 x 256 x 15, to 0..255.
                    const int32_t a2 = 2 * line[x];
                    if (a2 <= 0) continue;
                    const uint32_t alpha = static_cast<uint32_t>((a2 + (a2 << 4) + 256) >> 9);
                    if (alpha == 0) continue;
                    drew = true;
                    row[x] = alpha >= 255 ? paint : qvh::gfx::detail::BlendOpaqueAsCairo(paint, alpha, row[x]);
                }
            }
        });
        if (drew) cairo_surface_mark_dirty(target);
        return true;
    }

    // The pixels of one band of rows of the surface a path is painted through.
    static constexpr int kBandPixels = 1 << 20;

    bool fPixelExact = false;
    ClipSplit fClipSplit;
    cairo_t* fCr = nullptr;
    ZQMatrix fRaster;
    bool fCairoErrorReported = false;
    // PaintRectangles' working storage, kept between paints.
    std::vector<qvh::gfx::PathRectangle> fPathRects;
    std::vector<FixedRect> fRects;
    std::vector<VerticalEdge> fEdges;
    std::vector<int32_t> fArea;
    std::vector<int64_t> fCuts;
    // PaintPixelExact's boxes met by a path, kept between paints.
    std::vector<size_t> fMetBoxes;
    struct {
        bool valid = false;
        ZQReal red = 0, green = 0, blue = 0;
        uint32_t pixel = 0;
    } fSolid;
};

RasterGraphicsPort* PortOf(IZQUnknown* boss) {
    InterfacePtr<IGraphicsPort> port(boss, IID_IGRAPHICSPORT);
    return dynamic_cast<RasterGraphicsPort*>(port.get());  // the boss keeps it
}

using RasterViewPort = qvh::gfx::detail::PortViewPort<RasterGraphicsPort, &PortOf>;
using RasterPortMatrix = qvh::gfx::detail::PortRasterMatrix<RasterGraphicsPort, &PortOf>;

void ContributeRasterPorts(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<RasterViewPort>(kRasterViewPortImpl);
    qvh::detail::RegisterHostImplementation<RasterGraphicsPort>(kRasterGraphicsPortImpl);
    qvh::detail::RegisterHostImplementation<RasterPortMatrix>(kRasterPortMatrixImpl);
    contribution.bosses.push_back({kRasterPortBoss,
                                   std::nullopt,
                                   {{IID_IVIEWPORT, kRasterViewPortImpl},
                                    {IID_IGRAPHICSPORT, kRasterGraphicsPortImpl},
                                    {IID_IRASTERPORT, kRasterPortMatrixImpl}}});
}
qvh::detail::HostBossContributorRegistrar gRasterPortContributor(&ContributeRasterPorts);

// A port boss drawing through `cr`; nil (reported) when the boss cannot be made.
IViewPort* MakePort(cairo_t* cr, const ZQMatrix& viewToDevice, bool pixelExact) {
    InterfacePtr<IViewPort> viewPort(static_cast<IViewPort*>(CreateObject(kRasterPortBoss, IID_IVIEWPORT)));
    RasterGraphicsPort* port = viewPort ? PortOf(viewPort.get()) : nullptr;
    if (!port) {
        QV_ASSERT_FAIL("CreateRasterPort: no raster port boss");
        return nullptr;
    }
    port->Attach(cr, viewToDevice, pixelExact);
    return viewPort.forget();
}

} // namespace

IViewPort* qvh::gfx::CreateRasterPort(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        QV_ASSERT_FAIL("CreateRasterPort: not an ARGB32 image surface");
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    IViewPort* port = MakePort(cr, ZQMatrix{}, true);
    cairo_destroy(cr);
    return port;
}

IViewPort* qvh::gfx::CreateRasterPort(qelui::ui::UI_Window* window) {
    if (!window) {
        QV_ASSERT_FAIL("CreateRasterPort: no window");
        return nullptr;
    }
    IViewPort* viewPort = CreateRasterPort(window->GetSurface());
    InterfacePtr<IRasterPort> raster(viewPort, IID_IRASTERPORT);
    if (raster) raster->SetScale(window->GetScaleFactor());
    return viewPort;
}

IViewPort* qvh::gfx::CreateRasterPort(inkloom::Inkloom* drawer) {
    if (!drawer || !drawer->GetCairo() || cairo_status(drawer->GetCairo()) != CAIRO_STATUS_SUCCESS) {
        QV_ASSERT_FAIL("CreateRasterPort: no usable drawer");
        return nullptr;
    }
    cairo_matrix_t m;
    cairo_get_matrix(drawer->GetCairo(), &m);
    return MakePort(drawer->GetCairo(), ZQMatrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}, false);
}

bool qvh::gfx::detail::AttachRasterPort(IZQUnknown* boss, cairo_t* cr, const ZQMatrix& viewToDevice) {
    RasterGraphicsPort* port = boss ? PortOf(boss) : nullptr;
    if (!port) return false;
    port->Attach(cr, viewToDevice);
    return true;
}

void qvh::gfx::detail::PaintRemembered(IGraphicsPort* port, uint64_t drawing, const ZQRect& userBounds,
                                       const std::function<void()>& draw) {
    if (auto* raster = dynamic_cast<RasterGraphicsPort*>(port)) raster->Remember(drawing, userBounds, draw);
    else draw();
}

bool qvh::gfx::detail::StrokeDenseOutline(IGraphicsPort* port,
                                          const std::function<void(qvh::gfx::detail::DenseHairline&)>& build,
                                          uint64_t outline) {
    auto* raster = dynamic_cast<RasterGraphicsPort*>(port);
    return raster && raster->StrokeDenseOutline(build, outline);
}

bool qvh::gfx::detail::DrawsDenseHairlines(IGraphicsPort* port) {
    auto* raster = dynamic_cast<RasterGraphicsPort*>(port);
    return raster && raster->DrawsDenseHairlines();
}

bool qvh::gfx::PortsPaintRectangles() { return gPortsPaintRectangles.load(std::memory_order_relaxed); }
void qvh::gfx::SetPortsPaintRectangles(bool on) { gPortsPaintRectangles.store(on, std::memory_order_relaxed); }

bool qvh::gfx::detail::IsRasterGraphicsPort(IGraphicsPort* port) {
    return dynamic_cast<RasterGraphicsPort*>(port) != nullptr;
}

bool qvh::gfx::detail::ShowGlyphsOnRasterPort(IGraphicsPort* port, cairo_font_face_t* face, double size,
                                              const cairo_glyph_t* glyphs, int count) {
    auto* raster = dynamic_cast<RasterGraphicsPort*>(port);
    if (!raster) return false;
    raster->ShowGlyphs(face, size, glyphs, count);
    return true;
}

cairo_surface_t* qvh::gfx::detail::RasterPortTarget(IZQUnknown* boss) {
    RasterGraphicsPort* port = boss ? PortOf(boss) : nullptr;
    return port ? port->Target() : nullptr;
}

cairo_t* qvh::gfx::detail::RasterPortCairo(IZQUnknown* boss) {
    RasterGraphicsPort* port = boss ? PortOf(boss) : nullptr;
    return port ? port->Cairo() : nullptr;
}
