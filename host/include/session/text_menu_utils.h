#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Host utility IID_ITEXTMENUACTIONUTILS (on the utilities boss): whether the text menus carry
// the host's action 8552. What the action does is the host's; callers only
// take it out of the menus and put it back when this utility says yes.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ITEXTMENUACTIONUTILS{51841};
constexpr ImplementationID kTextMenuActionUtilsImpl{0xF08033};

class ITextMenuActionUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTMENUACTIONUTILS;
    // Yes unless configured otherwise.
    virtual bool16 ShowsTextMenuAction() const = 0;
};

namespace qvh {
// Sets what ShowsTextMenuAction answers; back to yes when the session ends.
void SetTextMenuActionShown(bool shown);
} // namespace qvh
QVHOST_PUBLIC_END
