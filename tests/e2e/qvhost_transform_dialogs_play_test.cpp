// qvhost open --play with the Object menu's Move..., Rotate..., Scale... and
// Shear... dialogs: typed values transform the selection live, OK keeps one
// undo step, Copy transforms a copy, Cancel leaves the document exactly as it
// was, and values that are not valid apply nothing; saved as qvhost saves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

// The sample the tests open. Its picture, uid 110, is what "click pasteboard -240,115" selects,
// and the expected numbers below rest on that frame's bounds.
std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

// Each test runs qvhost as a program of its own and judges it from outside: by exit status, by the
// line printed for each script line, and by the JSON it saved.
class QvhostTransformDialogs : public qvhost_e2e::FolderTest {
protected:
    QvhostTransformDialogs() : FolderTest("qvhost-transform-dialogs") {}
    // Writes the script, plays it on the sample and saves the result under `saved`. A second Play
    // in one test saves under the same name unless it is given another.
    ProgramRun Play(const std::string& script, const std::string& saved = "saved.json") {
        return qvh::test::RunQvhost("open " + Brochure() + " --play " + WriteScript(script) + " --save " + In(saved));
    }
    // `number` counts the script's own lines from 1, so a line added to a script shifts every
    // number expected after it.
    static std::string Line(const ProgramRun& run, int number) { return qvhost_e2e::PlayedLine(run.out, number); }
    // Reads the file as it is, without parsing, so that comparing two results also catches a
    // change in key order or formatting. A file that cannot be opened gives an empty string.
    std::string Text(const std::string& name) const {
        std::ifstream in(In(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The saved transform of the first spread's item `uid` (identity when none).
    static std::vector<double> TransformOf(const nlohmann::json& document, int uid) {
        for (const nlohmann::json& item : document["spreads"][0]["items"])
            if (item["uid"] == uid && item.contains("transform")) return item["transform"].get<std::vector<double>>();
        // A uid that is not found ends here too, so an identity result does not by itself show
        // that the item exists. The order is a, b, c, d, tx, ty: x' = a*x + c*y + tx and y' = b*x
        // + d*y + ty.
        return {1, 0, 0, 1, 0, 0};
    }
};

TEST_F(QvhostTransformDialogs, MoveShowsDistanceAndAngleAndOKMovesAsOneStep) {
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "menu Object Move...\n"
        "dialog type Horizontal 3\n"
        "dialog type Vertical 4\n"
        "dialog click OK\n"
        "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Distance and Angle follow from the two typed fields: sqrt(3*3 + 4*4) = 5. A positive
    // Vertical moves down, which counts as a negative angle: atan2(-4, 3) = -53.1301 degrees.
    EXPECT_EQ(Line(run, 4), "dialog \"type\" \"Vertical\" \"4\": \"Move\": Horizontal 3, Vertical 4, Distance 5 pt, "
                            "Angle -53.1301\xC2\xB0");
    EXPECT_EQ(Line(run, 5), "dialog \"click\" \"OK\": \"Move\" closed");
    // Both typed values had already moved the item live, yet they leave a single entry.
    EXPECT_EQ(Line(run, 6), "history: undo \"Move\"; redo nothing");
    const nlohmann::json saved = ReadJson(In("saved.json"));
    EXPECT_EQ(TransformOf(saved, 110), (std::vector<double>{1, 0, 0, 1, 3, 4}));
}

TEST_F(QvhostTransformDialogs, CopyLeavesTheOriginalAndAMovedCopyInOneStep) {
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "menu Object Move...\n"
        "dialog type Horizontal 3\n"
        "dialog type Vertical 4\n"
        "dialog click Copy\n"
        "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Line(run, 6), "history: undo \"Move\"; redo nothing");
    const nlohmann::json saved = ReadJson(In("saved.json"));
    const nlohmann::json& items = saved["spreads"][0]["items"];
    // The count shows that Copy added one item and removed none; the loop below then finds which
    // one it is.
    ASSERT_EQ(items.size(), 4u) << items.dump();
    EXPECT_EQ(TransformOf(saved, 110), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    int copies = 0;
    for (const nlohmann::json& item : items)
        if (item["kind"] == "image" && item["uid"] != 110) {
            // The copy's uid is not known beforehand, so it is taken to be the image whose uid is
            // not 110.
            ++copies;
            EXPECT_EQ(item["transform"].get<std::vector<double>>(), (std::vector<double>{1, 0, 0, 1, 3, 4}));
        }
    EXPECT_EQ(copies, 1);
}

TEST_F(QvhostTransformDialogs, RotateScaleAndShearTurnAboutTheReferencePoint) {
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "menu Object Rotate...\n"
        "dialog type Angle 30\n"
        "dialog click OK\n"
        "menu Object Scale...\n"
        "dialog type Width 50\n"
        "dialog type Width 120\n"
        "dialog click Constrain\n"
        "dialog type Height 80\n"
        "dialog click OK\n"
        "menu Object Scale...\n"
        "dialog click Cancel\n"
        "menu Object Shear...\n"
        "dialog click Vertical\n"
        "dialog type \"Shear Angle\" 30\n"
        "dialog click OK\n"
        "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Constrain copies the width into the height.
    EXPECT_EQ(Line(run, 6), "dialog \"type\" \"Width\" \"50\": \"Scale\": Width 50, Height 50%, [x] Constrain");
    // Reopened after 120 by 80: Constrain is off.
    EXPECT_EQ(Line(run, 11), "menu \"Object\" \"Scale...\": done");
    EXPECT_NE(run.out.find("\"Scale\" closed"), std::string::npos);
    EXPECT_EQ(Line(run, 14), "dialog \"click\" \"Vertical\": \"Shear\": Shear Angle 0\xC2\xB0, ( ) Horizontal, "
                             "(o) Vertical, ( ) Custom, Axis Angle 90\xC2\xB0");
    // Three entries for three OKs: the Scale dialog that was reopened and cancelled adds none
    // between "Scale" and "Shear".
    EXPECT_EQ(Line(run, 17), "history: undo \"Rotate\", \"Scale\", \"Shear\"; redo nothing");
    // The centre of the frame (the reference point) stays where it was.
    const std::vector<double> m = TransformOf(ReadJson(In("saved.json")), 110);
    // From the frame's untransformed bounds: (36 + 576) / 2 = 306 and (96 + 436) / 2 = 266.
    const double cx = (36 + 576) / 2.0, cy = (96 + 436) / 2.0;
    // Transforms that all turn about one point leave that point fixed however they are combined,
    // so the saved matrix must map 306,266 to itself. The tolerance takes up the rounding of the
    // sines and tangents.
    EXPECT_NEAR(m[0] * cx + m[2] * cy + m[4], cx, 1e-6);
    EXPECT_NEAR(m[1] * cx + m[3] * cy + m[5], cy, 1e-6);
}

TEST_F(QvhostTransformDialogs, ScaleReopenedAfterUnequalValuesShowsConstrainOff) {
    // Constrain is switched off before typing, so that 120 does not also go into the height. The
    // bare "dialog" line prints the reopened dialog without changing a field.
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "menu Object Scale...\n"
        "dialog click Constrain\n"
        "dialog type Width 120\n"
        "dialog type Height 80\n"
        "dialog click OK\n"
        "menu Object Scale...\n"
        "dialog\n"
        "dialog click Cancel\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The reopened dialog starts from the values last accepted with OK, not from 100%.
    EXPECT_EQ(Line(run, 8), "dialog: \"Scale\": Width 120%, Height 80%, [ ] Constrain");
}

TEST_F(QvhostTransformDialogs, ALengthTypedIntoScaleIsMeasuredOnTheItemsAsTheDialogFoundThem) {
    // The frame is 540 pt wide; after a live 50 % a width of 270 pt is
    // still 50 % of it, not 100 % of the scaled frame.
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "menu Object Scale...\n"
        "dialog type Width 50\n"
        "dialog type Width \"270 pt\"\n"
        "dialog click OK\n"
        "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The typed length is shown as a percentage: 270 / 540 = 50%, and Constrain gives the height
    // the same.
    EXPECT_EQ(Line(run, 4), "dialog \"type\" \"Width\" \"270 pt\": \"Scale\": Width 50%, Height 50%, [x] Constrain");
    EXPECT_EQ(Line(run, 6), "history: undo \"Scale\"; redo nothing");
    const std::vector<double> m = TransformOf(ReadJson(In("saved.json")), 110);
    // Each live value replaces the one before. Were the two 50% steps multiplied, 0.25 would be
    // saved here.
    EXPECT_NEAR(m[0], 0.5, 1e-9);
    EXPECT_NEAR(m[3], 0.5, 1e-9);
}

TEST_F(QvhostTransformDialogs, CancelAfterLiveTypingRestoresTheDocumentExactly) {
    // The baseline is saved by qvhost too, not read from the sample, so both files come from the
    // same writer and can be compared byte for byte.
    ProgramRun plain = qvh::test::RunQvhost("open " + Brochure() + " --save " + In("plain.json"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "menu Object Rotate...\n"
        "dialog type Angle 30\n"
        "dialog type Angle 45\n"
        "dialog click Cancel\n"
        "menu Object Move...\n"
        "dialog type Horizontal 30\n"
        "dialog click Cancel\n"
        "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Redo is empty as well: Cancel takes the live changes back without leaving a step that could
    // be redone.
    EXPECT_EQ(Line(run, 9), "history: undo nothing; redo nothing");
    EXPECT_EQ(Text("saved.json"), Text("plain.json"));
}

TEST_F(QvhostTransformDialogs, ValuesThatAreNotValidApplyNothing) {
    ProgramRun plain = qvh::test::RunQvhost("open " + Brochure() + " --save " + In("plain.json"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    // "nan" and "inf" are spellings that number parsers commonly accept, and 1e9 is an ordinary
    // finite number, so refusing text that is not a number would not be enough. Each "answer" line
    // stands before the typed angle whose alert it answers.
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "menu Object Move...\n"
        "dialog type Horizontal abc\n"
        "dialog type Horizontal nan\n"
        "dialog type Horizontal inf\n"
        "dialog type Horizontal 1e9\n"
        "dialog click OK\n"
        "dialog click Cancel\n"
        "menu Object Scale...\n"
        "dialog type Width 0\n"
        "dialog click OK\n"
        "dialog click Cancel\n"
        "menu Object Shear...\n"
        "answer 1 ShearAlertString\n"
        "dialog type \"Shear Angle\" 90\n"
        "answer 1 ShearAlertString\n"
        "dialog type \"Shear Angle\" 450\n"
        "answer 1 ShearAlertString\n"
        "dialog type \"Shear Angle\" -630\n"
        "dialog click OK\n"
        "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // OK with a field that is not valid keeps the dialog open.
    EXPECT_EQ(Line(run, 7), "dialog \"click\" \"OK\": \"Move\": Horizontal 1e9, Vertical 0 pt, Distance 0 pt, "
                            "Angle 0\xC2\xB0");
    // Constrain copies even the refused 0 into the height.
    EXPECT_EQ(Line(run, 11), "dialog \"click\" \"OK\": \"Scale\": Width 0, Height 0%, [x] Constrain");
    // Each angle that shears flat is refused with the alert and set back to 0.
    for (int line : {15, 17, 19})
        EXPECT_EQ(Line(run, line).substr(Line(run, line).find("\"Shear\":")),
                  "\"Shear\": Shear Angle 0\xC2\xB0, (o) Horizontal, ( ) Vertical, ( ) Custom, Axis Angle 0\xC2\xB0")
            << line;
    // The angles 450 = 90 + 360 and -630 = 90 - 720 point the same way as 90, where the tangent
    // has no finite value. Exactly three alerts also means that the final OK, with the angle back
    // at 0, raises none.
    size_t alerts = 0;
    for (size_t at = run.out.find("alert: \"ShearAlertString\""); at != std::string::npos;
         at = run.out.find("alert: \"ShearAlertString\"", at + 1))
        ++alerts;
    EXPECT_EQ(alerts, 3u) << run.out;
    // A shear of nothing is a step, but changes nothing in the document.
    EXPECT_EQ(TransformOf(ReadJson(In("saved.json")), 110), (std::vector<double>{1, 0, 0, 1, 0, 0}));
}

TEST_F(QvhostTransformDialogs, TheDialogsSitInTheObjectMenusTransformSubmenu) {
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "menu Object Transform \"Rotate...\"\n"
        "dialog type Angle 30\n"
        "dialog click OK\n"
        "menu Object Transform Scale...\n"
        "dialog click Cancel\n"
        "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Quotes in the script are needed only around words with spaces; the quoted "Rotate..." and
    // the bare Scale... are printed alike.
    EXPECT_EQ(Line(run, 2), "menu \"Object\" \"Transform\" \"Rotate...\": done");
    EXPECT_EQ(Line(run, 5), "menu \"Object\" \"Transform\" \"Scale...\": done");
    EXPECT_EQ(Line(run, 7), "history: undo \"Rotate\"; redo nothing");
    ProgramRun wrong = Play("click pasteboard -240,115\nmenu Object Transform Spin...\n");
    EXPECT_NE(wrong.status, 0);
    // For an unknown submenu entry the message names the first word after the menu, "Transform",
    // not "Spin...".
    EXPECT_NE(wrong.err.find("the Object menu has no item \"Transform\""), std::string::npos) << wrong.err;
}

TEST_F(QvhostTransformDialogs, TheMenuItemsAreGreyedWithoutASelectionThatCanMove) {
    ProgramRun run = Play(
        "menu Object Move...\n"
        "menu Object Rotate...\n"
        "click pasteboard -240,115\n"
        "menu Object Lock\n"
        "menu Object Scale...\n"
        "menu Object Shear...\n");
    // A greyed item is reported and the play goes on with status 0, unlike an item that does not
    // exist, which fails the run.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Line(run, 1), "menu \"Object\" \"Move...\": not enabled");
    EXPECT_EQ(Line(run, 2), "menu \"Object\" \"Rotate...\": not enabled");
    // Here the picture has been clicked but is locked, where the first two lines had no selection
    // at all.
    EXPECT_EQ(Line(run, 5), "menu \"Object\" \"Scale...\": not enabled");
    EXPECT_EQ(Line(run, 6), "menu \"Object\" \"Shear...\": not enabled");
}

} // namespace
