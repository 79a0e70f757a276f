/*
 * Keeps the layout selection in step with its document by listening on the document's root subject
 * under three protocols. Update sorts each notice by protocol, message and command state, then
 * either takes the command's items out of the selection or refreshes cached text. Both helpers
 * climb the page item hierarchy from the changed items, so they depend on the parents still being
 * readable when the notice arrives.
 */
#include "selection/LayoutSelectionAttributeObserver.h"

#include <unordered_set>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "sel/concrete_selection.h"
#include "sel/selection_suites.h"
#include "selection/textcache/ILayoutTextCache.h"

QV_REGISTER_IMPLEMENTATION(LayoutSelectionAttributeObserver, kLayoutSelectionAttributeObserverImpl)

namespace {
constexpr ZQIID kItemRemovalProtocol{514};
constexpr ZQIID kTextChangeProtocol{599};
// Commands whose items are about to leave the document, told before the
// change: the selection lets them go before they do (the host's deletion
// notice among them).
constexpr uint32_t kLeavingClasses[] = {3843, 11290, 14088, 14095, kItemDeletedMsg.Get()};
// Unlike the leaving classes, this one deselects in whatever state the command is.
constexpr ClassID kTakenOutClass{1357};
// Ignored when they come under the hierarchy protocol. 11290 is also a leaving class, so it takes
// effect only when it comes under the removal protocol.
constexpr ClassID kHierarchyKeptClasses[] = {ClassID{11289}, ClassID{11290}};
constexpr ClassID kTextChangedClasses[] = {ClassID{11294}, ClassID{11295}, ClassID{11319}};

template <typename List, typename T>
bool In(const List& list, const T& value) {
    for (const auto& entry : list)
        if (entry == value) return true;
    return false;
}
} // namespace

LayoutSelectionAttributeObserver::LayoutSelectionAttributeObserver(IZQUnknown* boss)
    : CObserver(boss, IID_ISELECTIONATTRIBUTEOBSERVER) {}

// Reaches the document through the concrete selection's database, whose root object carries the
// subject. Returns nil without a selection or a database; otherwise the callers put the result in
// an InterfacePtr, which releases it.
ISubject* LayoutSelectionAttributeObserver::QueryDocumentSubject() {
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    IDataBase* db = csb ? csb->GetDataBase() : nullptr;
    return db ? static_cast<ISubject*>(db->Instantiate(db->GetRootUID(), IID_ISUBJECT)) : nullptr;
}

// Asks for each protocol whether the observer is already attached, so a repeated call does not
// attach it twice.
void LayoutSelectionAttributeObserver::AutoAttach() {
    InterfacePtr<ISubject> subject(QueryDocumentSubject());
    if (!subject) return;
    for (ZQIID protocol : {kPageItemHierarchyProtocol, kTextChangeProtocol, kItemRemovalProtocol})
        if (!subject->IsAttached(this, protocol, IID_ISELECTIONATTRIBUTEOBSERVER))
            subject->AttachObserver(this, protocol, IID_ISELECTIONATTRIBUTEOBSERVER);
}

// The protocols and the observer ID must match those in AutoAttach, or an attachment would stay
// behind.
void LayoutSelectionAttributeObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(QueryDocumentSubject());
    if (!subject) return;
    for (ZQIID protocol : {kPageItemHierarchyProtocol, kTextChangeProtocol, kItemRemovalProtocol})
        subject->DetachObserver(this, protocol, IID_ISELECTIONATTRIBUTEOBSERVER);
}

void LayoutSelectionAttributeObserver::Update(const ClassID& message, ISubject*, const ZQIID& protocol,
                                              void* changedBy) {
    // Senders on these protocols must pass the command, or nil, as changedBy, since the cast has
    // no check of its own. A notice without items is dropped just below.
    auto* command = static_cast<ICommand*>(changedBy);
    const UIDList* changed = command ? command->GetItemList() : nullptr;
    if (!changed || changed->IsEmpty()) return;
    if (protocol == kItemRemovalProtocol || (protocol == kPageItemHierarchyProtocol && !In(kHierarchyKeptClasses, message))) {
        // A finished command is passed over, because the work below has to happen while the items
        // are still in place.
        if (In(kLeavingClasses, message.Get()) && command->GetCommandState() != ICommand::kDone) {
            // Comes before Deselect because it looks for selected ancestors, and Deselect may take
            // those very ancestors out of the selection.
            RefreshTextCache(*changed);
            Deselect(*changed);
        } else if (message == kTakenOutClass) {
            Deselect(*changed);
        }
    } else if (protocol == kTextChangeProtocol && In(kTextChangedClasses, message) &&
               command->GetCommandState() == ICommand::kDone) {
        // Reached only once the command is done, so the cache reads the text as it is after the
        // change.
        InterfacePtr<ILayoutTextCache> cache(fBoss, IID_ILAYOUTTEXTCACHE);
        if (cache) cache->RefreshItems(*changed);
    }
}

// Starts from the parent of each changed item, not from the item itself: what gets refreshed is
// the selected container that stays behind.
void LayoutSelectionAttributeObserver::RefreshTextCache(const UIDList& changed) {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    InterfacePtr<ILayoutTextCache> cache(fBoss, IID_ILAYOUTTEXTCACHE);
    if (!target || !cache) return;
    UIDList refresh(changed.GetDataBase());
    for (int32_t i = 0; i < changed.Length(); ++i) {
        // The first selected ancestor of a changed item holds its text.
        InterfacePtr<IHierarchy> hierarchy(changed.GetRef(i), IID_IHIERARCHY);
        UID parent = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
        // The limit of 256 steps ends the climb even if the parent links should form a loop.
        for (int guard = 0; guard < 256 && parent != kInvalidUID; ++guard) {
            if (target->IsItemSelected(parent)) {
                // Two changed members of the same selected group would both arrive here, so the
                // group is entered once.
                if (!refresh.Contains(parent)) refresh.Append(parent);
                break;
            }
            InterfacePtr<IHierarchy> up(UIDRef(changed.GetDataBase(), parent), IID_IHIERARCHY);
            parent = up ? up->GetParentUID() : kInvalidUID;
        }
    }
    if (!refresh.IsEmpty()) cache->RefreshItems(refresh);
}

// Collects the selected items that the change affects and deselects them in one call. For a
// selected group 10 with member 12, a change to 12 does not match 10 directly, but the climb from
// 12 reaches 10, and the group is deselected.
void LayoutSelectionAttributeObserver::Deselect(const UIDList& changed) {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    if (!target || !csb) return;
    const UIDList selected = target->GetItemList(0, 0);
    // A set makes the direct test quick; the costlier climb through the hierarchy runs only for
    // items it does not settle.
    std::unordered_set<UID> going(changed.Items().begin(), changed.Items().end());
    UIDList affected(selected.GetDataBase());
    for (int32_t i = 0; i < selected.Length(); ++i) {
        const UID item = selected.At(i);
        bool leaves = going.count(item) != 0;
        // A selected group whose member goes leaves too.
        for (int32_t k = 0; k < changed.Length() && !leaves; ++k) {
            InterfacePtr<IHierarchy> hierarchy(changed.GetRef(k), IID_IHIERARCHY);
            UID parent = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
            for (int guard = 0; guard < 256 && parent != kInvalidUID && !leaves; ++guard) {
                leaves = parent == item;
                InterfacePtr<IHierarchy> up(UIDRef(changed.GetDataBase(), parent), IID_IHIERARCHY);
                parent = up ? up->GetParentUID() : kInvalidUID;
            }
        }
        if (leaves) affected.Append(item);
    }
    // A change outside the selection ends here, so the suite is not called with an empty list.
    if (affected.IsEmpty()) return;
    // Goes through the owner's suite instead of editing the target, so the deselection takes the
    // same route as other requests to the abstract selection.
    InterfacePtr<ILayoutSelectionSuite> suite(
        static_cast<ILayoutSelectionSuite*>(csb->QueryOwnerInterface(IID_ILAYOUTSELECTIONSUITE)));
    if (suite) suite->DeselectPageItems(affected);
}
