#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The guide suite of a selection (506): what the selected ruler guides
// allow. Only its first operation is declared here; the guides' own work
// adds the rest. No selection of the host carries it yet, so every query
// for it answers nil until then.
#include "om/unknown.h"

constexpr ZQIID IID_IGUIDESUITE{506};

class IGuideSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGUIDESUITE;
    // Whether the suite applies to the selection (guides are selected).
    virtual bool16 IsEnabled() const = 0;
};
QVHOST_PUBLIC_END
