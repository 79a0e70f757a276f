#pragma once
// The layout policy suite of a selection that holds neither page items nor
// pages: it knows no policy and changes nothing.
#include "public/interfaces/ILayoutPolicySuite.h"
#include "runtime/alloc.h"

class LayoutPolicySuiteDefaultCSB : public CZQUnknown<ILayoutPolicySuite>, public qvh::HostAllocated {
public:
    explicit LayoutPolicySuiteDefaultCSB(IZQUnknown* boss);
    // A selection of another kind takes no part in the policy: it neither
    // vetoes the others' answer nor refuses a change they can make.
    bool16 GetLayoutPolicy(uint32*) override { return 1; }
    ErrorCode SetLayoutPolicy(uint32) override { return kSuccess; }
    bool16 ProcessSelectedPages(void*) override { return 0; }
    bool16 TestSelectedPages() override { return 0; }
    bool16 GetItemLayoutValues(std::vector<uint32>*) override { return 0; }
    ErrorCode SetItemLayoutValues(const uint32*) override { return kSuccess; }
    bool16 UsesRepositionPolicy() override { return 0; }
};
