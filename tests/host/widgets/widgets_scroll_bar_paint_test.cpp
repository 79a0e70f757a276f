// What a scroll bar and a ruler paint: a track with its thumb, a bar with
// its ticks.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>

#include "om/object_model.h"
#include "testkit/testkit.h"
#include "toolkit/inkloom.h"
#include "widgets/panorama.h"
#include "widgets/ruler.h"
#include "widgets/scroll_bar.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

// Paints `view` into a surface of its frame's size; answers the pixels' RGB.
class Canvas {
public:
    Canvas(int width, int height)
        : fSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), fCr(cairo_create(fSurface)) {}
    ~Canvas() {
        cairo_destroy(fCr);
        cairo_surface_destroy(fSurface);
    }
    template <typename View>
    void Paint(const View* view) {
        inkloom::Inkloom drawer(fCr);
        view->QL_Draw(&drawer);
        cairo_surface_flush(fSurface);
    }
    uint32_t At(int x, int y) const { return qvh::test::PixelAt(fSurface, x, y); }
    // Window units to device pixels, as a window of that scale factor paints.
    void Scale(double factor) { cairo_scale(fCr, factor, factor); }

private:
    cairo_surface_t* fSurface;
    cairo_t* fCr;
};

using PaintTest = qvh::test::HostTest;

// The thumb shows where the view stands while there is a range to scroll:
// greyed on a disabled bar (a window not in front disables its bars), and
// not at all when nothing can scroll.
TEST_F(PaintTest, AScrollBarPaintsItsThumbWhileItHasARangeGreyedWhenDisabled) {
    InterfacePtr<IControlView> bar(CreateObject2<IControlView>(kHostScrollBarBoss));
    ASSERT_TRUE(bar);
    bar->SetFrame({0, 0, 100, 10}, 0);
    InterfacePtr<IScrollBarData> data(bar.get(), IID_ISCROLLBARDATA);
    data->SetRange(0, 100);
    data->SetPageStep(100);
    data->SetValue(100);  // the thumb: 50 pixels at the right end
    auto* view = dynamic_cast<QLScrollBarView*>(bar.get());
    ASSERT_TRUE(view);
    {
        Canvas canvas(100, 10);
        canvas.Paint(view);
        EXPECT_EQ(canvas.At(10, 5), QLScrollBarView::kTrackColor);
        EXPECT_EQ(canvas.At(75, 5), QLScrollBarView::kThumbColor);
    }
    bar->Disable(0);
    {
        Canvas canvas(100, 10);
        canvas.Paint(view);
        EXPECT_EQ(canvas.At(10, 5), QLScrollBarView::kTrackColor);
        EXPECT_EQ(canvas.At(75, 5), QLScrollBarView::kDisabledThumbColor);
    }
    for (bool enabled : {false, true}) {
        bar->Enable(enabled ? 1 : 0, 0);
        data->SetRange(0, 0);
        Canvas canvas(100, 10);
        canvas.Paint(view);
        EXPECT_EQ(canvas.At(75, 5), QLScrollBarView::kTrackColor) << "enabled " << enabled;
        EXPECT_EQ(canvas.At(10, 5), QLScrollBarView::kTrackColor) << "enabled " << enabled;
    }
}

// A thumb whose ends fall inside pixels is painted to the nearest whole
// device pixels: no pixel is partly thumb, at any scale factor, so that a
// paint clipped to several rectangles gives the same pixels as one clipped
// to one.
TEST_F(PaintTest, AThumbEndsOnWholeDevicePixelsAtEveryScale) {
    InterfacePtr<IControlView> bar(CreateObject2<IControlView>(kHostScrollBarBoss));
    ASSERT_TRUE(bar);
    bar->SetFrame({0, 0, 10, 200}, 0);
    InterfacePtr<IScrollBarData> data(bar.get(), IID_ISCROLLBARDATA);
    data->SetOrientation(kVerticalScrollBar);
    data->SetRange(0, 1471);
    data->SetPageStep(669);
    data->SetValue(36);  // a thumb from 3.36 to 65.88
    auto* view = dynamic_cast<QLScrollBarView*>(bar.get());
    ASSERT_TRUE(view);
    const ZQRect thumb = view->GetThumbRect();
    ASSERT_NE(thumb.top, std::round(thumb.top));
    for (double scale : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const int height = static_cast<int>(std::ceil(200 * scale));
        Canvas canvas(static_cast<int>(std::ceil(10 * scale)), height);
        canvas.Scale(scale);
        canvas.Paint(view);
        const int top = static_cast<int>(std::round(thumb.top * scale));
        const int bottom = static_cast<int>(std::round(thumb.bottom * scale));
        for (int y = 0; y < height; ++y) {
            const uint32_t expected =
                y >= top && y < bottom ? QLScrollBarView::kThumbColor : QLScrollBarView::kTrackColor;
            ASSERT_EQ(canvas.At(2, y), expected) << "row " << y;
        }
    }
}

TEST_F(PaintTest, ARulerPaintsItsTicks) {
    InterfacePtr<IControlView> ruler(CreateObject2<IControlView>(kHostHorizontalRulerBoss));
    ASSERT_TRUE(ruler);
    ruler->SetFrame({0, 0, 100, 15}, 0);
    InterfacePtr<IPanorama> panorama(ruler.get(), IID_IPANORAMA);
    panorama->ScrollViewCenterTo({50, 0});  // x 0..100 at 100%: ticks each 10 pixels
    auto* view = dynamic_cast<QLRulerView*>(ruler.get());
    ASSERT_TRUE(view);
    Canvas canvas(100, 15);
    canvas.Paint(view);
    // A long tick at 50 across the bar, a short one at 20 only near the bottom.
    EXPECT_EQ(canvas.At(50, 1), QLRulerView::kTickColor);
    EXPECT_EQ(canvas.At(20, 13), QLRulerView::kTickColor);
    EXPECT_EQ(canvas.At(20, 1), QLRulerView::kBarColor);
    EXPECT_EQ(canvas.At(25, 13), QLRulerView::kBarColor);
}

} // namespace
