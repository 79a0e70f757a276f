// The layout utility service: the selection questions, the path-selection
// mode of the application's tool manager, and the snap-to object of a drag.
#include "utils/LayoutUIUtilsImpl.h"

#include "doc/database.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection_suites.h"
#include "session/application.h"
#include "subj/subject.h"
#include "utils/SelectionOfView.h"
#include "widgets/control_view.h"
#include "widgets/snap_to.h"
#include "widgets/tool_manager.h"


namespace {

// The path-selection mode of the application's tool manager; nil (the
// missing link reported with `missingApp`, `missingManager` or `missingMode`)
// when the application, its tool manager or the mode is not there.
struct PathSelectionModeLink {
    InterfacePtr<IToolManager> manager;
    InterfacePtr<IPathSelectionMode> mode;
};
PathSelectionModeLink FindPathSelectionMode(const char* missingApp, const char* missingManager,
                                            const char* missingMode) {
    PathSelectionModeLink link;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    if (!application) {
        QV_ASSERT_FAIL(missingApp);
        return link;
    }
    link.manager = InterfacePtr<IToolManager>(application.get(), IID_ITOOLMANAGER);
    if (!link.manager) {
        QV_ASSERT_FAIL(missingManager);
        return link;
    }
    link.mode = InterfacePtr<IPathSelectionMode>(link.manager.get(), IID_IPATHSELECTIONMODE);
    if (!link.mode) QV_ASSERT_FAIL(missingMode);
    return link;
}

} // namespace

void LayoutUIUtilsImpl::SetPathSelectionMode(uint16 mode) {
    const PathSelectionModeLink link =
        FindPathSelectionMode("Missing app in Utils<ILayoutUIUtils>()->SetPathSelectionMode()",
                              "Missing toolMgr in Utils<ILayoutUIUtils>()->SetPathSelectionMode()",
                              "Missing pathSelectionMode in Utils<ILayoutUIUtils>()->SetPathSelectionMode()");
    if (!link.mode || link.mode->Get() == mode) return;
    link.mode->Set(mode);
    InterfacePtr<ISubject> subject(link.manager.get(), IID_ISUBJECT);
    if (subject) subject->Change(kPathSelectionModeChangedMsg, kToolManagerProtocol, nullptr);
}

uint16 LayoutUIUtilsImpl::GetPathSelectionMode() {
    const PathSelectionModeLink link =
        FindPathSelectionMode("Missing app in Utils<ILayoutUIUtils>()->GetPathSelectionMode()",
                              "Missing toolMgr in Utils<ILayoutUIUtils>()->GetPathSelectionMode()",
                              "Missing pathSelectionMode in ::GSetPathSelectionMode()");
    return link.mode ? link.mode->Get() : uint16{0};
}

// The active selection is visible when its bounds meet what the view shows.
bool16 LayoutUIUtilsImpl::IsSelectionVisible(IControlView* view) {
    if (!view) return 0;
    InterfacePtr<ISelectionManager> active = layoutselection::Active();
    InterfacePtr<ISelectionDataSuite> data = layoutselection::QuerySuite<ISelectionDataSuite>(active.get());
    if (!data || !data->HasSelection()) return 0;
    return data->GetSelectionBounds(view).Intersects(view->GetContentBounds_()) ? 1 : 0;
}

namespace {
// The spread's own snap-to object for items dragged onto it from another
// spread; the host's spreads carry none yet.
constexpr ZQIID IID_ISPREADSNAPTO{1291};
} // namespace

// The snap-to object a drag of `items` onto the spread `item` keeps (it is no
// command, despite the operation's name): on the spread the drag started
// from, the snap-to utility's for the view and the start point; otherwise,
// or when the utility gives none, the spread's own. The host's snap-to
// objects take no set-up of the view and the items.
IZQUnknown* LayoutUIUtilsImpl::CreateItemCommand(IControlView* view, IZQUnknown* item, const UIDList& items,
                                                 const UIDRef& startSpread, const ZQPoint& startPoint) {
    if (!item) return nullptr;
    IZQUnknown* snapTo = nullptr;
    if (view && ::GetUIDRef(item) == startSpread) {
        Utils<ISnapToUtils> utils;
        InterfacePtr<IItemContext> context(utils ? utils->QueryItemContext(view, startPoint) : nullptr);
        snapTo = utils && context ? utils->QuerySnapTo(context.get()) : nullptr;
    }
    if (!snapTo) snapTo = item->QueryInterface(IID_ISPREADSNAPTO);
    (void)items;
    return snapTo;
}
