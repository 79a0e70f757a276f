#pragma once
// Private to the drawing manager: what its walk over a spread asks of the
// surface it draws on. The walk builds paths and fills, strokes or clips
// them (each of these consumes the current path, as a port does), places
// images and shows text; the painter keeps the graphics state stack.
//
#include <cairo.h>

#include <map>
#include <memory>
#include <vector>
#include <string>

#include "host/export.h"
#include "imaging/imaging_procs.h"
#include "runtime/geometry.h"
#include "recording_port.h"

class IGraphicsPort;

namespace qvh::gfx::detail {

struct RGB {
    double red = 0, green = 0, blue = 0;
    static RGB FromHex(uint32_t rgb) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
    }
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Current matrix := m, then the current matrix (m maps the new user space
    // into the old one).
    virtual void Concat(const ZQMatrix& m) = 0;
    // The current user space to device pixels.
    virtual ZQMatrix GetMatrix() const = 0;

    virtual void NewPath() = 0;
    virtual void MoveTo(ZQPoint p) = 0;
    virtual void LineTo(ZQPoint p) = 0;
    virtual void CurveTo(ZQPoint c1, ZQPoint c2, ZQPoint end) = 0;
    virtual void ClosePath() = 0;
    virtual void AddRect(const ZQRect& r) = 0;

    virtual void SetColor(const RGB& color) = 0;
    // The alpha (0 to 1) of what is painted next, until changed or restored.
    virtual void SetOpacity(ZQReal opacity) = 0;
    virtual void SetLineWidth(ZQReal width) = 0;
    // Each consumes the current path.
    virtual void Fill() = 0;
    virtual void Stroke() = 0;
    virtual void Clip() = 0;
    // Clips to rectangles given in view units (whatever the current matrix).
    virtual void ClipToViewRects(const std::vector<ZQRect>& rects) = 0;

    // Paints the PNG file at `path` with its pixel (0, 0) at the user-space
    // origin, one pixel a unit. False when the file cannot be read as a PNG.
    virtual bool DrawPNG(const std::string& path) = 0;
    // The text's baseline starts at `at`, in the drawing manager's face at
    // `size` units.
    virtual void ShowText(ZQPoint at, const std::string& utf8, ZQReal size) = 0;

    // Device-dependent drawing: a painter over pixels decides it now, under
    // its device matrix; a recording painter records it as such, so that
    // each playback decides it under its own.
    // The current path stroked one device pixel wide (consumes the path).
    virtual void StrokeHairline() = 0;
    // The rectangle framed one device pixel wide inside its edge (the frame
    // is centred half a device pixel inside). The current path is emptied.
    virtual void HairlineFrame(const ZQRect& rect) = 0;
    // The segment from the rectangle's left-top to its right-bottom, one
    // device pixel wide; a horizontal (vertical) one lies on the middle of a
    // device pixel row (column) when the device matrix has no rotation or
    // skew. The current path is emptied.
    virtual void Guide(const ZQRect& line) = 0;
    // Greekable text, `textSize` units in the current user space: text
    // whose size in device pixels is below `threshold` is drawn as its greek
    // boxes. The answer says what the caller draws next: the text, the greek
    // boxes, or (a recording painter) the text, then after GreekBoxes() the
    // boxes. EndGreekable closes the bracket, at the state depth it began.
    enum class GreekablePart { kText, kGreek, kBoth };
    virtual GreekablePart BeginGreekable(ZQReal textSize, ZQReal threshold) = 0;
    virtual void GreekBoxes() = 0;
    virtual void EndGreekable() = 0;

    // Page items' own graphics: a recording painter can keep what each item
    // recorded as a graphic of its own and place a kept one again instead of
    // recording the item anew. Painters over pixels keep none.
    // Whether it keeps them, and under which draw-options word.
    virtual bool KeepsItemGraphics(uint64_t* drawOptions) const { return false; }
    // Places a kept graphic where the item would be drawn; false when it
    // cannot (the item is then drawn).
    virtual bool DrawKeptGraphic(TYVObjectPtr graphic) { return false; }
    // What is drawn from BeginItemGraphic to EndItemGraphic becomes one
    // graphic, placed where drawing went before; EndItemGraphic answers it
    // with a count for the caller (nil when nothing was recorded).
    virtual void BeginItemGraphic() {}
    virtual TYVObjectPtr EndItemGraphic() { return nullptr; }
    // How an item of a layer (not a master's, not a group's member) was
    // drawn, with what deciding and drawing it read (`reads`, sorted): what
    // a recording port needs to record the spread again from its changed
    // items alone.
    virtual void NoteLayerItem(UID item, LayerItemDrawn drawn, const std::vector<UID>& reads) {}
};

// The painter over a port (gfx/graphics_port.h). Text is shown as glyphs on
// the host's raster ports and becomes glyph outlines filled through other
// ports; images are read with cairo's PNG reader
// into the host's pixel format and handed to the port.
class PortPainter final : public Painter {
public:
    // `deviceScale`: device pixels per view unit of the port.
    PortPainter(IGraphicsPort* port, ZQReal deviceScale);
    ~PortPainter() override;
    PortPainter(const PortPainter&) = delete;
    PortPainter& operator=(const PortPainter&) = delete;

    void Save() override;
    void Restore() override;
    void Concat(const ZQMatrix& m) override;
    ZQMatrix GetMatrix() const override;
    void NewPath() override;
    void MoveTo(ZQPoint p) override;
    void LineTo(ZQPoint p) override;
    void CurveTo(ZQPoint c1, ZQPoint c2, ZQPoint end) override;
    void ClosePath() override;
    void AddRect(const ZQRect& r) override;
    void SetColor(const RGB& c) override;
    void SetOpacity(ZQReal opacity) override;
    void SetLineWidth(ZQReal width) override;
    void Fill() override;
    void Stroke() override;
    void Clip() override;
    void ClipToViewRects(const std::vector<ZQRect>& rects) override;
    bool DrawPNG(const std::string& path) override;
    void ShowText(ZQPoint at, const std::string& utf8, ZQReal size) override;
    // The text's glyph outlines filled through the port.
    void ShowTextOutlines(ZQPoint at, const std::string& utf8, ZQReal size);
    void StrokeHairline() override;
    void HairlineFrame(const ZQRect& rect) override;
    void Guide(const ZQRect& line) override;
    GreekablePart BeginGreekable(ZQReal textSize, ZQReal threshold) override;
    void GreekBoxes() override {}
    void EndGreekable() override {}

private:
    // One device pixel in the current user space.
    ZQReal Hairline() const;

    IGraphicsPort* fPort;
    ZQReal fDeviceScale;
};

// The painter of a recording port (recording_port.h): what PortPainter does,
// except that hairlines, guides and greeking are recorded to be decided when
// played back, and the region clip (ClipToViewRects) is not recorded. Nil
// when `port` is not a recording port's.
std::unique_ptr<Painter> MakeRecordingPainter(IGraphicsPort* port, ZQReal deviceScale);

// The drawing manager's text face: one fixed face (DejaVu Sans from its file),
// unhinted so that a line measures the same at every scale.
void SetTextFace(cairo_t* cr, ZQReal size);
// That face as a cairo font face (kept for the life of the process), nil
// when its file cannot be read (text is then filled as outlines of cairo's
// stand-in face).
cairo_font_face_t* TextFontFace();
// The glyphs of `utf8` at `size` units in that face with the line's
// baseline starting at `at`, and the box their ink can cover (a unit more
// on every side); false without the face.
bool TextGlyphs(ZQPoint at, const std::string& utf8, ZQReal size, std::vector<cairo_glyph_t>* glyphs, ZQRect* ink);
// The advance of `utf8` at `size` units in that face.
QVHOST_PUBLIC_BEGIN
ZQReal MeasureText(const std::string& utf8, ZQReal size);
QVHOST_PUBLIC_END
// Ascent and descent of the face at `size` units.
void FaceExtents(ZQReal size, ZQReal* ascent, ZQReal* descent);

} // namespace qvh::gfx::detail
