// The application's pointer notices: counted.
#include "session/pointer_activity.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "session/application.h"

namespace qvh::detail {
namespace {

class HostPointerActivity final : public CZQUnknown<IPointerActivity>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void PointerMoved() override { ++fCounts.moved; }
    void PointerStill() override { ++fCounts.still; }
    qvh::test::PointerNotices Counts() const { return fCounts; }

private:
    qvh::test::PointerNotices fCounts;
};

void ContributePointerActivity(HostBossContribution& contribution) {
    RegisterHostImplementation<HostPointerActivity>(kPointerActivityImpl);
    contribution.addIns.push_back({kApplicationBoss, {{IID_IPOINTERACTIVITY, kPointerActivityImpl}}});
}
HostBossContributorRegistrar gPointerActivity(&ContributePointerActivity);

} // namespace
} // namespace qvh::detail

qvh::test::PointerNotices qvh::test::PointerNoticeCounts() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPointerActivity> activity(application.get(), IID_IPOINTERACTIVITY);
    auto* host = dynamic_cast<qvh::detail::HostPointerActivity*>(activity.get());
    return host ? host->Counts() : PointerNotices{};
}
