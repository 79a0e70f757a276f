// The eyedropper as a person plays it into qvhost on the swatch card sample:
// a click picks an item's paint, later clicks apply it, Option picks again,
// Escape empties the tool, a pick goes at once to what was selected, the
// paint carries into a second document, the preferences decide what is
// taken, and over a placed picture the pixel's colour is picked. Checked on
// what qvhost prints, saves and snapshots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using qvhost_e2e::PlayedLine;

// QV_TEST_SAMPLES_DIR is a macro the build has to define as a string; without it this does not
// compile.
fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }

// Pasteboard points inside the sample's items (its page's left top lies at
// (-306, 0)).
const std::string kSource = "pasteboard -190,96";       // 100: 40 % Blue, 2-point Red stroke
const std::string kGreen = "pasteboard 10,96";          // 101: Green, no stroke
const std::string kCream = "pasteboard 200,86";         // 102: cream, 1-point Black stroke at 50 %
const std::string kEllipse = "pasteboard -190,246";     // 103: Black at 25 %
const std::string kLocked = "pasteboard 200,246";       // 104: locked, #e9c46a
// From here down to kLab the points lie over placed pictures, where a pick reads the pixel under
// the pointer and not the item's own paint.
const std::string kGrayPaper = "pasteboard -265,366";   // 110, left half: no ink
const std::string kGrayInk = "pasteboard -215,366";     // 110, right half: ink 128
const std::string kRGBProxy = "pasteboard -165,366";    // 112: its data file is missing
const std::string kCMYKProcess = "pasteboard -65,366";  // 114, left half: (0, 255, 255, 0)
const std::string kCMYKSpot = "pasteboard -20,346";     // 114, right top: the spot channel at 200
const std::string kLab = "pasteboard 60,366";           // 116: (255, 128, 128)

// Looks through the first spread's top-level items only. An item without a uid counts as 0, so ask
// for uids above 0. A uid that is not there gives a null json, which equals none of the fills or
// strokes written out in these tests.
json ItemOf(const json& document, int uid) {
    for (const auto& item : document["spreads"][0]["items"])
        if (item.value("uid", 0) == uid) return item;
    return json();
}

// Gives the uid of the first swatch with that name and 0 when there is none, so tests hold 0 to
// mean "no such colour". It says nothing about duplicates; CountSwatches is for those.
int SwatchNamed(const json& document, const std::string& name) {
    for (const auto& swatch : document["swatches"])
        if (swatch["name"] == name) return swatch["uid"].get<int>();
    return 0;
}

int CountSwatches(const json& document, const std::string& name) {
    int n = 0;
    // The comparison binds before the ?:, so this adds 1 for a match and 0 otherwise.
    for (const auto& swatch : document["swatches"]) n += swatch["name"] == name ? 1 : 0;
    return n;
}

// Each test gets its own copy of the samples, plays a script into qvhost and then reads the file
// qvhost saved. The sample stays unchanged under card.qvdoc.json, because the result goes to
// saved.qvdoc.json, so a test can compare before and after.
class QvhostEyeDropper : public qvhost_e2e::FolderTest {
protected:
    QvhostEyeDropper() : FolderTest("qvhost-eyedropper") {}
    void SetUp() override {
        // An override replaces the base's SetUp, so it has to be called by hand, and before
        // anything is copied into fFolder.
        FolderTest::SetUp();
        // The samples beside their pictures, so that the saved files find them.
        fs::copy(Samples() / "images", fFolder / "images");
        // The copies get short fixed names that Play and the tests use. copy_file throws if the
        // sample is missing or the target already exists, which fails the test before qvhost is
        // started.
        fs::copy_file(Samples() / "eyedropper.qvdoc.json", fFolder / "card.qvdoc.json");
        fs::copy_file(Samples() / "eyedropper-second.qvdoc.json", fFolder / "second.qvdoc.json");
    }
    // Plays `text` (the eyedropper made active first) on the card at 100 %
    // and saves it.
    qvh::test::ProgramRun Play(const std::string& text) {
        // The tool line is the script's first, so the first line of `text` is number 2 for
        // PlayedLine. At 100 % one pasteboard point is one window pixel: the tests read the click
        // at (-190, 96) back at (322, 84) and (10, 96) at (522, 84), that is x + 512 and y - 12.
        // Another zoom would break those snapshot points.
        return qvh::test::RunQvhost("open " + In("card.qvdoc.json") + " --zoom 100 --play " +
                                    WriteScript("tool EyedropperTool\n" + text) + " --save " + In("saved.qvdoc.json"));
    }
    // The default name is the one --save writes; a test whose script has its own save command
    // passes that file's name.
    json Saved(const std::string& name = "saved.qvdoc.json") const { return ReadJson(In(name)); }
};

TEST_F(QvhostEyeDropper, APickThenTwoClicksGiveBothFramesTheSourcesPaintOneUndoStepEach) {
    // Script lines as PlayedLine counts them: 1 the tool, 2 the pick, 3 eyedropper, 5 and 7 the
    // two applies, 8 history. A command put in between shifts the numbers checked below.
    qvh::test::ProgramRun run = Play("click " + kSource +
                                     "\n"
                                     "eyedropper\n"
                                     "wait 600\n"
                                     "click " + kGreen +
                                     "\n"
                                     "wait 600\n"
                                     "click " + kCream +
                                     "\n"
                                     "history\n"
                                     "snapshot " + In("applied.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(PlayedLine(run.out, 2).find("EyeDropperTracker"), std::string::npos) << run.out;
    // What the window shows: both frames in the source's 40 % Blue (the
    // window points of the clicks, inside each frame).
    const qvh::test::Picture shown(In("applied.png"));
    // An ASSERT, since the pixel checks after it mean nothing if the snapshot could not be read.
    ASSERT_TRUE(shown.Ok());
    // Compared with the source's own pixel and not with a fixed value, so the test does not depend
    // on how 40 % Blue comes out on the screen.
    EXPECT_EQ(shown.At(522, 84), shown.At(322, 84));
    EXPECT_EQ(shown.At(712, 74), shown.At(322, 84));
    EXPECT_NE(shown.At(322, 84), shown.At(322, 234));  // the ellipse kept its 25 % Black
    EXPECT_EQ(PlayedLine(run.out, 3),
              "eyedropper: mode fill, source 100, fill swatch 22 \"Blue\" tint 40%, stroke swatch 23 \"Red\" tint 100%, "
              "weight 2 pt");
    // The pick alone changes nothing: two steps, one per apply.
    EXPECT_EQ(PlayedLine(run.out, 8), "history: undo \"Eyedropper\", \"Eyedropper\"; redo nothing");
    const json saved = Saved();
    const json source = ItemOf(saved, 100);
    for (int uid : {101, 102}) {
        SCOPED_TRACE(uid);
        const json target = ItemOf(saved, uid);
        EXPECT_EQ(target["fill"], source["fill"]);
        EXPECT_EQ(target["stroke"], source["stroke"]);
        // The whole tints object is compared. The stroke was picked at 100 %, which is saved as no
        // entry at all, so the cream frame's former 50 % stroke may leave nothing behind here.
        EXPECT_EQ(target["tints"], json({{"fill", 40}}));
    }
}

TEST_F(QvhostEyeDropper, UndoTakesBackOneApplyAtATime) {
    qvh::test::ProgramRun run = Play("click " + kSource + "\nwait 600\nclick " + kGreen + "\nwait 600\nclick " + kCream +
                                     "\nkey z command\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Two applies and one undo leave one step on each side. The green frame, painted first, must
    // keep the paint, and the cream one must be back as it was.
    EXPECT_EQ(PlayedLine(run.out, 8), "history: undo \"Eyedropper\"; redo \"Eyedropper\"");
    const json saved = Saved();
    EXPECT_EQ(ItemOf(saved, 101)["fill"], json({{"swatch", 22}}));
    const json original = ReadJson(In("card.qvdoc.json"));
    EXPECT_EQ(ItemOf(saved, 102)["fill"], ItemOf(original, 102)["fill"]);
    // A frame without tints gives null on both sides, because [] on these unnamed, non-const
    // values yields null for a missing key. So "had none and has none" passes as well.
    EXPECT_EQ(ItemOf(saved, 102)["tints"], ItemOf(original, 102)["tints"]);
}

TEST_F(QvhostEyeDropper, APickGoesAtOnceToTheSelectedItemsAndLeavesThemSelected) {
    // Play is not used because it makes the eyedropper active first, and here the pointer has to
    // select the two frames before that. The script's own first line is therefore number 1: 5 is
    // the pick, 6 selection and 7 history.
    const std::string script = "tool PointerTool\n"
                               "click " + kGreen + "\n"
                               "click " + kCream + " shift\n"
                               "tool EyedropperTool\n"
                               "click " + kSource + "\n"
                               "selection\n"
                               "history\n";
    qvh::test::ProgramRun run = qvh::test::RunQvhost("open " + In("card.qvdoc.json") + " --zoom 100 --play " +
                                                     WriteScript(script) + " --save " + In("saved.qvdoc.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 6), "selection: 101 rect, 102 rect") << run.out;
    // The searched text runs from undo straight to redo, so it matches only when a single step
    // stands there: both frames are painted in one step, unlike two separate apply clicks.
    EXPECT_NE(PlayedLine(run.out, 7).find("undo \"Eyedropper\"; redo nothing"), std::string::npos) << run.out;
    const json saved = Saved();
    for (int uid : {101, 102}) EXPECT_EQ(ItemOf(saved, uid)["fill"], json({{"swatch", 22}})) << uid;
}

TEST_F(QvhostEyeDropper, OptionPicksAgainAndEscapeEmptiesTheTool) {
    qvh::test::ProgramRun run = Play("click " + kSource + "\nwait 600\n"
                                     "click " + kEllipse + " option\n"
                                     "eyedropper\n"
                                     "wait 600\nclick " + kGreen + "\n"
                                     "key escape\n"
                                     "eyedropper\n"
                                     "wait 600\nclick " + kCream + "\n"
                                     "eyedropper\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // rfind from position 0 can match only at the very start, so this asks whether the line begins
    // with the text and leaves the stroke part after it open.
    EXPECT_EQ(PlayedLine(run.out, 5).rfind("eyedropper: mode fill, source 103, fill swatch 21 \"Black\" tint 25%", 0), 0u)
        << run.out;
    EXPECT_EQ(PlayedLine(run.out, 9), "eyedropper: empty");
    // After Escape the next click picks again: the cream frame keeps its paint.
    EXPECT_EQ(PlayedLine(run.out, 12).rfind("eyedropper: mode fill, source 102", 0), 0u) << run.out;
    const json saved = Saved();
    // Black at 25 % is the ellipse's paint: the Option click has replaced the first pick of 40 %
    // Blue and was not itself an apply.
    EXPECT_EQ(ItemOf(saved, 101)["fill"], json({{"swatch", 21}}));
    EXPECT_EQ(ItemOf(saved, 101)["tints"], json({{"fill", 25}}));
    EXPECT_EQ(ItemOf(saved, 102)["fill"], ItemOf(ReadJson(In("card.qvdoc.json")), 102)["fill"]);
}

TEST_F(QvhostEyeDropper, AnApplyIntoAnotherDocumentCopiesEachColourThereOnce) {
    // The pick is made in the card and the three applies after `open` land in the second document,
    // which is then in front. The script saves that one itself, since --save writes the card.
    qvh::test::ProgramRun run = Play("click " + kSource +
                                     "\n"
                                     "open " + In("second.qvdoc.json") +
                                     "\n"
                                     "click pasteboard -190,96\n"
                                     "wait 600\n"
                                     "click pasteboard 10,96\n"
                                     "wait 600\n"
                                     "click pasteboard -190,246\n"
                                     "history\n"
                                     "save " + In("second-saved.qvdoc.json") + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(PlayedLine(run.out, 3).find("opened \"Second Card\""), std::string::npos) << run.out;
    EXPECT_EQ(PlayedLine(run.out, 9), "history: undo \"Eyedropper\", \"Eyedropper\", \"Eyedropper\"; redo nothing");
    const json second = Saved("second-saved.qvdoc.json");
    // The counts come first and stop the test, because SwatchNamed takes the first match and would
    // hide a second Blue made by a later apply.
    ASSERT_EQ(CountSwatches(second, "Blue"), 1) << second.dump();
    ASSERT_EQ(CountSwatches(second, "Red"), 1);
    const int blue = SwatchNamed(second, "Blue"), red = SwatchNamed(second, "Red");
    // These are the second document's own items, whose uids merely repeat numbers from the card.
    // The swatch uids are looked up by name for the same reason: Blue need not be 22 here.
    for (int uid : {100, 101, 102}) {
        SCOPED_TRACE(uid);
        const json item = ItemOf(second, uid);
        EXPECT_EQ(item["fill"], json({{"swatch", blue}}));
        EXPECT_EQ(item["stroke"], json({{"color", {{"swatch", red}}}, {"weight", 2}}));
        EXPECT_EQ(item["tints"], json({{"fill", 40}}));
    }
    // The first document is as it was.
    EXPECT_EQ(ItemOf(Saved(), 101)["fill"], json({{"swatch", 24}}));
    EXPECT_EQ(CountSwatches(Saved(), "Blue"), 1);
}

TEST_F(QvhostEyeDropper, ThePreferencesDecideWhatAPickTakesAndTheDimensionsMoveAndSizeTheTarget) {
    qvh::test::ProgramRun run = Play("eyedropper prefs fill-color off dimensions on\n"
                                     "click " + kSource + "\n"
                                     "eyedropper\n"
                                     "wait 600\nclick " + kEllipse + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 4).find("fill swatch"), std::string::npos) << run.out;
    EXPECT_NE(PlayedLine(run.out, 4).find("left 36, top 36, width 160, height 120"), std::string::npos) << run.out;
    const json ellipse = ItemOf(Saved(), 103);
    // With fill-color off the ellipse stays Black (21), yet the fill's tint is still taken: its 25
    // % becomes the source's 40 %. The colour and its tint are separate choices.
    EXPECT_EQ(ellipse["fill"], json({{"swatch", 21}}));  // its own fill colour
    EXPECT_EQ(ellipse["tints"], json({{"fill", 40}}));
    EXPECT_EQ(ellipse["stroke"], json({{"color", {{"swatch", 23}}}, {"weight", 2}}));
    // Where it lies on the spread: its bounds moved by its transform.
    const json& b = ellipse["bounds"];
    // Elements 4 and 5 of the six-number transform are its x and y offset. An item saved without a
    // transform has not been moved, which counts as 0; contains is asked first because [] on a
    // const json must not be given a missing key.
    const double tx = ellipse.contains("transform") ? ellipse["transform"][4].get<double>() : 0;
    const double ty = ellipse.contains("transform") ? ellipse["transform"][5].get<double>() : 0;
    // Bounds run left, top, right, bottom, so the picked left 36, top 36, width 160 and height 120
    // give 36 + 160 = 196 and 36 + 120 = 156. Whole numbers and doubles of the same value compare
    // equal in json.
    EXPECT_EQ(json({b[0].get<double>() + tx, b[1].get<double>() + ty, b[2].get<double>() + tx, b[3].get<double>() + ty}),
              json({36, 36, 196, 156}))
        << ellipse.dump();
}

TEST_F(QvhostEyeDropper, APixelPickReadsEachColourSpaceAsItsOwnColour) {
    // After the first pick the tool is loaded, so each further pick needs Option; a plain click
    // would apply. Each pick replaces the last, which is why the process colour is picked once
    // more before the green frame is clicked.
    qvh::test::ProgramRun run = Play("click " + kGrayPaper + "\neyedropper\nwait 600\n"
                                     "click " + kGrayInk + " option\neyedropper\nwait 600\n"
                                     "click " + kCMYKProcess + " option\neyedropper\nwait 600\n"
                                     "click " + kCMYKSpot + " option\neyedropper\nwait 600\n"
                                     "click " + kLab + " option\neyedropper\nwait 600\n"
                                     "click " + kCMYKProcess + " option\nwait 600\n"
                                     "click " + kGreen + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(PlayedLine(run.out, 3).find("mode image, source 110, fill swatch 20 \"Paper\" tint 100%"), std::string::npos)
        << run.out;
    // Ink 128 of 255 is 50.1961 %, given as a tint of the Black swatch, while no ink at all was
    // given as Paper above.
    EXPECT_NE(PlayedLine(run.out, 6).find("fill swatch 21 \"Black\" tint 50.1961%"), std::string::npos) << run.out;
    EXPECT_NE(PlayedLine(run.out, 9).find("sampled CMYK (0, 1, 1, 0)"), std::string::npos) << run.out;
    // The spot channel's 200 of 255 is 78.4314 %, a tint of the document's own Spot Orange and not
    // a sampled mixture.
    EXPECT_NE(PlayedLine(run.out, 12).find("fill swatch 25 \"Spot Orange\" tint 78.4314%"), std::string::npos) << run.out;
    // The bytes (255, 128, 128) are scaled to Lab: 255 becomes lightness 100, and 128 is the zero
    // point of both colour axes.
    EXPECT_NE(PlayedLine(run.out, 15).find("sampled Lab (100, 0, 0)"), std::string::npos) << run.out;
    // The sampled process colour becomes a colour of the document the apply
    // goes to, named by its values.
    const json saved = Saved();
    const int made = SwatchNamed(saved, "C=0 M=100 Y=100 K=0");
    ASSERT_NE(made, 0) << saved["swatches"].dump();
    EXPECT_EQ(ItemOf(saved, 101)["fill"], json({{"swatch", made}}));
}

TEST_F(QvhostEyeDropper, AnRGBProxyWarnsOnceAndNotAgainWithDontShowAgain) {
    // Three picks but two scripted answers: the second one also ticks "don't show again", so the
    // third pick must get by without an alert.
    qvh::test::ProgramRun run = Play("answer 1 RGBProxyWarning\n"
                                     "click " + kRGBProxy + "\neyedropper\nwait 600\n"
                                     "answer 1 RGBProxyWarning dont-show-again\n"
                                     "click " + kRGBProxy + " option\nwait 600\n"
                                     "click " + kRGBProxy + " option\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(PlayedLine(run.out, 4).find("sampled RGB (1, 0, 0)"), std::string::npos) << run.out;
    size_t alerts = 0;
    // Counts the alerts by searching on from one character past the last hit until nothing is
    // found.
    for (size_t at = run.out.find("alert: \"RGBProxyWarning\""); at != std::string::npos;
         at = run.out.find("alert: \"RGBProxyWarning\"", at + 1))
        ++alerts;
    EXPECT_EQ(alerts, 2u) << run.out;
    EXPECT_NE(run.out.find("answered 1, don't show again"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("unscripted"), std::string::npos) << run.out;
}

TEST_F(QvhostEyeDropper, AnApplyWhoseSourceIsGoneChangesNothing) {
    struct Case {
        std::string name;
        std::string between;  // what happens between the pick and the apply
        std::string pick;     // the click that picks
    };
    // Both cases lose the picked item before the apply: one by deleting it in the card, the other
    // by closing the second document it was picked in, which brings the card back to the front for
    // the click on the green frame.
    const std::vector<Case> cases = {
        {"deleted", "tool PointerTool\nclick " + kSource + "\nkey delete\ntool EyedropperTool\n", kSource},
        {"its document closed", "close\n", "pasteboard -190,246"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool second = c.name != "deleted";
        qvh::test::ProgramRun run =
            Play((second ? "open " + In("second.qvdoc.json") + "\n" : std::string()) + "click " + c.pick + "\nwait 600\n" +
                 c.between + "wait 600\nclick " + kGreen + "\nhistory\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // Looks for the eyedropper's step alone and does not compare the whole line, as deleting
        // the source is an edit in its own right.
        EXPECT_EQ(run.out.find("undo \"Eyedropper\""), std::string::npos) << run.out;
        EXPECT_EQ(ItemOf(Saved(), 101)["fill"], json({{"swatch", 24}}));
    }
}

// The layout's pick finds no locked item: a click on one neither applies
// nor picks.
TEST_F(QvhostEyeDropper, ALockedItemTakesNoPaintAndGivesNone) {
    // The history is asked before the Option click, so it speaks for the apply alone. The Option
    // click then must leave source 100 loaded, not empty the tool.
    qvh::test::ProgramRun run = Play("click " + kSource + "\nwait 600\n"
                                     "click " + kLocked + "\nhistory\nwait 600\n"
                                     "click " + kLocked + " option\neyedropper\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 5), "history: undo nothing; redo nothing");
    EXPECT_EQ(PlayedLine(run.out, 8).rfind("eyedropper: mode fill, source 100,", 0), 0u) << run.out;
    EXPECT_EQ(ItemOf(Saved(), 104)["fill"], "#e9c46a");
}

} // namespace
