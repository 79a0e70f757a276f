#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// View ports: the objects drawing goes to. A port boss carries IViewPort
// (IID_IVIEWPORT), IGraphicsPort (gfx/graphics_port.h, the drawing operations)
// and, when it has pixels, IRasterPort; callers hold the view port and
// ask it for the other two:
//
//   InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
//
// Spaces a port knows:
// - user space: what drawing coordinates are in; the port's current matrix
//   (IGraphicsPort::GetCurrentMatrix) maps it to view units;
// - view units: the window (or offscreen) coordinates a graphics context's
//   content-to-view matrix and clip region are in;
// - device pixels: the surface's pixels; the raster port's matrix maps view
//   units to them (the window's scale factor, an offscreen's origin).
//
// A port is used by one thread at a time; ports on different surfaces may
// draw on different threads at once. Raster ports draw with cairo. Every surface they draw on has the one pixel
// format of the host: CAIRO_FORMAT_ARGB32, premultiplied alpha, BGRA bytes
// on little-endian machines.
#include "ids/id_type.h"
#include "imaging/imaging_procs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

typedef struct _cairo_surface cairo_surface_t;
namespace inkloom {
class Inkloom;
}
namespace qelui::ui {
class UI_Window;
}

constexpr ZQIID IID_IVIEWPORT{5634};
constexpr ZQIID IID_IRASTERPORT{5638};

// Host-chosen (graphics ports and contexts: 0xF09400-0xF094FF).
constexpr ClassID kRasterPortBoss{0xF09401};
constexpr ImplementationID kRasterViewPortImpl{0xF09401};
constexpr ImplementationID kRasterGraphicsPortImpl{0xF09402};
constexpr ImplementationID kRasterPortMatrixImpl{0xF09403};

class IViewPort : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IVIEWPORT;
    // Device pixels per view unit: the length of the raster matrix's x axis
    // (1 for a port without pixels).
    virtual ZQReal GetDeviceScale() const = 0;
};

// The pixels side of a port.
class IRasterPort : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRASTERPORT;
    // The matrix from view units to device pixels. Drawing already made
    // stays where it is; the user space keeps its place in view units. A
    // matrix that cannot be inverted (or holds a non-finite number) is
    // refused and reported.
    virtual void SetMatrix(const ZQMatrix& viewToDevice) = 0;
    virtual ZQMatrix GetMatrix() const = 0;
    // The resolution: view units scaled by `scale` device pixels, no offset
    // (SetMatrix of Scaling(scale, scale)). A scale that is not above 0 and
    // finite is refused and reported.
    virtual void SetScale(ZQReal scale) = 0;
    // The graphics manager's image port over the port's pixels (for the
    // library's drawing ports, imaging/zeb_procs.h): not counted, kept by the
    // port for its life; nil when the port has no pixels or the library is
    // missing. The port's own drawing and the image port's share the pixels.
    virtual TYVObjectPtr GetImagePort() = 0;
};

namespace qvh::gfx {

// Raster ports, answered with one reference for the caller (the port boss's
// IViewPort), nil (reported) when the target cannot be drawn on. A port
// keeps its target alive for its own life.

// On an image surface of the host's pixel format (ARGB32); view units are
// the surface's pixels until the raster matrix is changed.
IViewPort* CreateRasterPort(cairo_surface_t* surface);
// On a toolkit window's surface: view units are window units (the raster
// matrix is the window's scale factor). The port draws on the surface the
// window has now; a window that gets a new surface (SetSize,
// SetScaleFactor) needs a new port.
IViewPort* CreateRasterPort(qelui::ui::UI_Window* window);
// Through a drawer, during its paint: view units are the drawer's current
// user space, and drawing stays inside the drawer's clip. The port's state
// sits on top of the drawer's cairo state and is taken off again when the
// port goes, so release it before the drawer ends the state change it was
// made in (Surface::End).
IViewPort* CreateRasterPort(inkloom::Inkloom* drawer);

} // namespace qvh::gfx
QVHOST_PUBLIC_END
