#pragma once
// What the handle drawing shares: the graphics data of a context (its ports
// held for the scope), a port state saved for a scope, the layer colour of
// an item, the selection-tool question and the tunables of handles.
#include <array>
#include <optional>
#include <vector>

#include "doc/uid.h"
#include "gfx/draw_events.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/regions.h"
#include "tracking/interaction_tunables.h"

class IControlView;
class IInvalidationTarget;

namespace handles {

// Sizes in window pixels.
constexpr ZQReal kItemHandleSize = kHandleSize;  // the squares DrawItemHandles draws
constexpr ZQReal kItemHandleGrowth = 5.0;    // the redraw area around an item's box
constexpr ZQReal kKeyObjectLineWidth = 4.0;  // the key object's outline, device units
constexpr ZQReal kTolerance = kZQRealTolerance;

// GraphicsData of a context, with its ports held while it lives.
class ScopedGraphicsData {
public:
    explicit ScopedGraphicsData(IGraphicsContext* context);
    ScopedGraphicsData(const ScopedGraphicsData&) = delete;
    ScopedGraphicsData& operator=(const ScopedGraphicsData&) = delete;
    GraphicsData* get() { return &fData; }
    GraphicsData* operator->() { return &fData; }

private:
    InterfacePtr<IGraphicsPort> fPort;
    InterfacePtr<IRasterPort> fRaster;
    InterfacePtr<IDrwEvtDispatcher> fDispatcher;
    GraphicsData fData;
};

// A port's state saved for a scope (nothing for a nil port).
class PortStateSaver {
public:
    explicit PortStateSaver(IGraphicsPort* port) : fPort(port) {
        if (fPort) fPort->Save();
    }
    ~PortStateSaver() {
        if (fPort) fPort->Restore();
    }
    PortStateSaver(const PortStateSaver&) = delete;
    PortStateSaver& operator=(const PortStateSaver&) = delete;

private:
    IGraphicsPort* fPort;
};

// The colour of the layer `item` lies on; nothing without a spread layer.
std::optional<std::array<ZQReal, 3>> ItemLayerColor(const UIDRef& item);
// The same for a spread layer of `database`.
std::optional<std::array<ZQReal, 3>> SpreadLayerColor(IDataBase* database, UID spreadLayer);

// Whether the layout's selection tool is there to show a selection box.
bool SelectionToolExists();
// Whether the active tool of the main toolbox is the transform tool (class
// kTransformToolBoss), or a text tool.
bool TransformToolActive();
bool TextToolActive();
// Whether touch mode is on (asked anew each time).
bool TouchModeOn();

// Invalidation of shapes into the view's overlay: what a handle shape or the
// selection box invalidates lands in the layout controller's overlay
// region, with a pending copy, as every selection change's does.
class OverlayInvalidation final : public IInvalidationTarget {
public:
    explicit OverlayInvalidation(IControlView* view) : fView(view) {}
    void InvalidateRect(const ZQRect* windowRect, bool redraw) override;

private:
    IControlView* fView;
};

// Gathers what shapes invalidate, to hand it to the view's overlay as one
// region: many items' handles become one region built in one pass (n log
// n), and the controller and the view are told once.
class GatheredInvalidation final : public IInvalidationTarget {
public:
    void InvalidateRect(const ZQRect* windowRect, bool redraw) override;
    void Add(HRGN region);
    // The union of everything gathered, owned by the caller; nil for nothing.
    HRGN TakeRegion();

private:
    std::vector<RECT> fRects;
    std::vector<HRGN> fRegions;
};

// Rounds a window rectangle out to whole pixels.
ZQRect RoundOut(const ZQRect& r);
// The common part of two rectangles, the empty rectangle when they do not meet.
ZQRect Intersection(const ZQRect& a, const ZQRect& b);
// A window rectangle as a region, owned by the caller.
HRGN RectRegion(const ZQRect& r);
// Deletes a region, reporting a failure.
void DeleteRegion(HRGN region);

} // namespace handles
