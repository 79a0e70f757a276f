/*
 * Decides whether dragged page items may go into a container, shows a sprite while the pointer is
 * over it, and carries out the drop as a move or a duplicate. WhyRefused is the single gate:
 * CouldAcceptTypes asks it during the drag and ProcessDragDropCommand asks it again before
 * changing the document. DoDragEnter creates the sprite, DoDragWithin shows it, and leaving,
 * entering again or dropping removes it through EndFeedback. The sprite and its shown flag are the
 * only state kept between calls.
 */
#include "dnd/PageItemDDTargetFlexHelper.h"

#include "cmd/command_data.h"
#include "dnd/DragSupport.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "sel/scrap.h"
#include "sel/selection_suites.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "widgets/sprite.h"

namespace {

// Both names serve twice: as the name of the undo step and as the first words of the drop report.
constexpr const char* kMoveStepName = "Move Item";
constexpr const char* kCopyStepName = "Duplicate";
// The sprite's flags while it follows the pointer.
constexpr uint32 kFeedbackFlags = 32;

// Compares bare UIDs, which identify an item only within one database, so the caller must first
// make sure that both sides share it.
bool Lists(const UIDList& list, UID uid) {
    for (int32 i = 0; i < list.Length(); ++i)
        if (list.At(i) == uid) return true;
    return false;
}

// Whether `item` lies inside `ancestor` (at any depth).
bool Inside(const UIDRef& item, UID ancestor) {
    // The walk starts at the parent, so an item is not inside itself; WhyRefused tests that case
    // separately through Lists. An item without a hierarchy is inside nothing.
    InterfacePtr<IHierarchy> node(item, IID_IHIERARCHY);
    for (InterfacePtr<IHierarchy> up(node ? node->QueryParent() : nullptr); up; up.reset(up->QueryParent()))
        if (::GetUID(up.get()) == ancestor) return true;
    return false;
}

std::string ItemCount(int32 count) { return std::to_string(count) + (count == 1 ? " item" : " items"); }

} // namespace

// The first test that fails gives the reason, so the order decides which text is reported when
// several apply. The database comparison has to come before the Lists and Inside tests, because
// those look at UIDs alone.
PageItemDDTargetFlexHelper::Refusal PageItemDDTargetFlexHelper::WhyRefused(const UIDRef& target,
                                                                          const UIDList& dragged,
                                                                          const UIDList& excluded) {
    if (dragged.IsEmpty() || !target.GetDataBase()) return Refusal::kNothingDragged;
    if (dnd::IsItemLocked(target)) return Refusal::kLocked;
    if (dragged.GetDataBase() != target.GetDataBase()) return Refusal::kOtherDocument;
    // Without the type utility the guide test below is skipped, but the drag is still refused by
    // the container test at the end.
    Utils<IPageItemTypeUtils> types;
    for (int32 i = 0; i < dragged.Length(); ++i)
        if (types && types->IsGuideItem(dragged.GetRef(i))) return Refusal::kExcludedItem;
    if (Lists(dragged, target.GetUID())) return Refusal::kOntoItself;
    // Moving an item into something it contains would make it its own ancestor. Any depth counts:
    // with a group A holding B holding C, dragging A onto C is refused.
    for (int32 i = 0; i < dragged.Length(); ++i)
        if (Inside(target, dragged.At(i))) return Refusal::kIntoItsOwnContent;
    // The excluded list may belong to another database, where an equal UID would mean a different
    // item.
    if (excluded.GetDataBase() == target.GetDataBase() && Lists(excluded, target.GetUID()))
        return Refusal::kExcludedTarget;
    InterfacePtr<IZQUnknown> item(target, IID_IHIERARCHY);
    if (!types || !item || !(types->IsGroup(item.get()) || types->IsOtherContainer(item.get())))
        return Refusal::kNotAContainer;
    return Refusal::kTaken;
}

const char* PageItemDDTargetFlexHelper::RefusalText(Refusal refusal) {
    switch (refusal) {
        case Refusal::kTaken: return "taken";
        case Refusal::kNothingDragged: return "no page items dragged";
        case Refusal::kLocked: return "the container is locked";
        case Refusal::kOtherDocument: return "the items are of another document";
        case Refusal::kExcludedItem: return "a dragged item never goes into a container";
        case Refusal::kOntoItself: return "the container is one of the dragged items";
        case Refusal::kIntoItsOwnContent: return "the container lies inside a dragged item";
        case Refusal::kExcludedTarget: return "the container is a copy the drag shows";
        case Refusal::kNotAContainer: return "not a container";
    }
    // Reached only for a value outside the enum, since each enumerator returns above.
    return "";
}

DragDrop::TargetResponse PageItemDDTargetFlexHelper::CouldAcceptTypes(const UIDRef& target,
                                                                      IDragDropController* controller,
                                                                      const UIDList& excluded) {
    // Content is asked for only while the controller has a source; otherwise the drag counts as
    // carrying no page items.
    const DragPageItemContent* content =
        controller && controller->GetSource() ? controller->GetContent(kPageItemFlavor) : nullptr;
    if (!content || WhyRefused(target, content->items, excluded) != Refusal::kTaken) return DragDrop::TargetResponse{};
    // The answer is the same for a move and a copy, because the modifier key is read only at the
    // drop.
    DragDrop::TargetResponse response;
    response.record = DragDrop::FlavorRecord{kPageItemFlavor, 1};
    response.response = DragDrop::kDropWillCopy;
    response.drawsFeedback = 1;
    return response;
}

void PageItemDDTargetFlexHelper::DoDragEnter(IControlView* view, const UIDRef& target) {
    // Ends a sprite left from an earlier container, so entering a second one without a leave
    // between them does not strand the first on screen.
    EndFeedback(view);
    if (!view) return;
    fFeedback.reset(CreateObject2<ISprite>(kFlexDDSpriteBoss));
    if (!fFeedback) return;
    const UIDList container(target);
    const ZQRect bounds = dnd::ItemsBounds(container);
    NonMarkingZEBGraphicsContext context(view);
    fFeedback->CreateSprite(context.GetContext(), &container, ZQPoint{bounds.left, bounds.top}, 1);
}

void PageItemDDTargetFlexHelper::DoDragWithin(IControlView* view, const ZQPoint& where) {
    // Does nothing unless DoDragEnter has made a valid sprite, so a failed creation costs the
    // feedback but not the drag.
    if (!view || !fFeedback || !fFeedback->ValidSprite()) return;
    NonMarkingZEBGraphicsContext context(view);
    fFeedback->Show(context.GetContext(), where, kFeedbackFlags, nullptr);
    fFeedbackShown = true;
}

void PageItemDDTargetFlexHelper::EndFeedback(IControlView* view) {
    // Taking the sprite out of the member and clearing the flag first leaves the helper ready for
    // the next enter on every path, including the early return, and makes a second call harmless.
    InterfacePtr<ISprite> feedback(std::move(fFeedback));
    const bool shown = fFeedbackShown;
    fFeedbackShown = false;
    if (!feedback || !view || !feedback->ValidSprite()) return;
    NonMarkingZEBGraphicsContext context(view);
    // Hide has to come before DestroySprite and is skipped for a sprite that was created but never
    // shown, as when the pointer leaves before any DoDragWithin.
    if (shown) feedback->Hide(context.GetContext(), 0, nullptr);
    feedback->DestroySprite(context.GetContext());
}

void PageItemDDTargetFlexHelper::DoDragLeave(IControlView* view) { EndFeedback(view); }

ErrorCode PageItemDDTargetFlexHelper::ProcessDragDropCommand(IControlView* view, const UIDRef& target,
                                                             IDragDropController* controller) {
    // Runs before the checks, so a drop that fails also removes the feedback.
    EndFeedback(view);
    IAbortableCmdSeq* sequence = controller ? controller->GetDropSequence() : nullptr;
    const DragPageItemContent* content = controller ? controller->GetContent(kPageItemFlavor) : nullptr;
    // The state is tested afresh because the drop does not rely on an earlier CouldAcceptTypes.
    // The excluded list is empty here, so kExcludedTarget cannot be the outcome.
    if (!sequence || !content || WhyRefused(target, content->items, UIDList()) != Refusal::kTaken) return kFailure;
    // A working copy: after a duplicate it is replaced by the new items, so the selection and the
    // report below speak of what landed in the container.
    UIDList items = content->items;
    // The key counts as it is at the moment of the drop. Where the locale is not a regular one,
    // the drop moves the items even with the key held.
    const bool copies = IsOptionAltKeyPressed() != 0 && dnd::IsRegularLocale();
    sequence->SetName(copies ? kCopyStepName : kMoveStepName);
    if (copies) {
        // The copies go straight into the container; the dragged items stay.
        InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(kDuplicateCmdBoss));
        InterfacePtr<ICopyToScrapCmdData> data(copy.get(), IID_ICOPYTOSCRAPCMDDATA);
        InterfacePtr<IDuplicateOffsetData> offset(copy.get(), IID_IDUPLICATEOFFSETDATA);
        if (!copy || !data) return kFailure;
        // A zero offset asks for copies that are not shifted from their originals.
        if (offset) offset->SetOffset(ZQPoint{0, 0});
        data->Set(copy.get(), new UIDList(items), target, nullptr);
        // A duplicate that succeeds but returns no item list still counts as a failed drop, since
        // there would be nothing to select or report.
        if (CmdUtils::ProcessCommand(copy.get()) != kSuccess || !copy->GetItemList()) return kFailure;
        items = *copy->GetItemList();
    } else {
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveIntoContainerCmdBoss));
        InterfacePtr<IUIDData> data(move.get(), IID_IUIDDATA);
        if (!move || !data) return kFailure;
        move->SetItemList(items);
        data->Set(target);
        if (CmdUtils::ProcessCommand(move.get()) != kSuccess) return kFailure;
    }
    if (items.IsEmpty()) return kFailure;
    // Selecting is optional: a view without the suite still gets a successful drop.
    InterfacePtr<ILayoutSelectionSuite> suite(dnd::QueryViewSelectionSuite(view));
    if (suite) suite->SelectPageItems(items, Selection::kReplace, Selection::kDontScroll);
    // Two items moved into the container with UID 512 report "Move Item (2 items) into 512"; a
    // single one reads "(1 item)".
    controller->SetDropReport(std::string(copies ? kCopyStepName : kMoveStepName) + " (" + ItemCount(items.Length()) +
                              ") into " + std::to_string(target.GetUID().Get()));
    return kSuccess;
}
