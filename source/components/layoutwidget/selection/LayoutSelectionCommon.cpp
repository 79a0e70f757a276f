/*
 * Gives the layout selection's suites their shared helpers, nearly all free functions that keep no
 * state and look up what they need from the boss they are given. The list operations build a
 * UIDSet for membership tests and keep the order of their input, except for the sorting one.
 * Changes are reported in two ways: a highlight message goes out on the concrete selection's
 * subject, while suite changes travel through the pending message to the broadcaster. The filter
 * runs pass the same lists to one registered filter after another, and the hierarchy walks and the
 * spread switch work straight on the document.
 */
#include "selection/LayoutSelectionCommon.h"

#include <algorithm>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "ids/host_class_ids.h"
#include "public/interfaces/ILayoutControlData.h"
#include "widgets/control_view.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/uid_set.h"
#include "om/object_model.h"
#include "om/session.h"
#include "public/ids/LayoutUIServiceIDs.h"
#include "sel/selection.h"
#include "sel/selection_messages.h"
#include "sel/selection_suites.h"
#include "selection/textcache/ILayoutTextCache.h"
#include "session/service_registry.h"
#include "subj/subject.h"

namespace layoutselection {

InterfacePtr<IConcreteSelection> QueryLayoutCSB(IZQUnknown* asb) {
    // The manager is looked up on the abstract selection's own boss; without one the result is an
    // empty pointer.
    InterfacePtr<ISelectionManager> manager(asb, IID_ISELECTIONMANAGER);
    return InterfacePtr<IConcreteSelection>(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                    : nullptr);
}

ICommandSequence* OpenSelectionSequence(IConcreteSelection* csb) {
    IDataBase* db = csb ? csb->GetDataBase() : nullptr;
    return db ? CmdPrivateUtils::BeginUndoWithPreviousRedoWithNextSequence(db) : nullptr;
}

InterfacePtr<ILayoutTarget> QueryTarget(IZQUnknown* csb) { return InterfacePtr<ILayoutTarget>(csb, IID_ILAYOUTTARGET); }

InterfacePtr<IPathSelectionSuite> QueryPathSuite(IZQUnknown* asb) {
    return InterfacePtr<IPathSelectionSuite>(asb, IID_IPATHSELECTIONSUITE);
}

namespace {
// The code relies on a UIDSet starting out empty whatever lists its constructor gets: members come
// from Insert alone, as the Empty test in Disjoin requires.
UIDSet IndexOf(const UIDList& list) {
    UIDSet index({&list});
    for (UID uid : list.Items()) index.Insert(uid);
    return index;
}
// Keeps the order, any repeats and the database of the list.
UIDList Keep(const UIDList& list, const UIDSet& drop) {
    UIDList kept(list.GetDataBase());
    for (UID uid : list.Items())
        if (!drop.Contains(uid)) kept.Append(uid);
    return kept;
}
} // namespace

// Finds the common items before changing either list, as the second pass would otherwise miss
// them. With a = 1, 2, 3 and b = 3, 4, the common set is 3, leaving 1, 2 and 4.
void Disjoin(UIDList& a, UIDList& b) {
    const UIDSet inA = IndexOf(a);
    UIDSet common({&b});
    for (UID uid : b.Items())
        if (inA.Contains(uid)) common.Insert(uid);
    if (common.Empty()) return;
    a = Keep(a, common);
    b = Keep(b, common);
}

UIDList Difference(const UIDList& a, const UIDList& b) { return Keep(a, IndexOf(b)); }

// Relies on Insert returning true only for a new member. Repeats inside a stay, while those in b
// are dropped: 1, 1, 2 joined with 2, 3, 3 gives 1, 1, 2, 3.
UIDList Union(const UIDList& a, const UIDList& b) {
    UIDList all = a;
    UIDSet seen({&a, &b});
    for (UID uid : a.Items()) seen.Insert(uid);
    for (UID uid : b.Items())
        if (seen.Insert(uid)) all.Append(uid);
    return all;
}

void SortUnique(UIDList& list) {
    std::vector<UID> items = list.Items();
    std::sort(items.begin(), items.end());
    // std::unique removes only neighbouring repeats, so the sort has to come first: 7, 3, 7
    // becomes 3, 7, 7 and then 3, 7.
    items.erase(std::unique(items.begin(), items.end()), items.end());
    UIDList sorted(list.GetDataBase());
    for (UID uid : items) sorted.Append(uid);
    list = std::move(sorted);
}

void SendHighlight(IConcreteSelection* csb, const UIDList& deselected, const UIDList& selected, bool16 pathMode,
                   int32_t scrollChoice) {
    InterfacePtr<ISubject> subject(csb, IID_ISUBJECT);
    if (!subject) return;
    const ClassID csbClass = ::GetClass(csb);
    // The three messages are nested by pointer and live on this stack frame, so an observer must
    // not hold on to them after Change returns.
    LayoutSelectionHighlightMessage payload(deselected, selected, pathMode, scrollChoice);
    SelectionHighlightMessage message(kConcreteLayoutSelectionBoss, &payload);
    InternalSelectionMessage internal(1, IID_ISELECTIONHIGHLIGHTER, &message, csbClass);
    subject->Change(csbClass, kSelectionHighlightProtocol, &internal);
}

// Does more than the concrete selection's own BroadcastPendingChange, which leaves the target and
// the text cache alone. Use this one when the item list itself has changed.
void BroadcastChange(IConcreteSelection* csb) {
    if (!csb) return;
    InterfacePtr<IPendingSelectionMessage> pending(csb, IID_IPENDINGSELECTIONMESSAGE);
    // Read before the target and the cache are brought up to date and reset after, so what goes
    // out is the list as it stood on entry.
    SelectionSuiteList changes = pending ? pending->Read() : SelectionSuiteList{};
    if (InterfacePtr<ILayoutTarget> target = QueryTarget(csb)) target->ItemListChanged();
    // Rebuilt after the target has closed its change and before the broadcast, so listeners find
    // both up to date.
    if (InterfacePtr<ILayoutTextCache> cache(csb, IID_ILAYOUTTEXTCACHE); cache) cache->Rebuild();
    if (pending) pending->Reset();
    InterfacePtr<ISelectionChangeBroadcaster> broadcaster(csb, IID_ISELECTIONCHANGEBROADCASTER);
    // Sent even when the boss has no pending message, then with an empty list.
    if (broadcaster) broadcaster->BroadcastPendingChange(changes, kSelectionChangedMessage, 0);
    if (pending) pending->MarkSent(1);
}

void MarkPending(IConcreteSelection* csb, const ZQIID& key) {
    InterfacePtr<IPendingSelectionMessage> pending(csb, IID_IPENDINGSELECTIONMESSAGE);
    if (!pending) return;
    SelectionSuiteList& list = pending->GetSuiteList();
    auto it = FindSuiteEntry(list, key);
    // The search can stop at an entry with another key, so the key is compared as well. A key
    // already present returns here without a further broadcast.
    if (it != list.end() && it->first == key) return;
    pending->PrepareForChange();
    // The list is fetched again instead of reusing the reference from above, so the entry goes
    // into the list as it is after PrepareForChange.
    InsertSuiteEntry(pending->GetSuiteList(), key);
    // Handed on at once, so that it goes out with the change it belongs to
    // (at the end of the outermost change) rather than with the next one.
    csb->BroadcastPendingChange();
}

namespace {
// Every provider of the filter service that carries a filter, from the last to the first.
template <typename Call>
void ForEachFilter(Call call) {
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    if (!registry) return;
    const int32 count = registry->GetServiceProviderCount(kLayoutSelectFilterService);
    for (int32 i = count - 1; i >= 0; --i) {
        InterfacePtr<IZQUnknown> provider(registry->QueryNthServiceProvider(kLayoutSelectFilterService, i));
        InterfacePtr<ISelectionFilter> filter(provider.get(), IID_ISELECTIONFILTER);
        // The filter is held only for the length of this call, so the callback must not keep the
        // pointer. Providers without a filter interface are skipped.
        if (filter) call(filter.get());
    }
}
} // namespace

// The lists and the action are passed by reference, so each filter works on what the ones before
// it left: an item dropped by one is not in the list the next one gets.
void RunSelectFilters(UIDList& items, int32_t& action, UIDList& current, IConcreteSelection* csb) {
    ForEachFilter([&](ISelectionFilter* filter) { filter->FilterSelectList(items, action, current, csb); });
}

void RunDeselectFilters(UIDList& items, UIDList& current, IConcreteSelection* csb) {
    ForEachFilter([&](ISelectionFilter* filter) { filter->FilterDeselectList(items, current, csb); });
}

// The descendants of `item` that carry `iid`, each after its own
// descendants, the item itself last when it carries it.
static void CollectDescendants(IDataBase* db, UID item, const ZQIID& iid, std::vector<UID>& out) {
    // An item without a hierarchy has no children to visit but is still tested for the interface
    // itself. For a group 10 with children 11 and 12, all carrying it, the result is 11, 12, 10.
    InterfacePtr<IHierarchy> hierarchy(UIDRef(db, item), IID_IHIERARCHY);
    for (int32 c = 0; hierarchy && c < hierarchy->GetChildCount(); ++c)
        CollectDescendants(db, hierarchy->GetChildUID(c), iid, out);
    if (InterfacePtr<IZQUnknown> carries(UIDRef(db, item), iid); carries) out.push_back(item);
}

std::vector<UID> Descendants(const UIDRef& item, const ZQIID& iid) {
    std::vector<UID> out;
    CollectDescendants(item.GetDataBase(), item.GetUID(), iid, out);
    return out;
}

// The ancestors of `item` up to its spread that carry `iid`, nearest first.
std::vector<UID> Ancestors(const UIDRef& item, const ZQIID& iid) {
    std::vector<UID> out;
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IHierarchy> at(item, IID_IHIERARCHY);
    // Starts at the parent, so the item itself is not in the result; an item without a hierarchy
    // gives an empty one.
    for (UID parent = at ? at->GetParentUID() : kInvalidUID; parent != kInvalidUID;) {
        InterfacePtr<ISpreadLayer> layer(UIDRef(db, parent), IID_ISPREADLAYER);
        // Tested before the interface, so the spread layer is left out even if it carries it, and
        // nothing above it is visited.
        if (layer) break;
        if (InterfacePtr<IZQUnknown> carries(UIDRef(db, parent), iid); carries) out.push_back(parent);
        InterfacePtr<IHierarchy> up(UIDRef(db, parent), IID_IHIERARCHY);
        parent = up ? up->GetParentUID() : kInvalidUID;
    }
    return out;
}

// Makes the spread current in the view when it is not.
void MakeSpreadCurrent(IControlView* view, UID spread) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    // The document is nil whenever the control data is, so the first test also guards the later
    // use of the control data. Only UIDs are compared: the spread is taken to belong to the view's
    // own document.
    if (!document || spread == kInvalidUID || controlData->GetSpreadRef().GetUID() == spread) return;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
    InterfacePtr<ILayoutCmdData> data(command.get(), IID_ILAYOUTCMDDATA);
    if (!command || !data) return;
    data->Set(GetUIDRef(document), controlData.get());
    // The target spread travels as the command's item list, while the command data names the
    // document and the view's control data.
    command->SetItemList(UIDList(document->GetDataBase(), spread));
    CmdUtils::ProcessCommand(command.get());
}

} // namespace layoutselection
