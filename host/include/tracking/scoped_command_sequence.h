#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The command sequence of one press-to-release: the changes a tracker shows
// live, and the one undo step its release leaves.
//
// - The sequence opens on first use (Open), not at the press: a press that
//   changes nothing opens none. Open again while it is open does nothing.
// - Commit ends it keeping what ran inside: one undo step of every database
//   it touched, named by the sequence's name (or its first command's).
// - Abort undoes everything that ran inside and ends it without a step.
// - The destructor aborts a sequence still open: a tracker let go in any
//   state (Escape, a closed window, a throw) leaves no half change and no
//   open sequence. "Commit or abort, never both" holds by construction.
// - RollBack undoes what ran inside since the opening (or since the mark
//   set at the opening) and keeps the sequence open, for trackers that show
//   each step from the press again.
// - Main thread only, as every command.
#include <string>

#include "cmd/command.h"

class ScopedCommandSequence {
public:
    // `name`: the undo step's name (empty: the first command's). With
    // `markAtOpen` the opening also sets a mark, so that the processor's
    // dynamic commands roll back to the press.
    explicit ScopedCommandSequence(std::string name = {}, bool markAtOpen = false);
    ~ScopedCommandSequence();
    ScopedCommandSequence(const ScopedCommandSequence&) = delete;
    ScopedCommandSequence& operator=(const ScopedCommandSequence&) = delete;

    // Opens the sequence when it is not open; false when none could open.
    bool Open();
    bool IsOpen() const { return fSequence != nullptr; }
    // Undoes what ran inside; the sequence stays open. Nothing when closed.
    void RollBack();
    // Ends the sequence keeping its changes; answers the processor's error
    // after it (kSuccess when nothing was open).
    ErrorCode Commit();
    // Undoes what ran inside and ends the sequence. Nothing when closed.
    void Abort();
    // The open sequence (nil when closed), for the calls that take one.
    IAbortableCmdSeq* get() const { return fSequence; }

private:
    std::string fName;
    bool fMarkAtOpen;
    IAbortableCmdSeq* fSequence = nullptr;
};
QVHOST_PUBLIC_END
