#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Locking of page items (IID_ILOCKUTILS on the utilities boss).
//
// - An item can be unlocked when it is locked itself; an item on a locked
//   layer stays as it is (its layer is unlocked through the layer check).
// - Unlocking is one undoable step (kSetLockCmdBoss with 0, "Unlock"),
//   inside whatever sequence is open.
// - Main thread only.
#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"

constexpr ZQIID IID_ILOCKUTILS{11376};
// Host-chosen.
constexpr ImplementationID kHostLockUtilsImpl{210302};

class ILockUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILOCKUTILS;
    // Whether the item is locked itself.
    virtual bool16 CanUnlock(const UIDRef& item) const = 0;
    // Whether the list holds an item that is locked itself.
    virtual bool16 HasLockedItems(const UIDList& items) const = 0;
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    // The same question, asked before a clear.
    virtual bool16 ContainsLockedItem(const UIDList& items) const = 0;
    virtual void Reserved8() {}
    // Unlocks the items of `items` that are locked (copies of locked
    // items start unlocked); kSuccess when none is.
    virtual ErrorCode UnlockItems(const UIDList& items) = 0;
};
QVHOST_PUBLIC_END
