/*
 * Runs the life of the layout selection by looking up sibling interfaces on its own boss, each one
 * skipped when the boss lacks it. Init hands the manager to the parts and starts them, and
 * Shutdown stops them and takes the manager back. Between the two, Activate and Deactivate switch
 * the attribute observer on and off. DeselectAll and SelectAll do not touch the item list
 * themselves but go through fManager to the layout selection suite, so they need Init to have run.
 * Pending changes gather in the boss's pending message until BroadcastPendingChange empties it
 * into the broadcaster.
 */
#include "selection/ConcreteLayoutSelection.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/page_item.h"
#include "runtime/assert.h"
#include "runtime/idle_task.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "selection/textcache/ILayoutTextCache.h"
#include "selection/LayoutSelectionCommon.h"
#include "session/active_context.h"
#include "subj/subject.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(ConcreteLayoutSelection, kConcreteLayoutSelectionImpl)

ConcreteLayoutSelection::ConcreteLayoutSelection(IZQUnknown* boss) : CConcreteSelection(boss) {}
ConcreteLayoutSelection::~ConcreteLayoutSelection() = default;

// The attribute observer is left out here on purpose of its role: it follows activation, so
// Activate attaches it.
void ConcreteLayoutSelection::Init(ISelectionManager* manager, const UIDRef& owner) {
    fManager = manager;
    fOwner = owner;
    if (InterfacePtr<ISelectionManagerLink> link(this, IID_ISELECTIONMANAGERLINK); link) link->SetSelectionManager(manager);
    // Held for the whole method because it is used twice: its class is set before the other parts
    // are wired, and it is started only at the end.
    InterfacePtr<ISelectionChangeBroadcaster> broadcaster(this, IID_ISELECTIONCHANGEBROADCASTER);
    if (broadcaster) broadcaster->SetSelectionClass(kConcreteLayoutSelectionBoss);
    if (InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET); target) target->SetSelectionManager(manager);
    if (InterfacePtr<IPathPointSelection> points(this, IID_IPATHPOINTSELECTION); points)
        points->SetSelectionManager(manager);
    if (InterfacePtr<IPendingSelectionMessage> pending(this, IID_IPENDINGSELECTIONMESSAGE); pending) pending->Start();
    if (InterfacePtr<IObserver> focus(this, IID_ITEXTCACHEFOCUSOBSERVER); focus) focus->AutoAttach();
    // Started last, so that by the time it runs the target and the path points have their manager
    // and the pending message has been started.
    if (broadcaster) broadcaster->Start();
}

// Stops the broadcaster first, so the detaching and clearing below run with it already stopped.
// Each step looks up its part anew and skips it when absent.
void ConcreteLayoutSelection::Shutdown() {
    if (InterfacePtr<ISelectionChangeBroadcaster> broadcaster(this, IID_ISELECTIONCHANGEBROADCASTER); broadcaster)
        broadcaster->Stop();
    if (InterfacePtr<IObserver> focus(this, IID_ITEXTCACHEFOCUSOBSERVER); focus) focus->AutoDetach();
    if (InterfacePtr<IPendingSelectionMessage> pending(this, IID_IPENDINGSELECTIONMESSAGE); pending) pending->Stop();
    if (InterfacePtr<IIdleTask> idle(this, IID_ITEXTIDLETASK); idle) idle->UninstallTask();
    // Activate attaches this observer, not Init, so a selection shut down while still active is
    // detached here.
    if (InterfacePtr<IObserver> attributes(this, IID_ISELECTIONATTRIBUTEOBSERVER); attributes) attributes->AutoDetach();
    if (InterfacePtr<ILayoutTextCache> cache(this, IID_ILAYOUTTEXTCACHE); cache) cache->Clear();
    // The history forgets what it recorded of this selection.
    if (InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET); target) target->SetSelectionManager(nullptr);
    if (InterfacePtr<IPathPointSelection> points(this, IID_IPATHPOINTSELECTION); points)
        points->SetSelectionManager(nullptr);
    // Cleared last. From here on QueryOwnerInterface returns nil, which turns DeselectAll and
    // SelectAll into calls without effect.
    fManager = nullptr;
}

// The base class activates before the observer attaches, and Deactivate undoes the two in the
// opposite order.
void ConcreteLayoutSelection::Activate() {
    CConcreteSelection::Activate();
    if (InterfacePtr<IObserver> attributes(this, IID_ISELECTIONATTRIBUTEOBSERVER); attributes) attributes->AutoAttach();
}

void ConcreteLayoutSelection::Deactivate() {
    if (InterfacePtr<IObserver> attributes(this, IID_ISELECTIONATTRIBUTEOBSERVER); attributes) attributes->AutoDetach();
    CConcreteSelection::Deactivate();
}

IZQUnknown* ConcreteLayoutSelection::QueryOwnerInterface(const ZQIID& iid) {
    // The abstract selection that made this CSB owns it: asked directly
    // rather than found again from the owner reference, which several views
    // of one document share.
    IZQUnknown* found = fManager ? fManager->QueryInterface(iid) : nullptr;
    // The assertion only reports an unexpected request; the interface found is returned all the
    // same. Code here that needs another suite from the owner has to add its ID to this test.
    if (iid != IID_IPATHSELECTIONSUITE && iid != IID_ILAYOUTSELECTIONSUITE)
        QV_ASSERT_FAIL("Querying for a selection suite which is not supported by the Layout CSB.");
    return found;
}

void ConcreteLayoutSelection::DeselectAll() {
    // The queried pointer is handed straight to an InterfacePtr, which releases the reference that
    // QueryInterface added.
    InterfacePtr<ILayoutSelectionSuite> suite(
        static_cast<ILayoutSelectionSuite*>(QueryOwnerInterface(IID_ILAYOUTSELECTIONSUITE)));
    if (suite) suite->DeselectAll();
}

void ConcreteLayoutSelection::SelectAll(IActiveContext* context) {
    InterfacePtr<IControlView> view(
        context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)) : nullptr);
    InterfacePtr<ILayoutControlData> controlData(view.get(), IID_ILAYOUTCONTROLDATA);
    // A nil context gives a nil view and so no control data: all three cases end here without a
    // change to the selection.
    if (!controlData) return;
    const UIDRef& spreadRef = controlData->GetSpreadRef();
    // A spread reference without a database is not looked up and gives a nil hierarchy, which is
    // still passed on to the suite. The forget call hands the inner pointer's reference over to
    // the outer one, so it is released once.
    InterfacePtr<IHierarchy> spread(spreadRef.GetDataBase() ? InterfacePtr<IHierarchy>(spreadRef, IID_IHIERARCHY).forget()
                                                            : nullptr);
    InterfacePtr<ILayoutSelectionSuite> suite(
        static_cast<ILayoutSelectionSuite*>(QueryOwnerInterface(IID_ILAYOUTSELECTIONSUITE)));
    if (suite) suite->SelectAll(spread.get(), 0, Selection::kDontScroll);
}

bool16 ConcreteLayoutSelection::HasSelection() const {
    // The interface lookup needs a non-const object, hence the cast; the target is only asked
    // whether it has items.
    InterfacePtr<ILayoutTarget> target(const_cast<ConcreteLayoutSelection*>(this), IID_ILAYOUTTARGET);
    return target && target->HasItems() ? 1 : 0;
}

void ConcreteLayoutSelection::BroadcastPendingChange() {
    InterfacePtr<IPendingSelectionMessage> pending(this, IID_IPENDINGSELECTIONMESSAGE);
    if (!pending) return;
    // Taken as a copy, because the Reset that follows would otherwise empty the list before it is
    // broadcast.
    SelectionSuiteList changes = pending->Read();
    pending->Reset();
    InterfacePtr<ISelectionChangeBroadcaster> broadcaster(this, IID_ISELECTIONCHANGEBROADCASTER);
    if (broadcaster) broadcaster->BroadcastPendingChange(changes, kSelectionChangedMessage, 0);
    // Marked as sent even when the boss has no broadcaster, since the pending list has been reset
    // by then either way.
    pending->MarkSent(1);
}
