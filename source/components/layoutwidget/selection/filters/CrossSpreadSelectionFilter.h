#pragma once
// Keeps a selection on one spread: an item added from another spread takes
// the place of those on the first.
#include "runtime/alloc.h"
#include "sel/selection_messages.h"

class CrossSpreadSelectionFilter : public CZQUnknown<ISelectionFilter>, public qvh::HostAllocated {
public:
    explicit CrossSpreadSelectionFilter(IZQUnknown* boss);
    void FilterSelectList(UIDList& items, int32_t& action, UIDList& current, IConcreteSelection* csb) override;
    void FilterDeselectList(UIDList&, UIDList&, IConcreteSelection*) override {}
};
