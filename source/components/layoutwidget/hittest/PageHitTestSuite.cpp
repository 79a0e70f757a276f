#include "hittest/PageHitTestSuite.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(PageHitTestSuite, kPageHitTestSuiteImpl)

namespace {
// The page tool among the selection tools.
constexpr ClassID kPageToolClass{24326};
} // namespace

int32 PageHitTestSuite::GetPageUnderPoint(IControlView* view, const ZQPoint&, UIDRef* page, ZQRect*, ZQMatrix*,
                                          PointSelector*, UIDRef*) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    if (!controlData) return kNoPageUnderPoint;
    if (page) *page = UIDRef{};
    // Which pages take part and which object is current are the page suite's
    // of the view's selection to say; no selection carries one yet,
    // so no page lies under any point.
    return kNoPageUnderPoint;
}

bool16 PageHitTestSuite::IsPageToolActive() {
    if (IsCommandKeyPressed()) return 0;
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> active(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    return active && ::GetClass(active.get()) == kPageToolClass ? 1 : 0;
}
