// qvhost open on documents whose images are not what they claim: the window
// opens and draws without them, says once on stderr which and why, and
// neither blocks nor lets the drawing libraries complain.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// qvhost with `arguments`, stopped after a minute should it block.
ProgramRun Qvhost(const std::string& arguments, const fs::path& folder) {
    fs::path errFile = folder / "qvhost.err";
    std::string command = "timeout 60 " + std::string(QV_TEST_BIN_DIR) + "/qvhost " + arguments + " 2>" + errFile.string();
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    run.err = err.str();
    return run;
}

class QvhostHostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fFolder = fs::temp_directory_path() / ("qv-hostile-e2e-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        fs::copy_file(fs::path(QV_TEST_HOST_FIXTURES_DIR) / "swatch.png",
                      fFolder / "swatch.png");
    }
    void TearDown() override { fs::remove_all(fFolder); }

    // A document of image items, one per (link, transform).
    fs::path Write(const std::vector<std::pair<std::string, std::string>>& images) {
        std::string items;
        for (auto& [link, transform] : images)
            items += (items.empty() ? "" : ",\n") + std::string(R"({"kind": "image", "bounds": [0, 0, 100, 100], )") +
                     "\"transform\": " + transform + ", \"image\": \"" + link + "\"}";
        fs::path doc = fFolder / "images.qvdoc.json";
        std::ofstream(doc) << R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
)" << items << "]}]}\n";
        return doc;
    }

    fs::path fFolder;
};

TEST_F(QvhostHostileFiles, AnImageNamingAPipeNeitherBlocksNorStopsTheDocumentOpening) {
    ASSERT_EQ(::mkfifo((fFolder / "pipe.png").c_str(), 0644), 0);
    fs::path doc = Write({{"pipe.png", "[1, 0, 0, 1, 0, 0]"}, {"pipe.png", "[1, 0, 0, 1, 200, 0]"},
                          {"swatch.png", "[1, 0, 0, 1, 0, 200]"}});
    ProgramRun run = Qvhost("open " + doc.string() + " --out " + (fFolder / "out.png").string(), fFolder);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, doc.string() + ":3:89: /spreads/0/items/0/image: the image \"pipe.png\" is not used: "
                                      "it is not a regular file (a device, a pipe or a socket)\n")
        << "said once, for the first of its items";
    EXPECT_TRUE(fs::exists(fFolder / "out.png"));
}

TEST_F(QvhostHostileFiles, ImagesScaledUpOrToAlmostNothingOpenUnmodifiedAndDrawQuietly) {
    struct Case {
        const char* transform;
    } cases[] = {{"[10, 0, 0, 10, 0, 0]"}, {"[1e-5, 0, 0, 1e-5, 0, 0]"}, {"[1e-6, 0, 0, 1e-6, 100, 100]"},
                 {"[1000, 0, 0, 1e-6, 0, 0]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        fs::path doc = Write({{"swatch.png", c.transform}});
        for (const char* zoom : {"100", "5", "4000"}) {
            SCOPED_TRACE(zoom);
            ProgramRun run = Qvhost("open " + doc.string() + " --zoom " + zoom + " --out " +
                                        (fFolder / "out.png").string(),
                                    fFolder);
            EXPECT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_EQ(run.err, "");
            // The window's title marks a modified document with "*".
            EXPECT_NE(run.out.find("window: \"images @ "), std::string::npos) << run.out;
        }
    }
}

} // namespace
