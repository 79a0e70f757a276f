#pragma once
// The scroll and zoom state of one layout view.
//
// LayoutPanorama bounds the host panorama by the pasteboard of the view's
// spreads: content larger than the view never leaves a gap at either edge,
// content smaller than the view stays centred and does not scroll. Zooming
// invalidates the whole view through the view's controller. It also saves
// and restores the view state with the document.
//
// QLLayoutPanorama, the class the layout widget carries, scrolls by pixels:
// it moves what is already drawn (the screen or the offscreen) and hands the
// controller only the strips that the move uncovers. While it scrolls, the
// session data store holds key 32 so that the rest of the host knows.
#include "widgets/panorama.h"

// Session data store key that is set while a layout view scrolls by pixels.
constexpr uint32 kPanoramaPixelScrollSessionKey = 32;
// The panorama's scroll factor.
constexpr ZQReal kLayoutPanoramaScrollFactor = 7.0;
// The command that records the state of a document's windows in its workspace.
constexpr ClassID kUpdateDocumentUIStateCmdBoss{118954};

class LayoutPanorama : public CPanorama {
public:
    explicit LayoutPanorama(IZQUnknown* boss);
    ~LayoutPanorama() override;

    using CPanorama::ScrollViewCenterTo;

    // The spreads' bounds on the pasteboard (grown above and below) with
    // each spread's pasteboard (its pages grown by the document's pasteboard
    // margins); in presentation mode no pasteboard, and half the view's
    // height more above and below.
    ZQRect GetBounds() const override;
    ZQRect GetScrollableBounds() const override { return GetBounds(); }
    ZQReal GetScrollFactor() const override { return kLayoutPanoramaScrollFactor; }
    void ScrollViewCenterTo(const ZQPoint& center) override { ScrollViewCenterTo(center, 0); }
    void ScrollViewCenterTo(const ZQPoint& center, bool16 flag) override;
    ZQPoint ScrollTo_neg(const ZQPoint& offset, bool16 flag, HRGN exposed) override;
    // Obsolete: QLLayoutPanorama scrolls. Kept working through the base.
    ZQPoint ScrollBy(const ZQPoint& delta, bool16 updateNow, HRGN exposed) override;
    void ScalePanorama(const ZQReal& xScale, const ZQReal& yScale) override;
    // How far to scroll while a drag holds the mouse at `point` outside the
    // view's adjusted visible area; never past the bounds.
    ZQPoint GetAutoScrollDelta(const ZQPoint& point) const override;
    // The auto-scroll step for a point `point` outside `visible`: a quarter of
    // `base`, growing with the distance from the rectangle; a step of 0 stays 0.
    virtual ZQPoint ComputeAutoScrollAmount(const ZQRect& visible, const ZQPoint& point, const ZQPoint& base) const;

    // Records the state of the document's windows with the document.
    virtual void SaveViewState();
    // Called once after the layout panel is built. Answers whether the view
    // started fresh: no earlier view or saved state gave it a position.
    virtual bool RestoreViewState();

protected:
    // Every change of what the view shows, however it was asked for (a zoom,
    // a scroll to a place, another spread brought into view), makes the
    // view's document drawing stale: the whole view is drawn again. Only the
    // pixel scroll (QLLayoutPanorama::ScrollBy) moves what is drawn with the
    // content and says itself what must be drawn.
    void DoNotify(const ClassID& message) override;
    ZQPoint ConstrainScrollOffset(const ZQPoint& offset) const override;
    ZQPoint ConstrainScrollDelta(const ZQPoint& delta) const override;
    // Leaves room for the rulers: 16 more on the left and top (window units).
    virtual void AdjustVisibleRect(ZQRect& rect) const;
    // A rectangle in window pixels of the view in content coordinates.
    ZQRect WindowToContent(const ZQRect& rect) const;

    // The view's frame (its size is what the clamping compares with).
    ZQRect ViewFrame() const;
};

class QLLayoutPanorama : public LayoutPanorama {
public:
    explicit QLLayoutPanorama(IZQUnknown* boss);
    ~QLLayoutPanorama() override;

    // Scrolls by `delta` content units with a blit of the screen or of the
    // offscreen and invalidates what the blit uncovers; answers the amount
    // scrolled. With `exposedOut`, copies the exposed window area into it
    // (untouched when nothing scrolled).
    ZQPoint ScrollBy(const ZQPoint& delta, bool16 updateNow, HRGN exposedOut) override;
};
