// qvhost's command line as a person types it: --help, arguments it does not
// take named in one line, values that do not fit, folders and displays that
// are not there refused before anything starts, and --save, which saves the
// document as it stands at the end through the host's atomic save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "doc/documents.h"
#include "files/document_file.h"
#include "testkit/testkit.h"
#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

using qvh::test::ProgramRun;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ProgramRun Qvhost(const std::string& arguments, const std::string& environment = "") {
    return qvh::test::RunQvhost(arguments, environment);
}

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }
std::string Brochure() { return (Samples() / "brochure.qvdoc.json").string(); }

class QvhostCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        fFolder = fs::temp_directory_path() /
                  ("qvhost-cli-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }
    fs::path fFolder;
};

TEST_F(QvhostCommandLine, HelpGoesToStandardOutputAndSucceeds) {
    for (const char* help : {"--help", "-h", "open --help", "load extra --help"}) {
        SCOPED_TRACE(help);
        ProgramRun run = Qvhost(help);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("usage: qvhost [--plugins DIR] [--display :N] load\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("--save FILE"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(QvhostCommandLine, WrongArgumentsAreNamedInOneLineWithStatus2) {
    const std::string doc = Brochure();
    struct Case {
        std::string arguments;
        std::string error;  // after "qvhost: "
    } cases[] = {
        {"", "no command: load, gpu, or open FILE (qvhost --help says more)"},
        {"--frob load", "unknown option \"--frob\" (qvhost --help lists the options)"},
        {"open " + doc + " --sizes 10x10", "unknown option \"--sizes\" (qvhost --help lists the options)"},
        {"open " + doc + " \"$(printf -- '--\\033[31m')\"", "unknown option \"--\\u001b[31m\" (qvhost --help lists the options)"},
        {"frob", "unknown command \"frob\": load, gpu, or open FILE (qvhost --help says more)"},
        {"load extra", "unexpected argument \"extra\": load takes none"},
        {"open", "open wants a document file: qvhost open FILE"},
        {"open " + doc + " " + doc, "unexpected argument \"" + doc + "\": open takes one document"},
        {"load --size 10x10", "--size is an option of open, not of load"},
        {"open " + doc + " --size 4294967297x10", "--size wants WxH with each side 1 to 16000, got \"4294967297x10\""},
        {"open " + doc + " --size 10x4294967306", "--size wants WxH with each side 1 to 16000, got \"10x4294967306\""},
        {"open " + doc + " --size ' 10x10'", "--size wants WxH with each side 1 to 16000, got \" 10x10\""},
        {"open " + doc + " --size +10x10", "--size wants WxH with each side 1 to 16000, got \"+10x10\""},
        {"open " + doc + " --seconds 4294967297", "--seconds wants a whole number 0 to 86400, got \"4294967297\""},
        {"open " + doc + " --seconds -1", "--seconds wants a whole number 0 to 86400, got \"-1\""},
        {"open " + doc + " --spread 99999999999", "--spread wants a spread number counted from 1, got \"99999999999\""},
        {"open " + doc + " --size", "--size wants WxH with each side 1 to 16000, got nothing"},
        {"open " + doc + " --zoom", "--zoom wants a percentage 5 to 4000, got nothing"},
        {"open " + doc + " --out", "--out wants the name of a PNG file, got nothing"},
        {"open " + doc + " --save ''", "--save wants the name of a document file, got \"\""},
        {"--plugins", "--plugins wants a folder, got nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ProgramRun run = Qvhost(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "qvhost: " + c.error + "\n");
        EXPECT_EQ(run.out, "") << "nothing started";
    }
}

TEST_F(QvhostCommandLine, WhatIsNotThereIsSaidBeforeAnythingStarts) {
    const std::string doc = Brochure();
    const std::string f = fFolder.string();
    std::ofstream(fFolder / "plain") << "a file\n";
    fs::create_directory(fFolder / "empty");
    ASSERT_EQ(::mkfifo((fFolder / "fifo").c_str(), 0644), 0);
    // Links that never end, and one into a folder that is not there.
    fs::create_symlink("loop2", fFolder / "loop");
    fs::create_symlink("loop", fFolder / "loop2");
    fs::create_symlink("missing/doc.qvdoc.json", fFolder / "dangling");
    struct Case {
        std::string arguments;
        std::string environment;
        int status;
        std::string error;  // after "qvhost: "
    } cases[] = {
        {"--plugins " + f + "/missing load", "", 2, "--plugins " + f + "/missing: No such file or directory"},
        {"--plugins " + f + "/missing open " + doc, "", 2, "--plugins " + f + "/missing: No such file or directory"},
        {"--plugins " + f + "/plain load", "", 2, "--plugins " + f + "/plain: Not a directory"},
        {"--plugins " + f + "/empty open " + doc, "", 1, "the plug-ins folder " + f + "/empty holds no plug-in (*.vpln)"},
        {"open " + f, "", 1, f + ": it is a folder, not a document"},
        {"open " + doc + " --out " + f + "/missing/x.png", "", 2,
         "--out " + f + "/missing/x.png: cannot write into " + f + "/missing: No such file or directory"},
        {"open " + doc + " --out " + f + "/plain/x.png", "", 2,
         "--out " + f + "/plain/x.png: cannot write into " + f + "/plain: Not a directory"},
        {"open " + doc + " --out " + f + "/empty", "", 2, "--out " + f + "/empty: it is a folder"},
        {"open " + doc + " --out " + f + "/fifo", "", 2, "--out " + f + "/fifo: it is not a regular file"},
        {"open " + doc + " --save " + f + "/fifo", "", 2, "--save " + f + "/fifo: it is not a regular file"},
        {"open " + doc + " --save " + f + "/missing/x.json", "", 2,
         "--save " + f + "/missing/x.json: cannot write into " + f + "/missing: No such file or directory"},
        {"open " + doc + " --save " + f + "/empty", "", 2, "--save " + f + "/empty: it is a folder"},
        {"open " + doc + " --save " + f + "/loop", "", 2,
         "--save " + f + "/loop: following the symbolic link: Too many levels of symbolic links"},
        {"open " + doc + " --out " + f + "/loop", "", 2,
         "--out " + f + "/loop: following the symbolic link: Too many levels of symbolic links"},
        {"open " + doc + " --save " + f + "/dangling", "", 2,
         "--save " + f + "/dangling: cannot write into " + f + "/missing: No such file or directory"},
        {"open " + doc + " --out " + f + "/dangling", "", 2,
         "--out " + f + "/dangling: cannot write into " + f + "/missing: No such file or directory"},
        // Display numbers no X server of this machine's tests takes.
        {"load --display :4999", "", 2,
         "--display \":4999\": the X11 display cannot be opened (no X server there, or it refused the connection)"},
        {"open " + doc + " --display :4999", "", 2,
         "--display \":4999\": the X11 display cannot be opened (no X server there, or it refused the connection)"},
        {"open " + doc, "QV_X11_DISPLAY=:4998", 2,
         "QV_X11_DISPLAY=\":4998\": the X11 display cannot be opened (no X server there, or it refused the connection)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.arguments);
        ProgramRun run = Qvhost(c.arguments, c.environment);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, "qvhost: " + c.error + "\n") << "one line, no assertion";
        EXPECT_EQ(run.out.find("opened"), std::string::npos) << run.out;
    }
    // The load report of a folder without plug-ins says so as well.
    ProgramRun run = Qvhost("--plugins " + f + "/empty load");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "qvhost: the plug-ins folder " + f + "/empty holds no plug-in (*.vpln)\n");
    EXPECT_NE(run.out.find("0 of 0 plug-ins loaded"), std::string::npos) << run.out;
}

// The lines qvhost prints about a document and its window, without the
// lines that name the file.
std::string WhatItShows(const std::string& out) {
    std::istringstream lines(out);
    std::string line, shown;
    while (std::getline(lines, line)) {
        if (line.rfind("qvhost: opened ", 0) == 0 || line.rfind("qvhost: saved ", 0) == 0) continue;
        // How many draw workers had started by the end of the paint depends on
        // the machine's load, not on the document: keep the scale and the path.
        if (line.rfind("draw: ", 0) == 0) {
            const size_t path = line.find(", ");
            const size_t threads = path == std::string::npos ? path : line.find(", ", path + 2);
            if (threads != std::string::npos) line.resize(threads);
        }
        shown += line + "\n";
    }
    return shown;
}

TEST_F(QvhostCommandLine, SaveWritesTheDocumentAsItStandsAndItReopensTheSame) {
    const fs::path saved = fFolder / "saved.qvdoc.json";
    ProgramRun first = Qvhost("open " + Brochure() + " --size 800x600 --save " + saved.string());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_NE(first.out.find("qvhost: saved " + saved.string() + "\n"), std::string::npos) << first.out;

    // The saved file is the document as the host holds it after reading the
    // original and saving it into the same folder, byte for byte.
    {
        qvh::HostConfig config;
        config.printAssertions = false;
        qvh::Host host(config);
        std::string error;
        IDocument* original = qvh::OpenDocument(Brochure(), &error);
        ASSERT_TRUE(original) << error;
        ASSERT_TRUE(qvh::SaveDocument(original, (fFolder / "host.qvdoc.json").string(), &error)) << error;
        EXPECT_EQ(ReadText(saved), ReadText(fFolder / "host.qvdoc.json"));
        qvh::CloseAllDocuments();
        fs::remove(fFolder / "host.qvdoc.json");
    }

    // Reopened, it shows the same document in the same window, and saved
    // again it is the same file.
    const fs::path again = fFolder / "again.qvdoc.json";
    ProgramRun second = Qvhost("open " + saved.string() + " --size 800x600 --save " + again.string());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "") << "the saved document finds its picture from its new folder";
    EXPECT_EQ(WhatItShows(second.out), WhatItShows(first.out));
    EXPECT_EQ(ReadText(again), ReadText(saved));

    // Saving over the file it opened replaces it; nothing else is left in the folder.
    ProgramRun over = Qvhost("open " + again.string() + " --save " + again.string());
    ASSERT_EQ(over.status, 0) << over.err;
    EXPECT_EQ(ReadText(again), ReadText(saved));
    size_t files = std::distance(fs::directory_iterator(fFolder), fs::directory_iterator{});
    EXPECT_EQ(files, 2u);
}

// Saved into another folder, the brochure shows its picture when it is
// opened from there: the same pixels as the original, and nothing on stderr.
TEST_F(QvhostCommandLine, ADocumentSavedIntoAnotherFolderShowsItsPictures) {
    fs::create_directories(fFolder / "elsewhere");
    const fs::path saved = fFolder / "elsewhere" / "edited.qvdoc.json";
    ProgramRun first = Qvhost("open " + Brochure() + " --out " + (fFolder / "original.png").string() + " --save " +
                              saved.string());
    ASSERT_EQ(first.status, 0) << first.err;
    ProgramRun second = Qvhost("open " + saved.string() + " --out " + (fFolder / "reopened.png").string());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "");
    qvh::test::Picture original((fFolder / "original.png").string()), reopened((fFolder / "reopened.png").string());
    ASSERT_TRUE(original.Ok() && reopened.Ok());
    EXPECT_EQ(original.Differences(reopened), 0);
}

TEST_F(QvhostCommandLine, ASaveThatFailsAtTheEndSaysWhyAndExitsWith1) {
    // Under a file-size limit of 2 KB (ulimit -f counts 512-byte blocks in
    // sh) neither the picture nor the document fits: each says so, the run
    // goes on to its end, and no temporary file is left behind.
    const std::string out = (fFolder / "shown.png").string(), save = (fFolder / "saved.qvdoc.json").string();
    ProgramRun run = qvh::test::RunProgram("ulimit -f 4 && " + std::string(QV_TEST_BIN_DIR) + "/qvhost open " +
                                           Brochure() + " --out " + out + " --save " + save);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "qvhost: --out " + out + ": writing: File too large\n" + "qvhost: cannot save " + save +
                           ": writing: File too large\n");
    EXPECT_NE(run.out.find("qvhost: closed the layout window\nqvhost: closed Brochure\n"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_empty(fFolder)) << "nothing written, nothing left behind";
}

TEST_F(QvhostCommandLine, NamesFromTheDocumentReachTheTerminalEscaped) {
    const fs::path doc = fFolder / "red.qvdoc.json";
    std::ofstream(doc) << R"({"format": "quorvane-document", "version": 1, "name": "\u001b[31mRed\nLine",
        "layers": [{"uid": 10, "name": "L"}], "spreads": [{"uid": 20, "pages": [{"uid": 21}]}]})";
    ProgramRun run = Qvhost("open " + doc.string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\n\\u001b[31mRed\\nLine: 1 spread, 1 page, 0 master spreads, 1 layer\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("window: \"\\u001b[31mRed\\nLine @ "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("qvhost: closed \\u001b[31mRed\\nLine\n"), std::string::npos) << run.out;
    for (char c : run.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);

    // A name that would show reversed on the terminal ("report\u202Efdp.exe"
    // reads "reportexe.pdf"), and one with an isolate and a mark.
    const fs::path bidi = fFolder / "bidi.qvdoc.json";
    std::ofstream(bidi) << R"({"format": "quorvane-document", "version": 1, "name": "report\u202efdp.exe \u2067x\u200f",
        "layers": [{"uid": 10, "name": "L"}], "spreads": [{"uid": 20, "pages": [{"uid": 21}]}]})";
    ProgramRun shown = Qvhost("open " + bidi.string());
    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::string name = "report\\u202efdp.exe \\u2067x\\u200f";
    EXPECT_NE(shown.out.find("\n" + name + ": 1 spread, 1 page, 0 master spreads, 1 layer\n"), std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("window: \"" + name + " @ "), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("qvhost: closed " + name + "\n"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("\xe2\x80\xae"), std::string::npos) << "no override reaches the terminal";
}

} // namespace
