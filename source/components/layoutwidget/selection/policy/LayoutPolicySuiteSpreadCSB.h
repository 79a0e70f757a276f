#pragma once
// The layout policy suite of the spread (page) selection: the selected
// pages, and for the item values the spread selection's key object.
#include "public/interfaces/ILayoutPolicySuite.h"
#include "doc/uid.h"
#include "runtime/alloc.h"

class LayoutPolicySuiteSpreadCSB : public CZQUnknown<ILayoutPolicySuite>, public qvh::HostAllocated {
public:
    explicit LayoutPolicySuiteSpreadCSB(IZQUnknown* boss);
    bool16 GetLayoutPolicy(uint32* policy) override;
    ErrorCode SetLayoutPolicy(uint32 policy) override;
    bool16 ProcessSelectedPages(void* data) override;
    bool16 TestSelectedPages() override;
    bool16 GetItemLayoutValues(std::vector<uint32>* values) override;
    ErrorCode SetItemLayoutValues(const uint32* values) override;
    bool16 UsesRepositionPolicy() override;

private:
    UIDList Pages() const;
    UIDRef KeyObject() const;
};
