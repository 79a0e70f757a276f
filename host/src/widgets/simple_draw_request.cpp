/*
 * Keeps one 16-bit flag that callers set and read back, and registers its class under an
 * implementation id during static initialization.
 */
#include "widgets/simple_draw_request.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/alloc.h"

namespace {

class LayoutSimpleDrawRequest final : public CZQUnknown<ILayoutSimpleDrawRequest>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int16_t IsSimpleDrawRequested() const override { return fRequested; }
    // Stored as given, not reduced to 0 or 1; until the first call the answer is 0.
    void SetSimpleDrawRequested(int16_t requested) override { fRequested = requested; }

private:
    int16_t fRequested = 0;
};

// Registered only: the layout plug-in lists it on its widget boss.
void Contribute(qvh::detail::HostBossContribution&) {
    qvh::detail::RegisterHostImplementation<LayoutSimpleDrawRequest>(kLayoutSimpleDrawRequestImpl);
}
qvh::detail::HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
