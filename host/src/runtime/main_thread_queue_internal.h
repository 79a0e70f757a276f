#pragma once
// Private: what the event loop asks of the main-thread task queue.
#include <chrono>
#include <cstddef>
#include <optional>

namespace qvh::detail {

// Runs, on the main thread, the tasks queued before the call, first queued
// first; answers how many ran.
size_t RunMainThreadTasks();
// Waits until a task is queued, WakeMainThread is called or the real time
// `until` passes; nullopt waits without limit. Answers at once when a task is
// already queued or a wake is pending.
void WaitForMainThreadWork(std::optional<std::chrono::steady_clock::time_point> until);
void WakeMainThread();
// Drops every queued task (the host's shutdown).
void DropMainThreadTasks();

} // namespace qvh::detail
