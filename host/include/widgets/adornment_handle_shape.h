#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Adornment handle shapes: handles drawn beside a page item's own (or beside
// the selection box) that a press can grab, each with its own tracker.
// IAdornmentHandleShape is their interface; CAdornmentHandleShape the base
// that saves the port around the immediate drawing.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/layout_target.h"  // PointSelector

class IConcreteSelection;
class IControlView;
class IHandleShape;
class ITracker;
struct GraphicsData;

// Host-chosen.
constexpr ZQIID IID_IADORNMENTHANDLESHAPE{211410};

class IAdornmentHandleShape : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IADORNMENTHANDLESHAPE;
    // s3: the draw orders the adornment draws in (2: above the handles).
    virtual uint32 GetDrawOrderFlags() = 0;
    // s4: draws the adornment of `item` (nil: of the selection itself).
    virtual void DrawAdornmentHandleShape(IHandleShape* item, uint32 drawOrder, GraphicsData* gd,
                                          IConcreteSelection* selection, uint32 flags) = 0;
    virtual void Reserved5() {}  // s5
    // s6: whether `hit` (window pixels of the data's view) meets the
    // adornment; on a hit `*selector` names what was hit.
    virtual bool16 HitTest(IHandleShape* item, uint32 drawOrder, GraphicsData* gd, const ZQRect& hit,
                           PointSelector* selector, bool16 flag) = 0;
    virtual int32 Reserved7() { return 0; }  // s7
    // s8: the window rectangle the adornment paints, under `m` after the
    // window's own mapping (identity: window pixels).
    virtual ZQRect GetPaintedAdornmentBounds(IHandleShape* item, uint32 drawOrder, const ZQRect& bounds,
                                             const ZQMatrix& m) = 0;
    // s9: the tracker a press on the adornment starts, a reference added.
    virtual ITracker* QueryTracker(IHandleShape* item, uint32 drawOrder, IControlView* view, const ZQPoint& point,
                                   int32 value, const PointSelector& selector) = 0;
    // s10: the adornment's tip for a hit (nil: none).
    virtual IZQUnknown* QueryTip(const PointSelector* selector) = 0;
    virtual int32 Reserved11() { return 0; }  // s11
    // s12: the drawing itself, the port saved around it by s4.
    virtual void DrawAdornmentHandleShapeImmediate(IHandleShape* item, uint32 drawOrder, GraphicsData* gd,
                                                   IConcreteSelection* selection) = 0;
};

class CAdornmentHandleShape : public CZQUnknown<IAdornmentHandleShape> {
public:
    using CZQUnknown::CZQUnknown;
    uint32 GetDrawOrderFlags() override { return 2; }
    void DrawAdornmentHandleShape(IHandleShape* item, uint32 drawOrder, GraphicsData* gd,
                                  IConcreteSelection* selection, uint32 flags) override;
    bool16 HitTest(IHandleShape*, uint32, GraphicsData*, const ZQRect&, PointSelector*, bool16) override { return 0; }
    ZQRect GetPaintedAdornmentBounds(IHandleShape*, uint32, const ZQRect&, const ZQMatrix&) override { return {}; }
    ITracker* QueryTracker(IHandleShape*, uint32, IControlView*, const ZQPoint&, int32, const PointSelector&) override {
        return nullptr;
    }
    IZQUnknown* QueryTip(const PointSelector*) override { return nullptr; }
    void DrawAdornmentHandleShapeImmediate(IHandleShape*, uint32, GraphicsData*, IConcreteSelection*) override {}
};
QVHOST_PUBLIC_END
