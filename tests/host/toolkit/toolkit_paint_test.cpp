// Painting a window through its node tree onto the headless surface: the
// paint phase of the event loop, invalid areas from widgets, scale factors,
// hidden widgets, the drawer's state, and PNG screenshots.
#include <sys/stat.h>
#include <unistd.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/document_file.h"
#include "runtime/event_loop.h"
#include "src/files/png_file.h"
#include "session/application.h"
#include "toolkit_test_support.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

using namespace toolkit_test;
using qelui::ui::UI_Window;

// Expected pixels are 0xAARRGGBB with full alpha, while a widget's colour is 0xRRGGBB without one:
// a PaintWidget coloured 0xFF0000 reads back as 0xFFFF0000.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kPanelGrey = 0xFFE8E8E8;

// Holds a panel of 100 by 80 with two overlapping children. Red covers (10,10) to (30,30) and blue
// (20,20) to (50,40), so they share the square from (20,20) to (30,30). The pixels the tests probe
// follow from these numbers. Each test makes its own window as a local, which is gone before the
// views held here are released.
class ToolkitPaintTest : public ToolkitTest {
protected:
    void SetUp() override {
        // Has to come first: it defines the bosses from which NewView creates the widgets.
        ToolkitTest::SetUp();
        panel = NewView(kHostToolkitPanelBoss);
        red = NewView(kPaintWidgetBoss);
        blue = NewView(kPaintWidgetBoss);
        ASSERT_TRUE(panel && red && blue);
        // Red is left at PaintWidget's default colour, 0xFF0000.
        As<PaintWidget>(blue.get())->color = 0x0000FF;
        panel->SetFrame({0, 0, 100, 80}, 0);
        Add(panel.get(), red.get(), {10, 10, 30, 30});
        // Added after red and so drawn after it; the tests rely on blue winning where the two
        // overlap.
        Add(panel.get(), blue.get(), {20, 20, 50, 40});
    }
    InterfacePtr<IControlView> panel, red, blue;
};

TEST_F(ToolkitPaintTest, PaintPhaseDrawsChildrenInOrderOverTheirPanel) {
    UI_Window window(100, 80);
    window.SetContentView(panel.get());
    // Setting the content is enough to make the window invalid; nothing here calls Invalidate.
    EXPECT_TRUE(window.HasInvalidArea());
    host().GetEventLoop().RunUntilIdle();
    EXPECT_FALSE(window.HasInvalidArea());
    EXPECT_EQ(window.GetPaintCount(), 1);
    // The points in turn: outside both children, in red alone, in the shared square, in blue
    // alone, and outside both again.
    EXPECT_EQ(window.GetPixel(5, 5), kPanelGrey);
    EXPECT_EQ(window.GetPixel(12, 12), kRed);
    EXPECT_EQ(window.GetPixel(25, 25), kBlue);  // the later child is drawn over the earlier
    EXPECT_EQ(window.GetPixel(45, 35), kBlue);
    EXPECT_EQ(window.GetPixel(60, 60), kPanelGrey);
    // Nothing invalid: the next turn paints nothing.
    host().GetEventLoop().RunUntilIdle();
    EXPECT_EQ(window.GetPaintCount(), 1);
}

TEST_F(ToolkitPaintTest, WidgetInvalidationReachesTheWindowAndRepaintsOnlyThatArea) {
    UI_Window window(100, 80);
    window.SetContentView(panel.get());
    // Uses up the invalid area that setting the content left, so that the region copied below
    // comes from the red widget alone.
    window.Paint();
    auto* r = As<PaintWidget>(red.get());
    auto* b = As<PaintWidget>(blue.get());
    // Counted after the first paint, so the + 1 below stands for the second paint alone.
    const int redDraws = r->draws, blueDraws = b->draws;
    r->color = 0x00FF00;
    red->InvalidateRect(nullptr);
    // The region is a copy that belongs to the caller, hence the DeleteObject. A null rectangle
    // invalidated the whole widget, so the box is red's frame in window coordinates.
    HRGN invalid = window.CopyInvalidRegion();
    RECT box{};
    GetRgnBox(invalid, &box);
    DeleteObject(invalid);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 30);
    host().GetEventLoop().RunUntilIdle();
    EXPECT_EQ(window.GetPixel(12, 12), 0xFF00FF00u);
    EXPECT_EQ(window.GetPixel(25, 25), kBlue);  // repainted over the new green too
    EXPECT_EQ(r->draws, redDraws + 1);
    EXPECT_EQ(b->draws, blueDraws + 1);  // it overlaps the area
    // The drawer's clip in the red widget's space is the invalid area.
    ASSERT_FALSE(r->clips.empty());
    // IntRect holds left, top, width and height: the invalid area (10,10) to (30,30), seen from
    // red's own origin, is {0, 0, 20, 20}.
    EXPECT_EQ(r->clips.back(), (inkloom::IntRect{0, 0, 20, 20}));
}

TEST_F(ToolkitPaintTest, HiddenWidgetIsNotDrawnAndShowingItRepaints) {
    UI_Window window(100, 80);
    window.SetContentView(panel.get());
    // Hidden before the first paint, so the shared square shows red and the rest of blue's frame
    // shows the panel.
    blue->Hide();
    window.Paint();
    EXPECT_EQ(window.GetPixel(25, 25), kRed);
    EXPECT_EQ(window.GetPixel(45, 35), kPanelGrey);
    blue->Show(1);
    EXPECT_TRUE(window.HasInvalidArea());
    window.Paint();
    EXPECT_EQ(window.GetPixel(45, 35), kBlue);
}

TEST_F(ToolkitPaintTest, ScaleFactorSizesTheSurfaceAndScalesThePaint) {
    UI_Window window(100, 80);
    ASSERT_TRUE(window.SetScaleFactor(2.0f));
    window.SetContentView(panel.get());
    window.Paint();
    EXPECT_EQ(window.GetPixelWidth(), 200);
    EXPECT_EQ(window.GetPixelHeight(), 160);
    // Red's left edge at 10 falls on device pixel 20, so 21 is inside and 19 is still panel. Blue
    // ends at (50,40), which is device (100,80), so (99,79) is its last pixel.
    EXPECT_EQ(window.GetPixel(21, 21), kRed);   // window (10.5, 10.5)
    EXPECT_EQ(window.GetPixel(19, 19), kPanelGrey);
    EXPECT_EQ(window.GetPixel(99, 79), kBlue);  // window (49.5, 39.5)
    EXPECT_FLOAT_EQ(QV::os_utils::GetViewScaleFactorReal(red.get()), 2.0f);
    EXPECT_FLOAT_EQ(QV::os_utils::GetEffectiveScaleFactor(red.get()), 2.0f);
}

TEST_F(ToolkitPaintTest, OnlySupportedScaleFactorsAreAccepted) {
    UI_Window window(10, 10);
    // The order matters: 2.0 is accepted last, and it is the factor each refused value below must
    // leave in place.
    for (float f : {1.0f, 1.25f, 1.5f, 2.0f}) EXPECT_TRUE(window.SetScaleFactor(f)) << f;
    for (float f : {0.0f, 0.5f, 1.1f, 3.0f, -1.0f}) {
        EXPECT_FALSE(window.SetScaleFactor(f)) << f;
        EXPECT_FLOAT_EQ(window.GetScaleFactor(), 2.0f);
    }
    // A view in no window has the default factor.
    EXPECT_FLOAT_EQ(QV::os_utils::GetViewScaleFactorReal(red.get()), UI_Window::GetDefaultScaleFactor());
    EXPECT_FLOAT_EQ(QV::os_utils::GetViewScaleFactorReal(nullptr), 1.0f);
}

TEST_F(ToolkitPaintTest, UpdateRectsAreDevicePixelsOfTheInvalidArea) {
    UI_Window window(100, 80);
    window.SetScaleFactor(1.5f);
    window.SetContentView(panel.get());
    // Empties the invalid area first; otherwise the update rectangle would cover the whole window
    // and not just r.
    window.Paint();
    RECT r{3, 3, 5, 5};
    window.Invalidate(&r);
    // A node that records the update rectangles it is painted with.
    struct Probe : qelui::ui::UI_Node {
        // The rectangles are copied while the node is being drawn, because they are asked of the
        // surface of the drawer in use for that paint.
        void UI_Draw(inkloom::Inkloom* drawer) override { rects = drawer->GetSurface()->GetUpdateRects(); }
        std::vector<inkloom::IntRect> rects;
    };
    auto* probe = new Probe;
    // The node covers the whole window, so the small invalid area lies inside it and the paint
    // reaches it.
    probe->UI_SetLocalRect({0, 0, 100, 80});
    window.GetRootNode()->UI_AddChild(probe);
    window.Paint();
    ASSERT_EQ(probe->rects.size(), 1u);
    // In full: 3 * 1.5 = 4.5 goes down to 4 and 5 * 1.5 = 7.5 goes up to 8, which makes a width
    // and height of 8 - 4 = 4. Rounding outward keeps partly covered pixels in the update.
    EXPECT_EQ(probe->rects[0], (inkloom::IntRect{4, 4, 4, 4}));  // floor(4.5), ceil(7.5)
    // The window is still alive here, so the probe leaves its tree before the test gives up its
    // own reference.
    probe->UI_RemoveFromParent();
    probe->ReleaseRefCount();
}

TEST_F(ToolkitPaintTest, WidgetsLeavingThePanelLeaveTheNodeTree) {
    UI_Window window(100, 80);
    window.SetContentView(panel.get());
    window.Paint();
    auto* hosted = As<QLHostedWidgetView>(panel.get());
    ASSERT_EQ(hosted->Get_UI_Node()->UI_GetChildCount(), 2);
    InterfacePtr<IPanelControlData> data(panel.get(), IID_IPANELCONTROLDATA);
    data->RemoveWidget(red.get());
    // The node count is read after a full repaint, so the test leaves open whether the node goes
    // at the removal or during the paint.
    window.Invalidate(nullptr);
    window.Paint();
    EXPECT_EQ(hosted->Get_UI_Node()->UI_GetChildCount(), 1);
    EXPECT_EQ(window.GetPixel(12, 12), kPanelGrey);
}

TEST_F(ToolkitPaintTest, ResizingTheWindowLaysOutBoundChildren) {
    // A bound edge keeps its distance to the same edge of the panel. Blue has no left binding, so
    // it keeps its width and moves; red is bound on all sides, so it stretches.
    As<QLHostedWidgetView>(blue.get())->SetFrameBinding(kBindRight | kBindTop | kBindBottom);
    As<QLHostedWidgetView>(red.get())->SetFrameBinding(kBindAll);
    UI_Window window(100, 80);
    window.SetContentView(panel.get());
    // The window grows by 50 and 20. Blue goes from (20,20)-(50,40) to (70,20)-(100,60), and red's
    // right and bottom edges go from 30 and 30 to 80 and 50.
    window.SetSize(150, 100);
    EXPECT_EQ(panel->GetFrame(), (ZQRect{0, 0, 150, 100}));
    EXPECT_EQ(blue->GetFrame(), (ZQRect{70, 20, 100, 60}));  // moved right, stretched down
    EXPECT_EQ(red->GetFrame(), (ZQRect{10, 10, 80, 50}));
    window.Paint();
    // This point is in blue only if it has both moved and stretched, and it lies below red's new
    // bottom edge at 50.
    EXPECT_EQ(window.GetPixel(72, 58), kBlue);
}

using qvh::test::ArgbPixels;

// The colour type in a PNG file's header (the byte after the bit depth of
// the IHDR chunk, which a PNG starts with), or -1.
int ColorType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // 26 bytes reach just to the colour type: 8 of signature, 4 of chunk length, the type "IHDR"
    // at 12, width at 16, height at 20, bit depth at 24 and colour type at 25. A shorter file
    // fails the read and gives -1.
    unsigned char head[26] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return -1;
    if (std::memcmp(head + 12, "IHDR", 4) != 0) return -1;
    return head[25];
}

// A picture is written fast, and is still a standard PNG that decodes to
// exactly the pixels cairo's own writer would have written: RGB when every
// pixel is opaque, else straight (not premultiplied) RGBA.
TEST(PNGWriting, ThePictureDecodesToThePixelsCairosOwnWriterGives) {
    struct Case {
        const char* name;
        double alpha;
        int colorType;
    };
    // Colour type 2 is RGB and 6 is RGBA. A wholly clear picture is not opaque, so it too has to
    // keep its alpha channel.
    const Case cases[] = {{"Opaque", 1.0, 2},
                          {"Translucent", 0.35, 6},
                          {"Clear", 0.0, 6}};
    for (const Case& c : cases) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 97, 61);
        cairo_t* cr = cairo_create(surface);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 97, 61);
        cairo_pattern_add_color_stop_rgba(gradient, 0, 0.9, 0.2, 0.1, c.alpha);
        cairo_pattern_add_color_stop_rgba(gradient, 1, 0.1, 0.4, 0.8, c.alpha);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        // The disc is blended over the gradient. In the opaque case alpha stays 0.8 + 1 * 0.2 = 1,
        // so RGB is still expected; in the translucent case it becomes 0.28 + 0.35 * 0.72 = 0.532
        // inside the disc and stays 0.35 outside. Its smoothed edge adds values in between.
        cairo_arc(cr, 40.3, 30.7, 19.2, 0, 6.283);
        cairo_set_source_rgba(cr, 0.2, 0.8, 0.3, c.alpha * 0.8);
        cairo_fill(cr);
        cairo_destroy(cr);
        // The process id keeps test processes running side by side from writing each other's
        // files.
        const std::string ours = ::testing::TempDir() + "png_ours_" + std::to_string(::getpid()) + ".png";
        const std::string cairos = ::testing::TempDir() + "png_cairo_" + std::to_string(::getpid()) + ".png";
        FILE* file = std::fopen(ours.c_str(), "wb");
        ASSERT_TRUE(file);
        std::string why;
        EXPECT_TRUE(qvh::detail::WritePNGFile(surface, file, &why)) << c.name << ": " << why;
        // Closed before the file is read back, since buffered bytes may not have reached it until
        // then.
        std::fclose(file);
        ASSERT_EQ(cairo_surface_write_to_png(surface, cairos.c_str()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(ColorType(ours), c.colorType) << c.name;
        cairo_surface_t* a = cairo_image_surface_create_from_png(ours.c_str());
        cairo_surface_t* b = cairo_image_surface_create_from_png(cairos.c_str());
        ASSERT_EQ(cairo_surface_status(a), CAIRO_STATUS_SUCCESS) << c.name;
        // Decoded pixels are compared and not the files' bytes, which may differ in compression
        // and colour type for the same picture.
        EXPECT_EQ(ArgbPixels(a), ArgbPixels(b)) << c.name;
        cairo_surface_destroy(a);
        cairo_surface_destroy(b);
        cairo_surface_destroy(surface);
        std::remove(ours.c_str());
        std::remove(cairos.c_str());
    }
}

TEST_F(ToolkitPaintTest, ScreenshotWritesAPngOfTheSurface) {
    // Smaller than the panel of 100 by 80: the picture takes its size from the window, not from
    // the content.
    UI_Window window(64, 48);
    window.SetContentView(panel.get());
    window.Paint();
    const std::string path =
        ::testing::TempDir() + "toolkit_shot_" + std::to_string(::getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(qelui::ui::Screenshot(window, path, &error)) << error;
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 64);
    EXPECT_EQ(cairo_image_surface_get_height(read), 48);
    EXPECT_EQ(ArgbPixels(read), ArgbPixels(window.GetSurface())) << "the picture is the window's pixels";
    cairo_surface_destroy(read);
    std::remove(path.c_str());
    EXPECT_FALSE(qelui::ui::Screenshot(window, "/nonexistent-dir/x.png", &error));
    EXPECT_EQ(error, "opening its folder /nonexistent-dir: No such file or directory")
        << "the step and the system's reason, without the path the caller names";
}

TEST_F(ToolkitPaintTest, AScreenshotIsWrittenWholeOrNotAtAllAndOnlyAsARegularFile) {
    UI_Window window(64, 48);
    window.SetContentView(panel.get());
    window.Paint();
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("toolkit_shots_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, as the entries are
    // counted below.
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto text = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string error;
    // A picture that cannot be finished leaves the file at the name as it was.
    const fs::path old = folder / "old.png";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the screenshot tries to replace it.
    std::ofstream(old) << "the picture before";
    {
        // Makes the rename step fail with EXDEV for the length of this block. The fault has to end
        // with it, because a later screenshot in this test must succeed.
        qvh::test::ScopedSaveFault fault(qvh::test::SaveStep::kRename, EXDEV);
        EXPECT_FALSE(qelui::ui::Screenshot(window, old.string(), &error));
    }
    EXPECT_EQ(error, "replacing the old file: Invalid cross-device link");
    EXPECT_EQ(text(old), "the picture before");
    // Counted before the pipe and the link are made, so old.png must be the one entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no file left over";
    // A named pipe is not written (it would block until someone read it).
    const fs::path pipe = folder / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(qelui::ui::Screenshot(window, pipe.string(), &error));
    EXPECT_EQ(error, "it is not a regular file");
    // Through a symbolic link the file it names gets the picture; the link stays.
    const fs::path link = folder / "link.png";
    // The target is relative and resolves against the link's own folder, so it names the old.png
    // above.
    fs::create_symlink("old.png", link);
    ASSERT_TRUE(qelui::ui::Screenshot(window, link.string(), &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    // A PNG begins with one byte that is not text, followed by the letters PNG. Until this
    // screenshot the file still held the old text.
    EXPECT_EQ(text(old).substr(1, 3), "PNG");
    fs::remove_all(folder);
}

TEST_F(ToolkitPaintTest, HeldScreenUpdatesDropInvalidations) {
    UI_Window window(100, 80);
    window.SetContentView(panel.get());
    window.Paint();
    // The hold is set on the application and not on this window, so the test has to lift it again.
    qvh::Application::SetScreenUpdatesHeld(true);
    red->InvalidateRect(nullptr);
    EXPECT_FALSE(window.HasInvalidArea());
    qvh::Application::SetScreenUpdatesHeld(false);
    // The invalidation made during the hold was dropped, not kept for later, so a fresh one is
    // needed after it.
    red->InvalidateRect(nullptr);
    EXPECT_TRUE(window.HasInvalidArea());
}

TEST_F(ToolkitPaintTest, ImmediateForceRedrawPaintsAtOnce) {
    UI_Window window(100, 80);
    window.SetContentView(panel.get());
    window.Paint();
    As<PaintWidget>(red.get())->color = 0x00FF00;
    // Neither Paint nor the event loop runs after this; the second argument, 1, makes the redraw
    // happen inside the call.
    red->ForceRedraw(nullptr, 1);
    EXPECT_FALSE(window.HasInvalidArea());
    EXPECT_EQ(window.GetPixel(12, 12), 0xFF00FF00u);
}

TEST_F(ToolkitPaintTest, DrawerStateBracketsAndTransforms) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* cr = cairo_create(surface);
    {
        // The drawer lives in its own block so that its destructor has closed the open state
        // before the context's status is checked and the context is destroyed.
        inkloom::Inkloom drawer(cr);
        inkloom::Surface* s = drawer.GetSurface();
        EXPECT_EQ(s->GetClipBounds(), (inkloom::IntRect{0, 0, 40, 40}));
        s->Begin();
        // The scale sits at 0 and 4 and the translation at 6 and 7, so a point (x, y) goes to (2x
        // + 5, 2y + 6).
        const float m[9] = {2, 0, 0, 0, 2, 0, 5, 6, 1};
        s->Transform(m);
        float got[9];
        s->GetTransform(got);
        EXPECT_FLOAT_EQ(got[0], 2);
        EXPECT_FLOAT_EQ(got[6], 5);
        EXPECT_FLOAT_EQ(got[7], 6);
        // The rectangle is in transformed units: it covers device pixels (5,6) to (15,16), yet the
        // bounds come back as 5 by 5 because they are given in user space.
        drawer.ClipToRect(0, 0, 5, 5);
        EXPECT_EQ(s->GetClipBounds(), (inkloom::IntRect{0, 0, 5, 5}));
        // A singular matrix is refused rather than breaking the context.
        const float singular[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
        // An invalid matrix puts a cairo context into an error state that sticks and stops later
        // drawing, so the status has to be still clean after this.
        s->Transform(singular);
        EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
        s->End();
        // The full 40 by 40 shows that End undid both the clip and the transform.
        EXPECT_EQ(s->GetClipBounds(), (inkloom::IntRect{0, 0, 40, 40}));
        s->End();  // unbalanced: ignored
        EXPECT_EQ(s->GetStateDepth(), 0);
        s->Begin();  // left open: the drawer closes it
    }
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The clip as rectangles of the user space: a paint of two separate areas
// hands out the two, not the box around them; at a scale, in that scale's
// units, rounded outward; under a rotation (no union of upright rectangles)
// the bounds alone; an empty clip nothing.
TEST(DrawerClipRects, AreTheClipsRectanglesInUserSpace) {
    using Rects = std::vector<inkloom::IntRect>;
    struct Case {
        const char* name;
        std::vector<inkloom::IntRect> deviceRects;   // the clip, in device pixels
        double scale;
        double rotation;
        Rects expected;
    };
    // At 2, {90, 4, 10, 76} is halved to {45, 2, 5, 38}. At 1.25, the width 99 / 1.25 = 79.2
    // rounds up to 80, while 5 / 1.25 is exactly 4. The rotated case leaves its expectation empty,
    // as it is compared with the clip bounds instead.
    const Case cases[] = {
        {"one rectangle", {{0, 0, 40, 40}}, 1, 0, {{0, 0, 40, 40}}},
        {"a strip and a ruler", {{0, 0, 100, 4}, {90, 4, 10, 76}}, 1, 0, {{0, 0, 100, 4}, {90, 4, 10, 76}}},
        {"at 2", {{0, 0, 100, 4}, {90, 4, 10, 76}}, 2, 0, {{0, 0, 50, 2}, {45, 2, 5, 38}}},
        {"at 1.25, rounded outward", {{0, 0, 99, 5}}, 1.25, 0, {{0, 0, 80, 4}}},
        {"turned by 45 degrees: the bounds", {{10, 10, 20, 20}, {60, 60, 20, 20}}, 1, M_PI / 4, {}},
        {"nothing", {}, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 80);
        cairo_t* cr = cairo_create(surface);
        for (const inkloom::IntRect& r : c.deviceRects) cairo_rectangle(cr, r.left, r.top, r.width, r.height);
        // Clipped before the scale and the rotation are set, so the rectangles are device pixels;
        // the later transform changes just the units in which the clip is read back. With no
        // rectangles the path is empty, and so is the clip.
        cairo_clip(cr);
        cairo_scale(cr, c.scale, c.scale);
        cairo_rotate(cr, c.rotation);
        {
            inkloom::Inkloom drawer(cr);
            const Rects rects = drawer.GetSurface()->GetClipRects();
            if (c.rotation != 0) {
                ASSERT_EQ(rects.size(), 1u);
                EXPECT_EQ(rects[0], drawer.GetSurface()->GetClipBounds());
            } else {
                EXPECT_EQ(rects, c.expected);
            }
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}

TEST_F(ToolkitPaintTest, WindowFindsViewsInItsContent) {
    UI_Window window(100, 80);
    // The panel already holds red, but until it is a window's content there is no window to find.
    EXPECT_EQ(UI_Window::FindForView(red.get()), nullptr);
    window.SetContentView(panel.get());
    EXPECT_EQ(UI_Window::FindForView(red.get()), &window);
    EXPECT_EQ(UI_Window::FindForView(panel.get()), &window);
    window.SetContentView(nullptr);
    EXPECT_EQ(UI_Window::FindForView(red.get()), nullptr);
}

} // namespace

namespace {

// A plain TEST without the fixture, because each block builds its own host from its own
// configuration. The blocks end the first host before the second starts, and within each the
// window goes before its host.
TEST(ToolkitScaleConfigTest, HostConfigSetsTheScaleFactorOfNewWindows) {
    // The log is shared between tests, and the count at the end expects exactly one entry.
    qvh::AssertionLog::Clear();
    {
        qvh::HostConfig config;
        config.printAssertions = false;
        config.viewScaleFactor = 1.5f;
        qvh::Host host(config);
        qelui::ui::UI_Window window(10, 10);
        EXPECT_FLOAT_EQ(window.GetScaleFactor(), 1.5f);
        EXPECT_EQ(window.GetPixelWidth(), 15);
    }
    {
        qvh::HostConfig config;
        config.printAssertions = false;
        // 3.0 is not a supported factor: the window falls back to 1.0, and the refusal is logged
        // once under the setting's name.
        config.viewScaleFactor = 3.0f;
        qvh::Host host(config);
        qelui::ui::UI_Window window(10, 10);
        EXPECT_FLOAT_EQ(window.GetScaleFactor(), 1.0f);
        EXPECT_EQ(qvh::AssertionLog::Count("viewScaleFactor"), 1);
    }
}

} // namespace
