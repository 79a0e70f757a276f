// qvhost open --play with keys: the shortcuts of the Edit and Object menus
// do what their items do, the arrows nudge the selection (Shift: ten times
// as far), and each key line says what the key did. Saved as qvhost saves
// it, so that the document shows each key's effect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

// The brochure's picture (UID 110) in the first spread, as the play points it.
constexpr const char* kSelectPicture = "click pasteboard -240,115\nwait 600\n";

class QvhostKeysPlay : public qvhost_e2e::FolderTest {
protected:
    QvhostKeysPlay() : FolderTest("qvhost-keys") {}
    ProgramRun Play(const std::string& script, const std::string& options = "") {
        std::ofstream(In("play.txt")) << script;
        return qvh::test::RunQvhost("open " + Brochure() + " " + options + " --play " + In("play.txt") + " --save " +
                                    In("saved.json"));
    }
    nlohmann::json Saved() const {
        std::ifstream in(In("saved.json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    // A saved item of the first spread by UID; null when it is not there.
    static nlohmann::json Item(const nlohmann::json& document, int uid) {
        for (const auto& item : document["spreads"][0]["items"])
            if (item["uid"] == uid) return item;
        return nullptr;
    }
    // How far the saved item was moved from where the file put it.
    static std::pair<double, double> Offset(const nlohmann::json& item) {
        if (!item.contains("transform")) return {0, 0};
        return {item["transform"][4].get<double>(), item["transform"][5].get<double>()};
    }
    // The lines the run printed for the script's lines, in order.
    static std::vector<std::string> PlayLines(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("play: line ", 0) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_F(QvhostKeysPlay, EachShortcutDoesWhatItsMenuItemDoesAndSaysSo) {
    const std::string script = std::string(kSelectPicture) +
                               "key right\n"
                               "key down shift\n"
                               "history\n"
                               "key z command\n"
                               "history\n"
                               "key z command shift\n"
                               "key c command\n"
                               "key v command\n"
                               "selection\n"
                               "key delete\n"
                               "key backspace\n"
                               "key a command\n"
                               "key g command\n"
                               "selection\n"
                               "key g command shift\n"
                               "key escape\n"
                               "selection\n"
                               "key left\n"
                               "key q\n";
    ProgramRun run = Play(script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Each printed line in the order played (the picture's click first).
    const std::vector<std::string> expected = {
        "play: line 3: key right: Nudge Right: done",
        "play: line 4: key down shift: Nudge Down x10: done",
        "play: line 5: history: undo \"Nudge\", \"Nudge\"; redo nothing",
        "play: line 6: key z command: Undo: done",
        "play: line 7: history: undo \"Nudge\"; redo \"Nudge\"",
        "play: line 8: key z shift command: Redo: done",
        "play: line 9: key c command: Copy: done",
        "play: line 10: key v command: Paste: done",
        "play: line 12: key delete: Clear: done",
        // The paste went with Delete: nothing is left to clear.
        "play: line 13: key backspace: Clear: not enabled",
        "play: line 14: key a command: Select All: done",
        "play: line 15: key g command: Group: done",
        "play: line 17: key g shift command: Ungroup: done",
        "play: line 18: key escape: Deselect All: done",
        "play: line 19: selection: nothing",
        "play: line 20: key left: Nudge Left: not enabled",
        "play: line 21: key q: nothing",
    };
    std::vector<std::string> lines = PlayLines(run.out);
    size_t at = 0;
    for (const std::string& line : expected) {
        while (at < lines.size() && lines[at] != line) ++at;
        EXPECT_LT(at, lines.size()) << "missing, or out of order: " << line << "\n" << run.out;
    }
    // The paste selected its copy, a new item; Select All and Group made a group.
    EXPECT_NE(run.out.find("play: line 11: selection: "), std::string::npos);
    EXPECT_NE(run.out.find(" group\n"), std::string::npos) << run.out;

    const nlohmann::json saved = Saved();
    ASSERT_TRUE(saved.is_object());
    // The picture nudged right by one point and down by ten, the undo redone;
    // the group set free again, the paste gone: the first spread holds its
    // three items.
    EXPECT_EQ(Offset(Item(saved, 110)), std::make_pair(1.0, 10.0));
    EXPECT_EQ(saved["spreads"][0]["items"].size(), 3u) << saved["spreads"][0].dump();
    EXPECT_EQ(Offset(Item(saved, 111)), std::make_pair(0.0, 0.0));
}

TEST_F(QvhostKeysPlay, TheArrowsNudgeByTheKeyboardIncrementAndShiftTenTimesAsFar) {
    struct Case {
        const char* keys;
        double dx, dy;
    };
    // Every arrow, alone and with Shift; pasteboard y grows down the page.
    const Case cases[] = {
        {"key right\nkey down shift\n", 1, 10},
        {"key left shift\nkey up\n", -10, -1},
        {"key left\nkey right shift\nkey up shift\nkey down\n", 9, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ProgramRun run = Play(std::string(kSelectPicture) + c.keys + "history\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("not enabled"), std::string::npos) << run.out;
        EXPECT_EQ(Offset(Item(Saved(), 110)), std::make_pair(c.dx, c.dy)) << run.out;
    }
}

TEST_F(QvhostKeysPlay, WithPathPointsSelectedTheArrowsNudgeThePoints) {
    // The second spread's open red path (UID 134): its smooth middle point,
    // selected with the direct selection tool, goes one point right and ten
    // up with its direction points; the path's ends and the item stay.
    ProgramRun run = Play("tool \"Direct Selection Tool\"\n"
                          "click pasteboard -400,1500\nwait 600\n"
                          "click pasteboard -312,1158\nwait 600\n"
                          "key right\nkey up shift\nselection\nhistory\n",
                          "--spread 2 --zoom 100");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("key right: Nudge Right: done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("key up shift: Nudge Up x10: done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("points 134 (0:1)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"Nudge\", \"Nudge\"; redo nothing"), std::string::npos) << run.out;
    const nlohmann::json saved = Saved();
    nlohmann::json path;
    for (const auto& item : saved["spreads"][1]["items"])
        if (item["uid"] == 134) path = item;
    ASSERT_TRUE(path.is_object()) << saved["spreads"][1].dump();
    EXPECT_EQ(path["points"], nlohmann::json::parse("[[72, 400], [301, 320, 201, 320, 401, 320], [540, 400]]"))
        << path.dump();
    EXPECT_FALSE(path.contains("transform")) << path.dump();
}

TEST_F(QvhostKeysPlay, KeysWithNothingSelectedChangeNothing) {
    ProgramRun plain = qvh::test::RunQvhost("open " + Brochure() + " --save " + In("plain.json"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ProgramRun run = Play("key right\nkey down shift\nkey delete\nkey c command\nkey z command\nkey escape\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* line : {"key right: Nudge Right: not enabled", "key down shift: Nudge Down x10: not enabled",
                             "key delete: Clear: not enabled", "key c command: Copy: not enabled",
                             "key z command: Undo: not enabled", "key escape: Deselect All: not enabled",
                             "history: undo nothing; redo nothing"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    auto text = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_EQ(text(In("saved.json")), text(In("plain.json")));
}

TEST_F(QvhostKeysPlay, ADragTakesEscapeBeforeAnyShortcut) {
    // Escape while the picture is dragged puts it back; it is the drag's,
    // so the selection stays and no Deselect All runs.
    ProgramRun run = Play(std::string(kSelectPicture) +
                          "down pasteboard -240,115\nmove pasteboard -200,150\nkey escape\nup pasteboard -200,150\n"
                          "selection\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("key escape: taken by the window"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("selection: 110 image"), std::string::npos) << run.out;
    EXPECT_EQ(Offset(Item(Saved(), 110)), std::make_pair(0.0, 0.0));
}

} // namespace
