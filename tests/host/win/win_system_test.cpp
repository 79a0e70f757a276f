// The Windows layer's system calls: how a command line is split into
// arguments, child processes started without a shell, files opened for
// reading only when they are regular files, and the screen's metrics.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testkit/testkit.h"
#include "win/windows_system.h"
#include "testkit/host_hooks.h"

namespace {

// Gives each test a temporary folder of its own on top of the HostTest setup, and removes it with
// all its contents before the base class tears down.
class WinSystemTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string; afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-win-XXXXXX").string();
        fFolder = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    void TearDown() override {
        // With an error code remove_all reports a failure here instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(fFolder, ec);
        HostTest::TearDown();
    }
    std::string fFolder;
};

TEST_F(WinSystemTest, ACommandLineSplitsAsWindowsSplitsIt) {
    // Backslashes count only before a quote: \" is a literal quote, and \\" is one backslash
    // followed by a quote that opens or closes, while those in \\server\share stay as they are. A
    // doubled quote inside quotes gives one quote. An empty line has no arguments, but a pair of
    // quotes is one empty argument.
    const std::vector<std::pair<std::u16string, std::vector<std::u16string>>> cases = {
        {u"", {}},
        {u"  a   b\tc ", {u"a", u"b", u"c"}},
        {u"\"a b\" c", {u"a b", u"c"}},
        {u"a\"b c\"d", {u"ab cd"}},
        {u"\\\\server\\share", {u"\\\\server\\share"}},
        {u"a\\\"b", {u"a\"b"}},
        {u"a\\\\\"b c\"", {u"a\\b c"}},
        {u"\"a\"\"b\"", {u"a\"b"}},
        {u"\"\"", {u""}},
        {u"\"unclosed quote", {u"unclosed quote"}},
    };
    for (const auto& [line, arguments] : cases) {
        SCOPED_TRACE(qvh::ToUTF8(line));
        EXPECT_EQ(qvh::SplitCommandLine(line), arguments);
    }
}

TEST_F(WinSystemTest, AChildGetsItsArgumentsWholeAndNoShellReadsThem) {
    // The file name holds what a shell would expand or split ($, ;,
    // backquotes, *, spaces): the child receives it whole, as $0 of the
    // script it was given, and writes to the file of exactly that name.
    const std::string out = fFolder + "/out $HOME;`x` *";
    // Splits into sh, -c, the script echo >"$0" whole, and the file name. The shell takes the
    // first operand after the script as $0, and the quotes around it in the script stop a second
    // expansion.
    std::u16string line = u"sh -c \"echo >\\\"$0\\\" whole\" \"" + qvh::FromUTF8(out) + u"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(u"/usr/bin/env", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    // Closing both handles does not end the child; it is still waited for and its record read
    // below.
    EXPECT_TRUE(CloseHandle(process.hProcess));
    EXPECT_TRUE(CloseHandle(process.hThread));
    // Must come before the exit status and the file are checked, since the child runs on its own
    // until then.
    ASSERT_TRUE(qvh::WaitForChildProcesses(std::chrono::seconds(30)));
    const qvh::ChildProcess child = qvh::ChildProcesses().back();
    // The program's path comes first and the whole split command line after it, so env receives sh
    // as the command to run.
    EXPECT_EQ(child.arguments, (std::vector<std::string>{"/usr/bin/env", "sh", "-c", "echo >\"$0\" whole", out}));
    EXPECT_EQ(child.exitStatus, 0);
    std::ifstream in(out);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "whole");
}

TEST_F(WinSystemTest, AProgramThatIsNotThereDoesNotStart) {
    std::u16string line = u"x";
    STARTUPINFOW startup{};
    PROCESS_INFORMATION process{};
    EXPECT_FALSE(CreateProcessW(qvh::FromUTF8(fFolder + "/missing").c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                                nullptr, nullptr, &startup, &process));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(process.hProcess, nullptr);
}

TEST_F(WinSystemTest, OnlyRegularFilesOpenAndAreReadWhole) {
    const std::string file = fFolder + "/file", pipe = fFolder + "/pipe";
    { std::ofstream(file) << "twelve bytes"; }
    // Nothing writes to this pipe, so an ordinary blocking open for reading would hang the test
    // instead of failing.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, fFolder}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(CreateFileW(qvh::FromUTF8(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(CreateFileW(qvh::FromUTF8(fFolder + "/none").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    HANDLE handle = CreateFileW(qvh::FromUTF8(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(handle, &size));
    EXPECT_EQ(size.QuadPart, 12);
    char buffer[32] = {};
    DWORD read = 0;
    // The buffer is larger than the file, so the count must come back as 12, the bytes really
    // read, and not as the 32 asked for.
    ASSERT_TRUE(ReadFile(handle, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "twelve bytes");
    EXPECT_TRUE(CloseHandle(handle));
    // The first close ended the handle, so a second one is refused.
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(WinSystemTest, TheScreenIsTheConfiguredOneUntilTheSessionEnds) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    // Takes effect at once, without a new session.
    qvh::SetScreenSize(2560, 1440);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 2560);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1440);
    EXPECT_EQ(GetSystemMetrics(7), 0);
    // The old host is destroyed before the new one is built. Assigning over it directly would
    // construct the second while the first was still alive.
    fHost.reset();
    qvh::HostConfig config;
    config.printAssertions = false;
    config.screenWidth = 3840;
    config.screenHeight = 2160;
    fHost = std::make_unique<qvh::Host>(config);
    // The width comes from the new configuration; the 2560 set earlier does not outlive its
    // session.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 3840);
}

} // namespace
