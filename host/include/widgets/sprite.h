#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Sprites: what a tracker shows while it runs, drawn over the content of
// its view in the window's overlay layer (toolkit/ui_window.h).
//
// A sprite is an implementation on the tracker's own boss (ISprite, IID_ISPRITE):
// the tracker and its sprite share the boss's other interfaces (the outline
// path IID_IPATHGEOMETRY, the point data IID_IPOINTDATA, the rectangle data IID_IRECTDATA, the integer
// data IID_IINTDATA). The tracker creates the sprite with the items it tracks, then
// shows, erases, scrolls and hides it, and destroys it at the end:
// - Show draws it where it belongs now: the bounds (GetTrackerBounds, in
//   window units, clipped by ClipToView) are worked out again when
//   InvalidateBBox was called since the last Show, else kept.
// - Erase puts back exactly the pixels it covered; Hide is Erase for good
//   (until the next Show); DestroySprite hides it and forgets the items.
// - Scroll: the view's content moved by the amount given; the sprite is
//   shown again where its content now lies.
// What the base draws (CSprite::DrawSprite): the boss's outline path (IID_IPATHGEOMETRY)
// when it holds a path, else the outlines of the items given to
// CreateSprite (moved by the offset and matrix of Show), as hairlines in the
// sprite's colour; then DrawTrackerExtra. Derived sprites replace the
// drawing hooks (GetTrackerBounds, DrawTrackerExtra, CreateTrackerPaths,
// ClipToView, DrawSprite).
//
// Every operation takes a graphics context of the view (any context whose
// GetView is the view; the tracker passes a non-marking one): a sprite
// draws only on the view's window, never through the context's port.
// Main thread only.
#include <cstdint>
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "win/windows.h"

class IControlView;
class IGraphicsContext;

constexpr ZQIID IID_ISPRITE{5656};

class ISprite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPRITE;
    // Starts the sprite on a copy of `items` (nil: none); `offset` and
    // `flag` are kept (the base draws the items moved by the offset).
    virtual void CreateSprite(IGraphicsContext* context, const UIDList* items, const ZQPoint& offset, bool16 flag) = 0;
    virtual void DestroySprite(IGraphicsContext* context) = 0;
    // `offset` (pasteboard units) and `matrix` (nil: none) move the
    // items' outlines; `flags` reach the drawing hooks.
    virtual void Show(IGraphicsContext* context, const ZQPoint& offset, uint32 flags, const ZQMatrix* matrix) = 0;
    virtual void Erase(IGraphicsContext* context, const ZQPoint& offset, uint32 flags, const ZQMatrix* matrix) = 0;
    virtual void Hide(IGraphicsContext* context, bool16 flag, const ZQMatrix* matrix) = 0;
    // The view's content moved by `delta` window units.
    virtual void Scroll(IGraphicsContext* context, const ZQPoint& delta, uint32 flags, const ZQMatrix* matrix) = 0;
    // The next Show works the bounds out again.
    virtual void InvalidateBBox() = 0;
    // Between CreateSprite and DestroySprite.
    virtual bool16 ValidSprite() const = 0;
    // Whether it is on the window now.
    virtual bool16 IsShown() const = 0;
    // Where it is on the window (window units); empty when not shown.
    virtual RECT GetShownBounds() const = 0;

    // The drawing hooks.
    // The window-unit box of what it draws.
    virtual void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) = 0;
    // Drawing after the base's (the context draws on the window).
    virtual void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) = 0;
    // The paths of the extra drawing.
    virtual void CreateTrackerPaths(IGraphicsContext* context) = 0;
    // What of a window-unit box the view lets the sprite cover.
    virtual ZQRect ClipToView(const ZQRect& bounds) = 0;
    virtual RECT ClipToView(const RECT& bounds) = 0;
};

// The host's sprite base.
class CSprite : public CZQUnknown<ISprite>, public qvh::HostAllocated {
public:
    explicit CSprite(IZQUnknown* boss);
    ~CSprite() override;

    void CreateSprite(IGraphicsContext* context, const UIDList* items, const ZQPoint& offset, bool16 flag) override;
    void DestroySprite(IGraphicsContext* context) override;
    void Show(IGraphicsContext* context, const ZQPoint& offset, uint32 flags, const ZQMatrix* matrix) override;
    void Erase(IGraphicsContext* context, const ZQPoint& offset, uint32 flags, const ZQMatrix* matrix) override;
    void Hide(IGraphicsContext* context, bool16 flag, const ZQMatrix* matrix) override;
    void Scroll(IGraphicsContext* context, const ZQPoint& delta, uint32 flags, const ZQMatrix* matrix) override;
    void InvalidateBBox() override { fBoundsValid = false; }
    bool16 ValidSprite() const override { return fValid; }
    bool16 IsShown() const override;
    RECT GetShownBounds() const override;

    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;
    void DrawTrackerExtra(IGraphicsContext*, uint32) override {}
    void CreateTrackerPaths(IGraphicsContext*) override {}
    ZQRect ClipToView(const ZQRect& bounds) override;
    RECT ClipToView(const RECT& bounds) override;

    // The items CreateSprite was given (empty before and after).
    const UIDList& GetItemList() const { return fItems; }
    bool HasItemList() const { return fHasItems; }
    // The colour of the base's lines (device RGB).
    void GetColor(ZQReal rgb[3]) const {
        rgb[0] = fColor[0];
        rgb[1] = fColor[1];
        rgb[2] = fColor[2];
    }

protected:
    // The base's own drawing (context: on the window, content coordinates).
    virtual void DrawSprite(IGraphicsContext* context, uint32 flags);
    // What the base draws, in pasteboard coordinates: the outline path, or
    // the items' outlines under the offset and matrix of the last Show.
    std::vector<std::vector<ZQPoint>> Outlines() const;

private:
    void DropView();
    IControlView* fView = nullptr;  // one reference while valid
    uint64_t fOverlay = 0;
    UIDList fItems;
    bool fHasItems = false;
    bool fValid = false;
    bool fBoundsValid = false;
    ZQRect fBounds;
    ZQPoint fOffset;
    ZQMatrix fMatrix;
    bool fHasMatrix = false;
    ZQReal fColor[3] = {0.0, 0.45, 1.0};
};

// A sprite that shows the items' outlines without handles.
class NoHandleSprite : public CSprite {
public:
    using CSprite::CSprite;
};
QVHOST_PUBLIC_END
