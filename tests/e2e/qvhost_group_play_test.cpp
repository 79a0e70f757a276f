// qvhost open --play with the Object menu's Group and Ungroup: the brochure's
// first spread grouped and ungrouped from a shell, saved as qvhost saves it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

class QvhostGroupPlay : public qvhost_e2e::FolderTest {
protected:
    QvhostGroupPlay() : FolderTest("qvhost-group") {}
    // Plays `script` on the brochure and saves it; the run's output.
    ProgramRun Play(const std::string& script, const std::string& saved) {
        std::ofstream(In("play.txt")) << script;
        return qvh::test::RunQvhost("open " + Brochure() + " --play " + In("play.txt") + " --save " + In(saved));
    }
    std::string Text(const std::string& name) const {
        std::ifstream in(In(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(QvhostGroupPlay, GroupTakesTheSelectedItemsIntoOneGroupAndUngroupGivesThemBack) {
    ProgramRun plain = qvh::test::RunQvhost("open " + Brochure() + " --save " + In("plain.json"));
    ASSERT_EQ(plain.status, 0) << plain.err;

    ProgramRun grouped = Play("menu Edit \"Select All\"\nmenu Object Group\nmenu Object Group\n", "grouped.json");
    ASSERT_EQ(grouped.status, 0) << grouped.out << grouped.err;
    EXPECT_NE(grouped.out.find("menu \"Object\" \"Group\": done"), std::string::npos) << grouped.out;
    // One group alone is nothing to group.
    EXPECT_NE(grouped.out.find("menu \"Object\" \"Group\": not enabled"), std::string::npos) << grouped.out;
    const nlohmann::json document = nlohmann::json::parse(Text("grouped.json"));
    const nlohmann::json& items = document["spreads"][0]["items"];
    // The image and the text frame in a group, the hidden Notes layer's
    // ellipse left out.
    ASSERT_EQ(items.size(), 2u) << document["spreads"][0].dump();
    EXPECT_EQ(items[0]["kind"], "group");
    ASSERT_EQ(items[0]["items"].size(), 2u);
    EXPECT_EQ(items[0]["items"][0]["uid"], 110);
    EXPECT_EQ(items[0]["items"][1]["uid"], 111);

    for (const char* script : {"menu Edit \"Select All\"\nmenu Object Group\nmenu Edit Undo\n",
                               "menu Edit \"Select All\"\nmenu Object Group\nmenu Object Ungroup\n"}) {
        SCOPED_TRACE(script);
        ProgramRun run = Play(script, "back.json");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("not enabled"), std::string::npos) << run.out;
        EXPECT_EQ(Text("back.json"), Text("plain.json"));
    }
}

TEST_F(QvhostGroupPlay, UngroupingAGroupWithEffectsAsksFirstAndCanBeToldNotToAskAgain) {
    const std::string file = std::string(QV_TEST_HOST_FIXTURES_DIR) + "/grouping.qvdoc.json";
    auto play = [&](const std::string& script) {
        std::ofstream(In("play.txt")) << script;
        return qvh::test::RunQvhost("open " + file + " --play " + In("play.txt") + " --save " + In("saved.json"));
    };
    ProgramRun plain = qvh::test::RunQvhost("open " + file + " --save " + In("plain.json"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string warning =
        "alert: \"The group has effects applied to it. Ungrouping it removes them from the group.\" [OK, Cancel]";
    // A click on a member selects the group, which carries effects.
    const std::string select = "click pasteboard 120,620\n";

    // Cancel keeps the group.
    ProgramRun kept = play(select + "answer 3\nmenu Object Ungroup\n");
    ASSERT_EQ(kept.status, 0) << kept.out << kept.err;
    EXPECT_NE(kept.out.find(warning + ": answered 3"), std::string::npos) << kept.out;
    EXPECT_EQ(Text("saved.json"), Text("plain.json"));

    // OK ungroups; with "Don't show again" ticked, the next ungroup of such
    // a group asks nothing (and a ticked Cancel would not have been kept).
    ProgramRun asked = play(select + "answer 3 dont-show-again\nmenu Object Ungroup\n" + select +
                            "answer 1 dont-show-again\nmenu Object Ungroup\nmenu Edit Undo\n" + select +
                            "menu Object Ungroup\n");
    ASSERT_EQ(asked.status, 0) << asked.out << asked.err;
    EXPECT_NE(asked.out.find(warning + ": answered 3, don't show again"), std::string::npos) << asked.out;
    EXPECT_NE(asked.out.find(warning + ": answered 1, don't show again"), std::string::npos) << asked.out;
    size_t warnings = 0;
    for (size_t at = asked.out.find("alert: "); at != std::string::npos; at = asked.out.find("alert: ", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 2u) << asked.out;
    EXPECT_EQ(asked.out.find("unscripted"), std::string::npos) << asked.out;
    // The last ungroup went ahead: the group's members lie on the layer.
    const nlohmann::json document = nlohmann::json::parse(Text("saved.json"));
    std::vector<int> uids;
    for (const nlohmann::json& item : document["spreads"][0]["items"]) uids.push_back(item["uid"].get<int>());
    EXPECT_EQ(std::count(uids.begin(), uids.end(), 320), 0) << document["spreads"][0].dump();
    EXPECT_EQ(std::count(uids.begin(), uids.end(), 321), 1) << document["spreads"][0].dump();
}

TEST_F(QvhostGroupPlay, ItemsOnTwoLayersAskTheOverrideableGroupAlertWhichAPlayedAnswerCloses) {
    const std::string file = std::string(QV_TEST_HOST_FIXTURES_DIR) + "/grouping.qvdoc.json";
    ProgramRun plain = qvh::test::RunQvhost("open " + file + " --save " + In("plain.json"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Select All takes items of both layers (the locked one left out). The
    // alert's buttons are OK, Cancel and its own; each answer closes it
    // (the buttons' grouping is the alert's own business, not yet built).
    std::ofstream(In("play.txt")) << "menu Edit \"Select All\"\nanswer 2\nmenu Object Group\n"
                                     "menu Object Group\nanswer 1\n";
    ProgramRun run = qvh::test::RunQvhost("open " + file + " --play " + In("play.txt") + " --save " + In("saved.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string alert =
        "dialog 3050: \"The items to group lie on different layers. Grouping them moves them all onto the layer of the "
        "frontmost item.\" [OK, Cancel, Override]: answered ";
    const size_t cancelled = run.out.find(alert + "2");
    const size_t confirmed = run.out.find(alert + "1");
    ASSERT_NE(cancelled, std::string::npos) << run.out;
    ASSERT_NE(confirmed, std::string::npos) << run.out;
    EXPECT_LT(cancelled, confirmed);
    // The second alert stayed open until the answer line after it.
    EXPECT_LT(run.out.find("play: line 4: menu \"Object\" \"Group\": done"), confirmed) << run.out;
    EXPECT_EQ(run.out.find("unscripted"), std::string::npos) << run.out;
    EXPECT_EQ(Text("saved.json"), Text("plain.json"));
}

} // namespace
