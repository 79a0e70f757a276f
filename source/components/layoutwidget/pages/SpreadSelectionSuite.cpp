/*
 * Changes which pages a layout view has selected and which item is its key object, and answers
 * questions about both. The state lives in the ILayoutTarget of the concrete selection and is
 * queried when needed; the class keeps no list of its own. Selecting and partial deselecting end
 * in SelectPages, while DeselectAllPages and SetKeyObject write to the target themselves. Key
 * changes pass through ApplyKeyObject, which expects an open sequence and must run before the page
 * list is replaced, because it reports the old key with the list then stored.
 */
#include "pages/SpreadSelectionSuite.h"

#include <unordered_set>

#include "cmd/command.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "pages/PageSelectionCommon.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/selection_suites.h"

QV_REGISTER_IMPLEMENTATION(SpreadSelectionSuite, kSpreadSelectionSuiteImpl)

using namespace pageselection;

namespace {

using SelectionSequence = CmdPrivateUtils::UndoWithPreviousRedoWithNextSequencePtr;

// The sequence a change runs in; none without the selection's database.
ICommandSequence* OpenSequence(IConcreteSelection* csb) {
    // Callers keep the result in a local SelectionSequence, so whatever they do up to the end of
    // the function falls inside the sequence. A null result is possible and the change then runs
    // without one.
    IDataBase* db = csb ? csb->GetDataBase() : nullptr;
    return db ? CmdPrivateUtils::BeginUndoWithPreviousRedoWithNextSequence(db) : nullptr;
}

UIDList EmptyLike(const UIDList& list) { return UIDList(list.GetDataBase()); }

// Answers -1 for an item without a layout policy. That stays apart from the 0 with which
// ResolveMasterPolicy says that there is no master page.
int32_t PolicyOf(const UIDRef& page) {
    InterfacePtr<IPageLayoutPolicy> policy(page, IID_IPAGELAYOUTPOLICY);
    return policy ? policy->GetLayoutPolicy() : -1;
}

} // namespace

SpreadSelectionSuite::SpreadSelectionSuite(IZQUnknown* boss) : CZQUnknown(boss) {}

void SpreadSelectionSuite::SelectPages(const UIDList& pages, int32_t action, int32_t scroll) {
    InterfacePtr<IConcreteSelection> csb = QuerySpreadCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(csb.get());
    if (!target) return;
    UIDList current = target->GetItemList(0, 0);
    UIDList chosen = pages;
    // Copied before Disjoin alters `current`, since both the joined list and the highlight message
    // need the full earlier selection.
    const UIDList old = current;
    SelectionSequence sequence(OpenSequence(csb.get()));
    // From here the two lists stand for what each side has alone. With A, B selected and B, C
    // asked for, `current` is left with A and `chosen` with C; the tests below use this to find
    // requests that change nothing.
    current.Disjoin(chosen);
    switch (action) {
    case ISpreadSelectionSuite::kReplace: {
        // The same pages are already selected, so the key object stays as well.
        if (current.IsEmpty() && chosen.IsEmpty()) return;
        chosen = pages;
        chosen.Join(chosen);
        // The key goes first, while the list it is reported with is the old one.
        ApplyKeyObject(csb.get(), target.get(), kInvalidUIDRef);
        target->SetItemList(chosen);
        break;
    }
    case ISpreadSelectionSuite::kAddTo: {
        // Each requested page is selected already. Unlike a replacement, adding never touches the
        // key object.
        if (chosen.IsEmpty()) return;
        // The earlier selection first, then what is new, each in its order.
        UIDList joined = old;
        joined.Join(pages);
        chosen = joined;
        target->SetItemList(chosen);
        break;
    }
    default: return;
    }
    AnnounceChange(csb.get());
    BroadcastHighlight(csb.get(), old, chosen, scroll, SpreadSelectionHighlightMessage::kListChanged);
}

// Moves the source's list into this selection: the source is emptied afterwards even when
// SelectPages found nothing to change.
void SpreadSelectionSuite::SelectTargetPages(IZQUnknown* source, int32_t action, int32_t scroll) {
    InterfacePtr<ILayoutTarget> from = QueryPageTarget(source);
    if (!from || !from->HasItems()) return;
    SelectPages(from->GetItemList(0, 0), action, scroll);
    from->RemoveAll();
}

// Without a spread the pages come from the document's page list. The UIDs are paired with the
// selection's database, so a given spread has to belong to that same document.
void SpreadSelectionSuite::SelectAllPages(ISpread* spread, int32_t scroll) {
    InterfacePtr<IConcreteSelection> csb = QuerySpreadCSB(fBoss);
    IDataBase* db = csb ? csb->GetDataBase() : nullptr;
    UIDList pages(db);
    if (spread) {
        for (int32_t i = 0; i < spread->GetNumPages(); ++i) pages.Append(spread->GetNthPageUID(i));
    } else if (db) {
        InterfacePtr<IPageList> all(static_cast<IPageList*>(db->Instantiate(db->GetRootUID(), IID_IPAGELIST)));
        for (int32_t i = 0; all && i < all->GetPageCount(); ++i) pages.Append(all->GetNthPageUID(i));
    }
    SelectPages(pages, ISpreadSelectionSuite::kReplace, scroll);
}

void SpreadSelectionSuite::SelectAllSpreads(int32_t scroll) {
    InterfacePtr<IConcreteSelection> csb = QuerySpreadCSB(fBoss);
    IDataBase* db = csb ? csb->GetDataBase() : nullptr;
    InterfacePtr<ISpreadList> spreads(db ? static_cast<ISpreadList*>(db->Instantiate(db->GetRootUID(), IID_ISPREADLIST))
                                         : nullptr);
    // A document without spreads leaves the present selection alone instead of replacing it with
    // an empty list.
    if (!spreads || spreads->GetSpreadCount() == 0) return;
    UIDList all(db);
    for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) all.Append(spreads->GetNthSpreadUID(i));
    SelectPages(all, ISpreadSelectionSuite::kReplace, scroll);
}

// A guide returns early and leaves the present key in place, whereas an invalid reference or an
// item that fails the tests below clears it.
void SpreadSelectionSuite::SetKeyObject(const UIDRef& item) {
    InterfacePtr<IConcreteSelection> csb = QuerySpreadCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(csb.get());
    if (!target) return;
    // Guides never become the key object.
    if (InterfacePtr<IZQUnknown> guide(item, IID_IGUIDEDATA); guide) return;
    if (item.GetUID() == kInvalidUID) {
        SelectionSequence sequence(OpenSequence(csb.get()));
        ApplyKeyObject(csb.get(), target.get(), kInvalidUIDRef);
        return;
    }
    // The key object is an item that lies on a spread layer, or one of the
    // selected pages (the page the others align to); anything else clears it.
    bool accepted = false;
    if (InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY); hierarchy) {
        const UID layer = hierarchy->GetLayerUID();
        InterfacePtr<ISpreadLayer> spreadLayer(
            layer != kInvalidUID
                ? static_cast<ISpreadLayer*>(InstantiateRef(UIDRef(item.GetDataBase(), layer), IID_ISPREADLAYER))
                : nullptr);
        accepted = spreadLayer != nullptr;
    }
    // The selection test takes a bare UID, and the same number can occur in another document.
    // Comparing the databases as well keeps a foreign page from passing as a selected one.
    if (!accepted && IsPage(item.GetDataBase(), item.GetUID()) && target->IsItemSelected(item.GetUID()) &&
        target->GetItemList(0, 0).GetDataBase() == item.GetDataBase())
        accepted = true;
    SelectionSequence sequence(OpenSequence(csb.get()));
    ApplyKeyObject(csb.get(), target.get(), accepted ? item : kInvalidUIDRef);
}

UIDRef SpreadSelectionSuite::GetKeyObject() {
    // The temporary from QuerySpreadCSB lives until the end of this full expression, long enough
    // for the target to be queried from it. Keeping only its raw pointer for a later statement
    // would lose that hold.
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(QuerySpreadCSB(fBoss).get());
    return target ? target->GetKeyObject() : kInvalidUIDRef;
}

bool16 SpreadSelectionSuite::IsKeyObject(const UIDRef& item) { return GetKeyObject() == item ? 1 : 0; }

// Works by replacing the selection with what remains. The key object is therefore cleared even if
// its page stays selected, but not when none of `pages` was selected, because SelectPages then
// sees no change.
void SpreadSelectionSuite::DeselectPages(const UIDList& pages) {
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(QuerySpreadCSB(fBoss).get());
    if (!target) return;
    UIDList rest = target->GetItemList(0, 0);
    rest.Difference(pages);
    SelectPages(rest, ISpreadSelectionSuite::kReplace, Selection::kDontScroll);
}

void SpreadSelectionSuite::SelectPage(const UID& page) {
    InterfacePtr<IConcreteSelection> csb = QuerySpreadCSB(fBoss);
    if (!csb) return;
    SelectPages(UIDList(csb->GetDataBase(), page), ISpreadSelectionSuite::kReplace, Selection::kDontScroll);
}

void SpreadSelectionSuite::DeselectAllPages() {
    InterfacePtr<IConcreteSelection> csb = QuerySpreadCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(csb.get());
    if (!target) return;
    const UIDList old = target->GetItemList(0, 0);
    if (old.IsEmpty()) return;
    SelectionSequence sequence(OpenSequence(csb.get()));
    // The key is cleared while the target still holds the pages, so that its message carries the
    // full old list; after RemoveAll that list would be empty.
    ApplyKeyObject(csb.get(), target.get(), kInvalidUIDRef);
    target->RemoveAll();
    BroadcastHighlight(csb.get(), old, EmptyLike(old), Selection::kDontScroll,
                       SpreadSelectionHighlightMessage::kListChanged);
    AnnounceChange(csb.get());
}

bool16 SpreadSelectionSuite::IsSelectionEmpty() {
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(QuerySpreadCSB(fBoss).get());
    return !target || !target->HasItems() ? 1 : 0;
}

bool16 SpreadSelectionSuite::IsPageSelected(const UID& page) {
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(QuerySpreadCSB(fBoss).get());
    return target && target->IsItemSelected(page) ? 1 : 0;
}

UIDList SpreadSelectionSuite::GetSelectedPages() {
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(QuerySpreadCSB(fBoss).get());
    return target ? target->GetItemList(0, 0) : UIDList();
}

// Climbs from page to applied master page, each step overwriting the result, and does not stop at
// the first master with a policy of its own. If a page uses master page A1 with kReposition, and
// A1 in turn uses B1 with kScale, the answer is kScale. The result can still be kUseMaster when
// the topmost master page holds that value.
int32_t SpreadSelectionSuite::ResolveMasterPolicy(const UIDRef& page) {
    IDataBase* db = page.GetDataBase();
    int32_t found = 0;
    // Seeded with the starting page, so a chain that leads back to it also ends the loop.
    std::unordered_set<uint32_t> seen{page.GetUID().Get()};
    UID current = page.GetUID();
    while (db) {
        InterfacePtr<IAppliedMaster> applied(UIDRef(db, current), IID_IAPPLIEDMASTER);
        if (!applied || applied->GetMasterSpreadUID() == kInvalidUID) break;
        InterfacePtr<ISpread> master(static_cast<ISpread*>(db->Instantiate(applied->GetMasterSpreadUID(), IID_ISPREAD)));
        const UID masterPage = master ? master->GetNthPageUID(applied->GetMasterPageIndex(0)) : kInvalidUID;
        // A chain of masters that comes back on itself ends where it turns.
        if (masterPage == kInvalidUID || !seen.insert(masterPage.Get()).second) break;
        found = PolicyOf(UIDRef(db, masterPage));
        current = masterPage;
    }
    return found;
}

// Items without a policy, such as spreads, have no say: a selection made up only of them answers
// 1, while an empty selection answers 0.
bool16 SpreadSelectionSuite::AllPagesHaveRepositionPolicy() {
    const UIDList pages = GetSelectedPages();
    if (pages.IsEmpty()) return 0;
    for (int32_t i = 0; i < pages.Length(); ++i) {
        const int32_t policy = PolicyOf(pages.GetRef(i));
        if (policy < 0) continue;  // not a page
        const int32_t effective = policy == kUseMaster ? ResolveMasterPolicy(pages.GetRef(i)) : policy;
        if (effective != kReposition) return 0;
    }
    return 1;
}

// Reports a change in two messages, one on each side of SetKeyObject. When the key moves from A to
// B with A, B, C selected, the first names the pages and A as the old state with nothing new, the
// second names the pages as the new state with nothing old. Setting the key that is already stored
// sends neither.
void SpreadSelectionSuite::ApplyKeyObject(IConcreteSelection* csb, ILayoutTarget* target, const UIDRef& key) {
    const UIDRef old = target->GetKeyObject();
    const UIDList list = target->GetItemList(0, 0);
    if (old.GetUID() != kInvalidUID && old != key) {
        UIDList before = list;
        before.Append(old.GetUID());
        BroadcastHighlight(csb, before, EmptyLike(list), Selection::kDontScroll,
                           SpreadSelectionHighlightMessage::kKeyObjectChanged);
    }
    target->SetKeyObject(key);
    // Read back because the target decides what it stores; the second message and the suite mark
    // follow the stored key, not the requested one.
    const UIDRef stored = target->GetKeyObject();
    if (stored != old && stored.GetUID() != kInvalidUID) {
        UIDList after = list;
        // The new key's own outline is repainted too (the old key's was,
        // above), whether or not it is one of the pages.
        if (!after.Contains(stored.GetUID())) after.Append(stored.GetUID());
        BroadcastHighlight(csb, EmptyLike(list), after, Selection::kDontScroll,
                           SpreadSelectionHighlightMessage::kKeyObjectChanged);
    }
    if (stored != old) MarkKeyObjectSuiteChanged(csb);
}

void SpreadSelectionSuite::MarkKeyObjectSuiteChanged(IConcreteSelection* csb) {
    InterfacePtr<IPendingSelectionMessage> pending(csb, IID_IPENDINGSELECTIONMESSAGE);
    if (!pending) return;
    SelectionSuiteList& list = pending->GetSuiteList();
    // The entry found may belong to another key, hence the comparison on the next line. If the
    // suite is marked already, nothing more is queued or broadcast.
    auto it = FindSuiteEntry(list, kKeyObjectSuiteKey);
    if (it != list.end() && it->first == kKeyObjectSuiteKey) return;
    pending->PrepareForChange();
    // The list is fetched again after PrepareForChange, and the earlier reference and iterator are
    // not used past that call.
    InsertSuiteEntry(pending->GetSuiteList(), kKeyObjectSuiteKey);
    // Handed on at once, so that it goes out with the change it belongs to
    // (the broadcaster merges what one outermost change queues).
    csb->BroadcastPendingChange();
}
