#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Text variables: a document's table of named variables with the text each
// stands for (ITextVariableTable, preference 707 of the document's
// workspace), the utility that reads and changes it (ITextVariableUtils,
// 500), the one that brings the variables' instances up to date
// (ITextVariableInstanceUtils, 119559) and the suite through which a
// selection serves them (ITextVariableSuite, 501).
//
// - The utilities answer 0 for success and 1 for a failure; a table
//   argument that is nil, an index out of range or a name that is empty or
//   taken fails and changes nothing.
// - Inserting a variable is refused: the host's stories hold plain text,
//   with no variable instances.
// - Changes go through kEditTextVariablesCmdBoss, one undo step each
//   ("Text Variables"). A document file keeps the table as
//   "textVariables": [{"name", "text"}].
// - Main thread only.
#include <string>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "runtime/geometry.h"
#include "om/unknown.h"

constexpr ZQIID IID_ITEXTVARIABLESUITE{501};
constexpr ZQIID IID_ITEXTVARIABLEUTILS{500};
constexpr ZQIID IID_ITEXTVARIABLETABLE{707};
constexpr ZQIID IID_ITEXTVARIABLEINSTANCEUTILS{119559};
// Host-chosen (text variables: 0xF1C060-0xF1C06F).
constexpr ImplementationID kTextVariableTableImpl{0xF1C060};
constexpr ImplementationID kTextVariableUtilsImpl{0xF1C061};
constexpr ImplementationID kTextVariableInstanceUtilsImpl{0xF1C062};
constexpr ClassID kEditTextVariablesCmdBoss{0xF1C063};
constexpr ImplementationID kEditTextVariablesCmdImpl{0xF1C064};
constexpr ZQIID IID_ITEXTVARIABLECMDDATA{0xF1C065};
constexpr ImplementationID kTextVariableCmdDataImpl{0xF1C066};

class ITextVariableTable : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTVARIABLETABLE;
    virtual int32 GetCount() const = 0;
    virtual std::string GetName(int32 index) const = 0;
    virtual std::string GetText(int32 index) const = 0;
    virtual int32 FindVariable(const std::string& name) const = 0;  // -1 for none
    // Host side (the command): edits.
    virtual void Insert(int32 index, const std::string& name, const std::string& text) = 0;
    virtual void Erase(int32 index) = 0;
    virtual void Set(int32 index, const std::string& name, const std::string& text) = 0;
};

// A text range: the story and the characters from start to end.
struct TextVariableRange {
    UIDRef story;
    int32 start = 0;
    int32 end = 0;
};

class ITextVariableUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTVARIABLEUTILS;
    virtual int32 GetVariableName(ITextVariableTable* table, int32 index, std::string* name) = 0;
    virtual int32 DeleteVariable(ITextVariableTable* table, int32 index) = 0;
    // How often the variable stands in the document's text (the host's
    // stories hold no variable instances: 0).
    virtual int32 CountInstances(ITextVariableTable* table, int32 index) = 0;
    virtual int32 InsertVariable(ITextVariableTable* table, int32 index, const TextVariableRange& range, int32 flags,
                                 bool16 replace) = 0;
    virtual int32 RenameVariable(ITextVariableTable* table, int32 index, const std::string* name) = 0;
    virtual int32 SetVariableText(ITextVariableTable* table, int32 index, const std::string* text, bool16 update,
                                  int32 flags) = 0;
    // Whether `name` would be a valid name (no table is asked): 0 yes.
    virtual int32 CheckVariableName(const std::string* name, int32 flags) = 0;
    virtual int32 NewVariable(ITextVariableTable* table, const std::string* name, int32 flags, const std::string* text,
                              int32 position, int32* index) = 0;
};

class ITextVariableInstanceUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTVARIABLEINSTANCEUTILS;
    // Brings the instances of the table's variables up to date.
    virtual int32 UpdateInstances(ITextVariableTable* table, void* unused) = 0;
};

// The selection's text variables.
class ITextVariableSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTVARIABLESUITE;
    virtual int32 GetTextFocusKind() = 0;
    virtual bool16 CanEditVariables() = 0;
    virtual int32 UpdateInstances() = 0;
    virtual int32 GetVariableName(int32 index, std::string* name) = 0;
    virtual int32 DeleteVariable(int32 index) = 0;
    virtual int32 CountInstances(int32 index) = 0;
    virtual int32 InsertVariable(int32 index, int32 flags) = 0;
    virtual int32 RenameVariable(int32 index, const std::string* name) = 0;
    virtual int32 SetVariableText(int32 index, const std::string* text, bool16 update, int32 flags) = 0;
    virtual int32 CheckVariableName(const std::string* name, int32 flags) = 0;
    virtual int32 NewVariable(const std::string* name, int32 flags, const std::string* text, int32 position,
                              int32* index) = 0;
};
QVHOST_PUBLIC_END
