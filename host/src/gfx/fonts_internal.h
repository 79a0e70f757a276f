#pragma once
// Private: the cairo face behind a host font, for the ports that show its
// glyphs.
#include <cairo.h>

class IPMFont;

namespace qvh::gfx::detail {
// False for a font that is not the host's.
bool FontFaceOf(IPMFont* font, cairo_font_face_t** face, double* size);
} // namespace qvh::gfx::detail
