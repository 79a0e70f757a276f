// qvhost open --play with the Object menu's Lock and Hide: what they do to
// what is selected, played as a person runs qvhost from a shell and saved as
// qvhost saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }
std::string Brochure() { return (Samples() / "brochure.qvdoc.json").string(); }

class QvhostLockHide : public qvhost_e2e::FolderTest {
protected:
    QvhostLockHide() : FolderTest("qvhost-lock-hide") {}
};

// Object > Lock and Object > Hide take the selected image out of the
// selection, each one step; Undo puts the image back as it was, and it can
// be selected again.
TEST_F(QvhostLockHide, LockingOrHidingTheSelectedItemDeselectsItAndUndoTakesItBack) {
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " +
                                          WriteScript("click pasteboard -240,115\n"
                                                 "menu Object Lock\n"
                                                 "selection\n"
                                                 "history\n"
                                                 "click pasteboard -240,115\n"
                                                 "menu Edit Undo\n"
                                                 "click pasteboard -240,115\n"
                                                 "menu Object Hide\n"
                                                 "selection\n"
                                                 "history\n") +
                                          " --save " + In("saved.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<std::string> expected = {
                "play: line 2: menu \"Object\" \"Lock\": done",
        "play: line 3: selection: nothing",
        "play: line 4: history: undo \"Lock\"; redo nothing",
        "play: line 8: menu \"Object\" \"Hide\": done",
        "play: line 9: selection: nothing",
        "play: line 10: history: undo \"Hide\"; redo nothing",
    };
    for (const std::string& line : expected) EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    // The press on the locked image selects nothing; after the undo it selects it again.
    std::regex selected("play: line ([0-9]+): click [^\n]*; (selected [0-9 ,]+|nothing selected)");
    std::vector<std::string> presses;
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), selected), end; it != end; ++it)
        presses.push_back((*it)[1].str() + " " + (*it)[2].str());
    EXPECT_EQ(presses, (std::vector<std::string>{"1 selected 110", "5 nothing selected", "7 selected 110"})) << run.out;
    const nlohmann::json saved = ReadJson(In("saved.json"));
    ASSERT_FALSE(saved.is_discarded());
    const nlohmann::json& image = saved["spreads"][0]["items"][0];
    EXPECT_EQ(image["uid"], 110);
    EXPECT_FALSE(image.value("locked", false)) << image;
    EXPECT_FALSE(image.value("visible", true)) << image;
}

} // namespace
