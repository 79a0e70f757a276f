#pragma once
// The handle drawing utility (IGenericHandleDrawUtils) on the utilities boss.
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include <functional>

#include "runtime/alloc.h"
#include "win/regions.h"

class IShape;
class IViewPort;

class GenericHandleDrawUtils : public CZQUnknown<IGenericHandleDrawUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void DrawSelectionHandles(IGraphicsContext* context, const UIDRef& item) override;
    void DrawItemSelectionHandles(IControlView* view, const UIDRef& item) override;
    void EraseItemSelectionHandles(IControlView* view, const UIDRef& item, bool16 deferred, bool16 kind) override;
    bool16 HitTestItemHandles(const UIDRef& item, GraphicsData* gd, const POINT& global,
                              PointSelector* selector) override;
    bool16 HitTestBoundingBoxEdge(const UIDRef& item, GraphicsData* gd, const POINT& global) override;
    bool16 HitTestItemFrame(IControlView* view, const POINT& global, const UIDRef& item,
                            const int32& tolerance) override;
    int32 GetSpecialHandleKind(const PointSelector& selector) override;
    bool16 IsDocumentOpen(const UIDRef& document) override;
    void HideItemSelectionHandles(IControlView* view, const UIDRef& item) override;
    void InvalItemHandles(IControlView* view, const UIDList& items, const ClassID& changeClass, int32 value,
                          bool16 kind) override;
    void ShowItemSelectionHandles(IControlView* view, const UIDRef& item) override;
    bool16 AllItemsHaveHandleShape(const UIDList& items) override;
    void SelectItems(IControlView* view, const UIDList& items, int32 action, int32 flags) override;
    ZQRect GetAdornmentIconBounds(IZQUnknown* item, const ZQMatrix& viewMatrix, const ColorizedIcon* icon) override;
    bool16 IsTooSmallForAdornments(IZQUnknown* item, const ZQMatrix& viewMatrix) override;
    ZQReal GetAdornmentIconFraction(IZQUnknown* item, const ZQMatrix& viewMatrix) override;
    ZQString GetHandleTip(IZQUnknown* item, const PointSelector& selector) override;

    // Rollover feedback.
    void DrawItemRollover(IControlView* view, const std::vector<RolloverItem>& items) override;
    void EraseItemRollover(IControlView* view, const std::vector<RolloverItem>& items, bool16 deferred) override;
    bool16 IsRolloverSuppressed() override;
    bool16 IsRolloverToolActive(uint16 flags) override;
    // The rollover item, target and tracker.
    bool16 HitTestRolloverItem(IControlView* view, const POINT& global, const int16& hitFlags,
                               const bool16& requireItem, UIDRef& item) override;
    ITracker* QueryRolloverTracker(IEvent* event, IControlView* view, UIDRef& item, const UIDRef& other,
                                   const ClassID& context, const ClassID& trackerType) override;
    void FindRolloverTarget(IControlView* view, const ZQPoint& point, IGeometry** frame, IGeometry** content,
                            bool16* hitContent) override;
    // The content grab zone and the content of frames.
    ZQPolygon4 GetContentRolloverPolygon(IControlView* view, IGeometry* frame) override;
    bool16 HasRolloverContent(IGeometry* frame) override;
    bool16 IsRolloverContent(IGeometry* item) override;
    IGeometry* QueryRolloverContent(IGeometry* frame) override;
    IGeometry* QueryContentFrame(IGeometry* item) override;
    IGeometry* QueryContentAtPoint(IControlView* view, IGeometry* frame, const ZQPoint& point, int32 flags) override;
    bool16 HitTestContentAtPoint(IControlView* view, IGeometry* item, const ZQPoint& point) override;

    // Marks a window rectangle of the view's foreground for redrawing: in
    // the controller's overlay (with a pending copy when deferred), and at
    // once in the view unless deferred.
    static void InvalidateForegroundArea(IControlView* view, const ZQRect& area, bool16 deferred);

    // The box and handles of one item into a view port, in window pixels;
    // false when the item lies on no spread layer.
    static bool DrawItemHandles(IControlView* view, IViewPort* viewPort, IShape* shape);
    // The window area DrawItemSelectionHandles redraws for the item (its
    // box grown by five pixels, within the view).
    static ZQRect ItemHandlesArea(IControlView* view, const UIDRef& item);
    // Draws the view's selection into `context`, clipped to `region` (nil:
    // the whole view).
    static void DrawSelection(IGraphicsContext* context, HRGN region, bool16 force);

    // What one redraw of a window area of the view's foreground paints over
    // the restored content and the selection, and how it is told apart.
    struct ForegroundPainter {
        int32 restoreMode = 0;                  // the offscreen copy mode of the restore
        const char* restoreLabel = "";          // and its caller name
        const char* missingForegroundMessage = "";  // reported without a foreground offscreen
        bool drawTextOffscreen = false;         // the text offscreen first (GPU path)
        // Paints the feedback. Called with the foreground's graphics context
        // while it lives, or, when `afterContext` is set, on the offscreen
        // path with a nil context once the context is gone (the GPU path
        // always has one). `port` is the view port to draw into.
        std::function<void(IGraphicsContext* context, IViewPort* port)> paint;
        bool afterContext = false;
    };
    // Redraws window area A of the view's foreground at once: on the GPU
    // through the graphics cache, otherwise in the foreground offscreen with
    // A restored from the content, the selection drawn again and the
    // painter's feedback over it, then A shown in the window.
    static void RedrawForeground(IControlView* view, const ZQRect& A, const ForegroundPainter& painter);
};
