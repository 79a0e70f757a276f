// The main of every test program. ctest runs one process for each test suite
// (or each share of a large suite), so the tests of a suite follow one another
// in one process. Each test still gets a temporary folder of its own: the
// listener below points TMPDIR at a fresh folder before each test starts, so
// that files a test names after its process (or after nothing at all) never
// meet the files of the test before it, nor those of the other processes
// running beside it. Child processes (qvhost, the sniffer, Xvfb) inherit it.
// The folders go when the process ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A folder name for a test: a running number keeps it unique, the test's
// name (cut short, in characters a file name can hold) says whose it is.
std::string FolderName(int number, const std::string& text) {
    std::string name = std::to_string(number) + "-" + text.substr(0, 120);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (!plain) c = '_';
    }
    return name;
}

class TemporaryFolderPerTest : public ::testing::EmptyTestEventListener {
public:
    TemporaryFolderPerTest() {
        const char* outer = std::getenv("TMPDIR");
        fHadOuter = outer != nullptr;
        if (outer) fOuter = outer;
        const fs::path base = (outer && *outer) ? fs::path(outer) : fs::path("/tmp");
        fRoot = base / ("qv-tests-" + std::to_string(::getpid()));
    }

    // Set-up shared by a suite sees a folder of the suite's own.
    void OnTestSuiteStart(const ::testing::TestSuite& suite) override { Enter(suite.name()); }

    void OnTestStart(const ::testing::TestInfo& test) override {
        Enter(std::string(test.test_suite_name()) + "." + test.name());
    }

    // A run whose every test skipped itself (no display, no GPU) says so in
    // one line, by which ctest reports it as skipped rather than passed.
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        if (unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count())
            std::printf("qv: every test of this run was skipped\n");
        if (fHadOuter)
            ::setenv("TMPDIR", fOuter.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        if (fCount == 0) return;
        std::error_code ec;
        fs::remove_all(fRoot, ec);
    }

private:
    void Enter(const std::string& name) {
        const fs::path folder = fRoot / FolderName(++fCount, name);
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (!ec) ::setenv("TMPDIR", folder.c_str(), 1);
    }

    fs::path fRoot;
    std::string fOuter;
    bool fHadOuter = false;
    int fCount = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TemporaryFolderPerTest);
    return RUN_ALL_TESTS();
}
