// The badges of page items as a person meets them from a shell: the badges
// sample opened with `qvhost open --play`, a click on the lock of a locked
// rectangle unlocking it as one undo step, the document saved as qvhost
// saves it.
//
// The sample's one page lies on the pasteboard from (-306, 0); its locked
// rectangle 110 from (-270, 36) to (-30, 196) carries its lock on its left
// edge, 25 units down. At 100 % its form field 114 from (-270, 240) shows
// its missing-font warning about (-240, 240); the frame 116 from (-270,
// 340) to (-30, 560), once it is the only selected item, its cart about
// (-45, 355); the frame 117 from (30, 340) to (270, 560) its alt-text mark
// at (45, 560) and, selected, its in-sync mark about (255, 355).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <regex>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;
using qvhost_e2e::Box;
using qvhost_e2e::DifferenceBox;

std::string Badges() { return (fs::path(QV_TEST_SAMPLES_DIR) / "badges.qvdoc.json").string(); }

class QvhostBadges : public qvhost_e2e::FolderTest {
protected:
    QvhostBadges() : FolderTest("qvhost-badges") {}
    // The badges sample opened with `options`, the script played, saved as
    // `saveAs` when one is given.
    ProgramRun PlayWith(const std::string& options, const std::string& lines, const std::string& saveAs) {
        std::ofstream(In("play.txt")) << lines;
        ProgramRun run = qvh::test::RunQvhost("open " + Badges() + options + " --play " + In("play.txt") +
                                              (saveAs.empty() ? "" : " --save " + In(saveAs)));
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        return run;
    }
    ProgramRun Play(const std::string& lines, const std::string& saveAs) { return PlayWith("", lines, saveAs); }
    ProgramRun PlayAt100(const std::string& lines, const std::string& saveAs = "") {
        return PlayWith(" --zoom 100", lines, saveAs);
    }
    static nlohmann::json Read(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool Locked(const nlohmann::json& doc, int uid) {
        for (const auto& item : doc["spreads"][0]["items"])
            if (item["uid"] == uid) return item.value("locked", false);
        ADD_FAILURE() << "no item " << uid;
        return false;
    }
};

constexpr const char* kClickTheLock = "click pasteboard -270,64\n";

TEST_F(QvhostBadges, AClickOnALockUnlocksAndSelectsItsItem) {
    const ProgramRun run = Play(kClickTheLock, "unlocked.json");
    // No tracker takes the press: the lock's click is settled at once.
    EXPECT_NE(run.out.find("click pasteboard -270,64 (window "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("no tracker; selected 110\n"), std::string::npos) << run.out;
    const nlohmann::json saved = Read(In("unlocked.json"));
    ASSERT_TRUE(saved.is_object());
    EXPECT_FALSE(Locked(saved, 110));
    // The locked group and everything else are as they were.
    EXPECT_TRUE(Locked(saved, 111));
    EXPECT_EQ(saved["links"], Read(Badges())["links"]);
    EXPECT_EQ(saved["fonts"], Read(Badges())["fonts"]);
}

TEST_F(QvhostBadges, TheUnlockIsOneUndoStep) {
    Play("", "plain.json");
    const ProgramRun run = Play(std::string(kClickTheLock) + "menu Edit Undo\nmenu Edit Undo\nmenu Edit Redo\nmenu Edit Undo\n",
                                "undone.json");
    EXPECT_NE(run.out.find("menu \"Edit\" \"Undo\": done\nplay: line 3: menu \"Edit\" \"Undo\": not enabled"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("menu \"Edit\" \"Redo\": done"), std::string::npos) << run.out;
    // Undone, the document is the one that was opened.
    EXPECT_EQ(Text(In("undone.json")), Text(In("plain.json")));
    // A click beside the lock, on the locked rectangle itself, unlocks
    // nothing: a locked item is not hit.
    Play("click pasteboard -150,150\n", "beside.json");
    EXPECT_TRUE(Locked(Read(In("beside.json")), 110));
}

// The window point each press reports, in the order of the presses.
std::vector<std::pair<double, double>> WindowPoints(const std::string& out) {
    std::vector<std::pair<double, double>> points;
    std::regex press("\\(window (-?[0-9.]+),(-?[0-9.]+)\\)");
    for (std::sregex_iterator it(out.begin(), out.end(), press), end; it != end; ++it)
        points.emplace_back(std::stod((*it)[1].str()), std::stod((*it)[2].str()));
    return points;
}

TEST_F(QvhostBadges, TheSnapshotShowsTheCartOfTheOneSelectedFrame) {
    const ProgramRun run = Play("click pasteboard 0,0\n"
                                "click pasteboard -270,64\n"
                                "wait 600\n"
                                "snapshot " + In("unlocked.png") + "\n"
                                "click pasteboard -260,350\n"
                                "wait 600\n"
                                "snapshot " + In("cart.png") + "\n",
                                "saved.json");
    const auto points = WindowPoints(run.out);
    ASSERT_EQ(points.size(), 3u) << run.out;
    // Pasteboard to window: (0, 0) went to the first point; the second
    // click gives the scale.
    const double zoom = (points[1].first - points[0].first) / -270.0;
    ASSERT_GT(zoom, 0.1);
    auto Window = [&](double x, double y) {
        return std::pair<int, int>{static_cast<int>(points[0].first + zoom * x), static_cast<int>(points[0].second + zoom * y)};
    };
    qvh::test::Picture unlocked(In("unlocked.png")), cart(In("cart.png"));
    ASSERT_TRUE(unlocked.Ok() && cart.Ok());
    // The cart sits 15 pixels inside the top right corner of the one
    // selected frame of an asset not bought yet.
    const auto [fx, fy] = Window(-30, 340);
    EXPECT_TRUE(cart.HasInk(fx - 21, fy + 9, fx - 9, fy + 21));
    EXPECT_FALSE(unlocked.HasInk(fx - 21, fy + 9, fx - 9, fy + 21));
}

TEST_F(QvhostBadges, ARestOverABadgeShowsItsTipAndTheNextMoveTakesItAwayWithoutATrace) {
    struct Case {
        const char* name;
        const char* badge;
        const char* tip;
        int lines;
    };
    const Case cases[] = {
        {"the alt-text mark", "pasteboard 45,557", "Alt-Click to edit Alt Text\\nAlt Text: Sunrise over the harbour", 2},
        {"the missing-font warning", "pasteboard -240,240", "The font of this field is missing", 1},
    };
    // Away from every badge, over the page where nothing has a tip.
    const std::string away = "pasteboard 150,650";
    for (const Case& c : cases) {
        // Right after the move the pointer rests over the badge's item,
        // which shows its hover outline, with no tip yet.
        const std::string rest = "move " + std::string(c.badge) + "\nsnapshot " + In("over.png") +
                                 "\nwait 600\nsnapshot " + In("tip.png") + "\nmove " + away + "\nsnapshot " +
                                 In("after.png") + "\n";
        const ProgramRun run = PlayAt100(rest);
        EXPECT_NE(run.out.find("play: line 3: wait 600: tip \"" + std::string(c.tip) + "\"\n"), std::string::npos)
            << c.name << "\n" << run.out;
        // The same moves without the rest: no tip ever shows.
        const ProgramRun passing = PlayAt100("move " + std::string(c.badge) + "\nmove " + away + "\nwait 600\nsnapshot " +
                                             In("plain.png") + "\n");
        EXPECT_EQ(passing.out.find("tip \""), std::string::npos) << c.name << "\n" << passing.out;
        qvh::test::Picture over(In("over.png")), tip(In("tip.png")), after(In("after.png")), plain(In("plain.png"));
        ASSERT_TRUE(over.Ok() && tip.Ok() && after.Ok() && plain.Ok()) << c.name;
        // The move took the tip away and left exactly what was there.
        EXPECT_EQ(Text(In("after.png")), Text(In("plain.png"))) << c.name;
        EXPECT_EQ(after.Differences(plain), 0) << c.name;
        // The tip was a pale box of a line or two below the pointer.
        const Box box = DifferenceBox(tip, over);
        ASSERT_FALSE(box.Empty()) << c.name;
        EXPECT_TRUE(tip.HasColor(box.left, box.top, box.right, box.bottom, 0xFFFFE1)) << c.name;
        EXPECT_TRUE(tip.HasInk(box.left, box.top, box.right, box.bottom)) << c.name << ": its text";
        EXPECT_GT(box.right - box.left, 100) << c.name;
        EXPECT_LE(box.bottom - box.top, 16 * c.lines + 12) << c.name;
        EXPECT_GE(box.bottom - box.top, 14 * c.lines) << c.name;
    }
}

TEST_F(QvhostBadges, AClickOnTheCartAsksTheServiceToSellTheAssetAndChangesNothingElse) {
    PlayAt100("", "plain.json");
    const ProgramRun run = PlayAt100("click pasteboard -260,350\n"
                                     "move pasteboard -45,355\n"
                                     "wait 600\n"
                                     "click pasteboard -45,355\n"
                                     "history\n",
                                     "bought.json");
    EXPECT_NE(run.out.find("play: line 1: click pasteboard -260,350 (window "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("MoveTracker (118844); selected 116\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("play: line 3: wait 600: tip \"Buy this asset from Zorbe\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("play: line 4: click pasteboard -45,355 (window "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ZorbeTracker (118968); selected 116; purchase asked for AX-1042\n"), std::string::npos)
        << run.out;
    // Asked once, recorded by the host and sent nowhere; the document is as
    // it was, with no step to undo.
    EXPECT_EQ(run.out.find("purchase asked"), run.out.rfind("purchase asked")) << run.out;
    EXPECT_NE(run.out.find("history: undo nothing; redo nothing"), std::string::npos) << run.out;
    EXPECT_EQ(Text(In("bought.json")), Text(In("plain.json")));
    // The in-sync mark of a bought asset sells nothing.
    const ProgramRun bought = PlayAt100("click pasteboard 40,350\nclick pasteboard 255,355\n");
    EXPECT_NE(bought.out.find("play: line 1: click pasteboard 40,350 (window "), std::string::npos) << bought.out;
    EXPECT_NE(bought.out.find("selected 117\n"), std::string::npos) << bought.out;
    EXPECT_EQ(bought.out.find("ZorbeTracker"), std::string::npos) << bought.out;
    EXPECT_EQ(bought.out.find("purchase asked"), std::string::npos) << bought.out;
}

TEST_F(QvhostBadges, AClickOnTheAltTextMarkSelectsItsFrameAsNoUndoStep) {
    PlayAt100("", "plain.json");
    const ProgramRun marks = PlayAt100("click pasteboard 45,557\n"
                                       "click pasteboard -260,350\n"
                                       "wait 600\n"
                                       "click pasteboard 45,557 shift\n"
                                       "wait 600\n"
                                       "click pasteboard 45,557 option\n"
                                       "history\n",
                                       "marked.json");
    // The mark's click is settled at once: it selects the frame, Shift adds
    // it, and Option (which also asks for the alt-text panel, a panel this
    // host has not) selects it alone again.
    EXPECT_NE(marks.out.find("play: line 1: click pasteboard 45,557 (window "), std::string::npos) << marks.out;
    EXPECT_NE(marks.out.find("no tracker; selected 117\nplay: line 2"), std::string::npos) << marks.out;
    EXPECT_NE(marks.out.find("no tracker; selected 116, 117\nplay: line 6"), std::string::npos) << marks.out;
    EXPECT_NE(marks.out.find("no tracker; selected 117\nplay: line 7"), std::string::npos) << marks.out;
    EXPECT_NE(marks.out.find("history: undo nothing; redo nothing"), std::string::npos) << marks.out;
    EXPECT_EQ(Text(In("marked.json")), Text(In("plain.json")));
}

} // namespace

// A badge follows its item when the item moves and when the move is undone:
// the window then shows exactly what a window opened on the document as it
// now stands shows. The frame 117 with its alt-text mark is dragged by
// 20,150 (further than a badge reaches past its item), staying on the
// page, and the selection let go with a click on the empty page below it.
TEST_F(QvhostBadges, AMovedBadgeShowsWhereAFreshWindowShowsItAfterTheMoveAndAfterItsUndo) {
    const std::string drag = "down pasteboard 60,380\nmove pasteboard 65,400\nmove pasteboard 80,530\n"
                             "up pasteboard 80,530\n";
    const std::string letGo = "click pasteboard 150,750\n";
    struct Case {
        const char* name;
        std::string afterDrag;
        bool backToTheSample;  // the fresh window opens the sample itself
    };
    const Case cases[] = {
        {"moved", "", false},
        {"moved and undone", "menu Edit Undo\n", true},
    };
    // The saved document finds the sample's image where the sample does.
    fs::copy(fs::path(Badges()).parent_path() / "images", fFolder / "images", fs::copy_options::recursive);
    for (const Case& c : cases) {
        std::ofstream(In("play.txt")) << drag << c.afterDrag << letGo << "snapshot " << In("played.png") << "\n";
        const ProgramRun run = qvh::test::RunQvhost("open " + Badges() + " --zoom 100 --play " + In("play.txt") +
                                                    " --save " + In("saved.json"));
        ASSERT_EQ(run.status, 0) << c.name << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("MoveTracker (118844)"), std::string::npos) << c.name << "\n" << run.out;
        std::ofstream(In("fresh.txt")) << letGo << "snapshot " << In("fresh.png") << "\n";
        const ProgramRun fresh = qvh::test::RunQvhost("open " + (c.backToTheSample ? Badges() : In("saved.json")) +
                                                      " --zoom 100 --play " + In("fresh.txt"));
        ASSERT_EQ(fresh.status, 0) << c.name << "\n" << fresh.out << fresh.err;
        qvh::test::Picture played(In("played.png")), opened(In("fresh.png"));
        ASSERT_TRUE(played.Ok() && opened.Ok()) << c.name;
        EXPECT_EQ(played.Differences(opened), 0) << c.name;
    }
    // The move did show: the moved frame's window differs from the sample's.
    std::ofstream(In("fresh.txt")) << letGo << "snapshot " << In("sample.png") << "\n";
    ASSERT_EQ(qvh::test::RunQvhost("open " + Badges() + " --zoom 100 --play " + In("fresh.txt")).status, 0);
    std::ofstream(In("play.txt")) << drag << letGo << "snapshot " << In("played.png") << "\n";
    ASSERT_EQ(qvh::test::RunQvhost("open " + Badges() + " --zoom 100 --play " + In("play.txt")).status, 0);
    qvh::test::Picture played(In("played.png")), sample(In("sample.png"));
    ASSERT_TRUE(played.Ok() && sample.Ok());
    EXPECT_GT(played.Differences(sample), 0);
}

// A lock shows exactly while its item is locked: the paint draws the badges
// of the items that may show one, and an unlock, its undo and its redo each
// change which those are. After each, the window shows what a fresh window
// opened on the document as it then stands shows (a lock left over, or one
// missing, would differ), and the unlocked rectangle shows no lock where
// the sample shows one.
TEST_F(QvhostBadges, ALockShowsExactlyWhileItsItemIsLockedThroughUnlockUndoAndRedo) {
    const std::string letGo = "click pasteboard 150,750\n";
    struct Case {
        const char* name;
        std::string script;
        bool locked;
    };
    // A snapshot paints the window: each state is painted before the next
    // change.
    const std::string unlock = std::string(kClickTheLock) + "snapshot " + In("between.png") + "\n";
    const std::string undo = "menu Edit Undo\nsnapshot " + In("between.png") + "\n";
    const Case cases[] = {
        {"unlocked", unlock, false},
        {"unlocked and undone", unlock + undo, true},
        {"undone and redone", unlock + undo + "menu Edit Redo\n", false},
    };
    // The saved document finds the sample's image where the sample does.
    fs::copy(fs::path(Badges()).parent_path() / "images", fFolder / "images", fs::copy_options::recursive);
    std::ofstream(In("fresh.txt")) << letGo << "snapshot " << In("sample.png") << "\n";
    ASSERT_EQ(qvh::test::RunQvhost("open " + Badges() + " --zoom 100 --play " + In("fresh.txt")).status, 0);
    qvh::test::Picture sample(In("sample.png"));
    ASSERT_TRUE(sample.Ok());
    // The lock on the rectangle's left edge, 25 units down, in the window.
    const std::vector<std::pair<double, double>> at =
        WindowPoints(PlayAt100("click pasteboard -270,61\n").out);
    ASSERT_EQ(at.size(), 1u);
    const int lx = static_cast<int>(at[0].first), ly = static_cast<int>(at[0].second);
    // The pixels about the lock that differ from the sample's.
    auto changedAtTheLock = [&](const qvh::test::Picture& picture) {
        int changed = 0;
        for (int y = ly - 8; y <= ly + 8; ++y)
            for (int x = lx - 8; x <= lx + 8; ++x) changed += picture.At(x, y) != sample.At(x, y);
        return changed;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run =
            PlayAt100(c.script + letGo + "snapshot " + In("played.png") + "\n", "saved.json");
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(Locked(Read(In("saved.json")), 110), c.locked);
        std::ofstream(In("fresh.txt")) << letGo << "snapshot " << In("fresh.png") << "\n";
        const ProgramRun fresh =
            qvh::test::RunQvhost("open " + In("saved.json") + " --zoom 100 --play " + In("fresh.txt"));
        ASSERT_EQ(fresh.status, 0) << fresh.out << fresh.err;
        qvh::test::Picture played(In("played.png")), opened(In("fresh.png"));
        ASSERT_TRUE(played.Ok() && opened.Ok());
        EXPECT_EQ(played.Differences(opened), 0);
        if (c.locked) EXPECT_EQ(changedAtTheLock(played), 0);
        else EXPECT_GT(changedAtTheLock(played), 10);
    }
}
