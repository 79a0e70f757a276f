// qvhost open --play with the Edit and Object menus: what a user does to a
// selection, from a shell, saved as qvhost saves it. Each menu line says what
// its item did; the saved document shows the edits, and an edit undone
// leaves the document as it was opened.
#include <gtest/gtest.h>
#include <unistd.h>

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

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }
std::string Brochure() { return (Samples() / "brochure.qvdoc.json").string(); }

class QvhostEditPlay : public qvhost_e2e::FolderTest {
protected:
    QvhostEditPlay() : FolderTest("qvhost-edit") {}
    // The UIDs of a saved spread's items, in drawing order.
    static std::vector<int> Items(const nlohmann::json& document, size_t spread) {
        std::vector<int> out;
        for (const auto& item : document["spreads"][spread]["items"]) out.push_back(item["uid"].get<int>());
        return out;
    }
};

TEST_F(QvhostEditPlay, TheSampleEditsTheFirstSpreadThroughTheMenus) {
    const std::string sample = (Samples() / "play" / "brochure-edit.txt").string();
    // The sample's snapshot goes into the test's folder.
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + sample + " --save " + In("edited.json"),
                                          "cd " + fFolder.string() + " &&");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* line : {"menu \"Edit\" \"Select All\": done", "menu \"Edit\" \"Copy\": done",
                             "menu \"Edit\" \"Paste\": done", "menu \"Edit\" \"Duplicate\": done",
                             "menu \"Object\" \"Select Next Object Below\": done",
                             "menu \"Edit\" \"Step and Repeat...\" \"2\" \"0\" \"120\": done",
                             "menu \"Edit\" \"Undo\": done", "menu \"Edit\" \"Cut\": done",
                             "menu \"Edit\" \"Clear\": not enabled"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    const nlohmann::json edited = ReadJson(In("edited.json"));
    ASSERT_TRUE(edited.is_object());
    // The image and the text frame, their pasted copies, one duplicate left
    // after the cut, then the ellipse of the hidden Notes layer.
    const std::vector<int> items = Items(edited, 0);
    ASSERT_EQ(items.size(), 6u) << edited["spreads"][0].dump();
    EXPECT_EQ(items[0], 110);
    EXPECT_EQ(items[1], 111);
    EXPECT_EQ(items.back(), 112);
    EXPECT_EQ(Items(edited, 1), Items(ReadJson(Brochure()), 1));
}

TEST_F(QvhostEditPlay, EachEditUndoneLeavesTheDocumentAsItWasOpened) {
    ProgramRun plain = qvh::test::RunQvhost("open " + Brochure() + " --save " + In("plain.json"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string plainText = [&] {
        std::ifstream in(In("plain.json"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    for (const char* edit : {"Cut", "Paste", "Duplicate", "Clear", "Step and Repeat... 3 10 10"}) {
        SCOPED_TRACE(edit);
        const std::string script = WriteScript(std::string("menu Edit \"Select All\"\nmenu Edit Copy\nmenu Edit ") +
                                          (std::string(edit).rfind("Step", 0) == 0 ? "\"Step and Repeat...\" 3 10 10"
                                                                                   : std::string(edit)) +
                                          "\nmenu Edit Undo\n");
        ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + script + " --save " + In("undone.json"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("menu \"Edit\" \"Undo\": done"), std::string::npos) << run.out;
        std::ifstream in(In("undone.json"));
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), plainText);
    }
}

TEST_F(QvhostEditPlay, AMenuItemThatDoesNotExistStopsThePlay) {
    struct Case {
        std::string line, error;
    };
    const Case cases[] = {
        {"menu Edit Frobnicate", "the Edit menu has no item \"Frobnicate\""},
        {"menu Window Copy", "no menu \"Window\""},
        {"menu Edit \"Step and Repeat...\" 2 x 3", "Step and Repeat wants numbers, got \"x\""},
        {"menu Edit Copy 3", "Copy opens no dialog to type values into"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string script = WriteScript(c.line + "\n");
        ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + script);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find(script + ":1: " + c.error), std::string::npos) << run.err;
    }
}

} // namespace
