#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The scroll position and zoom of a view: which pasteboard point lies at the
// view's centre and how many window pixels one pasteboard unit takes.
//
// The host's base, CPanorama, keeps the content bounds of the control view on
// its own boss (IControlView::GetContentBounds_) in step: the content bounds
// are the view's frame size divided by the scale factors, centred on the
// view's centre (the centre is read back from them). After the view's frame changes, ScrollViewCenterTo with the
// current centre lays the bounds out again.
#include <vector>

#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "win/regions.h"

constexpr ZQIID IID_IPANORAMA{1554};

// What a panorama broadcasts on its boss's ISubject (protocol IID_IPANORAMA)
// when its offset or scale changes: immediately, and lazily with a
// ListLazyNotificationData<int32> holding the message number (a change).
// Nothing is sent when a call leaves the offset and the scale as they were.
constexpr ClassID kPanoramaScrolledByMsg{1949};   // ScrollBy moved the view
constexpr ClassID kPanoramaScrolledToMsg{1950};   // ScrollTo_neg or ScrollViewCenterTo moved it
constexpr ClassID kPanoramaScaledMsg{1951};       // the scale factors changed
constexpr ClassID kPanoramaFollowedMsg{1952};     // it moved or zoomed with its primary panorama

class IPanorama : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPANORAMA;

    // The pasteboard point at the centre of the view.
    virtual ZQPoint GetViewCenter() const = 0;
    // The scale factors (1.0 is 100%). Callers ask with 1. The
    // stand-in's screens have one device pixel per window pixel, so 0 (the
    // scale without the screen's factor) answers the same.
    virtual ZQReal GetXScaleFactor(int32 withScreenFactor = 1) const = 0;
    virtual ZQReal GetYScaleFactor(int32 withScreenFactor = 1) const = 0;

    // Scrolls so that `center` lies at the view's centre.
    virtual void ScrollViewCenterTo(const ZQPoint& center) = 0;
    // Zooms about the view's centre. A scale that is not above 0
    // (or not a number) is reported and ignored.
    virtual void SetScaleFactors(ZQReal xScale, ZQReal yScale) = 0;

    // The scroll offset o: a content point p shows in the view at
    // ((p.x + o.x) * sx, (p.y + o.y) * sy), relative to the view's frame.
    virtual ZQPoint GetScrollOffset_neg() const = 0;
    // The area the view may show (content coordinates). The
    // base panorama has no bounds of its own and answers what the view shows.
    virtual ZQRect GetBounds() const = 0;
    virtual ZQRect GetScrollableBounds() const = 0;
    // How far one scroll step goes, in the base panorama's terms.
    virtual ZQReal GetScrollFactor() const = 0;
    // Scrolls so that `center` lies at the view's centre, within the
    // constraints of ConstrainScrollOffset. `flag` is passed on to the
    // notification of the change; the host does not read it.
    virtual void ScrollViewCenterTo(const ZQPoint& center, bool16 flag) = 0;
    // Scrolls to the offset `offset` (constrained) and answers the offset
    // reached. With `exposed`, the region receives the window pixels of the
    // view that the blit leaves to paint: the strips the move uncovers (the
    // whole view when it moves by its width or height or more). With
    // `exposed` and scroll flag 0x2 (IScrollDrawFlagsUtils) the view's
    // window is blitted: its pixels move with the content by the distance
    // rounded to window pixels and snapped as
    // GetNearestValueBasedOnScaleFactor snaps it, and what the blit leaves
    // to paint becomes invalid in the window (UI_Window::ScrollArea); a move
    // beyond the view invalidates the view's whole area there instead.
    // Nothing reaches the window while screen updates are held.
    virtual ZQPoint ScrollTo_neg(const ZQPoint& offset, bool16 flag, HRGN exposed) = 0;
    // Scrolls by `delta` content units (constrained by ConstrainScrollDelta;
    // positive moves the view right and down over the content) and answers
    // the amount scrolled. With `exposed`, as ScrollTo_neg.
    virtual ZQPoint ScrollBy(const ZQPoint& delta, bool16 updateNow, HRGN exposed) = 0;
    // Zooms about the view's centre (SetScaleFactors in the base).
    virtual void ScalePanorama(const ZQReal& xScale, const ZQReal& yScale) = 0;
    // A pixel amount snapped to a whole number of device pixels at the view's
    // screen factor: the nearest multiple of the fewest window pixels that
    // make whole device pixels (1 at 1.0 and 2.0, 2 at 1.5, 4 at 1.25), ties
    // away from zero, kept within 16 bits.
    virtual int16 GetNearestValueBasedOnScaleFactor(int16 pixels) const = 0;
    // One scroll step in content units. GetScrollFactor() times
    // 4 window pixels on each axis.
    virtual ZQPoint GetPanoramaDelta() const = 0;
    // The larger step (a wheel turned with Shift) in content units: the
    // view's width and height less one step on each axis, so that a step
    // of the old view stays in sight; one step when the view is not larger.
    virtual ZQPoint GetPanoramaPageDelta() const = 0;
    // How far to scroll while a drag holds the mouse at content point `point`
    // (auto-scrolling near the view's edges). The base panorama
    // does not auto-scroll and answers (0, 0).
    virtual ZQPoint GetAutoScrollDelta(const ZQPoint& point) const = 0;

    // A panorama with a primary follows the primary's scroll and zoom: it
    // takes the primary's scale factors, and its offset makes every content
    // point show at the same window x and y in both views (the difference of
    // the two views' window frames is allowed for). It follows at once and
    // after every change of the primary. It holds a reference to the primary
    // until it is given another one or nil (nil: it stops following and stays
    // where it is). A panorama cannot follow itself or one that follows it.
    virtual void SetPrimaryPanorama(IPanorama* primary) = 0;
    // No reference added; nil when it follows none.
    virtual IPanorama* GetPrimaryPanorama() const = 0;
};

// The host utility that tells views how to scroll and draw (on the
// utilities boss). Scroll flags: 0x2 the screen is blitted and the exposed
// area reported, 0x4 the offscreen is scrolled, 0x10 the offscreen is
// scrolled even while areas are pending. Layout draw flags: 0x1 the cached
// draw path is allowed, 0x2 multi-threaded drawing, 0x8 GPU preview.
// The host's implementation, its defaults and setters are in
// widgets/draw_flags_utils.h; callers treat a missing utility as all flags
// clear.
constexpr ZQIID IID_ISCROLLDRAWFLAGSUTILS{90420};

class IScrollDrawFlagsUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISCROLLDRAWFLAGSUTILS;
    virtual uint32 GetScrollFlags() const = 0;
    virtual uint32 GetLayoutDrawFlags() const = 0;
};

class CPanorama : public CZQUnknown<IPanorama>, public qvh::HostAllocated {
public:
    explicit CPanorama(IZQUnknown* boss);
    ~CPanorama() override;

    ZQPoint GetViewCenter() const override;
    ZQReal GetXScaleFactor(int32 withScreenFactor = 1) const override { return fXScale; }
    ZQReal GetYScaleFactor(int32 withScreenFactor = 1) const override { return fYScale; }
    void ScrollViewCenterTo(const ZQPoint& center) override;
    void SetScaleFactors(ZQReal xScale, ZQReal yScale) override;

    ZQPoint GetScrollOffset_neg() const override;
    ZQRect GetBounds() const override;
    ZQRect GetScrollableBounds() const override { return GetBounds(); }
    ZQReal GetScrollFactor() const override { return 1.0; }
    void ScrollViewCenterTo(const ZQPoint& center, bool16 flag) override;
    ZQPoint ScrollTo_neg(const ZQPoint& offset, bool16 flag, HRGN exposed) override;
    ZQPoint ScrollBy(const ZQPoint& delta, bool16 updateNow, HRGN exposed) override;
    void ScalePanorama(const ZQReal& xScale, const ZQReal& yScale) override { SetScaleFactors(xScale, yScale); }
    int16 GetNearestValueBasedOnScaleFactor(int16 pixels) const override;
    ZQPoint GetPanoramaDelta() const override;
    ZQPoint GetPanoramaPageDelta() const override;
    ZQPoint GetAutoScrollDelta(const ZQPoint&) const override { return {0.0, 0.0}; }
    void SetPrimaryPanorama(IPanorama* primary) override;
    IPanorama* GetPrimaryPanorama() const override { return fPrimary.get(); }
    // Takes the primary's scale and the matching offset again (its own view
    // moved or changed size); nothing without a primary.
    void FollowPrimary();

protected:
    // Broadcasts `message` on the boss's subject (see the messages above) and
    // lets the panoramas that follow this one follow it.
    virtual void DoNotify(const ClassID& message);

    // The hooks ScrollTo_neg and ScrollBy (and ScrollViewCenterTo) pass their
    // target through; the base keeps them as given.
    virtual ZQPoint ConstrainScrollOffset(const ZQPoint& offset) const { return offset; }
    virtual ZQPoint ConstrainScrollDelta(const ZQPoint& delta) const { return delta; }

private:
    // Moves to the offset and, with `exposed`, fills it with the window
    // pixels the move uncovers (the whole view when it moves by more than it
    // is wide or high).
    void MoveToOffset(const ZQPoint& offset, HRGN exposed);

    // Lays out the view's content bounds around `center`.
    void UpdateContentBounds(const ZQPoint& center);

    // Runs `change` and sends `message` when the offset or scale moved.
    template <typename Change>
    void NotifyingChange(const ClassID& message, Change&& change);

    // The centre asked for last, and the content bounds laid out around it
    // (the centre of a view with no control view, or whose bounds someone
    // else set since, is read from what there is).
    ZQPoint fCenter;
    ZQRect fLaidOut;
    InterfacePtr<IPanorama> fPrimary;
    std::vector<CPanorama*> fFollowers;  // those whose primary this is
    ZQReal fXScale = 1.0;
    ZQReal fYScale = 1.0;
};

// The host's base panorama (host-chosen number of the widget area); bosses
// that scroll and zoom list it under IID_IPANORAMA.
constexpr ImplementationID kHostPanoramaImpl{0xF03103};
QVHOST_PUBLIC_END
