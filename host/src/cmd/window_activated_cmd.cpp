// Host command kWindowActivatedCmdBoss: processed when a view's window becomes active.
#include "cmd/window_activated_cmd.h"

#include <atomic>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "testkit/hooks/cmd/window_activated_cmd.h"

namespace qvh::detail {
namespace {

// Counts how often the window-activated command is done. Do adds one to a process-wide atomic
// counter, the test function at the end reads it, and the registrar object hooks the command's
// boss into the host's set.
std::atomic<int> gDone{0};

class WindowActivatedCmd final : public Command {
public:
    // Needs no undo, since Do touches nothing but the counter.
    explicit WindowActivatedCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

protected:
    void Do() override { ++gDone; }
    std::string CreateName() override { return "Window Activated"; }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<WindowActivatedCmd>(kWindowActivatedCmdImpl);
    all.bosses.push_back({kWindowActivatedCmdBoss, std::nullopt, {{IID_ICOMMAND, kWindowActivatedCmdImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

// Nothing resets the counter, so compare readings taken before and after the step under test.
int qvh::test::WindowActivatedCmdCount() { return qvh::detail::gDone.load(); }
