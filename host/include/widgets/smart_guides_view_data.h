#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What the smart guides know about one view (on the view's boss). A change
// of the whole view's content makes anything they keep stale.
//
// The rotation guides: a rotation by hand of an item is drawn to the
// rotation of other items. They answer from the top-level page items of the
// spreads the turned items lie on, other than those items and other than
// items that are not turned (rotations as seen, degrees; two rotations
// within 1e-6 degrees of each other, modulo 360, are one). The host's
// implementation reads the items as they are at each question.
#include "doc/uid.h"
#include "runtime/geometry.h"
#include "om/unknown.h"
#include "widgets/widget_ids.h"

// Host-chosen (0xF18000-0xF18FFF): the host's smart guides of a view.
constexpr ImplementationID kHostSmartGuidesViewDataImpl{0xF18002};

class ISmartGuidesViewData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISMARTGUIDESVIEWDATA;
    // The whole content of the view changed: drop what was cached about it.
    virtual void ViewContentChanged() = 0;
    // The rotation of another item nearest to `rotation` (around the
    // circle, given as `rotation` plus the difference, so the two compare
    // directly); false, and `proposed` untouched, when no other item is turned.
    virtual bool16 ProposeRotation(ZQReal& proposed, ZQReal rotation, const UIDList& moving) = 0;
    // The other items whose rotation is `rotation`; false when there are none.
    virtual bool16 FindItemsRotatedBy(ZQReal rotation, const UIDList& moving, UIDList& found) = 0;
};
QVHOST_PUBLIC_END
