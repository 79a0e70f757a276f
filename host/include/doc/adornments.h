#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Adornments: small marks drawn with a page item (a lock, a badge, a label)
// at a draw order of their own, and hit in the layout view like the item.
//
// An item's adornment list (11301, on every page item) holds adornment
// classes, each at a draw order; an adornment is a boss of its class whose
// IAdornmentShape answers for every item that lists it. The list is state
// of the session, not of the document: it is not saved and not undone (the
// tools that show a lock or a badge put it there while the document is
// open). Main thread only.
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;
class IShape;

constexpr ZQIID IID_IPAGEITEMADORNMENTLIST{11301};
constexpr ZQIID IID_IHITTESTPREFS{1333};
// Host-chosen (adornments: 0xF0E610-0xF0E61F).
constexpr ZQIID IID_IADORNMENTSHAPE{0xF0E610};
constexpr ImplementationID kPageItemAdornmentListImpl{0xF0E610};
constexpr ImplementationID kHitTestPrefsImpl{0xF0E611};

// Adornment classes the host lists on items by itself (their bosses are
// the layout plug-in's): the lock of a locked item and the missing-font
// warning of a form field (both at kAdornmentOrderOverItem).
constexpr ClassID kLockAdornmentBoss{11445};
constexpr ClassID kFormFieldMissingFontAdornmentBoss{11446};

// Draw orders of adornments (IAdornmentShape::AdornmentDrawOrder).
constexpr int32 kAdornmentOrderBeforeShape = 2;
constexpr int32 kAdornmentOrderBeforeContent = 256;
constexpr int32 kAdornmentOrderOverItem = 4096;
constexpr int32 kAdornmentOrderOverSelection = 8192;
constexpr int32 kAdornmentOrderLast = 16383;

namespace ScalingUtils {
// The factor adornment and handle distances are multiplied by. Their
// geometry is in window units, which already carry the window's scale
// factor, so the host answers 1.
inline ZQReal GetBoundingBoxScaleFactor() { return 1.0; }
} // namespace ScalingUtils

// Drawing flags an adornment is drawn and invalidated under: 0x800 the
// screen drawing of a view; 0x200 and 0x1000 drawings that are not the
// screen's (printing, exporting). Icon adornments draw only when the flags
// masked with kAdornmentDrawMask give kAdornmentDrawScreen.
constexpr int32 kAdornmentDrawScreen = 0x800;
constexpr int32 kAdornmentDrawPrint = 0x200;
constexpr int32 kAdornmentDrawExport = 0x1000;
constexpr int32 kAdornmentDrawMask = 0x1A00;

struct GraphicsData;

// Drops what `shape`'s item drawing cache holds (nothing for nil).
void InvalidateShapeDrawingCache(IShape* shape);

// What an adornment boss does for the items that list it. Slots in order
// from s3; CAdornmentShape below gives each the base behaviour.
class IAdornmentShape : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IADORNMENTSHAPE;
    // s3: the draw orders the adornment is drawn at (one of the values above).
    virtual int32 GetDrawOrderFlags() const = 0;
    // s4: draws the adornment of `shape`'s item (base: the immediate draw).
    virtual void DrawAdornment(IShape* shape, int32 drawOrder, GraphicsData* gd, int32 flags) = 0;
    // s5, s6: the area the adornment paints, on screen and in print, given
    // the item's painted bounds `bounds` (window pixels under `matrix`).
    virtual ZQRect GetPaintedAdornmentBounds(IShape* shape, int32 drawOrder, const ZQRect& bounds,
                                             const ZQMatrix& matrix) = 0;
    virtual ZQRect GetPrintedAdornmentBounds(IShape* shape, int32 drawOrder, const ZQRect& bounds,
                                             const ZQMatrix& matrix) = 0;
    // s7: grows `inkBounds` by what the adornment adds to the content's ink.
    virtual void AddToContentInkBounds(IShape* shape, ZQRect* inkBounds) = 0;
    // s8: where the adornment stands among those of one draw order (lower
    // first).
    virtual ZQReal GetPriority() = 0;
    // s9: marks the adornment's area for painting again after a change of
    // class `changeClass` under `flags`.
    virtual void Inval(IShape* shape, int32 drawOrder, GraphicsData* gd, ClassID changeClass, int32 flags) = 0;
    // s10, s11: whether it prints, whether it draws under `flags`.
    virtual bool16 WillPrint() = 0;
    virtual bool16 WillDraw(IShape* shape, int32 drawOrder, GraphicsData* gd, int32 flags) = 0;
    // s12: whether the adornment of `shape`'s item, as `view` shows it, meets
    // `rect` (window pixels of the view); `drawOrder` is the order asked for.
    virtual bool16 HitTest(IShape* shape, int32 drawOrder, IControlView* view, const ZQRect& rect) = 0;
    // s13
    virtual ~IAdornmentShape() = default;
    // s14: 0 for an adornment of the layout view.
    virtual int32 GetAdornmentMode() = 0;
    // s15: draws now into the port of `gd`.
    virtual void DrawAdornmentImmediate(IShape* shape, int32 drawOrder, GraphicsData* gd, int32 flags) = 0;
    // s16: the hit test once the caller made sure hit testing of adornments
    // is on.
    virtual bool16 HitTestModeChecked(IShape* shape, int32 drawOrder, IControlView* view, const ZQRect& rect) = 0;
};

// The base of adornments: draws through DrawAdornmentImmediate, hits
// through HitTestModeChecked, paints nothing beyond the item's bounds and
// never prints.
template <typename Interface = IAdornmentShape>
class CAdornmentShape : public CZQUnknown<Interface> {
public:
    using CZQUnknown<Interface>::CZQUnknown;
    int32 GetDrawOrderFlags() const override { return kAdornmentOrderOverItem; }
    void DrawAdornment(IShape* shape, int32 drawOrder, GraphicsData* gd, int32 flags) override {
        if (this->WillDraw(shape, drawOrder, gd, flags)) this->DrawAdornmentImmediate(shape, drawOrder, gd, flags);
    }
    ZQRect GetPaintedAdornmentBounds(IShape*, int32, const ZQRect& bounds, const ZQMatrix&) override {
        return bounds;
    }
    ZQRect GetPrintedAdornmentBounds(IShape*, int32, const ZQRect&, const ZQMatrix&) override { return {}; }
    void AddToContentInkBounds(IShape*, ZQRect*) override {}
    ZQReal GetPriority() override { return 0.0; }
    void Inval(IShape*, int32, GraphicsData*, ClassID, int32) override {}
    bool16 WillPrint() override { return 0; }
    bool16 WillDraw(IShape*, int32, GraphicsData*, int32) override { return 1; }
    bool16 HitTest(IShape* shape, int32 drawOrder, IControlView* view, const ZQRect& rect) override {
        return this->HitTestModeChecked(shape, drawOrder, view, rect);
    }
    int32 GetAdornmentMode() override { return 0; }
    void DrawAdornmentImmediate(IShape*, int32, GraphicsData*, int32) override {}
    bool16 HitTestModeChecked(IShape*, int32, IControlView*, const ZQRect&) override { return 0; }

protected:
    // Drops what the item's drawing cache keeps of it, so that the next
    // drawing shows the adornment's change.
    static void InvalShapeGraphixCache(IShape* shape) { InvalidateShapeDrawingCache(shape); }
};

// 11301 on page items.
class IPageItemAdornmentList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGEITEMADORNMENTLIST;
    // Adds an adornment of `adornmentClass` at `drawOrder` (once per class:
    // adding it again moves it to `drawOrder`).
    virtual void AddAdornment(ClassID adornmentClass, int32 drawOrder) = 0;
    virtual void RemoveAdornment(ClassID adornmentClass) = 0;
    // The classes at `drawOrder`, in the order they were added.
    virtual std::vector<ClassID> GetAdornments(int32 drawOrder) const = 0;
    // A new adornment boss of `adornmentClass` (one reference for the
    // caller); nil when the class makes no IAdornmentShape.
    virtual IAdornmentShape* QueryAdornment(ClassID adornmentClass) const = 0;
};

// 1333 on the session's and each document's workspace: the hit-test
// preferences. Not saved with a document.
class IHitTestPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHITTESTPREFS;
    // Whether adornments under the pointer are looked for (on until set).
    virtual bool16 GetAdornmentHitTesting() const = 0;
    virtual void SetAdornmentHitTesting(bool16 on) = 0;
};
QVHOST_PUBLIC_END
