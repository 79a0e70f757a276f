// The spreads' alignment guides (dnd/alignment_guides.h): no guides, no snap.
#include "dnd/alignment_guides.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace {

// Answers a spread's guide queries with "nothing to snap to": both snap methods return 0 and the
// caller's own rectangle, and the feedback call draws nothing. The registrar adds this to
// kSpreadBoss as an add-in.
constexpr ImplementationID kSpreadAlignmentGuidesImpl{0xF1A001};

class SpreadAlignmentGuides final : public CZQUnknown<ISpreadAlignmentGuides>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 SnapToHorizontalGuide(const ZQRect& bounds, ZQReal, ZQRect& snapped) override {
        // Filled even though nothing snaps, so a caller that reads the rectangle without looking
        // at the result still gets its own bounds.
        snapped = bounds;
        return 0;
    }
    bool16 SnapToVerticalGuide(const ZQRect& bounds, ZQReal, ZQRect& snapped) override {
        snapped = bounds;
        return 0;
    }
    void ShowGuideFeedback(bool16, bool16, int32, bool16) override {}
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<SpreadAlignmentGuides>(kSpreadAlignmentGuidesImpl);
    all.addIns.push_back({kSpreadBoss, {{IID_ISPREADALIGNMENTGUIDES, kSpreadAlignmentGuidesImpl}}});
}
qvh::detail::HostBossContributorRegistrar gAlignmentGuides(&Contribute);

} // namespace
