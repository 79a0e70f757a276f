// Edits a user makes and must see, played into a layout window through
// qvhost (open DOC --play SCRIPT --save FILE) as a person makes them: a
// paste lands where the view shows it, a path point taken off leaves no
// trace of the old fill, selected path points look selected, and a frame
// resized by its handle keeps its picture as it was. Each is checked by what
// the play reports (selection, history), the snapshots and the saved file,
// and, where pixels are compared, by the saved file opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "qvhost_e2e_test_support.h"
#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::Picture;
using qvh::test::ProgramRun;

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }
std::string Brochure() { return (Samples() / "brochure.qvdoc.json").string(); }

// One page (612 x 792, on the pasteboard from (-306, 0) to (306, 792)): a
// filled pentagon 500, a square from (100, 100) to (300, 300) with a point
// standing out to (400, 200) on its right.
constexpr const char* kShapes = R"({"format": "quorvane-document", "version": 1, "name": "Shapes",
 "pageSize": [612, 792], "pagesPerSpread": 1, "layers": [{"uid": 11, "name": "Art"}],
 "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
   {"uid": 500, "kind": "polygon", "layer": 11, "points": [[100, 100], [300, 100], [400, 200], [300, 300], [100, 300]],
    "fill": "#c08020", "stroke": {"color": "#202020", "weight": 2}}]}]})";

// At 100 % in a view of even width and height, which puts the pasteboard's
// points on whole window pixels.
const std::string kWholePixels = "--size 1025x769 --zoom 100";

class QvhostEditsPlay : public qvhost_e2e::FolderTest {
protected:
    QvhostEditsPlay() : FolderTest("qvhost-edits") {}
    void SetUp() override {
        FolderTest::SetUp();
        std::ofstream(In("shapes.qvdoc.json")) << kShapes;
    }
    // Plays `lines` into a window on `document` (with `options`); the
    // play's reports by their script line.
    ProgramRun Play(const std::string& document, const std::string& lines, const std::string& options) {
        std::ofstream(In("play.txt")) << lines;
        ProgramRun run = qvh::test::RunQvhost("open " + document + " " + options + " --play " + In("play.txt"),
                                              "cd " + fFolder.string() + " &&");
        std::regex report("play: line ([0-9]+): ([^\n]*)\n");
        fReports.clear();
        for (std::sregex_iterator it(run.out.begin(), run.out.end(), report), end; it != end; ++it)
            fReports[std::stoi((*it)[1].str())] = (*it)[2].str();
        return run;
    }
    // What line `line` reported after its command ("selection: ...").
    std::string Reported(int line) const {
        auto it = fReports.find(line);
        if (it == fReports.end()) return "(not reported)";
        const auto colon = it->second.find(": ");
        return colon == std::string::npos ? it->second : it->second.substr(colon + 2);
    }
    // The window point a pasteboard point of a pointer line fell on.
    std::pair<int, int> WindowPoint(int line) const {
        std::smatch m;
        const std::string text = fReports.count(line) ? fReports.at(line) : std::string();
        if (!std::regex_search(text, m, std::regex("\\(window (-?[0-9]+),(-?[0-9]+)\\)"))) return {-1, -1};
        return {std::stoi(m[1].str()), std::stoi(m[2].str())};
    }
    static nlohmann::json Read(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The saved item `uid` of the first spread (null when it is not there).
    static nlohmann::json ItemOf(const nlohmann::json& document, int uid) {
        for (const auto& item : document["spreads"][0]["items"])
            if (item["uid"].get<int>() == uid) return item;
        return nullptr;
    }
    // The translation of a saved item's transform, (0, 0) without one; the
    // transform must be a translation.
    static std::pair<double, double> Moved(const nlohmann::json& item) {
        if (!item.contains("transform")) return {0, 0};
        const auto& t = item["transform"];
        EXPECT_EQ(t[0].get<double>(), 1);
        EXPECT_EQ(t[1].get<double>(), 0);
        EXPECT_EQ(t[2].get<double>(), 0);
        EXPECT_EQ(t[3].get<double>(), 1);
        return {t[4].get<double>(), t[5].get<double>()};
    }
    // A saved item's bounds, to the last few bits.
    static void ExpectBounds(const nlohmann::json& item, const std::vector<double>& expected) {
        ASSERT_TRUE(item.contains("bounds")) << item.dump();
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(item["bounds"][i].get<double>(), expected[i], 1e-9) << item.dump();
    }
    // What qvhost shows when it opens `document` as it was saved.
    void Reopen(const std::string& document, const std::string& png, const std::string& options) {
        ProgramRun run = qvh::test::RunQvhost("open " + document + " " + options + " --out " + png);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
    }

    std::map<int, std::string> fReports;
};

TEST_F(QvhostEditsPlay, APasteLandsBesideItsOriginalInViewAndInTheMiddleOfTheViewOtherwise) {
    // At 100 % the picture frame 110 lies wholly in view: each paste comes
    // one step further right and down; a paste in place lies on it.
    ProgramRun run = Play(Brochure(),
                          "click pasteboard -240,115\n"       // 1: the picture frame
                          "menu Edit Copy\n"                  // 2
                          "snapshot before.png\n"             // 3
                          "menu Edit Paste\n"                 // 4
                          "selection\n"                       // 5
                          "snapshot pasted.png\n"             // 6
                          "menu Edit Paste\n"                 // 7
                          "menu Edit \"Paste in Place\"\n"    // 8
                          "selection\n"                       // 9
                          "history\n",                        // 10
                          "--zoom 100 --save " + In("pasted.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Reported(4), "done");
    EXPECT_EQ(Reported(8), "done");
    EXPECT_EQ(Reported(10), "undo \"Paste\", \"Paste\", \"Paste in Place\"; redo nothing");
    const nlohmann::json saved = Read(In("pasted.json"));
    ASSERT_TRUE(saved.is_object());
    const std::vector<int> uids = [&] {
        std::vector<int> out;
        for (const auto& item : saved["spreads"][0]["items"]) out.push_back(item["uid"].get<int>());
        return out;
    }();
    // The image, the text frame, the three copies, the ellipse of Notes.
    ASSERT_EQ(uids.size(), 6u) << saved["spreads"][0].dump();
    EXPECT_EQ(Reported(5), std::to_string(uids[2]) + " image");
    EXPECT_EQ(Reported(9), std::to_string(uids[4]) + " image");
    const nlohmann::json original = ItemOf(saved, 110);
    for (int i = 2; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json copy = ItemOf(saved, uids[i]);
        EXPECT_EQ(copy["bounds"], original["bounds"]);
        // The frame's stroke keeps its colour (its swatch's, as a colour).
        EXPECT_EQ(copy["stroke"]["color"], "#222222");
        const auto moved = Moved(copy);
        const double step = i == 4 ? 0 : 12.0 * (i - 1);
        EXPECT_EQ(moved.first, step);
        EXPECT_EQ(moved.second, step);
    }
    // The first paste can be seen.
    const Picture before(In("before.png")), pasted(In("pasted.png"));
    ASSERT_TRUE(before.Ok() && pasted.Ok());
    EXPECT_GT(before.Differences(pasted), 1000);

    // At 400 % the picture and the text frame are larger than the view:
    // their copies come centred in the view (its centre (0, 396) is (306,
    // 396) on the spread, their box's centre (306, 408)).
    run = Play(Brochure(),
               "menu Edit \"Select All\"\n"
               "menu Edit Copy\n"
               "menu Edit Paste\n"
               "menu Edit Paste\n"
               "selection\n",
               "--zoom 400 --save " + In("centred.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const nlohmann::json centred = Read(In("centred.json"));
    const auto& items = centred["spreads"][0]["items"];
    ASSERT_EQ(items.size(), 7u) << centred["spreads"][0].dump();
    EXPECT_EQ(Reported(5), std::to_string(items[4]["uid"].get<int>()) + " image, " +
                               std::to_string(items[5]["uid"].get<int>()) + " text");
    for (size_t i = 2; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto moved = Moved(items[i]);
        // The second paste lies one step beside the first.
        EXPECT_EQ(moved.first, i < 4 ? 0 : 12);
        EXPECT_EQ(moved.second, i < 4 ? -12 : 0);
        EXPECT_EQ(items[i]["bounds"], items[i % 2]["bounds"]);
    }
}

TEST_F(QvhostEditsPlay, APathPointTakenOffLeavesTheOpenedPathFilledAndNoTraceOfTheOldFill) {
    ProgramRun run = Play(In("shapes.qvdoc.json"),
                          "tool \"Direct Selection Tool\"\n"   // 1
                          "click pasteboard 94,200\n"           // 2: the point standing out
                          "selection\n"                         // 3
                          "menu Edit Clear\n"                   // 4
                          "selection\n"                         // 5
                          "history\n"                           // 6
                          "wait 600\n"                          // 7
                          "click pasteboard -250,600\n"         // 8: nothing there: deselects
                          "snapshot cleared.png\n",             // 9
                          kWholePixels + " --save " + In("cleared.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Reported(3), "500 polygon; points 500 (0:2)");
    EXPECT_EQ(Reported(4), "done");
    EXPECT_EQ(Reported(6), "undo \"Clear\"; redo nothing");
    // The path lost its point and was opened there; it is saved so.
    const nlohmann::json item = ItemOf(Read(In("cleared.json")), 500);
    ASSERT_TRUE(item.is_object());
    EXPECT_EQ(item["points"].size(), 4u) << item.dump();

    // The window shows what the saved file shows when it is opened: the
    // fill where the point stood out is gone, the square still filled.
    Reopen(In("cleared.json"), In("reopened.png"), "--size 1025x769");
    const Picture cleared(In("cleared.png")), reopened(In("reopened.png"));
    ASSERT_TRUE(cleared.Ok() && reopened.Ok());
    ASSERT_EQ(cleared.Width(), reopened.Width());
    const qvhost_e2e::Box differ = qvhost_e2e::DifferenceBox(cleared, reopened);
    EXPECT_TRUE(differ.Empty()) << "(" << differ.left << ", " << differ.top << ") - (" << differ.right << ", "
                                << differ.bottom << ")";
    const auto [px, py] = WindowPoint(2);  // the point that was taken off, (400, 200) on the spread
    ASSERT_GE(px, 0);
    EXPECT_EQ(cleared.At(px - 200, py), 0xc08020u) << "the opened square is filled";
    EXPECT_EQ(cleared.At(px - 50, py), cleared.At(px - 50, py - 150)) << "the point's old fill is gone";
}

TEST_F(QvhostEditsPlay, ASelectedPathPointIsFilledAndTheOthersHollow) {
    ProgramRun run = Play(In("shapes.qvdoc.json"),
                          "tool \"Direct Selection Tool\"\n"
                          "click pasteboard 94,200\n"     // 2: one point
                          "selection\n"                   // 3
                          "snapshot point.png\n"          // 4
                          "wait 600\n"
                          "click pasteboard -250,600\n"   // 6: nothing
                          "snapshot none.png\n",          // 7
                          kWholePixels);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Reported(3), "500 polygon; points 500 (0:2)");
    const auto [px, py] = WindowPoint(2);  // anchor 2, (400, 200) on the spread
    ASSERT_GE(px, 0);
    // Anchor 0, (100, 100) on the spread, lies 300 left and 100 up of it.
    const int ox = px - 300, oy = py - 100;
    const Picture point(In("point.png")), none(In("none.png"));
    ASSERT_TRUE(point.Ok() && none.Ok());
    const uint32_t white = 0xffffffu;
    const uint32_t layer = point.At(px, py);  // the selected anchor, filled
    EXPECT_NE(layer, white);
    EXPECT_NE(layer, 0xc08020u) << "the square is drawn over the fill";
    struct Probe {
        const char* what;
        const Picture* picture;
        int x, y;
        uint32_t expected;
    };
    const std::vector<Probe> probes = {
        {"the selected anchor's edge", &point, px - 3, py - 3, layer},
        {"the selected anchor, a pixel in", &point, px + 1, py + 1, layer},
        {"an unselected anchor's middle", &point, ox, oy, white},
        {"an unselected anchor, a pixel in from its edge", &point, ox - 2, oy + 1, white},
        {"an unselected anchor's edge", &point, ox - 3, oy, layer},
        {"an unselected anchor's other edge", &point, ox + 2, oy - 3, layer},
    };
    for (const Probe& p : probes) EXPECT_EQ(p.picture->At(p.x, p.y), p.expected) << p.what;
    // Deselected, no square is left: the page shows where the hollow
    // square's middle was.
    EXPECT_EQ(none.At(ox + 3, oy - 3), white);
    EXPECT_NE(none.At(ox - 3, oy), layer);
}

// A handle drag resizes the frame and leaves its picture as it was: the
// frame takes its new bounds without a scale, the picture keeps its size
// and its place on the page (saved so, and shown so when the file is opened
// again). With Command held the picture scales with the frame.
TEST_F(QvhostEditsPlay, AFrameResizedByItsHandleKeepsItsPictureAsItWas) {
    const std::string select = "click pasteboard -240,115\n"  // 1: the picture frame 110
                               "wait 600\n";
    // Its right bottom handle, from (270, 436) on the pasteboard.
    ProgramRun run = Play(Brochure(),
                          select + "snapshot before.png\n"      // 3
                                   "down pasteboard 270,436\n"  // 4
                                   "move pasteboard 280,450\n"
                                   "move pasteboard 300,480\n"
                                   "up pasteboard 300,480\n"
                                   "selection\n"                // 8
                                   "history\n"                  // 9
                                   "snapshot resized.png\n",
                          kWholePixels + " --save " + In("resized.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(Reported(4).find("ResizeTracker"), std::string::npos) << Reported(4);
    EXPECT_EQ(Reported(8), "110 image");
    EXPECT_EQ(Reported(9), "undo \"Resize\"; redo nothing");
    const nlohmann::json resized = ItemOf(Read(In("resized.json")), 110);
    ASSERT_TRUE(resized.is_object());
    ExpectBounds(resized, {36, 96, 606, 480});
    EXPECT_FALSE(resized.contains("transform")) << resized.dump();
    EXPECT_FALSE(resized.contains("imageTransform")) << resized.dump();
    // The picture, 64 by 40 at the frame's left top, shows as it did.
    const auto [cx, cy] = WindowPoint(1);
    const int x0 = cx - 30, y0 = cy - 19;  // (-270, 96), the frame's left top
    const Picture before(In("before.png")), after(In("resized.png"));
    ASSERT_TRUE(before.Ok() && after.Ok());
    int differing = 0;
    for (int y = y0 + 4; y < y0 + 36; ++y)
        for (int x = x0 + 4; x < x0 + 60; ++x) differing += before.At(x, y) != after.At(x, y);
    EXPECT_EQ(differing, 0) << "the picture changed";

    // The left top handle from (-270, 96) to (-300, 60): the frame grows up
    // and left, the picture stays where it was on the page.
    run = Play(Brochure(),
               select + "down pasteboard -270,96\n"
                        "move pasteboard -280,80\n"
                        "move pasteboard -300,60\n"
                        "up pasteboard -300,60\n"
                        "wait 600\n"
                        "click pasteboard -450,300\n"  // 8: nothing: deselects
                        "snapshot grown.png\n",
               kWholePixels + " --save " + In("grown.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const nlohmann::json grown = ItemOf(Read(In("grown.json")), 110);
    ExpectBounds(grown, {6, 60, 576, 436});
    EXPECT_EQ(grown["imageTransform"], nlohmann::json::array({1, 0, 0, 1, 36, 96})) << grown.dump();
    Reopen(In("grown.json"), In("reopened.png"), "--size 1025x769");
    const Picture shown(In("grown.png")), reopened(In("reopened.png"));
    ASSERT_TRUE(shown.Ok() && reopened.Ok());
    const qvhost_e2e::Box differ = qvhost_e2e::DifferenceBox(shown, reopened);
    EXPECT_TRUE(differ.Empty()) << "(" << differ.left << ", " << differ.top << ") - (" << differ.right << ", "
                                << differ.bottom << ")";

    // With Command held the picture scales with the frame: the frame keeps
    // its box and takes the scale.
    run = Play(Brochure(),
               select + "down pasteboard 270,436\n"
                        "move pasteboard 280,450\n"
                        "keydown command\n"
                        "move pasteboard 300,480\n"
                        "up pasteboard 300,480\n"
                        "keyup command\n"
                        "history\n",  // 9
               kWholePixels + " --save " + In("scaled.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Reported(9), "undo \"Resize\"; redo nothing");
    const nlohmann::json scaled = ItemOf(Read(In("scaled.json")), 110);
    ExpectBounds(scaled, {36, 96, 576, 436});
    ASSERT_TRUE(scaled.contains("transform")) << scaled.dump();
    EXPECT_NEAR(scaled["transform"][0].get<double>(), 570.0 / 540, 1e-9);
    EXPECT_NEAR(scaled["transform"][3].get<double>(), 384.0 / 340, 1e-9);
}

}  // namespace
