// The host's layout target (383) and path-point selection: what a
// layout concrete selection (and a snapshot) holds. On a CSB linked to its
// abstract selection every change is recorded in the step being recorded on
// the selection's database, so that undo and redo give the selection back.
#include "sel/layout_target.h"

#include <algorithm>
#include <optional>

#include "../doc/database_internal.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/view_undo.h"
#include "sel/spread_selection.h"
#include "doc/page_item.h"
#include "doc/stream.h"
#include "doc/uid_set.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"

// ---- PathSelectionList

void PathSelectionList::Add(const UIDRef& item, const std::vector<PointSelector>& selectors) {
    // No entry is made for an empty set of points. Together with Remove this keeps the rule that
    // an item in the list has at least one selected point.
    if (selectors.empty() || item.GetUID() == kInvalidUID) return;
    // The first item added decides the list's database; entries hold only UIDs.
    if (!fDataBase) fDataBase = item.GetDataBase();
    auto it = std::find_if(fEntries.begin(), fEntries.end(), [&](auto& e) { return e.first == item.GetUID(); });
    if (it == fEntries.end()) {
        fEntries.emplace_back(item.GetUID(), std::vector<PointSelector>{});
        it = fEntries.end() - 1;
    }
    auto& points = it->second;
    points.insert(points.end(), selectors.begin(), selectors.end());
    // The points stay sorted and free of duplicates, which Contains needs for its binary search.
    // Adding 2 and 1 to 1 and 3 gives 1, 2, 3.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
}

void PathSelectionList::Remove(UID item, const std::vector<PointSelector>& selectors) {
    auto it = std::find_if(fEntries.begin(), fEntries.end(), [&](auto& e) { return e.first == item; });
    if (it == fEntries.end()) return;
    // Erasing keeps the order of the remaining points, so no new sort is needed.
    std::erase_if(it->second, [&](const PointSelector& s) {
        return std::find(selectors.begin(), selectors.end(), s) != selectors.end();
    });
    // An entry left without points is dropped, otherwise its item would still be reported by
    // GetItemList.
    if (it->second.empty()) fEntries.erase(it);
}

void PathSelectionList::RemoveItem(UID item) {
    std::erase_if(fEntries, [&](auto& e) { return e.first == item; });
}

void PathSelectionList::GetItemList(UIDList* items) const {
    if (!items) return;
    *items = UIDList(fDataBase);
    for (auto& [uid, points] : fEntries) items->Append(uid);
}

UIDList PathSelectionList::GetItemList() const {
    UIDList items;
    GetItemList(&items);
    return items;
}

// Gives a copy, empty for an item that isn't in the list.
std::vector<PointSelector> PathSelectionList::GetSelectors(UID item) const {
    for (auto& [uid, points] : fEntries)
        if (uid == item) return points;
    return {};
}

bool PathSelectionList::Contains(UID item, const PointSelector& selector) const {
    for (auto& [uid, points] : fEntries)
        if (uid == item) return std::binary_search(points.begin(), points.end(), selector);
    return false;
}

namespace qvh::detail {
namespace {

// Transfers the count and then each UID, in either direction. Reading replaces the list and stops
// at the first stream failure, so the result can be shorter than the count.
void XferList(IZQStream* stream, UIDList& list, IDataBase* database) {
    int32_t count = list.Length();
    stream->XferInt32(count);
    if (stream->IsReading()) {
        list = UIDList(database);
        for (int32_t i = 0; i < count && !stream->Failed(); ++i) {
            UID uid{0};
            stream->XferReference(uid);
            list.Append(uid);
        }
    } else {
        for (int32_t i = 0; i < count; ++i) {
            UID uid = list.At(i);
            stream->XferReference(uid);
        }
    }
}

// What undo or redo gives back to a concrete selection, applied once the
// database is whole again, through the selection's own suites.
struct WantedSelection {
    // Unset means that this part had nothing to give back; an empty list means that the selection
    // is to become empty.
    std::optional<UIDList> items;
    // Meaningful only when `items` is set, as both come from the same record.
    UIDRef key;
    std::optional<PathSelectionList> points;
};

class RestoreSelectionAction;

// Both parts of a CSB record under the same key, the CSB's boss: one action
// restores the items first and then the points.
void RequestRestore(IZQUnknown* csbBoss, IDataBase* database);

WantedSelection& WantedOf(IZQUnknown* csbBoss);
void ForgetWanted(IZQUnknown* csbBoss);

// Allocated once and never freed, so a selection destroyed late in the program's exit can still
// take out its entry.
std::vector<std::pair<IZQUnknown*, WantedSelection>>& AllWanted() {
    static auto* all = new std::vector<std::pair<IZQUnknown*, WantedSelection>>;
    return *all;
}
// Makes an entry when there is none. The reference points into a vector, so it must not be held
// across another WantedOf or ForgetWanted.
WantedSelection& WantedOf(IZQUnknown* csbBoss) {
    for (auto& [boss, wanted] : AllWanted())
        if (boss == csbBoss) return wanted;
    AllWanted().emplace_back(csbBoss, WantedSelection{});
    return AllWanted().back().second;
}
void ForgetWanted(IZQUnknown* csbBoss) {
    std::erase_if(AllWanted(), [&](auto& entry) { return entry.first == csbBoss; });
}

// Entries are found by pointer, so each boss has to be named by the same one: its controlling
// unknown, or the object itself when it has none. The result is uncounted.
IZQUnknown* BossOfObject(IZQUnknown* object) {
    InterfacePtr<IZQUnknown> boss(object, IID_ICONTROLLINGUNKNOWN);
    return boss ? boss.get() : object;
}

// The part of a concrete selection that follows undo: it knows its manager
// (set by the CSB's Init) and records itself before each change.
template <typename Interface>
class RecordedSelectionPart : public CZQUnknown<Interface>, public HostAllocated {
public:
    using CZQUnknown<Interface>::CZQUnknown;
    // The database's records and pending actions name the CSB by a plain pointer, so they have to
    // go before it does.
    ~RecordedSelectionPart() override { Forget(); }

protected:
    IDataBase* DataBase() const { return fManager ? fManager->GetDataBase() : nullptr; }
    void Link(ISelectionManager* manager) {
        // Has to come before the assignment: Forget finds the database to clear through the old
        // manager.
        if (manager != fManager) Forget();
        fManager = manager;
    }
    void Record(ImplementationID impl, ImplStreamStateProc stream) {
        IDataBase* db = DataBase();
        // A part without a manager, such as one in a snapshot, has no database here and so records
        // nothing.
        if (!db || !IsLiveDatabase(db) || fRestoring) return;
        Database::From(db)->RecordView(this->fBoss, this, impl, stream);
    }
    void Forget() {
        IDataBase* db = DataBase();
        IZQUnknown* boss = BossOfObject(this->fBoss);
        // Done before the database is tested, so that the entry goes even when the database is no
        // longer live.
        ForgetWanted(boss);
        if (!db || !IsLiveDatabase(db)) return;
        Database::From(db)->ForgetView(boss, UIDRef::gNull);
        // A RestoreSelectionAction holds the boss uncounted; left registered, it would run on a
        // destroyed object.
        Database::From(db)->DropSecondPhase(boss);
    }
    ISelectionManager* fManager = nullptr;  // uncounted: set while the CSB lives
    bool fRestoring = false;
};

// The items are kept in selection order with an index beside them, so that
// selecting and deselecting thousands of items stays linear.
class HostLayoutTarget : public RecordedSelectionPart<ILayoutTarget> {
public:
    using RecordedSelectionPart::RecordedSelectionPart;

    // The state is recorded before the first change, as everywhere in this class. Items already
    // selected keep their place and aren't noted as added.
    void AddItems(const UIDList& items) override {
        Record();
        UseDataBase(items.GetDataBase());
        for (UID uid : items.Items())
            if (fIndex.Insert(uid)) {
                fItems.Append(uid);
                Added(uid);
            }
    }
    void RemoveItem(UID item) override {
        // An item that isn't selected leaves no trace: no record and no change.
        if (!fIndex.Contains(item)) return;
        Record();
        // Callers remove from the end of the list first: search from there.
        const auto& all = fItems.Items();
        auto it = std::find(all.rbegin(), all.rend(), item);
        // Turns the reverse position into an index. In a list of 5 with the item at 3, `rend - it`
        // is 4, and less one gives 3.
        fItems.Remove(static_cast<int32_t>(all.rend() - it) - 1);
        fIndex.Erase(item);
        Removed(item);
    }
    void RemoveAll() override {
        // The key is tested as well, because a key object can be set while the item list is empty.
        if (fItems.IsEmpty() && fKey.GetUID() == kInvalidUID) return;
        Record();
        // Notes each item as gone while the list still holds it.
        for (UID uid : fItems.Items()) Removed(uid);
        fItems.Clear();
        fIndex.Clear();
        fKey = kInvalidUIDRef;
    }
    UIDList GetItemList(int32_t, int32_t) const override { return fItems; }
    // Leaves the selection empty when the item isn't in it, rather than selecting it.
    void KeepOnly(UID item) override {
        UIDList keep(fItems.GetDataBase());
        if (fIndex.Contains(item)) keep.Append(item);
        SetItemList(keep);
    }
    void SetItemList(const UIDList& items) override {
        Record();
        // An empty list may come without a database; the current one is then kept for later items.
        UIDList unique(items.GetDataBase() ? items.GetDataBase() : fItems.GetDataBase());
        UIDSet index({&items});
        for (UID uid : items.Items())
            if (index.Insert(uid)) unique.Append(uid);
        // Old and new are compared before the members are replaced. Going from A, B to B, C notes
        // A as gone and C as new, while B causes no change.
        for (UID uid : fItems.Items())
            if (!index.Contains(uid)) Removed(uid);
        for (UID uid : unique.Items())
            if (!fIndex.Contains(uid)) Added(uid);
        // A key object that leaves the list stops being one; a key that
        // was never in it (a page's item while pages are selected) stays.
        const bool keyLeaves = fKey.GetUID() != kInvalidUID && fIndex.Contains(fKey.GetUID()) &&
                               !index.Contains(fKey.GetUID());
        fItems = std::move(unique);
        fIndex = std::move(index);
        if (keyLeaves) fKey = kInvalidUIDRef;
    }
    UIDList GetNarrowedItemList(const std::vector<uint32_t>& options) const override {
        // The second option is the class to leave out; the first isn't read. With fewer than two
        // options the whole list is returned.
        if (options.size() < 2 || !fItems.GetDataBase()) return fItems;
        UIDList narrowed(fItems.GetDataBase());
        for (UID uid : fItems.Items())
            if (fItems.GetDataBase()->GetClass(uid).Get() != options[1]) narrowed.Append(uid);
        return narrowed;
    }
    // Reports what the last ItemListChanged worked out; changes made since then don't show yet.
    // Either pointer may be null.
    void GetItemChanges(UIDList* added, UIDList* removed) const override {
        if (added) *added = fLastAdded;
        if (removed) *removed = fLastRemoved;
    }
    void SetSelectionManager(ISelectionManager* manager) override {
        Link(manager);
        // Items taken in before the link are carried over to the manager's database.
        if (IDataBase* db = DataBase()) UseDataBase(db);
    }
    bool16 IsItemSelected(UID item) const override { return fIndex.Contains(item) ? 1 : 0; }
    void ItemListChanged() override {
        fLastAdded = UIDList(fItems.GetDataBase());
        fLastRemoved = UIDList(fItems.GetDataBase());
        // Each item once, at its first change, as it came (+1) or went (-1)
        // in the end: the changes sorted by item, then the items' net
        // changes put back in the order of their first changes.
        std::vector<uint32_t> order(fChanges.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        // Being stable, the sort keeps each item's own changes in time order, so the first index
        // of a run is that item's first change.
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return fChanges[a].first.Get() < fChanges[b].first.Get(); });
        struct Net {
            uint32_t first;
            UID uid;
            int32_t net;
        };
        std::vector<Net> nets;
        for (size_t i = 0; i < order.size();) {
            const UID uid = fChanges[order[i]].first;
            Net net{order[i], uid, 0};
            // After A added, B added, A removed, A sums to 0 and is left out, while B sums to 1
            // and is reported as added.
            for (; i < order.size() && fChanges[order[i]].first == uid; ++i) net.net += fChanges[order[i]].second;
            if (net.net != 0) nets.push_back(net);
        }
        // `first` is an index into fChanges, so sorting by it restores the order in time.
        std::sort(nets.begin(), nets.end(), [](const Net& a, const Net& b) { return a.first < b.first; });
        for (const Net& net : nets) (net.net > 0 ? fLastAdded : fLastRemoved).Append(net.uid);
        // The next call starts counting from here; without this, old changes would be reported
        // again.
        fChanges.clear();
    }
    bool16 HasItems() const override { return fItems.IsEmpty() ? 0 : 1; }
    UIDRef GetKeyObject() const override { return fKey; }
    void SetKeyObject(const UIDRef& item) override {
        // Setting the same key again records nothing, so it adds nothing to undo.
        if (item == fKey) return;
        Record();
        fKey = item;
    }

    static void Stream(IZQUnknown* object, IZQStream* stream) {
        auto* self = static_cast<HostLayoutTarget*>(static_cast<ILayoutTarget*>(object));
        IDataBase* db = self->fItems.GetDataBase();
        if (stream->IsReading()) {
            // Reading doesn't touch the target itself. The values wait in WantedOf until the
            // action asked for below runs.
            UIDList items(db);
            XferList(stream, items, db);
            UID key{0};
            stream->XferReference(key);
            WantedSelection& wanted = WantedOf(BossOfObject(self->fBoss));
            wanted.items = items;
            wanted.key = key == kInvalidUID ? kInvalidUIDRef : UIDRef(db, key);
            RequestRestore(BossOfObject(self->fBoss), self->DataBase());
        } else {
            // A copy, because XferList takes a list it can change. The key follows the items, the
            // same order as in reading.
            UIDList items = self->fItems;
            XferList(stream, items, db);
            UID key = self->fKey.GetUID();
            stream->XferReference(key);
        }
    }

    // The restore: the selection's own suite takes the items (and so tells
    // the highlight and the text cache); without one, the list is set.
    void Restore(const UIDList& items, const UIDRef& key) {
        // The page target of the pages' concrete selection goes back through
        // the page selection suite.
        if (InterfacePtr<ILayoutTarget> pages(fBoss, IID_ISPREADLAYOUTTARGET); pages.get() == this) {
            // Reached only when this object is the boss's page target. The layout suite further
            // down would take its pages for page items.
            InterfacePtr<ISpreadSelectionSuite> suite(
                fManager ? static_cast<ISpreadSelectionSuite*>(fManager->QuerySuite(IID_ISPREADSELECTIONSUITE))
                         : nullptr);
            if (suite) {
                suite->SelectPages(items, ISpreadSelectionSuite::kReplace, Selection::kDontScroll);
                // Set after the pages, because the key object may depend on what is selected;
                // skipped when it is already right.
                if (key != fKey) suite->SetKeyObject(key);
                return;
            }
            SetItemList(items);
            // Assigned without asking whether it is in the list, since a key beside the selected
            // pages is allowed.
            fKey = key;
            ItemListChanged();
            return;
        }
        InterfacePtr<ILayoutSelectionSuite> suite(
            fManager ? static_cast<ILayoutSelectionSuite*>(fManager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
        if (suite) {
            suite->SelectItems(items, Selection::kReplace, Selection::kDontScroll, 0);
            if (key != fKey) suite->SetKeyObject(key);
        } else {
            SetItemList(items);
            // Here a key object has to be one of the restored items; any other is dropped.
            fKey = key.GetUID() != kInvalidUID && fIndex.Contains(key.GetUID()) ? key : kInvalidUIDRef;
            // Setting the list directly bypasses the suite, so the added and removed items have to
            // be worked out here.
            ItemListChanged();
        }
    }

private:
    // Names this class's implementation and Stream function, which the database needs to write the
    // state and to read it back.
    void Record() { RecordedSelectionPart::Record(kHostLayoutTargetImpl, &HostLayoutTarget::Stream); }
    // Lists made before the database was known take it on.
    void UseDataBase(IDataBase* db) {
        // Rebuilds the list with the same UIDs under the new database. The index holds bare UIDs
        // and needs no change.
        if (!db || fItems.GetDataBase() == db) return;
        UIDList moved(db);
        for (UID uid : fItems.Items()) moved.Append(uid);
        fItems = std::move(moved);
    }
    // Only notes the change. The callers update fItems and fIndex themselves.
    void Added(UID uid) {
        fChanges.emplace_back(uid, 1);
    }
    void Removed(UID uid) {
        fChanges.emplace_back(uid, -1);
        // An item that is removed can't remain the key object.
        if (fKey.GetUID() == uid) fKey = kInvalidUIDRef;
    }

    UIDList fItems;
    UIDSet fIndex;
    UIDRef fKey;
    // Since the last ItemListChanged: each change in order, an item that
    // came (+1) or went (-1).
    std::vector<std::pair<UID, int32_t>> fChanges;
    UIDList fLastAdded, fLastRemoved;  // of the last change
};

// Every anchor of the item's paths.
std::vector<PointSelector> AllAnchors(const UIDRef& item) {
    std::vector<PointSelector> anchors;
    // An item without path geometry has no anchors and gives an empty result.
    InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
    if (!geometry) return anchors;
    for (int32_t path = 0; path < geometry->GetNumPaths(); ++path)
        for (int32_t point = 0; point < geometry->GetNumPoints(path); ++point)
            anchors.push_back({path, point, PointSelector::kAnchorPoint, 0});
    return anchors;
}

class HostPathPointSelection : public RecordedSelectionPart<IPathPointSelection> {
public:
    using RecordedSelectionPart::RecordedSelectionPart;

    void SetPathSelectionMode(bool16 mode) override {
        // Compares truth values, so switching from 1 to another nonzero mode isn't a change and
        // records nothing.
        if ((mode != 0) == fMode) return;
        Record();
        fMode = mode != 0;
    }
    bool16 GetPathSelectionMode() const override { return fMode ? 1 : 0; }

    ErrorCode SelectPathSelectionList(const PathSelectionList& list) override {
        Record();
        for (int32_t i = 0; i < list.Length(); ++i) {
            UIDRef item(list.GetDataBase(), list.GetItemList().At(i));
            // Items without path geometry are skipped without an error, and the call still
            // succeeds.
            if (!TakesNoPoints(item)) Points(item).Add(item, list.GetComponentList(i));
        }
        return kSuccess;
    }
    ErrorCode SelectAllPoints(const UIDList& items) override {
        Record();
        // An item without anchors gets no entry, since Add ignores an empty set.
        for (int32_t i = 0; i < items.Length(); ++i) Points(items.GetRef(i)).Add(items.GetRef(i), AllAnchors(items.GetRef(i)));
        return kSuccess;
    }
    ErrorCode ReplacePathSelection(const PathSelectionList& list) override {
        Record();
        // Starts an empty list on the new list's database, or on the current one when the new list
        // has none. The points are then added as in an ordinary selection.
        fList = PathSelectionList(list.GetDataBase() ? list.GetDataBase() : fList.GetDataBase());
        return SelectPathSelectionList(list);
    }
    ErrorCode ReplaceByItems(const UIDList& items) override {
        Record();
        fList = PathSelectionList(items.GetDataBase());
        return SelectAllPoints(items);
    }
    ErrorCode SelectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points) override {
        if (TakesNoPoints(item)) return kSuccess;
        Record();
        Points(item).Add(item, points);
        return kSuccess;
    }
    ErrorCode DeselectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points) override {
        // An item whose last selected point goes leaves the list altogether.
        Record();
        fList.Remove(item.GetUID(), points);
        return kSuccess;
    }
    ErrorCode DeselectPointsOfItems(const UIDList& items) override {
        Record();
        for (UID uid : items.Items()) fList.RemoveItem(uid);
        return kSuccess;
    }
    ErrorCode DeselectAll() override {
        // With no points selected there is nothing to bring back, so nothing is recorded.
        if (fList.IsEmpty()) return kSuccess;
        Record();
        fList.Clear();
        return kSuccess;
    }
    bool16 IsEmpty() const override { return fList.IsEmpty() ? 1 : 0; }
    bool16 HasSelectedPoints(const UIDRef& item) const override {
        return fList.GetSelectors(item.GetUID()).empty() ? 0 : 1;
    }
    bool16 IsPointSelected(const UIDRef& item, const PointSelector& point) const override {
        return fList.Contains(item.GetUID(), point) ? 1 : 0;
    }
    void GetItemsWithSelectedPoints(UIDList* items) const override {
        if (!items) return;
        fList.GetItemList(items);
        // An empty selection may have no database of its own yet; the caller then gets the
        // manager's.
        if (!items->GetDataBase()) *items = UIDList(DataBase());
    }
    void GetSelectedPoints(const UIDRef& item, std::vector<PointSelector>* points) const override {
        if (points) *points = fList.GetSelectors(item.GetUID());
    }
    // Points at the live list, which later calls change. The caller doesn't own it.
    const PathSelectionList* GetPathSelectionList() const override { return &fList; }
    bool16 IsItemPathSelected(const UIDRef& item) const override {
        const std::vector<PointSelector> all = AllAnchors(item);
        // Without this test an item without anchors would pass the loop and count as fully
        // selected.
        if (all.empty()) return 0;
        for (const PointSelector& anchor : all)
            if (!fList.Contains(item.GetUID(), anchor)) return 0;
        return 1;
    }
    bool16 IsAnchorSelected(const UIDRef& item, int32_t point) const override {
        // The path isn't compared, so the point number matches on whichever path it is selected.
        for (const PointSelector& s : fList.GetSelectors(item.GetUID()))
            if (s.point == point && s.kind == PointSelector::kAnchorPoint) return 1;
        return 0;
    }
    bool16 TakesNoPoints(const UIDRef& item) const override {
        InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
        return geometry ? 0 : 1;
    }
    void SetSelectionManager(ISelectionManager* manager) override { Link(manager); }

    static void Stream(IZQUnknown* object, IZQStream* stream) {
        auto* self = static_cast<HostPathPointSelection*>(static_cast<IPathPointSelection*>(object));
        // A selection that has held no points yet may lack a database, so the manager's is used.
        IDataBase* db = self->fList.GetDataBase() ? self->fList.GetDataBase() : self->DataBase();
        bool16 mode = self->fMode ? 1 : 0;
        // The layout is the mode, the items, and then for each item a count and its points.
        // Reading and writing share these lines, so a change to the order applies to both.
        stream->XferBool(mode);
        UIDList items = self->fList.GetItemList();
        XferList(stream, items, db);
        PathSelectionList list(db);
        for (int32_t i = 0; i < items.Length(); ++i) {
            std::vector<PointSelector> points = stream->IsReading() ? std::vector<PointSelector>{}
                                                                    : self->fList.GetComponentList(i);
            int32_t count = static_cast<int32_t>(points.size());
            stream->XferInt32(count);
            // A negative count is read as no points rather than turned into a huge size.
            if (stream->IsReading()) points.resize(static_cast<size_t>(std::max(count, 0)));
            for (PointSelector& s : points) {
                stream->XferInt32(s.path);
                stream->XferInt32(s.point);
                stream->XferInt32(s.kind);
                stream->XferInt32(s.extra);
            }
            // Add sorts the points again, so the restored list keeps the order that Contains
            // needs. In writing, the list is built but not used.
            list.Add(items.At(i), points);
        }
        if (stream->IsReading()) {
            // The mode takes effect at once; the points wait for the action, because they are
            // given back through a suite.
            self->fMode = mode != 0;
            WantedOf(BossOfObject(self->fBoss)).points = list;
            RequestRestore(BossOfObject(self->fBoss), self->DataBase());
        }
    }

    void Restore(const PathSelectionList& list) {
        InterfacePtr<IPathSelectionSuite> suite(
            fManager ? static_cast<IPathSelectionSuite*>(fManager->QuerySuite(IID_IPATHSELECTIONSUITE)) : nullptr);
        // The suite goes through the selection's usual path; the direct assignment serves a CSB
        // that has no such suite.
        if (suite) suite->ReplacePathSelection(list, 0);
        else fList = list;
    }

private:
    void Record() { RecordedSelectionPart::Record(kHostPathPointSelectionImpl, &HostPathPointSelection::Stream); }
    PathSelectionList& Points(const UIDRef& item) {
        // Only an empty list without a database takes on the item's; a list already bound to one
        // keeps it.
        if (!fList.GetDataBase() && fList.IsEmpty()) fList = PathSelectionList(item.GetDataBase());
        return fList;
    }

    bool fMode = false;
    PathSelectionList fList;
};

// Gives one CSB its items and points back after undo or redo, from the entry that the Stream
// functions left under the same boss.
class RestoreSelectionAction final : public ISecondPhaseUndoRedo {
public:
    explicit RestoreSelectionAction(IZQUnknown* csbBoss) : fBoss(csbBoss) {}
    void Run() override {
        // Copied out before the entry is erased, since WantedOf gives a reference into the vector.
        // The entry is gone before the suites run, so what they do can't meet it again.
        WantedSelection wanted = WantedOf(fBoss);
        ForgetWanted(fBoss);
        InterfacePtr<ILayoutTarget> items(fBoss, IID_ILAYOUTTARGET);
        // Looked up only when the CSB has no layout target, so a CSB with both is restored through
        // the first.
        InterfacePtr<ILayoutTarget> pages(items ? nullptr : fBoss, IID_ISPREADLAYOUTTARGET);
        ILayoutTarget* target = items ? items.get() : pages.get();
        // The cast gives null for a target of another class, and `items` is unset when only the
        // points were recorded. In both cases this half is skipped.
        if (auto* host = dynamic_cast<HostLayoutTarget*>(target); host && wanted.items)
            host->Restore(*wanted.items, wanted.key);
        InterfacePtr<IPathPointSelection> points(fBoss, IID_IPATHPOINTSELECTION);
        if (auto* host = dynamic_cast<HostPathPointSelection*>(points.get()); host && wanted.points)
            host->Restore(*wanted.points);
    }

private:
    IZQUnknown* fBoss;  // the CSB; the action is dropped when it goes
};

void RequestRestore(IZQUnknown* csbBoss, IDataBase* database) {
    // Without a live database there is nobody to run the action, so the wanted entry stays until
    // the CSB is restored or forgets it.
    if (!database || !IsLiveDatabase(database)) return;
    Database::From(database)->RegisterSecondPhase(csbBoss, boost::shared_ptr<ISecondPhaseUndoRedo>(
                                                              new RestoreSelectionAction(csbBoss)));
}

// Registers the implementations only and adds them to no boss, which is why the parameter has no
// name.
void Contribute(HostBossContribution&) {
    RegisterHostImplementation<HostLayoutTarget>(kHostLayoutTargetImpl);
    RegisterHostImplementation<HostPathPointSelection>(kHostPathPointSelectionImpl);
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
