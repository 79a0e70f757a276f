#include "selection/editing/SelectZOrderCollector.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "cmd/command_data.h"
#include "gfx/hit_test.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "doc/document.h"
#include "widgets/control_view.h"
#include "sel/editing_suites.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "utils/SelectionOfView.h"

namespace {

// Pages and their kin carry this: they are never stepped to.
constexpr ZQIID IID_IPAGEMARKER{1299};

bool IsPageLike(IZQUnknown* item) {
    InterfacePtr<IZQUnknown> marker(item, IID_IPAGEMARKER);
    return marker != nullptr;
}

} // namespace

SelectZOrderCollector::SelectZOrderCollector(IControlView* view, IDrawIteration* walker, const ZQPoint& point,
                                             const ZQRect& rect, IDataBase* database)
    : fView(view),
      fWalker(walker),
      fPoint(point),
      fRect(rect),
      fByPoint(!IsUnsetZOrderPoint(point)),
      fByRect(!rect.IsEmpty()),
      fItems(database) {
    Utils<ILayoutUIUtils> utils;
    fPathMode = utils ? utils->GetPathSelectionMode() : 0;
}

void SelectZOrderCollector::Visit(const ZQMatrix*, IZQUnknown* item) {
    InterfacePtr<IZQUnknown> spread(item, IID_ISPREAD);
    InterfacePtr<IZQUnknown> layer(item, IID_ISPREADLAYER);
    if (!item || spread || layer) return;
    const UIDRef ref = ::GetUIDRef(item);
    if (ref.GetDataBase() != fItems.GetDataBase()) return;
    if (!fByPoint && !fByRect) {
        if (!IsPageLike(item)) fItems.Append(ref.GetUID());
        return;
    }
    Utils<ILayoutUIUtils> utils;
    if (!utils) return;
    UIDList alone(ref);
    const ClassID handler = fPathMode ? kDirSelHitTestHandlerBoss : kPtrHitTestHandlerBoss;
    InterfacePtr<IUIDListData> hits(utils->HitTestAtPoint(fView, fByPoint ? &fPoint : nullptr, fByRect ? &fRect : nullptr,
                                                          handler, &alone, 2, 0, fByPoint ? 1 : 0, 0,
                                                          fPathMode ? kHitTestCollectAll : 0));
    const UIDList* found = hits ? hits->GetItemList() : nullptr;
    if (!found || found->IsEmpty()) return;
    InterfacePtr<IZQUnknown> first(InstantiateRef(found->GetRef(0), IID_IHIERARCHY));
    if (first && IsPageLike(first.get())) return;
    fItems.Append(found->At(0));
}

namespace zorder {

UIDList CollectItems(IControlView* view, const ZQPoint& point, const ZQRect& rect) {
    InterfacePtr<ILayoutControlData> control(view, IID_ILAYOUTCONTROLDATA);
    if (!control) return UIDList();
    const UIDRef spread = control->GetSpreadRef();
    if (!spread.GetDataBase() || spread.GetUID() == kInvalidUID) return UIDList();
    NonMarkingZEBGraphicsContext context(view);
    const ZQMatrix toWindow = context.GetTransform();
    const ZQPoint windowPoint = IsUnsetZOrderPoint(point) ? point : toWindow.Transform(point);
    const ZQRect windowRect = rect.IsEmpty() ? rect : toWindow.Transform(rect);
    InterfacePtr<IDrawIteration> walker(
        static_cast<IDrawIteration*>(CreateObject(kDrawIterationBoss, IID_IDRAWITERATION, GetObjectModelInstance())));
    if (!walker) return UIDList(spread.GetDataBase());
    SelectZOrderCollector collector(view, walker.get(), windowPoint, windowRect, spread.GetDataBase());
    InterfacePtr<IZQUnknown> spreadObject(InstantiateRef(spread, IID_ISPREAD));
    const ZQMatrix identity;
    walker->Iterate(spreadObject.get(), &identity, &collector, kIterateOwnItems);
    UIDList items = collector.Items();
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        InterfacePtr<ILockState> lock(static_cast<ILockState*>(InstantiateRef(items.GetRef(i), IID_ILOCKSTATE)));
        if (lock && lock->GetLocked(1)) items.Remove(i);
    }
    return items;
}

void SelectThroughView(IControlView* view, UID item, IDataBase* database, int32 action, int32 scrollChoice) {
    InterfacePtr<ILayoutSelectionSuite> suite =
        layoutselection::QuerySuiteOfView<ILayoutSelectionSuite>(view, IID_ILAYOUTSELECTIONSUITE);
    if (suite) suite->SelectPageItems(UIDList(database, item), action, scrollChoice);
}

} // namespace zorder
