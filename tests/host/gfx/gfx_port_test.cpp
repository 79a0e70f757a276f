// Raster ports and graphics contexts: pixels drawn through IGraphicsPort on
// cairo image surfaces, window surfaces and drawers; the graphics state
// (save/restore, clip stack, transforms, line width, dash); the context's
// matrices and clip; bad input refused without harming the port.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "om/object_model.h"
#include "runtime/assert.h"
#include "testkit/recording_port.h"
#include "testkit/testkit.h"
#include "toolkit/inkloom.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/widget_ids.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

// Expected pixels are written as 0xAARRGGBB with the colour channels already multiplied by alpha,
// which is how a CAIRO_FORMAT_ARGB32 pixel reads as a 32-bit word. An opaque colour therefore
// starts with FF, and an untouched pixel is 0 because cairo clears a new image surface to
// transparent.
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kBlack = 0xFF000000;
// NaN compares false with everything, itself included, so a plain range check such as x < 0 lets
// it through. The bad-input table uses it to demand a real finiteness check.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using qvh::test::ArgbAt;

// A 20 x 20 transparent surface and a raster port on it.
class GfxPortTest : public qvh::test::HostTest {
protected:
    // A failed ASSERT here skips the test body, so the tests can use port and raster without
    // checking them for null. TearDown still runs after such a failure.
    void SetUp() override {
        HostTest::SetUp();
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
        viewPort.reset(qvh::gfx::CreateRasterPort(surface));
        ASSERT_TRUE(viewPort);
        port = InterfacePtr<IGraphicsPort>(viewPort.get(), IID_IGRAPHICSPORT);
        raster = InterfacePtr<IRasterPort>(viewPort.get(), IID_IRASTERPORT);
        ASSERT_TRUE(port);
        ASSERT_TRUE(raster);
    }
    // The three interface pointers are dropped before the surface they draw on is destroyed and
    // before the base fixture is torn down. Left to the member destructors, their release would
    // come after TearDown, when the surface is already gone.
    void TearDown() override {
        raster = {};
        port = {};
        viewPort = {};
        cairo_surface_destroy(surface);
        HostTest::TearDown();
    }
    // Coordinates are device pixels whatever matrix the port has, since the read goes to the
    // surface and not through the port.
    uint32_t Pixel(int x, int y) const { return ArgbAt(surface, x, y); }
    // The rectangle reaches from -1000 to 1000 in user space, so it covers the 20 x 20 surface
    // under the small translations used here and leaves the clip to decide what shows. The port
    // keeps the new colour afterwards.
    void FillAll(ZQReal r, ZQReal g, ZQReal b) {
        port->SetRGBColor(r, g, b);
        port->FillRect({-1000, -1000, 1000, 1000});
    }

    // A plain pointer owned by the fixture: made in SetUp and destroyed once in TearDown, after
    // the ports on it.
    cairo_surface_t* surface = nullptr;
    InterfacePtr<IViewPort> viewPort;
    InterfacePtr<IGraphicsPort> port;
    InterfacePtr<IRasterPort> raster;
};

// Asking the graphics interface for IViewPort must lead back to the very pointer the factory gave,
// which shows that the interfaces belong to one object. A new port starts at scale 1, with nothing
// saved and the identity matrix.
TEST_F(GfxPortTest, TheBossAnswersAllThreePortInterfaces) {
    InterfacePtr<IViewPort> back(port.get(), IID_IVIEWPORT);
    EXPECT_EQ(back.get(), viewPort.get());
    EXPECT_DOUBLE_EQ(viewPort->GetDeviceScale(), 1.0);
    EXPECT_EQ(port->GetStateDepth(), 0);
    EXPECT_EQ(port->GetCurrentMatrix(), ZQMatrix{});
}

// A rectangle is left, top, right, bottom and half open: 2 to 6 paints pixels 2, 3, 4 and 5, so
// (5, 5) is the last one painted and (6, 6) the first one left alone.
TEST_F(GfxPortTest, AFilledRectangleReadsBackInItsColourAndNothingElseChanges) {
    port->SetRGBColor(1, 0, 0);
    port->FillRect({2, 2, 6, 6});
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(6, 6), kClear) << "right and bottom are outside";
    EXPECT_EQ(Pixel(1, 3), kClear);
}

TEST_F(GfxPortTest, ColoursGraysAndOpacityArePremultipliedARGB) {
    struct Case {
        std::function<void(IGraphicsPort*)> set;
        uint32_t expected;
    };
    // A component c becomes c * 255: 0.2 gives 51 = 0x33, 0.4 gives 102 = 0x66 and 0.6 gives 153 =
    // 0x99. Out-of-range components are pulled to the nearest end, so (-3, 7, 0) paints as (0, 1,
    // 0).
    const Case cases[] = {
        {[](IGraphicsPort* p) { p->SetRGBColor(0, 0, 1); }, kBlue},
        {[](IGraphicsPort* p) { p->SetRGBColor(0.2, 0.4, 0.6); }, 0xFF336699},
        {[](IGraphicsPort* p) { p->SetGray(0.2); }, 0xFF333333},
        {[](IGraphicsPort* p) { p->SetGray(1); }, 0xFFFFFFFF},
        {[](IGraphicsPort* p) { p->SetRGBColor(-3, 7, 0); }, kGreen},  // clamped
        {[](IGraphicsPort* p) {
             // White at opacity 0.2 has alpha 51 = 0x33, and premultiplying 255 by 0.2 gives 0x33
             // in the colour channels as well.
             p->SetRGBColor(1, 1, 1);
             p->SetOpacity(0.2, 0);
         },
         0x33333333},
    };
    // Case i paints pixel (i, 0) alone, so the results do not overlap. Save and Restore around it
    // keep the opacity of one case from reaching the next.
    for (size_t i = 0; i < std::size(cases); ++i) {
        port->Save();
        cases[i].set(port.get());
        port->FillRect({static_cast<ZQReal>(i), 0, static_cast<ZQReal>(i + 1), 1});
        port->Restore();
        EXPECT_EQ(Pixel(static_cast<int>(i), 0), cases[i].expected) << "case " << i;
    }
}

// The clip ends at x = 5, so pixel 4 is painted and pixel 5 is not, although FillAll covers both.
// With the identity matrix the clip bounds come back as the rectangle that was given.
TEST_F(GfxPortTest, ClipToRectLimitsEveryLaterPaint) {
    port->ClipToRect({0, 0, 5, 20});
    FillAll(1, 0, 0);
    EXPECT_EQ(Pixel(4, 10), kRed);
    EXPECT_EQ(Pixel(5, 10), kClear);
    EXPECT_EQ(port->GetClipBounds(), (ZQRect{0, 0, 5, 20}));
}

// The triangle holds the points with x + y < 20: pixel (2, 2) lies inside, (17, 17) far outside.
TEST_F(GfxPortTest, ClipToAPathUsesItsAreaAndConsumesThePath) {
    port->MoveTo(0, 0);
    port->LineTo(20, 0);
    port->LineTo(0, 20);
    port->ClosePath();
    port->Clip();
    // The path is gone: a stroke now paints nothing.
    port->SetLineWidth(4);
    // Had the path survived Clip, a stroke 4 wide would reach 2 units inside the edges x = 0 and y
    // = 0 and paint pixel (1, 1).
    port->Stroke();
    EXPECT_EQ(Pixel(1, 1), kClear);
    FillAll(0, 1, 0);
    EXPECT_EQ(Pixel(2, 2), kGreen);
    EXPECT_EQ(Pixel(17, 17), kClear) << "below the diagonal is clipped away";
}

// The rectangle has height but no width. It must clip everything away and must not be taken for
// the absence of a clip.
TEST_F(GfxPortTest, AnEmptyClipRectangleLeavesNothingVisible) {
    port->ClipToRect({5, 5, 5, 10});
    FillAll(1, 0, 0);
    EXPECT_EQ(Pixel(5, 5), kClear);
    EXPECT_TRUE(port->GetClipBounds().IsEmpty());
}

// Path points are turned into device positions when they are added, and the path is not part of
// the saved state. That is why the rectangle stays at (3, 3) after the translation has been
// undone.
TEST_F(GfxPortTest, RestorePutsBackColourMatrixAndClipButNotThePath) {
    port->SetRGBColor(0, 0, 1);
    port->Save();
    EXPECT_EQ(port->GetStateDepth(), 1);
    port->SetRGBColor(1, 0, 0);
    port->Translate(3, 3);
    port->ClipToRect({0, 0, 2, 2});
    port->RectanglePath({0, 0, 1, 1});  // user space: device (3, 3)
    port->Restore();
    EXPECT_EQ(port->GetStateDepth(), 0);
    EXPECT_EQ(port->GetCurrentMatrix(), ZQMatrix{});
    // Under the restored matrix a path kept in user space would have landed at (0, 0) instead of
    // (3, 3).
    port->Fill();  // the path survived the restore, in blue, unclipped
    EXPECT_EQ(Pixel(3, 3), kBlue);
    // The dropped clip was (3, 3) - (5, 5) on the device, so paint at (19, 19) proves that it no
    // longer applies.
    FillAll(0, 0, 1);
    EXPECT_EQ(Pixel(19, 19), kBlue) << "the clip went with the restore";
}

// PopClip undoes less than Restore does. The translation by 1 stays, so the rectangle from 10 to
// 12 lands on device columns 11 and 12: (11, 10) is painted and (10, 10) is not.
TEST_F(GfxPortTest, PopClipPutsBackTheClipAndKeepsTheRestOfTheState) {
    port->PushClip();
    port->ClipToRect({0, 0, 5, 5});
    port->SetRGBColor(0, 1, 0);
    port->Translate(1, 0);
    port->PopClip();
    EXPECT_EQ(port->GetCurrentMatrix(), ZQMatrix::Translation(1, 0));
    port->FillRect({10, 10, 12, 12});
    EXPECT_EQ(Pixel(11, 10), kGreen) << "colour and matrix stayed, the clip went";
    EXPECT_EQ(Pixel(10, 10), kClear);
}

// Both clips together leave (0, 0) - (10, 10). After one pop the first clip alone applies, so (5,
// 15) becomes paintable while (15, 5) stays outside.
TEST_F(GfxPortTest, NestedClipsPopOneAtATime) {
    port->PushClip();
    port->ClipToRect({0, 0, 10, 20});
    port->PushClip();
    port->ClipToRect({0, 0, 20, 10});
    port->PopClip();
    FillAll(1, 0, 0);
    EXPECT_EQ(Pixel(5, 15), kRed);
    EXPECT_EQ(Pixel(15, 5), kClear) << "the first clip is still there";
}

// The newest operation acts on a point first: (2, 2) is scaled to (4, 4) and then moved to (14,
// 4). In the opposite order the offset would be doubled too, and the matrix would read 20 where 10
// is expected.
TEST_F(GfxPortTest, TranslateAndConcatApplyBeforeTheCurrentMatrix) {
    port->Translate(10, 0);
    port->Concat(ZQMatrix::Scaling(2, 2));
    EXPECT_EQ(port->GetCurrentMatrix(), (ZQMatrix{2, 0, 0, 2, 10, 0}));
    port->SetRGBColor(1, 0, 0);
    port->FillRect({0, 0, 2, 2});  // device (10, 0) - (14, 4)
    EXPECT_EQ(Pixel(10, 0), kRed);
    EXPECT_EQ(Pixel(13, 3), kRed);
    EXPECT_EQ(Pixel(14, 3), kClear);
    EXPECT_EQ(Pixel(9, 0), kClear);
}

// The raster matrix is applied after the current matrix. The translation by 1 is therefore counted
// in view units and moves the paint by 2 device pixels.
TEST_F(GfxPortTest, TheRasterMatrixMapsViewUnitsToDevicePixels) {
    raster->SetScale(2);
    EXPECT_DOUBLE_EQ(viewPort->GetDeviceScale(), 2.0);
    EXPECT_EQ(raster->GetMatrix(), ZQMatrix::Scaling(2, 2));
    port->Translate(1, 1);
    port->SetRGBColor(1, 0, 0);
    port->FillRect({0, 0, 2, 2});  // view (1, 1) - (3, 3): device (2, 2) - (6, 6)
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(6, 6), kClear);
    EXPECT_EQ(Pixel(1, 1), kClear);
}

// Halfway along, the curve is at (10, 0.25), so (10, 6) lies between it and the closing line at y
// = 10. Near the left end it is still around y = 4 at x = 2, which leaves the corner pixel (1, 1)
// outside.
TEST_F(GfxPortTest, PathsWithCurvesFill) {
    port->SetRGBColor(1, 0, 0);
    port->MoveTo(0, 10);
    port->CurveTo(0, -3, 20, -3, 20, 10);  // a bump above y = 10
    port->ClosePath();
    port->Fill();
    EXPECT_EQ(Pixel(10, 6), kRed);
    EXPECT_EQ(Pixel(10, 12), kClear);
    EXPECT_EQ(Pixel(1, 1), kClear);
}

// The overload with four numbers takes x, y, width and height, whereas a ZQRect holds its four
// edges. The polygon covers pixels 10 to 13 both ways, and the rectangle covers pixels 0 and 1.
TEST_F(GfxPortTest, PolygonAndRectanglePathsReplaceThePath) {
    port->MoveTo(0, 0);
    port->LineTo(19, 19);
    const ZQPoint square[] = {{10, 10}, {14, 10}, {14, 14}, {10, 14}};
    port->PolygonPath(square, 4);
    port->SetRGBColor(1, 0, 0);
    port->Fill();
    EXPECT_EQ(Pixel(12, 12), kRed);
    port->RectanglePath(0, 0, 2, 2);  // x, y, w, h
    port->SetRGBColor(0, 1, 0);
    port->Fill();
    EXPECT_EQ(Pixel(1, 1), kGreen);
    EXPECT_EQ(Pixel(2, 2), kClear);
}

// FillRect works beside the current path without touching it. Fill uses the path up, so the second
// Fill, in red, has nothing to paint and the pixel stays green.
TEST_F(GfxPortTest, FillAndStrokeConsumeThePathWhileFillRectKeepsIt) {
    port->AddRectToPath({0, 0, 4, 4});
    port->SetRGBColor(0, 1, 0);
    port->FillRect({10, 10, 12, 12});
    EXPECT_EQ(Pixel(1, 1), kClear) << "FillRect paints only its rectangle";
    port->Fill();
    EXPECT_EQ(Pixel(1, 1), kGreen) << "the path survived FillRect";
    port->SetRGBColor(1, 0, 0);
    port->Fill();  // nothing left to fill
    EXPECT_EQ(Pixel(1, 1), kGreen);
}

// A stroke is centred on its path: at y = 10 and 4 wide it covers 8 to 12, which is pixel rows 8,
// 9, 10 and 11.
TEST_F(GfxPortTest, LineWidthSetsHowThickAStrokeIs) {
    port->SetRGBColor(1, 0, 0);
    port->SetLineWidth(4);
    port->MoveTo(0, 10);
    port->LineTo(20, 10);
    port->Stroke();
    EXPECT_EQ(Pixel(5, 8), kRed);
    EXPECT_EQ(Pixel(5, 11), kRed);
    EXPECT_EQ(Pixel(5, 7), kClear);
    EXPECT_EQ(Pixel(5, 12), kClear);
}

// Width 0 means one device pixel whatever the scale is. The line is put at the centre of a row
// because on a row boundary it would cover half of two rows and give neither the full colour.
TEST_F(GfxPortTest, ZeroLineWidthStrokesOneDevicePixel) {
    raster->SetScale(2);
    port->SetRGBColor(1, 0, 0);
    port->SetLineWidth(0);
    port->MoveTo(0, 5.25);  // device y 10.5: the centre of pixel row 10
    port->LineTo(10, 5.25);
    port->Stroke();
    EXPECT_EQ(Pixel(4, 10), kRed);
    EXPECT_EQ(Pixel(4, 9), kClear);
    EXPECT_EQ(Pixel(4, 11), kClear);
}

// From x = 0 the pattern paints 0-4, 8-12 and 16-20 and leaves 4-8 and 12-16 open. Pixels 1 and 9
// fall on dashes, 5 and 13 in gaps.
TEST_F(GfxPortTest, DashesAlternateAndCountZeroIsSolidAgain) {
    port->SetRGBColor(1, 0, 0);
    port->SetLineWidth(2);
    const ZQReal dash[] = {4, 4};
    port->SetDash(2, dash, 0);
    port->MoveTo(0, 5);
    port->LineTo(20, 5);
    port->Stroke();
    EXPECT_EQ(Pixel(1, 5), kRed);
    EXPECT_EQ(Pixel(5, 5), kClear);
    EXPECT_EQ(Pixel(9, 5), kRed);
    EXPECT_EQ(Pixel(13, 5), kClear);

    // A null array is accepted together with count 0, while the bad-input table expects count 2
    // with a null array to be refused. Pixels 5 and 13, gaps before, must now be painted.
    port->SetDash(0, nullptr, 0);
    port->MoveTo(0, 15);
    port->LineTo(20, 15);
    port->Stroke();
    EXPECT_EQ(Pixel(5, 15), kRed);
    EXPECT_EQ(Pixel(13, 15), kRed);
}

// The outline straddles the rectangle's edges: 2 wide, it covers columns 3 and 4 at the left edge
// 4, and rows 15 and 16 at the bottom edge 16.
TEST_F(GfxPortTest, FrameRectStrokesTheOutlineOnly) {
    port->SetRGBColor(1, 0, 0);
    port->SetLineWidth(2);
    port->FrameRect({4, 4, 16, 16});
    EXPECT_EQ(Pixel(3, 10), kRed);
    EXPECT_EQ(Pixel(4, 10), kRed);
    EXPECT_EQ(Pixel(10, 10), kClear);
    EXPECT_EQ(Pixel(10, 15), kRed);
}

// A PortImage is pixels, width, height and bytes per row, here 2 pixels * 4 bytes = 8. One image
// pixel covers one user unit, so the translation puts the image's first pixel on (5, 5).
TEST_F(GfxPortTest, DrawImageWithAMatrixPlacesAndScalesThePixels) {
    const uint32_t pixels[4] = {kRed, kGreen, kBlue, kBlack};
    PortImage image{pixels, 2, 2, 8};
    port->DrawImage(image, ZQMatrix::Translation(5, 5));
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(6, 5), kGreen);
    EXPECT_EQ(Pixel(5, 6), kBlue);
    EXPECT_EQ(Pixel(6, 6), kBlack);
    EXPECT_EQ(Pixel(7, 7), kClear);
    EXPECT_EQ(Pixel(4, 5), kClear);

    // Under the opacity, and leaving the current path alone.
    port->AddRectToPath({0, 0, 1, 1});
    port->SetOpacity(0.2, 1);
    const uint32_t white[1] = {0xFFFFFFFF};
    port->DrawImage(PortImage{white, 1, 1, 4}, ZQMatrix::Translation(10, 10));
    EXPECT_EQ(Pixel(10, 10), 0x33333333u);
    // The rectangle added before DrawImage is still the current path. It is filled in the colour a
    // new port starts with, opaque black, since this test sets no colour.
    port->SetOpacity(1, 0);
    port->Fill();
    EXPECT_EQ(Pixel(0, 0), kBlack);
}

// --- Bad input ----------------------------------------------------------------

struct BadCall {
    const char* what;
    // Both interfaces are passed so that one table can hold calls on the graphics port and on the
    // raster matrix.
    std::function<void(IGraphicsPort*, IRasterPort*)> call;
};

TEST_F(GfxPortTest, BadInputIsRefusedReportedAndLeavesThePortUsable) {
    // Static storage lets the lambdas in the table use these arrays without capturing them.
    static const ZQReal negativeDash[] = {3, -1};
    static const ZQReal zeroDash[] = {0, 0};
    static const uint32_t onePixel[1] = {kRed};
    // Some cases are bad through their arithmetic: {1, 2, 2, 4} has the determinant 1 * 4 - 2 * 2
    // = 0 and no inverse, and an image 2 pixels wide needs 8 bytes a row where 4 are given.
    const BadCall calls[] = {
        {"singular concat", [](IGraphicsPort* p, IRasterPort*) { p->Concat(ZQMatrix::Scaling(0, 5)); }},
        {"NaN concat", [](IGraphicsPort* p, IRasterPort*) { p->Concat({1, 0, 0, 1, kNaN, 0}); }},
        {"infinite translate", [](IGraphicsPort* p, IRasterPort*) { p->Translate(INFINITY, 0); }},
        {"singular current matrix", [](IGraphicsPort* p, IRasterPort*) { p->SetCurrentMatrix({1, 2, 2, 4, 0, 0}); }},
        {"NaN move to", [](IGraphicsPort* p, IRasterPort*) { p->MoveTo(kNaN, 1); }},
        {"line to without a current point", [](IGraphicsPort* p, IRasterPort*) { p->LineTo(5, 5); }},
        {"curve to without a current point", [](IGraphicsPort* p, IRasterPort*) { p->CurveTo(1, 1, 2, 2, 3, 3); }},
        {"NaN curve to",
         [](IGraphicsPort* p, IRasterPort*) {
             // The valid MoveTo supplies a current point, so the refusal is due to the NaN and not
             // to a missing point.
             p->MoveTo(0, 0);
             p->CurveTo(1, 1, kNaN, 2, 3, 3);
         }},
        {"NaN rectangle fill", [](IGraphicsPort* p, IRasterPort*) { p->FillRect({0, 0, kNaN, 4}); }},
        {"NaN clip rectangle", [](IGraphicsPort* p, IRasterPort*) { p->ClipToRect({0, 0, kNaN, 4}); }},
        {"NaN polygon",
         [](IGraphicsPort* p, IRasterPort*) {
             const ZQPoint points[] = {{0, 0}, {kNaN, 1}};
             p->PolygonPath(points, 2);
         }},
        {"negative line width", [](IGraphicsPort* p, IRasterPort*) { p->SetLineWidth(-1); }},
        {"negative dash entry", [](IGraphicsPort* p, IRasterPort*) { p->SetDash(2, negativeDash, 0); }},
        {"dash of zeros", [](IGraphicsPort* p, IRasterPort*) { p->SetDash(2, zeroDash, 0); }},
        {"dash without entries", [](IGraphicsPort* p, IRasterPort*) { p->SetDash(2, nullptr, 0); }},
        {"NaN colour", [](IGraphicsPort* p, IRasterPort*) { p->SetRGBColor(kNaN, 0, 0); }},
        {"NaN opacity", [](IGraphicsPort* p, IRasterPort*) { p->SetOpacity(kNaN, 0); }},
        {"restore without save", [](IGraphicsPort* p, IRasterPort*) { p->Restore(); }},
        {"pop clip without push", [](IGraphicsPort* p, IRasterPort*) { p->PopClip(); }},
        {"image without pixels", [](IGraphicsPort* p, IRasterPort*) { p->DrawImage(PortImage{nullptr, 1, 1, 4}, {}); }},
        {"image with short rows",
         [](IGraphicsPort* p, IRasterPort*) { p->DrawImage(PortImage{onePixel, 2, 1, 4}, {}); }},
        {"image under a singular matrix",
         [](IGraphicsPort* p, IRasterPort*) { p->DrawImage(PortImage{onePixel, 1, 1, 4}, ZQMatrix::Scaling(0, 0)); }},
        {"singular raster matrix", [](IGraphicsPort*, IRasterPort* r) { r->SetMatrix(ZQMatrix::Scaling(1, 0)); }},
        {"zero raster scale", [](IGraphicsPort*, IRasterPort* r) { r->SetScale(0); }},
    };
    for (const BadCall& bad : calls) {
        SCOPED_TRACE(bad.what);
        // Every case gets its own surface and port. A cairo context that has once gone into error
        // stays there, so a shared port would let one case spoil those after it.
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
        InterfacePtr<IViewPort> vp(qvh::gfx::CreateRasterPort(target));
        InterfacePtr<IGraphicsPort> p(vp.get(), IID_IGRAPHICSPORT);
        InterfacePtr<IRasterPort> r(vp.get(), IID_IRASTERPORT);
        ASSERT_TRUE(p && r);
        p->SetRGBColor(0, 0, 1);
        // Cleared after the setup, so that the count below belongs to the bad call.
        qvh::AssertionLog::Clear();

        bad.call(p.get(), r.get());
        EXPECT_GE(qvh::AssertionLog::Size(), 1u) << "refused calls are reported";
        EXPECT_EQ(p->GetCurrentMatrix(), ZQMatrix{});
        EXPECT_EQ(r->GetMatrix(), ZQMatrix{});
        EXPECT_EQ(p->GetStateDepth(), 0);

        // The state is as before (blue, solid, width 1, no clip), and cairo still draws.
        p->NewPath();
        p->FillRect({0, 0, 20, 10});
        // At y = 15.5 a line of width 1 covers row 15 exactly, so rows 14 and 16 must stay clear.
        // A changed width or a dash would show in these samples.
        p->MoveTo(0, 15.5);
        p->LineTo(20, 15.5);
        p->Stroke();
        EXPECT_EQ(ArgbAt(target, 10, 5), kBlue);
        EXPECT_EQ(ArgbAt(target, 19, 9), kBlue);
        EXPECT_EQ(ArgbAt(target, 1, 15), kBlue) << "a solid line one unit wide";
        EXPECT_EQ(ArgbAt(target, 5, 15), kBlue);
        EXPECT_EQ(ArgbAt(target, 5, 14), kClear);
        EXPECT_EQ(ArgbAt(target, 5, 16), kClear);
        // The same order as in TearDown: the interfaces go before the surface.
        r = {};
        p = {};
        vp = {};
        cairo_surface_destroy(target);
    }
}

// 1e300 is a valid double but far beyond the fixed-point coordinates cairo works with internally.
// Such drawing must pass without a report and without putting cairo into its lasting error state,
// which the green fill at the end checks.
TEST_F(GfxPortTest, HugeButFiniteNumbersAreAcceptedWithoutHarmingThePort) {
    port->SetRGBColor(1, 0, 0);
    port->MoveTo(-1e300, 0);
    port->LineTo(1e300, 1e300);
    port->LineTo(0, 1e300);
    port->Fill();
    port->SetLineWidth(1e300);
    port->MoveTo(0, 0);
    port->LineTo(1e30, 0);
    port->Stroke();
    port->Save();
    port->Translate(1e300, -1e300);
    port->FillRect({0, 0, 1e300, 1e300});
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    // Matrices whose inverse or determinant overflows would break cairo for good.
    port->Concat(ZQMatrix::Scaling(1e-150, 1e-150));
    // The Concat before this was refused because undoing a translation of 1e300 under a scale of
    // 1e-150 needs 1e300 / 1e-150 = 1e450, more than a double holds. Restore removes that
    // translation, so the next Concat fails for its own reason: the determinant 1e200 * 1e200 =
    // 1e400.
    port->Restore();
    port->Concat(ZQMatrix::Scaling(1e200, 1e200));
    EXPECT_EQ(qvh::AssertionLog::Count("IGraphicsPort::Concat"), 2);
    port->SetCurrentMatrix(ZQMatrix{});
    port->SetLineWidth(1);
    FillAll(0, 1, 0);
    EXPECT_EQ(Pixel(10, 10), kGreen) << qvh::test::AssertionTexts();
}

// The casts pick the overload, since a bare nullptr would fit several. Each refusal gives a null
// port and one report, four in all. An A8 surface is refused because it holds alpha without
// colour.
TEST_F(GfxPortTest, PortsAreMadeOnlyOnTheHostsPixelFormat) {
    EXPECT_EQ(qvh::gfx::CreateRasterPort(static_cast<cairo_surface_t*>(nullptr)), nullptr);
    cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
    EXPECT_EQ(qvh::gfx::CreateRasterPort(alpha), nullptr);
    cairo_surface_destroy(alpha);
    EXPECT_EQ(qvh::gfx::CreateRasterPort(static_cast<qelui::ui::UI_Window*>(nullptr)), nullptr);
    EXPECT_EQ(qvh::gfx::CreateRasterPort(static_cast<inkloom::Inkloom*>(nullptr)), nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("CreateRasterPort"), 4);
}

// --- Window and drawer ports ------------------------------------------------------

TEST_F(GfxPortTest, AWindowPortDrawsInWindowUnitsAtTheWindowsScale) {
    // The window is 10 x 10 units at scale 2, so the unit square at (1, 1) covers device pixels 2
    // and 3 both ways. The pixels around it are compared with "not red", which leaves the window's
    // background open.
    qelui::ui::UI_Window window(10, 10);
    ASSERT_TRUE(window.SetScaleFactor(2.0f));
    InterfacePtr<IViewPort> windowPort(qvh::gfx::CreateRasterPort(&window));
    ASSERT_TRUE(windowPort);
    EXPECT_DOUBLE_EQ(windowPort->GetDeviceScale(), 2.0);
    InterfacePtr<IGraphicsPort> p(windowPort.get(), IID_IGRAPHICSPORT);
    p->SetRGBColor(1, 0, 0);
    p->FillRect({1, 1, 2, 2});
    // cairo may hold drawing back; the flush completes it before the window's pixels are read
    // directly.
    cairo_surface_flush(window.GetSurface());
    EXPECT_EQ(window.GetPixel(2, 2), kRed);
    EXPECT_EQ(window.GetPixel(3, 3), kRed);
    EXPECT_NE(window.GetPixel(4, 4), kRed);
    EXPECT_NE(window.GetPixel(1, 1), kRed);
}

TEST_F(GfxPortTest, ADrawerPortDrawsInTheDrawersSpaceInsideItsClipAndGivesItsStateBack) {
    // The drawer gets a cairo context on the fixture's own surface, so Pixel can read the result.
    // Its origin is at device (5, 5) and its clip is (5, 5) - (10, 10).
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 5, 5);
    cairo_rectangle(cr, 0, 0, 5, 5);
    cairo_clip(cr);
    {
        // The block ends the port, and then the drawer, before the state of cr is examined. Locals
        // are destroyed in reverse order, so the port goes while its drawer still exists.
        inkloom::Inkloom drawer(cr);
        InterfacePtr<IViewPort> drawerPort(qvh::gfx::CreateRasterPort(&drawer));
        ASSERT_TRUE(drawerPort);
        InterfacePtr<IGraphicsPort> p(drawerPort.get(), IID_IGRAPHICSPORT);
        // Added on top of the drawer's own transform: user (0, 0) is now device (6, 6), which is
        // why (5, 5) stays clear inside the clip.
        p->Translate(1, 1);
        p->PushClip();
        p->ClipToRect({0, 0, 1, 1});
        p->PopClip();  // back to the drawer's clip, not to no clip
        p->SetRGBColor(1, 0, 0);
        p->FillRect({0, 0, 100, 100});
        EXPECT_EQ(Pixel(6, 6), kRed);
        EXPECT_EQ(Pixel(9, 9), kRed);
        EXPECT_EQ(Pixel(10, 10), kClear) << "the drawer's clip holds";
        EXPECT_EQ(Pixel(5, 5), kClear);
    }
    // An x0 of 5 and not 6 shows that the port's own translation by 1 has been taken off again.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    EXPECT_DOUBLE_EQ(m.x0, 5.0) << "the drawer's transform is back";
    EXPECT_DOUBLE_EQ(m.xx, 1.0);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
}

// --- Graphics contexts -----------------------------------------------------------

TEST_F(GfxPortTest, AContextsMatricesMapContentToViewAndDevice) {
    raster->SetScale(2);
    // In a product the left factor acts first. Content (104, 56) is moved to (4, 6) and halved to
    // view (2, 3), and the raster scale of 2 then makes it device (4, 6).
    const ZQMatrix contentToView = ZQMatrix::Translation(-100, -50) * ZQMatrix::Scaling(0.5, 0.5);
    QLOffscreenGraphicsContext context(viewPort.get(), contentToView, nullptr, nullptr);
    EXPECT_EQ(context.GetViewPort(), viewPort.get());
    EXPECT_EQ(context.GetView(), nullptr);
    EXPECT_EQ(context.GetContentToViewTransform(), contentToView);
    EXPECT_EQ(context.GetViewToContentTransform().Transform(ZQPoint{2, 3}), (ZQPoint{104, 56}));
    EXPECT_EQ(context.GetContentToDeviceMatrix().Transform(ZQPoint{104, 56}), (ZQPoint{4, 6}));
    EXPECT_EQ(context.GetCurrentTransform(), contentToView);
    EXPECT_EQ(port->GetCurrentMatrix(), contentToView);

    // GetCurrentTransform follows the matrix of the port, whereas GetContentToViewTransform
    // answers what the context was given, so drawing code can find its way back to content space.
    port->Translate(10, 0);
    EXPECT_EQ(context.GetCurrentTransform(), ZQMatrix::Translation(10, 0) * contentToView);
    EXPECT_EQ(context.GetContentToViewTransform(), contentToView) << "the content space does not move";

    // Content (104, 56) - (108, 60) is view (2, 3) - (4, 5), device (4, 6) - (8, 10).
    port->SetCurrentMatrix(context.GetContentToViewTransform());
    port->SetRGBColor(1, 0, 0);
    port->FillRect({104, 56, 108, 60});
    EXPECT_EQ(Pixel(4, 6), kRed);
    EXPECT_EQ(Pixel(7, 9), kRed);
    EXPECT_EQ(Pixel(8, 10), kClear);

    // SetTransform replaces the content matrix and the port's current matrix together; nothing of
    // the earlier mapping is multiplied in.
    context.SetTransform(ZQMatrix::Translation(1, 1));
    EXPECT_EQ(context.GetContentToViewTransform(), ZQMatrix::Translation(1, 1));
    EXPECT_EQ(port->GetCurrentMatrix(), ZQMatrix::Translation(1, 1));
}

TEST_F(GfxPortTest, AContextClipsToItsRegionAndGivesThePortBackAsItFoundIt) {
    port->SetRGBColor(0, 0, 1);
    port->Translate(3, 0);
    HRGN region = CreateRectRgn(0, 0, 5, 5);
    HRGN other = CreateRectRgn(10, 10, 12, 12);
    // GDI lets the destination also be a source, so region becomes the union of the two squares: a
    // shape that its bounding box alone could not describe.
    CombineRgn(region, region, other, RGN_OR);
    {
        ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> context(viewPort.get(), ZQMatrix{}, nullptr,
                                                                              region);
        EXPECT_EQ(port->GetCurrentMatrix(), ZQMatrix{}) << "the port takes the context's matrix";
        FillAll(1, 0, 0);
        // On its way out the context has to unwind to the depth it found, not just undo its own
        // Save. The extra clip must go with it.
        port->Save();  // left unbalanced on purpose
        port->ClipToRect({0, 0, 1, 1});
    }
    DeleteObject(other);
    DeleteObject(region);
    EXPECT_EQ(Pixel(4, 4), kRed);
    EXPECT_EQ(Pixel(11, 11), kRed);
    EXPECT_EQ(Pixel(7, 7), kClear) << "between the region's rectangles";
    EXPECT_EQ(port->GetStateDepth(), 0);
    EXPECT_EQ(port->GetCurrentMatrix(), ZQMatrix::Translation(3, 0));
    // No colour is set before this fill, so blue proves that the state came back. With the
    // translation by 3 restored, -3 to 17 covers device columns 0 to 20, the whole surface.
    port->FillRect({-3, 0, 17, 20});
    EXPECT_EQ(Pixel(7, 7), kBlue) << "the colour is back and the clip is gone";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// An empty region is not the same as a null one: with null the other tests draw without a region
// clip, while an empty region clips everything away.
TEST_F(GfxPortTest, AnEmptyRegionLeavesNothingVisible) {
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    {
        QLOffscreenGraphicsContext context(viewPort.get(), ZQMatrix{}, nullptr, empty);
        FillAll(1, 0, 0);
    }
    DeleteObject(empty);
    EXPECT_EQ(Pixel(0, 0), kClear);
}

TEST_F(GfxPortTest, AContextForAViewTakesTheViewsContentToWindowMatrix) {
    InterfacePtr<IControlView> view(CreateObject2<IControlView>(kHostControlViewBoss));
    ASSERT_TRUE(view);
    view->SetFrame({10, 20, 110, 120}, 0);
    {
        ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> context(viewPort.get(), view.get(), nullptr);
        EXPECT_EQ(context.GetView(), view.get());
        EXPECT_EQ(context.GetContentToViewTransform(), view->GetContentToWindowMatrix());
        // Sent through the view's matrix and back through the context's inverse, the point must
        // return to itself. The tolerance allows for rounding in the inversion.
        const ZQPoint p{37, 41};
        const ZQPoint back = context.GetViewToContentTransform().Transform(view->GetContentToWindowMatrix().Transform(p));
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
}

TEST_F(GfxPortTest, ASingularOrNonFiniteContextMatrixIsRefusedAndDrawsNothing) {
    for (const ZQMatrix& bad : {ZQMatrix::Scaling(0, 0), ZQMatrix{1, 0, 0, 1, kNaN, 0}, ZQMatrix{INFINITY, 0, 0, 1, 0, 0}}) {
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
        InterfacePtr<IViewPort> vp(qvh::gfx::CreateRasterPort(target));
        InterfacePtr<IGraphicsPort> p(vp.get(), IID_IGRAPHICSPORT);
        qvh::AssertionLog::Clear();
        {
            // The context is still constructed. It reports once, answers the identity as its
            // inverse and suppresses the drawing, so code that uses it needs no special path.
            QLOffscreenGraphicsContext context(vp.get(), bad, nullptr, nullptr);
            EXPECT_EQ(qvh::AssertionLog::Count("IGraphicsContext"), 1) << qvh::test::AssertionTexts();
            EXPECT_EQ(context.GetViewToContentTransform(), ZQMatrix{});
            p->SetRGBColor(1, 0, 0);
            p->FillRect({0, 0, 20, 20});
            EXPECT_EQ(ArgbAt(target, 5, 5), kClear);

            // A usable matrix makes the context draw again.
            context.SetTransform(ZQMatrix::Translation(10, 0));
            // The rectangle lands on device (10, 0) - (12, 2), so (11, 1) is red while (1, 1)
            // shows that the identity was not used instead.
            p->FillRect({0, 0, 2, 2});
            EXPECT_EQ(ArgbAt(target, 11, 1), kRed);
            EXPECT_EQ(ArgbAt(target, 1, 1), kClear);
            context.SetTransform(ZQMatrix::Scaling(0, 1));  // refused, nothing changes
            EXPECT_EQ(context.GetContentToViewTransform(), ZQMatrix::Translation(10, 0));
        }
        p->SetRGBColor(0, 1, 0);
        p->FillRect({0, 0, 20, 20});
        EXPECT_EQ(ArgbAt(target, 5, 5), kGreen) << "the port is fine after the context";
        p = {};
        vp = {};
        cairo_surface_destroy(target);
    }
}

// Without a port there is no raster matrix to add, so the device matrix equals the content matrix,
// and the current transform falls back to it as well.
TEST_F(GfxPortTest, AContextWithoutAPortAnswersItsMatricesAndDrawsNothing) {
    QLOffscreenGraphicsContext context(nullptr, ZQMatrix::Scaling(2, 2), nullptr, nullptr);
    EXPECT_EQ(context.GetViewPort(), nullptr);
    EXPECT_EQ(context.GetContentToViewTransform(), ZQMatrix::Scaling(2, 2));
    EXPECT_EQ(context.GetContentToDeviceMatrix(), ZQMatrix::Scaling(2, 2));
    EXPECT_EQ(context.GetCurrentTransform(), ZQMatrix::Scaling(2, 2));
    EXPECT_EQ(context.GetViewToContentTransform(), ZQMatrix::Scaling(0.5, 0.5));
}

// --- The recording port ------------------------------------------------------------

TEST(RecordingPortTest, AContextsWorkIsLoggedAndEveryReferenceGivenBack) {
    qvh::test::RecordingPort recording;
    recording.SetScale(2);
    // Keeps what SetScale logged out of the text compared at the end.
    recording.Clear();
    HRGN region = CreateRectRgn(0, 0, 4, 3);
    {
        QLOffscreenGraphicsContext context(&recording, ZQMatrix::Translation(5, 6), nullptr, region);
        // The translation (5, 6) is doubled by the raster scale to (10, 12).
        EXPECT_EQ(context.GetContentToDeviceMatrix(), (ZQMatrix{2, 0, 0, 2, 10, 12}));
        InterfacePtr<IGraphicsPort> p(context.GetViewPort(), IID_IGRAPHICSPORT);
        p->FillRect({1, 2, 3, 4});
        // This Restore takes up the Save the context made at its start. When the context ends it
        // finds nothing left to restore, so the log shows no third Restore.
        p->Restore();
        p->Restore();  // one too many: refused
    }
    DeleteObject(region);
    EXPECT_EQ(recording.GetRefCount(), 0);
    // The region is in view units, so the context clips under the identity matrix first and sets
    // the content matrix afterwards. In the other order the clip would be moved by (5, 6).
    EXPECT_EQ(recording.Text(),
              "Save()\n"
              "SetCurrentMatrix(1, 0, 0, 1, 0, 0)\n"
              "NewPath()\n"
              "AddRectToPath(0, 0, 4, 3)\n"
              "Clip()\n"
              "SetCurrentMatrix(1, 0, 0, 1, 5, 6)\n"
              "FillRect(1, 2, 3, 4)\n"
              "Restore()\n"
              "!Restore()\n");
}

} // namespace
