#pragma once
// What every graphics port of the host shares, whether it paints (the raster
// ports) or records (the recording port): the painting attributes of its
// graphics state, the refusals of their setters (the same assertion texts on
// every port) and the tests of numbers and matrices.
#include <cairo.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/geometry.h"

namespace qvh::gfx::detail {

inline bool Finite(std::initializer_list<ZQReal> values) {
    for (ZQReal v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

inline bool FiniteMatrix(const ZQMatrix& m) { return Finite({m.a, m.b, m.c, m.d, m.tx, m.ty}); }

inline cairo_matrix_t ToCairo(const ZQMatrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// What cairo accepts as a transformation for good: finite, with a finite
// non-zero determinant (cairo's own test, which a matrix that overflows
// fails even where cairo_matrix_invert succeeds), and a finite inverse.
inline bool CairoAccepts(const ZQMatrix& m) {
    if (!FiniteMatrix(m)) return false;
    const ZQReal det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || det == 0.0) return false;
    cairo_matrix_t c = ToCairo(m);
    if (cairo_matrix_invert(&c) != CAIRO_STATUS_SUCCESS) return false;
    return Finite({c.xx, c.yx, c.xy, c.yy, c.x0, c.y0});
}

inline ZQReal Clamp01(ZQReal v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Reports `text` when `ok` is false; answers `ok`.
inline bool CheckPortCall(bool ok, const char* text) {
    if (!ok) QV_ASSERT_FAIL("%s", text);
    return ok;
}

// The painting attributes of a port's graphics state, and their setters:
// each refuses bad input (reported) and leaves the attributes as they were.
struct PaintAttributes {
    ZQReal red = 0.0, green = 0.0, blue = 0.0;
    ZQReal opacity = 1.0;
    bool16 opacityFlag = 0;
    ZQReal lineWidth = 1.0;
    std::vector<double> dash;
    ZQReal dashPhase = 0.0;

    void SetLineWidth(ZQReal width) {
        if (!(std::isfinite(width) && width >= 0.0)) {
            QV_ASSERT_FAIL("IGraphicsPort::SetLineWidth: %g is refused", width);
            return;
        }
        lineWidth = width;
    }
    void SetDash(int32 count, const ZQReal* entries, ZQReal phase) {
        if (!CheckPortCall(count >= 0 && (entries || count == 0) && std::isfinite(phase),
                           "IGraphicsPort::SetDash: a dash without entries is refused"))
            return;
        bool anyOn = false;
        for (int32 i = 0; i < count; ++i) {
            if (!CheckPortCall(std::isfinite(entries[i]) && entries[i] >= 0.0,
                               "IGraphicsPort::SetDash: a negative or non-finite entry is refused"))
                return;
            anyOn = anyOn || entries[i] > 0.0;
        }
        if (!CheckPortCall(count == 0 || anyOn, "IGraphicsPort::SetDash: a dash of zero lengths is refused")) return;
        dash.assign(entries, entries + count);
        dashPhase = phase;
    }
    void SetOpacity(ZQReal value, bool16 flag) {
        if (!CheckPortCall(!std::isnan(value), "IGraphicsPort::SetOpacity: NaN is refused")) return;
        opacity = Clamp01(value);
        opacityFlag = flag;
    }
    void SetRGBColor(ZQReal r, ZQReal g, ZQReal b) {
        if (!CheckPortCall(!std::isnan(r) && !std::isnan(g) && !std::isnan(b),
                           "IGraphicsPort::SetRGBColor: NaN is refused"))
            return;
        red = Clamp01(r);
        green = Clamp01(g);
        blue = Clamp01(b);
    }
    void SetGray(ZQReal gray) {
        if (!CheckPortCall(!std::isnan(gray), "IGraphicsPort::SetGray: NaN is refused")) return;
        SetRGBColor(gray, gray, gray);
    }
};

// IViewPort and IRasterPort of a port boss, over the boss's graphics port
// `Port` (found with `PortOf`), which keeps the raster matrix and answers the
// image port (`Port::ImagePortOf(boss)`).
template <class Port, Port* (*PortOf)(IZQUnknown*)>
class PortViewPort final : public CZQUnknown<IViewPort>, public qvh::HostAllocated {
public:
    explicit PortViewPort(IZQUnknown* boss) : CZQUnknown(boss) {}
    ZQReal GetDeviceScale() const override {
        Port* port = PortOf(fBoss);
        if (!port) return 1.0;
        const ZQMatrix m = port->GetRasterMatrix();
        return std::hypot(m.a, m.b);
    }
};

template <class Port, Port* (*PortOf)(IZQUnknown*)>
class PortRasterMatrix final : public CZQUnknown<IRasterPort>, public qvh::HostAllocated {
public:
    explicit PortRasterMatrix(IZQUnknown* boss) : CZQUnknown(boss) {}
    void SetMatrix(const ZQMatrix& viewToDevice) override {
        if (Port* port = PortOf(fBoss)) port->SetRasterMatrix(viewToDevice);
    }
    ZQMatrix GetMatrix() const override {
        Port* port = PortOf(fBoss);
        return port ? port->GetRasterMatrix() : ZQMatrix{};
    }
    void SetScale(ZQReal scale) override {
        if (!(scale > 0.0) || !std::isfinite(scale)) {
            QV_ASSERT_FAIL("IRasterPort::SetScale: %g is refused", scale);
            return;
        }
        SetMatrix(ZQMatrix::Scaling(scale, scale));
    }
    TYVObjectPtr GetImagePort() override { return Port::ImagePortOf(fBoss); }
};

// The graphics-state operations every port offers alike: saving and
// restoring the whole state, the current matrix and the painting
// attributes. `Port` (the port itself) checks and applies a new current
// matrix (SetMatrixChecked) and puts the last saved state back
// (RestoreSavedState, called only when there is one); `State` is its
// graphics state, the painting attributes with the current `matrix`.
template <typename Port, typename State>
class GraphicsStatePort : public CZQUnknown<IGraphicsPort> {
public:
    explicit GraphicsStatePort(IZQUnknown* boss) : CZQUnknown<IGraphicsPort>(boss) {}

    void Save() override { fSaved.push_back(fState); }
    void Restore() override {
        if (!CheckPortCall(!fSaved.empty(), "IGraphicsPort::Restore: no saved state")) return;
        Self().RestoreSavedState();
    }
    int32 GetStateDepth() const override { return static_cast<int32>(fSaved.size()); }
    void Translate(ZQReal x, ZQReal y) override {
        if (!CheckPortCall(Finite({x, y}), "IGraphicsPort::Translate: a non-finite offset is refused")) return;
        Self().SetMatrixChecked(ZQMatrix::Translation(x, y) * fState.matrix, "IGraphicsPort::Translate");
    }
    void Concat(const ZQMatrix& m) override { Self().SetMatrixChecked(m * fState.matrix, "IGraphicsPort::Concat"); }
    ZQMatrix GetCurrentMatrix() const override { return fState.matrix; }
    void SetCurrentMatrix(const ZQMatrix& m) override { Self().SetMatrixChecked(m, "IGraphicsPort::SetCurrentMatrix"); }
    void SetLineWidth(ZQReal width) override { fState.SetLineWidth(width); }
    void SetDash(int32 count, const ZQReal* entries, ZQReal phase) override { fState.SetDash(count, entries, phase); }
    void SetOpacity(ZQReal opacity, bool16 flag) override { fState.SetOpacity(opacity, flag); }
    void SetRGBColor(ZQReal red, ZQReal green, ZQReal blue) override { fState.SetRGBColor(red, green, blue); }
    void SetGray(ZQReal gray) override { fState.SetGray(gray); }

protected:
    State fState;
    std::vector<State> fSaved;

private:
    Port& Self() { return static_cast<Port&>(*this); }
};

} // namespace qvh::gfx::detail
