#pragma once
// The layout selection takes no part in the document layout operations.
#include "runtime/alloc.h"
#include "sel/selection_suites.h"

class DocumentLayoutSuiteLayCSB : public CZQUnknown<IDocumentLayoutSuite>, public qvh::HostAllocated {
public:
    explicit DocumentLayoutSuiteLayCSB(IZQUnknown* boss);
    bool16 CanApplyDocumentLayout() override { return 0; }
};
