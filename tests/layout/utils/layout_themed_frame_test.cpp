// DrawThemedFrame: the view's background in the theme's pasteboard colour
// (white in a special view mode) inside the area, and white frames 5 units
// inside the given items' bounds, except in a special view mode; the port's
// state as the caller had it afterwards.
#include <cairo.h>

#include <string>
#include <vector>

#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/theme_colors.h"
#include "gfx/view_port.h"
#include "layout_ui_utils_test_support.h"
#include "session/view_mode.h"
#include "testkit/recording_port.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

using namespace layout_ui_utils_test;
using qvh::test::PortCall;
using qvh::test::RecordingPort;

// A view with a view-mode setting.
constexpr ClassID kThemedFrameViewBoss{0xF0E7A1};

using qvh::test::ArgbAt;

// Gives each test a view whose mode can be set and two spreads at known places. The tests compare
// either the exact calls recorded by a port or the pixels of a cairo surface.
class LayoutThemedFrameTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        // The class has to be defined before the view is created from it. The preview preferences
        // sit on the same object as the control view, which is where SetViewMode looks for them.
        fBosses.Define({{kThemedFrameViewBoss,
                         std::nullopt,
                         {{IID_ICONTROLVIEW, kHostControlViewImpl}, {IID_IPREVIEWPREFS, kPreviewPrefsImpl}}}});
        view = InterfacePtr<IControlView>(CreateObject2<IControlView>(kThemedFrameViewBoss));
        ASSERT_TRUE(view);
        // Two 40 x 40 one-page spreads, at (0, 0) and (100, 50) on the pasteboard.
        fixture = MakeSpreads("themed", {{0, 0}, {100, 50}}, {40, 40});
        spreads = UIDList(fixture.db());
        // The order of this list matters: the frames are expected in the same order as the items.
        for (UID s : fixture.spreads) spreads.Append(s);
    }
    void TearDown() override {
        // A member would otherwise hold its reference until the fixture is destroyed, which is
        // after the base class has torn down.
        view = {};
        LayoutUIUtilsTest::TearDown();
    }
    void SetViewMode(int16 mode) {
        InterfacePtr<IPreviewPrefs> prefs(view.get(), IID_IPREVIEWPREFS);
        prefs->SetViewMode(mode);
    }
    // The calls of the frame around corners (l, t) - (r, b).
    static std::vector<PortCall> Frame(ZQReal l, ZQReal t, ZQReal r, ZQReal b) {
        // The calls are compared in sequence, so the starting corner and the direction count too:
        // from (l, t) along the top, down the right side, back along the bottom, then closed.
        return {{"MoveTo", {l, t}}, {"LineTo", {r, t}}, {"LineTo", {r, b}}, {"LineTo", {l, b}}, {"ClosePath", {}},
                {"Stroke", {}}};
    }
    static std::vector<double> ThemeRGB(uint32 id) {
        // Read at the time of the call, so the expectation follows whatever colour the theme has
        // then instead of a fixed number.
        const ql_utils::ThemeColor c = ql_utils::GetThemeColor(id, nullptr);
        return {c.red, c.green, c.blue};
    }

    InterfacePtr<IControlView> view;
    SpreadFixture fixture;
    UIDList spreads;
};

TEST_F(LayoutThemedFrameTest, NormalModeFillsTheAreaInThePasteboardColourAndFramesEachItemInOrder) {
    RecordingPort port;
    {
        QLOffscreenGraphicsContext context(&port, ZQMatrix{}, view.get(), nullptr);
        // Building the context already makes calls on the port. They are dropped here, so that the
        // record starts with DrawThemedFrame.
        port.Clear();
        utils->DrawThemedFrame(&context, fixture.document, {-10, -20, 300, 200}, &spreads);
    }
    // Two nested saves: the outer one guards the clip and the colours, the inner one the frames.
    // These six calls come before the first frame, a number that the rotation test below relies
    // on.
    std::vector<PortCall> expected = {{"Save", {}},
                                      {"ClipToRect", {-10, -20, 300, 200}},
                                      {"SetRGBColor", ThemeRGB(ql_utils::kThemePasteboardColor)},
                                      {"FillRect", {-10, -20, 300, 200}},
                                      {"SetRGBColor", {1, 1, 1}},
                                      {"Save", {}}};
    // A 40 x 40 spread at (0, 0), drawn in by 5 on each side, runs from 5 to 35. The second one at
    // (100, 50) runs from 105 to 135 and from 55 to 85.
    for (const PortCall& call : Frame(5, 5, 35, 35)) expected.push_back(call);
    for (const PortCall& call : Frame(105, 55, 135, 85)) expected.push_back(call);
    expected.push_back({"Restore", {}});
    expected.push_back({"Restore", {}});
    expected.push_back({"Restore", {}});  // the context's own
    EXPECT_EQ(port.Calls(), expected) << port.Text();
    // The port lives on the stack, so no reference to it may be left once the context is gone.
    EXPECT_EQ(port.GetRefCount(), 0);
}

TEST_F(LayoutThemedFrameTest, EverySpecialViewModeFillsWhiteAndDrawsNoFrames) {
    for (int16 mode : {IPreviewPrefs::kPreview, IPreviewPrefs::kBleed, IPreviewPrefs::kSlug}) {
        SCOPED_TRACE(mode);
        SetViewMode(mode);
        // A new port for each mode, so that no calls of the round before are counted.
        RecordingPort port;
        QLOffscreenGraphicsContext context(&port, ZQMatrix{}, view.get(), nullptr);
        port.Clear();
        utils->DrawThemedFrame(&context, fixture.document, {0, 0, 50, 60}, &spreads);
        // The spreads are passed in, yet no path is expected. The list ends with a single Restore,
        // since the context is still alive and has not made its own.
        const std::vector<PortCall> expected = {{"Save", {}},
                                                {"ClipToRect", {0, 0, 50, 60}},
                                                {"SetRGBColor", {1, 1, 1}},
                                                {"FillRect", {0, 0, 50, 60}},
                                                {"Restore", {}}};
        EXPECT_EQ(port.Calls(), expected) << port.Text();
    }
}

TEST_F(LayoutThemedFrameTest, FramesFollowTheItemsTransformToThePasteboard) {
    // An item rotated a quarter turn about its spread's origin.
    InterfacePtr<ILayerList> layers(fixture.document, IID_ILAYERLIST);
    ASSERT_TRUE(layers);
    const UID layer = qvh::model::SpreadLayerFor(fixture.document, fixture.spreads[0], layers->GetNthLayerUID(0), false);
    qvh::model::ItemSpec rect;
    rect.kind = "rect";
    rect.bounds = {0, 0, 30, 20};
    // With x' = a*x + c*y and y' = b*x + d*y, the values a = 0, b = 1, c = -1, d = 0 turn (25, 5)
    // into (-5, 25).
    rect.transform = {0, 1, -1, 0, 0, 0};  // (x, y) -> (-y, x)
    UID item;
    {
        qvh::model::BuildingScope building(fixture.document);
        item = qvh::model::AddItem(fixture.document, layer, rect);
    }
    ASSERT_NE(item, kInvalidUID);
    RecordingPort port;
    QLOffscreenGraphicsContext context(&port, ZQMatrix{}, view.get(), nullptr);
    port.Clear();
    UIDList items(fixture.db(), item);
    // The area reaches into negative x on purpose: turned, the 30 x 20 item covers x from -20 to 0
    // and y from 0 to 30.
    utils->DrawThemedFrame(&context, fixture.document, {-100, -100, 100, 100}, &items);
    // Inner corners (5, 5), (25, 5), (25, 15), (5, 15), each turned.
    const std::vector<PortCall> expected = {{"MoveTo", {-5, 5}}, {"LineTo", {-5, 25}}, {"LineTo", {-15, 25}},
                                            {"LineTo", {-15, 5}}, {"ClosePath", {}}, {"Stroke", {}}};
    const std::vector<PortCall> calls = port.Calls();
    // Six calls before the frame, six of the frame and two restores make 14. The check must be
    // fatal, because the slice below would run past the end of a shorter record.
    ASSERT_EQ(calls.size(), 6u + expected.size() + 2u) << port.Text();
    // The path starts at (-5, 5), the turned inner corner (5, 5). So the 5 units are taken off in
    // the item's own coordinates and the corners are transformed afterwards; drawing in the turned
    // bounds would start at (-15, 5).
    EXPECT_EQ(std::vector<PortCall>(calls.begin() + 6, calls.begin() + 12), expected) << port.Text();
}

TEST_F(LayoutThemedFrameTest, WithoutItemsOrWithoutAContextOnlyTheBackgroundOrNothingIsDrawn) {
    RecordingPort port;
    QLOffscreenGraphicsContext context(&port, ZQMatrix{}, view.get(), nullptr);
    port.Clear();
    utils->DrawThemedFrame(&context, fixture.document, {0, 0, 10, 10}, nullptr);
    // A null list leaves out just the paths: the white colour and the inner Save and Restore still
    // come.
    EXPECT_EQ(port.Names(), (std::vector<std::string>{"Save", "ClipToRect", "SetRGBColor", "FillRect", "SetRGBColor",
                                                       "Save", "Restore", "Restore"}));
    utils->DrawThemedFrame(nullptr, fixture.document, {0, 0, 10, 10}, &spreads);
    // The record was not cleared in between, so 8 is the count of the call before: the null
    // context added nothing.
    EXPECT_EQ(port.Calls().size(), 8u);
}

// Pixels on a raster port: the area clip holds, the frames are white one-unit
// lines, and the caller's state is back afterwards (the caller goes on
// drawing outside the area).
TEST_F(LayoutThemedFrameTest, ThePixelsShowTheBackgroundInsideTheAreaAndTheFramesOnIt) {
    qvh::test::SetThemeColor(ql_utils::kThemePasteboardColor, {0.2f, 0.4f, 0.6f});
    // Cairo starts an image surface with all pixels 0, so a pixel that nothing has painted reads 0
    // in the checks below.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 60);
    {
        InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
        ASSERT_TRUE(viewPort);
        InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
        // Half a unit off, so that each one-unit frame line covers whole pixels.
        QLOffscreenGraphicsContext context(viewPort.get(), ZQMatrix::Translation(0.5, 0.5), view.get(), nullptr);
        port->SetRGBColor(1, 0, 0);
        // Taken after the context is built, so that a state saved by the context is already
        // counted and the comparison concerns DrawThemedFrame alone.
        const int32 depth = port->GetStateDepth();
        UIDList first(fixture.db(), fixture.spreads[0]);
        utils->DrawThemedFrame(&context, fixture.document, {0, 0, 30, 50}, &first);
        EXPECT_EQ(port->GetStateDepth(), depth);
        // The theme's 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, that is 0x33, 0x66 and 0x99.
        EXPECT_EQ(ArgbAt(surface, 20, 20), 0xFF336699u) << "the background";
        // The line at x = 5 is centred on 5.5 after the shift and so covers pixel column 5 fully,
        // without blending.
        EXPECT_EQ(ArgbAt(surface, 5, 20), 0xFFFFFFFFu) << "the frame's left side";
        EXPECT_EQ(ArgbAt(surface, 20, 5), 0xFFFFFFFFu) << "the frame's top";
        EXPECT_EQ(ArgbAt(surface, 20, 35), 0xFFFFFFFFu) << "the frame's bottom";
        // The frame's right side is at x = 35, but the area ends at 30, so the clip removes it.
        EXPECT_EQ(ArgbAt(surface, 35, 20), 0u) << "the right side lies outside the area";
        EXPECT_EQ(ArgbAt(surface, 40, 40), 0u);

        // The rectangle lies beyond the area's right edge and no colour is set again. It can come
        // out red only if both the clip and the colour were restored.
        port->FillRect({40, 40, 50, 50});
        EXPECT_EQ(ArgbAt(surface, 45, 45), 0xFFFF0000u) << "the caller's colour and clip are as before";
    }
    cairo_surface_destroy(surface);
}

TEST_F(LayoutThemedFrameTest, ASpecialModeFillsWhiteWhateverTheTheme) {
    qvh::test::SetThemeColor(ql_utils::kThemePasteboardColor, {0.0f, 0.0f, 1.0f});
    SetViewMode(IPreviewPrefs::kPreview);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 60);
    {
        InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
        QLOffscreenGraphicsContext context(viewPort.get(), ZQMatrix{}, view.get(), nullptr);
        UIDList first(fixture.db(), fixture.spreads[0]);
        utils->DrawThemedFrame(&context, fixture.document, {0, 0, 50, 50}, &first);
        // The theme is blue here, so a fill that took the theme's colour would read 0xFF0000FF.
        EXPECT_EQ(ArgbAt(surface, 20, 20), 0xFFFFFFFFu);
        EXPECT_EQ(ArgbAt(surface, 49, 49), 0xFFFFFFFFu);
        // Without the half-unit shift the area's edge falls between pixels 49 and 50: the first is
        // wholly white and the second untouched.
        EXPECT_EQ(ArgbAt(surface, 50, 50), 0u);
    }
    // The port draws on this surface, so the block above ends first and releases the port and the
    // context.
    cairo_surface_destroy(surface);
}

} // namespace
