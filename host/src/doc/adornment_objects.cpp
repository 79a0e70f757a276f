// The adornment-object services (doc/adornment_objects.h).
#include "doc/adornment_objects.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/alloc.h"

namespace {

// Provides the adornment-object services in a form that tests can read back. A document remembers
// its current object, hit testing never finds one, and activations and clicks are merely recorded.
// The registrar puts the current object on the document boss and the other services on the utils
// boss. The functions at the end reach those services through Utils and read or empty their
// records.
class CurrentAdornmentObject final : public CZQUnknown<ICurrentAdornmentObject>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetCurrentObject(UID object) override { fObject = object; }
    UID GetCurrentObject() const override { return fObject; }

private:
    UID fObject = kInvalidUID;
};

// No document of this host holds an adornment object.
class AdornmentObjectHitTest final : public CZQUnknown<IAdornmentObjectHitTest>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 HitTest(UID* object, IControlView*, const ZQPoint&, UID* pageItem) override {
        // Both outputs are set on a miss too, so the caller never reads a stale UID. Either
        // pointer may be null.
        if (object) *object = kInvalidUID;
        if (pageItem) *pageItem = kInvalidUID;
        return 0;
    }
};

class AdornmentObjectActivation final : public CZQUnknown<IAdornmentObjectActivation>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Recorded in order of arrival, repeats included, until Clear empties the list.
    void ObjectActivated(const UIDRef& object) override { fActivations.push_back(object); }
    std::vector<UIDRef> fActivations;
};

// One body for two services. The number makes each instantiation a type of its own, so
// dynamic_cast can tell them apart, and it is stored in every click to show which service took it.
template <uint32_t kService>
class AdornmentClickHandler final : public CZQUnknown<IAdornmentClickHandler>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void HandleClick(ILayoutSelectionSuite*, const UIDRef& item, bool16 shift, bool16 option) override {
        // The selection suite is not recorded; the item and the two modifier flags are.
        fClicks.push_back({ZQIID{kService}, item, shift, option});
    }
    std::vector<qvh::AdornmentObjects::Click> fClicks;
};
using ClickHandler = AdornmentClickHandler<139060>;
using ClickHandlerAlt = AdornmentClickHandler<83250>;

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<CurrentAdornmentObject>(kCurrentAdornmentObjectImpl);
    qvh::detail::RegisterHostImplementation<AdornmentObjectHitTest>(kAdornmentObjectHitTestImpl);
    qvh::detail::RegisterHostImplementation<AdornmentObjectActivation>(kAdornmentObjectActivationImpl);
    qvh::detail::RegisterHostImplementation<ClickHandler>(kAdornmentClickHandlerImpl);
    qvh::detail::RegisterHostImplementation<ClickHandlerAlt>(kAdornmentClickHandlerAltImpl);
    // Being on the document boss, the current object is kept per document, whereas the records
    // below are shared by all documents.
    all.addIns.push_back({kDocBoss, {{IID_ICURRENTADORNMENTOBJECT, kCurrentAdornmentObjectImpl}}});
    all.addIns.push_back({kUtilsBoss,
                          {{IID_IADORNMENTOBJECTHITTEST, kAdornmentObjectHitTestImpl},
                           {IID_IADORNMENTOBJECTACTIVATION, kAdornmentObjectActivationImpl},
                           {IID_IADORNMENTCLICKHANDLER, kAdornmentClickHandlerImpl},
                           {IID_IADORNMENTCLICKHANDLERALT, kAdornmentClickHandlerAltImpl}}});
}
qvh::detail::HostBossContributorRegistrar gAdornmentObjects(&Contribute);

} // namespace

std::vector<qvh::AdornmentObjects::Click> qvh::AdornmentObjects::Clicks() {
    std::vector<Click> clicks;
    // Clicks are grouped by service, not sorted by time: if the first service gets A, the second B
    // and the first C, the result is A, C, B.
    for (ZQIID iid : {IID_IADORNMENTCLICKHANDLER, IID_IADORNMENTCLICKHANDLERALT}) {
        Utils<IAdornmentClickHandler> handler(iid);
        auto* a = dynamic_cast<ClickHandler*>(handler.get());
        auto* b = dynamic_cast<ClickHandlerAlt*>(handler.get());
        // As one branch is a temporary, the whole expression yields a copy, which the const
        // reference keeps alive to the end of the loop body. A service that is neither type adds
        // nothing.
        const auto& more = a ? a->fClicks : b ? b->fClicks : std::vector<Click>{};
        clicks.insert(clicks.end(), more.begin(), more.end());
    }
    return clicks;
}

std::vector<UIDRef> qvh::AdornmentObjects::Activations() {
    Utils<IAdornmentObjectActivation> service;
    auto* host = dynamic_cast<AdornmentObjectActivation*>(service.get());
    // Returned by value, so later activations or a Clear do not change what the caller holds.
    return host ? host->fActivations : std::vector<UIDRef>{};
}

// Empties the click and activation records only; a document's current object stays set. Since the
// services outlive a single test, call this before counting.
void qvh::AdornmentObjects::Clear() {
    for (ZQIID iid : {IID_IADORNMENTCLICKHANDLER, IID_IADORNMENTCLICKHANDLERALT}) {
        Utils<IAdornmentClickHandler> handler(iid);
        if (auto* a = dynamic_cast<ClickHandler*>(handler.get())) a->fClicks.clear();
        if (auto* b = dynamic_cast<ClickHandlerAlt*>(handler.get())) b->fClicks.clear();
    }
    Utils<IAdornmentObjectActivation> service;
    if (auto* host = dynamic_cast<AdornmentObjectActivation*>(service.get())) host->fActivations.clear();
}
