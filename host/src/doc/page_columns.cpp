// The column settings of a page (doc/page_columns.h).
#include "doc/page_columns.h"

#include <algorithm>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/stream.h"
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Holds one page's column gutter, starting at kDefaultColumnGutter and staying finite and within 0
// to kMaxColumnGutter when set through SetGutter.
class PageColumns final : public CPersistent<IPageColumns>, public qvh::HostAllocated {
public:
    using CPersistent::CPersistent;
    ZQReal GetGutter() const override { return fGutter; }
    void SetGutter(ZQReal gutter) override {
        // NaN would pass through std::clamp unchanged, since each comparison with it is false;
        // infinities are refused here too, not clamped.
        if (!std::isfinite(gutter)) return;
        gutter = std::clamp<ZQReal>(gutter, 0, kMaxColumnGutter);
        // Compared after clamping, so asking for more than the maximum when already there leaves
        // the page undirtied.
        if (gutter == fGutter) return;
        // Comes before the assignment, while the field still holds the old value.
        PreDirty();
        fGutter = gutter;
    }
    void ReadWrite(IZQStream* s) { s->XferReal(fGutter); }

private:
    ZQReal fGutter = kDefaultColumnGutter;
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<PageColumns>(kPageColumnsImpl);
    all.addIns.push_back({kPageBoss, {{IID_IPAGECOLUMNS, kPageColumnsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
