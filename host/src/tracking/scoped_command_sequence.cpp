// The command sequence of a press (tracking/scoped_command_sequence.h).
#include "tracking/scoped_command_sequence.h"

#include <utility>

// Owns at most one abortable command sequence. Open starts it on demand and may be called
// repeatedly; RollBack undoes its steps but keeps it open; Commit and Abort end it, after which
// Open starts a new one. Destruction aborts whatever was not committed.
ScopedCommandSequence::ScopedCommandSequence(std::string name, bool markAtOpen)
    : fName(std::move(name)), fMarkAtOpen(markAtOpen) {}

ScopedCommandSequence::~ScopedCommandSequence() { Abort(); }

bool ScopedCommandSequence::Open() {
    if (fSequence) return true;
    fSequence = CmdUtils::BeginAbortableCmdSeq();
    if (!fSequence) return false;
    if (!fName.empty()) fSequence->SetName(fName);
    if (fMarkAtOpen) CmdUtils::SetSequenceMark(fSequence);
    return true;
}

void ScopedCommandSequence::RollBack() {
    if (fSequence) CmdUtils::RollBackCommandSequence(fSequence, kSequenceStart);
}

ErrorCode ScopedCommandSequence::Commit() {
    if (!fSequence) return kSuccess;
    // The member is cleared as the sequence is handed over, so a later Abort or the destructor
    // finds nothing to end.
    return CmdUtils::EndCommandSequence(std::exchange(fSequence, nullptr));
}

void ScopedCommandSequence::Abort() {
    if (fSequence) CmdUtils::AbortCommandSequence(std::exchange(fSequence, nullptr));
}
