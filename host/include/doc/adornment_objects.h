#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Adornment objects: objects of a document that other modules hang on page
// items (an interactive mark a press activates), and the services a press of
// the selection tools asks about them.
//
// - IID_IADORNMENTOBJECTHITTEST on the utilities boss: which adornment object lies under a point
//   of a view (with the page item it belongs to).
// - IID_ICURRENTADORNMENTOBJECT on the document: the document's current (activated) object.
// - IID_IADORNMENTOBJECTACTIVATION on the utilities boss: told which object a press activated (the
//   database's invalid UID: none).
// - IID_IADORNMENTOBJECTDRAWING and IID_IADORNMENTOBJECTOVERLAY on an adornment object: its two kinds of drawing, told
//   the document's root and refreshed when the object becomes or stops being
//   current.
// - IID_IADORNMENTCLICKHANDLER and IID_IADORNMENTCLICKHANDLERALT on the utilities boss: the clicks on the adornments
//   that ILayoutUIUtils::FindAdornedItemAtPoint and FindAdornedItemAtPointAlt
//   find.
//
// The stand-in host's documents hold no adornment object and no module
// hangs the two adornments the click services answer for: the hit test finds
// nothing, and the click services keep the clicks they are given (a real
// module acts on them) for whoever wants to see what a user's press reached.
// Main thread only.
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;
class ILayoutSelectionSuite;

constexpr ZQIID IID_IADORNMENTOBJECTDRAWING{72707};
constexpr ZQIID IID_ICURRENTADORNMENTOBJECT{72739};
constexpr ZQIID IID_IADORNMENTOBJECTOVERLAY{72744};
constexpr ZQIID IID_IADORNMENTOBJECTHITTEST{72746};
constexpr ZQIID IID_IADORNMENTOBJECTACTIVATION{134447};
constexpr ZQIID IID_IADORNMENTCLICKHANDLER{139060};
constexpr ZQIID IID_IADORNMENTCLICKHANDLERALT{83250};
// Host-chosen (adornment objects: 211340-211349).
constexpr ImplementationID kCurrentAdornmentObjectImpl{211340};
constexpr ImplementationID kAdornmentObjectHitTestImpl{211341};
constexpr ImplementationID kAdornmentObjectActivationImpl{211342};
constexpr ImplementationID kAdornmentClickHandlerImpl{211343};
constexpr ImplementationID kAdornmentClickHandlerAltImpl{211344};

class IAdornmentObjectHitTest : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IADORNMENTOBJECTHITTEST;
    // Whether an adornment object lies under `point` (pasteboard) of
    // `view`; then `object` and `pageItem` name it and its item.
    virtual bool16 HitTest(UID* object, IControlView* view, const ZQPoint& point, UID* pageItem) = 0;
};

class ICurrentAdornmentObject : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICURRENTADORNMENTOBJECT;
    virtual void SetCurrentObject(UID object) = 0;
    virtual UID GetCurrentObject() const = 0;
};

class IAdornmentObjectActivation : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IADORNMENTOBJECTACTIVATION;
    // The object a press activated.
    virtual void ObjectActivated(const UIDRef& object) = 0;
};

// IID_IADORNMENTOBJECTDRAWING and IID_IADORNMENTOBJECTOVERLAY on an adornment object.
class IAdornmentObjectView : public IZQUnknown {
public:
    // Draws the object again.
    virtual void Refresh() = 0;
    // The document's root object.
    virtual void SetRoot(UID root) = 0;
};

// IID_IADORNMENTCLICKHANDLER and IID_IADORNMENTCLICKHANDLERALT on the utilities boss.
class IAdornmentClickHandler : public IZQUnknown {
public:
    // A press on the adornment of `item`, with the view's layout selection.
    virtual void HandleClick(ILayoutSelectionSuite* suite, const UIDRef& item, bool16 shift, bool16 option) = 0;
};

namespace qvh::AdornmentObjects {
struct Click {
    ZQIID service;  // IID_IADORNMENTCLICKHANDLER or IID_IADORNMENTCLICKHANDLERALT
    UIDRef item;
    bool16 shift = 0;
    bool16 option = 0;
};
// The clicks the two click services were given this session, oldest first.
std::vector<Click> Clicks();
// The objects the activation service was told of, oldest first.
std::vector<UIDRef> Activations();
void Clear();
} // namespace qvh::AdornmentObjects
QVHOST_PUBLIC_END
