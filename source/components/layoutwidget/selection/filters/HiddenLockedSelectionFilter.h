#pragma once
// Keeps hidden and locked items out of every selection.
#include "runtime/alloc.h"
#include "sel/selection_messages.h"

class HiddenLockedSelectionFilter : public CZQUnknown<ISelectionFilter>, public qvh::HostAllocated {
public:
    explicit HiddenLockedSelectionFilter(IZQUnknown* boss);
    void FilterSelectList(UIDList& items, int32_t& action, UIDList& current, IConcreteSelection* csb) override;
    void FilterDeselectList(UIDList&, UIDList&, IConcreteSelection*) override {}
    // Takes the hidden and locked items out of `items`.
    virtual void FilterItems(UIDList& items);
};
