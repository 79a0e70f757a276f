#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The container utility (11437, on the utilities boss): containers are page
// items that lay out their children themselves (the trait "flexLayout"), so
// that a change of one child's selection or place shows on the container
// too.
#include "ids/id_type.h"
#include "om/unknown.h"

class IHierarchy;

constexpr ZQIID IID_ICONTAINERUTILS{11437};
// Host-chosen.
constexpr ImplementationID kContainerUtilsImpl{211415};

class IContainerUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICONTAINERUTILS;
    // s6: the nearest container among the object of `item` and its
    // ancestors (the object itself when it is one), as its IHierarchy with a
    // reference added; nil when it lies in none (and for nil).
    virtual IHierarchy* QueryContainer(IHierarchy* item) = 0;
};
QVHOST_PUBLIC_END
