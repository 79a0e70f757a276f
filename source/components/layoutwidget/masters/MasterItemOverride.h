#pragma once
// Overriding a master item where a document page shows it: a press with
// Shift and Command (without Option) of the selection tool on a master item
// seen on a page makes the item the page's own, a local copy in its place
// that the press then goes on to select and drag like any item of the
// spread. The override is one undo step; an item overridden on that page
// already is not copied again. An item of the page's own spread in front of
// the master item takes the press as before.
#include "doc/uid.h"
#include "runtime/geometry.h"

class IControlView;

namespace masters {

struct MasterItemUnderPress {
    UIDRef item;                 // the master item hit
    UID page = kInvalidUID;      // the document page it shows on there
};

// The master item the press at `where` (pasteboard coordinates) hits on a
// page of a document spread, with that page; false when the front item
// there is no master item (or none is hit).
bool FindMasterItemUnderPress(IControlView* view, const ZQPoint& where, MasterItemUnderPress* hit);

// Overrides the item on its page; the local item standing in for it
// (kInvalidUIDRef when the override failed).
UIDRef OverrideOnPage(const MasterItemUnderPress& hit);

} // namespace masters
