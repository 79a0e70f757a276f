#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The usage-log service (IID 90472 on the session). The host's service is a
// recorder: it logs nothing anywhere, it keeps every event in order for tests
// to read. Logging is off by default (events carry user content such as
// workspace, swatch and colour-book names); callers that log whether or not
// it is on are recorded too, with the state logging was in.
#include <string>
#include <vector>
#include "om/unknown.h"
#include "runtime/geometry.h"

class IUsageLogService : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IUSAGELOGSERVICE;
    // s5 (third own operation): whether usage logging is on.
    virtual bool16 IsLoggingOn() const = 0;
    // Logs one event: (group, name, value, argument); callers pass 0 as the argument.
    virtual void Log(const std::string& group, const std::string& name, const std::string& value,
                     int32 argument) = 0;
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

// The recorder of the session's usage-log service (empty, and setting does
// nothing, when the session has none or a test replaced it).
namespace UsageLog {
std::vector<UsageLogEvent> Events();
void ClearEvents();
void SetLoggingOn(bool on);
} // namespace UsageLog

} // namespace qvh
QVHOST_PUBLIC_END
