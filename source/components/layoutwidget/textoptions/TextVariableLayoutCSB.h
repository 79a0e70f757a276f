#pragma once
// The text variables of the layout selection: with page items selected there
// is no text insertion point, so the suite serves the variable table of the
// first selected item's document, forwarding each operation to the host's
// text-variable utility. Without a selected item there is no table: every
// table operation then does nothing and answers failure. Inserting a
// variable needs an insertion point and is refused here.
#include <string>

#include "doc/text_variables.h"
#include "runtime/alloc.h"

class TextVariableLayoutCSB : public CZQUnknown<ITextVariableSuite>, public qvh::HostAllocated {
public:
    static constexpr ZQIID kSuiteIID = IID_ITEXTVARIABLESUITE;
    static constexpr const char* kAttributeChangedWithoutData =
        "TextVariableLayoutCSB::SelectionAttributeChanged. broadcastData is nil";
    // What an operation answers without a table.
    static constexpr int32 kNoTable = 1;
    explicit TextVariableLayoutCSB(IZQUnknown* boss);

    int32 GetTextFocusKind() override { return 0; }
    bool16 CanEditVariables() override;
    int32 UpdateInstances() override;
    int32 GetVariableName(int32 index, std::string* name) override;
    int32 DeleteVariable(int32 index) override;
    int32 CountInstances(int32 index) override;
    int32 InsertVariable(int32 index, int32 flags) override;
    int32 RenameVariable(int32 index, const std::string* name) override;
    int32 SetVariableText(int32 index, const std::string* text, bool16 update, int32 flags) override;
    int32 CheckVariableName(const std::string* name, int32 flags) override;
    int32 NewVariable(const std::string* name, int32 flags, const std::string* text, int32 position, int32* index) override;

private:
    // The variable table of the first selected item's document, a reference
    // added; nil (reported when `report`) without a selected item.
    ITextVariableTable* QueryVariableTable(bool report) const;
    // Runs `call` with the table and the utility; kNoTable without either.
    template <typename Call>
    int32 WithTable(Call call) const;
};
