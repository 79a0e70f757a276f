/*
 * Keeps a panel's children as an ordered list, with one reference held for each, and keeps their
 * parent links in step with it. Adding a widget first takes it out of the panel that held it;
 * removing unlinks it from the list, clears its parent and then releases it. Lookups hand out
 * pointers without a reference, so a caller who needs one for longer must add its own.
 */
#include "widgets/panel_control_data.h"

#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"
#include "widgets/widget_ids.h"
#include "widgets/widget_parent.h"

namespace {

// The boss behind an interface, without a reference (0 for nil).
IZQUnknown* BossOf(IZQUnknown* object) {
    // Parent links name bosses, so a view has to be turned into its boss before the two can be
    // compared.
    InterfacePtr<IZQUnknown> boss(object, IID_IZQUNKNOWN);
    return boss.get();
}

class HostPanelControlData final : public CZQUnknown<IPanelControlData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    HostPanelControlData(const HostPanelControlData&) = delete;
    HostPanelControlData& operator=(const HostPanelControlData&) = delete;

    ~HostPanelControlData() override {
        // Newest first; each child leaves the list before it is released, so
        // a destructor that looks at this panel sees only live children.
        while (!fChildren.empty()) {
            // A copy, since pop_back destroys the entry while the view is still needed.
            Child child = fChildren.back();
            fChildren.pop_back();
            Orphan(child.view);
            child.view->Release();
        }
    }

    // Depth 1 looks at direct children, and each further level goes one panel deeper. A child's
    // whole subtree is searched before its next sibling, so with duplicate IDs the first in that
    // order wins. IDs are those given to AddWidget.
    IControlView* FindWidget(const WidgetID& id, int32 depth) const override {
        if (depth < 1) return nullptr;
        for (const Child& child : fChildren) {
            if (child.id == id) return child.view;
            if (depth == 1) continue;
            InterfacePtr<IPanelControlData> panel(child.view, IID_IPANELCONTROLDATA);
            if (!panel) continue;
            if (IControlView* found = panel->FindWidget(id, depth - 1)) return found;
        }
        return nullptr;
    }

    int32 Length() const override { return static_cast<int32>(fChildren.size()); }

    IControlView* GetWidget(int32 index) const override {
        return index >= 0 && index < Length() ? fChildren[static_cast<size_t>(index)].view : nullptr;
    }

    int32 GetIndex(const IControlView* widget) const override {
        for (size_t i = 0; i < fChildren.size(); ++i)
            if (fChildren[i].view == widget) return static_cast<int32>(i);
        // RemoveWidget relies on this value: an unknown widget gives -1, which the index version
        // ignores.
        return -1;
    }

    WidgetID GetWidgetID(int32 index) const override {
        return index >= 0 && index < Length() ? fChildren[static_cast<size_t>(index)].id : WidgetID{0};
    }

    void AddWidget(IControlView* widget, const WidgetID& id, int32 index) override {
        InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
        if (!view) {
            QV_ASSERT_FAIL("IPanelControlData::AddWidget - the widget is nil or has no control view");
            return;
        }
        // Checked before anything changes. A panel inside itself would hold references in a
        // circle, and searches or walks up the parents could go round.
        if (IsSelfOrAncestor(BossOf(view.get()))) {
            QV_ASSERT_FAIL("IPanelControlData::AddWidget - a panel cannot hold itself or one of its ancestors");
            return;
        }
        // Out of the panel that holds it now (this one too: it moves).
        InterfacePtr<IWidgetParent> parent(view.get(), IID_IWIDGETPARENT);
        if (parent && parent->GetParent()) {
            InterfacePtr<IPanelControlData> oldPanel(parent->GetParent(), IID_IPANELCONTROLDATA);
            // The old panel drops its reference here; the one held by view keeps the widget alive
            // until it is in the new list.
            if (oldPanel) oldPanel->RemoveWidget(view.get());
        }
        // The index counts after the widget has left its old place. In A, B, C, moving A to 2
        // gives B, C and then B, C, A. An index out of range appends.
        if (index < 0 || index > Length()) index = Length();
        fChildren.insert(fChildren.begin() + index, Child{view.get(), id});
        if (parent) parent->SetParent(fBoss);
        view.forget();  // the list's reference
    }

    void RemoveWidget(IControlView* widget) override { RemoveWidget(GetIndex(widget)); }

    void RemoveWidget(int32 index) override {
        if (index < 0 || index >= Length()) return;
        // Copied before the entry is erased. The release comes last, as it may destroy the widget.
        Child child = fChildren[static_cast<size_t>(index)];
        fChildren.erase(fChildren.begin() + index);
        Orphan(child.view);
        child.view->Release();
    }

private:
    struct Child {
        IControlView* view;  // holds one reference
        WidgetID id;
    };

    void Orphan(IControlView* view) {
        InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
        // Clears the link only if it still points here, so a parent set by someone else survives.
        if (parent && parent->GetParent() == fBoss) parent->SetParent(nullptr);
    }

    // Whether `boss` is this panel's boss or one of its ancestors.
    bool IsSelfOrAncestor(IZQUnknown* boss) const {
        IZQUnknown* ancestor = fBoss;
        // The limit ends the walk even if the parent links form a loop; the answer is then false.
        for (int depth = 0; ancestor && depth < 10000; ++depth) {
            if (ancestor == boss) return true;
            InterfacePtr<IWidgetParent> next(ancestor, IID_IWIDGETPARENT);
            ancestor = next ? next->GetParent() : nullptr;
        }
        return false;
    }

    std::vector<Child> fChildren;
};

void ContributePanels(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostPanelControlData>(kHostPanelControlDataImpl);
    // The panel boss is given with kHostWidgetBoss and lists just the panel data itself.
    contribution.bosses.push_back(
        {kHostPanelWidgetBoss, kHostWidgetBoss, {{IID_IPANELCONTROLDATA, kHostPanelControlDataImpl}}});
}
qvh::detail::HostBossContributorRegistrar gPanelContributor(&ContributePanels);

} // namespace
