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

// Draw orders of adornments (IAdornmentShape::AdornmentDrawOrder).
constexpr int32 kAdornmentOrderBeforeShape = 2;
constexpr int32 kAdornmentOrderBeforeContent = 256;
constexpr int32 kAdornmentOrderOverItem = 4096;
constexpr int32 kAdornmentOrderOverSelection = 8192;
constexpr int32 kAdornmentOrderLast = 16383;

// What an adornment boss does for the items that list it.
class IAdornmentShape : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IADORNMENTSHAPE;
    // s3: the draw orders the adornment is drawn at (one of the values above).
    virtual int32 GetDrawOrderFlags() const = 0;
    // s12: whether the adornment of `shape`'s item, as `view` shows it, meets
    // `rect` (window pixels of the view); `drawOrder` is the order asked for.
    virtual bool16 HitTest(IShape* shape, int32 drawOrder, IControlView* view, const ZQRect& rect) = 0;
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
