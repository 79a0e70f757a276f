#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The undo history of a database, as a user sees it (and as the
// application's undo and redo actions drive it).
//
// Steps that undo-with-previous/redo-with-next sequences recorded are not
// steps a user sees: each is undone together with the user step before it
// and redone together with the user step after it.
#include <string>
#include <vector>

class IDataBase;

namespace qvh {

class UndoHistory {
public:
    explicit UndoHistory(IDataBase* database) : fDataBase(database) {}
    // Undoes the last user step (with the view-state steps recorded after
    // it); false when there is none, or while a sequence is open.
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // Names of the user steps that can be undone, oldest first.
    std::vector<std::string> StepNames() const;
    // Names of the user steps that can be redone, next first.
    std::vector<std::string> RedoStepNames() const;
    // Every recorded step, user and view-state steps alike, oldest first
    // (view-state steps are shown in brackets).
    std::vector<std::string> AllStepNames() const;

private:
    IDataBase* fDataBase;
};

} // namespace qvh
QVHOST_PUBLIC_END
