#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The lock state of a page item (IID_ILOCKSTATE), answered from the item's own
// locked flag (IPageItemData::IsLocked, saved with the document). Groups,
// frames, guides and every other page item carry it; spreads and layers do
// not. Unlocking goes through the host's unlock command, never SetLocked.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ILOCKSTATE{11289};
constexpr ImplementationID kLockStateImpl{210403};

class ILockState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILOCKSTATE;
    // The item itself is locked.
    virtual bool16 IsLocked() const = 0;
    // With 0, the item is locked; with 1, it or a group around it is.
    virtual bool16 GetLocked(int32 which) const = 0;
};
QVHOST_PUBLIC_END
