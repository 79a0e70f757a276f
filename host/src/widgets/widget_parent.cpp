/*
 * Gives a widget an uncounted link to its parent and follows such links upward to the nearest
 * ancestor with a wanted interface.
 */
#include "widgets/widget_parent.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/alloc.h"
#include "widgets/control_view.h"
#include "widgets/widget_ids.h"

namespace {

// Deeper than any widget tree; ends the walk should a tree ever loop.
constexpr int kMaxAncestors = 10000;

class HostWidgetParent final : public CZQUnknown<IWidgetParent>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    IZQUnknown* GetParent() const override { return fParent; }

    // The search begins at the parent, so the widget's own interfaces do not count. It ends with
    // nil at an ancestor that has no parent or no IWidgetParent. A result carries a reference for
    // the caller.
    IZQUnknown* QueryParentFor(const ZQIID& id) const override {
        IZQUnknown* ancestor = fParent;
        for (int depth = 0; ancestor && depth < kMaxAncestors; ++depth) {
            if (IZQUnknown* found = ancestor->QueryInterface(id)) return found;
            InterfacePtr<IWidgetParent> next(ancestor, IID_IWIDGETPARENT);
            ancestor = next ? next->GetParent() : nullptr;
        }
        return nullptr;
    }

    void SetParent(IZQUnknown* parent) override {
        // Keep the boss, whatever interface of it was given.
        InterfacePtr<IZQUnknown> boss(parent, IID_IZQUNKNOWN);
        // The pointer stays after `boss` has released its reference. Counting it would make parent
        // and child hold each other, and neither would go.
        fParent = boss.get();
    }

private:
    IZQUnknown* fParent = nullptr;  // uncounted: the parent holds this widget
};

void ContributeWidgetParents(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostWidgetParent>(kHostWidgetParentImpl);
    contribution.bosses.push_back(
        {kHostWidgetBoss, kHostControlViewBoss, {{IID_IWIDGETPARENT, kHostWidgetParentImpl}}});
}
qvh::detail::HostBossContributorRegistrar gWidgetParentContributor(&ContributeWidgetParents);

} // namespace
