// qvhost open --play with the Object menu's Group and Ungroup: the brochure's
// first spread grouped and ungrouped from a shell, saved as qvhost saves it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

class QvhostGroupPlay : public ::testing::Test {
protected:
    void SetUp() override {
        fFolder = fs::temp_directory_path() / ("qvhost-group-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }
    std::string In(const std::string& name) const { return (fFolder / name).string(); }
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
    fs::path fFolder;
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

} // namespace
