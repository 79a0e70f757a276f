// The drawing manager's painter over cairo, and its text face.
#include "draw_manager_painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <mutex>

#include "../files/png_file.h"
#include "decoded_images.h"
#include "files/document_file.h"
#include "gfx/graphics_port.h"
#include "raster_port_internal.h"

namespace qvh::gfx::detail {

namespace {

// The face: DejaVu Sans read from its file with FreeType. Going through
// fontconfig (cairo's toy text) would make the face depend on the machine's
// font configuration, and fontconfig keeps memory it never frees. Without
// the file, cairo's toy face for the family stands in.
constexpr const char* kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFaceFamily = "DejaVu Sans";

// Made once, kept for the life of the process (main thread).
cairo_font_face_t* Face() {
    static cairo_font_face_t* face = []() -> cairo_font_face_t* {
        static FT_Library library = nullptr;
        FT_Face ftFace = nullptr;
        if (FT_Init_FreeType(&library) != 0) return nullptr;
        if (FT_New_Face(library, kFaceFile, 0, &ftFace) != 0) return nullptr;
        cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
        if (cairo_font_face_status(f) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(f);
            FT_Done_Face(ftFace);
            return nullptr;
        }
        return f;
    }();
    return face;
}

void SetUnhinted(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// A context for measuring only (identity matrix, unhinted face). Main thread
// only, as drawing is; the mutex keeps a stray caller from corrupting it.
std::mutex gMeasureMutex;
cairo_t* MeasureContext() {
    static cairo_t* cr = [] {
        // Unbounded: glyph paths far from the origin are not culled.
        cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* c = cairo_create(surface);
        cairo_surface_destroy(surface);
        return c;
    }();
    return cr;
}

} // namespace

cairo_font_face_t* TextFontFace() { return Face(); }

bool TextGlyphs(ZQPoint at, const std::string& utf8, ZQReal size, std::vector<cairo_glyph_t>* glyphs, ZQRect* ink) {
    cairo_font_face_t* face = Face();
    if (!face || !glyphs || !ink) return false;
    std::lock_guard lock(gMeasureMutex);
    cairo_t* cr = MeasureContext();
    SetTextFace(cr, size);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_glyph_t* run = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, at.x, at.y, utf8.data(), static_cast<int>(utf8.size()), &run, &count,
                                         nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        return false;
    glyphs->assign(run, run + count);
    cairo_glyph_free(run);
    // cairo gives the ink's corner from the first glyph's origin. (Asked of
    // the context: the thread sanitizer then sees cairo's own locking
    // whole.)
    cairo_text_extents_t extents{};
    ZQPoint origin = at;
    if (count > 0) {
        cairo_glyph_extents(cr, glyphs->data(), count, &extents);
        origin = {(*glyphs)[0].x, (*glyphs)[0].y};
    }
    const ZQReal left = origin.x + extents.x_bearing, top = origin.y + extents.y_bearing;
    *ink = ZQRect{left - 1, top - 1, left + extents.width + 1, top + extents.height + 1};
    return true;
}

void SetTextFace(cairo_t* cr, ZQReal size) {
    if (cairo_font_face_t* face = Face()) cairo_set_font_face(cr, face);
    else cairo_select_font_face(cr, kFaceFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    SetUnhinted(cr);
}

ZQReal MeasureText(const std::string& utf8, ZQReal size) {
    std::lock_guard lock(gMeasureMutex);
    cairo_t* cr = MeasureContext();
    SetTextFace(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    return extents.x_advance;
}

void FaceExtents(ZQReal size, ZQReal* ascent, ZQReal* descent) {
    std::lock_guard lock(gMeasureMutex);
    cairo_t* cr = MeasureContext();
    SetTextFace(cr, size);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    *ascent = extents.ascent;
    *descent = extents.descent;
}

PortPainter::PortPainter(IGraphicsPort* port, ZQReal deviceScale) : fPort(port), fDeviceScale(deviceScale) {}

PortPainter::~PortPainter() = default;

void PortPainter::Save() { fPort->Save(); }
void PortPainter::Restore() { fPort->Restore(); }
void PortPainter::Concat(const ZQMatrix& m) { fPort->Concat(m); }
ZQMatrix PortPainter::GetMatrix() const {
    return fPort->GetCurrentMatrix() * ZQMatrix::Scaling(fDeviceScale, fDeviceScale);
}
void PortPainter::NewPath() { fPort->NewPath(); }
void PortPainter::MoveTo(ZQPoint p) { fPort->MoveTo(p.x, p.y); }
void PortPainter::LineTo(ZQPoint p) { fPort->LineTo(p.x, p.y); }
void PortPainter::CurveTo(ZQPoint c1, ZQPoint c2, ZQPoint end) {
    fPort->CurveTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}
void PortPainter::ClosePath() { fPort->ClosePath(); }
void PortPainter::AddRect(const ZQRect& r) { fPort->AddRectToPath(r); }
void PortPainter::SetColor(const RGB& c) { fPort->SetRGBColor(c.red, c.green, c.blue); }
void PortPainter::SetOpacity(ZQReal opacity) { fPort->SetOpacity(opacity, 0); }
void PortPainter::SetLineWidth(ZQReal width) { fPort->SetLineWidth(width); }
void PortPainter::Fill() { fPort->Fill(); }
void PortPainter::Stroke() { fPort->Stroke(); }
void PortPainter::Clip() { fPort->Clip(); }

void PortPainter::ClipToViewRects(const std::vector<ZQRect>& rects) {
    ZQMatrix saved = fPort->GetCurrentMatrix();
    fPort->SetCurrentMatrix(ZQMatrix{});
    fPort->NewPath();
    for (const ZQRect& r : rects)
        if (!r.IsEmpty()) fPort->AddRectToPath(r);
    fPort->Clip();  // without a rectangle nothing stays visible
    fPort->SetCurrentMatrix(saved);
}

bool PortPainter::DrawPNG(const std::string& path) {
    // Decoded at about the size it is drawn, from the store every painter
    // shares; the file was checked when the document opened and may have
    // been replaced since: again only a regular file within the pixel limit.
    const ZQMatrix toDevice = GetMatrix();
    const int reduction =
        qvh::detail::ReductionFor(std::hypot(toDevice.a, toDevice.b), std::hypot(toDevice.c, toDevice.d));
    std::shared_ptr<const qvh::detail::DecodedImage> image = qvh::detail::GetDecodedImage(path, reduction);
    if (!image) return false;
    PortImage pixels;
    pixels.pixels = cairo_image_surface_get_data(image->surface);
    pixels.width = cairo_image_surface_get_width(image->surface);
    pixels.height = cairo_image_surface_get_height(image->surface);
    pixels.rowBytes = cairo_image_surface_get_stride(image->surface);
    fPort->DrawImage(pixels, ZQMatrix::Scaling(image->reduction, image->reduction));
    return true;
}

ZQReal PortPainter::Hairline() const {
    ZQReal scale = std::sqrt(std::abs(GetMatrix().Determinant()));
    return scale > 0 ? 1 / scale : 1;
}

void PortPainter::StrokeHairline() {
    fPort->SetLineWidth(Hairline());
    fPort->Stroke();
}

void PortPainter::HairlineFrame(const ZQRect& rect) {
    ZQReal w = Hairline();
    fPort->NewPath();
    fPort->AddRectToPath(rect.Inset(w / 2, w / 2));
    fPort->SetLineWidth(w);
    fPort->Stroke();
}

void PortPainter::Guide(const ZQRect& guide) {
    ZQRect line = guide;
    // On the middle of a device pixel row (or column), so that the line is
    // one crisp pixel wide, when the device is not rotated.
    ZQMatrix toDevice = GetMatrix();
    if (toDevice.b == 0 && toDevice.c == 0 && toDevice.a != 0 && toDevice.d != 0) {
        if (line.top == line.bottom) {
            ZQReal y = std::floor(line.top * toDevice.d + toDevice.ty) + 0.5;
            line.top = line.bottom = (y - toDevice.ty) / toDevice.d;
        } else if (line.left == line.right) {
            ZQReal x = std::floor(line.left * toDevice.a + toDevice.tx) + 0.5;
            line.left = line.right = (x - toDevice.tx) / toDevice.a;
        }
    }
    fPort->NewPath();
    fPort->MoveTo(line.left, line.top);
    fPort->LineTo(line.right, line.bottom);
    StrokeHairline();
}

Painter::GreekablePart PortPainter::BeginGreekable(ZQReal textSize, ZQReal threshold) {
    ZQReal scale = std::sqrt(std::abs(GetMatrix().Determinant()));
    return textSize * scale < threshold ? GreekablePart::kGreek : GreekablePart::kText;
}

void PortPainter::ShowText(ZQPoint at, const std::string& utf8, ZQReal size) {
    // Glyphs where the port shows them (the host's raster ports), else the
    // outlines filled through the port.
    std::vector<cairo_glyph_t> glyphs;
    ZQRect ink;
    if (IsRasterGraphicsPort(fPort) && TextGlyphs(at, utf8, size, &glyphs, &ink)) {
        ShowGlyphsOnRasterPort(fPort, TextFontFace(), size, glyphs.data(), static_cast<int>(glyphs.size()));
        return;
    }
    ShowTextOutlines(at, utf8, size);
}

void PortPainter::ShowTextOutlines(ZQPoint at, const std::string& utf8, ZQReal size) {
    cairo_path_t* path = nullptr;
    {
        std::lock_guard lock(gMeasureMutex);
        cairo_t* cr = MeasureContext();
        SetTextFace(cr, size);
        cairo_new_path(cr);
        cairo_move_to(cr, at.x, at.y);
        cairo_text_path(cr, utf8.c_str());
        path = cairo_copy_path(cr);
        cairo_new_path(cr);
    }
    if (!path) return;
    if (path->status == CAIRO_STATUS_SUCCESS) {
        fPort->NewPath();
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* d = &path->data[i];
            switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO: fPort->MoveTo(d[1].point.x, d[1].point.y); break;
            case CAIRO_PATH_LINE_TO: fPort->LineTo(d[1].point.x, d[1].point.y); break;
            case CAIRO_PATH_CURVE_TO:
                fPort->CurveTo(d[1].point.x, d[1].point.y, d[2].point.x, d[2].point.y, d[3].point.x, d[3].point.y);
                break;
            case CAIRO_PATH_CLOSE_PATH: fPort->ClosePath(); break;
            }
        }
        fPort->Fill();
    }
    cairo_path_destroy(path);
}

} // namespace qvh::gfx::detail
