/*
 * Listens on the document's subject for replaced text models and hands the old model to the text
 * cache on the same boss. AutoAttach and AutoDetach name the same subject, protocol and observer
 * ID, which is what makes them a pair.
 */
#include "selection/textcache/TextCacheFocusObserver.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/text_focus.h"
#include "selection/textcache/ILayoutTextCache.h"

QV_REGISTER_IMPLEMENTATION(TextCacheFocusObserver, kTextCacheFocusObserverImpl)

TextCacheFocusObserver::TextCacheFocusObserver(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}

// The document is the root object of the selection's database. Nil, after an assert, when there is
// no database or no subject; the callers then do nothing.
ISubject* TextCacheFocusObserver::QueryDocumentSubject() {
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    IDataBase* db = csb ? csb->GetDataBase() : nullptr;
    auto* subject = db ? static_cast<ISubject*>(db->Instantiate(db->GetRootUID(), IID_ISUBJECT)) : nullptr;
    if (!subject) QV_ASSERT_FAIL("Couldn't find the document from the TextCacheFocusObserver.");
    return subject;
}

void TextCacheFocusObserver::AutoAttach() {
    InterfacePtr<ISubject> subject(QueryDocumentSubject());
    // The check keeps a repeated AutoAttach from registering the observer twice.
    if (subject && !subject->IsAttached(this, kTextModelProtocol, IID_ITEXTCACHEFOCUSOBSERVER))
        subject->AttachObserver(this, kTextModelProtocol, IID_ITEXTCACHEFOCUSOBSERVER);
}

void TextCacheFocusObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(QueryDocumentSubject());
    if (subject) subject->DetachObserver(this, kTextModelProtocol, IID_ITEXTCACHEFOCUSOBSERVER);
}

void TextCacheFocusObserver::Update(const ClassID& message, ISubject*, const ZQIID& protocol, void* data) {
    // The message's data is the model itself, so without it there is nothing to match focuses
    // against.
    if (protocol != kTextModelProtocol || message != kTextModelReplacedMessage || !data) return;
    InterfacePtr<ILayoutTextCache> cache(fBoss, IID_ILAYOUTTEXTCACHE);
    if (cache) cache->RemoveFocusesOfModel(static_cast<IZQUnknown*>(data));
}
