#pragma once
// What a provider of kLayoutActionService does for a layout view: hook its
// own observers to the view's window when the view attaches to a document,
// and to each spread (and master spread behind it) that the view shows.
//
// The control data walks the providers from the last to the first (the
// session's service registry) and skips a provider boss without this
// interface.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/uid.h"
#include "om/unknown.h"

class ILayoutControlData;

class ILayoutAction : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTACTION;

    // `item` is the current spread or one of its master spreads.
    virtual void AttachToItem(ILayoutControlData* controlData, const UIDRef& item) = 0;
    virtual void DetachFromItem(ILayoutControlData* controlData, const UIDRef& item) = 0;
    // Once per document the view attaches to or detaches from.
    virtual void Attach(ILayoutControlData* controlData, const UIDRef& document) = 0;
    virtual void Detach(ILayoutControlData* controlData, const UIDRef& document) = 0;
};
