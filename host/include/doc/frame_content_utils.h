#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The frame-content utility (IID_IFRAMECONTENTUTILS, on the utilities boss): what a press and
// the hover feedback of the selection tool make of page items inside a
// container (doc/container_utils.h) and of frames whose content counts as
// the frame itself (a text frame's columns).
//
// Containers (host choices): a container is taken like a group. As long as
// the selection holds nothing inside it, a press on an item in it takes the
// container; once the selection holds the container or something inside
// it, a press takes the item under the pointer itself.
// Main thread only.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;
class IEvent;
class IGeometry;
class IGraphicsContext;
class IHandleShape;
class IHierarchy;
class ILayoutSelectionSuite;
class ISelectionDataSuite;
class ISelectionManager;

constexpr ZQIID IID_IFRAMECONTENTUTILS{11444};
// Host-chosen.
constexpr ImplementationID kFrameContentUtilsImpl{212103};

class IFrameContentUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFRAMECONTENTUTILS;
    // A click (no drag) at `point` (pasteboard) on an item inside the
    // container of `item` (any item in it, or the container itself): when
    // `selection` holds the container or anything inside it, the child of
    // the container under the point (the front-most whose bounds hold it)
    // is selected, else the container; with the event's Shift the item is
    // added to the selection. True when the click was handled (false for a
    // nil argument or an item in no container).
    virtual bool16 HandleContainerClick(IGeometry* item, IEvent* event, IControlView* view, const ZQPoint& point,
                                        ILayoutSelectionSuite* suite, const UIDList& selection) = 0;
    // Appends to `list` what the hover over `frame` (an item inside a
    // container) shows: the container, then the frame when it is not the
    // container itself; with `selected`, an item that suite reports
    // selected is left out. `view` and `manager` are kept as callers pass
    // them.
    virtual void AppendContainerRolloverItems(IControlView* view, IGeometry* frame, ISelectionManager* manager,
                                              ISelectionDataSuite* selected, UIDList* list) = 0;
    // Draws the own rollover of the item of `shape` into the context:
    // the host's shapes have no rollover form of their own, so the shape's
    // control-point path stands for it. `item`, `flags` and `spreadLayer`
    // are kept as callers pass them.
    virtual void DrawHandleShapeRollover(IGraphicsContext* context, const UIDRef& item, int32 flags,
                                         IHandleShape* shape, IZQUnknown* spreadLayer) = 0;
    // May settle the rollover frame and content under `point` itself:
    // true, with `*frame` and `*content` (either may be nil) given
    // references for the caller, when it did. Host choice: the host's frames
    // need nothing beyond what the caller finds, so it answers false and
    // leaves both as they are.
    virtual bool16 SettleRolloverTarget(IControlView* view, const ZQPoint& point, const UIDList& selection,
                                        IGeometry** frame, IGeometry** content) = 0;
    // The item a drag from `point` (pasteboard) on `item` (inside a
    // container) moves, a reference added: the item itself when `selection`
    // holds the container or anything inside it (other than the container
    // alone, which moves as a whole), else the container; when `item` is
    // the container itself, the child under the point stands for it, as in
    // a click. Nil for an item in no container. `hitTestSuite` is kept as
    // callers pass it.
    virtual IGeometry* QueryItemToDrag(IHierarchy* item, IControlView* view, const ZQPoint& point,
                                       const UIDList& selection, IZQUnknown* hitTestSuite) = 0;
    // The content of `frame` under `point` (pasteboard) for a frame whose
    // content counts as the frame itself (a text frame): its column whose
    // bounds hold the point, a reference added; nil for none.
    virtual IGeometry* QueryContentAtPoint(IControlView* view, IGeometry* frame, const ZQPoint& point) = 0;
};
QVHOST_PUBLIC_END
