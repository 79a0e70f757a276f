// Module icons (PNG files listed in resource files, the host's drawn icons)
// drawn at their own size, and the font manager's fonts: glyphs, advances,
// runs shown through a port, UTF-8 never cut inside a character.
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doc/adornments.h"
#include "doc/database.h"
#include "doc/document.h"
#include "files/resource_file.h"
#include "ids/host_class_ids.h"
#include "testkit/doc_builder.h"
#include "gfx/fonts.h"
#include "gfx/graphics_port.h"
#include "gfx/icons.h"
#include "gfx/view_port.h"
#include "om/session.h"
#include "testkit/picture.h"
#include "testkit/recording_port.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::ArgbAt;

// The resource file text below spells the same number as its plugin id. Both fixtures that
// register anything under this id hand in an empty list for it when a test ends.
constexpr PluginID kTestPlugin{4242};

class IconsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The process id keeps test runs that go on at the same time out of one another's folder.
        // Tests within one process reuse the name, which works because TearDown removes the whole
        // tree.
        folder = std::filesystem::temp_directory_path() / ("qv-icons-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "art");
    }
    void TearDown() override {
        // The registered icons name files in the folder, so the empty list goes in before the
        // folder is removed.
        qvh::RegisterIconResources(kTestPlugin, {});
        std::filesystem::remove_all(folder);
        HostTest::TearDown();
    }
    // A PNG of `w` x `h` opaque red pixels.
    std::string WritePNG(const std::string& name, int w, int h) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        const std::string path = (folder / name).string();
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(IconsTest, AnIconIsDrawnAtItsImagesOwnSizeWhateverRectangleItIsGiven) {
    // Width and height differ, so a mix-up of the two would show in the bounds and in the logged
    // call.
    qvh::RegisterIconResources(kTestPlugin, {{7, WritePNG("wide.png", 20, 13)}});
    PNGIcon icon;
    ASSERT_TRUE(icon.LoadIconW(kTestPlugin, 7, 0, 1));
    EXPECT_EQ(icon.GetBounds(), (ZQRect{0, 0, 20, 13}));
    qvh::test::RecordingPort port;
    icon.Draw(&port, ZQRect{30, 40, 44, 54}, 0, 0);  // a 14 x 14 box
    ASSERT_EQ(port.CallsNamed("DrawImage").size(), 1u);
    // The logged numbers are the image size, 20 by 13, then the matrix: scale 1 and a move to (30,
    // 40), the left top of the rectangle. Fitting the width to the box would give a scale of 14 /
    // 20 = 0.7, and centring would start at x = 30 + (14 - 20) / 2 = 27.
    EXPECT_EQ(port.CallsNamed("DrawImage")[0].args, (std::vector<double>{20, 13, 1, 0, 0, 1, 30, 40}));
}

TEST_F(IconsTest, MissingIconsAndUnreadableFilesLoadNothingAndDrawNothing) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before an
    // icon tries to load them.
    std::ofstream(folder / "broken.png") << "not a picture";
    qvh::RegisterIconResources(kTestPlugin, {{8, (folder / "broken.png").string()}});
    struct Case {
        PluginID plugin;
        int32 id;
    };
    // Three ways to fail: a listed id whose file is no PNG, an id missing from the plugin's list,
    // and an id the host has no icon for.
    for (const Case& c : {Case{kTestPlugin, 8}, Case{kTestPlugin, 9}, Case{kHostUIPluginID, 9999}}) {
        PNGIcon icon;
        EXPECT_FALSE(icon.LoadIconW(c.plugin, c.id, 0, 1)) << c.id;
        EXPECT_TRUE(icon.GetBounds().IsEmpty());
        qvh::test::RecordingPort port;
        icon.Draw(&port, ZQRect{0, 0, 14, 14}, 0, 0);
        EXPECT_TRUE(port.Calls().empty());
    }
    PNGIcon fromFile;
    // The overload that takes a file needs no registration. The same object loads a good file
    // after a failed one, so a failure leaves it usable.
    EXPECT_FALSE(fromFile.LoadIconW(QVFile(u"/nonexistent/icon.png")));
    EXPECT_TRUE(fromFile.LoadIconW(QVFile(qvh::FromUTF8(WritePNG("file.png", 5, 6)))));
    EXPECT_EQ(fromFile.GetBounds(), (ZQRect{0, 0, 5, 6}));
}

TEST_F(IconsTest, HostIconsShipWithTheHostAndAColorizedIconPaintsItsAlphaInOneColour) {
    ColorizedIcon lock(kHostUIPluginID, 509);
    ASSERT_TRUE(lock.HasImage());
    EXPECT_EQ(lock.GetBounds(), (ZQRect{0, 0, 14, 14}));
    // Two of the image's 14 columns hold nothing but transparent pixels, hence 12.
    EXPECT_EQ(lock.GetNonTransparentBounds({0, 0, 0}).Width(), 12);
    EXPECT_FALSE(ColorizedIcon(kHostUIPluginID, 600).HasImage());

    // A new cairo image surface starts out fully transparent, so a pixel that reads 0 afterwards
    // was not painted.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
    ASSERT_TRUE(viewPort);
    // From (10, 10) the 14 x 14 icon reaches to 24 both ways. The pixel (17, 20) therefore lies
    // inside it, at (7, 10) of the icon, while (5, 5) and (30, 30) lie before and beyond it.
    lock.Draw(viewPort.get(), ZQPoint{10, 10}, {0, 0, 1});
    cairo_surface_flush(surface);
    // The body of the lock, in the colour given; nothing outside the icon.
    EXPECT_EQ(ArgbAt(surface, 17, 20), 0xFF0000FFu);
    EXPECT_EQ(ArgbAt(surface, 5, 5), 0u);
    EXPECT_EQ(ArgbAt(surface, 30, 30), 0u);
    viewPort = {};
    cairo_surface_destroy(surface);
}

TEST_F(IconsTest, AResourceFileListsIconsBesideItAndNowhereElse) {
    struct Case {
        std::string icons;
        bool ok;
    };
    // In order: a path below the file's folder, one that climbs out of it, an absolute one, an
    // entry without a path, and an object where a list is due.
    const std::vector<Case> cases = {
        {R"([{"id": 2041, "png": "art/a.png"}])", true},
        {R"([{"id": 2041, "png": "../a.png"}])", false},
        {R"([{"id": 2041, "png": "/etc/a.png"}])", false},
        {R"([{"id": 2041}])", false},
        {R"({"id": 2041})", false},
    };
    for (const Case& c : cases) {
        const std::string path = (folder / "M.qvres.json").string();
        // Opening the stream empties the file left by the case before. No art/a.png is ever
        // written, so the accepted case shows that reading checks the path and not the image.
        std::ofstream(path) << R"({"plugin": {"id": 4242, "name": "M"}, "icons": )" << c.icons << "}";
        std::string error;
        auto file = qvh::ReadResourceFile(path, &error);
        EXPECT_EQ(file.has_value(), c.ok) << c.icons << ": " << error;
        if (file && c.ok) {
            ASSERT_EQ(file->icons.size(), 1u);
            EXPECT_EQ(file->icons[0].id, 2041);
            EXPECT_EQ(file->icons[0].pngPath, (folder / "art/a.png").string());
        }
    }
}

class FontsTest : public qvh::test::HostTest {
protected:
    // Gives an empty pointer when the session has no font manager or the manager makes no font, so
    // tests check the result before use. The size travels as the scale of the matrix.
    InterfacePtr<IPMFont> Font(const char* name, ZQReal size = 12) {
        InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
        if (!fonts) return InterfacePtr<IPMFont>();
        return InterfacePtr<IPMFont>(fonts->QueryFont(ZQString(name), ZQMatrix::Scaling(size, size), 0x40000000, 0,
                                                      0, 0, 0.7));
    }
};

TEST_F(FontsTest, TheFontManagerMakesTheHostsTypefacesAndNoOthers) {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    ASSERT_TRUE(fonts);
    EXPECT_EQ(fonts->GetDefaultFontName().GetUTF8String(), "DejaVu Sans");
    auto font = Font("DejaVu Sans Bold");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetSize(), 12);
    EXPECT_EQ(font->GetFontStatus(), 1);
    EXPECT_FALSE(Font("No Such Face"));
    EXPECT_FALSE(Font("DejaVu Sans", 0));
}

TEST_F(FontsTest, OneGlyphACharacterWithAdvancesAtTheFontsSize) {
    auto font = Font("DejaVu Sans");
    ASSERT_TRUE(font);
    // "Aé" and a character beyond the basic plane (a surrogate pair).
    const std::vector<uint32> ids = font->GetGlyphIDs(qvh::FromUTF8("A\xC3\xA9\xF0\x9F\x98\x80"));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NE(ids[0], 0u);
    EXPECT_NE(ids[1], 0u);
    // The records start at 5, 5 so that a y of 0 afterwards proves that FillAdvances writes both
    // fields.
    std::vector<GlyphRecord> records{{ids[0], 5, 5}, {ids[1], 5, 5}};
    font->FillAdvances(records.data(), 2);
    EXPECT_GT(records[0].x, 6.0f);  // "A" is wider than half the size
    EXPECT_LT(records[0].x, 12.0f);
    EXPECT_EQ(records[0].y, 0.0f);
    // Twice the size, twice the advance.
    auto big = Font("DejaVu Sans", 24);
    std::vector<GlyphRecord> bigRecords{{ids[0], 0, 0}};
    big->FillAdvances(bigRecords.data(), 1);
    EXPECT_NEAR(bigRecords[0].x, 2 * records[0].x, 1e-3);
    // 0.729 of the size is 8.748 at 12, so values from about 8.55 to 8.95 pass.
    EXPECT_NEAR(font->GetCapHeight(), 0.729 * 12, 0.2);
}

TEST_F(FontsTest, AGlyphRunShowsInkOnARasterPortAndIsLoggedOnARecordingOne) {
    auto font = Font("DejaVu Sans");
    ASSERT_TRUE(font);
    std::vector<uint32> ids = font->GetGlyphIDs(qvh::FromUTF8("H"));
    // The glyph stands on a baseline at y = 16. With a cap height near 8.75 its top is at about
    // 7.25, well below row 2, which is checked for blankness.
    GlyphRecord record{ids[0], 4, 16};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
    InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
    InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
    ASSERT_TRUE(port);
    port->SetRGBColor(0, 0, 0);
    port->ShowGlyphs(font.get(), &record, 1, 1, 0);
    cairo_surface_flush(surface);
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) inked += (ArgbAt(surface, x, y) >> 24) > 0x80;
    EXPECT_GT(inked, 10);
    // Nothing above the cap height over the baseline.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(ArgbAt(surface, x, 2) >> 24, 0u);
    port = {};
    viewPort = {};
    cairo_surface_destroy(surface);

    qvh::test::RecordingPort recording;
    recording.ShowGlyphs(font.get(), &record, 1, 1, 0);
    // The glyph's id and position follow the two leading numbers in the log. The font has no place
    // among numbers, so its name is kept in a list of its own.
    EXPECT_EQ(recording.Calls()[0].args, (std::vector<double>{1, 1, static_cast<double>(ids[0]), 4, 16}));
    EXPECT_EQ(recording.GlyphFonts(), (std::vector<std::string>{"DejaVu Sans"}));
}

TEST(TruncateUTF8Test, AnUTF8TextIsNeverCutInsideACharacter) {
    struct Case {
        std::string text;
        size_t max;
        std::string expected;
    };
    // The limit counts bytes. With "ab" and é cut at 3, the next byte is the second half of é, so
    // the cut moves back to 2. A first character longer than the limit leaves an empty text. The
    // euro case splits its literal because a "b" right after \xAC would be read as another hex
    // digit.
    const std::vector<Case> cases = {
        {"abcdef", 4, "abcd"},
        {"abc", 25, "abc"},
        {"ab\xC3\xA9", 3, "ab"},                 // é would be cut after its first byte
        {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
        {"a\xE2\x82\xAC" "b", 3, "a"},           // the euro sign, three bytes
        {"\xF0\x9F\x98\x80x", 3, ""},            // four bytes
        {"\xF0\x9F\x98\x80x", 4, "\xF0\x9F\x98\x80"},
        {"a\x80\x80\x80\x80\x80", 4, "a\x80\x80\x80"},  // not UTF-8: cut as bytes
    };
    for (const Case& c : cases) EXPECT_EQ(qvh::TruncateUTF8(c.text, c.max), c.expected) << c.text;
}

} // namespace

namespace {

constexpr ClassID kBadge{210990}, kOther{210991};

class DeclaredAdornmentsTest : public qvh::test::HostTest {
protected:
    void TearDown() override {
        qvh::RegisterItemAdornments(kTestPlugin, {});
        HostTest::TearDown();
    }
};

TEST_F(DeclaredAdornmentsTest, AnItemListsItsClasssDeclaredAdornmentsBeforeItsOwnAndCanHideThem) {
    UID rect = kInvalidUID;
    IDocument* doc = qvh::test::DocBuilder("Declared").Layer("L").Spread(1).Rect({0, 0, 50, 50}, &rect).Build();
    // The second declaration is for ovals, so the rectangle must not list kOther until it is added
    // to the item itself.
    qvh::RegisterItemAdornments(kTestPlugin, {{kRectangleItemBoss, kBadge, kAdornmentOrderOverItem},
                                              {kOvalItemBoss, kOther, kAdornmentOrderOverItem}});
    InterfacePtr<IPageItemAdornmentList> list(UIDRef(doc->GetDataBase(), rect), IID_IPAGEITEMADORNMENTLIST);
    ASSERT_TRUE(list);
    list->AddAdornment(kOther, kAdornmentOrderOverItem);
    EXPECT_EQ(list->GetAdornments(kAdornmentOrderOverItem), (std::vector<ClassID>{kBadge, kOther}));
    EXPECT_TRUE(list->GetAdornments(kAdornmentOrderOverSelection).empty());
    // Added again at another order, a declared class moves there.
    list->AddAdornment(kBadge, kAdornmentOrderOverSelection);
    EXPECT_EQ(list->GetAdornments(kAdornmentOrderOverItem), (std::vector<ClassID>{kOther}));
    EXPECT_EQ(list->GetAdornments(kAdornmentOrderOverSelection), (std::vector<ClassID>{kBadge}));
    list->RemoveAdornment(kBadge);
    EXPECT_TRUE(list->GetAdornments(kAdornmentOrderOverSelection).empty());
    // Removing the declared class hides it altogether: it does not fall back to the order it was
    // declared at, and the item's own kOther stays.
    EXPECT_TRUE(list->GetAdornments(kAdornmentOrderOverItem) == (std::vector<ClassID>{kOther}));
}

} // namespace
