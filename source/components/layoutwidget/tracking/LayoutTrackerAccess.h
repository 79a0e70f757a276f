#pragma once
// Read access for a running tracker to the page items selected in its own
// layout view, on the view's abstract selection.
#include "public/interfaces/ILayoutTrackerAccess.h"
#include "runtime/alloc.h"

class LayoutTrackerAccess : public CZQUnknown<ILayoutTrackerAccess>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    UIDList& GetUIDList(UIDList& out, IZQUnknown* tracker, const int32* option1, const int32* option2) override;
    bool16 IsSelected(IZQUnknown* tracker, UID item) override;
};
