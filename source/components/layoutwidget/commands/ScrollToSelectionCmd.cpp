#include "commands/ScrollToSelectionCmd.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "cmd/command_data.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(ScrollToSelectionCmd, kScrollToSelectionCmdImpl)

namespace {

// The selection suite that gives the bounds of the active selection in a
// view. The host's selections offer no suites yet, so the query answers nil.
constexpr ZQIID kSelectionBoundsSuiteIID{459};

} // namespace

ScrollToSelectionCmd::ScrollToSelectionCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

ScrollToSelectionCmd::~ScrollToSelectionCmd() = default;

IDataBase* ScrollToSelectionCmd::GetTargetDataBase() const {
    InterfacePtr<ILayoutCmdData> layout(const_cast<ScrollToSelectionCmd*>(this), IID_ILAYOUTCMDDATA);
    IDataBase* database = layout ? layout->GetDocument().GetDataBase() : nullptr;
    return database ? database : Command::GetTargetDataBase();
}

bool ScrollToSelectionCmd::ScrollIfOutOfSight(IPanorama* panorama, const ZQRect& visible, const ZQRect& selection) {
    if (!panorama || visible.Intersects(selection)) return false;
    panorama->ScrollViewCenterTo(selection.GetCenter(), 1);
    return true;
}

void ScrollToSelectionCmd::Do() {
    InterfacePtr<ILayoutCmdData> layout(this, IID_ILAYOUTCMDDATA);
    ILayoutCmdTarget* controlData = layout ? layout->GetLayoutControlData() : nullptr;
    Utils<ISelectionUtils> selectionUtils;
    if (!controlData || !selectionUtils) return;
    InterfacePtr<ISelectionManager> manager(selectionUtils->QueryViewSelectionManager(controlData));
    if (!manager) return;
    InterfacePtr<IZQUnknown> suite(manager.get(), kSelectionBoundsSuiteIID);
    InterfacePtr<IControlView> view(controlData, IID_ICONTROLVIEW);
    if (!suite || !view) return;
    // A suite that answers here has no operations the host defines yet: the
    // selection's bounds cannot be asked for, and the view stays.
}
