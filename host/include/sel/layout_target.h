#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What a layout concrete selection holds: the selected page items with the
// key object (ILayoutTarget, 383) and the selected path points
// (IPathPointSelection, 118788). The host implements both; a snapshot boss
// carries them too, to keep a saved selection.
//
// On a CSB linked to its abstract selection, every change of the items
// or of the points is recorded in the step being recorded on the selection's
// database: undo and redo give the selection back as it was, through the
// abstract selection's layout selection suite (so the highlight and the text
// cache follow as after any other change).
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "sel/selection_ids.h"

class ISelectionManager;

class ILayoutTarget : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTTARGET;
    virtual void AddItems(const UIDList& items) = 0;   // those not in it yet, at the end
    virtual void RemoveItem(UID item) = 0;
    virtual void RemoveAll() = 0;
    // The selected items in selection order. Host choice: both options
    // answer the whole list (callers pass (0, 0) or (1, 0)).
    virtual UIDList GetItemList(int32_t option1 = 0, int32_t option2 = 0) const = 0;
    virtual void KeepOnly(UID item) = 0;              // every other item leaves
    virtual void SetItemList(const UIDList& items) = 0;  // duplicates dropped
    // The list narrowed by an option record (host choice: the items
    // whose class is not the record's second word).
    virtual UIDList GetNarrowedItemList(const std::vector<uint32_t>& options) const = 0;
    // The items the last change added and removed (the change that the
    // last ItemListChanged closed).
    virtual void GetItemChanges(UIDList* added, UIDList* removed) const = 0;
    virtual void SetSelectionManager(ISelectionManager* manager) = 0;
    virtual bool16 IsItemSelected(UID item) const = 0;
    // Closes the change: what was added and removed since the last call
    // becomes what GetItemChanges answers.
    virtual void ItemListChanged() = 0;
    virtual bool16 HasItems() const = 0;
    virtual UIDRef GetKeyObject() const = 0;          // kInvalidUIDRef when none
    // kInvalidUIDRef clears it. An item that leaves the target stops
    // being the key object.
    virtual void SetKeyObject(const UIDRef& item) = 0;
};

// One selected part of a path, or a handle (a negative path index names the
// handle kind): the path, the point (or handle) index, the kind, and a fourth
// value carried along unchanged.
struct PointSelector {
    enum Kind : int32_t { kAnchorPoint = 1, kSegment = 4 };
    int32_t path = -1;
    int32_t point = -1;
    int32_t kind = kAnchorPoint;
    int32_t extra = 0;
    friend constexpr bool operator==(const PointSelector&, const PointSelector&) = default;
    // Path selections order their selectors by path, then point (then kind).
    friend constexpr bool operator<(const PointSelector& a, const PointSelector& b) {
        if (a.path != b.path) return a.path < b.path;
        if (a.point != b.point) return a.point < b.point;
        return a.kind < b.kind;
    }
};

// A path-point selection in one database: items, each with its sorted selectors.
class PathSelectionList {
public:
    PathSelectionList() = default;
    explicit PathSelectionList(IDataBase* database) : fDataBase(database) {}
    IDataBase* GetDataBase() const { return fDataBase; }
    // Adds the selectors to the item's (merged, sorted, without repeats); an
    // item with no selector is not kept.
    void Add(const UIDRef& item, const std::vector<PointSelector>& selectors);
    void Add(UID item, const std::vector<PointSelector>& selectors) { Add(UIDRef(fDataBase, item), selectors); }
    // Removes the selectors from the item's; an item left without any goes.
    void Remove(UID item, const std::vector<PointSelector>& selectors);
    void RemoveItem(UID item);
    void Clear() { fEntries.clear(); }
    // The items, in the order they were first added.
    void GetItemList(UIDList* items) const;
    UIDList GetItemList() const;
    // The selectors of the item at `index` of GetItemList.
    const std::vector<PointSelector>& GetComponentList(int32_t index) const { return fEntries.at(index).second; }
    // The selectors of `item` (empty when it has none).
    std::vector<PointSelector> GetSelectors(UID item) const;
    bool IsEmpty() const { return fEntries.empty(); }
    int32_t Length() const { return static_cast<int32_t>(fEntries.size()); }
    bool Contains(UID item, const PointSelector& selector) const;
    bool operator==(const PathSelectionList& other) const {
        return fDataBase == other.fDataBase && fEntries == other.fEntries;
    }

private:
    IDataBase* fDataBase = nullptr;
    std::vector<std::pair<UID, std::vector<PointSelector>>> fEntries;
};

// 118788: the selected path points and the path-selection mode (direct
// selection). Items are named by reference; only items with path geometry
// (IPathGeometry) take points.
class IPathPointSelection : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHPOINTSELECTION;
    virtual void SetPathSelectionMode(bool16 mode) = 0;
    virtual bool16 GetPathSelectionMode() const = 0;
    virtual ErrorCode SelectPathSelectionList(const PathSelectionList& list) = 0;  // added
    virtual ErrorCode SelectAllPoints(const UIDList& items) = 0;       // every anchor, added
    virtual ErrorCode ReplacePathSelection(const PathSelectionList& list) = 0;
    virtual ErrorCode ReplaceByItems(const UIDList& items) = 0;        // every anchor of the items
    virtual ErrorCode SelectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points) = 0;
    virtual ErrorCode DeselectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points) = 0;
    virtual ErrorCode DeselectPointsOfItems(const UIDList& items) = 0;
    virtual ErrorCode DeselectAll() = 0;
    virtual bool16 IsEmpty() const = 0;
    virtual bool16 HasSelectedPoints(const UIDRef& item) const = 0;
    virtual bool16 IsPointSelected(const UIDRef& item, const PointSelector& point) const = 0;
    virtual void GetItemsWithSelectedPoints(UIDList* items) const = 0;
    virtual void GetSelectedPoints(const UIDRef& item, std::vector<PointSelector>* points) const = 0;
    virtual const PathSelectionList* GetPathSelectionList() const = 0;
    // Whether the item is selected as a whole path: every anchor of
    // every one of its paths is selected (false for an item without paths).
    virtual bool16 IsItemPathSelected(const UIDRef& item) const = 0;
    // Whether anchor `point` of the item (any path) is selected.
    virtual bool16 IsAnchorSelected(const UIDRef& item, int32_t point) const = 0;
    // Whether the item takes no points (it has no path geometry).
    virtual bool16 TakesNoPoints(const UIDRef& item) const = 0;
    virtual void SetSelectionManager(ISelectionManager* manager) = 0;
};
QVHOST_PUBLIC_END
