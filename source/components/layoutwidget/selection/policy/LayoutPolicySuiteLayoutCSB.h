#pragma once
// The layout policy suite of the layout selection: the pages that hold the
// selected page items, and the items' own layout values.
#include "public/interfaces/ILayoutPolicySuite.h"
#include "doc/uid.h"
#include "runtime/alloc.h"

class LayoutPolicySuiteLayoutCSB : public CZQUnknown<ILayoutPolicySuite>, public qvh::HostAllocated {
public:
    explicit LayoutPolicySuiteLayoutCSB(IZQUnknown* boss);
    bool16 GetLayoutPolicy(uint32* policy) override;
    ErrorCode SetLayoutPolicy(uint32 policy) override;
    bool16 ProcessSelectedPages(void* data) override;
    bool16 TestSelectedPages() override;
    bool16 GetItemLayoutValues(std::vector<uint32>* values) override;
    ErrorCode SetItemLayoutValues(const uint32* values) override;
    bool16 UsesRepositionPolicy() override;

    // The pages that hold the selected items, each once, by UID; false when
    // there are none.
    bool CollectSelectedPages(UIDList* pages) const;
};

namespace layoutpolicy {
// What a concrete selection's suite answers for `pages` (the layout and the
// spread selection share these).
bool16 GetPolicy(const UIDList& pages, uint32* policy);
ErrorCode SetPolicy(const UIDList& pages, uint32 policy);
bool16 TestPages(const UIDList& pages);
// Page processing belongs to the document's page list; the host's offers
// none yet, so no pages are processed (false).
bool16 ProcessPages(const UIDList& pages, void* data);
} // namespace layoutpolicy
