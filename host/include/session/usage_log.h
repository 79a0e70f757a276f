#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The usage-log service (IID_IUSAGELOGSERVICE on the session). The host's service is a
// recorder: it logs nothing anywhere, it keeps every event in order for tests
// to read. Logging is off by default (events carry user content such as
// workspace, swatch and colour-book names); callers that log whether or not
// it is on are recorded too, with the state logging was in.
#include <string>
#include <utility>
#include <vector>
#include "om/unknown.h"
#include "runtime/geometry.h"

class IUsageLogService : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IUSAGELOGSERVICE;
    // Whether usage logging is on.
    virtual bool16 IsLoggingOn() const = 0;
    // Logs one event: (group, name, value, argument); callers pass 0 as the argument.
    virtual void Log(const std::string& group, const std::string& name, const std::string& value,
                     int32 argument) = 0;

    // A group event: one event with key-value fields, opened with its group,
    // name and subgroup and filled field by field. The record is the
    // caller's (it destroys it when done); the handle names the event in
    // AddGroupEventField. Recorded as soon as it is opened.
    struct GroupEventRecord {
        int32 handle = 0;
    };
    // Answers the event's handle (> 0) and sets it in `record`.
    virtual int32 OpenGroupEvent(const std::string& group, const std::string& name, const std::string& subgroup,
                                 GroupEventRecord* record) = 0;
    // Adds one field to the event `handle`; an unknown handle is reported.
    virtual void AddGroupEventField(int32 handle, const std::string& key, const std::string& value,
                                    GroupEventRecord* record) = 0;
};

namespace qvh {

struct UsageLogEvent {
    std::string group;
    std::string name;
    std::string value;
    int32 argument = 0;
    bool loggingWasOn = false;  // whether logging was on when the event came
    friend bool operator==(const UsageLogEvent&, const UsageLogEvent&) = default;
};

struct UsageLogGroupEvent {
    std::string group;
    std::string name;
    std::string subgroup;
    std::vector<std::pair<std::string, std::string>> fields;  // in the order added
    bool loggingWasOn = false;
    friend bool operator==(const UsageLogGroupEvent&, const UsageLogGroupEvent&) = default;
};

// An event record of the session's event-record logging: four texts (in
// the order given) and key-value fields, handed by value to
// SDMUsageLoggingManager::LogUsageEvent.
struct UsageLogRecord {
    std::vector<std::string> texts;
    std::vector<std::pair<std::string, std::string>> fields;  // in the order added
    bool always = false;         // LogUsageEvent's flag
    bool loggingWasOn = false;
    friend bool operator==(const UsageLogRecord&, const UsageLogRecord&) = default;
};

// The recorder of the session's usage-log service (empty, and setting does
// nothing, when the session has none or a test replaced it).
namespace UsageLog {
std::vector<UsageLogEvent> Events();
std::vector<UsageLogGroupEvent> GroupEvents();
std::vector<UsageLogRecord> Records();
void ClearEvents();
void SetLoggingOn(bool on);
} // namespace UsageLog

} // namespace qvh

class QVSDMEvent {
public:
    QVSDMEvent(const std::string& a, const std::string& b, const std::string& c, const std::string& d)
        : fRecord{{a, b, c, d}, {}, false, false} {}
    void AddSDMData(const std::string& key, const std::string& value) { fRecord.fields.emplace_back(key, value); }
    const qvh::UsageLogRecord& Record() const { return fRecord; }

private:
    qvh::UsageLogRecord fRecord;
};

class SDMUsageLoggingManager {
public:
    static SDMUsageLoggingManager& GetInstance();
    // Records the event (with `always`, whether or not logging is on).
    void LogUsageEvent(QVSDMEvent event, bool always);
};
QVHOST_PUBLIC_END
