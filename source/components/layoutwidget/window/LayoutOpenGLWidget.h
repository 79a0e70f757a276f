#pragma once
// The OpenGL surface of a layout view (widget 118950 inside the layout
// widget). On attach it makes the compositor of its platform window and
// hands it to the view's renderer, which draws through it; while the view
// draws on the GPU, this widget's paint is the view's paint (the renderer's
// DrawSelection). The renderer shows and hides the widget.
#include "private/imaging/TYVRef.h"
#include "runtime/alloc.h"
#include "widgets/hosted_widget.h"

class ILayoutRenderer;

class LayoutOpenGLWidget : public QLBasePanelView {
public:
    explicit LayoutOpenGLWidget(IZQUnknown* boss);
    ~LayoutOpenGLWidget() override;
    LayoutOpenGLWidget(const LayoutOpenGLWidget&) = delete;
    LayoutOpenGLWidget& operator=(const LayoutOpenGLWidget&) = delete;

    void Resize(const ZQPoint& dimensions, bool16 invalidate) override;
    void ForceRedraw(HRGN region, bool16 now) override;
    void DoAutoAttach() override;
    void DoAutoDetach() override;
    void QL_Draw(inkloom::Inkloom* drawer) const override;

    // The compositor (nil until an attach made one).
    TYVObjectPtr GetCompositor() const { return fCompositor.Get(); }

private:
    void MakeCompositor();
    void PrimeCompositor();

    TYV_NT_MT::TYVRef fCompositor;
    ILayoutRenderer* fRenderer = nullptr;   // one reference, from attach to detach
};
