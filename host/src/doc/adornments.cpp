// The adornment list of page items and the hit-test preferences.
#include <algorithm>
#include <map>

#include "../om/value_data.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/adornments.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Merges the adornments that modules declare for a whole item class with those added to or removed
// from a single item. Declarations sit in one shared map keyed by plugin ID, while each item's own
// additions and removals sit in its list object. GetAdornments combines the two anew on each call,
// so a late declaration shows up without touching the items. Adding, removing and declaring all
// raise one shared revision number, which a reader can compare to notice a change. The hit-test
// preference is a separate boolean on the session and document workspaces.
struct Entry {
    ClassID adornment;
    int32 drawOrder;
};

} // namespace
uint64_t gAdornmentListsRevision = 0;
// The adornments modules declare per item class, by module.
std::map<uint32_t, std::vector<qvh::ItemAdornment>>& Declared() {
    // Made on first use and never deleted, so it is there for static initialisers and for calls
    // during exit, whatever the order of modules.
    static auto* declared = new std::map<uint32_t, std::vector<qvh::ItemAdornment>>();
    return *declared;
}
namespace {

// The list lives with the item's boss, which lives as long as the item does
// in its database.
class PageItemAdornmentList final : public CZQUnknown<IPageItemAdornmentList>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void AddAdornment(ClassID adornmentClass, int32 drawOrder) override {
        ++gAdornmentListsRevision;
        // Dropping the old entry first keeps one entry per class: adding again with another draw
        // order moves the adornment, and puts it last.
        RemoveOwn(adornmentClass);
        fHidden.erase(std::remove(fHidden.begin(), fHidden.end(), adornmentClass), fHidden.end());
        fList.push_back({adornmentClass, drawOrder});
    }
    void RemoveAdornment(ClassID adornmentClass) override {
        ++gAdornmentListsRevision;
        RemoveOwn(adornmentClass);
        // The class is hidden even when nothing declares it yet, so a later declaration stays
        // hidden on this item until AddAdornment lifts it.
        if (std::find(fHidden.begin(), fHidden.end(), adornmentClass) == fHidden.end())
            fHidden.push_back(adornmentClass);
    }
    std::vector<ClassID> GetAdornments(int32 drawOrder) const override {
        std::vector<ClassID> out;
        const ClassID itemClass = ::GetClass(const_cast<PageItemAdornmentList*>(this));
        // A declared class passes when it is not hidden, not already taken from another plugin,
        // and not in the item's own list at any draw order. Declared at 1 but added by the item at
        // 2, it appears under 2 only.
        auto shown = [&](ClassID c) {
            return std::find(fHidden.begin(), fHidden.end(), c) == fHidden.end() &&
                   std::find(out.begin(), out.end(), c) == out.end() &&
                   std::none_of(fList.begin(), fList.end(), [&](const Entry& e) { return e.adornment == c; });
        };
        // Declared adornments come first, by ascending plugin ID, then the item's own in the order
        // they were added.
        for (const auto& [plugin, declared] : Declared())
            for (const qvh::ItemAdornment& d : declared)
                if (d.itemClass == itemClass && d.drawOrder == drawOrder && shown(d.adornment))
                    out.push_back(d.adornment);
        for (const Entry& e : fList)
            if (e.drawOrder == drawOrder) out.push_back(e.adornment);
        return out;
    }
    IAdornmentShape* QueryAdornment(ClassID adornmentClass) const override {
        return static_cast<IAdornmentShape*>(CreateObject(adornmentClass, IID_IADORNMENTSHAPE));
    }

private:
    void RemoveOwn(ClassID adornmentClass) {
        fList.erase(std::remove_if(fList.begin(), fList.end(),
                                   [&](const Entry& e) { return e.adornment == adornmentClass; }),
                    fList.end());
    }
    std::vector<Entry> fList;
    std::vector<ClassID> fHidden;  // declared classes removed from this item
};

class HitTestPrefs final : public BooleanPreference<IHitTestPrefs> {
public:
    using BooleanPreference::BooleanPreference;
    bool16 GetAdornmentHitTesting() const override { return Value(); }
    void SetAdornmentHitTesting(bool16 on) override { SetOn(on); }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<PageItemAdornmentList>(kPageItemAdornmentListImpl);
    RegisterHostImplementation<HitTestPrefs>(kHitTestPrefsImpl);
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kGroupItemBoss,
                      kImageFrameBoss, kImageItemBoss, kTextFrameBoss, kGuideItemBoss})
        all.addIns.push_back({c, {{IID_IPAGEITEMADORNMENTLIST, kPageItemAdornmentListImpl}}});
    all.addIns.push_back({kSessionWorkspaceBoss, {{IID_IHITTESTPREFS, kHitTestPrefsImpl}}});
    all.addIns.push_back({kDocWorkspaceBoss, {{IID_IHITTESTPREFS, kHitTestPrefsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

void qvh::RegisterItemAdornments(PluginID plugin, const std::vector<ItemAdornment>& adornments) {
    ++qvh::detail::gAdornmentListsRevision;
    auto& declared = qvh::detail::Declared();
    // A call replaces the plugin's earlier declarations as a whole; an empty list withdraws them.
    if (adornments.empty()) declared.erase(plugin.Get());
    else declared[plugin.Get()] = adornments;
}

uint64_t qvh::AdornmentListsRevision() { return qvh::detail::gAdornmentListsRevision; }
