#pragma once
// Makes the pages' concrete selection for a layout view's selection, and
// free-standing copies of a page selection.
#include "runtime/alloc.h"
#include "sel/concrete_selection.h"
#include "sel/spread_selection.h"

class SpreadSelectionFactory : public CZQUnknown<ISelectionFactory>, public qvh::HostAllocated {
public:
    explicit SpreadSelectionFactory(IZQUnknown* boss);
    // Only for the layout's own selection owner; nil for any other.
    IConcreteSelection* QueryConcreteSelection(ISelectionManager* manager, const UIDRef& owner,
                                               const ClassID& ownerClass) override;
};

class SpreadUniformTargetFactory : public CZQUnknown<IUniformTargetFactory>, public qvh::HostAllocated {
public:
    explicit SpreadUniformTargetFactory(IZQUnknown* boss);
    // A kUniformLayoutTargetBoss whose page target lists the source's pages
    // in their order (the key object is not copied); nil when the source
    // has no page target or holds no page.
    IZQUnknown* QueryUniformTarget(IZQUnknown* source) override;
};
