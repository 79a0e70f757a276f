#pragma once
// The control view of the layout widget: the view in which one pane of a
// layout window shows its document.
//
// The host's paint of the widget arrives in QL_Draw. The view turns the area
// to paint into a GDI region in window pixels, merges into it what the
// view's controller has accumulated, and draws the result through the view's
// offscreens (the background one holds the rendered document, the session's
// shared foreground one the selection and the caret over it). The view also
// keeps the OpenGL surface child, when the widget has one, as large as
// itself.
//
// Its life: the purge registration with the session from construction to
// destruction, the observers of the widget's boss attached and detached with
// the window, and what the window's activation, deactivation and close do to
// the session's context, the key focus and the view state.
//
// Main thread only.
#include "utils/FloatMatrix3x3.h"
#include "runtime/geometry.h"
#include "widgets/hosted_widget.h"
#include "win/regions.h"

class IControlView;
class IZQStream;

// The registration's read-write entry of the layout widgets built on the
// host's hosted widget view (this view, the layout panel, the OpenGL
// widget): the object's ReadWrite, that is its persistent widget state.
void ReadWriteHostedWidgetView(IZQUnknown* object, IZQStream* stream, ImplementationID id);

class QLLayoutControlView : public QLPanelView {
public:
    explicit QLLayoutControlView(IZQUnknown* boss);
    ~QLLayoutControlView() override;
    QLLayoutControlView(const QLLayoutControlView&) = delete;
    QLLayoutControlView& operator=(const QLLayoutControlView&) = delete;

    void SetFrame(const ZQRect& frame, bool16 invalidate) override;
    void InvalidateTransform() override;
    void Draw(IZQUnknown* viewPort, HRGN region) override;
    void ForceRedraw(HRGN region, bool16 immediate) override;
    void WindowActivated() override;
    void WindowDeactivated() override;
    void WindowClosed() override;
    void DoAutoAttach() override;
    void DoAutoDetach() override;
    HRGN CreateDrawRegion() override;
    void QL_Draw(inkloom::Inkloom* drawer) const override;

    // Drops the drawing caches of the spreads and pages the view's document
    // can do without at `level` (see the purge notification), then lets the
    // renderer update its own cache.
    void PurgeSpreadCaches(int32 level);
    // What the session's purge notification calls: `view` is the
    // registered view (nil is ignored).
    static void PurgeCallback(int32 level, void* view);

    // Drawing-to-window and back (see ComputeRelativeMatrix).
    static ZQMatrix ComputeRelativeMatrix(const ZQMatrix& a, const ZQMatrix& b);
    // The drawer's surface transform for the text caret: D's scale (left out
    // when both are exactly 1) and then its translation; D's rotation and
    // shear are not carried.
    static FloatMatrix3x3 CaretTransform(const ZQMatrix& windowToDrawing);

    // True while a paint pass is between merging the regions and handing
    // them back.
    bool IsDrawing() const { return drawing; }

private:
    // The merge of `region` (window pixels) with the controller's regions and
    // the draw of the result; the caller keeps `region`.
    void DrawViewRegion(inkloom::Inkloom* drawer, HRGN region) const;
    bool DrawRegionThroughOffscreens(inkloom::Inkloom* drawer, HRGN region) const;
    bool OffscreenFrontView(inkloom::Inkloom* drawer, HRGN region) const;
    bool OffscreenNonFrontView(inkloom::Inkloom* drawer, HRGN region) const;
    void NotifyRegionObserverWidget(HRGN region) const;

    // The OpenGL surface child at any depth, borrowed; nil without one.
    IControlView* FindOpenGLChild() const;
    // The panorama transform P (identity without a panorama).
    ZQMatrix PanoramaTransform() const;
    // This view, or a widget its panels hold at any depth.
    bool IsViewOrDescendant(const IControlView* view) const;

    // Guards against a paint that starts inside a paint (not a lock).
    mutable bool drawing = false;
};
