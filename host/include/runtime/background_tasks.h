#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Background tasks: functions run once on one of the host's two worker threads.
//
// ExecuteTask makes the promise before the task can start and
// answers it; the host never fulfils it (the task's own code does, through a
// handle the caller gave it) and never deletes it: the caller owns it.
// Tasks start in the order they were handed in. An empty function is
// reported and answers nil. Any thread.
#include <cstddef>
#include <functional>
#include <future>

namespace bgthread::execution {
std::promise<bool>* ExecuteTask(std::function<void()> task);
} // namespace bgthread::execution

QVHOST_PUBLIC_END
