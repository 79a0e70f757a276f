#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Invalidation handlers: objects a client attaches to a database so that each
// undoable step records what it must redo on the screen (or in a view) when
// the step is undone or redone. The database owns attached handlers and the
// cookies they hand it.
#include "ids/id_type.h"
#include "runtime/geometry.h"

class IDataBase;

// The record one handler keeps for one undo step.
class IInvalCookie {
public:
    virtual ~IInvalCookie() = default;
    // Folds a later cookie of the same handler and step into this one (this keeps `later`'s data; `later` is then destroyed by the host).
    virtual void Merge(IInvalCookie* later) = 0;
    virtual void BeforeUndo() = 0;
    virtual void AfterUndo() = 0;
    virtual void BeforeRedo() = 0;
    virtual void AfterRedo() = 0;
};

class IInvalHandler {
public:
    virtual ~IInvalHandler() = default;
    // The step ends: the cookie of what was collected since StartCollectingInvals (ownership to the database), or nil.
    virtual IInvalCookie* EndCollectingInvals() = 0;
    virtual InvalHandlerID GetInvalHandlerID() const = 0;
    // Around wholesale changes of a database that bypass commands (revert, reload); never per command, undo or redo.
    virtual void BeforeChange() = 0;
    virtual void AfterChange() = 0;
};

// Work that runs after an undo or redo has restored the database.
class ISecondPhaseUndoRedo {
public:
    virtual ~ISecondPhaseUndoRedo() = default;
    virtual void Run() = 0;
};

namespace DBUtils {
// The database takes ownership of the handler until it is detached.
void AttachInvalHandler(IDataBase* database, IInvalHandler* handler, InvalHandlerID id);
// Hands the handler back to the caller (the database no longer destroys it).
// A handler still attached when its database closes is destroyed with the
// database (after the history's cookies); detaching from a closed database
// does nothing.
void DetachInvalHandler(IDataBase* database, IInvalHandler* handler);
IInvalHandler* GetInvalHandler(IDataBase* database, InvalHandlerID id);
// The handler will be asked for a cookie at the end of the current step;
// false while no command is being recorded for undo.
bool16 StartCollectingInvals(IDataBase* database, IInvalHandler* handler);
} // namespace DBUtils
QVHOST_PUBLIC_END
