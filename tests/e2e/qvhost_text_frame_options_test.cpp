// The Object menu's Text Frame Options over the selected text frames, as a
// person plays it into qvhost: values the frames do not share show as
// mixed, a change goes to every selected frame as one step, and without a
// text frame selected the item is not enabled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using qvhost_e2e::PlayedLine;

// Pasteboard points inside the sample's items (its page's left top lies at
// (-306, 0)).
const std::string kTwoColumns = "pasteboard -150,136";   // 300: 2 columns
const std::string kRect = "pasteboard -190,350";         // 302: no text frame
const std::string kOptions = "menu Object \"Text Frame Options...\"";

json ItemOf(const json& document, int uid) {
    for (const auto& item : document["spreads"][0]["items"])
        if (item.value("uid", 0) == uid) return item;
    return json();
}

class QvhostTextFrameOptions : public qvhost_e2e::FolderTest {
protected:
    QvhostTextFrameOptions() : FolderTest("qvhost-text-frame-options") {}
    void SetUp() override {
        FolderTest::SetUp();
        fs::copy_file(fs::path(QV_TEST_SAMPLES_DIR) / "text-frame-options.qvdoc.json", fFolder / "columns.qvdoc.json");
    }
    qvh::test::ProgramRun Play(const std::string& text) {
        return qvh::test::RunQvhost("open " + In("columns.qvdoc.json") + " --zoom 100 --play " + WriteScript(text) +
                                    " --save " + In("saved.qvdoc.json"));
    }
};

TEST_F(QvhostTextFrameOptions, TwoFramesShowMixedColumnsAndTakeFourAsOneStep) {
    // Select All takes the green rectangle too: the options pass it by.
    qvh::test::ProgramRun run = Play("menu Edit \"Select All\"\n" + kOptions + "\n" + kOptions + " columns 4\nhistory\nsave " +
                                     In("four.qvdoc.json") + "\nmenu Edit Undo\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(PlayedLine(run.out, 2).find(": Columns mixed, Gutter 12 pt"), std::string::npos) << run.out;
    EXPECT_NE(PlayedLine(run.out, 3).find(": Columns 4, Gutter 12 pt"), std::string::npos) << run.out;
    EXPECT_NE(PlayedLine(run.out, 4).find("undo \"Text Frame Options\";"), std::string::npos) << run.out;
    const json four = ReadJson(In("four.qvdoc.json"));
    EXPECT_EQ(ItemOf(four, 300)["columns"], 4);
    EXPECT_EQ(ItemOf(four, 301)["columns"], 4);
    // One undo gives both frames their own columns back.
    const json undone = ReadJson(In("saved.qvdoc.json"));
    EXPECT_EQ(ItemOf(undone, 300)["columns"], 2);
    EXPECT_EQ(ItemOf(undone, 301)["columns"], 3);
}

TEST_F(QvhostTextFrameOptions, WithoutATextFrameSelectedNothingChanges) {
    for (const std::string& selecting : {std::string(), "click " + kRect + "\n"}) {
        SCOPED_TRACE(selecting);
        qvh::test::ProgramRun run = Play(selecting + kOptions + " columns 4\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\"Text Frame Options...\" \"columns\" \"4\": not enabled"), std::string::npos) << run.out;
        const json saved = ReadJson(In("saved.qvdoc.json"));
        EXPECT_EQ(ItemOf(saved, 300)["columns"], 2);
        EXPECT_EQ(ItemOf(saved, 301)["columns"], 3);
    }
}

TEST_F(QvhostTextFrameOptions, ValuesOutOfRangeStopThePlay) {
    for (const std::string values : {"columns 0", "columns 41", "columns 2.5", "gutter -1", "rows 3", "columns"}) {
        SCOPED_TRACE(values);
        const std::string script = WriteScript("click " + kTwoColumns + "\n" + kOptions + " " + values + "\n");
        qvh::test::ProgramRun run = qvh::test::RunQvhost("open " + In("columns.qvdoc.json") + " --play " + script);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find(script + ":2: Text Frame Options takes columns N (1 to 40) and gutter POINTS (0 to 1000)"),
                  std::string::npos)
            << run.err;
    }
}

} // namespace
