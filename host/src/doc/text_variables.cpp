// Text variables: the table, its utilities and the command that edits it
// (doc/text_variables.h).
#include "doc/text_variables.h"

#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc_registration.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Result codes of the utilities below. CountInstances differs: it returns a count, or -1 for a bad
// index.
constexpr int32 kDone = 0, kRefused = 1;

// Two parallel lists: fNames[i] and fTexts[i] describe one variable, so every change must keep
// them the same length and in the same order. The table itself does not refuse a duplicate or
// empty name; the utilities check that before an edit is run.
class TextVariableTable final : public CPersistent<ITextVariableTable>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32 GetCount() const override { return static_cast<int32>(fNames.size()); }
    std::string GetName(int32 index) const override { return Valid(index) ? fNames[static_cast<size_t>(index)] : std::string(); }
    std::string GetText(int32 index) const override { return Valid(index) ? fTexts[static_cast<size_t>(index)] : std::string(); }
    // Compares names exactly, including case, and gives the first match or -1.
    int32 FindVariable(const std::string& name) const override {
        for (size_t i = 0; i < fNames.size(); ++i)
            if (fNames[i] == name) return static_cast<int32>(i);
        return -1;
    }
    void Insert(int32 index, const std::string& name, const std::string& text) override {
        // An index out of range means the end: in a table of 3, both -1 and 7 insert at 3. Erase
        // and Set instead ignore a bad index.
        if (index < 0 || index > GetCount()) index = GetCount();
        PreDirty();
        fNames.insert(fNames.begin() + index, name);
        fTexts.insert(fTexts.begin() + index, text);
    }
    void Erase(int32 index) override {
        if (!Valid(index)) return;
        // Reached only for a valid index, so a call that changes nothing does not mark the table
        // as changed.
        PreDirty();
        fNames.erase(fNames.begin() + index);
        fTexts.erase(fTexts.begin() + index);
    }
    void Set(int32 index, const std::string& name, const std::string& text) override {
        if (!Valid(index)) return;
        PreDirty();
        fNames[static_cast<size_t>(index)] = name;
        fTexts[static_cast<size_t>(index)] = text;
    }
    // The same steps read and write, so their order is the stored format: the count, then a name
    // and a text for each variable in turn.
    void ReadWrite(IZQStream* s) {
        int32_t count = GetCount();
        s->XferInt32(count);
        fNames.resize(static_cast<size_t>(count));
        fTexts.resize(static_cast<size_t>(count));
        for (int32 i = 0; i < count; ++i) {
            s->XferString(fNames[static_cast<size_t>(i)]);
            s->XferString(fTexts[static_cast<size_t>(i)]);
        }
    }

private:
    bool Valid(int32 index) const { return index >= 0 && index < GetCount(); }
    std::vector<std::string> fNames, fTexts;
};

// What the command does to the table: insert, erase or set the variable
// at the index.
struct TextVariableEdit {
    enum Kind : int32 { kInsert, kErase, kSet } kind = kInsert;
    int32 index = 0;
    // Used by kInsert and kSet; kErase needs only the index.
    std::string name, text;
};

class TextVariableCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTVARIABLECMDDATA;
    virtual void Set(ITextVariableTable* table, const TextVariableEdit& edit) = 0;
    virtual ITextVariableTable* GetTable() const = 0;
    virtual const TextVariableEdit& GetEdit() const = 0;
};

class TextVariableCmdDataImpl final : public CZQUnknown<TextVariableCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The edit is copied, but the table is kept as a bare pointer with no reference added, so the
    // caller's pointer must stay valid until the command is done.
    void Set(ITextVariableTable* table, const TextVariableEdit& edit) override {
        fTable = table;
        fEdit = edit;
    }
    ITextVariableTable* GetTable() const override { return fTable; }
    const TextVariableEdit& GetEdit() const override { return fEdit; }

private:
    ITextVariableTable* fTable = nullptr;  // held by the caller while the command runs
    TextVariableEdit fEdit;
};

// Makes every edit of the table that the utilities ask for. RunEdit creates it, fills its data and
// processes it; the edit's kind then selects the table method.
class EditTextVariablesCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<TextVariableCmdData> data(this, IID_ITEXTVARIABLECMDDATA);
        ITextVariableTable* table = data ? data->GetTable() : nullptr;
        if (!table) return ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Text Variables: no table given");
        const TextVariableEdit& edit = data->GetEdit();
        // An index out of range changes nothing in kErase and kSet and raises no error here, which
        // is why the utilities test it beforehand.
        switch (edit.kind) {
        case TextVariableEdit::kInsert: table->Insert(edit.index, edit.name, edit.text); break;
        case TextVariableEdit::kErase: table->Erase(edit.index); break;
        case TextVariableEdit::kSet: table->Set(edit.index, edit.name, edit.text); break;
        }
    }
    // RunEdit sets no item list, so the database is taken from the table being edited. The
    // const_cast is there because the interface is asked for on a non-const object.
    IDataBase* GetTargetDataBase() const override {
        InterfacePtr<TextVariableCmdData> data(const_cast<EditTextVariablesCmd*>(this), IID_ITEXTVARIABLECMDDATA);
        return data && data->GetTable() ? ::GetDataBase(data->GetTable()) : Command::GetTargetDataBase();
    }
    std::string CreateName() override { return "Text Variables"; }
};

// The single path by which the utilities change a table. The table must not be nil, or the command
// fails.
int32 RunEdit(ITextVariableTable* table, const TextVariableEdit& edit) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kEditTextVariablesCmdBoss));
    InterfacePtr<TextVariableCmdData> data(command.get(), IID_ITEXTVARIABLECMDDATA);
    if (!command || !data) return kRefused;
    data->Set(table, edit);
    if (CmdUtils::ProcessCommand(command.get()) == kSuccess) return kDone;
    // The refusal is reported by the return value alone, so the global error code that the failed
    // command may have left is set back.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    return kRefused;
}

bool InRange(ITextVariableTable* table, int32 index) { return table && index >= 0 && index < table->GetCount(); }
// Tells whether a name may be given to a variable: it must not be empty or belong to another one.
// The variable at except may hold it already. With the names A and B, B is usable for index 1 but
// not for index 0; a new variable passes -1, which matches no entry.
bool Usable(ITextVariableTable* table, const std::string* name, int32 except) {
    if (!table || !name || name->empty()) return false;
    const int32 at = table->FindVariable(*name);
    return at < 0 || at == except;
}

class TextVariableUtils final : public CZQUnknown<ITextVariableUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetVariableName(ITextVariableTable* table, int32 index, std::string* name) override {
        if (!InRange(table, index) || !name) return kRefused;
        *name = table->GetName(index);
        return kDone;
    }
    int32 DeleteVariable(ITextVariableTable* table, int32 index) override {
        // The index is checked before the command is made, so a bad one is refused without running
        // anything.
        return InRange(table, index) ? RunEdit(table, {TextVariableEdit::kErase, index, {}, {}}) : kRefused;
    }
    // A valid index always gives 0, since the stories hold no instances; -1 sets a bad index apart
    // from that.
    int32 CountInstances(ITextVariableTable* table, int32 index) override { return InRange(table, index) ? 0 : -1; }
    // The host's stories hold plain text: no variable instance can stand in
    // them, wherever the range lies.
    int32 InsertVariable(ITextVariableTable*, int32, const TextVariableRange&, int32, bool16) override { return kRefused; }
    int32 RenameVariable(ITextVariableTable* table, int32 index, const std::string* name) override {
        if (!InRange(table, index) || !Usable(table, name, index)) return kRefused;
        // kSet replaces both name and text, so the present text is passed along to survive the
        // renaming.
        return RunEdit(table, {TextVariableEdit::kSet, index, *name, table->GetText(index)});
    }
    int32 SetVariableText(ITextVariableTable* table, int32 index, const std::string* text, bool16, int32) override {
        if (!InRange(table, index) || !text) return kRefused;
        // Here the present name is passed along in the same way, so only the text changes.
        return RunEdit(table, {TextVariableEdit::kSet, index, table->GetName(index), *text});
    }
    // Looks only at whether there is a name at all. No table is given, so a name already taken
    // passes here and is refused later by NewVariable or RenameVariable.
    int32 CheckVariableName(const std::string* name, int32) override { return name && !name->empty() ? kDone : kRefused; }
    int32 NewVariable(ITextVariableTable* table, const std::string* name, int32, const std::string* text, int32 position,
                      int32* index) override {
        if (!Usable(table, name, -1)) return kRefused;
        // The position is settled here, by the same rule as in the table's Insert, so that the
        // caller can be told where the variable really went. In a table of 3, position -1 gives 3,
        // and position 1 stays 1.
        const int32 at = position < 0 || position > table->GetCount() ? table->GetCount() : position;
        const int32 result = RunEdit(table, {TextVariableEdit::kInsert, at, *name, text ? *text : std::string()});
        // The caller's index is written only on success, and it may be nil if the place is of no
        // interest. A nil text was stored as an empty one.
        if (result == kDone && index) *index = at;
        return result;
    }
};

class TextVariableInstanceUtils final : public CZQUnknown<ITextVariableInstanceUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The host's stories hold no instances: nothing is out of date.
    int32 UpdateInstances(ITextVariableTable* table, void*) override { return table ? kDone : kRefused; }
};

void Contribute(HostBossContribution& all) {
    // The table alone is registered as persistent, as it is the one class here with a ReadWrite;
    // it is added to the document workspace boss below.
    RegisterPersistentHostImplementation<TextVariableTable>(kTextVariableTableImpl);
    RegisterHostImplementation<TextVariableUtils>(kTextVariableUtilsImpl);
    RegisterHostImplementation<TextVariableInstanceUtils>(kTextVariableInstanceUtilsImpl);
    RegisterHostImplementation<TextVariableCmdDataImpl>(kTextVariableCmdDataImpl);
    RegisterHostImplementation<EditTextVariablesCmd>(kEditTextVariablesCmdImpl);
    all.addIns.push_back({kDocWorkspaceBoss, {{IID_ITEXTVARIABLETABLE, kTextVariableTableImpl}}});
    all.addIns.push_back({kUtilsBoss,
                          {{IID_ITEXTVARIABLEUTILS, kTextVariableUtilsImpl},
                           {IID_ITEXTVARIABLEINSTANCEUTILS, kTextVariableInstanceUtilsImpl}}});
    // The command boss carries the edit data as well, so RunEdit can fill it through the command
    // and Do can read it back from itself.
    all.bosses.push_back({kEditTextVariablesCmdBoss, std::nullopt,
                          {{IID_ICOMMAND, kEditTextVariablesCmdImpl}, {IID_ITEXTVARIABLECMDDATA, kTextVariableCmdDataImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
