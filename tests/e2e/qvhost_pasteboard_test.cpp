// qvhost open --play over the pasteboard round the pages: a wheel zoom about
// a point near a page's edge keeps that point under the pointer, since the
// view may stand over the spread's pasteboard. Played as a person runs qvhost
// from a shell, saved as qvhost saves.
#include <gtest/gtest.h>

#include <cstdlib>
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

class QvhostPasteboard : public qvhost_e2e::FolderTest {
protected:
    QvhostPasteboard() : FolderTest("qvhost-pasteboard") {}
    // The window points the clicks of the output were played at, in order
    // ("(window X,Y)" of each click line).
    static std::vector<std::pair<int, int>> PressPoints(const std::string& out) {
        std::vector<std::pair<int, int>> points;
        std::regex press(": click [^\n(]*\\(window (-?[0-9]+),(-?[0-9]+)\\)");
        for (std::sregex_iterator it(out.begin(), out.end(), press), end; it != end; ++it)
            points.push_back({std::stoi((*it)[1].str()), std::stoi((*it)[2].str())});
        return points;
    }
};

// The brochure opens fitted to its first page, (-306, 0) to (306, 792) on
// the pasteboard, the page as tall as the view: its top edge lies on the
// view's first pixel row, so the corner is pressed a point below it, inside
// the view. Zoomed out one
// step and then in three with Option and the wheel about points near the
// page's top corners and its top edge, each point stays under the pointer:
// a click on the same pasteboard point after each zoom lands on the window
// pixel the wheel turned at. The view stands over the pasteboard beside and
// above the page to do so.
TEST_F(QvhostPasteboard, AWheelZoomNearAPagesTopKeepsThePointUnderThePointer) {
    for (const char* point : {"-290,2", "290,30", "0,2", "-306,1"}) {
        SCOPED_TRACE(point);
        const std::string at = std::string("pasteboard ") + point;
        ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " +
                                              WriteScript("click " + at + "\n"
                                                     "wheel " + at + " 0,-1 option\n"
                                                     "click " + at + "\n"
                                                     "wheel " + at + " 0,1 option\n"
                                                     "wheel " + at + " 0,1 option\n"
                                                     "wheel " + at + " 0,1 option\n"
                                                     "click " + at + "\n") +
                                              " --save " + In("zoomed.json"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const auto points = PressPoints(run.out);
        ASSERT_EQ(points.size(), 3u) << run.out;
        for (size_t i = 1; i < points.size(); ++i) {
            EXPECT_LE(std::abs(points[i].first - points[0].first), 1) << run.out;
            EXPECT_LE(std::abs(points[i].second - points[0].second), 1) << run.out;
        }
        const nlohmann::json saved = ReadJson(In("zoomed.json"));
        ASSERT_FALSE(saved.is_discarded());
        const nlohmann::json& state = saved["workspace"]["layoutWindowState"];
        EXPECT_EQ(state["fit"], 0) << state;
        EXPECT_EQ(state["scale"], nlohmann::json::parse("[1.5, 1.5]")) << "75 %, then three steps in";
        // The file says nothing of the pasteboard: it keeps the default.
        EXPECT_EQ(saved["workspace"]["preferences"], nlohmann::json::object());
    }
}

// A document's own pasteboard margins rule: with none, the view cannot
// stand beside or above the page, and a zoom out moves the point near the
// page's corner.
TEST_F(QvhostPasteboard, WithoutAPasteboardTheZoomCannotKeepThePointNearThePagesCorner) {
    nlohmann::json document = ReadJson(Brochure());
    ASSERT_FALSE(document.is_discarded());
    document["workspace"]["preferences"]["pasteboard"] = {0, 0};
    fs::copy(Samples() / "images", fFolder / "images", fs::copy_options::recursive);
    std::ofstream(In("narrow.qvdoc.json")) << document.dump(1) << "\n";
    const std::string at = "pasteboard -290,2";
    ProgramRun run = qvh::test::RunQvhost("open " + In("narrow.qvdoc.json") + " --play " +
                                          WriteScript("click " + at + "\nwheel " + at + " 0,-1 option\nclick " + at + "\n") +
                                          " --save " + In("saved.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto points = PressPoints(run.out);
    ASSERT_EQ(points.size(), 2u) << run.out;
    EXPECT_GT(std::abs(points[1].first - points[0].first), 1) << run.out;
    EXPECT_GT(std::abs(points[1].second - points[0].second), 1) << run.out;
    // The margins are kept with the document.
    EXPECT_EQ(ReadJson(In("saved.json"))["workspace"]["preferences"]["pasteboard"], nlohmann::json::array({0, 0}));
}

} // namespace
