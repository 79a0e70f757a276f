// The host's bases of a view's highlight observer and of tool change suites.
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_messages.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"

// Ties a view's highlight observer to the subject of that view's selection manager, and gives tool
// change suites default handlers that do nothing, save one that counts its calls. The attached
// subject is the shared state: it holds one reference while attached and is nil otherwise, so a
// repeated attach or detach does nothing.
SelectionHighlightObserver::~SelectionHighlightObserver() {
    if (ISubject* subject = std::exchange(fAttached, nullptr)) {
        subject->DetachObserver(this, kSelectionHighlightRelayProtocol, GetAttachIID());
        subject->Release();
    }
}

void SelectionHighlightObserver::AttachToSelectionSubject() {
    if (fAttached) return;
    IControlView* view = GetView();
    if (!view) return;
    Utils<ISelectionUtils> utils;
    // The lookup makes the view's manager if it has none yet, so attaching can be what creates it.
    InterfacePtr<ISelectionManager> manager(utils ? utils->QueryViewSelectionManager(view) : nullptr);
    auto* subject = manager ? static_cast<ISubject*>(manager->QueryInterface(IID_ISUBJECT)) : nullptr;
    if (!subject) return;
    subject->AttachObserver(this, kSelectionHighlightRelayProtocol, GetAttachIID());
    fAttached = subject;  // the reference keeps the selection's subject while attached
}

void SelectionHighlightObserver::DetachFromSelectionSubject() {
    // Cleared before the detach, so a call that comes back in meanwhile finds nothing attached.
    // Protocol and IID must match those of the attach.
    ISubject* subject = std::exchange(fAttached, nullptr);
    if (!subject) return;
    subject->DetachObserver(this, kSelectionHighlightRelayProtocol, GetAttachIID());
    subject->Release();
}

void CToolChangeSuite::HandlePointerTools(ITool*, IControlView*) { ++fPointerTools; }
void CToolChangeSuite::HandlePathManipulation(ITool*, IControlView*) {}
void CToolChangeSuite::HandlePointerTool(ITool*, IControlView*) {}
void CToolChangeSuite::HandleTextTool(ITool*, IControlView*) {}
void CToolChangeSuite::HandleFrameGridTool(ITool*, IControlView*) {}
void CToolChangeSuite::ApplyFrameType(ISelectionManager*) {}
