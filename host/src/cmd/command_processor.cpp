// The command processor: sequences, marks, ProcessCommand, the global error
// state, the undo history facade and DBUtils.
#include <algorithm>
#include <vector>

#include "../doc/database_internal.h"
#include "cmd/command.h"
#include "cmd/inval_handler.h"
#include "cmd/undo_history.h"
#include "files/document_file.h"
#include "om/object_model.h"
#include "processor_internal.h"
#include "runtime/assert.h"
#include "runtime/threading.h"

namespace qvh::detail {
namespace {

// Keeps one stack of open command sequences for the whole process and turns what commands do
// inside them into undo steps. The outermost sequence owns the open step of each database touched;
// inner ones only pass a name outward and, when abortable, add marks that split the step into
// segments to roll back to. ProcessCommand runs a command in its own segment, opens an implicit
// sequence when none is open, and lets the global error code decide between keeping and undoing.
// EndSequence commits or discards the steps when the stack empties, then runs the actions that
// waited for that.
enum class SequenceKind { kNormal, kImplicit, kAutoUndo, kBridge, kAbortable };

// All kinds share this one type, so callers check fKind before treating a handle as abortable.
// BeginSequence allocates it and EndSequence deletes it; the caller's pointer is dead after that.
struct Sequence final : IAbortableCmdSeq {
    void SetName(const std::string& name) override { fName = name; }
    std::string GetName() const override { return fName; }

    std::string fName;
    // Fallback for the step's name when nobody called SetName.
    std::string fFirstCommandName;
    SequenceKind fKind = SequenceKind::kNormal;
    int32_t fStartMark = 0;  // abortable: the mark at its beginning
    // Filled by OpenStepForOpenSequence for the outermost sequence; inner sequences keep it empty.
    std::vector<Database*> fOwned;  // databases whose open step this sequence owns
};

// The front of `stack` is the outermost sequence, the back the innermost. Marks are handed out
// from a growing counter, so `marks` stays in ascending order and its back is the newest.
struct Processor {
    std::vector<Sequence*> stack;
    std::vector<std::pair<const void*, std::function<void()>>> atEnd;
    std::vector<int32_t> marks;
    // Starts at 1 because CurrentSequenceMark answers 0 for "no mark".
    int32_t nextMark = 1;
};

// Allocated once and not deleted, so it still exists while static objects are destroyed at exit.
Processor& TheProcessor() {
    static Processor* processor = new Processor;
    return *processor;
}

// Stays set until someone sets kSuccess, and meanwhile ProcessCommand refuses to run anything.
ErrorCode gErrorCode = kSuccess;
std::string gErrorText;

StepKind StepKindOf(SequenceKind kind) {
    switch (kind) {
    case SequenceKind::kAutoUndo: return StepKind::kAutoUndo;
    case SequenceKind::kBridge: return StepKind::kBridge;
    default: return StepKind::kUser;
    }
}

// Looks the pointer up without reading through it, so callers can test a handle before they touch
// its fields.
bool IsOpen(Sequence* sequence) {
    auto& stack = TheProcessor().stack;
    return sequence && std::find(stack.begin(), stack.end(), sequence) != stack.end();
}

// Databases whose open step the outermost sequence owns.
std::vector<Database*> OpenStepDatabases() {
    auto& stack = TheProcessor().stack;
    return stack.empty() ? std::vector<Database*>{} : stack.front()->fOwned;
}

// Pushes the new sequence before EnsureStep runs, since a step can only find its owner on the
// stack.
Sequence* BeginSequence(SequenceKind kind, IDataBase* database) {
    QV_ASSERT_MSG(QVThreading::IsMainThreadDomain(), "QVThreading::IsMainThreadDomain()");
    auto* sequence = new Sequence;
    sequence->fKind = kind;
    Processor& p = TheProcessor();
    p.stack.push_back(sequence);
    // The mark starts a new segment in the steps already open. A database touched later gets the
    // current mark when its step opens, so both kinds can be rolled back to it.
    if (kind == SequenceKind::kAbortable) {
        int32_t mark = p.nextMark++;
        sequence->fStartMark = mark;
        p.marks.push_back(mark);
        for (Database* db : OpenStepDatabases()) db->PushSegment(mark);
    }
    // A sequence on a database opens its step at once, so that whatever
    // happens inside belongs to it.
    if (database) Database::From(database)->EnsureStep();
    return sequence;
}

// Removes the given mark too: with marks 3, 4 and 6, dropping from 4 leaves 3.
void DropMarksFrom(int32_t mark) {
    auto& marks = TheProcessor().marks;
    std::erase_if(marks, [&](int32_t m) { return m >= mark; });
}

// Ends one sequence and answers the global error code. `discard` counts only when this is the
// outermost sequence, as steps close nowhere else.
ErrorCode EndSequence(Sequence* sequence, bool discard) {
    Processor& p = TheProcessor();
    if (!IsOpen(sequence)) {
        QV_ASSERT_FAIL("EndCommandSequence: the sequence is not open");
        return kFailure;
    }
    // Ends forgotten inner sequences from the innermost outward; each call pops one, so the loop
    // reaches `sequence`.
    while (p.stack.back() != sequence) {
        QV_ASSERT_FAIL("EndCommandSequence: an inner sequence was still open");
        EndSequence(p.stack.back(), false);
    }
    // Names go straight to the outermost sequence and the first one stays: if "A" ends and then
    // "B" inside an unnamed sequence, the step is called "A".
    Sequence* owner = p.stack.front();
    if (owner != sequence && owner->fName.empty() && !sequence->fName.empty()) owner->fName = sequence->fName;
    if (owner != sequence && owner->fFirstCommandName.empty()) owner->fFirstCommandName = sequence->fFirstCommandName;
    // Marks of enclosing sequences are smaller than this start mark and stay usable.
    if (sequence->fKind == SequenceKind::kAbortable) DropMarksFrom(sequence->fStartMark);
    p.stack.pop_back();
    // An inner end leaves the steps open; only the last one closes them. An error still set at
    // this point discards the work of the whole outermost sequence, not just of the command that
    // failed.
    if (p.stack.empty()) {
        bool commit = !discard && gErrorCode == kSuccess;
        std::string name = sequence->fName.empty() ? sequence->fFirstCommandName : sequence->fName;
        auto owned = sequence->fOwned;
        for (Database* db : owned) db->CloseStep(commit, name);
    }
    delete sequence;
    // Read before the waiting actions run, so an error they raise does not change the answer for
    // this sequence.
    ErrorCode result = gErrorCode;
    // What waited for the end of the outermost change runs now; an action
    // may open and end sequences of its own, whose waiting actions run after.
    while (p.stack.empty() && !p.atEnd.empty()) {
        // Taken out of the queue before it is called, so the action may register itself again
        // under the same key. If it leaves a sequence open, the loop stops and the rest wait for
        // that one to end.
        auto action = std::move(p.atEnd.front());
        p.atEnd.erase(p.atEnd.begin());
        if (action.second) action.second();
    }
    return result;
}

// Marks newer than `mark` go, but `mark` itself stays, so a caller can roll back to it again and
// again: with marks 4, 5 and 7, going back to 5 leaves 4 and 5.
void RollBack(Sequence* sequence, int32_t mark) {
    for (Database* db : OpenStepDatabases()) db->RollBackToMark(mark);
    auto& marks = TheProcessor().marks;
    std::erase_if(marks, [&](int32_t m) { return m > mark; });
}

// A command leaves nothing where a document file cannot hold it: an item
// it made or changed that lies beyond the format's limits (far past the
// pasteboard) fails the command, which is then rolled back, so that every
// document the user can make saves and opens again.
void RefuseUnwritableChanges(Database* db, ICommand* command) {
    // The top segment is the one ProcessCommand pushed for this command, so changes of earlier
    // commands in the same step are not checked again.
    const OpenStep* step = db->Open();
    if (!step || step->segments.empty()) return;
    for (const auto& [uid, before] : step->segments.back().before) {
        const std::string why = UnwritableGeometry(db, uid);
        if (why.empty()) continue;
        // Setting the error is enough: ProcessCommand reads the code next and takes its failure
        // path. The first bad item gives the message.
        ErrorUtils::ZQSetGlobalErrorCode(kFailure, command->GetName() + ": UID " + std::to_string(uid.Get()) +
                                                       " would lie beyond the pasteboard's limits: " + why);
        return;
    }
}

} // namespace

// With no sequence open the action runs at once, before this returns. Otherwise it waits for
// EndSequence to empty the stack.
void RunWhenOutermostSequenceEnds(const void* key, std::function<void()> action) {
    Processor& p = TheProcessor();
    if (p.stack.empty()) {
        if (action) action();
        return;
    }
    for (auto& entry : p.atEnd)
        if (entry.first == key) {
            // One key runs once, with its latest action but at its first place in the queue:
            // registering A, B and A again runs the second A, then B.
            entry.second = std::move(action);
            return;
        }
    p.atEnd.emplace_back(key, std::move(action));
}

void CancelOutermostSequenceEnd(const void* key) {
    std::erase_if(TheProcessor().atEnd, [&](auto& entry) { return entry.first == key; });
}

// Answers false and does nothing when no sequence is open. The step's kind comes from the
// outermost sequence, so an auto-undo sequence inside a normal one still yields a user step.
bool OpenStepForOpenSequence(Database* database) {
    Processor& p = TheProcessor();
    if (p.stack.empty()) return false;
    Sequence* owner = p.stack.front();
    database->OpenStepFor(owner, StepKindOf(owner->fKind), CurrentSequenceMark());
    owner->fOwned.push_back(database);
    return true;
}

int32_t CurrentSequenceMark() {
    auto& marks = TheProcessor().marks;
    return marks.empty() ? 0 : marks.back();
}

// Without this, EndSequence would call CloseStep on a database that is gone.
void ForgetDatabase(Database* database) {
    for (Sequence* sequence : TheProcessor().stack) std::erase(sequence->fOwned, database);
}

// Sequences are deleted without closing their steps, and waiting actions are dropped unrun.
void DropOpenSequences() {
    Processor& p = TheProcessor();
    if (p.stack.empty()) return;
    QV_ASSERT_FAIL("%zu command sequences were still open at shutdown", p.stack.size());
    for (Sequence* sequence : p.stack) delete sequence;
    p.stack.clear();
    p.atEnd.clear();
    p.marks.clear();
}

} // namespace qvh::detail

using qvh::detail::Database;
using qvh::detail::Sequence;
using qvh::detail::SequenceKind;

// ---- errors

namespace ErrorUtils {
ErrorCode ZQGetGlobalErrorCode() { return qvh::detail::gErrorCode; }
// The text is kept only with a failure; setting kSuccess clears it.
void ZQSetGlobalErrorCode(ErrorCode code, const std::string& text) {
    qvh::detail::gErrorCode = code;
    qvh::detail::gErrorText = code == kSuccess ? std::string() : text;
}
std::string ZQGetErrorString() { return qvh::detail::gErrorText; }
} // namespace ErrorUtils

// Saves the error state and clears it, so that commands can run in this scope although an earlier
// failure is pending.
GlobalErrorStatePreserver::GlobalErrorStatePreserver()
    : fCode(ErrorUtils::ZQGetGlobalErrorCode()), fText(ErrorUtils::ZQGetErrorString()) {
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
}
// Puts the saved state back over whatever was raised in between; a caller who needs an inner error
// must read it before the scope ends.
GlobalErrorStatePreserver::~GlobalErrorStatePreserver() { ErrorUtils::ZQSetGlobalErrorCode(fCode, fText); }

// ---- commands

std::string Command::GetName() { return fNamed ? fName : CreateName(); }

namespace CmdUtils {

ICommand* CreateCommand(ClassID commandClass) {
    return static_cast<ICommand*>(CreateObject(commandClass, IID_ICOMMAND));
}

// Runs the command between two broadcasts and answers the error code left after its Do. On failure
// only this command's segment is undone here; the enclosing sequence stays open with the error
// set.
ErrorCode ProcessCommand(ICommand* command) {
    if (!command) {
        QV_ASSERT_FAIL("ProcessCommand: nil command");
        return kFailure;
    }
    QV_ASSERT_MSG(QVThreading::IsMainThreadDomain(), "QVThreading::IsMainThreadDomain()");
    // After a failure further commands are skipped untouched until the code is cleared, so a chain
    // of calls can check for errors once at its end.
    if (qvh::detail::gErrorCode != kSuccess) return qvh::detail::gErrorCode;
    // Holds the command through its callbacks until the matching Release; the returns above come
    // before it and need none.
    command->AddRef();
    auto& stack = qvh::detail::TheProcessor().stack;
    bool recorded = command->GetUndoability() != ICommand::kUndoNotRequired;
    // A recorded command outside any sequence gets one of its own, and so its own undo step. A
    // command that needs no undo opens none.
    Sequence* implicit = nullptr;
    if (stack.empty() && recorded)
        implicit = qvh::detail::BeginSequence(
            command->GetUndoability() == ICommand::kAutoUndo ? SequenceKind::kAutoUndo : SequenceKind::kImplicit,
            nullptr);
    if (!stack.empty() && stack.front()->fFirstCommandName.empty())
        stack.front()->fFirstCommandName = command->GetName();

    IDataBase* target = command->GetTargetDataBase();
    Database* db = target ? Database::From(target) : nullptr;
    bool segment = false;
    if (db) {
        if (recorded) {
            // The segment holds this command's changes alone, so they can be rolled back while
            // earlier ones in the step remain.
            segment = db->EnsureStep();
            if (segment) db->PushSegment(qvh::detail::CurrentSequenceMark());
        } else {
            // Matched by ResumeRecording below, which both the success and the failure path reach.
            db->StopRecording();
        }
    }
    ClassID commandClass = GetClass(command);
    command->SetCommandState(ICommand::kNotDone);
    // Sent again after success with the same class and interface; listeners tell the two apart by
    // the command's state, kNotDone here and kDone later. A failed command sends no second one.
    if (db) db->Broadcast(commandClass, IID_ICOMMAND, command);
    command->SetCommandState(ICommand::kDoing);
    command->ProcessDo();
    if (segment && qvh::detail::gErrorCode == kSuccess) qvh::detail::RefuseUnwritableChanges(db, command);
    ErrorCode result = qvh::detail::gErrorCode;
    if (result != kSuccess) {
        if (segment) {
            db->CollectCookies();
            db->RollBackTopSegment();
        }
        command->SetCommandState(ICommand::kNotDone);
    } else {
        command->ProcessDoNotify();
        command->SetCommandState(ICommand::kDone);
        if (db) db->Broadcast(commandClass, IID_ICOMMAND, command);
        if (segment) {
            db->CollectCookies();
            db->PopSegmentMerging();
        }
    }
    if (db && !recorded) db->ResumeRecording();
    // If the command failed, the error code is still set and EndSequence closes the step without
    // committing it.
    if (implicit) qvh::detail::EndSequence(implicit, false);
    command->Release();
    return result;
}

ICommandSequence* BeginCommandSequence() { return qvh::detail::BeginSequence(SequenceKind::kNormal, nullptr); }

// A null handle is no error here: the answer is simply the current error code.
ErrorCode EndCommandSequence(ICommandSequence* sequence) {
    if (!sequence) return qvh::detail::gErrorCode;
    return qvh::detail::EndSequence(static_cast<Sequence*>(sequence), false);
}

// Given a database, the step opens at once; with null it opens when a command first needs one.
ICommandSequence* BeginAutoUndoSequence(IDataBase* database) {
    return qvh::detail::BeginSequence(SequenceKind::kAutoUndo, database);
}

void EndAutoUndoSequence(ICommandSequence* sequence) {
    if (sequence) qvh::detail::EndSequence(static_cast<Sequence*>(sequence), false);
}

IAbortableCmdSeq* BeginAbortableCmdSeq() { return qvh::detail::BeginSequence(SequenceKind::kAbortable, nullptr); }

// Sets a point to roll back to, in every database whose step is open.
SequenceMark SetSequenceMark(IAbortableCmdSeq* sequence) {
    auto* s = static_cast<Sequence*>(sequence);
    // IsOpen comes first, since reading fKind through an ended handle would touch freed memory.
    if (!qvh::detail::IsOpen(s) || s->fKind != SequenceKind::kAbortable) {
        QV_ASSERT_FAIL("SetSequenceMark: not an open abortable sequence");
        return kSequenceStart;
    }
    auto& p = qvh::detail::TheProcessor();
    int32_t mark = p.nextMark++;
    p.marks.push_back(mark);
    for (Database* db : qvh::detail::OpenStepDatabases()) db->PushSegment(mark);
    return mark;
}

void RollBackCommandSequence(IAbortableCmdSeq* sequence, SequenceMark mark) {
    auto* s = static_cast<Sequence*>(sequence);
    if (!qvh::detail::IsOpen(s) || s->fKind != SequenceKind::kAbortable) {
        QV_ASSERT_FAIL("RollBackCommandSequence: not an open abortable sequence");
        return;
    }
    // kSequenceStart stands for the mark made when the sequence began.
    if (mark == kSequenceStart) mark = s->fStartMark;
    auto& marks = qvh::detail::TheProcessor().marks;
    // An enclosing sequence's marks are below fStartMark, and marks passed by an earlier rollback
    // are no longer listed: with an outer start of 3 and this one at 5, going back to 3 is
    // refused.
    if (mark < s->fStartMark || std::find(marks.begin(), marks.end(), mark) == marks.end()) {
        QV_ASSERT_FAIL("RollBackCommandSequence: mark %d is not a mark of this sequence", mark);
        return;
    }
    qvh::detail::RollBack(s, mark);
}

void AbortCommandSequence(IAbortableCmdSeq* sequence) {
    auto* s = static_cast<Sequence*>(sequence);
    if (!qvh::detail::IsOpen(s)) {
        QV_ASSERT_FAIL("AbortCommandSequence: the sequence is not open");
        return;
    }
    // Inner sequences are ended first, as EndSequence would otherwise report them as forgotten.
    auto& stack = qvh::detail::TheProcessor().stack;
    while (stack.back() != s) qvh::detail::EndSequence(stack.back(), true);
    // Undoes what came after the start mark, so an enclosing sequence keeps its earlier changes.
    // The rollback must precede EndSequence, which drops the mark and deletes `s`.
    qvh::detail::RollBack(s, s->fStartMark);
    qvh::detail::EndSequence(s, true);
}

// Undoes what was done since the newest mark, then runs the command, so repeated calls, as during
// a drag, replace one another instead of adding up. Without an abortable sequence it is a plain
// ProcessCommand.
ErrorCode ExecuteDynamicCommand(ICommand* command, int32_t /*flag*/) {
    auto& p = qvh::detail::TheProcessor();
    for (auto it = p.stack.rbegin(); it != p.stack.rend(); ++it) {
        if ((*it)->fKind != SequenceKind::kAbortable) continue;
        // With a start mark of 5 and a later mark 7 this gives 7; the sequence's own start is the
        // lower bound.
        int32_t mark = p.marks.empty() ? (*it)->fStartMark : std::max(p.marks.back(), (*it)->fStartMark);
        qvh::detail::RollBack(*it, mark);
        break;
    }
    return ProcessCommand(command);
}

} // namespace CmdUtils

namespace CmdPrivateUtils {
// A null database gives a null handle, which the matching end call accepts.
ICommandSequence* BeginUndoWithPreviousRedoWithNextSequence(IDataBase* database) {
    if (!database) return nullptr;
    return qvh::detail::BeginSequence(SequenceKind::kBridge, database);
}
void EndUndoWithPreviousRedoWithNextSequence(ICommandSequence* sequence) {
    if (sequence) qvh::detail::EndSequence(static_cast<Sequence*>(sequence), false);
}
} // namespace CmdPrivateUtils

// ---- the undo history facade

namespace qvh {

// An open sequence counts for every database, even one it has not touched.
bool IsCommandSequenceOpen(IDataBase* database) {
    if (!detail::TheProcessor().stack.empty()) return true;
    return detail::IsLiveDatabase(database) && Database::From(database)->HasOpenStep();
}

bool UndoHistory::Undo() { return fDataBase && Database::From(fDataBase)->Undo(); }
bool UndoHistory::Redo() { return fDataBase && Database::From(fDataBase)->Redo(); }
// False while a step is open, whatever the history holds.
bool UndoHistory::CanUndo() const {
    auto* db = Database::From(fDataBase);
    return db && !db->HasOpenStep() && db->CanUndo();
}
bool UndoHistory::CanRedo() const {
    auto* db = Database::From(fDataBase);
    return db && !db->HasOpenStep() && db->CanRedo();
}
// Bridge steps are left out, so the list can be shorter than Done().
std::vector<std::string> UndoHistory::StepNames() const {
    std::vector<std::string> names;
    if (!fDataBase) return names;
    for (auto& step : Database::From(fDataBase)->Done())
        if (!step.bridge) names.push_back(step.name);
    return names;
}
std::vector<std::string> UndoHistory::RedoStepNames() const {
    std::vector<std::string> names;
    if (!fDataBase) return names;
    auto& undone = Database::From(fDataBase)->Undone();
    // Walks from the back, so the step undone last comes first.
    for (auto it = undone.rbegin(); it != undone.rend(); ++it)
        if (!it->bridge) names.push_back(it->name);
    return names;
}
// Bridge steps appear in brackets, "[Move]" for one named Move; undone steps are not listed.
std::vector<std::string> UndoHistory::AllStepNames() const {
    std::vector<std::string> names;
    if (!fDataBase) return names;
    for (auto& step : Database::From(fDataBase)->Done()) names.push_back(step.bridge ? "[" + step.name + "]" : step.name);
    return names;
}

} // namespace qvh

// ---- inval handlers

namespace DBUtils {

void AttachInvalHandler(IDataBase* database, IInvalHandler* handler, InvalHandlerID id) {
    if (!database || !handler) {
        QV_ASSERT_FAIL("AttachInvalHandler: nil %s", database ? "handler" : "database");
        return;
    }
    // Attaching to a closed database asserts, while detaching from one returns quietly.
    if (!qvh::detail::IsLiveDatabase(database)) {
        QV_ASSERT_FAIL("AttachInvalHandler: the database is closed");
        return;
    }
    Database::From(database)->AttachHandler(handler, id);
}

void DetachInvalHandler(IDataBase* database, IInvalHandler* handler) {
    if (!database || !handler) {
        QV_ASSERT_FAIL("DetachInvalHandler: nil %s", database ? "handler" : "database");
        return;
    }
    // The document closed first and destroyed the handler with it.
    if (!qvh::detail::IsLiveDatabase(database)) return;
    Database::From(database)->DetachHandler(handler);
}

IInvalHandler* GetInvalHandler(IDataBase* database, InvalHandlerID id) {
    return qvh::detail::IsLiveDatabase(database) ? Database::From(database)->FindHandler(id) : nullptr;
}

// Answers 0 for a closed database without an assertion.
bool16 StartCollectingInvals(IDataBase* database, IInvalHandler* handler) {
    if (!database || !handler) {
        QV_ASSERT_FAIL("StartCollectingInvals: nil %s", database ? "handler" : "database");
        return 0;
    }
    if (!qvh::detail::IsLiveDatabase(database)) return 0;
    return Database::From(database)->StartCollecting(handler) ? 1 : 0;
}

} // namespace DBUtils
