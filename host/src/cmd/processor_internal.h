#pragma once
// Private: what the databases ask of the command processor.
#include <cstdint>
#include <functional>

namespace qvh::detail {

class Database;

// Opens a step in `database` on behalf of the outermost open sequence; false
// when no sequence is open.
bool OpenStepForOpenSequence(Database* database);
// The mark new segments are tagged with.
int32_t CurrentSequenceMark();
// A database is being destroyed: no sequence may end its step any more.
void ForgetDatabase(Database* database);
// Session shutdown: sequences left open are reported and dropped, so that a
// next session starts without one.
void DropOpenSequences();
// Runs `action` when the outermost open command sequence ends (at once when
// none is open). One action per key: a later one under the same key replaces
// it. Actions run in the order of their first registration.
void RunWhenOutermostSequenceEnds(const void* key, std::function<void()> action);
// Drops the action waiting under `key` (its owner is going).
void CancelOutermostSequenceEnd(const void* key);

} // namespace qvh::detail
