#include "selection/editing/StepAndRepeatSuiteLayoutCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/doc_utils.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "om/utils.h"
#include "sel/layout_target.h"
#include "sel/scrap.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "selection/LayoutSelectionCommon.h"
#include "selection/editing/ScrapSuiteLayoutCSB.h"

QV_REGISTER_IMPLEMENTATION(StepAndRepeatSuiteLayoutCSB, kStepAndRepeatSuiteLayoutCSBImpl)

StepAndRepeatSuiteLayoutCSB::StepAndRepeatSuiteLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

UIDList StepAndRepeatSuiteLayoutCSB::Selected() const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    return target ? target->GetItemList(1, 0) : UIDList();
}

bool16 StepAndRepeatSuiteLayoutCSB::CanStepAndRepeat() {
    const UIDList items = Selected();
    Utils<IPageItemTypeUtils> types;
    UIDList refused(items.GetDataBase()), repeatable(items.GetDataBase());
    for (int32 i = items.Length() - 1; i >= 0; --i)
        (types && types->CannotRepeat(items.GetRef(i)) ? refused : repeatable).Append(items.At(i));
    InterfacePtr<IPathSelectionSuite> path(fBoss, IID_IPATHSELECTIONSUITE);
    const bool pathOnly = path && scrapsuite::PathOnly(path.get(), items);
    if (!refused.IsEmpty() || (repeatable.IsEmpty() && pathOnly)) return 0;
    // Nothing selected is nothing to repeat.
    return items.IsEmpty() ? 0 : 1;
}

bool16 StepAndRepeatSuiteLayoutCSB::CanRepeatWithGuideFlag(bool wanted) {
    if (!CanStepAndRepeat()) return 0;
    const UIDList items = Selected();
    Utils<IPageItemTypeUtils> types;
    int32 guides = 0;
    if (types) types->CountItemKinds(items, 0, 0, nullptr, nullptr, nullptr, &guides, nullptr, nullptr);
    if (guides != items.Length()) return 1;
    for (int32 i = 0; i < items.Length(); ++i) {
        if (!types->IsGuideItem(items.GetRef(i))) continue;
        InterfacePtr<IGuideData> guide(static_cast<IGuideData*>(InstantiateRef(items.GetRef(i), IID_IGUIDEDATA)));
        if (guide && (guide->IsHorizontal() != 0) == wanted) return 1;
    }
    return 0;
}
bool16 StepAndRepeatSuiteLayoutCSB::CanRepeatWithGuideFlagSet() { return CanRepeatWithGuideFlag(true); }
bool16 StepAndRepeatSuiteLayoutCSB::CanRepeatWithGuideFlagClear() { return CanRepeatWithGuideFlag(false); }

bool16 StepAndRepeatSuiteLayoutCSB::IsRepeatOnSpread(const ZQReal* offset, int32 count, int32 gridCount) {
    const UIDList items = Selected();
    if ((count == 0 && gridCount == -1) || (count == 1 && gridCount == 0)) return 1;
    // Copies of nothing are nowhere.
    if (items.IsEmpty() || !offset) return 0;
    const int32 passes = gridCount != -1 ? 2 : 1;
    Utils<ISpreadPointUtils> spreads;
    Utils<IBoundsUtils> bounds;
    InterfacePtr<IHierarchy> first(static_cast<IHierarchy*>(InstantiateRef(items.GetRef(0), IID_IHIERARCHY)));
    const UIDRef spread = spreads ? spreads->GetItemSpread(first.get()) : UIDRef();
    if (!bounds || !spread.GetDataBase()) return 0;
    const ZQMatrix identity;
    const ZQRect spreadBounds = bounds->GetBounds(spread, kPasteboardSpace, identity, 0);
    bool16 answer = 1;
    for (int32 pass = 0; pass < passes && answer; ++pass) {
        const ZQReal steps = static_cast<ZQReal>(pass == 0 ? count : gridCount);
        ZQPoint shift{steps * offset[0], steps * offset[1]};
        if (gridCount != -1) (pass == 0 ? shift.x : shift.y) = 0;
        for (int32 i = 0; i < items.Length() && answer; ++i) {
            InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(InstantiateRef(items.GetRef(i), IID_IGEOMETRY)));
            if (!geometry) continue;
            ZQRect r = bounds->GetBounds(::GetUIDRef(geometry.get()), kPasteboardSpace, identity, 1);
            r = {r.left + shift.x, r.top + shift.y, r.right + shift.x, r.bottom + shift.y};
            const ZQRect meet{std::max(r.left, spreadBounds.left), std::max(r.top, spreadBounds.top),
                              std::min(r.right, spreadBounds.right), std::min(r.bottom, spreadBounds.bottom)};
            // Touching edges meet nowhere: the copy would lie off the spread.
            if (meet.left >= meet.right || meet.top >= meet.bottom) answer = 0;
        }
    }
    return answer;
}

ErrorCode StepAndRepeatSuiteLayoutCSB::StepAndRepeat(const ZQReal* offset, int32 count, int32 gridCount,
                                                     int32 value) {
    if (!IsRepeatOnSpread(offset, count, gridCount)) return kFailure;
    const UIDList items = Selected();
    // Nothing selected, or no copy asked for, makes nothing: no success.
    if (items.IsEmpty() || !offset || count <= 0 || gridCount == 0) return kFailure;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kStepAndRepeatCmdBoss));
    InterfacePtr<IStepAndRepeatCmdData> data(command.get(), IID_ISTEPANDREPEATCMDDATA);
    if (!data) return kFailure;
    command->SetItemList(items);
    data->Set(count, gridCount, &offset[0], &offset[1], value, 1);
    return CmdUtils::ProcessCommand(command.get());
}

ErrorCode StepAndRepeatSuiteLayoutCSB::SelectRepeatedItems(const UIDList& items) {
    UIDList made = items;
    UIDList selected = Selected();
    layoutselection::Disjoin(made, selected);
    Utils<ISelectionUtils> utils;
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    InterfacePtr<ILayoutSelectionSuite> suite(
        csb ? static_cast<ILayoutSelectionSuite*>(csb->QueryOwnerInterface(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (suite) suite->SelectPageItems(made, Selection::kReplace, 0);
    return kSuccess;
}
