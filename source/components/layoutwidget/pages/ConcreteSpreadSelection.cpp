/*
 * Runs the life cycle of a view's page selection and forwards requests made to it. Init wires the
 * boss's parts to the selection manager and then starts them; Shutdown stops them and lets the
 * manager go. The attribute observer is attached on activation and detached on deactivation. The
 * selected pages are not stored here: HasSelection asks the page target, and changes go through
 * the owner's suite, which is reached through the manager and so only between Init and Shutdown.
 */
#include "pages/ConcreteSpreadSelection.h"

#include "doc/database.h"
#include "doc/spread.h"
#include "pages/PageSelectionCommon.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/active_context.h"
#include "subj/observer.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(ConcreteSpreadSelection, kConcreteSpreadSelectionImpl)

using namespace pageselection;

ConcreteSpreadSelection::ConcreteSpreadSelection(IZQUnknown* boss) : CConcreteSelection(boss) {}
ConcreteSpreadSelection::~ConcreteSpreadSelection() = default;

// The manager is stored first because QueryOwnerInterface answers from it. The link, the
// broadcaster's class and the target are set before anything starts, so the first change recorded
// already finds them in place.
void ConcreteSpreadSelection::Init(ISelectionManager* manager, const UIDRef& owner) {
    fManager = manager;
    fOwner = owner;
    if (InterfacePtr<ISelectionManagerLink> link(this, IID_ISELECTIONMANAGERLINK); link) link->SetSelectionManager(manager);
    InterfacePtr<ISelectionChangeBroadcaster> broadcaster(this, IID_ISELECTIONCHANGEBROADCASTER);
    if (broadcaster) broadcaster->SetSelectionClass(kConcreteSpreadSelectionBoss);
    if (InterfacePtr<ILayoutTarget> target = QueryPageTarget(this)) target->SetSelectionManager(manager);
    if (InterfacePtr<IPendingSelectionMessage> pending(this, IID_IPENDINGSELECTIONMESSAGE); pending) pending->Start();
    if (broadcaster) broadcaster->Start();
}

// Stops the parts in the reverse of Init's order, broadcaster first. The attribute observer is
// detached here too, which covers a shutdown without a Deactivate before it. Once the manager is
// cleared, QueryOwnerInterface returns null, and DeselectAll and SelectAll do nothing.
void ConcreteSpreadSelection::Shutdown() {
    if (InterfacePtr<ISelectionChangeBroadcaster> broadcaster(this, IID_ISELECTIONCHANGEBROADCASTER); broadcaster)
        broadcaster->Stop();
    if (InterfacePtr<IPendingSelectionMessage> pending(this, IID_IPENDINGSELECTIONMESSAGE); pending) pending->Stop();
    if (InterfacePtr<IObserver> attributes(this, IID_ISELECTIONATTRIBUTEOBSERVER); attributes) attributes->AutoDetach();
    // The history forgets what it recorded of this selection.
    if (InterfacePtr<ILayoutTarget> target = QueryPageTarget(this)) target->SetSelectionManager(nullptr);
    fManager = nullptr;
}

void ConcreteSpreadSelection::Activate() {
    CConcreteSelection::Activate();
    if (InterfacePtr<IObserver> attributes(this, IID_ISELECTIONATTRIBUTEOBSERVER); attributes) attributes->AutoAttach();
}

// Mirrors Activate: the observer goes before the base deactivates, as it came after the base had
// activated.
void ConcreteSpreadSelection::Deactivate() {
    if (InterfacePtr<IObserver> attributes(this, IID_ISELECTIONATTRIBUTEOBSERVER); attributes) attributes->AutoDetach();
    CConcreteSelection::Deactivate();
}

IZQUnknown* ConcreteSpreadSelection::QueryOwnerInterface(const ZQIID& iid) {
    // The abstract selection that made this CSB owns it (several views of
    // one document share the owner reference).
    IZQUnknown* found = fManager ? fManager->QueryInterface(iid) : nullptr;
    // The assertion only reports the unexpected request; whatever the manager returned is still
    // handed back.
    if (iid != IID_ISPREADSELECTIONSUITE)
        QV_ASSERT_FAIL("Querying for a selection suite which is not supported by the Spread CSB.");
    return found;
}

void ConcreteSpreadSelection::DeselectAll() {
    if (InterfacePtr<ISpreadSelectionSuite> suite = QueryOwnerSuite(this)) suite->DeselectAllPages();
}

// A null context gives a null view and then null control data, so the method returns without
// touching the selection.
void ConcreteSpreadSelection::SelectAll(IActiveContext* context) {
    InterfacePtr<IControlView> view(
        context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)) : nullptr);
    InterfacePtr<ILayoutControlData> controlData(view.get(), IID_ILAYOUTCONTROLDATA);
    InterfacePtr<ISpreadSelectionSuite> suite = QueryOwnerSuite(this);
    if (!controlData || !suite) return;
    const UIDRef& spreadRef = controlData->GetSpreadRef();
    IDataBase* db = spreadRef.GetDataBase();
    // A view without a spread leaves this pointer null, and it is passed on as such: null is how
    // the suite is asked for the whole document's pages.
    InterfacePtr<ISpread> spread(db && spreadRef.GetUID() != kInvalidUID
                                     ? static_cast<ISpread*>(db->Instantiate(spreadRef.GetUID(), IID_ISPREAD))
                                     : nullptr);
    suite->SelectAllPages(spread.get(), Selection::kDontScroll);
}

// The cast is needed because QueryPageTarget takes a non-const boss; the target is only read.
bool16 ConcreteSpreadSelection::HasSelection() const {
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(const_cast<ConcreteSpreadSelection*>(this));
    return target && target->HasItems() ? 1 : 0;
}

// The changes are copied out before Reset, which would otherwise discard them, and Reset precedes
// the broadcast so that it cannot wipe an entry recorded while listeners run.
void ConcreteSpreadSelection::BroadcastPendingChange() {
    InterfacePtr<IPendingSelectionMessage> pending(this, IID_IPENDINGSELECTIONMESSAGE);
    if (!pending) return;
    SelectionSuiteList changes = pending->Read();
    pending->Reset();
    InterfacePtr<ISelectionChangeBroadcaster> broadcaster(this, IID_ISELECTIONCHANGEBROADCASTER);
    if (broadcaster) broadcaster->BroadcastPendingChange(changes, kSpreadSelectionChangedMessage, 0);
    pending->MarkSent(1);
}
