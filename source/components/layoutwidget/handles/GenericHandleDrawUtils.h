#pragma once
// The handle drawing utility (IGenericHandleDrawUtils) on the utilities boss.
#include "public/interfaces/IGenericHandleDrawUtils.h"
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
    void DrawItemRollover(IControlView*, const std::vector<RolloverItem>&) override {}
    void EraseItemRollover(IControlView*, const std::vector<RolloverItem>&, bool16) override {}
    bool16 HitTestRolloverItem(IControlView*, const POINT&, const int16&, const bool16&, UIDRef&) override { return 0; }
    bool16 HitTestItemHandles(const UIDRef& item, GraphicsData* gd, const POINT& global,
                              PointSelector* selector) override;
    bool16 HitTestBoundingBoxEdge(const UIDRef& item, GraphicsData* gd, const POINT& global) override;
    bool16 HitTestItemFrame(IControlView* view, const POINT& global, const UIDRef& item,
                            const int32& tolerance) override;
    int32 GetSpecialHandleKind(const PointSelector& selector) override;
    bool16 IsDocumentOpen(const UIDRef& document) override;
    ITracker* QueryRolloverTracker(IEvent*, IControlView*, UIDRef&, const UIDRef&, const ClassID&,
                                   const ClassID&) override {
        return nullptr;
    }
    bool16 IsRolloverSuppressed() override { return 0; }
    void HideItemSelectionHandles(IControlView* view, const UIDRef& item) override;
    void InvalItemHandles(IControlView* view, const UIDList& items, const ClassID& changeClass, int32 value,
                          bool16 kind) override;
    void ShowItemSelectionHandles(IControlView* view, const UIDRef& item) override;
    bool16 AllItemsHaveHandleShape(const UIDList& items) override;
    bool16 IsRolloverToolActive(uint16) override { return 0; }
    void FindRolloverTarget(IControlView*, const ZQPoint&, IGeometry**, IGeometry**, bool16* hit) override {
        if (hit) *hit = 0;
    }
    std::vector<ZQPoint> GetContentRolloverPolygon(IControlView*, IGeometry*) override { return {}; }
    bool16 HasRolloverContent(IGeometry*) override { return 0; }
    void SelectItems(IControlView* view, const UIDList& items, int32 action, int32 flags) override;
    bool16 IsRolloverContent(IGeometry*) override { return 0; }
    IGeometry* QueryRolloverContent(IGeometry*) override { return nullptr; }
    IGeometry* QueryContentFrame(IGeometry*) override { return nullptr; }
    IGeometry* QueryContentAtPoint(IControlView*, IGeometry*, const ZQPoint&, int32) override { return nullptr; }
    bool16 HitTestContentAtPoint(IControlView*, IGeometry*, const ZQPoint&) override { return 0; }
    ZQRect GetAdornmentIconBounds(IZQUnknown* item, const ZQMatrix& viewMatrix, const ColorizedIcon* icon) override;
    bool16 IsTooSmallForAdornments(IZQUnknown* item, const ZQMatrix& viewMatrix) override;
    ZQReal GetAdornmentIconFraction(IZQUnknown* item, const ZQMatrix& viewMatrix) override;
    ZQString GetHandleTip(IZQUnknown* item, const PointSelector& selector) override;

    // The box and handles of one item into a view port, in window pixels;
    // false when the item lies on no spread layer.
    static bool DrawItemHandles(IControlView* view, IViewPort* viewPort, IShape* shape);
    // The window area DrawItemSelectionHandles redraws for the item (its
    // box grown by five pixels, within the view).
    static ZQRect ItemHandlesArea(IControlView* view, const UIDRef& item);
    // Draws the view's selection into `context`, clipped to `region` (nil:
    // the whole view).
    static void DrawSelection(IGraphicsContext* context, HRGN region, bool16 force);
};
