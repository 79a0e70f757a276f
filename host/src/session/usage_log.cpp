// The session's usage-log service: a recorder of every event.
#include "session/usage_log.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"

namespace qvh::detail {
namespace {

class UsageLogRecorder final : public CZQUnknown<IUsageLogService>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsLoggingOn() const override { return fOn ? 1 : 0; }
    void Log(const std::string& group, const std::string& name, const std::string& value, int32 argument) override {
        fEvents.push_back({group, name, value, argument, fOn});
    }
    int32 OpenGroupEvent(const std::string& group, const std::string& name, const std::string& subgroup,
                         GroupEventRecord* record) override {
        fGroupEvents.push_back({group, name, subgroup, {}, fOn});
        const int32 handle = static_cast<int32>(fGroupEvents.size());
        if (record) record->handle = handle;
        return handle;
    }
    void AddGroupEventField(int32 handle, const std::string& key, const std::string& value,
                            GroupEventRecord*) override {
        if (handle < 1 || handle > static_cast<int32>(fGroupEvents.size())) {
            QV_ASSERT_FAIL("UsageLog::AddGroupEventField - no group event %d", handle);
            return;
        }
        fGroupEvents[static_cast<size_t>(handle - 1)].fields.emplace_back(key, value);
    }

    bool fOn = false;  // Off until a test or the host's configuration turns it on.
    std::vector<UsageLogEvent> fEvents;
    std::vector<UsageLogGroupEvent> fGroupEvents;
    std::vector<UsageLogRecord> fRecords;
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

std::vector<UsageLogGroupEvent> GroupEvents() {
    auto* recorder = detail::SessionRecorder();
    return recorder ? recorder->fGroupEvents : std::vector<UsageLogGroupEvent>{};
}

void ClearEvents() {
    if (auto* recorder = detail::SessionRecorder()) {
        recorder->fEvents.clear();
        recorder->fGroupEvents.clear();
        recorder->fRecords.clear();
    }
}

std::vector<UsageLogRecord> Records() {
    auto* recorder = detail::SessionRecorder();
    return recorder ? recorder->fRecords : std::vector<UsageLogRecord>{};
}

void SetLoggingOn(bool on) {
    if (auto* recorder = detail::SessionRecorder()) recorder->fOn = on;
}

} // namespace qvh::UsageLog

SDMUsageLoggingManager& SDMUsageLoggingManager::GetInstance() {
    static SDMUsageLoggingManager manager;
    return manager;
}

void SDMUsageLoggingManager::LogUsageEvent(QVSDMEvent event, bool always) {
    auto* recorder = qvh::detail::SessionRecorder();
    if (!recorder || (!always && !recorder->fOn)) return;
    qvh::UsageLogRecord record = event.Record();
    record.always = always;
    record.loggingWasOn = recorder->fOn;
    recorder->fRecords.push_back(std::move(record));
}
