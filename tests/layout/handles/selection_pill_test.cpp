// The selection pill: its label cut to one word on a character boundary,
// when it is drawn, the layout of its parts as drawing operations, and its
// painted area from the frame's own label.
#include "handles_test_support.h"

#include "handles/AdornmentDrawing.h"
#include "handles/HandleDrawing.h"
#include "handles/SelectionPillAdornment.h"
#include "doc/selection_pill.h"
#include "gfx/fonts.h"
#include "widgets/panorama.h"

#include <cairo.h>
#include <filesystem>
#include "testkit/host_hooks.h"

namespace handles_test {
namespace {

constexpr int32 kShow = kAdornmentShowFlag;

TEST(SelectionPillLabelTest, TheLabelIsTheFirstWordCutOnACharacterBoundary) {
    struct Case {
        const char* name;
        std::string text;
        std::string label;
    };
    const std::string w25(25, 'a'), w30(30, 'b'), w26(26, 'c');
    const Case cases[] = {
        {"TwoWords", "Draft copy", "Draft"},
        {"OneShortWord", "Draft", "Draft"},
        {"TwentyFiveBytesStayWhole", w25, w25},
        {"TwentySixBytesAreCut", w26, std::string(25, 'c') + "..."},
        {"ThirtyBytesAreCut", w30 + " more", std::string(25, 'b') + "..."},
        // A two-byte character across the 25th byte goes whole.
        {"NotInsideACharacter", std::string(24, 'd') + "\xC3\xA9" "eee", std::string(24, 'd') + "..."},
        {"Empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SelectionPillAdornment::MakeLabel(ZQString(c.text)), c.label) << c.name;
}

class SelectionPillTest : public HandlesTest {
protected:
    void SetUp() override {
        HandlesTest::SetUp();
        adornment = InterfacePtr<IAdornmentShape>(
            static_cast<IAdornmentShape*>(CreateObject(kSelectionPillAdornmentBoss, IID_IADORNMENTSHAPE)));
        ASSERT_TRUE(adornment);
        pill = dynamic_cast<SelectionPillAdornment*>(adornment.get());
        ASSERT_TRUE(pill);
    }
    void TearDown() override {
        adornment.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
        HandlesTest::TearDown();
    }
    void SetPill(UID frame, const std::string& text, const std::string& icon = "") {
        InterfacePtr<ISelectionPillData> data(Ref(frame), IID_ISELECTIONPILLDATA);
        ASSERT_TRUE(data);
        data->Set({0.2, 0.4, 0.8}, text, icon);
    }
    // The frame's top left in its spread: where the pill stands.
    ZQPoint SpreadTopLeft(UID item) const {
        InterfacePtr<ITransform> transform(Ref(item), IID_ITRANSFORM);
        InterfacePtr<IGeometry> geometry(Ref(item), IID_IGEOMETRY);
        const ZQRect r = transform->GetInnerToSpreadMatrix().Transform(geometry->GetPathBoundingBox());
        return {r.left, r.top};
    }
    std::vector<qvh::test::PortCall> Draw(UID item, int32 flags) {
        qvh::test::RecordingPort port;
        {
            ViewPortGraphicsContext context(&port, view->GetContentToWindowMatrix(), view, nullptr);
            handles::ScopedGraphicsData gd(&context);
            InterfacePtr<IGraphicsPort> graphics(context.GetViewPort(), IID_IGRAPHICSPORT);
            graphics->SetCurrentMatrix(InnerToWindow(item));
            adornment->DrawAdornment(Shape(item).get(), kAdornmentOrderOverSelection, gd.get(), flags);
        }
        return port.Calls();
    }
    static std::vector<qvh::test::PortCall> Named(const std::vector<qvh::test::PortCall>& calls, const char* name) {
        std::vector<qvh::test::PortCall> out;
        for (const auto& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
    std::string WritePNG(int w, int h) {
        folder = std::filesystem::temp_directory_path() / ("qv-pill-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        const std::string path = (folder / "mark.png").string();
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return path;
    }

    InterfacePtr<IAdornmentShape> adornment;
    SelectionPillAdornment* pill = nullptr;
    std::filesystem::path folder;
};

TEST_F(SelectionPillTest, ThePillDrawsOnScreenForTextFramesTheServiceNames) {
    struct Case {
        const char* name;
        bool textFrame;
        bool hasPill;
        int32 flags;
        bool drawn;
    };
    const Case cases[] = {
        {"OnScreen", true, true, kShow, true},
        {"InAPreview", true, true, kShow | kAdornmentPreviewFlag, true},
        {"NotOnScreen", true, true, 0, false},
        {"FlagTwoHundred", true, true, kShow | kAdornmentNoPillFlag, false},
        {"NoPillForTheFrame", true, false, kShow, false},
        {"NotATextFrame", false, true, kShow, false},
    };
    for (const Case& c : cases) {
        const UID frame = c.textFrame ? fItems.text : fItems.image;
        InterfacePtr<ISelectionPillData> data(Ref(fItems.text), IID_ISELECTIONPILLDATA);
        if (c.hasPill) SetPill(fItems.text, "Draft");
        else data->Clear();
        const auto calls = Draw(frame, c.flags);
        EXPECT_EQ(Named(calls, "ShowGlyphs").size(), c.drawn ? 1u : 0u) << c.name;
        EXPECT_EQ(Named(calls, "DrawImage").size(), c.drawn ? 2u : 0u) << c.name;
    }
}

TEST_F(SelectionPillTest, ThePartsStandInTheirBoxesAboveTheFramesTopLeft) {
    SetPill(fItems.text, "Draft copy");
    const auto calls = Draw(fItems.text, kShow);
    const ZQPoint o{SpreadTopLeft(fItems.text).x, SpreadTopLeft(fItems.text).y - 27};
    // The pill's outline starts after the top left corner's curve.
    const auto moves = Named(calls, "MoveTo");
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[0].args, (std::vector<double>{o.x + 5, o.y}));
    // The divider: 24 units in, 6 units from the top and from the bottom.
    EXPECT_EQ(moves[1].args, (std::vector<double>{o.x + 24, o.y + 6}));
    // The icons, each at its image's size centred in its box: the fixed
    // mark (11 x 11) and, without a picture file, the fallback (15 x 15).
    const auto images = Named(calls, "DrawImage");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].args, (std::vector<double>{11, 11, 1, 0, 0, 1, o.x + 12 - 5.5, o.y + 12 - 5.5}));
    EXPECT_EQ(images[1].args, (std::vector<double>{15, 15, 1, 0, 0, 1, o.x + 36 - 7.5, o.y + 12 - 7.5}));
    // The label: one glyph a letter of its first word, from x 0, in white.
    const auto glyphs = Named(calls, "ShowGlyphs");
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].args[0], 5);
    EXPECT_EQ(glyphs[0].args[3], 0);  // the first glyph's x
    EXPECT_GT(pill->GetPillWidth(), 54);
}

TEST_F(SelectionPillTest, AReadablePictureFileTakesTheRightBoxAtItsOwnSize) {
    SetPill(fItems.text, "Draft", WritePNG(9, 7));
    const auto images = Named(Draw(fItems.text, kShow), "DrawImage");
    ASSERT_EQ(images.size(), 2u);
    const ZQPoint o{SpreadTopLeft(fItems.text).x, SpreadTopLeft(fItems.text).y - 27};
    EXPECT_EQ(images[1].args, (std::vector<double>{9, 7, 1, 0, 0, 1, o.x + 36 - 4.5, o.y + 12 - 3.5}));
    // A file that cannot be read: the fallback again.
    SetPill(fItems.text, "Draft", (folder / "missing.png").string());
    const auto again = Named(Draw(fItems.text, kShow), "DrawImage");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].args[0], 15);
}

TEST_F(SelectionPillTest, AnEmptyLabelLeavesAPillOfTheTwoBoxesAndNoText) {
    SetPill(fItems.text, "");
    const auto calls = Draw(fItems.text, kShow);
    EXPECT_TRUE(Named(calls, "ShowGlyphs").empty());
    EXPECT_EQ(pill->GetPillWidth(), 54);
}

TEST_F(SelectionPillTest, ThePaintedAreaTakesTheFramesOwnLabelNotTheLastDrawnOne) {
    SetPill(fItems.text, "Supercalifragilistic");
    Draw(fItems.text, kShow);
    const ZQReal longWidth = pill->GetPillWidth();
    SetPill(fItems.text, "Go");
    const ZQRect bounds{100, 200, 110, 260};
    const ZQRect painted = adornment->GetPaintedAdornmentBounds(Shape(fItems.text).get(), kAdornmentOrderOverSelection,
                                                               bounds, ZQMatrix{});
    std::vector<GlyphRecord> glyphs;
    const ZQReal goWidth = pill->LayoutLabel(ZQString("Go"), &glyphs) + 54;
    EXPECT_LT(goWidth, longWidth);
    EXPECT_NEAR(painted.Width(), goWidth, 1e-6);
    EXPECT_EQ(painted.top, 200 - 27);
    EXPECT_EQ(painted.Height(), 24);
    EXPECT_EQ(painted.left, 100);
    // Bounds wider than the pill keep their width.
    const ZQRect wide{100, 200, 400, 260};
    EXPECT_EQ(adornment->GetPaintedAdornmentBounds(Shape(fItems.text).get(), kAdornmentOrderOverSelection, wide,
                                                   ZQMatrix{})
                  .Width(),
              300);
}

// A paint of a small area draws the pill wherever the area meets it, with
// the index of adorned items finding the frame by the pill's own area; a
// frame without a pill is left out of that index.
TEST_F(SelectionPillTest, ASmallAreaCuttingThroughTheLabelDrawsThePill) {
    InterfacePtr<IPageItemAdornmentList> list(Ref(fItems.text), IID_IPAGEITEMADORNMENTLIST);
    ASSERT_TRUE(list);
    const std::vector<ClassID> listed = list->GetAdornments(kAdornmentOrderOverSelection);
    if (std::find(listed.begin(), listed.end(), kSelectionPillAdornmentBoss) == listed.end())
        list->AddAdornment(kSelectionPillAdornmentBoss, kAdornmentOrderOverSelection);
    InterfacePtr<IShape> frame = Shape(fItems.text);
    EXPECT_FALSE(pill->MayDrawFor(frame.get()));
    SetPill(fItems.text, "Supercalifragilistic");
    ASSERT_TRUE(pill->MayDrawFor(frame.get()));
    ASSERT_NE(handles::ViewAdornmentFlags(view) & kShow, 0);

    // The pill's label in window pixels: from 48 units in to its advance,
    // half way down the pill. Drawn in the spread's units, the pill grows
    // with the zoom, and so must the area it tells.
    const ZQReal label = pill->LayoutLabel(ZQString("Supercalifragilistic"), nullptr);
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    ASSERT_TRUE(panorama);
    for (const double zoom : {0.5, 1.0, 2.0, 4.0}) {
    SCOPED_TRACE(::testing::Message() << "zoom " << zoom);
    panorama->SetScaleFactors(zoom, zoom);
    {
        InterfacePtr<IGeometry> geometry(Ref(fItems.text), IID_IGEOMETRY);
        InterfacePtr<ITransform> framed(Ref(fItems.text), IID_ITRANSFORM);
        panorama->ScrollViewCenterTo(
            geometry->GetPathBoundingBox(InnerToPasteboardMatrix(framed.get())).GetCenter());
    }
    InterfacePtr<ITransform> transform(Ref(fItems.text), IID_ITRANSFORM);
    const ZQMatrix spreadToWindow = transform->GetInnerToSpreadMatrix().Inverse() * InnerToWindow(fItems.text);
    const ZQPoint o{SpreadTopLeft(fItems.text).x, SpreadTopLeft(fItems.text).y - 27};
    const ZQPoint labelEnd = spreadToWindow.Transform(ZQPoint{o.x + 48 + label - 2, o.y + 12});
    const ZQPoint pillTop = spreadToWindow.Transform(ZQPoint{o.x + 30, o.y + 1});
    const ZQPoint far = spreadToWindow.Transform(ZQPoint{o.x + 48 + label + 400, o.y - 400});
    auto square = [](const ZQPoint& p) { return ZQRect{p.x - 2, p.y - 2, p.x + 2, p.y + 2}; };
    struct Case {
        const char* name;
        ZQRect area;
        size_t labels;
    };
    const Case cases[] = {
        {"the label's last letters", square(labelEnd), 1},
        {"the pill's top edge", square(pillTop), 1},
        {"far from the pill", square(far), 0},
        {"the whole view", {-1e5, -1e5, 1e5, 1e5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvh::test::RecordingPort port;
        ViewPortGraphicsContext context(&port, view->GetContentToWindowMatrix(), view, nullptr);
        port.Clear();
        handles::DrawViewAdornments(&context, c.area);
        EXPECT_EQ(port.CallsNamed("ShowGlyphs").size(), c.labels);
    }
    }
}

} // namespace
} // namespace handles_test
