#pragma once
// How a running tracker reads the page items selected in its own layout view.
// It lives on the view's abstract selection, so a tracker reaches it as a
// suite of its view's selection; it checks that the caller is a tracker set
// up in that view, and changes nothing.
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

class ILayoutTrackerAccess : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTTRACKERACCESS;
    // The page items of the view's layout selection. `tracker` must be a
    // tracker (any interface of its boss) whose view is this selection's;
    // another view's tracker is reported and answered with this selection.
    // `option1` is handed to the layout target as it is; a non-zero
    // `option2` narrows the list by it. Nil or a failure: an empty list
    // (in the selection's database when there is one).
    virtual UIDList& GetUIDList(UIDList& out, IZQUnknown* tracker, const int32* option1,
                                const int32* option2) = 0;
    // Whether `item` is in the view's layout selection; false on any failure.
    virtual bool16 IsSelected(IZQUnknown* tracker, UID item) = 0;
    virtual ~ILayoutTrackerAccess() = default;
};
