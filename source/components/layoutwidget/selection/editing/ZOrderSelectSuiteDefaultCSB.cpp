#include "selection/editing/ZOrderSelectSuiteDefaultCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "sel/selection_suites.h"
#include "selection/editing/SelectZOrderCollector.h"

QV_REGISTER_IMPLEMENTATION(ZOrderSelectSuiteDefaultCSB, kZOrderSelectSuiteDefaultCSBImpl)

ZOrderSelectSuiteDefaultCSB::ZOrderSelectSuiteDefaultCSB(IZQUnknown* boss) : CZOrderSelectionSuite(boss) {}

bool16 ZOrderSelectSuiteDefaultCSB::CanStep(IControlView* view, const ZQPoint& point, const ZQRect& rect) {
    if (IsUnsetZOrderPoint(point) && rect.IsEmpty()) return 1;
    return zorder::CollectItems(view, point, rect).IsEmpty() ? 0 : 1;
}
bool16 ZOrderSelectSuiteDefaultCSB::CanSelectAbove(IControlView* v, int32, const ZQPoint& p, const ZQRect& r) { return CanStep(v, p, r); }
bool16 ZOrderSelectSuiteDefaultCSB::CanSelectBelow(IControlView* v, int32, const ZQPoint& p, const ZQRect& r) { return CanStep(v, p, r); }
bool16 ZOrderSelectSuiteDefaultCSB::CanSelectTop(IControlView* v, int32, const ZQPoint& p, const ZQRect& r) { return CanStep(v, p, r); }
bool16 ZOrderSelectSuiteDefaultCSB::CanSelectBottom(IControlView* v, int32, const ZQPoint& p, const ZQRect& r) { return CanStep(v, p, r); }

ErrorCode ZOrderSelectSuiteDefaultCSB::SelectEnd(IControlView* view, int32 action, const ZQPoint& point,
                                                 const ZQRect& rect, bool top) {
    const UIDList under = zorder::CollectItems(view, point, rect);
    if (under.IsEmpty()) return kFailure;
    zorder::SelectThroughView(view, under.At(top ? under.Length() - 1 : 0), under.GetDataBase(), action,
                              Selection::kDontScroll);
    return kSuccess;
}
ErrorCode ZOrderSelectSuiteDefaultCSB::SelectAbove(IControlView* v, int32 a, const ZQPoint& p, const ZQRect& r) { return SelectEnd(v, a, p, r, true); }
ErrorCode ZOrderSelectSuiteDefaultCSB::SelectBelow(IControlView* v, int32 a, const ZQPoint& p, const ZQRect& r) { return SelectEnd(v, a, p, r, false); }
ErrorCode ZOrderSelectSuiteDefaultCSB::SelectTop(IControlView* v, int32 a, const ZQPoint& p, const ZQRect& r) { return SelectEnd(v, a, p, r, true); }
ErrorCode ZOrderSelectSuiteDefaultCSB::SelectBottom(IControlView* v, int32 a, const ZQPoint& p, const ZQRect& r) { return SelectEnd(v, a, p, r, false); }

ErrorCode ZOrderSelectSuiteDefaultCSB::SelectParent(IControlView*) {
    QV_ASSERT_FAIL("ZOrderSelectSuiteDefaultCSB::SelectParent should never be enabled");
    return kFailure;
}
ErrorCode ZOrderSelectSuiteDefaultCSB::SelectChild(IControlView*) {
    QV_ASSERT_FAIL("ZOrderSelectSuiteDefaultCSB::SelectChild should never be enabled");
    return kFailure;
}

bool16 ZOrderSelectSuiteDefaultCSB::CanSelectSibling(IControlView* view, int32 direction) {
    const ZQRect none{};
    switch (direction) {
        case 0: case 2: return CanSelectAbove(view, 0, kUnsetZOrderPoint, none);
        case 1: case 3: return CanSelectBelow(view, 0, kUnsetZOrderPoint, none);
        case 4: return CanSelectTop(view, 0, kUnsetZOrderPoint, none);
        case 5: return CanSelectBottom(view, 0, kUnsetZOrderPoint, none);
        default: return 0;
    }
}

ErrorCode ZOrderSelectSuiteDefaultCSB::SelectSibling(IControlView* view, int32 direction) {
    const ZQRect none{};
    switch (direction) {
        case 0: case 2: return SelectAbove(view, 0, kUnsetZOrderPoint, none);
        case 1: case 3: return SelectBelow(view, 0, kUnsetZOrderPoint, none);
        case 4: return SelectTop(view, 0, kUnsetZOrderPoint, none);
        case 5: return SelectBottom(view, 0, kUnsetZOrderPoint, none);
        default: return kFailure;
    }
}
