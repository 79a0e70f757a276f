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
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"

namespace {

namespace fs = std::filesystem;

using qvh::test::ProgramRun;

ProgramRun Qvhost(const std::string& arguments, const fs::path&) { return qvh::test::RunQvhost(arguments); }

class QvhostHostileFiles : public qvhost_e2e::FolderTest {
protected:
    QvhostHostileFiles() : FolderTest("qv-hostile-e2e") {}
    void SetUp() override {
        FolderTest::SetUp();
        fs::copy_file(fs::path(QV_TEST_HOST_FIXTURES_DIR) / "swatch.png",
                      fFolder / "swatch.png");
    }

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
