/*
 * Finds the document behind the first selected item and reads from it, either a preferences
 * interface or the permission to change options. Both functions start from the layout target of
 * the given object and keep nothing between calls.
 */
#include "selection/notes/NoteOptionsCommon.h"

#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_status.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"

namespace noteoptions {

INoteOptionsPrefs* QueryOptionsPrefs(IZQUnknown* csb, ZQIID prefsIID) {
    InterfacePtr<ILayoutTarget> target(csb, IID_ILAYOUTTARGET);
    const UIDList items = target ? target->GetItemList(1, 0) : UIDList();
    // A missing target was turned into an empty list above, so it ends here as well.
    if (items.IsEmpty()) return nullptr;
    // Items after the first aren't consulted. The cast is unchecked, so prefsIID must name an
    // interface derived from INoteOptionsPrefs.
    return static_cast<INoteOptionsPrefs*>(qvh::QueryPreferences(prefsIID, items.GetRef(0)));
}

bool16 CanChangeOptions(IZQUnknown* csb) {
    InterfacePtr<ILayoutTarget> target(csb, IID_ILAYOUTTARGET);
    if (!target) {
        QV_ASSERT_FAIL("layoutTarget");
        return 0;
    }
    const UIDList items = target->GetItemList(1, 0);
    IDataBase* db = items.GetDataBase();
    InterfacePtr<IDocument> document(
        items.IsEmpty() || !db ? nullptr : static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
    // Catches an empty selection, a list without a database and a root that yields no document.
    if (!document) {
        QV_ASSERT_FAIL("document");
        return 0;
    }
    // The document's status says whether the options may change.
    InterfacePtr<IDocumentStatus> status(document.get(), IID_IDOCUMENTSTATUS);
    // A document without a status interface allows changes.
    return status ? status->GetStatusMarksApply() : 1;
}

} // namespace noteoptions
