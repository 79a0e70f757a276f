#pragma once
// The text focuses of the layout selection's text frames (see ILayoutTextCache).
#include <unordered_map>
#include <vector>

#include "doc/uid_set.h"
#include "runtime/alloc.h"
#include "selection/textcache/ILayoutTextCache.h"

class ITextContainer;
class ITextSelectionTarget;

class LayoutTextCache : public CZQUnknown<ILayoutTextCache>, public qvh::HostAllocated {
public:
    explicit LayoutTextCache(IZQUnknown* boss);
    ~LayoutTextCache() override;

    void Rebuild() override;
    void RefreshItems(const UIDList& items) override;
    void Clear() override;
    ITextFocus* GetTextAt(uint32_t index) override;
    void RemoveFocusesOfModel(IZQUnknown* model) override;
    int32_t CountEntries() const override { return static_cast<int32_t>(fEntries.size()); }
    int32_t CountFocuses() const override;

private:
    using Focuses = std::vector<ITextSelectionTarget*>;  // one reference each
    struct Entry {
        UID item;
        Focuses* focuses;  // owned
    };

    Entry* Find(UID item);
    Focuses* MakeFocuses(const UIDRef& item);
    ITextSelectionTarget* MakeFocus(ITextContainer* container);
    static bool MergeFocuses(Entry& entry, const Focuses* made);
    bool AddItem(const UIDRef& item);
    static bool DeleteFocuses(Focuses& focuses);
    static void DeleteFocus(ITextSelectionTarget* focus);
    static void Free(Focuses* focuses);
    void Erase(UID item);
    // Erases the entries of `items` in one pass over the rest (a deselect
    // of thousands of text frames erases each from anywhere in the list).
    void EraseAll(const UIDSet& items);
    void Reindex();

    std::vector<Entry> fEntries;
    std::unordered_map<UID, size_t> fIndex;  // item -> its entry's position
};
