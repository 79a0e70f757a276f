// Wheel scrolls on the GPU, played through qvhost as a user turns the
// wheel: each step moves the composition and draws the strips it uncovers
// (an L for a diagonal step). After every step the GPU's picture is the
// processor's, byte for byte, at each scale factor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qvhost_e2e_test_support.h"
#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::Picture;
using qvh::test::ProgramRun;

class QvhostGPUWheel : public qvhost_e2e::FolderTest {
protected:
    QvhostGPUWheel() : FolderTest("qv-gpu-wheel") {}
    void SetUp() override {
        FolderTest::SetUp();
        std::filesystem::create_directories(fFolder / "cache");
    }
    ProgramRun Play(const std::string& arguments) {
        return qvh::test::RunQvhost("--plugins " + std::string(QV_TEST_PLUGIN_DIR) + " " + arguments,
                                    "QV_CACHE_FOLDER=" + (fFolder / "cache").string());
    }
};

// Down, down by two, right, a diagonal each way, the larger step, up and to
// the left: strips along each side and the L of a diagonal, whose two
// rectangles meet at the page's borders and across text and pictures.
constexpr const char* kSteps[] = {"450,350 0,-1", "450,350 0,-2",     "450,350 1,0",
                                  "450,350 -2,2", "450,350 2,-2",     "450,350 0,-1 shift",
                                  "200,600 0,2",  "450,350 -1,-1",    "450,350 1,3"};

TEST_F(QvhostGPUWheel, AfterEachWheelStepTheGPUShowsTheProcessorsPicture) {
    struct Case {
        const char* sample;
        const char* more;
        // Where the two may differ: {left, top, right, bottom} in device
        // pixels; empty: nowhere. At 1.5 the view's last device row lies
        // half under the scroll bars' corner: the processor paints the
        // pixels its edge partly covers there, which the OpenGL surface
        // (ending at the view's rounded edge) does not.
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    const Case cases[] = {
        {"newsletter", "--zoom 150"},
        {"newsletter", "--zoom 150 --scale 1.5", 1294, 1026, 1328, 1028},
        {"newsletter", "--zoom 150 --scale 2"},
        {"poster", "--scale 1.5", 1294, 1026, 1328, 1028},
        {"brochure", "--zoom 150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " " + c.more);
        for (const char* unit : {"on", "off"}) {
            std::ofstream script(In(std::string("wheel-") + unit + ".txt"));
            for (size_t i = 0; i < std::size(kSteps); ++i)
                script << "wheel " << kSteps[i] << "\nsnapshot " << In(unit + std::to_string(i) + ".png") << "\n";
            script.close();
            const ProgramRun run = Play("open " + std::string(QV_TEST_SAMPLES_DIR) + "/" + c.sample +
                                        ".qvdoc.json --screen 2560x1440 --size 900x700 " + c.more + " --gpu " + unit +
                                        " --play " + In(std::string("wheel-") + unit + ".txt"));
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            if (std::string(unit) == "on") ASSERT_NE(run.out.find("\ndraw: on the GPU\n"), std::string::npos) << run.out;
        }
        for (size_t i = 0; i < std::size(kSteps); ++i) {
            SCOPED_TRACE(std::string("after wheel ") + kSteps[i]);
            const Picture gpu(In("on" + std::to_string(i) + ".png")), cpu(In("off" + std::to_string(i) + ".png"));
            ASSERT_TRUE(gpu.Ok() && cpu.Ok());
            ASSERT_EQ(gpu.Width(), cpu.Width());
            ASSERT_EQ(gpu.Height(), cpu.Height());
            const qvhost_e2e::Box d = qvhost_e2e::DifferenceBox(gpu, cpu);
            const std::string where = "they differ within [" + std::to_string(d.left) + "," + std::to_string(d.top) +
                                      "," + std::to_string(d.right) + "," + std::to_string(d.bottom) + ")";
            if (c.right == c.left) {
                EXPECT_TRUE(d.Empty()) << where;
            } else if (!d.Empty()) {
                EXPECT_GE(d.left, c.left) << where;
                EXPECT_GE(d.top, c.top) << where;
                EXPECT_LE(d.right, c.right) << where;
                EXPECT_LE(d.bottom, c.bottom) << where;
            }
        }
    }
}

} // namespace
