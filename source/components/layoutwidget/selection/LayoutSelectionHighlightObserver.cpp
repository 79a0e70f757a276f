/*
 * Passes highlight messages on to the highlighter that can act on them. A message names the
 * concrete selection class that sent it; the observer finds that selection through the subject's
 * selection manager and calls its highlighter with the layout view found on its own boss.
 */
#include "selection/LayoutSelectionHighlightObserver.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/selection.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(LayoutSelectionHighlightObserver, kLayoutSelectionHighlightObserverImpl)

namespace {
// The attach IID of the view's highlight observer.
constexpr ZQIID kLayoutSelectionHighlightObserverIID{118842};
constexpr ClassID kConcreteSpreadSelection{118955};
} // namespace

LayoutSelectionHighlightObserver::LayoutSelectionHighlightObserver(IZQUnknown* boss)
    : SelectionHighlightObserver(boss, kLayoutSelectionHighlightObserverIID) {}

// The reference taken here is given back on return, so callers get a borrowed pointer and must not
// release it.
IControlView* LayoutSelectionHighlightObserver::GetView() {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    return view.get();  // the boss keeps it
}

void LayoutSelectionHighlightObserver::Update(const ClassID&, ISubject* subject, const ZQIID& protocol, void* data) {
    if (protocol != kSelectionHighlightRelayProtocol || !data) return;
    const auto* message = static_cast<const SelectionHighlightMessage*>(data);
    const ClassID from = message->GetClass();
    // An unexpected sender is reported but not turned away: the lookup below still runs for it,
    // and if it yields no highlighter, nothing is highlighted.
    if (from != kConcreteLayoutSelectionBoss && from != kConcreteTextSelectionBoss &&
        from != kConcreteTableSelectionBoss && from != kConcreteSpreadSelection)
        QV_ASSERT_FAIL("The Layout control view only hilights for Layout, Text and Tables.");
    IControlView* view = GetView();
    // The subject is the abstract selection's; the highlighter is its
    // concrete selection's, the one that sent the message.
    InterfacePtr<ISelectionManager> manager(subject, IID_ISELECTIONMANAGER);
    InterfacePtr<IConcreteSelection> csb(manager ? manager->QueryConcreteSelectionBoss(from) : nullptr);
    InterfacePtr<ISelectionHighlighter> highlighter(csb.get(), IID_ISELECTIONHIGHLIGHTER);
    if (highlighter && view) highlighter->Highlight(view, message);
}
