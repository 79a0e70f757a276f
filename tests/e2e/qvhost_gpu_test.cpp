// `qvhost gpu` and the GPU line of `qvhost open`, run as a user runs them:
// the sniffer the plug-in starts at load writes this machine's report, the
// plug-in judges it, and qvhost says what it found and how a layout view
// draws. Each run has a cached-data folder of its own, so that no other
// run's sniffer writes its report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testkit/program_run.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

class QvhostGPU : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv-gpu-e2e-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        fRoot = pattern;
        fs::create_directories(fRoot / "cache");
        fs::create_directories(fRoot / "app");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(fRoot, ec);
    }
    // qvhost with this test's cache folder (and application folder, when
    // `ownAppFolder`: no sniffer there unless the test put one).
    ProgramRun Qvhost(const std::string& arguments, bool ownAppFolder = false, const std::string& more = "") {
        std::string environment = "QV_CACHE_FOLDER=" + (fRoot / "cache").string();
        if (ownAppFolder) environment += " QV_APP_FOLDER=" + (fRoot / "app").string();
        return qvh::test::RunQvhost("--plugins " + std::string(QV_TEST_PLUGIN_DIR) + " " + arguments,
                                    environment + " " + more);
    }
    std::string Report() const { return (fRoot / "cache" / "GPULog" / "QVSniffer").string(); }
    static bool Has(const std::string& out, const std::string& line) {
        return out.find(line + "\n") != std::string::npos;
    }
    fs::path fRoot;
};

TEST_F(QvhostGPU, OnALargeScreenTheMachinesReportIsJudgedUsableAndTheViewDrawsOnTheGPU) {
    ProgramRun run = Qvhost("gpu --screen 2560x1440");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("ZEZuzovez.exe ended with status 0\n"), std::string::npos) << run.out;
    EXPECT_TRUE(Has(run.out, "report: " + Report())) << run.out;
    EXPECT_NE(run.out.find("report: OpenGL \"4.5"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("vendor \"Mesa/X.org\", 0 displays, 1 card\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("report: card 1: \"llvmpipe"), std::string::npos) << run.out;
    EXPECT_TRUE(Has(run.out, "judgement: GPUOK: the GPU is usable: the report allows the GPU")) << run.out;
    // The view's OpenGL surface draws through Mesa's llvmpipe.
    EXPECT_TRUE(Has(run.out, "renderer: a new layout window draws on the GPU")) << run.out;
}

TEST_F(QvhostGPU, OnTheHostsDefaultScreenTheMonitorIsNotSupportedAndSaysWhy) {
    ProgramRun run = Qvhost("gpu");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "judgement: GPUMonitorNotSupported: the GPU is not usable: the primary screen is "
                             "1920x1080 pixels: the GPU is used only on a screen whose longer side is above 2000 "
                             "pixels"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "renderer: a new layout window draws on the processor (the GPU report's judgement "
                             "does not allow the GPU)"))
        << run.out;
}

TEST_F(QvhostGPU, WithoutASnifferOrWithOneThatDiesThereIsNoReportAndTheGPUIsNotUsed) {
    struct Case {
        const char* name;
        bool install;
        const char* sniffer;  // the line about it
    } cases[] = {
        {"no sniffer", false, "sniffer: none started (no ZEZuzovez.exe in the application folder "},
        {"a sniffer that dies", true, "ended by signal 6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fRoot / "app");
        fs::create_directories(fRoot / "app");
        if (c.install) fs::copy_file(QV_TEST_SNIFFER_STANDIN, fRoot / "app" / "ZEZuzovez.exe");
        ProgramRun run = Qvhost("gpu --screen 2560x1440", true, "QV_STANDIN_MODE=die");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(c.sniffer), std::string::npos) << run.out;
        EXPECT_TRUE(Has(run.out, "report: " + Report() + " (not there)")) << run.out;
        EXPECT_TRUE(Has(run.out, "judgement: unknown: the GPU is not usable: the report could not be read (it is "
                                 "missing, unfinished or not XML)"))
            << run.out;
        EXPECT_NE(run.out.find("renderer: a new layout window draws on the processor"), std::string::npos);
    }
}

TEST_F(QvhostGPU, OpenSaysWhichDrawsTheView) {
    const std::string doc = std::string(QV_TEST_SAMPLES_DIR) + "/brochure.qvdoc.json";
    // On the host's default screen the judgement rules the GPU out, whether
    // or not the sniffer has finished by the time the window opens.
    ProgramRun run = Qvhost("open " + doc);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "draw: on the processor (the GPU report's judgement does not allow the GPU)")) << run.out;
}

TEST_F(QvhostGPU, ScreenSizesOutOfRangeAndOptionsOfOpenAreRefused) {
    for (const char* arguments : {"gpu --screen 0x100", "gpu --screen big", "gpu --size 10x10", "gpu extra"}) {
        SCOPED_TRACE(arguments);
        ProgramRun run = Qvhost(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

TEST_F(QvhostGPU, TwoSniffersAtOnceLeaveOneWholeReportAndNoTemporaryFile) {
    fs::create_directories(fRoot / "cache" / "GPULog");
    const std::string sniffer = QV_TEST_SNIFFER;
    ProgramRun run = qvh::test::RunProgram(sniffer + " '" + Report() + "' & " + sniffer + " '" + Report() +
                                           "'; status=$?; wait $!; exit $((status + $?))");
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(Report());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("<?xml", 0), 0u);
    EXPECT_NE(text.str().find("</ZEZuzovezLog>"), std::string::npos);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fRoot / "cache" / "GPULog")) ++files;
    EXPECT_EQ(files, 1u);
}

} // namespace
