// qvhost open's rendering options: the window's scale factor, the view's
// zoom and spread, multi-threaded drawing on or off, what the program prints
// about the drawing, and the values it refuses.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

using qvh::test::ProgramRun;

ProgramRun Qvhost(const std::string& arguments) { return qvh::test::RunQvhost(arguments); }

std::string Brochure() {
    return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string();
}

fs::path TempPNG(const std::string& tag) {
    return fs::temp_directory_path() / ("qvhost-render-" + std::to_string(::getpid()) + "-" + tag + ".png");
}

// A PNG read back; empty when it cannot be read.
using qvh::test::Picture;

// The number printed after `label` ("zoom " -> 122.3), NaN when absent.
double NumberAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + label.size(), nullptr);
}

TEST(QvhostRenderOptions, BadValuesAreRefusedBeforeAnythingOpens) {
    struct Case {
        const char* option;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"--scale", "3", "--scale wants 1, 1.25, 1.5 or 2, got \"3\""},
        {"--scale", "0", "--scale wants 1, 1.25, 1.5 or 2"},
        {"--scale", "1.3", "--scale wants 1, 1.25, 1.5 or 2"},
        {"--scale", "2x", "--scale wants 1, 1.25, 1.5 or 2"},
        {"--scale", "-1", "--scale wants 1, 1.25, 1.5 or 2"},
        {"--zoom", "4", "--zoom wants a percentage 5 to 4000, got \"4\""},
        {"--zoom", "4001", "--zoom wants a percentage 5 to 4000"},
        {"--zoom", "abc", "--zoom wants a percentage 5 to 4000"},
        {"--zoom", "nan", "--zoom wants a percentage 5 to 4000"},
        {"--zoom", "-100", "--zoom wants a percentage 5 to 4000"},
        {"--spread", "0", "--spread wants a spread number counted from 1, got \"0\""},
        {"--spread", "-2", "--spread wants a spread number counted from 1"},
        {"--spread", "1.5", "--spread wants a spread number counted from 1"},
        {"--spread", "two", "--spread wants a spread number counted from 1"},
        {"--mt", "yes", "--mt wants on or off, got \"yes\""},
        {"--mt", "ON", "--mt wants on or off"},
        {"--mt", "", "--mt wants on or off"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Qvhost("open " + Brochure() + " " + c.option + " '" + c.value + "'");
        EXPECT_EQ(run.status, 2) << c.option << " " << c.value;
        EXPECT_NE(run.err.find(std::string("qvhost: ") + c.message), std::string::npos)
            << c.option << " " << c.value << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.option << " " << c.value;
    }
    // An option without its value says what it wants.
    for (const char* option : {"--scale", "--zoom", "--spread", "--mt"}) {
        ProgramRun run = Qvhost("open " + Brochure() + " " + option);
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_EQ(run.err.rfind(std::string("qvhost: ") + option + " wants ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(", got nothing\n"), std::string::npos) << run.err;
    }
}

TEST(QvhostRenderOptions, ASpreadTheDocumentDoesNotHaveIsRefusedAndNoWindowOpens) {
    ProgramRun run = Qvhost("open " + Brochure() + " --spread 4");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "qvhost: --spread 4: Brochure has 3 spreads\n");
    EXPECT_NE(run.out.find("Brochure: 3 spreads"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("window:"), std::string::npos) << run.out;
}

TEST(QvhostRenderOptions, TheViewShowsTheSpreadAskedForFittedIntoTheView) {
    struct Case {
        int spread;
        const char* shows;
        double zoom;
    };
    // A window of 1000 x 1000 has a view of 969 x 969 pixels. Spread 1 is
    // one page, 612 x 792 points, and fits by its height; spreads 2 and 3
    // are two pages, 1224 x 792, and fit by their width.
    const Case cases[] = {{1, "view: spread 1, page 1\n", 969.0 / 792.0 * 100.0},
                          {2, "view: spread 2, page ", 969.0 / 1224.0 * 100.0},
                          {3, "view: spread 3, page ", 969.0 / 1224.0 * 100.0}};
    for (const Case& c : cases) {
        ProgramRun run = Qvhost("open " + Brochure() + " --size 1000x1000 --spread " + std::to_string(c.spread));
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("view: 969x969 pixels"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.shows), std::string::npos) << run.out;
        EXPECT_NEAR(NumberAfter(run.out, "zoom "), c.zoom, 0.06) << run.out;
        EXPECT_EQ(run.err, "") << c.spread;
    }
}

TEST(QvhostRenderOptions, TheViewIsZoomedAboutItsCentreAndTheTitleSaysSo) {
    // Alone the zoom keeps the spread the window opened on; with a spread
    // the view is centred on that spread at the zoom given.
    struct Case {
        const char* arguments;
        const char* title;
        double zoom;
        const char* shows;
    };
    const Case cases[] = {
        {"--zoom 200", "window: \"Brochure @ 200%\"\n", 200.0, "view: spread 1, page 1\n"},
        {"--zoom 37.5", "window: \"Brochure @ 38%\"\n", 37.5, "view: spread 1, page 1\n"},
        {"--spread 3 --zoom 50", "window: \"Brochure @ 50%\"\n", 50.0, "view: spread 3, page "},
    };
    for (const Case& c : cases) {
        ProgramRun run = Qvhost("open " + Brochure() + " --size 1600x1000 " + c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << run.out << run.err;
        EXPECT_NE(run.out.find(c.title), std::string::npos) << c.arguments << "\n" << run.out;
        EXPECT_NEAR(NumberAfter(run.out, "zoom "), c.zoom, 0.05) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.shows), std::string::npos) << c.arguments << "\n" << run.out;
    }
}

TEST(QvhostRenderOptions, AScaledWindowWritesItsDevicePixels) {
    const fs::path png = TempPNG("scale");
    ProgramRun run = Qvhost("open " + Brochure() + " --size 400x300 --scale 2 --out " + png.string());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("draw: scale 2, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("qvhost: wrote " + png.string() + " (800x600 pixels)"), std::string::npos) << run.out;
    Picture picture(png);
    ASSERT_TRUE(picture.Ok());
    EXPECT_EQ(picture.Width(), 800);
    EXPECT_EQ(picture.Height(), 600);
    fs::remove(png);
}

TEST(QvhostRenderOptions, ThePathAndThreadsOfTheDrawingArePrinted) {
    // Off: one thread, whichever path the renderer takes. On: the cached
    // path's playback runs on the draw workers; the simple path stays on one
    // thread.
    ProgramRun off = Qvhost("open " + Brochure() + " --mt off");
    EXPECT_EQ(off.status, 0) << off.out << off.err;
    EXPECT_TRUE(std::regex_search(off.out, std::regex("\ndraw: scale 1, (cached|simple) path, 1 thread\n"))) << off.out;

    ProgramRun on = Qvhost("open " + Brochure() + " --mt on");
    EXPECT_EQ(on.status, 0) << on.out << on.err;
    EXPECT_TRUE(std::regex_search(on.out, std::regex("\ndraw: scale 1, (simple path, 1 thread|cached path, "
                                                     "([2-9]|[1-9][0-9]+) threads \\([1-9][0-9]* workers?\\))\n")))
        << on.out;
}

TEST(QvhostRenderOptions, MultiThreadedDrawingShowsTheSamePixels) {
    // Whatever path and however many bands: the window shows the same
    // picture, here at a fractional scale factor, zoomed onto a spread
    // with text, a group and a path.
    const fs::path one = TempPNG("mt-off"), many = TempPNG("mt-on");
    const std::string common = "open " + Brochure() + " --size 900x700 --scale 1.5 --spread 2 --zoom 90 --out ";
    ProgramRun off = Qvhost(common + one.string() + " --mt off");
    ProgramRun on = Qvhost(common + many.string() + " --mt on");
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(on.status, 0) << on.err;
    Picture a(one), b(many);
    ASSERT_TRUE(a.Ok() && b.Ok());
    ASSERT_EQ(a.Width(), 1350);
    ASSERT_EQ(b.Width(), a.Width());
    ASSERT_EQ(b.Height(), a.Height());
    EXPECT_EQ(a.Differences(b), 0);
    fs::remove(one);
    fs::remove(many);
}

TEST(QvhostRenderOptions, DrawingTheViewAgainShowsTheSamePixels) {
    // The window opens fitted to spread 1's page; --spread 1 fits the same
    // one-page spread again, at the same zoom and centre, so the view is
    // drawn a second time (from what its first drawing kept, where the path
    // keeps anything) and must show what it showed the first time.
    const fs::path once = TempPNG("once"), twice = TempPNG("twice");
    for (const char* mt : {"off", "on"}) {
        ProgramRun first = Qvhost("open " + Brochure() + " --size 1600x1000 --mt " + mt + " --out " + once.string());
        ProgramRun again =
            Qvhost("open " + Brochure() + " --size 1600x1000 --spread 1 --mt " + mt + " --out " + twice.string());
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_NE(again.out.find("view: 1569x969 pixels, zoom 122.3%, centre (0.0, 396.0)\n"), std::string::npos)
            << again.out;
        Picture a(once), b(twice);
        ASSERT_TRUE(a.Ok() && b.Ok());
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        EXPECT_EQ(a.Differences(b), 0) << "--mt " << mt;
    }
    fs::remove(once);
    fs::remove(twice);
}

// --timings prints where the time went, and its drawing of the whole view
// again changes no pixel of what --out writes.
TEST(QvhostRenderOptions, TimingsSayWhereTheTimeGoesAndChangeNoPixel) {
    const fs::path plain = TempPNG("plain"), timed = TempPNG("timed");
    const std::string common = "open " + Brochure() + " --size 800x600 --spread 2 --out ";
    ProgramRun without = Qvhost(common + plain.string());
    ProgramRun with = Qvhost(common + timed.string() + " --timings");
    EXPECT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(without.out.find("timings:"), std::string::npos) << without.out;
    const std::string ms = " [0-9]+\\.[0-9] ms";
    EXPECT_TRUE(std::regex_search(with.out, std::regex("\ntimings: opening and first paint" + ms +
                                                       ", drawing the whole view" + ms + ", writing the PNG" + ms +
                                                       "\n")))
        << with.out;
    Picture a(plain), b(timed);
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_EQ(a.Differences(b), 0);
    fs::remove(plain);
    fs::remove(timed);

    ProgramRun noPicture = Qvhost("open " + Brochure() + " --timings");
    EXPECT_EQ(noPicture.status, 0) << noPicture.err;
    EXPECT_TRUE(std::regex_search(noPicture.out, std::regex("\ntimings: opening and first paint" + ms +
                                                            ", drawing the whole view" + ms + "\n")))
        << noPicture.out;

    // Played input: each line's time and the frames it caused, after the
    // line's own report (a selection shown or taken away is painted); without
    // --timings nothing of it is printed.
    const fs::path script = fs::temp_directory_path() / ("qv-timings-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "menu Edit \"Select All\"\nwait 10\nmenu Edit \"Deselect All\"\n";
    ProgramRun played = Qvhost("open " + Brochure() + " --play " + script.string() + " --timings");
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_TRUE(std::regex_search(
        played.out, std::regex("\nplay: line 1: menu \"Edit\" \"Select All\": done\ntimings: line 1: menu \"Edit\" "
                               "\"Select All\"" + ms + ", [1-9][0-9]* frames?\n")))
        << played.out;
    EXPECT_TRUE(std::regex_search(played.out, std::regex("\ntimings: line 2: wait 10" + ms + ", [0-9]+ frames?\n")))
        << played.out;
    EXPECT_TRUE(std::regex_search(played.out, std::regex("\ntimings: line 3: menu \"Edit\" \"Deselect All\"" + ms +
                                                         ", [1-9][0-9]* frames?\n")))
        << played.out;
    ProgramRun quiet = Qvhost("open " + Brochure() + " --play " + script.string());
    EXPECT_EQ(quiet.out.find("timings:"), std::string::npos) << quiet.out;
    fs::remove(script);

    ProgramRun load = Qvhost("load --timings");
    EXPECT_EQ(load.status, 2);
    EXPECT_NE(load.err.find("qvhost: --timings is an option of open, not of load"), std::string::npos) << load.err;
}

} // namespace
