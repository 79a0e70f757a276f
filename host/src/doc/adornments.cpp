// The adornment list of page items and the hit-test preferences.
#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/adornments.h"
#include "doc/form_fields.h"
#include "doc/page_item.h"
#include "doc/item_drawing_cache.h"
#include "doc/item_shape.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

struct Entry {
    ClassID adornment;
    int32 drawOrder;
};

// The list lives with the item's boss, which lives as long as the item does
// in its database.
class PageItemAdornmentList final : public CZQUnknown<IPageItemAdornmentList>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void AddAdornment(ClassID adornmentClass, int32 drawOrder) override {
        RemoveAdornment(adornmentClass);
        fList.push_back({adornmentClass, drawOrder});
    }
    void RemoveAdornment(ClassID adornmentClass) override {
        fList.erase(std::remove_if(fList.begin(), fList.end(),
                                   [&](const Entry& e) { return e.adornment == adornmentClass; }),
                    fList.end());
    }
    std::vector<ClassID> GetAdornments(int32 drawOrder) const override {
        std::vector<ClassID> out;
        // The host's own: a locked item carries its lock, a form field its
        // missing-font warning, for as long as it is one (undo included).
        if (drawOrder == kAdornmentOrderOverItem) {
            InterfacePtr<IPageItemData> data(fBoss, IID_IPAGEITEMDATA);
            InterfacePtr<IFormFieldData> field(fBoss, IID_IFORMFIELDDATA);
            if (data && data->IsLocked()) out.push_back(kLockAdornmentBoss);
            if (field && field->IsFormField()) out.push_back(kFormFieldMissingFontAdornmentBoss);
        }
        for (const Entry& e : fList)
            if (e.drawOrder == drawOrder && std::find(out.begin(), out.end(), e.adornment) == out.end())
                out.push_back(e.adornment);
        return out;
    }
    IAdornmentShape* QueryAdornment(ClassID adornmentClass) const override {
        return static_cast<IAdornmentShape*>(CreateObject(adornmentClass, IID_IADORNMENTSHAPE));
    }

private:
    std::vector<Entry> fList;
};

class HitTestPrefs final : public CZQUnknown<IHitTestPrefs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 GetAdornmentHitTesting() const override { return fOn; }
    void SetAdornmentHitTesting(bool16 on) override { fOn = on ? 1 : 0; }

private:
    bool16 fOn = 1;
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

void InvalidateShapeDrawingCache(IShape* shape) {
    InterfacePtr<IItemDrawingCache> cache(shape, IID_IITEMDRAWINGCACHE);
    if (cache) cache->Invalidate();
}
