// The selection highlight suite on the host's abstract selection.
#include "sel/selection_highlight.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/selection.h"
#include "sel/selection_messages.h"
#include "widgets/control_view.h"
#include "testkit/hooks/runtime/alloc.h"
#include "testkit/hooks/sel/selection.h"
#include "testkit/hooks/sel/selection_highlight.h"

namespace qvh::detail {
namespace {

// Draws what is selected by asking the concrete selections the manager lists for their
// highlighters, and invalidates a view when its activation changes. The suite is added to the
// abstract selection's boss, so the manager it draws from is found on its own boss at each draw
// and is not kept. The one state it holds is a count of activation notices, which a test hook
// reads.
class SelectionHighlightSuite final : public CZQUnknown<ISelectionHighlightSuite>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void DrawSelection(IGraphicsContext* context, const ZQRect& contentArea) override {
        InterfacePtr<ISelectionManager> manager(fBoss, IID_ISELECTIONMANAGER);
        if (!manager || !context) return;
        // Until a class list is handed over, the manager names just the concrete selections
        // already made, so a draw before then shows nothing. Afterwards a listed class may have no
        // concrete selection or no highlighter, and is passed over.
        for (ClassID csbClass : manager->GetConcreteSelectionClasses()) {
            InterfacePtr<IConcreteSelection> csb(manager->QueryConcreteSelectionBoss(csbClass));
            InterfacePtr<ISelectionHighlighter> highlighter(csb.get(), IID_ISELECTIONHIGHLIGHTER);
            if (highlighter) highlighter->Draw(context, contentArea);
        }
    }

    void ViewActivationChanged(IControlView* view) override {
        if (!view) {
            QV_ASSERT_FAIL("ISelectionHighlightSuite::ViewActivationChanged - nil view");
            return;
        }
        ++fNotices;
        view->InvalidateRect(nullptr);
    }

    int32_t Notices() const { return fNotices; }

private:
    int32_t fNotices = 0;
};

void ContributeSelectionHighlight(HostBossContribution& contribution) {
    RegisterHostImplementation<SelectionHighlightSuite>(kSelectionHighlightSuiteImpl);
    contribution.addIns.push_back({kAbstractSelectionBoss, {{IID_ISELECTIONHIGHLIGHTSUITE, kSelectionHighlightSuiteImpl}}});
}
HostBossContributorRegistrar gSelectionHighlight(&ContributeSelectionHighlight);

} // namespace
} // namespace qvh::detail

// The count is not on the suite's interface, hence the cast; no manager, no suite or another
// implementation gives 0.
int32_t qvh::test::SelectionHighlightNotices(IZQUnknown* manager) {
    if (!manager) return 0;
    InterfacePtr<ISelectionHighlightSuite> suite(manager, IID_ISELECTIONHIGHLIGHTSUITE);
    auto* host = dynamic_cast<qvh::detail::SelectionHighlightSuite*>(suite.get());
    return host ? host->Notices() : 0;
}
