// Offscreens: the platform bitmap (pixels at a scale factor, errors), the
// offscreen boss (fitting and its generation, the port into its pixels), the
// copies between bitmaps and onto drawers (through matrix and clip, pixels
// checked, modes recorded) and the session's shared offscreen.
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/offscreen.h"
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "session/application.h"
#include "session/purge_notification.h"
#include "testkit/testkit.h"
#include "toolkit/inkloom.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/widget_ids.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

// Words are compared exactly, alpha in the top byte. The pixels are premultiplied, but at full
// alpha that leaves red, green and blue as they are, and a pixel nothing was drawn on is all zero.
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

using qvh::test::ArgbAt;

// A device pixel of an offscreen, given by a point of view units.
uint32_t ViewPixel(const QLPlatformOffscreen* offscreen, double x, double y) {
    // The point goes through the offscreen's own matrix and is rounded down to the pixel that
    // holds it. With the left edge at 10 and scale 1.5, view x 20.2 gives (20.2 - 10) * 1.5 =
    // 15.3, so column 15.
    const ZQPoint p = offscreen->ViewToDevice().Transform(ZQPoint{x, y});
    return ArgbAt(offscreen->GetSurface(), static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Fills a rectangle (view units) of the offscreen's pixels through its port.
void Fill(IOffscreen* offscreen, const ZQRect& rect, double r, double g, double b) {
    // The ASSERT lines return only from this helper, not from the calling test. A test whose
    // offscreen has no port records the failure here and then goes on with unfilled pixels.
    InterfacePtr<IViewPort> viewPort(offscreen->QueryViewPort());
    ASSERT_TRUE(viewPort);
    InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
    ASSERT_TRUE(port);
    port->SetRGBColor(r, g, b);
    port->FillRect(rect);
}

class OffscreenTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The record of copies is kept outside the fixture, so it is emptied for each test. Tests
        // that expect exactly one or two entries depend on this.
        qvh::gfx::test::ClearOffscreenCopies();
    }
    void TearDown() override {
        // The default scale factor is static and outlives the test. A test that sets it to 2 would
        // otherwise change the size of bitmaps made by later tests.
        qelui::ui::UI_Window::SetDefaultScaleFactor(1.0f);
        HostTest::TearDown();
    }
    // An offscreen boss on a new bitmap of `bounds` at `scale`.
    static InterfacePtr<IOffscreen> MakeOffscreen(const RECT& bounds, ZQReal scale) {
        InterfacePtr<IOffscreen> offscreen(CreateObject2<IOffscreen>(kOffscreenBoss));
        // EXPECT, not ASSERT, because a fatal assertion cannot return from a function with a
        // result. The null check on the next line does the early return, and callers get the empty
        // pointer.
        EXPECT_TRUE(offscreen);
        if (!offscreen) return offscreen;
        // The new bitmap starts with one reference, attaching adds the boss's own, and the Release
        // gives the first one back. The boss is then the only owner, so replacing or dropping its
        // bitmap frees the pixels.
        auto* platform = new QLPlatformOffscreen(bounds, scale, 0, 0);
        offscreen->AttachPlatformOffscreen(platform, 0);
        platform->Release();
        return offscreen;
    }
};

// --- The platform bitmap ---------------------------------------------------------

struct ScaleCase {
    ZQReal scale;
    // Fractions round up, so a partly covered last column still gets its pixel: 101 units at 1.5
    // are 151.5, stored as 152, and 61 units are 91.5, stored as 92.
    int32 pixelWidth;
    int32 pixelHeight;
    // The bounds in device pixels, with the origin scaled too. At 1.5 the left-top (10, 20)
    // becomes (15, 30), and adding 152 x 92 pixels gives right 167 and bottom 122.
    RECT deviceBounds;
};

class OffscreenScaleTest : public OffscreenTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(OffscreenScaleTest, PixelsAreTheBoundsTimesTheScale) {
    const ScaleCase c = GetParam();
    auto* offscreen = new QLPlatformOffscreen(RECT{10, 20, 111, 81}, c.scale, 1, 0);
    EXPECT_EQ(offscreen->OffscreenError(), kOffscreenNoError);
    EXPECT_EQ(offscreen->IsUnusable(), 0);
    EXPECT_EQ(offscreen->GetBounds(), (RECT{10, 20, 111, 81}));
    EXPECT_EQ(offscreen->GetPixelWidth(), c.pixelWidth);
    EXPECT_EQ(offscreen->GetPixelHeight(), c.pixelHeight);

    const PlatformBitmapInfo info = offscreen->GetPlatformBitmapInfo();
    ASSERT_NE(info.baseAddress, nullptr);
    // Only a lower limit at four bytes a pixel, since rows may be padded. Code that walks the rows
    // has to step by rowBytes and not by the width.
    EXPECT_GE(info.rowBytes, 4 * c.pixelWidth);
    EXPECT_EQ(info.pixelFormat, kPixelFormatARGB32Premultiplied);
    EXPECT_EQ(info.bounds, c.deviceBounds);
    // New pixels are transparent.
    EXPECT_EQ(ArgbAt(info.baseAddress, info.rowBytes, c.pixelWidth - 1, c.pixelHeight - 1), kClear);
    offscreen->Release();
}

INSTANTIATE_TEST_SUITE_P(Scales, OffscreenScaleTest,
                         ::testing::Values(ScaleCase{1.0, 101, 61, RECT{10, 20, 111, 81}},
                                           ScaleCase{1.5, 152, 92, RECT{15, 30, 167, 122}},
                                           ScaleCase{2.0, 202, 122, RECT{20, 40, 222, 162}}));

TEST_F(OffscreenTest, SetOriginMovesTheBoundsAndKeepsThePixels) {
    auto* offscreen = new QLPlatformOffscreen(RECT{0, 0, 80, 60}, 2.0, 0, 0);
    void* pixels = offscreen->GetPlatformBitmapInfo().baseAddress;
    offscreen->SetOrigin(30, 40);
    // The size is kept and only the position moves: 30 + 80 = 110 and 40 + 60 = 100. The same base
    // address below shows that nothing was allocated again, so what was drawn survives the move.
    EXPECT_EQ(offscreen->GetBounds(), (RECT{30, 40, 110, 100}));
    EXPECT_EQ(offscreen->GetPlatformBitmapInfo().baseAddress, pixels);
    EXPECT_EQ(offscreen->GetPixelWidth(), 160);
    offscreen->Release();
}

struct ErrorCase {
    const char* name;
    RECT bounds;
    ZQReal scale;
    int32 error;
    // Whether the failure is also logged as an assertion. Bad arguments are a caller's mistake and
    // are logged, while a bitmap that is too large only sets the error code.
    bool reported;
};

class OffscreenErrorTest : public OffscreenTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(OffscreenErrorTest, ABitmapWithoutPixelsIsUnusable) {
    const ErrorCase c = GetParam();
    // Construction yields a counted object even when it fails. The caller has to ask for the
    // error, and still has to release the object.
    auto* offscreen = new QLPlatformOffscreen(c.bounds, c.scale, 0, 0);
    EXPECT_EQ(offscreen->OffscreenError(), c.error);
    EXPECT_NE(offscreen->IsUnusable(), 0);
    EXPECT_EQ(offscreen->GetSurface(), nullptr);
    const PlatformBitmapInfo info = offscreen->GetPlatformBitmapInfo();
    EXPECT_EQ(info.baseAddress, nullptr);
    EXPECT_EQ(info.rowBytes, 0);
    EXPECT_EQ(info.pixelFormat, kPixelFormatNone);
    EXPECT_EQ(qvh::AssertionLog::Count("QLPlatformOffscreen"), c.reported ? 1 : 0) << qvh::test::AssertionTexts();
    offscreen->Release();
}

// The size limit counts pixels, not view units: 20000 units at scale 2 make 40000 pixels and fail
// just as 40000 units at scale 1 do. Both are beyond the 32767 pixels a side that a cairo image
// surface takes.
INSTANTIATE_TEST_SUITE_P(
    Errors, OffscreenErrorTest,
    ::testing::Values(ErrorCase{"NegativeWidth", RECT{10, 0, 0, 10}, 1.0, kOffscreenErrorBadArguments, true},
                      ErrorCase{"ZeroScale", RECT{0, 0, 10, 10}, 0.0, kOffscreenErrorBadArguments, true},
                      ErrorCase{"NaNScale", RECT{0, 0, 10, 10}, std::numeric_limits<double>::quiet_NaN(),
                                kOffscreenErrorBadArguments, true},
                      ErrorCase{"TooWide", RECT{0, 0, 40000, 10}, 1.0, kOffscreenErrorAllocation, false},
                      ErrorCase{"TooWideAtScale", RECT{0, 0, 20000, 10}, 2.0, kOffscreenErrorAllocation, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenTest, AFailedAllocationIsAnOffscreenError) {
    {
        // The argument is the number of allocations to fail, so the bitmap made next fails and the
        // one after it succeeds within the same scope.
        qvh::gfx::test::ScopedOffscreenAllocationFailure failure(1);
        auto* failed = new QLPlatformOffscreen(RECT{0, 0, 10, 10}, 1.0, 0, 0);
        EXPECT_EQ(failed->OffscreenError(), kOffscreenErrorAllocation);
        EXPECT_NE(failed->IsUnusable(), 0);
        failed->Release();
        // Only the next one failed.
        auto* next = new QLPlatformOffscreen(RECT{0, 0, 10, 10}, 1.0, 0, 0);
        EXPECT_EQ(next->OffscreenError(), kOffscreenNoError);
        next->Release();
    }
    // Running out of memory is an expected condition, so it leaves no entry in the assertion log,
    // unlike bad arguments.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// The width is 5 - 5 = 0, which is valid but leaves nothing to draw on. Code that is about to draw
// must therefore ask IsUnusable, because a clean error code does not promise pixels.
TEST_F(OffscreenTest, EmptyBoundsHaveNoErrorButCannotBeDrawn) {
    auto* offscreen = new QLPlatformOffscreen(RECT{5, 5, 5, 20}, 1.0, 0, 0);
    EXPECT_EQ(offscreen->OffscreenError(), kOffscreenNoError);
    EXPECT_NE(offscreen->IsUnusable(), 0);
    offscreen->Release();
}

TEST_F(OffscreenTest, TheLastReleaseOfManyDeletes) {
    auto* offscreen = new QLPlatformOffscreen(RECT{0, 0, 10, 10}, 1.0, 0, 0);
    offscreen->AddRef();
    EXPECT_EQ(offscreen->GetRefCount(), 2);
    offscreen->Release();
    EXPECT_EQ(offscreen->GetRefCount(), 1);
    offscreen->Release();  // deleted (the sanitizer builds check)
}

// --- The offscreen boss ----------------------------------------------------------

TEST_F(OffscreenTest, FittingRemakesOnlyWhenBoundsOrScaleChange) {
    InterfacePtr<IOffscreen> offscreen = MakeOffscreen(RECT{0, 0, 800, 600}, 2.0);
    ASSERT_TRUE(offscreen);
    // The starting generation is read and not assumed, so the checks below count only the remakes
    // made by FitToBounds.
    const uint32 attached = offscreen->GetGeneration();
    QLPlatformOffscreen* first = offscreen->GetPlatformOffscreen();

    // The result tells whether the bitmap was remade. With equal bounds and scale the same bitmap
    // stays, its content included, and the generation stands still.
    EXPECT_FALSE(offscreen->FitToBounds(RECT{0, 0, 800, 600}, 2.0));
    EXPECT_EQ(offscreen->GetGeneration(), attached);
    EXPECT_EQ(offscreen->GetPlatformOffscreen(), first);

    EXPECT_TRUE(offscreen->FitToBounds(RECT{0, 0, 900, 600}, 2.0));  // resized
    EXPECT_EQ(offscreen->GetGeneration(), attached + 1);
    EXPECT_EQ(offscreen->GetPlatformOffscreen()->GetPixelWidth(), 1800);

    EXPECT_TRUE(offscreen->FitToBounds(RECT{0, 0, 900, 600}, 1.5));  // other scale
    EXPECT_EQ(offscreen->GetGeneration(), attached + 2);
    EXPECT_EQ(offscreen->GetPlatformOffscreen()->GetPixelWidth(), 1350);

    // The size is still 900 x 600 and only the left edge moved by 10, yet this counts as new
    // bounds and gives a new bitmap. SetOrigin on the platform bitmap is the way to move without
    // losing pixels.
    EXPECT_TRUE(offscreen->FitToBounds(RECT{10, 0, 910, 600}, 1.5));  // moved
    EXPECT_EQ(offscreen->GetGeneration(), attached + 3);
    EXPECT_FALSE(offscreen->FitToBounds(RECT{10, 0, 910, 600}, 1.5));
    EXPECT_EQ(offscreen->GetGeneration(), attached + 3);
}

TEST_F(OffscreenTest, FittingRefusesBadArgumentsAndKeepsTheBitmap) {
    InterfacePtr<IOffscreen> offscreen = MakeOffscreen(RECT{0, 0, 100, 100}, 1.0);
    const uint32 generation = offscreen->GetGeneration();
    // False is also the answer for a bitmap that already fits, so the result alone does not tell a
    // refusal from a match. The two assertion entries counted at the end do.
    EXPECT_FALSE(offscreen->FitToBounds(RECT{0, 0, -5, 100}, 1.0));
    EXPECT_FALSE(offscreen->FitToBounds(RECT{0, 0, 100, 100}, -1.0));
    EXPECT_EQ(offscreen->GetGeneration(), generation);
    EXPECT_EQ(offscreen->GetPlatformOffscreen()->GetBounds(), (RECT{0, 0, 100, 100}));
    EXPECT_EQ(qvh::AssertionLog::Count("IOffscreen::FitToBounds"), 2);
}

TEST_F(OffscreenTest, ARemakeThatCannotGetPixelsLeavesAnUnusableBitmap) {
    InterfacePtr<IOffscreen> offscreen = MakeOffscreen(RECT{0, 0, 100, 100}, 1.0);
    // Declared after the first bitmap exists. Placed earlier, it would use up its one failure on
    // that bitmap and the remake below would succeed.
    qvh::gfx::test::ScopedOffscreenAllocationFailure failure(1);
    // True means that the old bitmap was replaced, not that the new one can be used. The caller
    // has to check the bitmap or the port afterwards.
    EXPECT_TRUE(offscreen->FitToBounds(RECT{0, 0, 200, 100}, 1.0));
    ASSERT_NE(offscreen->GetPlatformOffscreen(), nullptr);
    EXPECT_EQ(offscreen->GetPlatformOffscreen()->OffscreenError(), kOffscreenErrorAllocation);
    // No port is handed out for a bitmap without pixels, whereas QueryPlatformBitmap still answers
    // the unusable object. A null port is thus the simple sign that drawing is impossible.
    EXPECT_EQ(offscreen->QueryViewPort(), nullptr);
    QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_NE(bitmap->IsUnusable(), 0);
    bitmap->Release();
}

TEST_F(OffscreenTest, AnOffscreenWithoutABitmapIsMadeByFitting) {
    InterfacePtr<IOffscreen> offscreen(CreateObject2<IOffscreen>(kOffscreenBoss));
    ASSERT_TRUE(offscreen);
    EXPECT_EQ(offscreen->GetPlatformOffscreen(), nullptr);
    EXPECT_EQ(offscreen->QueryPlatformBitmap(), nullptr);
    EXPECT_EQ(offscreen->QueryViewPort(), nullptr);
    // With nothing attached there is nothing to compare the arguments with, so fitting also serves
    // as the first creation and reports a remake.
    EXPECT_TRUE(offscreen->FitToBounds(RECT{0, 0, 10, 10}, 1.0));
    EXPECT_NE(offscreen->GetPlatformOffscreen(), nullptr);
}

TEST_F(OffscreenTest, AttachingKeepsTheBitmapAliveAndAdvancesTheGeneration) {
    InterfacePtr<IOffscreen> offscreen(CreateObject2<IOffscreen>(kOffscreenBoss));
    auto* platform = new QLPlatformOffscreen(RECT{0, 0, 10, 10}, 1.0, 0, 0);
    offscreen->AttachPlatformOffscreen(platform, 0);
    // One reference belongs to this test and one to the boss. The query below adds a third, which
    // its caller has to release.
    EXPECT_EQ(platform->GetRefCount(), 2);
    EXPECT_EQ(offscreen->GetGeneration(), 1u);
    QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
    EXPECT_EQ(bitmap, static_cast<QLPlatformBitmap*>(platform));
    EXPECT_EQ(platform->GetRefCount(), 3);
    bitmap->Release();
    // Attaching null drops the boss's reference, and the count falls back to 1. It still advances
    // the generation, so anyone who remembers the number notices that the bitmap is gone.
    offscreen->AttachPlatformOffscreen(nullptr, 0);
    EXPECT_EQ(platform->GetRefCount(), 1);
    EXPECT_EQ(offscreen->GetGeneration(), 2u);
    platform->Release();
}

class OffscreenPortScaleTest : public OffscreenTest, public ::testing::WithParamInterface<ZQReal> {};

// The port's view units are window coordinates: the origin and the scale
// place them in the pixels.
TEST_P(OffscreenPortScaleTest, ThePortDrawsInWindowCoordinates) {
    const ZQReal scale = GetParam();
    InterfacePtr<IOffscreen> offscreen = MakeOffscreen(RECT{10, 10, 50, 50}, scale);
    Fill(offscreen.get(), {20, 20, 30, 30}, 1, 0, 0);
    QLPlatformOffscreen* platform = offscreen->GetPlatformOffscreen();
    // The samples keep a little way inside the edges so that they hold at each scale. At 1.5 the
    // fill covers columns 15 to 29: 20.2 falls in column 15, 29.8 in column 29, and 19.2 in column
    // 13, which stays clear.
    EXPECT_EQ(ViewPixel(platform, 20.2, 20.2), kRed);
    EXPECT_EQ(ViewPixel(platform, 29.8, 29.8), kRed);
    EXPECT_EQ(ViewPixel(platform, 19.2, 25), kClear);
    EXPECT_EQ(ViewPixel(platform, 31, 25), kClear);
    // Device pixel (0, 0) is the origin.
    EXPECT_EQ(ArgbAt(platform->GetSurface(), 0, 0), kClear);
    // The fill starts 10 view units from the bitmap's left-top, which is device pixel 10, 15 or 20
    // for the three scales. This checks the position without going through ViewToDevice, which
    // ViewPixel relies on.
    const int first = static_cast<int>(std::ceil(10 * scale));
    EXPECT_EQ(ArgbAt(platform->GetSurface(), first, first), kRed);
    InterfacePtr<IViewPort> port(offscreen->QueryViewPort());
    EXPECT_DOUBLE_EQ(port->GetDeviceScale(), scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, OffscreenPortScaleTest, ::testing::Values(1.0, 1.5, 2.0));

TEST_F(OffscreenTest, TheBossRasterPortWorksRelativeToTheOffscreen) {
    InterfacePtr<IOffscreen> offscreen = MakeOffscreen(RECT{100, 100, 140, 140}, 2.0);
    InterfacePtr<IRasterPort> relative(offscreen.get(), IID_IRASTERPORT);
    ASSERT_TRUE(relative);
    // The offscreen cache's set-up: the bitmap's scale and the identity.
    relative->SetScale(2.0);
    relative->SetMatrix(ZQMatrix{1, 0, 0, 1, 0, 0});
    EXPECT_EQ(relative->GetMatrix(), ZQMatrix{});
    // The boss's own raster port speaks in units of the offscreen, and the view port's speaks in
    // device pixels. Both describe the same state, so a matrix set on the first shows up in the
    // second.
    InterfacePtr<IViewPort> viewPort(offscreen->QueryViewPort());
    InterfacePtr<IRasterPort> absolute(viewPort.get(), IID_IRASTERPORT);
    // The identity combined with the scale and the origin: x maps to 2 * (x - 100), which is a
    // factor of 2 and an offset of -200. View point (100, 100) lands on pixel (0, 0).
    EXPECT_EQ(absolute->GetMatrix(), (ZQMatrix{2, 0, 0, 2, -200, -200}));

    // A placement moves the view units in the offscreen.
    relative->SetMatrix(ZQMatrix::Translation(5, 0));
    // The placement is applied in view units before the scale, so 5 units move the result by 10
    // pixels: 2 * (5 - 100) = -190.
    EXPECT_EQ(absolute->GetMatrix(), (ZQMatrix{2, 0, 0, 2, -190, -200}));
    // A matrix that cannot be inverted is refused with one assertion, and the last good one, the
    // translation by 5, stays in force.
    relative->SetMatrix(ZQMatrix{0, 0, 0, 0, 0, 0});
    EXPECT_EQ(qvh::AssertionLog::Count("IRasterPort::SetMatrix"), 1);
    EXPECT_EQ(relative->GetMatrix(), ZQMatrix::Translation(5, 0));
}

TEST_F(OffscreenTest, TheKeepQueryIsNoUntilSet) {
    InterfacePtr<IOffscreen> offscreen = MakeOffscreen(RECT{0, 0, 10, 10}, 1.0);
    InterfacePtr<IOffscreenKeep> keep(offscreen.get(), IID_IOFFSCREENKEEP);
    ASSERT_TRUE(keep);
    // Without a request to keep it, an offscreen may be given up when memory is freed, so no is
    // the default answer.
    EXPECT_EQ(keep->MustKeep(), 0);
    keep->SetKeep(1);
    EXPECT_EQ(keep->MustKeep(), 1);
}

// --- Copies ----------------------------------------------------------------------

class OffscreenCopyScaleTest : public OffscreenTest, public ::testing::WithParamInterface<ZQReal> {};

// Background into foreground (mode 3): the source's pixels inside the clip,
// the destination's own outside it.
TEST_P(OffscreenCopyScaleTest, ABitmapCopyReplacesPixelsInsideTheClip) {
    const ZQReal scale = GetParam();
    InterfacePtr<IOffscreen> background = MakeOffscreen(RECT{10, 10, 50, 50}, scale);
    InterfacePtr<IOffscreen> foreground = MakeOffscreen(RECT{10, 10, 50, 50}, scale);
    // Red and blue halves show whether pixels arrive in the right place, and the green of the
    // destination shows where none arrived.
    Fill(background.get(), {10, 10, 30, 50}, 1, 0, 0);
    Fill(background.get(), {30, 10, 50, 50}, 0, 0, 1);
    Fill(foreground.get(), {10, 10, 50, 50}, 0, 1, 0);

    // The clip is given in view units like the rectangles and is scaled with them. At scale 2 the
    // edge at 20 lies at pixel (20 - 10) * 2 = 20 of the bitmap, and the edge at 40 at pixel 60.
    HRGN clip = CreateRectRgn(20, 20, 40, 40);
    QLPlatformBitmap* source = background->QueryPlatformBitmap();
    QLPlatformBitmap* destination = foreground->QueryPlatformBitmap();
    source->CopyToBitmap(destination, RECT{10, 10, 50, 50}, RECT{10, 10, 50, 50}, ZQMatrix{}, clip, 3,
                         "QLLayoutControlView::OffscreenFrontView", 0);
    // The region stays the caller's and is deleted right after the call, so the copy may not hold
    // on to the handle.
    DeleteObject(clip);

    const QLPlatformOffscreen* fg = foreground->GetPlatformOffscreen();
    EXPECT_EQ(ViewPixel(fg, 21, 21), kRed);
    EXPECT_EQ(ViewPixel(fg, 29.5, 39.5), kRed);
    EXPECT_EQ(ViewPixel(fg, 30.2, 21), kBlue);
    EXPECT_EQ(ViewPixel(fg, 39.5, 39.5), kBlue);
    EXPECT_EQ(ViewPixel(fg, 15, 15), kGreen);  // outside the clip
    EXPECT_EQ(ViewPixel(fg, 45, 30), kGreen);

    const auto copies = qvh::gfx::test::OffscreenCopies();
    // Fatal, because the lines below read the first entry and would run off an empty list.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].mode, 3);
    EXPECT_EQ(copies[0].caller, "QLLayoutControlView::OffscreenFrontView");
    EXPECT_FALSE(copies[0].toDrawer);
    EXPECT_TRUE(copies[0].drew);
    source->Release();
    destination->Release();
}

INSTANTIATE_TEST_SUITE_P(Scales, OffscreenCopyScaleTest, ::testing::Values(1.0, 1.5, 2.0));

// A drawer over a surface of 60 x 60 window units at `scale`, as a window's.
class DrawerTarget {
public:
    explicit DrawerTarget(double scale) {
        const int side = static_cast<int>(std::ceil(60 * scale));
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(surface);
        // Scaled before the drawer is made, so the drawer's units are window units, and a copy has
        // to combine its own matrix with one that is already there.
        cairo_scale(cr, scale, scale);
        drawer = new inkloom::Inkloom(cr);
        // The drawer is used long after this call, so it has to hold its own reference to the
        // context. This only gives back the one from cairo_create.
        cairo_destroy(cr);
        // The parameter hides the field of the same name, hence the explicit this. Pixel needs the
        // stored value later to turn window units into device pixels.
        this->scale = scale;
    }
    ~DrawerTarget() {
        // The drawer still works on the surface, so it goes first, and the surface's reference is
        // given up after it.
        delete drawer;
        cairo_surface_destroy(surface);
    }
    uint32_t Pixel(double x, double y) const {
        return ArgbAt(surface, static_cast<int>(std::floor(x * scale)), static_cast<int>(std::floor(y * scale)));
    }
    cairo_surface_t* surface = nullptr;
    inkloom::Inkloom* drawer = nullptr;
    double scale = 1.0;
};

struct DrawerCase {
    const char* name;
    ZQReal bitmapScale;
    double drawerScale;
    ZQMatrix matrix;      // source view units -> drawer units
    RECT destination;     // the mapped source box
    ZQPoint redAt;        // drawer points expected red, blue
    ZQPoint blueAt;
    // The clip ends at source x 25, and the matrix moves that edge too. Translated by 5 it lies at
    // 30, so 32 is outside. Enlarged twice it lies at 50, so 53 is outside, although both points
    // are within the destination rectangle.
    ZQPoint untouchedAt;  // outside the clip
};

class OffscreenDrawerCopyTest : public OffscreenTest, public ::testing::WithParamInterface<DrawerCase> {};

// Onto the screen (mode 5): through the matrix, inside the clip (source
// units, placed like the pixels) and the destination rectangle.
TEST_P(OffscreenDrawerCopyTest, ACopyOntoADrawerGoesThroughMatrixAndClip) {
    const DrawerCase c = GetParam();
    InterfacePtr<IOffscreen> background = MakeOffscreen(RECT{10, 10, 30, 30}, c.bitmapScale);
    Fill(background.get(), {10, 10, 20, 30}, 1, 0, 0);
    Fill(background.get(), {20, 10, 30, 30}, 0, 0, 1);
    DrawerTarget target(c.drawerScale);
    // The copy sets a clip and a matrix on the drawer while it works. The depth is compared
    // afterwards because a save left open would make later drawing in the window inherit them.
    const int depth = target.drawer->GetSurface()->GetStateDepth();

    HRGN clip = CreateRectRgn(10, 10, 25, 30);  // the right five units stay out
    QLPlatformBitmap* bitmap = background->QueryPlatformBitmap();
    bitmap->CopyToDrawer(target.drawer, RECT{10, 10, 30, 30}, c.destination, c.matrix, clip, 5,
                         "QLLayoutControlView::OffscreenFrontView", 0);
    bitmap->Release();
    DeleteObject(clip);

    EXPECT_EQ(target.Pixel(c.redAt.x, c.redAt.y), kRed);
    EXPECT_EQ(target.Pixel(c.blueAt.x, c.blueAt.y), kBlue);
    EXPECT_EQ(target.Pixel(c.untouchedAt.x, c.untouchedAt.y), kClear);
    EXPECT_EQ(target.drawer->GetSurface()->GetStateDepth(), depth);
    const auto copies = qvh::gfx::test::OffscreenCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].mode, 5);
    EXPECT_TRUE(copies[0].toDrawer);
}

// The points sit close to the edges. At scale 2, with the window moved by -10, the clip ends at 15
// units or pixel 30. Blue at 14.8 reads pixel 29, the last one inside, and the point at 16 reads
// pixel 32, which must stay clear.
INSTANTIATE_TEST_SUITE_P(
    Cases, OffscreenDrawerCopyTest,
    ::testing::Values(
        DrawerCase{"Identity", 1.0, 1.0, ZQMatrix{}, RECT{10, 10, 30, 30}, {11, 11}, {24, 29}, {27, 20}},
        DrawerCase{"Translated", 1.0, 1.0, ZQMatrix::Translation(5, 7), RECT{15, 17, 35, 37}, {16, 18}, {29, 36},
                   {32, 25}},
        DrawerCase{"WindowAtScale2", 2.0, 2.0, ZQMatrix::Translation(-10, -10), RECT{0, 0, 20, 20}, {0.2, 0.2},
                   {14.8, 19.8}, {16, 10}},
        DrawerCase{"WindowAtScale1_5", 1.5, 1.5, ZQMatrix{}, RECT{10, 10, 30, 30}, {11, 11}, {24, 29}, {27, 20}},
        DrawerCase{"Enlarged", 1.0, 1.0, ZQMatrix::Scaling(2, 2), RECT{20, 20, 60, 60}, {21, 21}, {48, 58},
                   {53, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenTest, TheDestinationRectangleLimitsTheCopy) {
    InterfacePtr<IOffscreen> background = MakeOffscreen(RECT{0, 0, 20, 20}, 1.0);
    Fill(background.get(), {0, 0, 20, 20}, 1, 0, 0);
    DrawerTarget target(1.0);
    QLPlatformBitmap* bitmap = background->QueryPlatformBitmap();
    // The source box starts at the destination's left-top; only its first
    // ten units fit.
    bitmap->CopyToDrawer(target.drawer, RECT{0, 0, 20, 20}, RECT{5, 5, 15, 15}, ZQMatrix{}, nullptr, 4, "t", 0);
    bitmap->Release();
    // Rectangles include their left and top but not their right and bottom, so the range 5 to 15
    // covers pixels 5 to 14. These two are its first and last on the diagonal, and the two checks
    // below lie beyond the sides.
    EXPECT_EQ(target.Pixel(5, 5), kRed);
    EXPECT_EQ(target.Pixel(14, 14), kRed);
    EXPECT_EQ(target.Pixel(16, 10), kClear);
    EXPECT_EQ(target.Pixel(4, 10), kClear);
}

TEST_F(OffscreenTest, AnEmptyClipRegionCopiesNothing) {
    InterfacePtr<IOffscreen> background = MakeOffscreen(RECT{0, 0, 20, 20}, 1.0);
    Fill(background.get(), {0, 0, 20, 20}, 1, 0, 0);
    DrawerTarget target(1.0);
    // An empty region is not the same as no region. Null, as other tests pass it, leaves the copy
    // unclipped, while an empty region allows no pixel at all.
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    QLPlatformBitmap* bitmap = background->QueryPlatformBitmap();
    bitmap->CopyToDrawer(target.drawer, RECT{0, 0, 20, 20}, RECT{0, 0, 20, 20}, ZQMatrix{}, empty, 6,
                         "QLLayoutControlView::OffscreenNonFrontView", 0);
    bitmap->Release();
    DeleteObject(empty);
    EXPECT_EQ(target.Pixel(10, 10), kClear);
}

// Scrolling (mode 13): a bitmap copied onto itself, moved by the difference
// of the rectangles.
TEST_F(OffscreenTest, ACopyOntoItselfMovesPixels) {
    InterfacePtr<IOffscreen> offscreen = MakeOffscreen(RECT{0, 0, 20, 20}, 2.0);
    Fill(offscreen.get(), {0, 0, 10, 20}, 1, 0, 0);
    Fill(offscreen.get(), {10, 0, 20, 20}, 0, 0, 1);
    QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
    // The left edge goes from 5 to 0, a move of 5 units or 10 pixels to the left. Source and
    // destination overlap from 5 to 15, so the result must be as if the source had been read
    // before any of it was overwritten.
    bitmap->CopyToBitmap(bitmap, RECT{5, 0, 20, 20}, RECT{0, 0, 15, 20}, ZQMatrix{}, nullptr, 13,
                         "QLLayoutPanorama::ScrollBy", 0);
    const QLPlatformOffscreen* pixels = offscreen->GetPlatformOffscreen();
    EXPECT_EQ(ViewPixel(pixels, 4.5, 10), kRed);   // from 9.5
    EXPECT_EQ(ViewPixel(pixels, 5.2, 10), kBlue);  // from 10.2
    EXPECT_EQ(ViewPixel(pixels, 19.5, 10), kBlue); // outside the destination: as it was
    const auto copies = qvh::gfx::test::OffscreenCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0].sameBitmap);
    EXPECT_EQ(copies[0].mode, 13);
    bitmap->Release();
}

// Pixels written straight into the rows (as draw threads do) are copied.
TEST_F(OffscreenTest, RowsWrittenDirectlyAreCopied) {
    InterfacePtr<IOffscreen> background = MakeOffscreen(RECT{0, 0, 10, 10}, 1.0);
    // These writes bypass the port and cairo, and the test makes no call to announce them. The
    // copy has to take the rows as they stand in memory.
    const PlatformBitmapInfo info = background->GetPlatformOffscreen()->GetPlatformBitmapInfo();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            qvh::test::SetArgbAt(info.baseAddress, info.rowBytes, x, y, kGreen);
    DrawerTarget target(1.0);
    QLPlatformBitmap* bitmap = background->QueryPlatformBitmap();
    bitmap->CopyToDrawer(target.drawer, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}, ZQMatrix{}, nullptr, 5, "t", 0);
    bitmap->Release();
    EXPECT_EQ(target.Pixel(5, 5), kGreen);
}

struct RefusalCase {
    const char* name;
    // The source is made while allocation fails, so it exists and can be asked to copy but has no
    // pixels.
    bool unusableSource;
    bool nilDestination;
    ZQMatrix matrix;
};

class OffscreenRefusalTest : public OffscreenTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(OffscreenRefusalTest, ARefusedCopyDrawsNothingAndIsReported) {
    const RefusalCase c = GetParam();
    // Held by pointer so that the failure is set up only in the case that needs it and can be
    // ended before the destination is made.
    std::unique_ptr<qvh::gfx::test::ScopedOffscreenAllocationFailure> failure;
    if (c.unusableSource) failure = std::make_unique<qvh::gfx::test::ScopedOffscreenAllocationFailure>(1);
    InterfacePtr<IOffscreen> source = MakeOffscreen(RECT{0, 0, 10, 10}, 1.0);
    failure.reset();
    // An unusable source gives no port, and the assertion inside Fill would fail the test, so that
    // case skips the fill.
    if (!c.unusableSource) Fill(source.get(), {0, 0, 10, 10}, 1, 0, 0);
    InterfacePtr<IOffscreen> destination = MakeOffscreen(RECT{0, 0, 10, 10}, 1.0);
    DrawerTarget target(1.0);

    QLPlatformBitmap* bitmap = source->QueryPlatformBitmap();
    QLPlatformBitmap* into = c.nilDestination ? nullptr : destination->QueryPlatformBitmap();
    bitmap->CopyToBitmap(into, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}, c.matrix, nullptr, 3, "t", 0);
    bitmap->CopyToDrawer(c.nilDestination ? nullptr : target.drawer, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10},
                         c.matrix, nullptr, 5, "t", 0);
    if (into) into->Release();
    bitmap->Release();

    EXPECT_EQ(ViewPixel(destination->GetPlatformOffscreen(), 5, 5), kClear);
    EXPECT_EQ(target.Pixel(5, 5), kClear);
    // Each of the two calls reports once. The text is the common beginning of CopyToBitmap and
    // CopyToDrawer, so one count takes in both.
    EXPECT_EQ(qvh::AssertionLog::Count("QLPlatformBitmap::Copy"), 2) << qvh::test::AssertionTexts();
    const auto copies = qvh::gfx::test::OffscreenCopies();
    // Refused copies are recorded too, with drew false. The length of the record therefore counts
    // attempts, not copies that reached pixels.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FALSE(copies[0].drew);
    EXPECT_FALSE(copies[1].drew);
}

// In the last case only the x offset is not a number. The scaling part is the identity with
// determinant 1, so a test for an invertible matrix alone would let it through; the offsets need a
// check of their own.
INSTANTIATE_TEST_SUITE_P(
    Refusals, OffscreenRefusalTest,
    ::testing::Values(RefusalCase{"UnusableSource", true, false, ZQMatrix{}},
                      RefusalCase{"NilDestination", false, true, ZQMatrix{}},
                      RefusalCase{"SingularMatrix", false, false, ZQMatrix{0, 0, 0, 0, 0, 0}},
                      RefusalCase{"NaNMatrix", false, false,
                                  ZQMatrix{1, 0, 0, 1, std::numeric_limits<double>::quiet_NaN(), 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenTest, CopiesIntoAnUnusableDestinationAreRefused) {
    InterfacePtr<IOffscreen> source = MakeOffscreen(RECT{0, 0, 10, 10}, 1.0);
    // Empty bounds give a bitmap that reports no error but has no pixels. The destination must
    // therefore be judged by whether it is usable, not by its error code.
    auto* empty = new QLPlatformOffscreen(RECT{0, 0, 0, 0}, 1.0, 0, 0);
    QLPlatformBitmap* bitmap = source->QueryPlatformBitmap();
    bitmap->CopyToBitmap(empty, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}, ZQMatrix{}, nullptr, 3, "t", 0);
    bitmap->Release();
    empty->Release();
    EXPECT_EQ(qvh::AssertionLog::Count("QLPlatformBitmap::CopyToBitmap"), 1);
}

// --- The session's shared offscreen -------------------------------------------------

class SessionOffscreenTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        cache = InterfacePtr<IQLOffscreenViewPortCache>(GetExecutionContextSession(), IID_IQLOFFSCREENVIEWPORTCACHE);
        ASSERT_TRUE(cache);
        viewA.reset(CreateObject2<IControlView>(kHostControlViewBoss));
        viewB.reset(CreateObject2<IControlView>(kHostControlViewBoss));
        ASSERT_TRUE(viewA);
        ASSERT_TRUE(viewB);
        // The two views differ in size, so going from one to the other forces the shared offscreen
        // to be remade.
        viewA->SetFrame({0, 0, 800, 600}, 0);
        viewB->SetFrame({0, 0, 400, 300}, 0);
    }
    void TearDown() override {
        // The references go before the base class tears down its environment, so that none of
        // these objects is released after it.
        cache = {};
        viewA = {};
        viewB = {};
        OffscreenTest::TearDown();
    }
    InterfacePtr<IQLOffscreenViewPortCache> cache;
    InterfacePtr<IControlView> viewA;
    InterfacePtr<IControlView> viewB;
};

TEST_F(SessionOffscreenTest, OneOffscreenIsSharedAndFittedToEachView) {
    // Set before the first offscreen is made. The views are in no window here, so the default
    // factor is what gives the bitmap its scale of 2.
    qelui::ui::UI_Window::SetDefaultScaleFactor(2.0f);
    InterfacePtr<IOffscreen> first(cache->ForwardToSessionA(viewA.get()));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPlatformOffscreen()->GetBounds(), viewA->GetBBox());
    EXPECT_EQ(first->GetPlatformOffscreen()->GetScale(), 2.0);
    // The token is a number with which the user of the cache marks what the pixels hold. It stays
    // valid while the bitmap is only fetched again for the same view, as the next lines show.
    cache->SetContentToken(42);

    InterfacePtr<IOffscreen> again(cache->GetOffscreen(viewA.get()));
    EXPECT_EQ(again.get(), first.get());
    EXPECT_EQ(cache->GetContentToken(), 42u);

    const uint32 generation = cache->GetGeneration();
    InterfacePtr<IOffscreen> other(cache->ForwardToSessionA(viewB.get()));
    // The boss object is the same for both views, only the bitmap inside it was exchanged. An
    // equal pointer thus says nothing about the content; the token and the generation do.
    EXPECT_EQ(other.get(), first.get());
    EXPECT_EQ(first->GetPlatformOffscreen()->GetBounds(), viewB->GetBBox());
    EXPECT_EQ(cache->GetContentToken(), 0u);  // remade: the content is gone
    EXPECT_EQ(cache->GetGeneration(), generation + 1);

    // B answers it as it stands, without fitting.
    InterfacePtr<IOffscreen> asItStands(cache->ForwardToSessionB(viewA.get()));
    EXPECT_EQ(asItStands.get(), first.get());
    EXPECT_EQ(first->GetPlatformOffscreen()->GetBounds(), viewB->GetBBox());
}

TEST_F(SessionOffscreenTest, NilViewsAnswerTheCurrentOffscreen) {
    // Null is the answer only until an offscreen has been made. After that a null view gets the
    // current one, unchanged.
    EXPECT_EQ(cache->GetOffscreen(nullptr), nullptr);
    EXPECT_EQ(cache->GetOffscreenOfViewOf(nullptr), nullptr);
    InterfacePtr<IOffscreen> made(cache->GetOffscreen(viewA.get()));
    InterfacePtr<IOffscreen> current(cache->GetOffscreen(nullptr));
    EXPECT_EQ(current.get(), made.get());

    InterfacePtr<IViewPort> port(made->QueryViewPort());
    QLOffscreenGraphicsContext context(port.get(), ZQMatrix{}, viewB.get(), nullptr);
    InterfacePtr<IOffscreen> ofContext(cache->GetOffscreenOfViewOf(&context));
    EXPECT_EQ(ofContext.get(), made.get());
    // The context draws through a port of the offscreen as fitted to viewA, but the view it
    // carries is viewB. The lookup goes by the view, so the bitmap is refitted to viewB's box.
    EXPECT_EQ(made->GetPlatformOffscreen()->GetBounds(), viewB->GetBBox());
}

TEST_F(SessionOffscreenTest, NoneIsMadeWhileTheApplicationDoesNotAllowIt) {
    // The switch is static on the application, so it is turned on again at the end to leave other
    // tests unaffected.
    qvh::Application::SetOffscreensAllowed(false);
    EXPECT_EQ(cache->ForwardToSessionA(viewA.get()), nullptr);
    qvh::Application::SetOffscreensAllowed(true);
    InterfacePtr<IOffscreen> made(cache->ForwardToSessionA(viewA.get()));
    ASSERT_TRUE(made);
    // One that exists stays.
    qvh::Application::SetOffscreensAllowed(false);
    // The switch stops only the making of a first offscreen. An existing one that already fits the
    // view is handed out as before.
    InterfacePtr<IOffscreen> kept(cache->ForwardToSessionA(viewA.get()));
    EXPECT_EQ(kept.get(), made.get());
    qvh::Application::SetOffscreensAllowed(true);
}

TEST_F(SessionOffscreenTest, AFailedAllocationAnswersNilAndTheNextCallTriesAgain) {
    {
        qvh::gfx::test::ScopedOffscreenAllocationFailure failure(1);
        // The cache answers null for a bitmap without pixels, whereas FitToBounds on the boss
        // reports a remake and leaves the unusable bitmap in place.
        EXPECT_EQ(cache->ForwardToSessionA(viewA.get()), nullptr);
    }
    // ForwardToSessionB makes nothing itself, so null here shows that the failed attempt left no
    // offscreen behind in the session.
    EXPECT_EQ(cache->ForwardToSessionB(viewA.get()), nullptr);
    InterfacePtr<IOffscreen> made(cache->ForwardToSessionA(viewA.get()));
    EXPECT_TRUE(made);
}

TEST_F(SessionOffscreenTest, FreeingMemoryDropsTheSharedOffscreenUnlessKept) {
    // This reference is held to the end on purpose. While it keeps the old offscreen alive, a new
    // one cannot be given the same address, so the comparison of pointers in the last line means
    // something.
    InterfacePtr<IOffscreen> made(cache->ForwardToSessionA(viewA.get()));
    ASSERT_TRUE(made);
    cache->SetContentToken(7);
    const uint32 generation = cache->GetGeneration();

    InterfacePtr<IOffscreenKeep> keep(made.get(), IID_IOFFSCREENKEEP);
    keep->SetKeep(1);
    qvh::NotifyPurge(kPurgeLevelFreeMemory);
    // The call hands over a reference, which the temporary pointer takes and releases at the end
    // of the statement.
    EXPECT_EQ(InterfacePtr<IOffscreen>(cache->ForwardToSessionB(nullptr)).get(), made.get());

    keep->SetKeep(0);
    qvh::NotifyPurge(kPurgeLevelFreeMemory - 1);  // other levels change nothing
    EXPECT_EQ(InterfacePtr<IOffscreen>(cache->ForwardToSessionB(nullptr)).get(), made.get());
    EXPECT_EQ(cache->GetContentToken(), 7u);

    qvh::NotifyPurge(kPurgeLevelFreeMemory);
    EXPECT_EQ(cache->ForwardToSessionB(nullptr), nullptr);
    EXPECT_EQ(cache->GetContentToken(), 0u);
    // Dropping the offscreen clears the token but leaves the generation alone. Code that watches
    // only the generation would not notice the loss until the next one is made.
    EXPECT_EQ(cache->GetGeneration(), generation);

    InterfacePtr<IOffscreen> remade(cache->ForwardToSessionA(viewA.get()));
    ASSERT_TRUE(remade);
    EXPECT_NE(remade.get(), made.get());
}

} // namespace

namespace {

// Copies onto a drawer that move whole device pixels unchanged (the view's
// offscreen into the window) give the pixels cairo's own copy gives, through
// a region of many rectangles and the drawer's own clip, at sizes copied
// row by row and in bands over the processors; a copy off whole pixels is
// cairo's still.
TEST_F(OffscreenTest, WholePixelCopiesOntoADrawerGiveCairosOwnPixels) {
    struct Case {
        const char* name;
        // At 900 the copy is large enough for the banded path, and at 40 it goes row by row. Both
        // have to give the same pixels.
        int side;              // the offscreen's side, view units (scale 1)
        ZQMatrix matrix;       // source view units -> drawer units
        bool drawerClip;       // the drawer's context clipped to a rectangle of its own
        bool manyRectangles;   // the copy's region: a checkerboard, else one rectangle
    } cases[] = {
        {"small, identity", 40, ZQMatrix{}, false, false},
        {"small, moved, under a checkerboard and the drawer's clip", 40, ZQMatrix::Translation(3, 5), true, true},
        {"large, banded, under a checkerboard", 900, ZQMatrix{}, false, true},
        {"large, moved, under the drawer's clip", 900, ZQMatrix::Translation(-7, 2), true, false},
        {"off whole pixels", 40, ZQMatrix::Translation(0.5, 0.25), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<IOffscreen> background = MakeOffscreen(RECT{0, 0, c.side, c.side}, 1.0);
        cairo_surface_t* pixels = background->GetPlatformOffscreen()->GetSurface();
        // Every pixel its own colour and level of transparency.
        unsigned char* data = cairo_image_surface_get_data(pixels);
        const int stride = cairo_image_surface_get_stride(pixels);
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                // One diagonal in three has a varying alpha and the others are opaque. Each colour
                // is multiplied by alpha / 255, so it cannot exceed alpha, as premultiplied pixels
                // require. At x 3, y 0 alpha is 21, red 15 * 21 / 255 = 1, green and blue 0, which
                // gives 0x15010000.
                const uint32_t a = (x + y) % 3 ? 255u : static_cast<uint32_t>((x * 7 + y) % 256);
                const uint32_t p = a << 24 | ((x * 5) % 256) * a / 255 << 16 | ((y * 3) % 256) * a / 255 << 8 |
                                   ((x + y) % 256) * a / 255;
                // The format is a 32 bit word in the machine's byte order, so copying the whole
                // word is right on any machine, and no byte pointer has to be cast to a wider
                // type.
                std::memcpy(data + y * stride + x * 4, &p, 4);
            }
        // Cairo must be told that pixels changed behind its back before the surface serves as the
        // source of its own copy below.
        cairo_surface_mark_dirty(pixels);
        std::vector<RECT> rects;
        // The division drops the rest: 900 / 8 is 112, so the checkerboard ends at 896 and the
        // last four rows and columns stay outside the region. At 40 the cells are 5 wide and fill
        // the side exactly.
        const int cell = c.side / 8;
        // The checkerboard takes the 32 cells whose row and column add up to an even number. The
        // plain case runs through the same loops but adds its single rectangle once, at row 0,
        // column 0.
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if (!c.manyRectangles ? row == 0 && column == 0 : (row + column) % 2 == 0)
                    rects.push_back(c.manyRectangles ? RECT{column * cell, row * cell, column * cell + cell, row * cell + cell}
                                                     : RECT{2, 2, c.side - 3, c.side - 1});
        // This is handed to the copy as the source box; where it lands is worked out below. The
        // two agree only for the identity matrix.
        const RECT destination = RECT{0, 0, c.side, c.side};
        // Each side has a margin of its own, for side 40 the rectangle from (5, 4) to (31, 38), so
        // edges mixed up in the copy would change the result.
        const RECT drawerClip{5, 4, c.side - 9, c.side - 2};
        // The drawer's surface starts from a picture of its own.
        auto newTarget = [&] {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.side + 16, c.side + 16);
            cairo_t* cr = cairo_create(s);
            // The ground is partly transparent, so blending the source over it would give other
            // pixels than replacing it. Each call paints the same picture, which makes the
            // surfaces comparable.
            cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 0.8);
            cairo_paint(cr);
            cairo_destroy(cr);
            return s;
        };
        cairo_surface_t* ours = newTarget();
        {
            cairo_t* cr = cairo_create(ours);
            if (c.drawerClip) {
                cairo_rectangle(cr, drawerClip.left, drawerClip.top, drawerClip.right - drawerClip.left,
                                drawerClip.bottom - drawerClip.top);
                cairo_clip(cr);
            }
            // Made after the clip is set on the context, so the copy meets a clip that it did not
            // set itself and must keep to.
            inkloom::Inkloom drawer(cr);
            cairo_destroy(cr);
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            for (const RECT& r : rects) {
                HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
                CombineRgn(region, region, part, RGN_OR);
                // The union has taken over the rectangle's area, so the part can go at once.
                // Otherwise the checkerboard would leave 32 handles behind.
                DeleteObject(part);
            }
            QLPlatformBitmap* bitmap = background->QueryPlatformBitmap();
            const ZQRect mapped = c.matrix.Transform(ZQRect{0, 0, double(c.side), double(c.side)});
            // Rounded outwards so that no partly covered pixel is cut off. Moved by (0.5, 0.25), a
            // side of 40 maps to 0.5 to 40.5 and 0.25 to 40.25, and the rectangle becomes (0, 0)
            // to (41, 41).
            const RECT to{LONG(std::floor(mapped.left)), LONG(std::floor(mapped.top)), LONG(std::ceil(mapped.right)),
                          LONG(std::ceil(mapped.bottom))};
            bitmap->CopyToDrawer(&drawer, destination, to, c.matrix, region, 5, "test", 0);
            bitmap->Release();
            DeleteObject(region);
        }
        // cairo's own copy: the source painted through the same clips.
        cairo_surface_t* theirs = newTarget();
        {
            cairo_t* cr = cairo_create(theirs);
            if (c.drawerClip) {
                cairo_rectangle(cr, drawerClip.left, drawerClip.top, drawerClip.right - drawerClip.left,
                                drawerClip.bottom - drawerClip.top);
                cairo_clip(cr);
            }
            const ZQRect mapped = c.matrix.Transform(ZQRect{0, 0, double(c.side), double(c.side)});
            cairo_rectangle(cr, std::floor(mapped.left), std::floor(mapped.top),
                            std::ceil(mapped.right) - std::floor(mapped.left), std::ceil(mapped.bottom) - std::floor(mapped.top));
            cairo_clip(cr);
            // The order matters: the destination rectangle above is in drawer units, while the
            // source box and the region below are in source units and have to move with the
            // pixels.
            cairo_translate(cr, c.matrix.tx, c.matrix.ty);
            cairo_rectangle(cr, 0, 0, c.side, c.side);
            cairo_clip(cr);
            // All rectangles go into one path before the single clip, which then lets through
            // their union. Clipping after each one would intersect them, and a checkerboard would
            // leave nothing.
            for (const RECT& r : rects) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_clip(cr);
            cairo_set_source_surface(cr, pixels, 0, 0);
            // Set after the source, because setting a source surface makes a new pattern. It
            // matters off whole pixels, where samples at the border then mix with the repeated
            // edge pixel and not with transparency.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            // Replaces the destination, alpha included, where the default operator would blend the
            // transparent pixels with the ground.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        EXPECT_EQ(qvh::test::DifferentPixels(ours, theirs), 0);
        cairo_surface_t* untouched = newTarget();
        // Two surfaces on which nothing was drawn would also be equal. This demands that the copy
        // changed more than a quarter of the offscreen's area, for side 40 more than 400 pixels.
        EXPECT_GT(qvh::test::DifferentPixels(untouched, ours), c.side * c.side / 4);
        cairo_surface_destroy(untouched);
        cairo_surface_destroy(theirs);
        cairo_surface_destroy(ours);
    }
}

} // namespace
