// Scrolling part of a window's surface (the blit a view's scroll makes):
// whole device pixels move by the distance, and what they no longer fill
// becomes invalid; a distance off whole device pixels, or one beyond the
// area, invalidates the whole area; what other nodes draw over the owner of
// the area is painted again where it was and where its pixels went.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit_test_support.h"
#include "testkit/picture.h"
#include "testkit/regions.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::RegionOf;

using namespace toolkit_test;
using qelui::ui::UI_Window;

// Every device pixel of the surface made different: its index.
void FillWithIndices(UI_Window& window) {
    qvh::test::FillArgb(window.GetSurface(), [](int x, int y) { return 0xFF000000u | uint32_t(y * 1000 + x); });
}

class ToolkitWindowScrollTest : public ToolkitTest {};

TEST_F(ToolkitWindowScrollTest, WholeDevicePixelsMoveAndWhatTheyLeaveBecomesInvalid) {
    struct Case {
        const char* what;
        float scale;
        RECT area;
        int32_t dx, dy;
        bool moved;
        RECT inner;                // device pixels of the area that receive moved pixels
        std::vector<RECT> invalid;  // window units
    } cases[] = {
        {"left at 1.0", 1.0f, {10, 10, 60, 50}, -6, 0, true, {10, 10, 54, 50}, {{54, 10, 60, 50}}},
        {"down at 1.0", 1.0f, {10, 10, 60, 50}, 0, 4, true, {10, 14, 60, 50}, {{10, 10, 60, 14}}},
        {"both ways at 2.0", 2.0f, {10, 10, 60, 50}, 3, -2, true, {26, 20, 120, 96}, {{10, 10, 13, 50}, {13, 48, 60, 50}}},
        // The area's edges cut device pixels (16.5 and 91.5): those stay
        // invalid with the strip the move uncovers.
        {"left at 1.5, edges inside device pixels", 1.5f, {11, 10, 61, 50}, -4, 0, true, {17, 15, 85, 75},
         {{11, 10, 12, 50}, {56, 10, 61, 50}}},
        {"up at 1.25", 1.25f, {8, 8, 60, 48}, 0, -4, true, {10, 10, 75, 55}, {{8, 44, 60, 48}}},
        // 2.5 device pixels cannot move: the area is painted again.
        {"off whole device pixels", 1.25f, {8, 8, 60, 48}, -2, 0, false, {0, 0, 0, 0}, {{8, 8, 60, 48}}},
        {"beyond the area", 1.0f, {10, 10, 60, 50}, 0, 40, false, {0, 0, 0, 0}, {{10, 10, 60, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UI_Window window(100, 80);
        ASSERT_TRUE(window.SetScaleFactor(c.scale));
        window.Paint();
        FillWithIndices(window);
        std::vector<uint32_t> before;
        for (int y = 0; y < window.GetPixelHeight(); ++y)
            for (int x = 0; x < window.GetPixelWidth(); ++x) before.push_back(window.GetPixel(x, y));

        EXPECT_EQ(window.ScrollArea(c.area, c.dx, c.dy), c.moved);

        const int mx = static_cast<int>(c.dx * c.scale), my = static_cast<int>(c.dy * c.scale);
        size_t wrong = 0;
        for (int y = 0; y < window.GetPixelHeight(); ++y)
            for (int x = 0; x < window.GetPixelWidth(); ++x) {
                const bool inner = x >= c.inner.left && x < c.inner.right && y >= c.inner.top && y < c.inner.bottom;
                const int sx = inner ? x - mx : x, sy = inner ? y - my : y;
                if (window.GetPixel(x, y) != before[static_cast<size_t>(sy) * window.GetPixelWidth() + sx]) ++wrong;
            }
        EXPECT_EQ(wrong, 0u);
        HRGN invalid = window.CopyInvalidRegion();
        HRGN expected = RegionOf(c.invalid);
        EXPECT_TRUE(EqualRgn(invalid, expected));
        DeleteObject(invalid);
        DeleteObject(expected);
    }
}

TEST_F(ToolkitWindowScrollTest, InvalidPartsMoveWithThePixels) {
    UI_Window window(100, 80);
    window.Paint();
    const RECT pending{20, 20, 30, 30};
    window.Invalidate(&pending);
    EXPECT_TRUE(window.ScrollArea({10, 10, 60, 50}, -5, 0));
    HRGN invalid = window.CopyInvalidRegion();
    HRGN expected = RegionOf({{15, 20, 30, 30}, {55, 10, 60, 50}});
    EXPECT_TRUE(EqualRgn(invalid, expected));
    DeleteObject(invalid);
    DeleteObject(expected);
}

// A widget scrolls its area while a later sibling is drawn over part of it:
// after the next paint the window shows what a paint of everything shows.
TEST_F(ToolkitWindowScrollTest, WhatOthersDrawOverTheOwnerIsPaintedAgain) {
    for (float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        InterfacePtr<IControlView> panel(NewView(kHostToolkitPanelBoss));
        InterfacePtr<IControlView> red(NewView(kPaintWidgetBoss));
        InterfacePtr<IControlView> blue(NewView(kPaintWidgetBoss));
        ASSERT_TRUE(panel && red && blue);
        As<PaintWidget>(blue.get())->color = 0x0000FF;
        panel->SetFrame({0, 0, 100, 80}, 0);
        Add(panel.get(), red.get(), {10, 10, 70, 60});
        Add(panel.get(), blue.get(), {40, 20, 50, 30});  // drawn after the red one, over it
        UI_Window window(100, 80);
        ASSERT_TRUE(window.SetScaleFactor(scale));
        window.SetContentView(panel.get());
        window.Paint();

        EXPECT_TRUE(window.ScrollArea(red->GetBBox(), -10, 0, red.get()));
        window.Paint();
        std::vector<uint32_t> scrolled;
        for (int y = 0; y < window.GetPixelHeight(); ++y)
            for (int x = 0; x < window.GetPixelWidth(); ++x) scrolled.push_back(window.GetPixel(x, y));
        window.Invalidate(nullptr);
        window.Paint();
        size_t wrong = 0;
        for (int y = 0; y < window.GetPixelHeight(); ++y)
            for (int x = 0; x < window.GetPixelWidth(); ++x)
                if (window.GetPixel(x, y) != scrolled[static_cast<size_t>(y) * window.GetPixelWidth() + x]) ++wrong;
        EXPECT_EQ(wrong, 0u);
        window.SetContentView(nullptr);
    }
}

} // namespace
