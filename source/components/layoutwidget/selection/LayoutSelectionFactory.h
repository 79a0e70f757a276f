#pragma once
// Makes the layout concrete selection for a layout view's selection.
#include "runtime/alloc.h"
#include "sel/concrete_selection.h"

class LayoutSelectionFactory : public CZQUnknown<ISelectionFactory>, public qvh::HostAllocated {
public:
    explicit LayoutSelectionFactory(IZQUnknown* boss);
    IConcreteSelection* QueryConcreteSelection(ISelectionManager* manager, const UIDRef& owner,
                                               const ClassID& ownerClass) override;
};
