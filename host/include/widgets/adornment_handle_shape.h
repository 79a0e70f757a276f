#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Adornment handle shapes: badges drawn with a selected item's handles,
// hit like its handles (a hit writes a handle selector whose fourth field
// is the adornment's class), handing out their own tracker and tip.
//
// Main thread only. CAdornmentHandleShape is the base: it draws through
// the immediate draw and answers nothing else.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/layout_target.h"

class IConcreteSelection;
class IControlView;
class IHandleShape;
class ITip;
class ITracker;
struct GraphicsData;

// Host-chosen.
constexpr ZQIID IID_IADORNMENTHANDLESHAPE{211232};

class IAdornmentHandleShape : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IADORNMENTHANDLESHAPE;
    // The draw orders it is drawn at.
    virtual int32 GetDrawOrderFlags() const = 0;
    virtual void DrawAdornmentHandleShape(IHandleShape* item, int32 drawOrder, GraphicsData* gd,
                                          IConcreteSelection* selection, int32 flags) = 0;
    virtual void Reserved5() = 0;
    // Whether `hit` (window units) meets the badge; a hit fills
    // `selector`.
    virtual bool16 HitTest(IHandleShape* item, int32 drawOrder, GraphicsData* gd, const ZQRect& hit,
                           PointSelector* selector, bool16 flag) = 0;
    virtual int32 Reserved7() = 0;
    // The area the badge paints beside the item's `bounds`.
    virtual ZQRect GetPaintedAdornmentBounds(IHandleShape* item, int32 drawOrder, const ZQRect& bounds,
                                             const ZQMatrix& matrix) = 0;
    // The tracker of a press on the badge that `selector` names (a
    // reference for the caller), nil for none.
    virtual ITracker* QueryTracker(IHandleShape* item, int32 drawOrder, IControlView* view, const ZQPoint& point,
                                   int32 flags, const PointSelector& selector) = 0;
    // The tip over the badge `selector` names (a reference added).
    virtual ITip* QueryTip(const PointSelector* selector) = 0;
    virtual int32 Reserved11() = 0;
    virtual void DrawAdornmentHandleShapeImmediate(IHandleShape* item, int32 drawOrder, GraphicsData* gd,
                                                   IConcreteSelection* selection) = 0;
    virtual ~IAdornmentHandleShape() = default;
};

namespace qvh {
// The badge of `item` that a handle selector names (its fourth field the
// class of one of the item's adornment handle shapes), one reference for the
// caller; nil for a selector that names none.
IAdornmentHandleShape* QueryHandleBadge(IZQUnknown* item, const PointSelector& selector);
} // namespace qvh

template <typename Interface = IAdornmentHandleShape>
class CAdornmentHandleShape : public CZQUnknown<Interface> {
public:
    using CZQUnknown<Interface>::CZQUnknown;
    int32 GetDrawOrderFlags() const override { return 2; }
    void DrawAdornmentHandleShape(IHandleShape* item, int32 drawOrder, GraphicsData* gd,
                                  IConcreteSelection* selection, int32) override {
        this->DrawAdornmentHandleShapeImmediate(item, drawOrder, gd, selection);
    }
    void Reserved5() override {}
    bool16 HitTest(IHandleShape*, int32, GraphicsData*, const ZQRect&, PointSelector*, bool16) override { return 0; }
    int32 Reserved7() override { return 0; }
    ZQRect GetPaintedAdornmentBounds(IHandleShape*, int32, const ZQRect& bounds, const ZQMatrix&) override {
        return bounds;
    }
    ITracker* QueryTracker(IHandleShape*, int32, IControlView*, const ZQPoint&, int32, const PointSelector&) override {
        return nullptr;
    }
    ITip* QueryTip(const PointSelector*) override { return nullptr; }
    int32 Reserved11() override { return 0; }
    void DrawAdornmentHandleShapeImmediate(IHandleShape*, int32, GraphicsData*, IConcreteSelection*) override {}
};
QVHOST_PUBLIC_END
