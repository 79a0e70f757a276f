// A person overrides a master item where a document page shows it: Shift
// and Command with the selection tool on the item, in a played script as
// qvhost plays it. The page gets a local copy in its place (one undo step,
// saved with the page's overrides), which is selected, hit and dragged like
// the spread's own items, while the master's item no longer shows on that
// page and still shows on the other; what the window shows equals a fresh
// drawing of the saved document; undo brings the master's item back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::ProgramRun;
using qvhost_e2e::PlayedLine;

// Two 200-point pages applying master page 0 of master A, whose red item
// 500 shows at the same place of each page.
constexpr const char* kDocument =
    "{\"format\": \"quorvane-document\", \"version\": 1, \"name\": \"Overrides\", \"pageSize\": [200, 200],"
    " \"pagesPerSpread\": 2, \"layers\": [{\"uid\": 10, \"name\": \"L\"}],"
    " \"masters\": [{\"uid\": 50, \"name\": \"A\", \"pages\": [{\"uid\": 51}, {\"uid\": 52}],"
    " \"items\": [{\"uid\": 500, \"kind\": \"rect\", \"layer\": 10, \"bounds\": [50, 50, 150, 150],"
    " \"fill\": \"#ff0000\"}]}],"
    " \"spreads\": [{\"uid\": 100, \"pages\": [{\"uid\": 101, \"master\": {\"spread\": 50, \"index\": 0}},"
    " {\"uid\": 102, \"master\": {\"spread\": 50, \"index\": 0}}], \"items\": []}]}";

// At 100 % in a 600x400 window the master's item shows on page 1 at window
// (250, 150)-(350, 250) and on page 2 at (450, 150)-(550, 250).
constexpr int kPage1X = 300, kPage2X = 500, kItemY = 200, kTopY = 160;

class QvhostMasterOverrideClick : public qvhost_e2e::FolderTest {
protected:
    QvhostMasterOverrideClick() : FolderTest("qvhost-master-override-click") {}
    ProgramRun Play(const std::string& document, const std::string& script, const std::string& out) {
        return qvh::test::RunQvhost("open " + document + " --size 600x400 --zoom 100 --play " + WriteScript(script) +
                                    " --out " + In(out));
    }
};

TEST_F(QvhostMasterOverrideClick, ShiftCommandOnAMasterItemMakesItThePagesOwnInOneUndoStep) {
    std::ofstream(In("doc.qvdoc.json")) << kDocument;
    const std::string p2 = std::to_string(kPage2X) + "," + std::to_string(kItemY);
    const std::string below = std::to_string(kPage2X) + "," + std::to_string(kItemY + 60);
    ProgramRun run = Play(In("doc.qvdoc.json"),
                          "click " + p2 + " command shift\n"                      // 1
                          "history\n"                                              // 2
                          "click " + p2 + " command shift\n"                      // 3: overridden already
                          "history\n"                                              // 4
                          "save " + In("over.json") + "\n"                        // 5
                          "menu Edit \"Deselect All\"\n"                          // 6
                          "click " + p2 + "\n"                                    // 7: the local item is hit
                          "click " + std::to_string(kPage1X) + "," + std::to_string(kItemY) + "\n"  // 8: master's is not
                          "selection\n"                                            // 9
                          "down " + p2 + "\n"                                     // 10
                          "move " + std::to_string(kPage2X) + "," + std::to_string(kItemY + 30) + "\n"
                          "move " + below + "\n"
                          "up " + below + "\n"
                          "menu Edit \"Deselect All\"\n"                          // 14
                          "snapshot " + In("moved.png") + "\n"                    // 15
                          "save " + In("moved.json") + "\n"                       // 16
                          "menu Edit Undo\n"
                          "menu Edit Undo\n"
                          "history\n"                                              // 19
                          "snapshot " + In("undone.png") + "\n",
                          "out.png");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 2), "history: undo \"Override Master Item\"; redo nothing") << run.out;
    EXPECT_EQ(PlayedLine(run.out, 4), "history: undo \"Override Master Item\"; redo nothing") << run.out;

    // The page lists its override; the local item is the spread's, where the master showed it.
    const nlohmann::json over = ReadJson(In("over.json"));
    const nlohmann::json& overrides = over["spreads"][0]["pages"][1]["overrides"];
    ASSERT_EQ(overrides.size(), 1u) << over.dump();
    EXPECT_EQ(overrides[0]["master"], 500);
    const int local = overrides[0]["item"].get<int>();
    EXPECT_NE(local, 500);
    EXPECT_FALSE(qvhost_e2e::SavedItem(over, local).is_null()) << over.dump();
    EXPECT_FALSE(over["spreads"][0]["pages"][0].contains("overrides"));

    // A plain click takes the local item on page 2, and no master item on page 1.
    EXPECT_NE(PlayedLine(run.out, 7).find("selected " + std::to_string(local)), std::string::npos) << run.out;
    EXPECT_EQ(PlayedLine(run.out, 9), "selection: nothing") << run.out;

    // Dragged down, the local item leaves page 2's top empty: the master's
    // item no longer shows there, and still does on page 1.
    qvh::test::Picture moved(In("moved.png"));
    ASSERT_TRUE(moved.Ok());
    EXPECT_EQ(moved.At(kPage2X, kTopY), 0xffffffu);
    EXPECT_EQ(moved.At(kPage2X, kItemY + 60), 0xff0000u);
    EXPECT_EQ(moved.At(kPage1X, kTopY), 0xff0000u);

    // Undoing the move and the override brings the master's item back on page 2.
    EXPECT_EQ(PlayedLine(run.out, 19), "history: undo nothing; redo \"Override Master Item\", \"Move Item\"") << run.out;
    qvh::test::Picture undone(In("undone.png"));
    ASSERT_TRUE(undone.Ok());
    EXPECT_EQ(undone.At(kPage2X, kTopY), 0xff0000u);
    EXPECT_EQ(undone.At(kPage2X, kItemY + 60), 0xffffffu);

    // What the window showed after the drag is what a fresh drawing of the
    // saved document shows.
    ProgramRun fresh = Play(In("moved.json"), "snapshot " + In("fresh.png") + "\n", "fresh-out.png");
    ASSERT_EQ(fresh.status, 0) << fresh.out << fresh.err;
    qvh::test::Picture again(In("fresh.png"));
    ASSERT_TRUE(again.Ok());
    const qvhost_e2e::Box differs = qvhost_e2e::DifferenceBox(moved, again);
    EXPECT_TRUE(differs.Empty()) << differs.left << "," << differs.top << " " << differs.right << "," << differs.bottom;
}

// Ten masters, each based on the one before; the pages apply the last, and
// the red item lies on the first: the walk reaches it through all ten, and
// the override lands on page 2 where the page showed it.
TEST_F(QvhostMasterOverrideClick, AnItemTenMastersDeepIsOverriddenWhereThePageShowsIt) {
    std::string masters;
    for (int i = 0; i < 10; ++i) {
        const int uid = 1000 + 10 * i;
        masters += std::string(i ? ", " : "") + "{\"uid\": " + std::to_string(uid) + ", \"name\": \"M" +
                   std::to_string(i) + "\", \"basedOn\": " + (i ? std::to_string(uid - 10) : "null") +
                   ", \"pages\": [{\"uid\": " + std::to_string(uid + 1) + "}, {\"uid\": " + std::to_string(uid + 2) +
                   "}], \"items\": [" +
                   (i ? "" : "{\"uid\": 500, \"kind\": \"rect\", \"layer\": 10, \"bounds\": [50, 50, 150, 150], "
                             "\"fill\": \"#ff0000\"}") +
                   "]}";
    }
    std::ofstream(In("deep.qvdoc.json"))
        << "{\"format\": \"quorvane-document\", \"version\": 1, \"name\": \"Deep\", \"pageSize\": [200, 200],"
           " \"pagesPerSpread\": 2, \"layers\": [{\"uid\": 10, \"name\": \"L\"}], \"masters\": [" + masters + "],"
           " \"spreads\": [{\"uid\": 100, \"pages\": [{\"uid\": 101, \"master\": {\"spread\": 1090, \"index\": 0}},"
           " {\"uid\": 102, \"master\": {\"spread\": 1090, \"index\": 0}}], \"items\": []}]}";
    const std::string p2 = std::to_string(kPage2X) + "," + std::to_string(kItemY);
    ProgramRun run = Play(In("deep.qvdoc.json"),
                          "click " + p2 + " command shift\nhistory\nsave " + In("saved.json") + "\n", "out.png");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 2), "history: undo \"Override Master Item\"; redo nothing") << run.out;
    const nlohmann::json saved = ReadJson(In("saved.json"));
    const nlohmann::json& overrides = saved["spreads"][0]["pages"][1]["overrides"];
    ASSERT_EQ(overrides.size(), 1u) << saved.dump();
    EXPECT_EQ(overrides[0]["master"], 500);
    const nlohmann::json local = qvhost_e2e::SavedItem(saved, overrides[0]["item"].get<int>());
    EXPECT_EQ(local["bounds"], nlohmann::json::parse("[50, 50, 150, 150]")) << local.dump();
    EXPECT_EQ(local["transform"], nlohmann::json::parse("[1, 0, 0, 1, 200, 0]")) << local.dump();
}

// The pages apply the master's two pages side by side, and the red item
// crosses the edge between them: overridden on page 2, its part on page 1
// is left out too (the local copy covers both), while an item of page 1
// alone still shows. Dragged down, the copy leaves both pages' tops empty.
TEST_F(QvhostMasterOverrideClick, AnItemAcrossTheMastersPagesIsLeftOutOnBothPagesItCovers) {
    std::ofstream(In("span.qvdoc.json"))
        << "{\"format\": \"quorvane-document\", \"version\": 1, \"name\": \"Span\", \"pageSize\": [200, 200],"
           " \"pagesPerSpread\": 2, \"layers\": [{\"uid\": 10, \"name\": \"L\"}],"
           " \"masters\": [{\"uid\": 50, \"name\": \"A\", \"pages\": [{\"uid\": 51}, {\"uid\": 52}],"
           " \"items\": [{\"uid\": 500, \"kind\": \"rect\", \"layer\": 10, \"bounds\": [150, 50, 250, 150],"
           " \"fill\": \"#ff0000\"}, {\"uid\": 501, \"kind\": \"rect\", \"layer\": 10,"
           " \"bounds\": [20, 160, 60, 190], \"fill\": \"#00ff00\"}]}],"
           " \"spreads\": [{\"uid\": 100, \"pages\": [{\"uid\": 101, \"master\": {\"spread\": 50, \"index\": 0}},"
           " {\"uid\": 102, \"master\": {\"spread\": 50, \"index\": 1}}], \"items\": []}]}";
    // The item shows at window (350, 150)-(450, 250), across the pages' edge at x 400.
    ProgramRun run = Play(In("span.qvdoc.json"),
                          "click 420,200 command shift\nhistory\ndown 420,200\nmove 420,230\nmove 420,260\n"
                          "up 420,260\nmenu Edit \"Deselect All\"\nsnapshot " + In("moved.png") + "\n",
                          "out.png");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 2), "history: undo \"Override Master Item\"; redo nothing") << run.out;
    qvh::test::Picture moved(In("moved.png"));
    ASSERT_TRUE(moved.Ok());
    EXPECT_EQ(moved.At(380, kTopY), 0xffffffu);  // page 1's part of the master's item is gone
    EXPECT_EQ(moved.At(420, kTopY), 0xffffffu);  // and page 2's
    EXPECT_EQ(moved.At(380, 280), 0xff0000u);    // the copy, dragged down
    EXPECT_EQ(moved.At(240, 275), 0x00ff00u);    // page 1's own master item still shows
}

// On the brochure, spread 2 at 50 %: page 2 (the spread's left page) shows
// master A's top band through master B, which is based on A. The band lies
// on the locked Background layer: Shift and Command on it override nothing,
// as no press takes an item of a locked layer.
TEST_F(QvhostMasterOverrideClick, TheBrochuresBandOnALockedLayerIsNotOverridden) {
    const std::string brochure = std::string(QV_TEST_SAMPLES_DIR) + "/brochure.qvdoc.json";
    ProgramRun run = qvh::test::RunQvhost("open " + brochure + " --size 1000x600 --spread 2 --zoom 50 --play " +
                                          WriteScript("click 300,112 command shift\nselection\nhistory\n") +
                                          " --out " + In("out.png") + " --save " + In("saved.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 2), "selection: nothing") << run.out;
    EXPECT_EQ(PlayedLine(run.out, 3).find("Override Master Item"), std::string::npos) << run.out;
    const nlohmann::json saved = ReadJson(In("saved.json"));
    for (const auto& page : saved["spreads"][1]["pages"]) EXPECT_FALSE(page.contains("overrides")) << page.dump();
}

} // namespace
