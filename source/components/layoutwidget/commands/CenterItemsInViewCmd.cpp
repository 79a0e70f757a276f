/*
 * Centres the command's items by working out one offset and handing it to the host's move command.
 * Do unites the items' bounds, finds the spread under their centre, and lets TargetRect place the
 * rectangle from the view's content bounds and that spread. The difference between target and
 * present position becomes the offset. Items and spread are both measured in pasteboard space, so
 * that their numbers can be compared.
 */
#include "commands/CenterItemsInViewCmd.h"

#include "commands/ICenterItemsInViewCmdData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "cmd/command_data.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(CenterItemsInViewCmd, kCenterItemsInViewCmdImpl)

namespace {

// Slack for the edge tests in TargetRect, so that a rounding difference at a spread edge does not
// cause a further move.
constexpr ZQReal kTolerance = 1e-8;

ZQRect CenteredOn(const ZQRect& rect, const ZQPoint& center) {
    const ZQPoint c = rect.GetCenter();
    return rect.MoveRel(center.x - c.x, center.y - c.y);
}

ZQRect BoundsOf(const UIDRef& object) {
    Utils<IBoundsUtils> bounds;
    return bounds ? bounds->GetBounds(object, kPasteboardSpace, ZQMatrix{}, 0) : ZQRect{};
}

// The spread of the items' document whose bounds hold `point` (the first in
// the spread list), nil-UIDRef without one. The host offers no spread-at-point
// utility yet, so the spreads are searched here.
UIDRef SpreadAtPoint(IDataBase* database, const ZQPoint& point) {
    if (!database) return UIDRef::gNull;
    InterfacePtr<ISpreadList> spreads(UIDRef(database, database->GetRootUID()), IID_ISPREADLIST);
    for (int32_t i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
        const UIDRef spread(database, spreads->GetNthSpreadUID(i));
        if (BoundsOf(spread).PointIn(point)) return spread;
    }
    return UIDRef::gNull;
}

} // namespace

CenterItemsInViewCmd::CenterItemsInViewCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

CenterItemsInViewCmd::~CenterItemsInViewCmd() = default;

// With a spread from 0 to 100, items centred to -5..15 are pushed down by 5 to 0..20. Items taller
// than the spread, say -10..110, meet the top test first and end at 0..120, so the top edge wins.
// Left and right are not limited.
ZQRect CenterItemsInViewCmd::TargetRect(const ZQRect& items, const ZQRect& viewContent, const ZQRect& spread) {
    ZQRect target = CenteredOn(items, viewContent.GetCenter());
    if (spread.IsEmpty()) return target;
    if (target.top < spread.top - kTolerance) target = target.MoveRel(0.0, spread.top - target.top);
    else if (target.bottom > spread.bottom + kTolerance) target = target.MoveRel(0.0, spread.bottom - target.bottom);
    return target;
}

void CenterItemsInViewCmd::Do() {
    InterfacePtr<ICenterItemsInViewCmdData> data(this, IID_ICENTERITEMSINVIEWCMDDATA);
    IControlView* view = data ? data->GetView() : nullptr;
    const UIDList& items = GetItemListReference();
    // Without a view there is no middle to move to; without items nothing to move.
    if (!view) {
        QV_ASSERT_FAIL("CenterItemsInViewCmd got no view!");
        return;
    }
    if (items.IsEmpty()) return;

    Utils<IBoundsUtils> bounds;
    const ZQRect itemsRect = bounds ? bounds->GetBounds(items, kPasteboardSpace, ZQMatrix{}, 0) : ZQRect{};
    // Looked up from where the items are before the move, so a view scrolled to another spread
    // does not change the one that limits them.
    const UIDRef spread = SpreadAtPoint(items.GetDataBase(), itemsRect.GetCenter());
    const ZQRect spreadRect = spread.GetDataBase() ? BoundsOf(spread) : ZQRect{};
    const ZQRect target = TargetRect(itemsRect, view->GetContentBounds_(), spreadRect);

    InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
    InterfacePtr<IMoveCmdData> offset(move.get(), IID_IMOVECMDDATA);
    if (!move || !offset) {
        ErrorUtils::ZQSetGlobalErrorCode(kFailure, "CenterItemsInViewCmd: no move command");
        return;
    }
    move->SetItemList(UIDList(items));
    // The move is relative: items at left 10 with a target left of 40 get a horizontal offset of
    // 30.
    offset->Set({target.left - itemsRect.left, target.top - itemsRect.top}, 0);
    CmdUtils::ProcessCommand(move.get());
}
