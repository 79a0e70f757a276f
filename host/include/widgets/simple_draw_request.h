#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The simple-drawing request of a layout view (IID_ILAYOUTSIMPLEDRAWREQUEST, on the layout
// widget's boss): while it is set, the view's renderer draws the spreads
// straight into the view (the simple path) instead of recording and playing
// back spread graphics. Nothing of the host sets it on its own; a caller
// that needs the direct drawing (a test comparing the two paths, a tool that
// wants every item drawn as it stands) sets it for a while.
#include "ids/id_type.h"
#include "om/unknown.h"

constexpr ZQIID IID_ILAYOUTSIMPLEDRAWREQUEST{118882};
// Host-chosen (0xF0DB00-0xF0DB0F: layout view drawing requests).
constexpr ImplementationID kLayoutSimpleDrawRequestImpl{0xF0DB01};

class ILayoutSimpleDrawRequest : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTSIMPLEDRAWREQUEST;
    // The query: non-zero while the simple drawing is asked for (0 at first).
    virtual int16_t IsSimpleDrawRequested() const = 0;
    virtual void SetSimpleDrawRequested(int16_t requested) = 0;
};
QVHOST_PUBLIC_END
