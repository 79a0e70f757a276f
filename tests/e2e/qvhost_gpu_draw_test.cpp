// The sample documents drawn on the GPU and on the processor, as a user runs
// qvhost: `--gpu on` on a screen large enough for this machine's report
// (Mesa's llvmpipe through EGL) draws through the OpenGL compositor, whose
// pixels are read back into the window; `--gpu off` draws on the processor.
// The PNGs must be the same picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::Picture;
using qvh::test::ProgramRun;

class QvhostGPUDraw : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv-gpu-draw-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        fRoot = pattern;
        fs::create_directories(fRoot / "cache");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(fRoot, ec);
    }
    ProgramRun Qvhost(const std::string& arguments) {
        return qvh::test::RunQvhost("--plugins " + std::string(QV_TEST_PLUGIN_DIR) + " " + arguments,
                                    "QV_CACHE_FOLDER=" + (fRoot / "cache").string());
    }
    static std::string Sample(const std::string& name) {
        return (fs::path(QV_TEST_SAMPLES_DIR) / (name + ".qvdoc.json")).string();
    }
    fs::path fRoot;
};

// Where two pictures differ: the count of pixels, their box and the largest
// difference of a channel.
struct Difference {
    int64_t count = 0;
    int left = 1 << 30, top = 1 << 30, right = 0, bottom = 0;
    int largest = 0;
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const uint32_t p = a.At(x, y), q = b.At(x, y);
            if (p == q) continue;
            ++d.count;
            d.left = std::min(d.left, x), d.top = std::min(d.top, y);
            d.right = std::max(d.right, x + 1), d.bottom = std::max(d.bottom, y + 1);
            for (int shift = 0; shift < 32; shift += 8)
                d.largest = std::max(d.largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return d;
}

TEST_F(QvhostGPUDraw, TheSampleDocumentsDrawnOnTheGPUAreTheProcessorsPictures) {
    struct Case {
        const char* sample;
        const char* more;
        // Where the two may differ: {left, top, right, bottom} in device
        // pixels; empty: nowhere.
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    const Case cases[] = {
        {"brochure", ""},
        {"brochure", "--scale 2 --spread 2"},
        {"newsletter", ""},
        // At 1.25 the view's bottom edge (684 window pixels down, 855 device
        // pixels) runs inside a device row as well: the row under it differs
        // the same way.
        {"newsletter", "--scale 1.25", 0, 855, 1125, 857},
        // At 1.5 the view's last device rows lie half under the scroll
        // bars' corner: the processor paints them grown by a window unit
        // (the pixels the edge only partly covers), the OpenGL surface ends
        // at the view's rounded edge, so in the 34 x 2 pixels of the corner
        // the window's background shows instead of the pasteboard.
        {"newsletter", "--scale 1.5 --zoom 90", 1294, 1026, 1328, 1028},
        {"poster", ""},
        {"poster", "--zoom 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " " + c.more);
        const fs::path gpuPNG = fRoot / "gpu.png", cpuPNG = fRoot / "cpu.png";
        const std::string common =
            "open " + Sample(c.sample) + " --screen 2560x1440 --size 900x700 " + c.more + " --out ";
        ProgramRun gpu = Qvhost(common + gpuPNG.string() + " --gpu on");
        ProgramRun cpu = Qvhost(common + cpuPNG.string() + " --gpu off");
        ASSERT_EQ(gpu.status, 0) << gpu.out << gpu.err;
        ASSERT_EQ(cpu.status, 0) << cpu.out << cpu.err;
        EXPECT_NE(gpu.out.find("\ndraw: on the GPU\n"), std::string::npos) << gpu.out;
        EXPECT_NE(cpu.out.find("\ndraw: on the processor (the GPU preference does not allow it)\n"), std::string::npos)
            << cpu.out;
        Picture a(gpuPNG.string()), b(cpuPNG.string());
        ASSERT_TRUE(a.Ok() && b.Ok());
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        const Difference d = Compare(a, b);
        const std::string where = std::to_string(d.count) + " pixels differ within [" + std::to_string(d.left) + "," +
                                  std::to_string(d.top) + "," + std::to_string(d.right) + "," +
                                  std::to_string(d.bottom) + "), by at most " + std::to_string(d.largest);
        if (c.right == c.left) {
            EXPECT_EQ(d.count, 0) << where;
        } else if (d.count > 0) {
            // Everything outside the box is the same, byte for byte.
            EXPECT_GE(d.left, c.left) << where;
            EXPECT_GE(d.top, c.top) << where;
            EXPECT_LE(d.right, c.right) << where;
            EXPECT_LE(d.bottom, c.bottom) << where;
        }
    }
}

// A marquee dragged out from the empty pasteboard shows while the button is
// down, on the GPU as on the processor: the picture taken mid-drag differs
// from the one before the press exactly where the marquee's outline runs,
// and both ways of drawing give the same picture.
TEST_F(QvhostGPUDraw, AMarqueeInProgressShowsOnTheGPUAsOnTheProcessor) {
    const fs::path doc = fRoot / "marquee.qvdoc.json";
    {
        std::ofstream out(doc);
        out << R"({"format": "quorvane-document", "version": 1, "name": "Marquee",
 "pageSize": [612, 792], "pagesPerSpread": 1, "layers": [{"uid": 11, "name": "Art"}],
 "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
   {"uid": 400, "kind": "rect", "layer": 11, "bounds": [350, 100, 450, 200], "fill": "#8e44ad"}]}]})";
    }
    auto play = [&](const std::string& gpu) {
        const fs::path script = fRoot / ("marquee-" + gpu + ".txt");
        std::ofstream(script) << "snapshot " << (fRoot / ("before-" + gpu + ".png")).string() << "\n"
                              << "down pasteboard 20,60\n"
                                 "move pasteboard 40,80\n"
                                 "move pasteboard 160,250\n"
                              << "snapshot " << (fRoot / ("during-" + gpu + ".png")).string() << "\n"
                              << "up pasteboard 160,250\n";
        return Qvhost("open " + doc.string() + " --screen 2560x1440 --size 900x700 --gpu " + gpu + " --play " +
                      script.string());
    };
    const ProgramRun gpu = play("on"), cpu = play("off");
    ASSERT_EQ(gpu.status, 0) << gpu.out << gpu.err;
    ASSERT_EQ(cpu.status, 0) << cpu.out << cpu.err;
    ASSERT_NE(gpu.out.find("\ndraw: on the GPU\n"), std::string::npos) << gpu.out;
    // The press's window point from the play's report, the pointer's from
    // it at the view's zoom.
    std::smatch press, zoom;
    ASSERT_TRUE(std::regex_search(gpu.out, press, std::regex("line 2: down pasteboard 20,60 \\(window ([0-9]+),([0-9]+)\\)")))
        << gpu.out;
    ASSERT_TRUE(std::regex_search(gpu.out, zoom, std::regex("zoom ([0-9.]+)%"))) << gpu.out;
    const int x0 = std::stoi(press[1].str()), y0 = std::stoi(press[2].str());
    const double z = std::stod(zoom[1].str()) / 100;
    const int x1 = x0 + static_cast<int>((160 - 20) * z), y1 = y0 + static_cast<int>((250 - 60) * z);
    Picture before(((fRoot / "before-on.png")).string()), during((fRoot / "during-on.png").string());
    Picture cpuDuring((fRoot / "during-off.png").string());
    ASSERT_TRUE(before.Ok() && during.Ok() && cpuDuring.Ok());
    const Difference marquee = Compare(before, during);
    ASSERT_GT(marquee.count, 0) << "the marquee shows on the GPU";
    // Snapshots are in device pixels, the report in window units.
    const double scale = double(before.Width()) / 900;
    EXPECT_NEAR(marquee.left, x0 * scale, 3 * scale);
    EXPECT_NEAR(marquee.top, y0 * scale, 3 * scale);
    EXPECT_NEAR(marquee.right, x1 * scale, 3 * scale);
    EXPECT_NEAR(marquee.bottom, y1 * scale, 3 * scale);
    const Difference apart = Compare(during, cpuDuring);
    EXPECT_EQ(apart.count, 0) << apart.count << " pixels differ from the processor's, by at most " << apart.largest;
}

TEST_F(QvhostGPUDraw, OnASmallScreenTheGPUIsNotUsedAndQvhostSaysWhy) {
    ProgramRun run = Qvhost("open " + Sample("brochure") + " --gpu on");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\ndraw: on the processor (the GPU report's judgement does not allow the GPU)\n"),
              std::string::npos)
        << run.out;
}

TEST_F(QvhostGPUDraw, TheOptionWantsOnOrOff) {
    ProgramRun run = Qvhost("open " + Sample("brochure") + " --gpu yes");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "qvhost: --gpu wants on or off, got \"yes\"\n");
}

} // namespace
