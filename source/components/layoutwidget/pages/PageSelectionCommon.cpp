/*
 * Lets the page selection's parts find each other and report changes. The lookups lead from the
 * abstract selection to the pages' concrete selection and back up to the owner's suite, giving an
 * empty pointer when a link is missing. Changes leave by two separate routes: the recorded pending
 * change through the broadcaster, and the old and new lists through the concrete selection's
 * subject.
 */
#include "pages/PageSelectionCommon.h"

#include "doc/database.h"
#include "om/object_model.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "subj/subject.h"

namespace pageselection {

InterfacePtr<IConcreteSelection> QuerySpreadCSB(IZQUnknown* asb) {
    InterfacePtr<ISelectionManager> manager(asb, IID_ISELECTIONMANAGER);
    return InterfacePtr<IConcreteSelection>(manager ? manager->QueryConcreteSelectionBoss(kConcreteSpreadSelectionBoss)
                                                    : nullptr);
}

InterfacePtr<ILayoutTarget> QueryPageTarget(IZQUnknown* boss) {
    return InterfacePtr<ILayoutTarget>(boss, IID_ISPREADLAYOUTTARGET);
}

// Goes through the concrete selection's own QueryOwnerInterface, so the result is empty when that
// selection has no manager.
InterfacePtr<ISpreadSelectionSuite> QueryOwnerSuite(IConcreteSelection* csb) {
    return InterfacePtr<ISpreadSelectionSuite>(
        csb ? static_cast<ISpreadSelectionSuite*>(csb->QueryOwnerInterface(IID_ISPREADSELECTIONSUITE)) : nullptr);
}

// The target closes its change first, so listeners that read it during the broadcast find the new
// list finished. This happens even when the boss has no pending message.
void AnnounceChange(IConcreteSelection* csb) {
    if (!csb) return;
    if (InterfacePtr<ILayoutTarget> target = QueryPageTarget(csb)) target->ItemListChanged();
    InterfacePtr<IPendingSelectionMessage> pending(csb, IID_IPENDINGSELECTIONMESSAGE);
    if (!pending) return;
    const SelectionSuiteList changes = pending->Read();
    pending->Reset();
    InterfacePtr<ISelectionChangeBroadcaster> broadcaster(csb, IID_ISELECTIONCHANGEBROADCASTER);
    if (broadcaster) broadcaster->BroadcastPendingChange(changes, kSpreadSelectionChangedMessage, 0);
    pending->MarkSent(1);
}

// The three messages are nested by pointer and live on this stack frame, so a receiver may read
// them only during the Change call and must copy what it wants to keep.
void BroadcastHighlight(IConcreteSelection* csb, const UIDList& oldList, const UIDList& newList, int32_t scroll,
                        SpreadSelectionHighlightMessage::SpreadSelectionMessageType type) {
    InterfacePtr<ISubject> subject(csb, IID_ISUBJECT);
    if (!subject) return;
    const ClassID csbClass = ::GetClass(csb);
    SpreadSelectionHighlightMessage payload(oldList, newList, scroll, type);
    SelectionHighlightMessage message(kConcreteSpreadSelectionBoss, &payload);
    InternalSelectionMessage internal(1, IID_ISELECTIONHIGHLIGHTER, &message, csbClass);
    subject->Change(csbClass, kSelectionHighlightProtocol, &internal);
}

// Spreads of two pages and one page give three UIDs, in spread order and then page order. Entries
// without ISpread are skipped; a list without a database gives an empty result.
UIDList PagesOfSpreads(const UIDList& spreads) {
    IDataBase* db = spreads.GetDataBase();
    UIDList pages(db);
    if (!db) return pages;
    for (UID uid : spreads.Items()) {
        InterfacePtr<ISpread> spread(static_cast<ISpread*>(db->Instantiate(uid, IID_ISPREAD)));
        if (!spread) continue;
        for (int32_t i = 0; i < spread->GetNumPages(); ++i) pages.Append(spread->GetNthPageUID(i));
    }
    return pages;
}

// The order of the tests keeps GetClass from being called without a database or with kInvalidUID.
bool IsPage(IDataBase* db, UID uid) { return db && uid != kInvalidUID && db->GetClass(uid) == kPageBoss; }

} // namespace pageselection
