/*
 * Prepares a view port's graphics port for drawing and puts it back afterwards. The constructor
 * saves the port's state, clips to the update region in view units and then sets the
 * content-to-view matrix; the destructor restores the state. A matrix that cannot be inverted
 * hides all drawing until SetTransform brings a usable one. Without a graphics port only the
 * matrix and the update box are kept.
 */
#include "gfx/graphics_context.h"

#include <cmath>
#include <vector>

#include "gfx/graphics_port.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"

namespace {

bool Finite(const ZQMatrix& m) {
    for (ZQReal v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    return true;
}

// Finite both ways, as a port needs it.
bool Invertible(const ZQMatrix& m) {
    // Finite entries are not enough: with a tiny scale the determinant can underflow to 0 or the
    // inverse overflow.
    const ZQReal det = m.Determinant();
    return Finite(m) && std::isfinite(det) && det != 0.0 && Finite(m.Inverse());
}

ZQMatrix RasterMatrixOf(IViewPort* viewPort) {
    InterfacePtr<IRasterPort> raster(viewPort, IID_IRASTERPORT);
    return raster ? raster->GetMatrix() : ZQMatrix{};
}

} // namespace

ViewPortGraphicsContext::ViewPortGraphicsContext(IViewPort* viewPort, const ZQMatrix& contentToView,
                                                 IControlView* view, HRGN clip)
    : fViewPort(viewPort), fView(view), fContentToView(contentToView) {
    if (fViewPort) fViewPort->AddRef();
    if (fView) fView->AddRef();
    // QueryInterface hands over a reference, which the destructor releases.
    fPort = fViewPort ? static_cast<IGraphicsPort*>(fViewPort->QueryInterface(IID_IGRAPHICSPORT)) : nullptr;
    fInvertible = AcceptMatrix(contentToView, "IGraphicsContext: the content-to-view matrix cannot be inverted");
    if (clip) {
        RECT box{};
        GetRgnBox(clip, &box);
        fHasUpdateBox = true;
        fUpdateBox = {static_cast<ZQReal>(box.left), static_cast<ZQReal>(box.top), static_cast<ZQReal>(box.right),
                      static_cast<ZQReal>(box.bottom)};
    }
    if (!fPort) return;

    // Read before Save, so that restoring down to this depth also undoes the context's own save.
    fDepth = fPort->GetStateDepth();
    fPort->Save();
    // The region is in view units: clip with the identity as current matrix.
    fPort->SetCurrentMatrix(ZQMatrix{});
    if (clip) {
        std::vector<RECT> rects;
        GetRegionRectData(clip, rects);
        fPort->NewPath();
        for (const RECT& r : rects)
            fPort->AddRectToPath({static_cast<ZQReal>(r.left), static_cast<ZQReal>(r.top),
                                  static_cast<ZQReal>(r.right), static_cast<ZQReal>(r.bottom)});
        // No rectangles: an empty path, so nothing stays visible.
        fPort->Clip();
    }
    if (fInvertible) {
        fPort->SetCurrentMatrix(contentToView);
    } else {
        // Nothing visible until a usable matrix comes (SetTransform).
        fPort->PushClip();
        // This clip has its own push, so SetTransform can pop it and leave the region's clip in
        // place.
        fPort->ClipToRect({});
    }
}

ViewPortGraphicsContext::~ViewPortGraphicsContext() {
    // With fDepth 2 the context's save makes 3; two saves left open make 5, and three restores
    // lead back to 2.
    if (fPort) {
        // Whatever the context's users left saved goes with the context's own save.
        if (fPort->GetStateDepth() <= fDepth)
            QV_ASSERT_FAIL("IGraphicsContext: its port was restored past the state the context saved");
        while (fPort->GetStateDepth() > fDepth) fPort->Restore();
        fPort->Release();
    }
    if (fView) fView->Release();
    if (fViewPort) fViewPort->Release();
}

bool ViewPortGraphicsContext::AcceptMatrix(const ZQMatrix& m, const char* text) const {
    if (Invertible(m)) return true;
    QV_ASSERT_FAIL("%s", text);
    return false;
}

ZQMatrix ViewPortGraphicsContext::GetContentToDeviceMatrix() const {
    // The left matrix applies first: content to view, then view to device.
    return fContentToView * RasterMatrixOf(fViewPort);
}

void ViewPortGraphicsContext::SetTransform(const ZQMatrix& contentToView) {
    if (!AcceptMatrix(contentToView, "IGraphicsContext::SetTransform: a matrix that cannot be inverted is refused"))
        return;
    fContentToView = contentToView;
    if (!fPort) {
        fInvertible = true;
        return;
    }
    // Popped for the first usable matrix only; a second pop would take away a clip that is not
    // this one.
    if (!fInvertible) fPort->PopClip();
    fInvertible = true;
    fPort->SetCurrentMatrix(contentToView);
}

ZQMatrix ViewPortGraphicsContext::GetCurrentTransform() const {
    // The port's live matrix, which may differ from fContentToView once a user has changed it on
    // the port.
    return fPort ? fPort->GetCurrentMatrix() : fContentToView;
}

ZQMatrix ViewPortGraphicsContext::GetViewToContentTransform() const {
    // fContentToView can still be the matrix the constructor refused; the identity stands in then.
    return Invertible(fContentToView) ? fContentToView.Inverse() : ZQMatrix{};
}

ZQMatrix ViewPortGraphicsContext::ViewMatrix(IControlView* view) {
    return view ? view->GetContentToWindowMatrix() : ZQMatrix{};
}
