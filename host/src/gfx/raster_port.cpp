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

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "om/object_model.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "toolkit/inkloom.h"
#include "toolkit/ui_window.h"

namespace {

bool Finite(std::initializer_list<ZQReal> values) {
    for (ZQReal v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

bool FiniteMatrix(const ZQMatrix& m) { return Finite({m.a, m.b, m.c, m.d, m.tx, m.ty}); }

cairo_matrix_t ToCairo(const ZQMatrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// What cairo accepts as a transformation for good: finite, with a finite
// non-zero determinant (cairo's own test, which a matrix that overflows
// fails even where cairo_matrix_invert succeeds), and a finite inverse.
bool CairoAccepts(const ZQMatrix& m) {
    if (!FiniteMatrix(m)) return false;
    const ZQReal det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || det == 0.0) return false;
    cairo_matrix_t c = ToCairo(m);
    if (cairo_matrix_invert(&c) != CAIRO_STATUS_SUCCESS) return false;
    return Finite({c.xx, c.yx, c.xy, c.yy, c.x0, c.y0});
}

ZQReal Clamp01(ZQReal v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

using DevicePath = std::shared_ptr<cairo_path_t>;
DevicePath Adopt(cairo_path_t* path) { return DevicePath(path, &cairo_path_destroy); }

struct PortState {
    ZQMatrix matrix;  // user space to view units
    ZQReal red = 0.0, green = 0.0, blue = 0.0;
    ZQReal opacity = 1.0;
    bool16 opacityFlag = 0;
    ZQReal lineWidth = 1.0;
    std::vector<double> dash;
    ZQReal dashPhase = 0.0;
    std::vector<DevicePath> clips;  // intersected in order
    std::vector<size_t> clipMarks;  // PushClip: how many clips there were
};

class RasterGraphicsPort final : public CZQUnknown<IGraphicsPort>, public qvh::HostAllocated {
public:
    explicit RasterGraphicsPort(IZQUnknown* boss) : CZQUnknown(boss) {}
    ~RasterGraphicsPort() { Detach(); }

    // Draws through `cr` from now on (a reference is taken); view units map
    // to device pixels by `viewToDevice`.
    void Attach(cairo_t* cr, const ZQMatrix& viewToDevice) {
        Detach();
        fCr = cairo_reference(cr);
        cairo_save(fCr);
        fRaster = viewToDevice;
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

    // --- State ---
    void Save() override { fSaved.push_back(fState); }
    void Restore() override {
        if (!Check(!fSaved.empty(), "IGraphicsPort::Restore: no saved state")) return;
        fState = std::move(fSaved.back());
        fSaved.pop_back();
        Reapply();
    }
    int32 GetStateDepth() const override { return static_cast<int32>(fSaved.size()); }
    void Translate(ZQReal x, ZQReal y) override {
        if (!Check(Finite({x, y}), "IGraphicsPort::Translate: a non-finite offset is refused")) return;
        SetMatrixChecked(ZQMatrix::Translation(x, y) * fState.matrix, "IGraphicsPort::Translate");
    }
    void Concat(const ZQMatrix& m) override { SetMatrixChecked(m * fState.matrix, "IGraphicsPort::Concat"); }
    ZQMatrix GetCurrentMatrix() const override { return fState.matrix; }
    void SetCurrentMatrix(const ZQMatrix& m) override { SetMatrixChecked(m, "IGraphicsPort::SetCurrentMatrix"); }
    void SetLineWidth(ZQReal width) override {
        if (!(std::isfinite(width) && width >= 0.0)) {
            QV_ASSERT_FAIL("IGraphicsPort::SetLineWidth: %g is refused", width);
            return;
        }
        fState.lineWidth = width;
    }
    void SetDash(int32 count, const ZQReal* entries, ZQReal phase) override {
        if (!Check(count >= 0 && (entries || count == 0) && std::isfinite(phase),
                   "IGraphicsPort::SetDash: a dash without entries is refused"))
            return;
        bool anyOn = false;
        for (int32 i = 0; i < count; ++i) {
            if (!Check(std::isfinite(entries[i]) && entries[i] >= 0.0,
                       "IGraphicsPort::SetDash: a negative or non-finite entry is refused"))
                return;
            anyOn = anyOn || entries[i] > 0.0;
        }
        if (!Check(count == 0 || anyOn, "IGraphicsPort::SetDash: a dash of zero lengths is refused")) return;
        fState.dash.assign(entries, entries + count);
        fState.dashPhase = phase;
    }
    void SetOpacity(ZQReal opacity, bool16 flag) override {
        if (!Check(!std::isnan(opacity), "IGraphicsPort::SetOpacity: NaN is refused")) return;
        fState.opacity = Clamp01(opacity);
        fState.opacityFlag = flag;
    }
    void SetRGBColor(ZQReal red, ZQReal green, ZQReal blue) override {
        if (!Check(!std::isnan(red) && !std::isnan(green) && !std::isnan(blue),
                   "IGraphicsPort::SetRGBColor: NaN is refused"))
            return;
        fState.red = Clamp01(red);
        fState.green = Clamp01(green);
        fState.blue = Clamp01(blue);
    }
    void SetGray(ZQReal gray) override {
        if (!Check(!std::isnan(gray), "IGraphicsPort::SetGray: NaN is refused")) return;
        SetRGBColor(gray, gray, gray);
    }

    // --- Painting ---
    void Fill() override {
        if (!fCr) return;
        ApplyPaint();
        cairo_fill(fCr);
        CheckCairo("Fill");
    }
    void Stroke() override {
        if (!fCr) return;
        ApplyPaint();
        if (fState.lineWidth > 0.0) {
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
        // cairo only reads a source surface.
        cairo_surface_t* source = cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(const_cast<void*>(image.pixels)), CAIRO_FORMAT_ARGB32, image.width,
            image.height, image.rowBytes);
        if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
            QV_ASSERT_FAIL("IGraphicsPort::DrawImage: %s", cairo_status_to_string(cairo_surface_status(source)));
            cairo_surface_destroy(source);
            return;
        }
        cairo_save(fCr);
        const cairo_matrix_t m = ToCairo(imageToUser);
        cairo_transform(fCr, &m);
        cairo_set_source_surface(fCr, source, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(fCr), CAIRO_EXTEND_NONE);
        cairo_paint_with_alpha(fCr, fState.opacity);
        cairo_restore(fCr);
        cairo_surface_destroy(source);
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
        if (!CairoAccepts(m) || !CairoAccepts(m * fRaster)) {
            QV_ASSERT_FAIL("%s: a matrix that cannot be inverted is refused", where);
            return;
        }
        fState.matrix = m;
        ApplyMatrix();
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

    cairo_t* fCr = nullptr;
    ZQMatrix fRaster;
    PortState fState;
    std::vector<PortState> fSaved;
    bool fCairoErrorReported = false;
};

RasterGraphicsPort* PortOf(IZQUnknown* boss) {
    InterfacePtr<IGraphicsPort> port(boss, IID_IGRAPHICSPORT);
    return dynamic_cast<RasterGraphicsPort*>(port.get());  // the boss keeps it
}

class RasterViewPort final : public CZQUnknown<IViewPort>, public qvh::HostAllocated {
public:
    explicit RasterViewPort(IZQUnknown* boss) : CZQUnknown(boss) {}
    ZQReal GetDeviceScale() const override {
        RasterGraphicsPort* port = PortOf(fBoss);
        if (!port) return 1.0;
        const ZQMatrix m = port->GetRasterMatrix();
        return std::hypot(m.a, m.b);
    }
};

class RasterPortMatrix final : public CZQUnknown<IRasterPort>, public qvh::HostAllocated {
public:
    explicit RasterPortMatrix(IZQUnknown* boss) : CZQUnknown(boss) {}
    void SetMatrix(const ZQMatrix& viewToDevice) override {
        if (RasterGraphicsPort* port = PortOf(fBoss)) port->SetRasterMatrix(viewToDevice);
    }
    ZQMatrix GetMatrix() const override {
        RasterGraphicsPort* port = PortOf(fBoss);
        return port ? port->GetRasterMatrix() : ZQMatrix{};
    }
    void SetScale(ZQReal scale) override {
        if (!(scale > 0.0) || !std::isfinite(scale)) {
            QV_ASSERT_FAIL("IRasterPort::SetScale: %g is refused", scale);
            return;
        }
        SetMatrix(ZQMatrix::Scaling(scale, scale));
    }
    // Until the image ports of raster ports exist.
    TYVObjectPtr GetImagePort() override { return nullptr; }
};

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
IViewPort* MakePort(cairo_t* cr, const ZQMatrix& viewToDevice) {
    InterfacePtr<IViewPort> viewPort(static_cast<IViewPort*>(CreateObject(kRasterPortBoss, IID_IVIEWPORT)));
    RasterGraphicsPort* port = viewPort ? PortOf(viewPort.get()) : nullptr;
    if (!port) {
        QV_ASSERT_FAIL("CreateRasterPort: no raster port boss");
        return nullptr;
    }
    port->Attach(cr, viewToDevice);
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
    IViewPort* port = MakePort(cr, ZQMatrix{});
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
    return MakePort(drawer->GetCairo(), ZQMatrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0});
}
