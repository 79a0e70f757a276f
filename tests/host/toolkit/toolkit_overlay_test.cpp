// The window's overlay layer: an overlay lies over the content while it is
// shown, and erasing it puts back exactly what it covered, also after the
// content under it was painted again, after a scroll and under another
// overlay.
#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/inkloom.h"
#include "toolkit/ui_window.h"
#include "toolkit_test_support.h"

namespace {

using qelui::ui::UI_Window;
using toolkit_test::Pixels;

// A painter that fills its clip with a colour.
UI_Window::OverlayPainter Fill(double r, double g, double b) {
    return [=](inkloom::Inkloom* drawer) {
        cairo_t* cr = drawer->GetCairo();
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
    };
}

class ToolkitOverlayTest : public toolkit_test::ToolkitTest {};

TEST_F(ToolkitOverlayTest, ErasingAnOverlayPutsBackExactlyWhatItCovered) {
    UI_Window window(100, 80);
    window.Paint();
    const std::vector<uint32_t> before = Pixels(window);
    const uint64_t id = window.AddOverlay();
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(window.IsOverlayShown(id));
    window.ShowOverlay(id, RECT{10, 10, 50, 40}, Fill(1, 0, 0));
    EXPECT_TRUE(window.IsOverlayShown(id));
    EXPECT_EQ(window.GetPixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(window.GetPixel(60, 20), before[20 * 100 + 60]);
    // Shown again elsewhere: the first place is content again.
    window.ShowOverlay(id, RECT{30, 30, 60, 60}, Fill(1, 0, 0));
    EXPECT_EQ(window.GetPixel(15, 15), before[15 * 100 + 15]);
    window.EraseOverlay(id);
    EXPECT_FALSE(window.IsOverlayShown(id));
    EXPECT_EQ(Pixels(window), before);
}

TEST_F(ToolkitOverlayTest, APaintUnderAnOverlayKeepsItOnTopAndErasingShowsTheNewContent) {
    UI_Window window(100, 80);
    window.Paint();
    const uint64_t id = window.AddOverlay();
    window.ShowOverlay(id, RECT{10, 10, 50, 40}, Fill(0, 0, 1));
    window.SetBackgroundColor(0x00FF00);
    window.Invalidate(nullptr);
    window.Paint();
    EXPECT_EQ(window.GetPixel(20, 20), 0xFF0000FFu);
    EXPECT_EQ(window.GetPixel(70, 20), 0xFF00FF00u);
    window.EraseOverlay(id);
    EXPECT_EQ(window.GetPixel(20, 20), 0xFF00FF00u);
}

TEST_F(ToolkitOverlayTest, OverlaysStackAndEachErasesAlone) {
    UI_Window window(100, 80);
    window.Paint();
    const std::vector<uint32_t> before = Pixels(window);
    const uint64_t lower = window.AddOverlay(), upper = window.AddOverlay();
    window.ShowOverlay(lower, RECT{10, 10, 50, 40}, Fill(1, 0, 0));
    window.ShowOverlay(upper, RECT{30, 20, 70, 60}, Fill(0, 0, 1));
    EXPECT_EQ(window.GetPixel(40, 30), 0xFF0000FFu);  // the upper one is on top
    window.EraseOverlay(lower);
    EXPECT_EQ(window.GetPixel(15, 15), before[15 * 100 + 15]);
    EXPECT_EQ(window.GetPixel(40, 30), 0xFF0000FFu);
    window.ScrollArea(RECT{0, 0, 100, 80}, 0, 5);
    window.Paint();
    EXPECT_EQ(window.GetPixel(40, 30), 0xFF0000FFu);  // overlays stay put on the window
    window.RemoveOverlay(upper);
    EXPECT_EQ(Pixels(window), before);
}

} // namespace
