#pragma once
// The scroll position and zoom of a view: which pasteboard point lies at the
// view's centre and how many window pixels one pasteboard unit takes.
//
// The host's base, CPanorama, keeps the content bounds of the control view on
// its own boss (IControlView::GetContentBounds_) in step: the content bounds
// are the view's frame size divided by the scale factors, centred on the
// view's centre (the centre is read back from them). After the view's frame changes, ScrollViewCenterTo with the
// current centre lays the bounds out again.
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IPANORAMA{1554};

class IPanorama : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPANORAMA;

    // The pasteboard point at the centre of the view.
    virtual ZQPoint GetViewCenter() const = 0;
    // The scale factors (1.0 is 100%). Callers ask with 1. Host choice: the
    // stand-in's screens have one device pixel per window pixel, so 0 (the
    // scale without the screen's factor) answers the same.
    virtual ZQReal GetXScaleFactor(int32 withScreenFactor = 1) const = 0;
    virtual ZQReal GetYScaleFactor(int32 withScreenFactor = 1) const = 0;

    // Scrolls so that `center` lies at the view's centre.
    virtual void ScrollViewCenterTo(const ZQPoint& center) = 0;
    // Zooms about the view's centre. Host choice: a scale that is not above 0
    // (or not a number) is reported and ignored.
    virtual void SetScaleFactors(ZQReal xScale, ZQReal yScale) = 0;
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

private:
    // Lays out the view's content bounds around `center`.
    void UpdateContentBounds(const ZQPoint& center);

    ZQPoint fCenter;  // the centre while the boss has no control view
    ZQReal fXScale = 1.0;
    ZQReal fYScale = 1.0;
};

// The host's base panorama (host-chosen number of the widget area); bosses
// that scroll and zoom list it under IID_IPANORAMA.
constexpr ImplementationID kHostPanoramaImpl{0xF03103};
