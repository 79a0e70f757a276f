// qvhost open FILE: the host program opens a document after loading the
// plug-ins, prints what it holds, and reports a file it cannot read.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "testkit/program_run.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

using qvh::test::ProgramRun;

ProgramRun Qvhost(const std::string& arguments) { return qvh::test::RunQvhost(arguments); }

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }

TEST(QvhostOpen, PrintsTheDocumentsNameSpreadsAndPages) {
    ProgramRun run = Qvhost("open " + (Samples() / "brochure.qvdoc.json").string());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Brochure: 3 spreads, 5 pages, 2 master spreads, 3 layers\n"
                           "  spread 1: page 1\n"
                           "  spread 2: pages 2-3\n"
                           "  spread 3: pages 4-5\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("qvhost: closed Brochure"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "") << "the plug-ins load and the document reads without complaint";
}

TEST(QvhostOpen, OpensALayoutWindowOfTheGivenSizeAndReportsWhatItShows) {
    ProgramRun run = Qvhost("open " + (Samples() / "brochure.qvdoc.json").string() + " --size 1600x1000");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The window's title names the document and its zoom; the new window is
    // fitted to its first page (612 x 792 points in a view of 969 pixels high).
    EXPECT_NE(run.out.find("window: \"Brochure @ 122%\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("view: 1569x969 pixels, zoom 122.3%"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("view: spread 1, page 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("qvhost: closed the layout window\nqvhost: closed Brochure\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "") << "no assertion while the window opens, draws and closes";
}

TEST(QvhostOpen, EverySampleOpensFittedToItsPageInTheDefaultWindow) {
    // The window opens at its own size (1024 x 768, a view of 993 x 737
    // pixels) and gets no resize: it is fitted all the same, whether the
    // document has a saved window state (the brochure) or none.
    struct Case {
        const char* file;
        const char* title;  // the zoom: the view's 737 pixels over the page's height
    } cases[] = {
        {"brochure.qvdoc.json", "window: \"Brochure @ 93%\"\n"},    // 792 points high
        {"newsletter.qvdoc.json", "window: \"Newsletter @ 88%\"\n"},  // 842
        {"poster.qvdoc.json", "window: \"Poster @ 60%\"\n"},        // 1224
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ProgramRun run = Qvhost("open " + (Samples() / c.file).string());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.title), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("view: spread 1, page 1\n"), std::string::npos) << run.out;
    }
}

TEST(QvhostOpen, WritesWhatTheWindowShows) {
    const fs::path png = fs::temp_directory_path() / ("qvhost-open-" + std::to_string(::getpid()) + ".png");
    ProgramRun run = Qvhost("open " + (Samples() / "brochure.qvdoc.json").string() + " --size 1600x1000 --out " +
                            png.string());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("qvhost: wrote " + png.string() + " (1600x1000 pixels)"), std::string::npos) << run.out;
    {
        const qvh::test::Picture image(png.string());
        ASSERT_TRUE(image.Ok());
        EXPECT_EQ(image.Width(), 1600);
        EXPECT_EQ(image.Height(), 1000);
        // The first page, fitted and centred, is white in the middle of the
        // window; the pasteboard beside it is not.
        EXPECT_EQ(image.At(800, 600), 0xFFFFFFu);
        EXPECT_NE(image.At(200, 600), 0xFFFFFFu);
    }
    fs::remove(png);
}

TEST(QvhostOpen, ABadSizeIsRefusedBeforeAnythingOpens) {
    for (const char* size : {"0x100", "100", "100x", "20000x100", "12x12x12"}) {
        ProgramRun run = Qvhost("open " + (Samples() / "brochure.qvdoc.json").string() + " --size " + size);
        EXPECT_EQ(run.status, 2) << size;
        EXPECT_NE(run.err.find("--size wants WxH"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << size;
    }
}

TEST(QvhostOpen, AFileThatCannotBeReadFailsWithItsErrorOnStderr) {
    fs::path bad = fs::temp_directory_path() / ("qvhost-bad-" + std::to_string(::getpid()) + ".qvdoc.json");
    std::ofstream(bad) << R"({"format": "quorvane-document", "version": 7})";
    ProgramRun run = Qvhost("open " + bad.string());
    fs::remove(bad);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "qvhost: " + bad.string() + ":1:44: /version: version 7 is not supported (this host reads version 1)\n");
    EXPECT_EQ(run.out.find("opened"), std::string::npos) << run.out;
}

} // namespace
