#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// 325, a suite on the abstract selection: the context menu a right click on
// the selection shows, by name. The host's selections carry no suites; the
// selection suites bring it.
#include <string>

#include "om/unknown.h"
#include "sel/selection_ids.h"

class IContextMenuSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICONTEXTMENUSUITE;
    virtual void Reserved3() {}
    // s4: the name of the selection's context menu ("" when it has none).
    virtual std::string GetContextMenuName() = 0;
};
QVHOST_PUBLIC_END
