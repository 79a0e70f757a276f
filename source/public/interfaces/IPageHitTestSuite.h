#pragma once
// Which page of a layout view's document lies under a pasteboard point, and
// whether a page handle, the edge of the applied master page or the page
// suite's current object is hit there.
#include "doc/uid.h"
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "runtime/geometry.h"
#include "sel/layout_target.h"

class IControlView;

// What GetPageUnderPoint answers.
enum PageUnderPoint : int32 {
    kNoPageUnderPoint = 0,
    kPageContainsPoint = 1,
    kMasterPageEdgeUnderPoint = 2,
    kPageHandleUnderPoint = 3,
    kCurrentObjectUnderPoint = 4,
    kPageSpecialHandleUnderPoint = 5,
};

class IPageHitTestSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGEHITTESTSUITE;
    // The code of what lies under `point`; the out values as the code
    // says (the page reset to the invalid reference first).
    virtual int32 GetPageUnderPoint(IControlView* view, const ZQPoint& point, UIDRef* page, ZQRect* bounds,
                                    ZQMatrix* matrix, PointSelector* selector, UIDRef* item) = 0;
    // Whether the page tool is the active selection tool and Command is not held.
    virtual bool16 IsPageToolActive() = 0;
    virtual ~IPageHitTestSuite() = default;
};
