#pragma once
// Names the context menu a right click on the layout selection opens.
#include "runtime/alloc.h"
#include "sel/selection_suites.h"

class ContextMenuSuiteLayoutCSB : public CZQUnknown<IContextMenuSuite>, public qvh::HostAllocated {
public:
    explicit ContextMenuSuiteLayoutCSB(IZQUnknown* boss);
    bool16 IsContextMenuAvailable() override { return 1; }
    // "RtMouseGuide" when guides are among the selected items, else "RtMouseLayout".
    ZQString GetContextMenuName() override;
};
