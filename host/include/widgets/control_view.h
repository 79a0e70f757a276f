#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The view of a widget: where it sits in its window, what part of the
// pasteboard it shows, and the requests to paint parts of it again.
//
// Window pixels: integer coordinates of the widget's window, left and top
// inside, right and bottom outside (RECT). The widget tree is flat for now,
// so a view's frame is already in window pixels.
//
// Coordinate spaces: global (screen) points, window points (the screen point
// less the window's origin on the screen) and content (pasteboard) points.
// The view shows its content bounds in its frame: the left-top of the content
// bounds lies at the left-top of the frame, and one content unit takes the
// panorama's scale factors in window pixels (1 without a panorama).
#include <cstddef>
#include <deque>
#include <vector>

#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "widgets/widget_ids.h"
#include "win/regions.h"

class IControlView : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICONTROLVIEW;

    // The frame in the parent's coordinates.
    virtual ZQRect GetFrame() const = 0;
    // Moves or resizes the view; with `invalidate` the whole view (at its new
    // place) is marked for painting.
    virtual void SetFrame(const ZQRect& frame, bool16 invalidate) = 0;
    // The frame in window pixels: left and top rounded down, right and bottom
    // rounded up, so that every pixel the frame touches is inside.
    virtual RECT GetBBox() const = 0;
    // The part of the pasteboard the view shows (its visible area in content
    // coordinates); it changes when the view scrolls or zooms.
    virtual ZQRect GetContentBounds_() const = 0;

    // Screen points to window points and back.
    virtual ZQPoint GlobalToWindow(const ZQPoint& global) const = 0;
    virtual ZQRect GlobalToWindow(const ZQRect& global) const = 0;
    virtual ZQPoint WindowToGlobal(const ZQPoint& window) const = 0;
    virtual ZQRect WindowToGlobal(const ZQRect& window) const = 0;

    // The matrices between window and content coordinates, as the view's
    // panorama stands now (each the other's inverse).
    virtual ZQMatrix GetContentToWindowMatrix() const = 0;
    virtual ZQMatrix GetWindowToContentMatrix() const = 0;
    // The same conversions: without an argument the matrix, with one the
    // point or rectangle changed in place (a rectangle becomes the box of its
    // mapped corners).
    virtual ZQMatrix WindowToContentTransform() const = 0;
    virtual void WindowToContentTransform(ZQPoint& point) const = 0;
    virtual void WindowToContentTransform(ZQRect& rect) const = 0;
    virtual ZQMatrix ContentToWindowTransform() const = 0;
    virtual void ContentToWindowTransform(ZQPoint& point) const = 0;
    virtual void ContentToWindowTransform(ZQRect& rect) const = 0;

    // Whether the view is shown; with `includeParents`, only when every
    // ancestor is shown too.
    virtual bool16 IsVisible(bool16 includeParents) const = 0;
    // Shows (doShow true) or hides the view.
    virtual void Show(bool16 doShow = 1) = 0;
    virtual void Hide() = 0;
    // The view's own shown state, whatever its ancestors.
    virtual bool16 GetVisibleState() const = 0;
    virtual bool16 IsEnabled() const = 0;
    virtual void Enable(bool16 enable = 1, bool16 invalidate = 1) = 0;
    virtual void Disable(bool16 invalidate = 1) = 0;
    // Told when an ancestor is shown or hidden, enabled or disabled.
    virtual void ParentsVisibleStateChanged(bool16 visible) = 0;
    virtual void ParentsEnableStateChanged(bool16 enabled, bool16 invalidate) = 0;

    // Changes the frame's size, keeping its left-top.
    virtual void Resize(const ZQPoint& size, bool16 invalidate) = 0;
    // The frame less the view's border, in the view's own coordinates
    // (left-top at (0, 0)): where its children lay out.
    virtual ZQRect GetInnerContentFrame() const = 0;
    // The frame moved to window coordinates (every ancestor's frame added).
    virtual ZQRect GetWindowFrame() const = 0;

    virtual WidgetID GetWidgetID() const = 0;
    virtual void SetWidgetID(const WidgetID& id) = 0;
    // The resource the widget was built from (its number within its module).
    virtual RsrcID GetRsrcID() const = 0;
    virtual void SetRsrcID(const RsrcID& id) = 0;

    // The life of a widget in a window: after the whole tree is built
    // (top-down), when its boss's observers should attach and detach, and
    // the events of its window.
    virtual void DoPostCreate() = 0;
    virtual void DoAutoAttach() = 0;
    virtual void DoAutoDetach() = 0;
    virtual void WindowActivated() = 0;
    virtual void WindowDeactivated() = 0;
    virtual void WindowClosed() = 0;
    // The content-to-window transform changed (scroll, zoom, frame).
    virtual void InvalidateTransform() = 0;
    // The interface `id` of the nearest ancestor that has it (see
    // IWidgetParent::QueryParentFor); with a reference, nil when none.
    virtual IZQUnknown* QueryParentFor(const ZQIID& id) const = 0;

    // Paints `region` (window pixels; nil: the whole view) again: at once when
    // `immediate`, else with the next paint. The caller keeps the region.
    virtual void ForceRedraw(HRGN region, bool16 immediate) = 0;
    // Marks a rectangle (window pixels; nil: the whole view) for the next paint.
    virtual void InvalidateRect(const RECT* rect) = 0;
    // Marks a region (window pixels; nil: the whole view) for the next paint.
    // The caller keeps the region.
    virtual void InvalidateRegion(HRGN region) = 0;
};

// One paint request a view received, as it stood when it arrived.
struct ControlViewInvalidation {
    enum class Kind { kForceRedraw, kInvalidate };
    Kind kind = Kind::kInvalidate;
    bool wholeView = false;    // asked with nil
    std::vector<RECT> rects;   // the area asked for, as the region's rectangles (empty when wholeView)
    bool16 immediate = 0;      // ForceRedraw's second argument

    // The bounding box of rects; (0, 0, 0, 0) when there are none.
    RECT Box() const;
};

// Where a headless window sits on the screen, its left-top in
// screen pixels, until something moves it (SetWindowScreenOrigin). Not
// (0, 0), so that screen and window points differ.
constexpr POINT kHeadlessWindowScreenOrigin{100, 60};

// The host's base implementation of IControlView. It keeps the last
// kInvalidationLogSize paint requests it received, oldest first, so that the
// code that asks for paints can be checked without a screen.
class AbstractControlView : public CZQUnknown<IControlView>, public qvh::HostAllocated {
public:
    static constexpr size_t kInvalidationLogSize = 1024;

    explicit AbstractControlView(IZQUnknown* boss);
    ~AbstractControlView() override;

    ZQRect GetFrame() const override { return fFrame; }
    void SetFrame(const ZQRect& frame, bool16 invalidate) override;
    RECT GetBBox() const override;
    ZQRect GetContentBounds_() const override { return fContentBounds; }

    ZQPoint GlobalToWindow(const ZQPoint& global) const override;
    ZQRect GlobalToWindow(const ZQRect& global) const override;
    ZQPoint WindowToGlobal(const ZQPoint& window) const override;
    ZQRect WindowToGlobal(const ZQRect& window) const override;
    ZQMatrix GetContentToWindowMatrix() const override;
    ZQMatrix GetWindowToContentMatrix() const override;
    ZQMatrix WindowToContentTransform() const override { return GetWindowToContentMatrix(); }
    void WindowToContentTransform(ZQPoint& point) const override;
    void WindowToContentTransform(ZQRect& rect) const override;
    ZQMatrix ContentToWindowTransform() const override { return GetContentToWindowMatrix(); }
    void ContentToWindowTransform(ZQPoint& point) const override;
    void ContentToWindowTransform(ZQRect& rect) const override;
    bool16 IsVisible(bool16 includeParents) const override;
    void Show(bool16 doShow = 1) override { fVisible = doShow ? 1 : 0; }
    void Hide() override { fVisible = 0; }
    bool16 GetVisibleState() const override { return fVisible; }
    bool16 IsEnabled() const override { return fEnabled; }
    void Enable(bool16 enable = 1, bool16 invalidate = 1) override;
    void Disable(bool16 invalidate = 1) override { Enable(0, invalidate); }
    void ParentsVisibleStateChanged(bool16) override {}
    void ParentsEnableStateChanged(bool16, bool16) override {}
    void Resize(const ZQPoint& size, bool16 invalidate) override;
    ZQRect GetInnerContentFrame() const override { return {0, 0, fFrame.Width(), fFrame.Height()}; }
    ZQRect GetWindowFrame() const override;
    WidgetID GetWidgetID() const override { return fWidgetID; }
    void SetWidgetID(const WidgetID& id) override { fWidgetID = id; }
    RsrcID GetRsrcID() const override { return fRsrcID; }
    void SetRsrcID(const RsrcID& id) override { fRsrcID = id; }
    void DoPostCreate() override {}
    void DoAutoAttach() override {}
    void DoAutoDetach() override {}
    void WindowActivated() override {}
    void WindowDeactivated() override {}
    void WindowClosed() override {}
    void InvalidateTransform() override {}
    IZQUnknown* QueryParentFor(const ZQIID& id) const override;
    void ForceRedraw(HRGN region, bool16 immediate) override;
    void InvalidateRect(const RECT* rect) override;
    void InvalidateRegion(HRGN region) override;

    // Set by whatever scrolls and zooms the view (its panorama).
    void SetContentBounds(const ZQRect& bounds) { fContentBounds = bounds; }
    // The left-top of the view's window on the screen (screen pixels); set
    // by whatever places the window.
    POINT GetWindowScreenOrigin() const { return fWindowOrigin; }
    void SetWindowScreenOrigin(const POINT& origin) { fWindowOrigin = origin; }

    const std::deque<ControlViewInvalidation>& Invalidations() const { return fInvalidations; }
    void ClearInvalidations() { fInvalidations.clear(); }

protected:
    void Record(ControlViewInvalidation invalidation);
    // Hands a paint request on to the view's window (when it is in one and
    // screen updates are not held): `region`, else `rect`, else the whole
    // view, in window pixels; `immediate` paints the window at once.
    void InvalidateWindow(const RECT* rect, HRGN region, bool16 immediate);

private:
    ZQRect fFrame{0, 0, 400, 300};
    // Window pixels per content unit on each axis: the panorama's on the
    // same boss, 1 without one (or when it answers no usable scale).
    ZQPoint ScaleFactors() const;

    ZQRect fContentBounds{0, 0, 400, 300};
    POINT fWindowOrigin = kHeadlessWindowScreenOrigin;
    bool16 fVisible = 1;
    bool16 fEnabled = 1;
    WidgetID fWidgetID{0};
    RsrcID fRsrcID{0};
    // A deque: the oldest request leaves in constant time once the log is full.
    std::deque<ControlViewInvalidation> fInvalidations;
};
QVHOST_PUBLIC_END
