#include "cmd/command.h"
#include "runtime/assert.h"
#include "runtime/event_loop.h"

namespace CmdUtils {

ErrorCode ScheduleCommand(ICommand* command, int32_t priority) {
    qvh::EventLoop* loop = qvh::EventLoop::Current();
    if (!loop) {
        QV_ASSERT_FAIL("CmdUtils::ScheduleCommand: there is no event loop (no host)");
        return kFailure;
    }
    return loop->ScheduleCommand(command, priority);
}

} // namespace CmdUtils
