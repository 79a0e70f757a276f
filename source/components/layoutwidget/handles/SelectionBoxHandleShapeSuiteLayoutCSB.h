#pragma once
// The selection box of the layout selection (ISelectionBoxHandleShapeSuite on
// the layout concrete selection): one box around several selected items,
// its outline, eight handles, the window region it paints, its hit tests,
// cursors and trackers. Nothing is kept between calls but whether the box is
// hidden and, for a box of several items, its corners and the layer whose
// colour it takes: those only while the document's content and the
// selected items stay as they were (a paint asks for both for the outline
// and again for the handles, over thousands of items).
#include <optional>
#include <vector>

#include "widgets/selection_box.h"
#include "doc/database.h"
#include "doc/uid.h"
#include "runtime/alloc.h"

class IControlView;

class SelectionBoxHandleShapeSuiteLayoutCSB : public CZQUnknown<ISelectionBoxHandleShapeSuite>,
                                              public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    ErrorCode DrawSelectionBox(GraphicsData* gd, uint32 flags) override { return DrawBox(gd, flags, 0); }
    ErrorCode DrawSelectionBoxOutline(GraphicsData* gd, uint32 flags) override { return DrawBox(gd, flags, 1); }
    bool16 IsSelectionBoxShown(GraphicsData* gd) override;
    ErrorCode SetSelectionBoxHidden(GraphicsData* gd, bool16 hidden) override;
    bool16 IsSelectionBoxHidden() const override { return fHidden; }
    HRGN GetInvalRegionWithItems(GraphicsData* gd, const UIDList& more) override;
    HRGN GetInvalRegion(GraphicsData* gd) override { return MakeInvalRegion(gd, Items()); }
    ITracker* QueryTracker(IControlView* view, const ZQPoint& point, PointSelector* selector, const uint32* hitKind,
                           const UIDList* items) override;
    bool16 HitTest(IControlView* view, const ZQPoint& point, PointSelector* selector, uint32* hitKind, void* unused,
                   int16 rotationTolerance, int16 lineHandleTolerance) override;
    bool16 HitTestFrame(IControlView* view, const ZQPoint& point, uint32* hitKind, int16 tolerance) override;
    CursorSpec GetCursor(IControlView* view, const ZQPoint& point, PointSelector* selector,
                         const uint32* hitKind) override;
    ZQPolygon4 GetSelectionBoxPolygon(GraphicsData* gd) override;

    // The box's corners for a list of items: the single item's rotated box,
    // or the axis-aligned bounds of several.
    static ZQPolygon4 PolygonOf(const UIDList& items);
    // Handle point `index` (0-8) of a polygon; (0, 0), reported, for others.
    static ZQPoint GetPoint(const ZQPolygon4& polygon, int32 index);

protected:
    virtual HRGN MakeInvalRegion(GraphicsData* gd, const UIDList& items);
    // The ring along the edges of the box of several items.
    HRGN MakeRingRegion(GraphicsData* gd, const UIDList& items);
    virtual ErrorCode DrawBox(GraphicsData* gd, uint32 flags, bool16 outline);
    virtual void DrawHandles(GraphicsData* gd, uint32 flags);
    virtual void DrawOutline(GraphicsData* gd);
    virtual bool16 HitTestHandle(GraphicsData* gd, const ZQRect& hitRect, const ZQPoint& handlePoint, int32 pointIndex);
    virtual bool16 HitTestEdge(GraphicsData* gd, const ZQPoint& a, const ZQPoint& b, const ZQPoint& windowPoint,
                               int32 edge, int16 tolerance);
    virtual void SetBoxColor(GraphicsData* gd, bool16 halfTint);

private:
    UIDList Items() const;
    // What is kept of the box of `items` (several), emptied first when the
    // items or the document's content are not those it was kept for.
    struct Kept {
        IDataBase* db = nullptr;
        DataBaseContentStamp stamp;
        std::vector<UID> items;
        std::optional<ZQPolygon4> polygon;
        std::optional<UID> topLayer;
    };
    Kept& KeptFor(const UIDList& items);
    // The box of `items`, the kept one when nothing changed since (a
    // select, its paint and its deselect ask for it in turn).
    ZQPolygon4 KeptPolygonOf(const UIDList& items);
    bool fHidden = false;
    Kept fKept;
};
