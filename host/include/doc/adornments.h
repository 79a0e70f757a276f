#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Adornments: small marks drawn with a page item (a lock, a badge, a label)
// at a draw order of their own, and hit in the layout view like the item.
//
// An item's adornment list (IID_IPAGEITEMADORNMENTLIST, on every page item) holds adornment
// classes, each at a draw order; an adornment is a boss of its class whose
// IAdornmentShape answers for every item that lists it. The list is state
// of the session, not of the document: it is not saved and not undone (the
// tools that show a lock or a badge put it there while the document is
// open). Main thread only.
#include <cstdint>
#include <vector>

#include "doc/item_drawing_cache.h"
#include "doc/item_shape.h"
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

// Draw orders of adornments (IAdornmentShape::AdornmentDrawOrder).
constexpr int32 kAdornmentOrderBeforeShape = 2;
constexpr int32 kAdornmentOrderBeforeContent = 256;
constexpr int32 kAdornmentOrderOverItem = 4096;
constexpr int32 kAdornmentOrderOverSelection = 8192;
constexpr int32 kAdornmentOrderLast = 16383;

// Adornment flags, as the drawing passes them: 0x800 the view shows
// adornments (on screen), 0x200 and 0x1000 drawings that show no icons
// (0x1000 a preview). Icon adornments draw when the flags masked with
// kAdornmentIconMask give exactly kAdornmentShowFlag.
constexpr int32 kAdornmentShowFlag = 0x800;
constexpr int32 kAdornmentNoPillFlag = 0x200;
constexpr int32 kAdornmentPreviewFlag = 0x1000;
constexpr int32 kAdornmentIconMask = 0x1A00;

// Adornment classes of the host whose bosses the layout plug-in makes: the
// lock of a locked item and the missing-font warning of a form field (both
// drawn over the item).
constexpr ClassID kLockAdornmentBoss{11445};
constexpr ClassID kFormFieldMissingFontAdornmentBoss{11446};

namespace ScalingUtils {
// The factor adornment and handle distances are multiplied by. Their
// geometry is in window units, which already carry the window's scale
// factor, so the host answers 1.
inline ZQReal GetBoundingBoxScaleFactor() { return 1.0; }
} // namespace ScalingUtils

struct GraphicsData;

// What an adornment boss does for the items that list it.
// CAdornmentShape gives every operation a default.
class IAdornmentShape : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IADORNMENTSHAPE;
    // The draw orders the adornment is drawn at (one of the values above).
    virtual int32 GetDrawOrderFlags() const = 0;
    // Draws the adornment of `shape`'s item when WillDraw agrees.
    virtual void DrawAdornment(IShape* shape, int32 drawOrder, GraphicsData* gd, int32 flags) = 0;
    // `bounds` (the item's painted bounds under `innerToView`) with
    // what the adornment paints on screen.
    virtual ZQRect GetPaintedAdornmentBounds(IShape* shape, int32 drawOrder, const ZQRect& bounds,
                                             const ZQMatrix& innerToView) = 0;
    // The same for printing.
    virtual ZQRect GetPrintedAdornmentBounds(IShape* shape, int32 drawOrder, const ZQRect& bounds,
                                             const ZQMatrix& innerToView) = 0;
    // Adds what the adornment inks to the item's content ink bounds.
    virtual void AddToContentInkBounds(IShape* shape, ZQRect* inkBounds) = 0;
    // The order among adornments of one draw order (higher first).
    virtual ZQReal GetPriority() const = 0;
    // Invalidates what the adornment shows of the item after a change
    // of `changeClass`.
    virtual void Inval(IShape* shape, int32 drawOrder, GraphicsData* gd, ClassID changeClass, int32 flags) = 0;
    // Whether it prints at all; whether it draws in this drawing.
    virtual bool16 WillPrint() const = 0;
    virtual bool16 WillDraw(IShape* shape, int32 drawOrder, GraphicsData* gd, int32 flags) = 0;
    // Whether the adornment of `shape`'s item, as `view` shows it, meets
    // `rect` (window pixels of the view); `drawOrder` is the order asked for.
    virtual bool16 HitTest(IShape* shape, int32 drawOrder, IControlView* view, const ZQRect& rect) = 0;
    virtual ~IAdornmentShape() = default;
    virtual int32 GetAdornmentMode() const = 0;
    // Draws now, through `gd`'s context, whose current transform maps
    // the item's inner coordinates to the view.
    virtual void DrawAdornmentImmediate(IShape* shape, int32 drawOrder, GraphicsData* gd, int32 flags) = 0;
    // The hit test once the mode allows one.
    virtual bool16 HitTestModeChecked(IShape* shape, int32 drawOrder, IControlView* view, const ZQRect& rect) = 0;
};

// The base of adornments: draws nothing, paints and prints nothing beyond
// the item, is hit nowhere.
template <class Interface = IAdornmentShape>
class CAdornmentShape : public CZQUnknown<Interface> {
public:
    using CZQUnknown<Interface>::CZQUnknown;
    void DrawAdornment(IShape* shape, int32 drawOrder, GraphicsData* gd, int32 flags) override {
        if (this->WillDraw(shape, drawOrder, gd, flags)) this->DrawAdornmentImmediate(shape, drawOrder, gd, flags);
    }
    ZQRect GetPaintedAdornmentBounds(IShape*, int32, const ZQRect& bounds, const ZQMatrix&) override {
        return bounds;
    }
    ZQRect GetPrintedAdornmentBounds(IShape*, int32, const ZQRect& bounds, const ZQMatrix&) override {
        return bounds;
    }
    void AddToContentInkBounds(IShape*, ZQRect*) override {}
    ZQReal GetPriority() const override { return 0.0; }
    void Inval(IShape*, int32, GraphicsData*, ClassID, int32) override {}
    bool16 WillPrint() const override { return 0; }
    bool16 WillDraw(IShape*, int32, GraphicsData*, int32) override { return 1; }
    bool16 HitTest(IShape* shape, int32 drawOrder, IControlView* view, const ZQRect& rect) override {
        return this->HitTestModeChecked(shape, drawOrder, view, rect);
    }
    int32 GetAdornmentMode() const override { return 0; }
    void DrawAdornmentImmediate(IShape*, int32, GraphicsData*, int32) override {}
    bool16 HitTestModeChecked(IShape*, int32, IControlView*, const ZQRect&) override { return 0; }

protected:
    // Drops what the item's drawing cache kept of it, so that the next
    // drawing shows the adornment anew.
    void InvalShapeGraphixCache(IShape* shape) {
        InterfacePtr<IItemDrawingCache> cache(shape, IID_IITEMDRAWINGCACHE);
        if (cache) cache->Invalidate();
    }
};

namespace qvh {
// Adornments a module declares for every item of a class (its resource
// file's "adornments": [{"class": item class, "adornment": class,
// "order": draw order}]); an item's list holds them before its own.
struct ItemAdornment {
    ClassID itemClass{0};
    ClassID adornment{0};
    int32 drawOrder = 0;
};
void RegisterItemAdornments(PluginID plugin, const std::vector<ItemAdornment>& adornments);
// Moves on whenever the adornments an item lists may have changed (an
// item's list added to or removed from, a module's declarations): the lists
// are not document content, so a cache of them keys on this as well as on
// the document's content stamp. Main thread only.
uint64_t AdornmentListsRevision();
} // namespace qvh

// IID_IPAGEITEMADORNMENTLIST on page items.
class IPageItemAdornmentList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGEITEMADORNMENTLIST;
    // Adds an adornment of `adornmentClass` at `drawOrder` (once per class:
    // adding it again moves it to `drawOrder`).
    virtual void AddAdornment(ClassID adornmentClass, int32 drawOrder) = 0;
    virtual void RemoveAdornment(ClassID adornmentClass) = 0;
    // The classes at `drawOrder`: those declared for the item's class, then
    // those added, in the order they were added. Removing a declared class
    // hides it for this item.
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
