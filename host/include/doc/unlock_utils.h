#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Unlocking a page item from its lock adornment (IID_IUNLOCKITEMUTILS on the utilities
// boss): the lock utilities' unlock (doc/lock_utils.h), one undo step named
// "Unlock", inside whatever sequence is open. Main thread only.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IUNLOCKITEMUTILS{102153};
// Host-chosen.
constexpr ImplementationID kHostUnlockItemUtilsImpl{210202};

class IUnlockItemUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IUNLOCKITEMUTILS;
    // The item, when it is locked, is unlocked: one step "Unlock"; an
    // item that is not locked, or not a page item, is left as it is.
    // Whether the item was unlocked.
    virtual bool16 UnlockItem(const UIDRef& item) = 0;
};
QVHOST_PUBLIC_END
