/*
 * Serves text variable operations for a selection of page items. Most of them go through
 * WithTable, which finds the variable table by way of the first selected item and hands it to the
 * text variable utility, whose answer is returned unchanged. The suite keeps no table between
 * calls, so each operation follows the selection of that moment. Indexes, names and texts are
 * passed on without being checked here.
 */
#include "textoptions/TextVariableLayoutCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_status.h"
#include "doc/note_options.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "selection/SelectionExt.h"

QV_REGISTER_IMPLEMENTATION(TextVariableLayoutCSB, kTextVariableLayoutCSBImpl)
QV_REGISTER_IMPLEMENTATION(SelectionExt<TextVariableLayoutCSB>, kTextVariableLayoutCSBSelectionExtImpl)

TextVariableLayoutCSB::TextVariableLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

ITextVariableTable* TextVariableLayoutCSB::QueryVariableTable(bool report) const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    const UIDList items = target ? target->GetItemList(1, 0) : UIDList();
    // The first item alone decides which table is used, and the emptiness test has to come before
    // GetRef(0).
    IZQUnknown* table = items.IsEmpty() ? nullptr : qvh::QueryPreferences(IID_ITEXTVARIABLETABLE, items.GetRef(0));
    if (!table) {
        if (report) QV_ASSERT_FAIL("%s", "varTable");
        return nullptr;
    }
    // This takes over the reference from the preferences lookup and releases it on return. The
    // QueryInterface below adds a separate one for the caller, who must release it.
    InterfacePtr<IZQUnknown> held(table);
    return static_cast<ITextVariableTable*>(held->QueryInterface(IID_ITEXTVARIABLETABLE));
}

// Holds the table's reference for the length of the call. The call runs before this returns, so
// the lambdas below may capture their caller's parameters by reference.
template <typename Call>
int32 TextVariableLayoutCSB::WithTable(Call call) const {
    // Without a table there is nothing the utility could do: failure.
    InterfacePtr<ITextVariableTable> table(QueryVariableTable(true));
    Utils<ITextVariableUtils> utils;
    return table && utils ? call(utils.get(), table.get()) : kNoTable;
}

bool16 TextVariableLayoutCSB::CanEditVariables() {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    if (!target) {
        QV_ASSERT_FAIL("%s", "layoutTarget");
        return 0;
    }
    // The document of the first selected item: none while nothing is selected.
    const UIDList items = target->GetItemList(1, 0);
    // An empty selection leads to a null database and so to the "document" assertion and the
    // answer 0, not to a quiet refusal.
    IDataBase* db = items.IsEmpty() ? nullptr : items.GetDataBase();
    InterfacePtr<IDocument> document(
        static_cast<IDocument*>(db ? db->Instantiate(db->GetRootUID(), IID_IDOCUMENT) : nullptr));
    if (!document) {
        QV_ASSERT_FAIL("%s", "document");
        return 0;
    }
    // A read-only document keeps its variables as they are.
    InterfacePtr<IDocumentStatus> status(document.get(), IID_IDOCUMENTSTATUS);
    // A document without the status interface counts as editable.
    return !status || !status->IsReadOnly() ? 1 : 0;
}

// Written out instead of using WithTable because it needs the instance utility, while WithTable
// supplies the variable utility.
int32 TextVariableLayoutCSB::UpdateInstances() {
    InterfacePtr<ITextVariableTable> table(QueryVariableTable(true));
    Utils<ITextVariableInstanceUtils> utils;
    return table && utils ? utils->UpdateInstances(table.get(), nullptr) : kNoTable;
}

// Without a table the utility is not called and the name is left untouched, so callers should look
// at the result before using it.
int32 TextVariableLayoutCSB::GetVariableName(int32 index, std::string* name) {
    return WithTable([&](ITextVariableUtils* u, ITextVariableTable* t) { return u->GetVariableName(t, index, name); });
}

int32 TextVariableLayoutCSB::DeleteVariable(int32 index) {
    return WithTable([&](ITextVariableUtils* u, ITextVariableTable* t) { return u->DeleteVariable(t, index); });
}

int32 TextVariableLayoutCSB::CountInstances(int32 index) {
    return WithTable([&](ITextVariableUtils* u, ITextVariableTable* t) { return u->CountInstances(t, index); });
}

int32 TextVariableLayoutCSB::InsertVariable(int32 index, int32 flags) {
    // Page items offer no insertion point: the call should not reach this
    // suite. What the utility makes of it (a refusal) is answered.
    QV_ASSERT_FAIL("%s", "InsertVariable called on LayoutCSB");
    // The table is asked for without a report, since the assertion above has already spoken for
    // this call.
    InterfacePtr<ITextVariableTable> table(QueryVariableTable(false));
    Utils<ITextVariableUtils> utils;
    if (!table || !utils) return kNoTable;
    // The default-constructed range stands in for the insertion point that page items cannot give.
    return utils->InsertVariable(table.get(), index, TextVariableRange{}, flags, 0);
}

int32 TextVariableLayoutCSB::RenameVariable(int32 index, const std::string* name) {
    return WithTable([&](ITextVariableUtils* u, ITextVariableTable* t) { return u->RenameVariable(t, index, name); });
}

int32 TextVariableLayoutCSB::SetVariableText(int32 index, const std::string* text, bool16 update, int32 flags) {
    return WithTable(
        [&](ITextVariableUtils* u, ITextVariableTable* t) { return u->SetVariableText(t, index, text, update, flags); });
}

// Needs no table, so it works with nothing selected and raises no assertion. The utility receives
// just the name and the flags, not the variables of the selected document.
int32 TextVariableLayoutCSB::CheckVariableName(const std::string* name, int32 flags) {
    Utils<ITextVariableUtils> utils;
    return utils ? utils->CheckVariableName(name, flags) : kNoTable;
}

int32 TextVariableLayoutCSB::NewVariable(const std::string* name, int32 flags, const std::string* text, int32 position,
                                         int32* index) {
    // When there is no table this body does not run, and the caller's index keeps the value it
    // had.
    return WithTable([&](ITextVariableUtils* u, ITextVariableTable* t) {
        return u->NewVariable(t, name, flags, text, position, index);
    });
}
