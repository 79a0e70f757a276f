// The paint-pass notice of a view's boss.
#include "widgets/paint_pass.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Counts the ended paint passes of its boss. Nothing resets the count, so comparing two readings
// tells whether a pass ended in between.
class PaintPassNotice final : public CZQUnknown<IPaintPassNotice>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void PaintPassEnded() override { ++fEnded; }
    int32_t GetEndedPassCount() const override { return fEnded; }

private:
    int32_t fEnded = 0;
};

// Registers the implementation without adding it to a boss here.
void Contribute(HostBossContribution&) { RegisterHostImplementation<PaintPassNotice>(kPaintPassNoticeImpl); }
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
