#pragma once
// The layout policy suite of the abstract selection: each call goes to the
// same suite of every concrete selection, from the last to the first, in
// one command sequence, and their answers combine per operation.
#include "public/interfaces/ILayoutPolicySuite.h"
#include "runtime/alloc.h"

class LayoutPolicySuiteASB : public CZQUnknown<ILayoutPolicySuite>, public qvh::HostAllocated {
public:
    explicit LayoutPolicySuiteASB(IZQUnknown* boss);
    bool16 GetLayoutPolicy(uint32* policy) override;
    ErrorCode SetLayoutPolicy(uint32 policy) override;
    bool16 ProcessSelectedPages(void* data) override;
    bool16 TestSelectedPages() override;
    bool16 GetItemLayoutValues(std::vector<uint32>* values) override;
    ErrorCode SetItemLayoutValues(const uint32* values) override;
    bool16 UsesRepositionPolicy() override;
};
