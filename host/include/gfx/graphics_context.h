#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Graphics contexts: one drawing into a view port, with the matrix from the
// drawing's content (pasteboard) coordinates to the port's view units, the
// view it is for and the area it may touch. Callers build a context as a
// local object for one drawing and hand it down as IGraphicsContext*.
//
//   QLOffscreenGraphicsContext context(offscreenPort, view->GetContentToWindowMatrix(), view, region);
//   InterfacePtr<IGraphicsPort> port(context.GetViewPort(), IID_IGRAPHICSPORT);
//   port->FillRect(contentRect);            // content coordinates
//
// While a context lives it owns the port's state: it saves the port's state
// when made, sets the port's current matrix to the content-to-view matrix
// and clips the port to its region (view units); when it goes it restores
// the port to the state it found, whatever its users left saved.
//
// Callers read "the current matrix" in two senses; each has its own
// operation here:
// - GetViewPort, the port drawn into, and GetView, the view drawn;
// - GetContentToDeviceMatrix: content to device pixels;
// - SetTransform and GetCurrentTransform: the port's current matrix now,
//   user space to view units;
// - GetContentToViewTransform and GetViewToContentTransform.
// The graphics data (GraphicsDataPtr), the path-against-rectangle test, the
// map to device, the drawing flag, the 32-bit mode, regions and the device
// context come with their first callers.
//
//
// - A content-to-view matrix that cannot be inverted, or that holds a
//   non-finite number or whose inverse does, is refused and reported ("IGraphicsContext:" ...):
//   the context clips its port to nothing (a degenerate matrix would have
//   drawn nothing anyway) and leaves the port's matrix alone, until
//   SetTransform gives it a usable one; its view-to-content transform is
//   the identity meanwhile.
// - A nil view port is allowed: the context draws nothing and answers its
//   matrices. A nil view answers nil from GetView.
// - A nil region does not clip; an empty region leaves nothing visible.
// - The context holds a reference on the view port and on the view for its
//   life.
#include <type_traits>

#include "gfx/view_port.h"
#include "runtime/geometry.h"
#include "win/regions.h"

class IControlView;
class IGraphicsPort;

class IGraphicsContext {
public:
    virtual ~IGraphicsContext() = default;

    // The port drawn into (borrowed; the context holds it).
    virtual IViewPort* GetViewPort() const = 0;
    // Content coordinates to the port's device pixels (the
    // content-to-view matrix followed by the port's raster matrix).
    virtual ZQMatrix GetContentToDeviceMatrix() const = 0;
    // The view drawn for (borrowed), nil when none.
    virtual IControlView* GetView() const = 0;
    // `contentToView` becomes the context's content-to-view matrix and the
    // port's current matrix (refused like the constructor's matrix).
    virtual void SetTransform(const ZQMatrix& contentToView) = 0;
    // The port's current matrix as it stands now (user space to view
    // units): the content-to-view matrix with whatever its users concatenated
    // since.
    virtual ZQMatrix GetCurrentTransform() const = 0;
    // Content coordinates to view units, and back.
    virtual ZQMatrix GetContentToViewTransform() const = 0;
    virtual ZQMatrix GetViewToContentTransform() const = 0;
    // `p` in the current user space to the units the port draws in
    // under the identity transform (view units), where drawing placed at
    // whole units meets whole pixels.
    virtual ZQPoint MapToDevice(const ZQPoint& p) const { return GetCurrentTransform().Transform(p); }
    // The box (view units) of the area this drawing updates, its clip;
    // false when it does not clip, so that it may reach all of its view.
    virtual bool GetUpdateBox(ZQRect& box) const {
        (void)box;
        return false;
    }
    // Exchanges the context's 32-bit drawing mode (0 at first) for
    // `mode` and answers the previous one. Icons drawn in mode 0 are placed
    // as they are.
    virtual int32 ExchangeMode(int32 mode) {
        const int32 previous = fMode;
        fMode = mode;
        return previous;
    }

private:
    int32 fMode = 0;
};

// The host's context on a view port: every context class below is one.
class ViewPortGraphicsContext : public IGraphicsContext {
public:
    ViewPortGraphicsContext(IViewPort* viewPort, const ZQMatrix& contentToView, IControlView* view, HRGN clip);
    ~ViewPortGraphicsContext() override;
    ViewPortGraphicsContext(const ViewPortGraphicsContext&) = delete;
    ViewPortGraphicsContext& operator=(const ViewPortGraphicsContext&) = delete;

    IViewPort* GetViewPort() const override { return fViewPort; }
    ZQMatrix GetContentToDeviceMatrix() const override;
    IControlView* GetView() const override { return fView; }
    void SetTransform(const ZQMatrix& contentToView) override;
    ZQMatrix GetCurrentTransform() const override;
    ZQMatrix GetContentToViewTransform() const override { return fContentToView; }
    ZQMatrix GetViewToContentTransform() const override;
    bool GetUpdateBox(ZQRect& box) const override {
        if (fHasUpdateBox) box = fUpdateBox;
        return fHasUpdateBox;
    }

protected:
    // The content-to-view matrix of `view` (identity without one).
    static ZQMatrix ViewMatrix(IControlView* view);

private:
    bool AcceptMatrix(const ZQMatrix& m, const char* where) const;

    IViewPort* fViewPort = nullptr;     // one reference
    IGraphicsPort* fPort = nullptr;     // one reference, nil without a port
    IControlView* fView = nullptr;      // one reference
    ZQMatrix fContentToView;
    bool fInvertible = true;
    int32 fDepth = 0;                   // the port's state depth before the context's save
    bool fHasUpdateBox = false;         // clipped: the box of the clip (view units)
    ZQRect fUpdateBox;
};

// The coordinate-system and clip policies of ZEBGraphicsContextWith: both
// acquire (the port takes the context's matrix; the port is clipped to the
// region), which is what every caller asks for.
struct QLZEBAcquireCoordSys {};
struct QLZEBAcquireClip {};

// A context on a view port for a view, or for a matrix.
template <typename CoordSys, typename Clip>
class ZEBGraphicsContextWith : public ViewPortGraphicsContext {
    static_assert(std::is_same_v<CoordSys, QLZEBAcquireCoordSys> && std::is_same_v<Clip, QLZEBAcquireClip>,
                  "the host's contexts acquire both the coordinate system and the clip");

public:
    // The view's content-to-window matrix.
    ZEBGraphicsContextWith(IViewPort* viewPort, IControlView* view, HRGN clip)
        : ViewPortGraphicsContext(viewPort, ViewMatrix(view), view, clip) {}
    ZEBGraphicsContextWith(IViewPort* viewPort, const ZQMatrix& contentToView, IControlView* view, HRGN clip)
        : ViewPortGraphicsContext(viewPort, contentToView, view, clip) {}
};

// A context drawing into an offscreen's view port for a view.
class QLOffscreenGraphicsContext : public ViewPortGraphicsContext {
public:
    QLOffscreenGraphicsContext(IViewPort* viewPort, const ZQMatrix& contentToView, IControlView* view, HRGN clip)
        : ViewPortGraphicsContext(viewPort, contentToView, view, clip) {}
};
QVHOST_PUBLIC_END
