// Glyph runs: the same bytes whatever part of an image a drawing covers, at
// every scale, also where the glyphs are too large for the shared masks.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/glyph_text.h"

namespace {

// The host's face, read from its file as the host reads it (fontconfig
// would keep memory it never frees).
cairo_font_face_t* Face() {
    static cairo_font_face_t* face = []() -> cairo_font_face_t* {
        static FT_Library library = nullptr;
        FT_Face ftFace = nullptr;
        if (FT_Init_FreeType(&library) != 0 ||
            FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &ftFace) != 0)
            return nullptr;
        return cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    }();
    return face;
}

// Two lines of the face's glyphs at `size` user units, off the pixel grid.
std::vector<cairo_glyph_t> Lines(double size) {
    std::vector<cairo_glyph_t> glyphs;
    const std::string text = "Hamburgefonstiv quick";
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_set_font_face(cr, Face());
    cairo_set_font_size(cr, size);
    for (int line = 0; line < 2; ++line) {
        cairo_glyph_t* run = nullptr;
        int count = 0;
        cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 3.3, size * (1 + 1.2 * line) + 0.4, text.data(),
                                         static_cast<int>(text.size()), &run, &count, nullptr, nullptr, nullptr);
        glyphs.insert(glyphs.end(), run, run + count);
        cairo_glyph_free(run);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return glyphs;
}

struct Image {
    int width, height, stride;
    std::vector<uint8_t> bytes;
    Image(int w, int h) : width(w), height(h), stride(w * 4), bytes(size_t(h) * w * 4, 0xFF) {}
};

// Shows the glyphs in the image's rows [top, bottom) through a surface over
// exactly those rows, under `m` (user to image pixels) and a clip.
void Show(Image& image, int top, int bottom, const cairo_matrix_t& m, const std::vector<cairo_glyph_t>& glyphs,
          double size) {
    cairo_surface_t* rows = cairo_image_surface_create_for_data(image.bytes.data() + size_t(top) * image.stride,
                                                                CAIRO_FORMAT_ARGB32, image.width, bottom - top,
                                                                image.stride);
    cairo_surface_set_device_offset(rows, 0, -top);
    cairo_t* cr = cairo_create(rows);
    cairo_rectangle(cr, 2.5, 1.25, image.width - 9.75, image.height - 4);   // a clip off the pixel grid
    cairo_clip(cr);
    cairo_set_matrix(cr, &m);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.6, 0.9);
    qvh::gfx::ShowGlyphRun(cr, Face(), size, glyphs.data(), static_cast<int>(glyphs.size()));
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_destroy(rows);
}

TEST(GlyphRunTest, BandsOfAnyHeightGiveTheWholeDrawingsBytes) {
    ASSERT_NE(Face(), nullptr) << "fonts-dejavu-core";
    struct Case {
        const char* what;
        double scale, size;
    } cases[] = {
        {"at 1", 1, 12}, {"at 1.25", 1.25, 12}, {"at 1.5", 1.5, 12}, {"at 2", 2, 12},
        {"zoomed far in: glyphs too large for the shared masks", 3, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<cairo_glyph_t> glyphs = Lines(c.size);
        ASSERT_FALSE(glyphs.empty());
        const cairo_matrix_t m{c.scale, 0, 0, c.scale, 0.37, 0.61};
        const int width = int(c.size * 14 * c.scale), height = int(c.size * 3 * c.scale);
        Image whole(width, height);
        Show(whole, 0, height, m, glyphs, c.size);
        size_t inked = 0;
        for (size_t i = 0; i < whole.bytes.size(); i += 4) inked += whole.bytes[i] != 0xFF;
        EXPECT_GT(inked, size_t(50)) << "the run shows";
        for (int bands : {2, 3, 7}) {
            Image banded(width, height);
            for (int b = 0; b < bands; ++b) Show(banded, height * b / bands, height * (b + 1) / bands, m, glyphs, c.size);
            EXPECT_TRUE(banded.bytes == whole.bytes) << bands << " bands";
        }
    }
}

} // namespace
