#pragma once
// One item and one point selector, carried between the path-point tools.
#include "doc/uid.h"
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "sel/layout_target.h"

class IPathSelectionData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHSELECTIONDATA;
    virtual void Set(const UIDRef& item, const PointSelector& selector) = 0;
    virtual void Reset() = 0;
    virtual const UIDRef* GetItem() const = 0;
    virtual const PointSelector* GetPointSelector() const = 0;
};
