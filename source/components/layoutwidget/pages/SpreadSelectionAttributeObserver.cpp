/*
 * Keeps the page selection from holding pages whose spreads are about to be deleted. AutoAttach
 * and AutoDetach connect this observer to the document's root subject for the spread list and the
 * master spread list. Update lets through the messages that RemovesSpreads accepts, and the
 * command behind such a message names the spreads whose pages are then deselected.
 */
#include "pages/SpreadSelectionAttributeObserver.h"

#include "cmd/command.h"
#include "cmd/spread_commands.h"
#include "doc/database.h"
#include "ids/host_iids.h"
#include "pages/PageSelectionCommon.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/concrete_selection.h"
#include "sel/selection_ids.h"
#include "subj/subject.h"

QV_REGISTER_IMPLEMENTATION(SpreadSelectionAttributeObserver, kSpreadSelectionAttributeObserverImpl)

using namespace pageselection;

namespace {
// The changes of the document's spread lists that take spreads away: the
// deletion of spreads (both lists), of master spreads and the moves of
// spreads out of the document.
constexpr ClassID kDeleteSpreadChange = kDeleteSpreadCmdBoss;
constexpr ClassID kSpreadsTakenOutChange{1286};
constexpr ClassID kDeleteMasterSpreadChange{5125};
} // namespace

SpreadSelectionAttributeObserver::SpreadSelectionAttributeObserver(IZQUnknown* boss)
    : CObserver(boss, IID_ISELECTIONATTRIBUTEOBSERVER) {}

bool SpreadSelectionAttributeObserver::RemovesSpreads(const ClassID& message, const ZQIID& protocol) {
    // The spread deletion message counts under both lists, while each of the other two counts
    // under its own list alone.
    if (protocol == IID_ISPREADLIST) return message == kDeleteSpreadChange || message == kSpreadsTakenOutChange;
    if (protocol == IID_IMASTERSPREADLIST) return message == kDeleteSpreadChange || message == kDeleteMasterSpreadChange;
    return false;
}

ISubject* SpreadSelectionAttributeObserver::QueryDocumentSubject() {
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    IDataBase* db = csb ? csb->GetDataBase() : nullptr;
    return db ? static_cast<ISubject*>(db->Instantiate(db->GetRootUID(), IID_ISUBJECT)) : nullptr;
}

void SpreadSelectionAttributeObserver::AutoAttach() {
    InterfacePtr<ISubject> subject(QueryDocumentSubject());
    if (!subject) return;
    // The IsAttached test keeps a repeated call from attaching the observer twice to the same
    // protocol.
    for (ZQIID protocol : {IID_ISPREADLIST, IID_IMASTERSPREADLIST})
        if (!subject->IsAttached(this, protocol, IID_ISELECTIONATTRIBUTEOBSERVER))
            subject->AttachObserver(this, protocol, IID_ISELECTIONATTRIBUTEOBSERVER);
}

void SpreadSelectionAttributeObserver::AutoDetach() {
    // The subject is looked up again rather than remembered, so the concrete selection must still
    // report the database it had at AutoAttach; with none, nothing is detached.
    InterfacePtr<ISubject> subject(QueryDocumentSubject());
    if (!subject) return;
    for (ZQIID protocol : {IID_ISPREADLIST, IID_IMASTERSPREADLIST})
        if (subject->IsAttached(this, protocol, IID_ISELECTIONATTRIBUTEOBSERVER))
            subject->DetachObserver(this, protocol, IID_ISELECTIONATTRIBUTEOBSERVER);
}

void SpreadSelectionAttributeObserver::Update(const ClassID& message, ISubject*, const ZQIID& protocol,
                                              void* changedBy) {
    if (RemovesSpreads(message, protocol)) DeselectPagesOfChangedSpreads(changedBy);
}

void SpreadSelectionAttributeObserver::DeselectPagesOfChangedSpreads(void* changedBy) {
    // The cast is unchecked, so RemovesSpreads may accept only messages whose changedBy is an
    // ICommand.
    auto* command = static_cast<ICommand*>(changedBy);
    const UIDList* spreads = command ? command->GetItemList() : nullptr;
    // Acts only while the command is still to be done, because the pages are found through their
    // spreads, which must still exist for that.
    if (!spreads || spreads->IsEmpty() || command->GetCommandState() != ICommand::kNotDone) return;
    const UIDList pages = PagesOfSpreads(*spreads);
    if (pages.IsEmpty()) return;
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    if (InterfacePtr<ISpreadSelectionSuite> suite = QueryOwnerSuite(csb.get())) {
        // The spreads themselves leave too, where they were selected whole.
        UIDList gone = pages;
        gone.Join(*spreads);
        suite->DeselectPages(gone);
    }
}
