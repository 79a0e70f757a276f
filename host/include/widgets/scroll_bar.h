#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Scroll bars and their binding to a panorama.
//
// A scroll bar widget is a boss with a control view (QLScrollBarView or a
// subclass), its value and range (IScrollBarData) and a subject. Its value
// runs from its minimum to its maximum; the maximum is the largest value the
// bar can take (the thumb at its far end), so a bar whose maximum equals its
// minimum has nothing to scroll and is disabled by the sync.
//
// What the bar broadcasts on its boss's ISubject, protocol IID_ISCROLLBARDATA
// (immediate only):
// - kScrollBarTrackingBeganMsg when a continuous scroll through the
//   bar begins (the thumb is grabbed, an arrow or the track is held down);
// - kScrollBarValueChangedMsg for each change of its value that the
//   user makes, with a ScrollBarValueChange record as data;
// - kScrollBarTrackingEndedMsg when that scroll ends. kScrollBarTrackingBeganMsg and 
//   always come in pairs: a bar whose window closes while it tracks sends
//   the kScrollBarTrackingEndedMsg then.
// Values set by code (SetValue, SetRange) broadcast nothing: only what the
// user does is reported, so that a sync that sets the bars from the panorama
// does not hear its own change.
//
// ScrollBarPanoramaSync keeps two bars and a panorama in step: the bars
// measure the panorama's bounds in window pixels (value 0 shows the left or
// top edge of the bounds at the view's edge, the page step is the view's
// width or height), and a change of a bar's value moves the panorama by as
// many window pixels. Its observer (ScrollBarPanoramaSyncObserver, on the
// same boss under IID_IOBSERVER) hears the bars and the panorama.
#include <vector>

#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "subj/observer.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/hosted_widget.h"
#include "widgets/panorama.h"

// A scroll bar's value and range; also the protocol its messages go on.
// Host-chosen number of the widget area.
constexpr ZQIID IID_ISCROLLBARDATA{0xF03C01};
constexpr ZQIID IID_ISCROLLBARPANORAMASYNC{1555};

// Messages of a scroll bar (class-ID space), see above.
constexpr ClassID kScrollBarTrackingBeganMsg{1893};
constexpr ClassID kScrollBarTrackingEndedMsg{1894};
constexpr ClassID kScrollBarValueChangedMsg{1898};

// The bar's direction. The sync passes it on as the first argument of
// UpdatePanorama.
enum ScrollBarOrientation : int16 { kHorizontalScrollBar = 0, kVerticalScrollBar = 1 };

// The data of kScrollBarValueChangedMsg (in this order).
struct ScrollBarValueChange {
    int32 previous = 0;     // the value before the change
    int32 current = 0;      // the value after it
    int16 orientation = 0;  // the bar's ScrollBarOrientation
};

class IScrollBarData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISCROLLBARDATA;

    // A bar that was never told its orientation is horizontal
    // when its frame is wider than high, else vertical.
    virtual int16 GetOrientation() const = 0;
    virtual void SetOrientation(int16 orientation) = 0;

    virtual int32 GetValue() const = 0;
    // Sets the value, kept within [minimum, maximum]; broadcasts nothing.
    virtual void SetValue(int32 value) = 0;
    virtual int32 GetMinimum() const = 0;
    virtual int32 GetMaximum() const = 0;
    // A maximum below the minimum becomes the minimum; the value is kept
    // within the new range.
    virtual void SetRange(int32 minimum, int32 maximum) = 0;
    // How far a click in the track moves (a page); at least 1.
    virtual int32 GetPageStep() const = 0;
    virtual void SetPageStep(int32 step) = 0;
    // How far an arrow click moves (a line); at least 1.
    virtual int32 GetLineStep() const = 0;
    virtual void SetLineStep(int32 step) = 0;

    // What the user does with the bar (the bar's event handling calls these;
    // so can tests and scripts). Each change of the value broadcasts 1898.
    // Begins a continuous scroll (broadcasts kScrollBarTrackingBeganMsg); a second call while
    // tracking does nothing.
    virtual void BeginTracking() = 0;
    // Moves the thumb to `value` (kept in range); outside a tracking, it is
    // tracked on its own (kScrollBarTrackingBeganMsg, kScrollBarValueChangedMsg, kScrollBarTrackingEndedMsg).
    virtual void TrackTo(int32 value) = 0;
    // Ends the continuous scroll (broadcasts kScrollBarTrackingEndedMsg); nothing when not tracking.
    virtual void EndTracking() = 0;
    virtual bool16 IsTracking() const = 0;
    // Arrow and track clicks: `count` lines or pages forward (negative:
    // back), each a tracking of its own unless one is under way.
    virtual void ScrollLines(int32 count) = 0;
    virtual void ScrollPages(int32 count) = 0;
};

// The host's scroll-bar data (value, range, steps, tracking).
class ScrollBarData : public CZQUnknown<IScrollBarData>, public qvh::HostAllocated {
public:
    explicit ScrollBarData(IZQUnknown* boss);
    // A bar's tracking ends with its window (QLScrollBarView::WindowClosed);
    // the destructor broadcasts nothing (the boss is going).
    ~ScrollBarData() override;

    int16 GetOrientation() const override;
    void SetOrientation(int16 orientation) override;
    int32 GetValue() const override { return fValue; }
    void SetValue(int32 value) override;
    int32 GetMinimum() const override { return fMinimum; }
    int32 GetMaximum() const override { return fMaximum; }
    void SetRange(int32 minimum, int32 maximum) override;
    int32 GetPageStep() const override { return fPageStep; }
    void SetPageStep(int32 step) override { fPageStep = step > 0 ? step : 1; }
    int32 GetLineStep() const override { return fLineStep; }
    void SetLineStep(int32 step) override { fLineStep = step > 0 ? step : 1; }
    void BeginTracking() override;
    void TrackTo(int32 value) override;
    void EndTracking() override;
    bool16 IsTracking() const override { return fTracking ? 1 : 0; }
    void ScrollLines(int32 count) override;
    void ScrollPages(int32 count) override;

private:
    int32 Clamp(int32 value) const;
    void Broadcast(const ClassID& message, void* data);
    // Moves by `amount`, as one tracking unless one is under way.
    void StepBy(int64_t amount);

    int16 fOrientation = -1;  // -1: from the frame
    int32 fValue = 0;
    int32 fMinimum = 0;
    int32 fMaximum = 0;
    int32 fPageStep = 1;
    int32 fLineStep = 1;
    bool fTracking = false;
};

// The control view of a scroll bar: paints a track and, while the bar has a
// range to scroll, a thumb from the bar's data; a disabled bar (the bars of
// a window that is not in front) paints it greyed, where it stands, and
// takes no clicks. Subclasses (a window's own bars)
// override SetFrame and the rest as they need. A bar whose window closes
// while it tracks ends the tracking.
class QLScrollBarView : public QLHostedWidgetView {
public:
    explicit QLScrollBarView(IZQUnknown* boss);
    ~QLScrollBarView() override;

    void WindowClosed() override;
    void QL_Draw(inkloom::Inkloom* drawer) const override;
    static constexpr uint32_t kTrackColor = 0xE4E4E4;
    static constexpr uint32_t kThumbColor = 0x9A9A9A;
    static constexpr uint32_t kDisabledThumbColor = 0xC4C4C4;

    // The thumb in the view's own coordinates (left-top of the frame at
    // (0, 0)): its length is the page's share of the whole range, never
    // below kMinThumbLength pixels (nor above the track).
    ZQRect GetThumbRect() const;
    static constexpr ZQReal kMinThumbLength = 8.0;
};

// The mouse on a scroll bar: a press on the thumb grabs it (kScrollBarTrackingBeganMsg), drags
// move it (kScrollBarValueChangedMsg each time the value moves) and the release lets it go (kScrollBarTrackingEndedMsg);
// a press in the track before or after the thumb scrolls a page back or
// forward; the wheel scrolls three lines a notch. Nothing is handled while
// the bar is disabled.
class ScrollBarEventHandler : public QLControlEventHandler {
public:
    explicit ScrollBarEventHandler(IZQUnknown* boss);
    bool16 LButtonDn(IEvent* e) override;
    bool16 MouseDrag(IEvent* e) override;
    bool16 LButtonUp(IEvent* e) override;
    bool16 MouseWheel(IEvent* e) override;
    static constexpr int32 kWheelLines = 3;

private:
    // The event's point along the bar, from the frame's left or top edge.
    bool Along(IEvent* e, ZQReal& along) const;
    bool fGrabbed = false;
    ZQReal fGrabOffset = 0.0;  // where in the thumb it was grabbed
};

class IScrollBarPanoramaSync : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISCROLLBARPANORAMASYNC;

    // Binds the horizontal bar `xBar`, the vertical bar `yBar` and
    // `panorama` (each may be nil) and sets the bars from the panorama. The
    // boss's observer starts hearing the bars and the panorama's subject.
    // `flag` is not read (callers pass 0). Calling Init again
    // binds the new ones instead.
    virtual void Init(IControlView* xBar, IControlView* yBar, IPanorama* panorama, int16 flag) = 0;
    // The view changed size: the page steps and ranges follow (the base sets
    // the bars again; subclasses may also move the panorama).
    virtual void SizeChanged() = 0;
    // Sets both bars' ranges, page steps and values from the panorama.
    virtual void UpdateScrollBars() = 0;
    // Moves the panorama by `difference` window pixels along the bar
    // direction `orientation` (ScrollBarOrientation), through its ScrollBy
    // with updateNow true; then sets the bars from where it got to.
    virtual void UpdatePanorama(int16 orientation, int32 difference) = 0;
    // The bound widgets and panorama (no reference added; nil when unbound).
    virtual IControlView* GetScrollBarX() const = 0;
    virtual IControlView* GetScrollBarY() const = 0;
    virtual IPanorama* GetPanorama() const = 0;
};

// The host's sync. It holds a reference to each bar and to the panorama
// until it is destroyed or bound again.
class ScrollBarPanoramaSync : public CZQUnknown<IScrollBarPanoramaSync>, public qvh::HostAllocated {
public:
    explicit ScrollBarPanoramaSync(IZQUnknown* boss);
    ~ScrollBarPanoramaSync() override;

    void Init(IControlView* xBar, IControlView* yBar, IPanorama* panorama, int16 flag) override;
    void SizeChanged() override;
    void UpdateScrollBars() override;
    void UpdatePanorama(int16 orientation, int32 difference) override;
    IControlView* GetScrollBarX() const override { return fXBar.get(); }
    IControlView* GetScrollBarY() const override { return fYBar.get(); }
    IPanorama* GetPanorama() const override { return fPanorama.get(); }

    // Range of one axis in window pixels: bounds [lo, hi], the visible part
    // [visibleLo, visibleLo + extent], scale pixels per content unit. The
    // value is clamped into [0, maximum].
    struct AxisState {
        int32 value = 0;
        int32 maximum = 0;
        int32 page = 1;
    };
    static AxisState ComputeAxis(ZQReal lo, ZQReal hi, ZQReal visibleLo, ZQReal extent, ZQReal scale);

    // True while UpdatePanorama moves the panorama (its own notifications
    // then do not set the bars a second time).
    bool IsMovingPanorama() const { return fMovingPanorama; }

private:
    void SetBar(IControlView* bar, const AxisState& state);

    InterfacePtr<IControlView> fXBar;
    InterfacePtr<IControlView> fYBar;
    InterfacePtr<IPanorama> fPanorama;
    bool fMovingPanorama = false;
};

// The sync's observer. AutoAttach attaches it (immediate, observer IID 282)
// to the subjects of the sync's bars (IID_ISCROLLBARDATA) and of the
// panorama's boss (IID_IPANORAMA); AutoDetach and the destructor detach it
// from exactly those. Update handles:
// - kScrollBarValueChangedMsg from a bar: UpdatePanorama (the record's orientation, current -
//   previous) when the value moved;
// - kScrollBarTrackingBeganMsg and kScrollBarTrackingEndedMsg: nothing in the host (subclasses record the scroll);
// - the panorama's kPanoramaScrolledByMsg to kPanoramaFollowedMsg: UpdateScrollBars (unless the sync itself is
//   moving the panorama).
class ScrollBarPanoramaSyncObserver : public CObserver {
public:
    explicit ScrollBarPanoramaSyncObserver(IZQUnknown* boss);
    ~ScrollBarPanoramaSyncObserver() override;

    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* data) override;
    void AutoAttach() override;
    void AutoDetach() override;

private:
    struct Attachment {
        InterfacePtr<ISubject> subject;
        ZQIID protocol;
    };
    std::vector<Attachment> fAttached;
};

// Host-chosen numbers of the widget area.
constexpr ImplementationID kHostScrollBarDataImpl{0xF03C01};
constexpr ImplementationID kHostScrollBarViewImpl{0xF03C02};
constexpr ImplementationID kHostScrollBarPanoramaSyncImpl{0xF03C03};
constexpr ImplementationID kHostScrollBarPanoramaSyncObserverImpl{0xF03C04};
constexpr ImplementationID kHostScrollBarEventHandlerImpl{0xF03C05};
// A scroll bar: QLScrollBarView, ScrollBarData, a subject, a widget parent
// and ScrollBarEventHandler. A window's own bars list the same with their own view.
constexpr ClassID kHostScrollBarBoss{0xF03C01};
// The sync with its observer (IID_ISCROLLBARPANORAMASYNC, IID_IOBSERVER).
constexpr ClassID kHostScrollBarPanoramaSyncBoss{0xF03C02};
QVHOST_PUBLIC_END
