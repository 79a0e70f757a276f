// Resizing by a handle, played as a person plays it into qvhost: a click
// selects the rectangle, a drag on its right bottom handle (with the mouse
// held still on the way, so the document shows each step) resizes it, and
// the saved document, the trackers each press started and the snapshots
// show what it did. Escape during a second drag leaves the saved document
// as the first drag made it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

// One 200 x 100 rectangle on a one-page spread; the page lies from -306 to
// 306 on the pasteboard, the rectangle from (-206, 100) to (-6, 200).
constexpr const char* kDocument = R"({
  "format": "quorvane-document",
  "version": 1,
  "name": "Resize",
  "pageSize": [612, 792],
  "pagesPerSpread": 1,
  "activeLayer": 10,
  "layers": [ { "uid": 10, "name": "Layer 1" } ],
  "spreads": [
    { "uid": 100,
      "pages": [ { "uid": 101 } ],
      "items": [
        { "uid": 110, "kind": "rect", "layer": 10, "bounds": [100, 100, 300, 200], "fill": "#d03020",
          "stroke": { "color": "#101010", "weight": 2 } }
      ] }
  ]
})";

class ResizePlay : public ::testing::Test {
protected:
    void SetUp() override {
        fFolder = fs::temp_directory_path() / ("qvhost-resize-play-" + std::to_string(::getpid()));
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        std::ofstream(In("resize.qvdoc.json")) << kDocument;
    }
    void TearDown() override { fs::remove_all(fFolder); }
    std::string In(const std::string& name) const { return (fFolder / name).string(); }
    std::string Script(const std::string& text) {
        std::ofstream(In("play.txt")) << text;
        return In("play.txt");
    }
    // The saved rectangle's bounds on its spread, through its transform.
    static std::vector<double> SavedBounds(const std::string& path) {
        std::ifstream in(path);
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& item : doc["spreads"][0]["items"]) {
            if (item["uid"] != 110) continue;
            const auto b = item["bounds"];
            double m[6] = {1, 0, 0, 1, 0, 0};
            if (item.contains("transform"))
                for (int i = 0; i < 6; ++i) m[i] = item["transform"][i];
            const double x0 = b[0], y0 = b[1], x1 = b[2], y1 = b[3];
            auto px = [&](double x, double y) { return m[0] * x + m[2] * y + m[4]; };
            auto py = [&](double x, double y) { return m[1] * x + m[3] * y + m[5]; };
            return {std::min(px(x0, y0), px(x1, y1)), std::min(py(x0, y0), py(x1, y1)), std::max(px(x0, y0), px(x1, y1)),
                    std::max(py(x0, y0), py(x1, y1))};
        }
        return {};
    }
    fs::path fFolder;
};

TEST_F(ResizePlay, AClickSelectsAndADragOnTheHandleResizesTheSavedDocument) {
    const std::string script = Script(
        "click pasteboard -106,150\n"
        "wait 600\n"
        "snapshot " + In("selected.png") + "\n"
        "down pasteboard -6,200\n"
        "move pasteboard 10,215\n"
        "wait 600\n"
        "move pasteboard 44,240\n"
        "snapshot " + In("dragging.png") + "\n"
        "up pasteboard 44,240\n"
        "wait 600\n"
        "down pasteboard 44,240\n"
        "move pasteboard 100,300\n"
        "key escape\n"
        "up pasteboard 100,300\n"
        "snapshot " + In("after.png") + "\n");
    qvh::test::ProgramRun run = qvh::test::RunQvhost("open " + In("resize.qvdoc.json") + " --play " + script +
                                                     " --save " + In("saved.qvdoc.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("PageItemResizeTracker"), std::string::npos) << run.out;
    const std::vector<double> bounds = SavedBounds(In("saved.qvdoc.json"));
    ASSERT_EQ(bounds.size(), 4u);
    EXPECT_NEAR(bounds[0], 100, 1e-6);
    EXPECT_NEAR(bounds[1], 100, 1e-6);
    // The left top of the window pixel the pointer fell on: at most one
    // window pixel (100 / zoom points) up and left of the point asked for.
    const size_t zoomAt = run.out.find("zoom ");
    ASSERT_NE(zoomAt, std::string::npos) << run.out;
    const double pixel = 100.0 / std::stod(run.out.substr(zoomAt + 5));
    EXPECT_LE(bounds[2], 350 + 1e-6);
    EXPECT_GT(bounds[2], 350 - pixel);
    EXPECT_LE(bounds[3], 240 + 1e-6);
    EXPECT_GT(bounds[3], 240 - pixel);
    for (const char* picture : {"selected.png", "dragging.png", "after.png"}) {
        qvh::test::Picture p(In(picture));
        EXPECT_TRUE(p.Ok()) << picture;
    }
}

// A box handle of the rectangle, on the pasteboard, and the step that moves
// it 20 points outwards.
struct HandleDrag {
    const char* name;
    int x, y;    // the handle
    int dx, dy;  // one step outwards
};
constexpr HandleDrag kTopMiddle{"top middle", -106, 100, 0, -20};
constexpr HandleDrag kLeftMiddle{"left middle", -206, 150, -20, 0};

std::string At(int x, int y) { return "pasteboard " + std::to_string(x) + "," + std::to_string(y) + "\n"; }

// A click on the rectangle's middle, then a press-drag-release from each
// handle, 40 points outwards in two steps.
std::string ClickThenDrag(const std::vector<HandleDrag>& handles) {
    std::string script = "click pasteboard -106,150\nwait 600\n";
    for (const HandleDrag& h : handles)
        script += "down " + At(h.x, h.y) + "move " + At(h.x + h.dx, h.y + h.dy) + "move " +
                  At(h.x + 2 * h.dx, h.y + 2 * h.dy) + "up " + At(h.x + 2 * h.dx, h.y + 2 * h.dy) + "wait 600\n";
    return script;
}

TEST_F(ResizePlay, InTouchModeTheTopAndLeftMiddleHandlesResizeLikeTheOthers) {
    // Each handle is pressed as it stands after the drags before it: the
    // left middle one after the top grew 40 points is 20 points higher.
    const HandleDrag leftAfterTop{"left middle", -206, 130, -20, 0};
    const struct {
        const char* name;
        std::string script;
        std::vector<double> expected;
    } cases[] = {
        {"top middle", ClickThenDrag({kTopMiddle}), {100, 60, 300, 200}},
        {"left middle", ClickThenDrag({kLeftMiddle}), {60, 100, 300, 200}},
        {"top middle, then left middle", ClickThenDrag({kTopMiddle, leftAfterTop}), {60, 60, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvh::test::ProgramRun run = qvh::test::RunQvhost("open " + In("resize.qvdoc.json") + " --touch on --play " +
                                                         Script(c.script) + " --save " + In("saved.qvdoc.json"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("PageItemResizeTracker"), std::string::npos) << run.out;
        const std::vector<double> bounds = SavedBounds(In("saved.qvdoc.json"));
        ASSERT_EQ(bounds.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(bounds[i], c.expected[i], 1.0) << "side " << i;
    }
}

} // namespace
