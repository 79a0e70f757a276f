// The session's usage-log service: a recorder of every event.
#include "session/usage_log.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

class UsageLogRecorder final : public CZQUnknown<IUsageLogService>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsLoggingOn() const override { return fOn ? 1 : 0; }
    void Log(const std::string& group, const std::string& name, const std::string& value, int32 argument) override {
        fEvents.push_back({group, name, value, argument, fOn});
    }

    bool fOn = false;  // Off until a test or the host's configuration turns it on.
    std::vector<UsageLogEvent> fEvents;
};

// The recorder of the current session, or nil (no session, or a test put another service there).
UsageLogRecorder* SessionRecorder() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IUsageLogService> service(session, IID_IUSAGELOGSERVICE);
    return dynamic_cast<UsageLogRecorder*>(service.get());  // the session boss keeps it
}

void RegisterUsageLog(HostBossContribution&) { RegisterHostImplementation<UsageLogRecorder>(kUsageLogServiceImpl); }
HostBossContributorRegistrar gUsageLog(&RegisterUsageLog);

} // namespace
} // namespace qvh::detail

namespace qvh::UsageLog {

std::vector<UsageLogEvent> Events() {
    auto* recorder = detail::SessionRecorder();
    return recorder ? recorder->fEvents : std::vector<UsageLogEvent>{};
}

void ClearEvents() {
    if (auto* recorder = detail::SessionRecorder()) recorder->fEvents.clear();
}

void SetLoggingOn(bool on) {
    if (auto* recorder = detail::SessionRecorder()) recorder->fOn = on;
}

} // namespace qvh::UsageLog
