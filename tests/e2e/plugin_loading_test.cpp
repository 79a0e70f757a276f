// The built plug-in loaded by path, as the host program loads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/host.h"
#include "om/registry.h"
#include "runtime/assert.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;

class PluginLoadingTest : public qvh::test::HostTest {};

const qvh::PluginLoadReport* FindReport(const std::vector<qvh::PluginLoadReport>& reports, const std::string& file) {
    for (auto& r : reports)
        if (r.file == file) return &r;
    return nullptr;
}

TEST_F(PluginLoadingTest, LayoutPlugInLoadsAndRegistersBossFactoriesFirst) {
    auto report = host().LoadPlugin(std::string(QV_TEST_PLUGIN_DIR) + "/LayoutUI.vpln");
    ASSERT_TRUE(report.loaded) << report.reason << "\n" << qvh::test::AssertionTexts();
    ASSERT_TRUE(report.loadAnswer.has_value());
    EXPECT_TRUE(*report.loadAnswer);
    EXPECT_EQ(report.plugin, PluginID{118785});
    EXPECT_EQ(report.bossFactories, 2u);
    EXPECT_TRUE(report.factoriesFirst);
    auto records = qvh::RegistrationLog::RecordsOf(PluginID{118785});
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0].kind, qvh::RegistrationRecord::Kind::kBossFactory);
    EXPECT_EQ(records[0].id, 123406u);
    EXPECT_EQ(records[1].id, 118980u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// A folder with the real plug-in and three modules that must not load.
TEST_F(PluginLoadingTest, BadModulesAreReportedAndTheOthersStillLoad) {
    fs::path folder = fs::temp_directory_path() / ("qv_plugins_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"LayoutUI.vpln", "LayoutUI.qvres.json"})
        fs::copy_file(fs::path(QV_TEST_PLUGIN_DIR) / name, folder / name);
    for (const char* name : {"NotALibrary.vpln", "NoGetPlugIn.vpln", "LoadFalse.vpln", "LoadFalse.qvres.json"})
        fs::copy_file(fs::path(QV_TEST_FIXTURE_DIR) / name, folder / name);

    auto reports = host().LoadPlugins(folder.string());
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

TEST(QvhostProgram, LoadPrintsTheReportAndSucceeds) {
    std::string command = std::string(QV_TEST_BIN_DIR) + "/qvhost load 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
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
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("NoGetPlugIn.vpln: not loaded: no GetPlugIn export"), std::string::npos) << output;
}

} // namespace
