/*
 * Turns lock and hide commands on a document into deselections in the view that shows it. Update
 * receives the command, reads its items and its data, has DeselectItems widen the items to
 * everything nested in them, and finishes with a redraw. The observer keeps no state of its own:
 * document, selection and controller are looked up through the boss on each call. AutoAttach and
 * AutoDetach have to go through the same protocols, or an attachment would be left behind.
 */
#include "selection/PageItemDeselectObserver.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/item_drawing_cache.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "subj/subject.h"
#include "widgets/rollover_state.h"

QV_REGISTER_IMPLEMENTATION(PageItemDeselectObserver, kPageItemDeselectObserverImpl)

namespace {

// What the document tells: an item locked or unlocked (the lock command, its
// integer data 1 for a lock), shown or hidden (the show-and-hide command,
// its boolean data 0 for a hide).
constexpr ZQIID kLockProtocol = IID_ILOCKSTATE;
constexpr ZQIID kShowHideProtocol = IID_ISHOWHIDEPROTOCOL;

// Every item inside `item`, front to back, then the item itself.
void AppendWithDescendants(const UIDRef& item, UIDList* into, int depth = 0) {
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // The depth limit ends the recursion even if the hierarchy loops back on itself. An item at
    // the limit is still appended, without its children.
    if (hierarchy && depth < 256)
        for (int32 i = 0; i < hierarchy->GetChildCount(); ++i)
            AppendWithDescendants(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), into, depth + 1);
    // Appending after the children gives A, B, G for a group G of A and B. The check keeps an item
    // single when it is passed in along with its group.
    if (!into->Contains(item.GetUID())) into->Append(item.GetUID());
}

// Without the preferences utility the answer is false, and a locked item then stays selected.
bool LockedItemsKeptOut() {
    Utils<IInterfacePrefsUtils> prefs;
    return prefs && prefs->PreventsSelectingLockedItems();
}

} // namespace

PageItemDeselectObserver::PageItemDeselectObserver(IZQUnknown* boss)
    : CObserver(boss, IID_IPAGEITEMDESELECTOBSERVER) {}

PageItemDeselectObserver::~PageItemDeselectObserver() = default;

ISubject* PageItemDeselectObserver::QueryDocumentSubject() {
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    return document ? static_cast<ISubject*>(document->QueryInterface(IID_ISUBJECT)) : nullptr;
}

// Checks each protocol for an existing attachment, so a repeated call does not attach twice and
// get every change reported twice.
void PageItemDeselectObserver::AutoAttach() {
    if (InterfacePtr<ISubject> document{QueryDocumentSubject()}) {
        for (ZQIID protocol : {kShowHideProtocol, kLockProtocol})
            if (!document->IsAttached(this, protocol, IID_IPAGEITEMDESELECTOBSERVER))
                document->AttachObserver(this, protocol, IID_IPAGEITEMDESELECTOBSERVER);
    }
}

// Looks the document up again instead of remembering it, so this has to run while the view still
// shows the document that was attached to.
void PageItemDeselectObserver::AutoDetach() {
    if (InterfacePtr<ISubject> document{QueryDocumentSubject()}) {
        for (ZQIID protocol : {kShowHideProtocol, kLockProtocol})
            document->DetachObserver(this, protocol, IID_IPAGEITEMDESELECTOBSERVER);
    }
}

// The sender must pass an ICommand as `changedBy`, because the pointer is cast without a check. A
// null command, or one without an item list, ends the call before anything is redrawn.
void PageItemDeselectObserver::Update(const ClassID&, ISubject*, const ZQIID& protocol, void* changedBy) {
    auto* command = static_cast<ICommand*>(changedBy);
    const UIDList* items = command ? command->GetItemList() : nullptr;
    if (!items) return;
    if (protocol == kLockProtocol) {
        InterfacePtr<IIntData> lock(command, IID_IINTDATA);
        // Unlocking, or locking while locked items may be selected, leaves the selection as it is
        // and goes straight to the redraw.
        if (lock && lock->GetInt() == 1 && LockedItemsKeptOut()) DeselectItems(*items);
    } else if (protocol == kShowHideProtocol) {
        InterfacePtr<IBoolData> show(command, IID_IBOOLDATA);
        // A command without the boolean data is not taken for a hide.
        if (show && !show->GetBool()) DeselectItems(*items);
    } else {
        return;
    }
    // Runs for unlocking and showing too, since the items look different after those as well.
    RedrawItems(*items);
}

void PageItemDeselectObserver::DeselectItems(const UIDList& items) {
    UIDList all(items.GetDataBase());
    for (int32 i = 0; i < items.Length(); ++i) AppendWithDescendants(items.GetRef(i), &all);
    // The selection is reached from the view's boss through its manager to the layout suite; if a
    // link is absent, nothing is deselected.
    if (all.IsEmpty()) return;
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> selection(selectionUtils ? selectionUtils->QueryViewSelectionManager(fBoss)
                                                             : nullptr);
    InterfacePtr<ILayoutSelectionSuite> suite(
        selection ? static_cast<ILayoutSelectionSuite*>(selection->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (suite) suite->DeselectPageItems(all);
}

void PageItemDeselectObserver::RedrawItems(const UIDList& items) {
    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    if (controller) controller->InvalidateContentRect(nullptr, 1);
    for (int32 i = 0; i < items.Length(); ++i) {
        // Caches are dropped for the command's own items, not for the items nested inside them.
        InterfacePtr<IItemDrawingCache> cache(items.GetRef(i), IID_IITEMDRAWINGCACHE);
        if (cache) cache->Invalidate();
    }
}
