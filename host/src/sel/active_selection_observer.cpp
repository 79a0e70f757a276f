#include "sel/active_selection_observer.h"

#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/session.h"
#include "session/active_context.h"
#include "subj/subject.h"
#include "widgets/widget_ids.h"

namespace {

// The part of an active context that names its selection.
constexpr ZQIID kSelectionPart{386};

InterfacePtr<ISubject> ContextSubject() {
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    return InterfacePtr<ISubject>(context, IID_ISUBJECT);
}

ISelectionManager* QueryContextSelection() {
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    InterfacePtr<IZQUnknown> part(context ? context->QueryContextInterface(kSelectionPart) : nullptr);
    return part ? static_cast<ISelectionManager*>(part->QueryInterface(IID_ISELECTIONMANAGER)) : nullptr;
}

} // namespace

ActiveSelectionObserver::ActiveSelectionObserver(IZQUnknown* boss, const ZQIID& observerIID)
    : CObserver(boss, observerIID) {}

ActiveSelectionObserver::~ActiveSelectionObserver() { Follow(nullptr); }

void ActiveSelectionObserver::AutoAttach() {
    if (fAttached) return;
    fAttached = true;
    if (InterfacePtr<ISubject> subject = ContextSubject())
        subject->AttachObserver(this, IID_IACTIVECONTEXT, GetAttachIID());
    InterfacePtr<ISelectionManager> manager(QueryContextSelection());
    Follow(manager.get());
}

void ActiveSelectionObserver::AutoDetach() {
    if (!fAttached) return;
    fAttached = false;
    if (InterfacePtr<ISubject> subject = ContextSubject())
        subject->DetachObserver(this, IID_IACTIVECONTEXT, GetAttachIID());
    Follow(nullptr);
}

void ActiveSelectionObserver::Follow(ISelectionManager* manager) {
    if (manager == fManager) return;
    if (fManager) {
        if (InterfacePtr<ISubject> subject{fManager, IID_ISUBJECT})
            subject->DetachObserver(this, IID_ISELECTIONCHANGEDPROTOCOL, GetAttachIID());
        fManager->Release();
    }
    fManager = manager;
    if (fManager) {
        fManager->AddRef();
        if (InterfacePtr<ISubject> subject{fManager, IID_ISUBJECT})
            subject->AttachObserver(this, IID_ISELECTIONCHANGEDPROTOCOL, GetAttachIID());
    }
}

void ActiveSelectionObserver::Update(const ClassID& message, ISubject* subject, const ZQIID& protocol,
                                     void* changedBy) {
    if (protocol == IID_IACTIVECONTEXT) {
        const ZQIID* part = static_cast<const ZQIID*>(changedBy);
        // The selection part, or the view (a view brings its own selection).
        if (part && (*part == kSelectionPart || *part == IID_ICONTROLVIEW)) {
            InterfacePtr<ISelectionManager> manager(QueryContextSelection());
            if (manager.get() == fManager) return;
            Follow(manager.get());
            HandleSelectionChanged(fManager);
        }
        return;
    }
    if (protocol == IID_ISELECTIONCHANGEDPROTOCOL) {
        HandleSelectionChanged(fManager);
        return;
    }
    HandleOtherChange(message, subject, protocol, changedBy);
}
