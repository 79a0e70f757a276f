#pragma once
#include <cairo.h>

#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Text shown as glyphs, the same way in the raster ports and in the graphics
// manager's playback: the face at the size in user units, unhinted (a line
// measures the same at every scale), so that the glyph masks cairo caches
// for a face, size and device matrix are the same masks on every path and
// every band; cairo places each glyph on whole device pixels.
namespace qvh::gfx {

// Shows `count` glyphs (origins in the current user space) of `face` at
// `size` user units with `cr`'s source.
inline void ShowGlyphRun(cairo_t* cr, cairo_font_face_t* face, double size, const cairo_glyph_t* glyphs, int count) {
    if (!cr || !face || count <= 0) return;
    static cairo_font_options_t* const unhinted = [] {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        return options;
    }();
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_set_font_options(cr, unhinted);
    cairo_show_glyphs(cr, glyphs, count);
}

} // namespace qvh::gfx
QVHOST_PUBLIC_END
