#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// GraphicsData: what one drawing (or one geometry query on a non-marking
// context) hands to everything that takes part in it, draw-event handlers
// included: the context it was made on, its ports, its view, its transform
// and its draw-event dispatcher.
//
// This is the least record the draw events need; the rendering work extends
// it (and adds GraphicsDataPtr, the scope object that fills it from an
// IGraphicsContext). Still to come, each with its callers:
// - draw options (greeking threshold; `GetDrawOptions`) (the option source
//   is below);
// - the item filter, the hit-test claim (event, caller, data, rectangle,
//   out UIDRef, out claimed) and the send with a rectangle in and out, on
//   the dispatcher below;
// - the pass object (skip an item), the update-region object (its region),
//   a further interface of the drawing, and the invalidation target (below).
//
// Every pointer is borrowed: whoever fills the record keeps the objects alive
// for as long as the record is handed around. Any of them may be nil (a
// record made for a geometry query has no raster port); users test before use.
#include "runtime/geometry.h"

class IControlView;
class IDrwEvtDispatcher;
class IGraphicsContext;
class IGraphicsPort;
class IRasterPort;

// Where the shapes of a drawing's objects send the areas they invalidate
// (IShape::Invalidate): window pixels of the drawing's view, and whether the
// area is to be painted again soon. A view's owner supplies it so that what a
// shape invalidates reaches the view's own bookkeeping (its accumulated and
// undoable regions) rather than the bare view.
class IInvalidationTarget {
public:
    virtual void InvalidateRect(const ZQRect* windowRect, bool redraw) = 0;

protected:
    ~IInvalidationTarget() = default;
};

// The option source of a drawing: its options by number (47620, 71956, ...),
// each asked with the value the asker takes when the drawing does not set
// the option.
class IDrawOptionSource {
public:
    virtual int32 GetOption(int32 optionID, int32 defaultValue) const = 0;

protected:
    ~IDrawOptionSource() = default;
};

struct GraphicsData {
    // The context the record was made on.
    IGraphicsContext* context = nullptr;
    // The context's view port as IGraphicsPort and IRasterPort.
    IGraphicsPort* graphicsPort = nullptr;
    IRasterPort* rasterPort = nullptr;
    // The view being drawn; nil when drawing to something that is no view.
    IControlView* controlView = nullptr;
    // Content (pasteboard) coordinates to window pixels.
    ZQMatrix contentToWindow;
    // The session's draw-event dispatcher (gfx/draw_events.h).
    IDrwEvtDispatcher* drawEventDispatcher = nullptr;
    // Device pixels per window pixel of the view port (the window's scale
    // factor).
    ZQReal deviceScale = 1.0;
    // The drawing's option source; nil when the drawing sets no options.
    IDrawOptionSource* optionSource = nullptr;
    // Where shapes invalidate; nil: straight to `controlView`.
    IInvalidationTarget* invalidationTarget = nullptr;
    // The area the drawing updates (window pixels, the context's clip):
    // what a handler's own feedback must be drawn again over when it lies
    // there. Without one the drawing may reach all of its view.
    bool hasUpdateBox = false;
    ZQRect updateBox;
};

// The graphics data of a drawing on `context` through its ports, with the
// session's draw-event dispatcher: the context's view and content-to-window
// matrix, and its view port's device scale (1 without a view port).
GraphicsData MakeGraphicsData(IGraphicsContext* context, IGraphicsPort* port, IRasterPort* raster,
                              IDrwEvtDispatcher* dispatcher);
QVHOST_PUBLIC_END
