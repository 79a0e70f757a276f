#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Commands, command sequences and the global error state.
//
// Every change of a database goes through a command (or a sequence that
// groups commands). The steps of a database's undo history are the
// outermost sequences open on it, and commands processed outside any
// sequence (one step each). Undo and redo restore the recorded before- and
// after-images of every object a step changed, generically: no command
// writes undo code of its own.
#include <string>
#include "doc/uid.h"
#include "ids/host_iids.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"

class IDataBase;

using ErrorCode = int32_t;
constexpr ErrorCode kSuccess = 0;
// The general failure is 1 and a cancellation 2.
constexpr ErrorCode kFailure = 1;
constexpr ErrorCode kCancel = 2;

namespace ErrorUtils {
// The global error state: set by a failing command (or anything that fails
// on the main thread), read by callers between steps, cleared by whoever
// reported it to the user. A command is not processed while it is set.
ErrorCode ZQGetGlobalErrorCode();
void ZQSetGlobalErrorCode(ErrorCode code, const std::string& text = {});
// The text given with the current error ("" when none or when cleared).
std::string ZQGetErrorString();
} // namespace ErrorUtils

// Clears the global error state for its scope and puts the previous state back.
class GlobalErrorStatePreserver {
public:
    GlobalErrorStatePreserver();
    ~GlobalErrorStatePreserver();
    GlobalErrorStatePreserver(const GlobalErrorStatePreserver&) = delete;
    GlobalErrorStatePreserver& operator=(const GlobalErrorStatePreserver&) = delete;

private:
    ErrorCode fCode;
    std::string fText;
};

// The command interface of a command boss.
class ICommand : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOMMAND;
    enum Undoability : int32_t {
        kUndoNotRequired = 0,  // its changes are not recorded
        kRegularUndo = 1,      // a step of its own (or part of the open sequence)
        kAutoUndo = 2,         // merged into the previous step
    };
    enum CommandState : int32_t { kNotDone = 0, kDoing = 1, kDone = 2 };

    virtual std::string GetName() = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual const UIDList* GetItemList() const = 0;
    virtual void SetItemList(const UIDList& items) = 0;
    virtual CommandState GetCommandState() const = 0;
    virtual bool16 IsDone() const = 0;
    virtual Undoability GetUndoability() const = 0;
    virtual void SetUndoability(Undoability undoability) = 0;
    // The database the command changes: the one given to SetTarget, else its
    // item list's database.
    virtual IDataBase* GetTargetDataBase() const = 0;
    virtual void SetTarget(IDataBase* database) = 0;

    // For the command processor only.
    virtual void ProcessDo() = 0;
    virtual void ProcessDoNotify() = 0;
    virtual void SetCommandState(CommandState state) = 0;
};

// Base of command implementations (host and plug-in): derive, override Do
// (and DoNotify, CreateName), register under IID_ICOMMAND on the command's
// boss class. Do reports a failure through ErrorUtils::ZQSetGlobalErrorCode;
// the processor then rolls the command's changes back.
class Command : public CZQUnknown<ICommand>, public qvh::HostAllocated {
public:
    explicit Command(IZQUnknown* boss) : CZQUnknown(boss) {}

    std::string GetName() override;
    void SetName(const std::string& name) override { fName = name; fNamed = true; }
    const UIDList* GetItemList() const override { return &fItems; }
    void SetItemList(const UIDList& items) override { fItems = items; }
    CommandState GetCommandState() const override { return fState; }
    bool16 IsDone() const override { return fState == kDone; }
    Undoability GetUndoability() const override { return fUndoability; }
    void SetUndoability(Undoability undoability) override { fUndoability = undoability; }
    IDataBase* GetTargetDataBase() const override { return fTarget ? fTarget : fItems.GetDataBase(); }
    void SetTarget(IDataBase* database) override { fTarget = database; }
    void ProcessDo() override { Do(); }
    void ProcessDoNotify() override { DoNotify(); }
    void SetCommandState(CommandState state) override { fState = state; }

    UIDList& GetItemListReference() { return fItems; }

protected:
    // Makes the change.
    virtual void Do() = 0;
    // Broadcasts what changed (after a successful Do).
    virtual void DoNotify() {}
    // The name of the undo step when the command is a step of its own.
    virtual std::string CreateName() { return {}; }

private:
    UIDList fItems;
    std::string fName;
    bool fNamed = false;
    CommandState fState = kNotDone;
    Undoability fUndoability = kRegularUndo;
    IDataBase* fTarget = nullptr;
};

// An open command sequence. The processor owns it; EndCommandSequence (or
// the scope objects below) ends and destroys it.
class ICommandSequence {
public:
    virtual void SetName(const std::string& name) = 0;
    virtual std::string GetName() const = 0;

protected:
    virtual ~ICommandSequence() = default;
};

// A sequence that can be rolled back to marks without ending, or aborted.
class IAbortableCmdSeq : public ICommandSequence {};

// A mark of an abortable sequence; kSequenceStart is its beginning.
using SequenceMark = int32_t;
constexpr SequenceMark kSequenceStart = 0;

namespace CmdUtils {
// A new command of `commandClass` (AddRef'd), nil when the class is unknown
// or carries no ICommand.
ICommand* CreateCommand(ClassID commandClass);
// Processes the command. Outside any sequence open on its database the
// command is a step of its own, named by its name. Order: observers of the
// document get the command (state 0) on the command protocol; Do; on error
// the command's changes are rolled back and the error stays global; else
// DoNotify and observers again (state 2); then every inval handler that
// started collecting gets EndCollectingInvals and its cookie is kept with
// the step. Answers the global error code after the command (kSuccess or
// the command's error); a command is not run while the global error is set.
ErrorCode ProcessCommand(ICommand* command);
// Queues the command for the event loop, which processes it in a later turn
// as ProcessCommand would (a step of its own outside any sequence). Callers
// see success at scheduling; see qvh::EventLoop::ScheduleCommand.
ErrorCode ScheduleCommand(ICommand* command, int32_t priority = 1);

// A sequence: every change made until it ends is one undo step of each
// database it touches, named by the sequence (or by its first command).
// Ending the outermost sequence while the global error is set rolls all its
// changes back and records nothing.
ICommandSequence* BeginCommandSequence();
ErrorCode EndCommandSequence(ICommandSequence* sequence);
// An auto-undo sequence on `database`: its step is merged into the previous
// step of the database's history (a step of its own when there is none).
ICommandSequence* BeginAutoUndoSequence(IDataBase* database);
void EndAutoUndoSequence(ICommandSequence* sequence);

IAbortableCmdSeq* BeginAbortableCmdSeq();
// A new mark: RollBackCommandSequence to it undoes what came after it.
SequenceMark SetSequenceMark(IAbortableCmdSeq* sequence);
// Restores every database the sequence changed to its state at `mark`
// (kSequenceStart: at the beginning); the sequence stays open. Marks set
// after `mark` are gone.
void RollBackCommandSequence(IAbortableCmdSeq* sequence, SequenceMark mark = kSequenceStart);
// Undoes everything the sequence did and ends it without recording a step.
void AbortCommandSequence(IAbortableCmdSeq* sequence);
// For live changes (drags): rolls the innermost abortable sequence back to
// its last mark, then processes the command. Outside an abortable sequence
// it processes the command. `flag` is accepted for the callers that pass it
// and changes nothing.
ErrorCode ExecuteDynamicCommand(ICommand* command, int32_t flag = 0);
} // namespace CmdUtils

namespace qvh {
// Whether a command sequence is open that may still change `database` (any
// open sequence, or a step being recorded on it): lazy notifications of the
// database wait until it answers false.
bool IsCommandSequenceOpen(IDataBase* database);
} // namespace qvh

namespace CmdPrivateUtils {
// A sequence whose step is undone together with the step before it and
// redone together with the step after it (view-state changes such as a new
// current spread or selection run in one). Nil for a nil database. Nested in
// another sequence it is simply part of that sequence.
ICommandSequence* BeginUndoWithPreviousRedoWithNextSequence(IDataBase* database);
void EndUndoWithPreviousRedoWithNextSequence(ICommandSequence* sequence);

// Ends the sequence it holds (nil allowed) when its scope ends.
class UndoWithPreviousRedoWithNextSequencePtr {
public:
    explicit UndoWithPreviousRedoWithNextSequencePtr(ICommandSequence* sequence) : fSequence(sequence) {}
    ~UndoWithPreviousRedoWithNextSequencePtr() { EndUndoWithPreviousRedoWithNextSequence(fSequence); }
    UndoWithPreviousRedoWithNextSequencePtr(const UndoWithPreviousRedoWithNextSequencePtr&) = delete;
    UndoWithPreviousRedoWithNextSequencePtr& operator=(const UndoWithPreviousRedoWithNextSequencePtr&) = delete;
    ICommandSequence* get() const { return fSequence; }

private:
    ICommandSequence* fSequence;
};
} // namespace CmdPrivateUtils

// Begins a sequence and ends it when the scope ends.
class SequencePtr {
public:
    SequencePtr() : fSequence(CmdUtils::BeginCommandSequence()) {}
    ~SequencePtr() { CmdUtils::EndCommandSequence(fSequence); }
    SequencePtr(const SequencePtr&) = delete;
    SequencePtr& operator=(const SequencePtr&) = delete;
    ICommandSequence* operator->() const { return fSequence; }
    ICommandSequence* get() const { return fSequence; }

private:
    ICommandSequence* fSequence;
};
namespace CmdUtils {
using SequencePtr = ::SequencePtr;
// A sequence with no name of its own for the scope: what is done in it is one
// step (named by its first command), or part of the sequence around it.
class SequenceContext {
public:
    SequenceContext() : fSequence(BeginCommandSequence()) {}
    ~SequenceContext() { EndCommandSequence(fSequence); }
    SequenceContext(const SequenceContext&) = delete;
    SequenceContext& operator=(const SequenceContext&) = delete;

private:
    ICommandSequence* fSequence;
};
}

// An auto-undo sequence on a database for the scope.
class AutoUndoSequencePtr {
public:
    explicit AutoUndoSequencePtr(IDataBase* database) : fSequence(CmdUtils::BeginAutoUndoSequence(database)) {}
    ~AutoUndoSequencePtr() { CmdUtils::EndAutoUndoSequence(fSequence); }
    AutoUndoSequencePtr(const AutoUndoSequencePtr&) = delete;
    AutoUndoSequencePtr& operator=(const AutoUndoSequencePtr&) = delete;
    ICommandSequence* operator->() const { return fSequence; }

private:
    ICommandSequence* fSequence;
};
namespace CmdUtils {
using AutoUndoSequencePtr = ::AutoUndoSequencePtr;
}
QVHOST_PUBLIC_END
