// The built plug-in loaded by path, as the host program loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/host.h"
#include "doc/documents.h"
#include "layout_window_driver.h"
#include "om/registry.h"
#include "runtime/event_loop.h"
#include "runtime/perf.h"
#include "win/presentation.h"
#include "testkit/doc_builder.h"
#include "testkit/program_run.h"
#include "runtime/assert.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

// The fixture adds nothing to HostTest; it only gives these tests their own suite name. Tests that
// need a host with a different configuration or a shorter life build one themselves instead of
// using host().
class PluginLoadingTest : public qvh::test::HostTest {};

// Matches the exact file name, without a folder. The result points into the caller's vector, so it
// holds only while that vector lives unchanged; null means no report carries that name.
const qvh::PluginLoadReport* FindReport(const std::vector<qvh::PluginLoadReport>& reports, const std::string& file) {
    for (auto& r : reports)
        if (r.file == file) return &r;
    return nullptr;
}

TEST_F(PluginLoadingTest, LayoutPlugInLoadsAndRegistersBossFactoriesFirst) {
    auto report = host().LoadPlugin(std::string(QV_TEST_PLUGIN_DIR) + "/LayoutUI.vpln");
    ASSERT_TRUE(report.loaded) << report.reason << "\n" << qvh::test::AssertionTexts();
    // The answer is optional, so its presence is asserted before the next line dereferences it.
    ASSERT_TRUE(report.loadAnswer.has_value());
    EXPECT_TRUE(*report.loadAnswer);
    EXPECT_EQ(report.plugin, PluginID{118785});
    EXPECT_EQ(report.bossFactories, 2u);
    EXPECT_TRUE(report.factoriesFirst);
    auto records = qvh::RegistrationLog::RecordsOf(PluginID{118785});
    // Stops the test before records[0] and records[1] are read from a shorter log. The positions
    // matter below: 123406 has to come before 118980.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0].kind, qvh::RegistrationRecord::Kind::kBossFactory);
    EXPECT_EQ(records[0].id, 123406u);
    EXPECT_EQ(records[1].id, 118980u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// A folder with the real plug-in and three modules that must not load.
TEST_F(PluginLoadingTest, BadModulesAreReportedAndTheOthersStillLoad) {
    // The process id keeps test programs running at the same time out of each other's folder, and
    // remove_all clears what an earlier process with the same id may have left.
    fs::path folder = fs::temp_directory_path() / ("qv_plugins_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"LayoutUI.vpln", "LayoutUI.qvres.json"})
        fs::copy_file(fs::path(QV_TEST_PLUGIN_DIR) / name, folder / name);
    for (const char* name : {"NotALibrary.vpln", "NoGetPlugIn.vpln", "LoadFalse.vpln", "LoadFalse.qvres.json"})
        fs::copy_file(fs::path(QV_TEST_FIXTURE_DIR) / name, folder / name);

    auto reports = host().LoadPlugins(folder.string());
    // Six files were copied, but only the four .vpln modules get a report; the two .qvres.json
    // files get none.
    ASSERT_EQ(reports.size(), 4u);

    struct Case {
        const char* file;
        bool loaded;
        const char* reason;
    };
    const Case cases[] = {
        {"LayoutUI.vpln", true, ""},
        {"NotALibrary.vpln", false, "not a loadable library"},
        {"NoGetPlugIn.vpln", false, "no GetPlugIn export"},
        {"LoadFalse.vpln", false, "Load answered false"},
    };
    // Reports are looked up by name, so the order in which the folder was read does not matter.
    // The reason is matched as a substring and may carry more text around it.
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto* r = FindReport(reports, c.file);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->loaded, c.loaded) << r->reason;
        EXPECT_NE(r->reason.find(c.reason), std::string::npos) << r->reason;
    }
    // Nothing of the module whose Load failed was registered or merged.
    EXPECT_TRUE(qvh::RegistrationLog::RecordsOf(PluginID{4000001}).empty());
    EXPECT_FALSE(qvh::BossDefinitions::IsDefined(ClassID{4000001}));
    fs::remove_all(folder);
}

// The plug-in's performance counters, by name, that the host holds now.
std::vector<std::string> LayoutCounters() {
    std::vector<std::string> names;
    // With position 0, rfind can match only at the start of the name, so this is a prefix test:
    // "Layout Average FPS" passes, while a name with "Layout " further in does not.
    for (const qvh::CounterInfo& counter : qvh::ListCounters())
        if (counter.name.rfind("Layout ", 0) == 0) names.push_back(counter.name);
    // Sorted so that callers can compare with a fixed list, whatever order the host lists its
    // counters in.
    std::sort(names.begin(), names.end());
    return names;
}

bool ModuleIsMapped(const std::string& path) {
    // RTLD_NOLOAD yields a handle only if the module is already in memory and never loads it. A
    // successful call still adds a reference, which dlclose must give back, or this check would
    // itself keep the module mapped.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Set in the process the unloading test starts for itself.
constexpr const char* kUnloadingProcessVariable = "QV_UNLOADING_TEST_PROCESS";

// Loaded, used (a window opened and drawn on the draw threads), unloaded and
// loaded again in one process: the module goes from memory with its host,
// its static objects' destructors take its counters away, and the next
// load registers them again.
TEST(PluginUnloading, ThePlugInUnloadsAndLoadsAgainInOneProcess) {
    const std::string path = std::string(QV_TEST_PLUGIN_DIR) + "/LayoutUI.vpln";
    if (ModuleIsMapped(path)) {
        // An earlier test of this process keeps the module loaded (hosts keep
        // their modules unless told otherwise): the rounds run in a process of
        // their own, this test alone of this program, where nothing loaded it.
        ASSERT_EQ(getenv(kUnloadingProcessVariable), nullptr) << "the module is loaded before the test's own process loads it";
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
        // The assignment before the program's path sets the variable for the child alone. If the
        // child finds it set and the module mapped, it fails instead of starting yet another
        // process. The link is resolved here because /proc/self names whichever process reads it.
        const qvh::test::ProgramRun run = qvh::test::RunProgram(std::string(kUnloadingProcessVariable) + "=1 " +
                                                                fs::read_symlink("/proc/self/exe").string() +
                                                                " --gtest_filter=" + filter);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        // A filter that matches no test can also end with status 0, so the count proves that the
        // one test ran.
        EXPECT_NE(run.out.find("[  PASSED  ] 1 test."), std::string::npos) << run.out << run.err;
        return;
    }
    const std::vector<std::string> counters = {"Layout Average FPS", "Layout Slow Draw Frames Count"};
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("load " + std::to_string(round));
        // The log outlives each host, so without this the second round would also count assertions
        // from the first.
        qvh::AssertionLog::Clear();
        {
            qvh::HostConfig config;
            config.printAssertions = false;
            config.closeModules = true;
            // The inner block ends the host's life, and with closeModules set that releases the
            // module. The checks after the block depend on it.
            qvh::Host host(config);
            const qvh::PluginLoadReport report = host.LoadPlugin(path);
            ASSERT_TRUE(report.loaded) << report.reason;
            EXPECT_TRUE(ModuleIsMapped(path));
            EXPECT_EQ(LayoutCounters(), counters);
            host.RunStartupServices();
            ASSERT_TRUE(qvhost::SetMultiThreadedDrawing(true));
            IDocument* document = qvh::test::DocBuilder("Unload").Layer("Layer 1").Spread(1).Rect({36, 36, 300, 200}).Build();
            ASSERT_NE(document, nullptr);
            IDocumentPresentation* window = qvhost::OpenLayoutWindow(document);
            ASSERT_NE(window, nullptr);
            host.GetEventLoop().RunUntilIdle();
            qvhost::PaintNow(qvhost::UIWindowOf(window));
            // The window goes before the document it shows, and both before the host that the
            // block's end destroys.
            window->ClosePresentation(1);
            qvh::CloseDocument(document);
            EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
        }
        EXPECT_TRUE(LayoutCounters().empty()) << "the counters went with the module";
        EXPECT_FALSE(ModuleIsMapped(path)) << "nothing keeps the module in memory";
    }
}

TEST(QvhostProgram, LoadPrintsTheReportAndSucceeds) {
    std::string command = std::string(QV_TEST_BIN_DIR) + "/qvhost load 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // A line longer than the buffer arrives in pieces, which the loop joins again.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose waits for the program and returns its wait status, not the bare exit code; 0 means it
    // exited normally with code 0.
    int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("LayoutUI.vpln: Load true"), std::string::npos) << output;
    EXPECT_NE(output.find("received 2 boss factories before"), std::string::npos) << output;
}

TEST(QvhostProgram, FailsWhenAPlugInDoesNotLoad) {
    std::string command = std::string(QV_TEST_BIN_DIR) + "/qvhost --plugins " + QV_TEST_FIXTURE_DIR + " load 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = ::pclose(pipe);
    // Any failure gives a nonzero status, even a crash, so the next check makes sure the module's
    // reason was printed.
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("NoGetPlugIn.vpln: not loaded: no GetPlugIn export"), std::string::npos) << output;
}

} // namespace
