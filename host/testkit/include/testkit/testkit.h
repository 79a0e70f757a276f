#pragma once
// Helpers for tests that drive the host.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "host/host.h"
#include "om/implementation_procs.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "testkit/boss_builder.h"
#include "testkit/windows.h"
#include "widgets/control_view.h"
#include "widgets/scroll_bar.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

// Registers `T` as the implementation `id` of the test's `plugin`, once per
// process: implementations outlive hosts (a test's boss definitions do not,
// see BossScopes).
template <typename T>
void RegisterTestImplementation(PluginID plugin, ImplementationID id) {
    if (FindImplementation(id)) return;
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    om->RegisterImplementation(plugin, id, &CreateImplementation<T>, &DestroyImplementation<T>,
                               &SizeOfImplementation<T>, nullptr, nullptr, nullptr);
}

// A test with a fresh host (assertions recorded, not printed) and an empty
// assertion log; the boss definitions the test gives `fBosses` end before
// the host does.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssertionLog::Clear();
        HostConfig config;
        config.printAssertions = false;
        fHost = std::make_unique<Host>(config);
    }
    void TearDown() override {
        fBosses.Clear();
        fHost.reset();
    }
    Host& host() { return *fHost; }

    std::unique_ptr<Host> fHost;
    BossScopes fBosses;
};

// Texts of the assertions recorded since the log was last cleared, one per line (for failure messages).
std::string AssertionTexts();

// The host's two scroll bars of a view of 400 x 300 window pixels at (0, 0),
// 16 pixels thick: the horizontal one below the view, the vertical one to
// its right. Fails the calling test when the host makes none.
void MakeViewScrollBars(InterfacePtr<IControlView>& xBar, InterfacePtr<IControlView>& yBar,
                        InterfacePtr<IScrollBarData>& xData, InterfacePtr<IScrollBarData>& yData);

} // namespace qvh::test
