#pragma once
// Keeps an item from being selected together with its own group or its own
// members: adding one takes its relatives out of the selection.
#include "runtime/alloc.h"
#include "sel/selection_messages.h"

class ParentChildSelectionFilter : public CZQUnknown<ISelectionFilter>, public qvh::HostAllocated {
public:
    explicit ParentChildSelectionFilter(IZQUnknown* boss);
    void FilterSelectList(UIDList& items, int32_t& action, UIDList& current, IConcreteSelection* csb) override;
    void FilterDeselectList(UIDList&, UIDList&, IConcreteSelection*) override {}
};
