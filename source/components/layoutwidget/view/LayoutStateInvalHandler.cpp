/*
 * Moves item hooks and recentres a layout view around undo and redo of a spread change. A handler
 * starts collecting for the current step, and ending that collection yields a cookie holding the
 * same link. Before a change the hooks come off the current spread; afterwards they go onto the
 * spread then current, and a second-phase action is registered to centre the view. Each
 * participant holds a counted reference to the link and gets the view through it, so severing the
 * link disables them all at once.
 */
#include "view/LayoutStateInvalHandler.h"

#include <boost/shared_ptr.hpp>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "view/LayoutControlData.h"
#include "cmd/command.h"
#include "cmd/view_undo.h"
#include "doc/database.h"
#include "doc/document.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

// LayoutViewLink

LayoutViewLink::LayoutViewLink(IControlView* view, LayoutControlData* owner, IDataBase* database)
    : fView(view), fOwner(owner), fDatabase(database) {}

// The count starts at 1 for the creator, so the creator must release too. The object may be gone
// when this returns.
void LayoutViewLink::Release() {
    if (--fRefs == 0) delete this;
}

ILayoutControlData* LayoutViewLink::QueryControlData() const {
    return fView ? static_cast<ILayoutControlData*>(fView->QueryInterface(IID_ILAYOUTCONTROLDATA)) : nullptr;
}

// The holders' references stay valid and the database pointer is kept; only the ways to the view
// and its control data are cut.
void LayoutViewLink::Sever() {
    fView = nullptr;
    fOwner = nullptr;
}

void LayoutViewLink::HandlerDestroyed(IInvalHandler* handler) {
    // After severing there is no owner to tell, so a handler destroyed late does not reach a
    // control data that may be gone.
    if (fOwner) fOwner->InvalHandlerDestroyed(handler);
}

// LayoutViewInvalHandlerBase

LayoutViewInvalHandlerBase::LayoutViewInvalHandlerBase(LayoutViewLink* link) : fLink(link) {
    if (fLink) fLink->AddRef();
}

LayoutViewInvalHandlerBase::~LayoutViewInvalHandlerBase() {
    if (!fLink) return;
    // The owner is told before the reference is given up, since Release may delete the link. The
    // derived part of the handler is already destroyed here, so the pointer is good for
    // identifying it.
    fLink->HandlerDestroyed(this);
    fLink->Release();
}

void LayoutViewInvalHandlerBase::StartRecording() {
    if (fRecording) return;
    InterfacePtr<ILayoutControlData> controlData(fLink ? fLink->QueryControlData() : nullptr);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    if (!document) return;
    // The flag follows the database's answer, so a refused request leaves it 0 and a later call
    // can try again.
    fRecording = DBUtils::StartCollectingInvals(document->GetDataBase(), this) ? 1 : 0;
}

bool LayoutViewInvalHandlerBase::EndRecording() {
    if (!fRecording) return false;
    fRecording = 0;
    return true;
}

// LayoutStateInvalHandler

IInvalCookie* LayoutStateInvalHandler::EndCollectingInvals() {
    if (!EndRecording()) {
        QV_ASSERT_FAIL("Unbalanced inval handler Start/End recording");
        return nullptr;
    }
    // The cookie takes its own reference to the link and so does not depend on this handler
    // staying alive.
    return new LayoutStateInvalCookie(fLink);
}

void LayoutStateInvalHandler::BeforeChange() { DetachItemHooks(fLink); }

void LayoutStateInvalHandler::AfterChange() { ReattachItemHooks(fLink); }

void LayoutStateInvalHandler::DetachItemHooks(LayoutViewLink* link) {
    // The query adds a reference that InterfacePtr releases on leaving the scope; a severed link
    // gives nil and nothing happens.
    InterfacePtr<ILayoutControlData> controlData(link ? link->QueryControlData() : nullptr);
    if (controlData) controlData->NotifyViewServices();
}

namespace {

void ScheduleScrollBack(ILayoutControlData* controlData, LayoutViewLink* link) {
    IDocument* document = controlData->GetDocument();
    IDataBase* database = document ? document->GetDataBase() : nullptr;
    // A database that keeps no undo gets no scroll-back, though the hooks have already been put on
    // by the caller.
    if (!database || !database->KeepsUndo()) return;
    IZQUnknown* undoSupport = database->GetUndoSupport();
    InterfacePtr<ISecondPhaseUndoRegistry> secondPhase(undoSupport, IID_ISECONDPHASEUNDOREGISTRY);
    if (!secondPhase) return;
    // The host keeps its own copy of the action; a failed allocation of the
    // shared pointer's count destroys the action and passes the failure on.
    boost::shared_ptr<ISecondPhaseUndoRedo> action(new ScollToSpread_SecondPhaseUndoRedo(link));
    secondPhase->RegisterSecondPhaseAction(controlData, action);
}

} // namespace

void LayoutStateInvalHandler::ReattachItemHooks(LayoutViewLink* link) {
    InterfacePtr<ILayoutControlData> controlData(link ? link->QueryControlData() : nullptr);
    if (!controlData) return;
    // Read at the time of the call, so after an undo this is the restored spread. Without a
    // database or a valid UID there is nothing to hook or scroll to.
    const UIDRef& spread = controlData->GetSpreadRef();
    if (!spread.GetDataBase() || spread.GetUID() == kInvalidUID) return;
    controlData->NotifyViewServicesForSpread(spread);
    ScheduleScrollBack(controlData.get(), link);
}

// LayoutStateInvalCookie

LayoutStateInvalCookie::LayoutStateInvalCookie(LayoutViewLink* link) : fLink(link) {
    if (fLink) fLink->AddRef();
}

LayoutStateInvalCookie::~LayoutStateInvalCookie() {
    if (fLink) fLink->Release();
}

// ScollToSpread_SecondPhaseUndoRedo

ScollToSpread_SecondPhaseUndoRedo::ScollToSpread_SecondPhaseUndoRedo(LayoutViewLink* link) : fLink(link) {
    if (fLink) fLink->AddRef();
}

ScollToSpread_SecondPhaseUndoRedo::~ScollToSpread_SecondPhaseUndoRedo() {
    if (fLink) fLink->Release();
}

void ScollToSpread_SecondPhaseUndoRedo::Run() {
    // The link is checked when the action runs, not when it was registered: the view may have left
    // the document in between, and then no command is made.
    IControlView* view = fLink ? fLink->View() : nullptr;
    if (!view) return;
    // Hold the view's boss while the command runs.
    InterfacePtr<IControlView> heldView(view, IID_ICONTROLVIEW);
    Utils<ILayoutUIUtils> utils;
    if (!utils || !heldView) return;
    InterfacePtr<ICommand> command(utils->CreateCenterVisibleSpreadCmd(heldView.get(), nullptr, 0));
    if (command) CmdUtils::ProcessCommand(command.get());
}
