#pragma once
// A tracker's read access to the page selection of its own layout view.
#include "public/interfaces/IPageTrackerAccess.h"
#include "runtime/alloc.h"

class ILayoutTarget;

class PageTrackerAccess : public CZQUnknown<IPageTrackerAccess>, public qvh::HostAllocated {
public:
    explicit PageTrackerAccess(IZQUnknown* boss);
    UIDList GetSelectedPages(IControlView* view) override;
    bool16 IsPageSelected(IControlView* view, UID page) override;
    int32 HasSelectedPages(IControlView* view) override;
    UIDRef GetKeyObject(IControlView* view) override;

private:
    // The page target of this selection when `view` is this selection's
    // view; nil for a nil view (reported when `reportNil`) and for another
    // view's (reported).
    InterfacePtr<ILayoutTarget> TargetFor(IControlView* view, bool reportNil);
};
