// The GPU sniffer's launch while the library loads: started without a shell
// with the report's path as one whole argument, never waited for; a sniffer
// that hangs or dies leaves no report, which reads as unknown at once. And
// the real sniffer on this machine: its report read and judged.
#include <csignal>
#include <cstdlib>

#include "gpu_test_support.h"
#include "runtime/assert.h"
#include "runtime/background_tasks.h"
#include "testkit/testkit.h"
#include "win/windows_system.h"
#include "testkit/host_hooks.h"

namespace {

class GPUSnifferLaunchTest : public qvh::test::HostTest {
protected:
    void TearDown() override {
        unsetenv("QV_STANDIN_MODE");
        unsetenv("QV_STANDIN_ARGS");
        unsetenv("QV_STANDIN_SECONDS");
        HostTest::TearDown();
    }
    // Installs `program` as the sniffer of the test's application folder.
    void InstallSniffer(const std::string& program) {
        // The launch looks for this exact name in the application folder; under another name
        // nothing would start.
        std::filesystem::copy_file(program, fFolders.App() + "/ZEZuzovez.exe",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The children started for this test's sniffer that are still running.
    std::vector<qvh::ChildProcess> RunningSniffers() const {
        std::vector<qvh::ChildProcess> running;
        for (const qvh::ChildProcess& child : qvh::ChildProcesses())
            if (!child.ended && !child.arguments.empty() && child.arguments[0] == fFolders.App() + "/ZEZuzovez.exe")
                running.push_back(child);
        return running;
    }
    // Needs a launch before it, whose promise makes StartReadingLog schedule the task. The task is
    // run before the status is asked for, so GetStatus has nothing to wait for.
    static int32 ReadAtStartUp() {
        qvh::test::ManualBackgroundPool pool;
        GPUInfo reader;
        reader.StartReadingLog();
        pool.RunPending();
        return reader.GetStatus();
    }
    gpu_test::ScopedGPUFolders fFolders;
};

TEST_F(GPUSnifferLaunchTest, TheReportPathReachesTheSnifferWholeWithItsSpacesQuotesAndBackslashes) {
    // Spaces would split an unquoted argument, and quotes and backslashes would end or escape a
    // quoted one. On this host a backslash is an ordinary character in a file name, so the folder
    // can really exist.
    const std::string cache = fFolders.Root() + "/a \"quoted\" folder\\ with spaces\\";
    // Takes the place of the cache folder set by fFolders, so this test spells out its paths
    // instead of using Report(). It lies under Root() and is removed with it.
    qvh::SetCacheFolder(cache);
    InstallSniffer(QV_TEST_SNIFFER_STANDIN);
    const std::string argsFile = fFolders.Root() + "/args";
    setenv("QV_STANDIN_MODE", "args", 1);
    setenv("QV_STANDIN_ARGS", argsFile.c_str(), 1);
    // An old report is never read: the launch deletes it first.
    std::filesystem::create_directories(cache + "/GPULog");
    { std::ofstream(cache + "/GPULog/QVSniffer") << gpu_test::UsableReport(); }

    StartGPUSnifferAtLoad();
    EXPECT_FALSE(std::filesystem::exists(cache + "/GPULog/QVSniffer"));
    // The arguments file is complete only once the child has ended.
    ASSERT_TRUE(qvh::WaitForChildProcesses(std::chrono::seconds(30)));
    std::ifstream in(argsFile);
    std::vector<std::string> arguments;
    for (std::string line; std::getline(in, line);) arguments.push_back(line);
    // Exactly two lines: the program and the path. A path split at its spaces would give more.
    EXPECT_EQ(arguments, (std::vector<std::string>{fFolders.App() + "/ZEZuzovez.exe", cache + "/GPULog/QVSniffer"}));
    EXPECT_EQ(GPUReportFile(false).GetPathUTF8(), cache + "/GPULog/QVSniffer");
}

// Backslashes are doubled only before a quote: C:\Users keeps its single ones, a\"b gets three
// (two for the backslash, one for the quote), and a trailing one is doubled so that it does not
// escape the closing quote.
TEST_F(GPUSnifferLaunchTest, TheCommandLineQuotesThePathAsWindowsSplitsIt) {
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"/c/GPULog/QVSniffer", u"\"/c/GPULog/QVSniffer\""},
        {u"C:\\Users\\A B\\QVSniffer", u"\"C:\\Users\\A B\\QVSniffer\""},
        {u"a\"b", u"\"a\\\"b\""},
        {u"a\\\"b", u"\"a\\\\\\\"b\""},
        {u"ends\\", u"\"ends\\\\\""},
    };
    for (const auto& [path, line] : cases) {
        SCOPED_TRACE(qvh::ToUTF8(path));
        EXPECT_EQ(GPUSnifferCommandLine(path), line);
        // Splitting the line again must give back the one original argument, which checks the
        // quoting apart from its exact spelling.
        EXPECT_EQ(qvh::SplitCommandLine(GPUSnifferCommandLine(path)), std::vector<std::u16string>{path});
    }
}

TEST_F(GPUSnifferLaunchTest, AHangingSnifferIsNotWaitedForAndItsReportReadsAsUnknown) {
    InstallSniffer(QV_TEST_SNIFFER_STANDIN);
    setenv("QV_STANDIN_MODE", "hang", 1);
    // Much longer than the test takes, so a launch or reading that waited for the child would be
    // noticed.
    setenv("QV_STANDIN_SECONDS", "60", 1);
    StartGPUSnifferAtLoad();
    const std::vector<qvh::ChildProcess> hanging = RunningSniffers();
    ASSERT_EQ(hanging.size(), 1u) << "started, and still running after the launch answered";
    EXPECT_EQ(ReadAtStartUp(), kGPUStatusUnknown);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    // The test ends the process it started.
    kill(hanging[0].pid, SIGKILL);
    EXPECT_TRUE(qvh::WaitForChildProcesses(std::chrono::seconds(30)));
}

TEST_F(GPUSnifferLaunchTest, ADyingSnifferLeavesNoReportAndTheReadingSaysUnknown) {
    InstallSniffer(QV_TEST_SNIFFER_STANDIN);
    setenv("QV_STANDIN_MODE", "die", 1);
    StartGPUSnifferAtLoad();
    ASSERT_TRUE(qvh::WaitForChildProcesses(std::chrono::seconds(30)));
    const std::vector<qvh::ChildProcess> children = qvh::ChildProcesses();
    ASSERT_FALSE(children.empty());
    // Confirms that the child ended by abort, so the unknown status below comes from a sniffer
    // that died, not one that never started.
    EXPECT_EQ(children.back().signal, SIGABRT);
    EXPECT_EQ(ReadAtStartUp(), kGPUStatusUnknown);
}

TEST_F(GPUSnifferLaunchTest, WithoutTheSnifferNothingStartsYetTheReadingIsScheduledAndGPUOffIsRegistered) {
    // Both lists may hold entries from earlier tests, so the test compares against the counts from
    // before the launch.
    const size_t children = qvh::ChildProcesses().size();
    const size_t blocks = qvh::RegisteredMemoryBlocks().size();
    StartGPUSnifferAtLoad();
    EXPECT_EQ(qvh::ChildProcesses().size(), children);
    const std::vector<std::string> registered = qvh::RegisteredMemoryBlocks();
    ASSERT_EQ(registered.size(), blocks + 1);
    // Seven letters and a zero byte: the length 8 is given because a plain literal would stop
    // before the zero.
    EXPECT_EQ(registered.back(), std::string("GPU Off\0", 8));
    qvh::test::ManualBackgroundPool pool;
    GPUInfo reader;
    reader.StartReadingLog();
    // With no sniffer to start, the launch must still keep its promise, or no reading would be
    // scheduled.
    EXPECT_EQ(pool.PendingCount(), 1u) << "the launch promise was fulfilled";
    pool.RunPending();
}

TEST_F(GPUSnifferLaunchTest, TheRealSniffersReportOfThisMachineReadsWholeAndIsJudged) {
    InstallSniffer(QV_TEST_SNIFFER);
    StartGPUSnifferAtLoad();
    ASSERT_TRUE(qvh::WaitForChildProcesses(std::chrono::seconds(60)));
    ASSERT_TRUE(std::filesystem::exists(fFolders.Report()));
    // Nothing but the report is left in its folder: the temporary file went
    // with the rename.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(fFolders.Cache() + "/GPULog"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"QVSniffer"});
    // Set before the first query, because the status is judged against the screen size as well as
    // the report.
    qvh::SetScreenSize(2560, 1440);
    GPUInfo reader;
    reader.SetLogFile(QVFile(qvh::FromUTF8(fFolders.Report())));
    EXPECT_EQ(reader.GetStatus(), kGPUStatusUsable) << qvh::test::AssertionTexts();
    const GPUReportRecord report = reader.GetReport();
    EXPECT_TRUE(report.gpuEnabled);
    EXPECT_EQ(report.openGLVendor, "Mesa/X.org");
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the version open.
    EXPECT_EQ(report.openGLVersion.rfind("4.5", 0), 0u) << report.openGLVersion;
    EXPECT_NE(report.openGLExtensions.find("GL_ARB_fragment_program"), std::string::npos);
    ASSERT_EQ(report.cards.size(), 1u);
    EXPECT_GT(report.cards[0].videoMemoryMB, 1000u);
    ASSERT_EQ(report.adapters.size(), 1u);
    EXPECT_GT(report.maxNativeInstructions, 0);
    // At the host's default screen the monitor is not supported.
    qvh::SetScreenSize(1920, 1080);
    // The report is the same; only the smaller screen turns a usable status into an unsupported
    // monitor.
    reader.Rejudge();
    EXPECT_EQ(reader.PeekStatus(), kGPUStatusMonitorNotSupported);
}

} // namespace
