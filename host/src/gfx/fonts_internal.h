#pragma once
// Private: the cairo face behind a host font, for the ports that show its
// glyphs.
#include <cairo.h>

#include <vector>

#include "gfx/fonts.h"

namespace qvh::gfx::detail {
// False for a font that is not the host's.
bool FontFaceOf(IPMFont* font, cairo_font_face_t** face, double* size);

// A run of a host font's glyphs as cairo shows them.
struct GlyphRun {
    cairo_font_face_t* face = nullptr;
    double size = 0;
    std::vector<cairo_glyph_t> glyphs;
};
// The run of `count` records of `font`; false for a run without records or
// a font that is not the host's, which the ports refuse with this message.
bool GlyphRunOf(IPMFont* font, const GlyphRecord* records, int32 count, GlyphRun* run);
constexpr const char* kRefusedGlyphRun =
    "IGraphicsPort::ShowGlyphs: a run without records or without a host font is refused";
} // namespace qvh::gfx::detail
