// qvhost open --play with the transform reference point: where it stands for
// the selection, that the scale and shear tools show it and other tools hide
// it, and that it follows a new selection, printed by the refpoint line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

class QvhostReferencePoint : public qvhost_e2e::FolderTest {
protected:
    QvhostReferencePoint() : FolderTest("qvhost-refpoint") {}
    ProgramRun Play(const std::string& script) {
        return qvh::test::RunQvhost("open " + Brochure() + " --play " + WriteScript(script) + " --save " +
                                    In("saved.json"));
    }
    // The text after "play: line N: " of line N of the run's output.
    static std::string Line(const ProgramRun& run, int number) {
        const std::string prefix = "play: line " + std::to_string(number) + ": ";
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        return "(no line " + std::to_string(number) + ")";
    }
};

TEST_F(QvhostReferencePoint, ThePointStandsOnTheSelectionAndTheTransformToolsShowIt) {
    // The picture frame (36, 96, 576, 436 on its page) lies at pasteboard
    // (-270, 96, 270, 436); the text frame below it at (-270, 468, 270, 720).
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "refpoint\n"
        "tool ScaleTool\n"
        "refpoint\n"
        "tool ShearTool\n"
        "refpoint\n"
        "tool PointerTool\n"
        "refpoint\n"
        "click pasteboard -240,600\n"
        "selection\n"
        "refpoint\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Line(run, 2), "refpoint: position 4 (ANct), point (0.0000, 266.0000), default 4, hidden");
    EXPECT_EQ(Line(run, 4), "refpoint: position 4 (ANct), point (0.0000, 266.0000), default 4, shown");
    EXPECT_EQ(Line(run, 6), "refpoint: position 4 (ANct), point (0.0000, 266.0000), default 4, shown");
    EXPECT_EQ(Line(run, 8), "refpoint: position 4 (ANct), point (0.0000, 266.0000), default 4, hidden");
    EXPECT_EQ(Line(run, 10), "selection: 111 text");
    EXPECT_EQ(Line(run, 11), "refpoint: position 4 (ANct), point (0.0000, 594.0000), default 4, hidden");
    // Looking at the point changes no document: nothing to undo.
    EXPECT_NE(run.out.find("qvhost: saved"), std::string::npos) << run.out;
}

TEST_F(QvhostReferencePoint, ARefpointLineWithAWordAfterItIsRefused) {
    ProgramRun run = Play("refpoint now\n");
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.err.find("unexpected"), std::string::npos) << run.err;
}

} // namespace
