// The session's usage-log service records every event, logging on or off.
#include <gtest/gtest.h>

#include "om/session.h"
#include "session/usage_log.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Logs through the session's usage-log service and reads the events back through the static
// qvh::UsageLog, which also holds the on/off switch. Events are kept with logging off as well, and
// both switch and events start afresh with a new session.
class UsageLogTest : public qvh::test::HostTest {
protected:
    InterfacePtr<IUsageLogService> Service() {
        return InterfacePtr<IUsageLogService>(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
    }
};

TEST_F(UsageLogTest, LoggingIsOffByDefaultAndEventsAreRecordedEitherWay) {
    auto service = Service();
    ASSERT_TRUE(service);
    EXPECT_EQ(service->IsLoggingOn(), 0);
    service->Log("LayoutControlData", "NoDocFoundFromSpread", "SetDocFromDocList:false", 0);
    qvh::UsageLog::SetLoggingOn(true);
    EXPECT_EQ(service->IsLoggingOn(), 1);
    service->Log("GPU", "GPU", "FallbackToCPU", 0);
    // The last field tells whether logging was on when the event came: false for the first, true
    // after the switch.
    EXPECT_EQ(qvh::UsageLog::Events(),
              (std::vector<qvh::UsageLogEvent>{
                  {"LayoutControlData", "NoDocFoundFromSpread", "SetDocFromDocList:false", 0, false},
                  {"GPU", "GPU", "FallbackToCPU", 0, true}}));
    qvh::UsageLog::ClearEvents();
    EXPECT_TRUE(qvh::UsageLog::Events().empty());
}

TEST_F(UsageLogTest, ANewSessionStartsWithLoggingOffAndNoEvents) {
    qvh::UsageLog::SetLoggingOn(true);
    Service()->Log("a", "b", "c", 0);
    // Ends the old session explicitly; a bare assignment below would build the new host while the
    // old one still lived.
    fHost.reset();
    EXPECT_TRUE(qvh::UsageLog::Events().empty()) << "no session, no recorder";
    qvh::HostConfig config;
    config.printAssertions = false;
    fHost = std::make_unique<qvh::Host>(config);
    EXPECT_EQ(Service()->IsLoggingOn(), 0);
    EXPECT_TRUE(qvh::UsageLog::Events().empty());
}

} // namespace
