#pragma once
// Shared by the event-loop tests: a host on a manual clock, and a command
// class whose Do runs what the test gives it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "host/host.h"
#include "ids/host_impl_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

constexpr ClassID kLoopTestCmdBoss{0xF060F1};
constexpr ImplementationID kLoopTestCmdImpl{0xF060F1};
constexpr PluginID kLoopTestPlugin{0xF060F1};
// A boss with the host's subject, for lazy notifications.
constexpr ClassID kLoopTestSubjectBoss{0xF060F2};

class LoopTestCommand : public Command {
public:
    static inline std::function<void()> onDo;
    static inline int live = 0;
    explicit LoopTestCommand(IZQUnknown* boss) : Command(boss) { ++live; }
    ~LoopTestCommand() override { --live; }

protected:
    void Do() override {
        if (onDo) onDo();
    }
    std::string CreateName() override { return "Loop Test"; }
};

// The test command's implementation is registered once per process (it
// outlives hosts); its boss and the subject's are defined for the test's
// time.
inline void DefineLoopTestBosses(BossScopes& scopes) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        om->RegisterImplementation(
            kLoopTestPlugin, kLoopTestCmdImpl,
            [](IZQUnknown* boss) -> IZQUnknown* { return new LoopTestCommand(boss); },
            [](IZQUnknown* object) { delete static_cast<LoopTestCommand*>(object); },
            [] { return sizeof(LoopTestCommand); }, nullptr, nullptr, nullptr);
    }
    scopes.Define({{kLoopTestCmdBoss, std::nullopt, {{IID_ICOMMAND, kLoopTestCmdImpl}}},
                   {kLoopTestSubjectBoss, std::nullopt, {{IID_ISUBJECT, kHostSubjectImpl}}}});
}

// Schedules a new test command whose Do runs `onDo` (the host keeps the only reference).
inline ErrorCode ScheduleTestCommand() {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kLoopTestCmdBoss));
    return CmdUtils::ScheduleCommand(command.get(), 1);
}

// A fresh host on a manual clock that starts at 0 ms.
class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssertionLog::Clear();
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        HostConfig config;
        config.printAssertions = false;
        config.clock = &fClock;
        fHost = std::make_unique<Host>(config);
        DefineLoopTestBosses(fBosses);
        LoopTestCommand::onDo = nullptr;
    }
    void TearDown() override {
        fBosses.Clear();
        fHost.reset();
        LoopTestCommand::onDo = nullptr;
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    }
    EventLoop& loop() { return fHost->GetEventLoop(); }
    int64_t NowMs() const { return fClock.NowMs(); }

    ManualClock fClock;
    std::unique_ptr<Host> fHost;
    BossScopes fBosses;
};

} // namespace qvh::test
