// The item context of a press and its snap-to, made by the snap-to utilities.
#include "widgets/snap_to.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "widgets/control_view.h"

namespace {

// Makes, for a view and a point, a context object that remembers both, and gives out the snap-to
// that belongs to it. SnapToUtils creates the context boss and fills it through Set; QuerySnapTo
// then asks that same boss for its ISnapTo, so context and snap-to share one object. The snap-to
// hands each point back as it came. ContributeSnapTo registers the implementations and the boss
// that joins context and snap-to.
class ItemContext final : public CZQUnknown<IItemContext>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IControlView* GetView() const override { return fView; }
    ZQPoint GetPoint() const override { return fPoint; }
    bool16 IsForCreation() const override { return fCreation; }
    // The view is borrowed: a context lives no longer than the press in its view.
    void Set(IControlView* view, const ZQPoint& where, bool16 creation) {
        fView = view;
        fPoint = where;
        fCreation = creation;
    }

private:
    IControlView* fView = nullptr;
    ZQPoint fPoint{0, 0};
    bool16 fCreation = 0;
};

class SnapTo final : public CZQUnknown<ISnapTo>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQPoint SnapPoint(const ZQPoint& where) override { return where; }
    // A nonzero value is stored as 1, so IsSnappingEnabled answers only 0 or 1.
    void EnableSnapping(bool16 enable) override { fEnabled = enable ? 1 : 0; }
    bool16 IsSnappingEnabled() const override { return fEnabled; }

private:
    bool16 fEnabled = 1;
};

class SnapToUtils final : public CZQUnknown<ISnapToUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IItemContext* QueryCreationItemContext(IControlView* view, const ZQPoint& where) override {
        return Make(view, where, 1);
    }
    IItemContext* QueryItemContext(IControlView* view, const ZQPoint& where) override { return Make(view, where, 0); }
    ISnapTo* QuerySnapTo(IItemContext* context) override {
        return context ? static_cast<ISnapTo*>(context->QueryInterface(IID_ISNAPTO)) : nullptr;
    }

private:
    static IItemContext* Make(IControlView* view, const ZQPoint& where, bool16 creation) {
        // Without a view no boss is created and the caller gets nil.
        if (!view) return nullptr;
        IItemContext* context = CreateObject2<IItemContext>(kHostItemContextBoss);
        // Set is not part of IItemContext, so the cast reaches it through the concrete class. It
        // must run before the context is handed out, as a fresh one has no view and the point 0,
        // 0.
        if (auto* own = dynamic_cast<ItemContext*>(context)) own->Set(view, where, creation);
        return context;
    }
};

void ContributeSnapTo(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<ItemContext>(kHostItemContextImpl);
    RegisterHostImplementation<SnapTo>(kHostSnapToImpl);
    RegisterHostImplementation<SnapToUtils>(kHostSnapToUtilsImpl);
    // Both interfaces must stay on this boss: QuerySnapTo finds the snap-to by querying the
    // context.
    contribution.bosses.push_back({kHostItemContextBoss,
                                   std::nullopt,
                                   {{IID_IITEMCONTEXT, kHostItemContextImpl}, {IID_ISNAPTO, kHostSnapToImpl}},
                                   "ItemContextBoss"});
    contribution.addIns.push_back({kUtilsBoss, {{IID_ISNAPTOUTILS, kHostSnapToUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gSnapTo(&ContributeSnapTo);

} // namespace
