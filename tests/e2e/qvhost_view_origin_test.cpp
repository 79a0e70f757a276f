// qvhost open --play in windows of every size: the view's content lies on
// whole pixels, so that a press lands on the point its pixel shows, in a
// view of an odd width or height as in one of an even size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

class QvhostViewOrigin : public qvhost_e2e::FolderTest {
protected:
    QvhostViewOrigin() : FolderTest("qvhost-origin") {}
};

TEST_F(QvhostViewOrigin, AHandleDraggedToAPointEndsThereWhateverTheViewsSize) {
    // The picture's bottom edge (y 436 on the pasteboard and its page),
    // selected and dragged by its middle handle to y 456.3: the press lands
    // on the pixel that holds that point, whose top side is y 456 at 100 %
    // and at 200 %.
    std::ofstream(In("play.txt")) << "click pasteboard 0,436\nwait 600\n"
                                     "down pasteboard 0,436\nmove pasteboard 0,446\n"
                                     "move pasteboard 0,456.3\nup pasteboard 0,456.3\n";
    struct Case {
        const char* size;
        int zoom;
        const char* view;  // the view's size in the window
    };
    const Case cases[] = {
        {"1000x700", 100, "view: 969x669 pixels"}, {"1001x701", 100, "view: 970x670 pixels"},
        {"1000x701", 200, "view: 969x670 pixels"}, {"1001x700", 200, "view: 970x669 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " at " + std::to_string(c.zoom) + "%");
        ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --size " + c.size + " --zoom " +
                                              std::to_string(c.zoom) + " --play " + In("play.txt") + " --save " +
                                              In("saved.json"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_NE(run.out.find(c.view), std::string::npos) << run.out;
        ASSERT_NE(run.out.find("PageItemResizeTracker"), std::string::npos) << run.out;
        std::ifstream in(In("saved.json"));
        const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(saved.is_object());
        const nlohmann::json& picture = saved["spreads"][0]["items"][0];
        ASSERT_EQ(picture["uid"], 110);
        // The bottom edge on the page, whether the resize kept the bounds
        // and added a transform or changed the bounds.
        double d = 1, ty = 0;
        if (picture.contains("transform")) {
            d = picture["transform"][3].get<double>();
            ty = picture["transform"][5].get<double>();
        }
        const double bottom = d * picture["bounds"][3].get<double>() + ty;
        EXPECT_NEAR(bottom, 456.0, 1e-6) << picture.dump();
    }
}

} // namespace
