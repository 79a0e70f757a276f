#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// IGraphicsPort: the drawing operations of a port, in the manner of a
// page-description language: build a path in user space, then fill, stroke
// or clip with it; the graphics state (current matrix, colour, opacity, line
// width, dash, clip) is saved and restored as a whole.
//
// Where callers mean two things by one operation, each meaning has its own
// operation here: the opacity (SetOpacity) and the line width (SetLineWidth);
// a rectangle path (RectanglePath) and a polygon path (PolygonPath).
// Text (show text, select a font) and outlines (fill, stroke) come with
// their first callers.
//
// For every port:
// - The graphics state is the current matrix (user space to view units,
//   identity at first), the colour (black), the opacity (1), the line width
//   (1 user unit), the dash (solid), the clip (everything) and the clip
//   stack. The current path is not part of it: Save and Restore leave it.
// - Fill and Clip use the non-zero winding rule. Fill, Stroke and Clip
//   consume the current path; the rectangle operations (FillRect, FrameRect,
//   ClipToRect) and DrawImage leave it as it was.
// - Painting is "source over" in the colour with the opacity as alpha.
// - A line width of 0 strokes the thinnest line the device shows (one
//   device pixel).
// - Bad input is refused and reported through the assertion service (text
//   starting "IGraphicsPort::"), and the port's state stays as it was:
//   non-finite numbers anywhere; a matrix that cannot be inverted, alone or
//   as the user-to-device matrix it makes, or whose determinant or inverse
//   overflows (Translate, Concat, SetCurrentMatrix, DrawImage); LineTo and CurveTo without a current point;
//   a negative line width; a dash with a negative entry, only zero entries,
//   a negative count or nil entries; Restore without a Save; PopClip without
//   a PushClip; an image without pixels or with too few row bytes. A port
//   never lets a refused call reach its drawing library, so it stays usable.
// - Colour components and the opacity are clamped to 0..1.
// - An empty rectangle (right <= left or bottom <= top) fills and frames
//   nothing and, as a clip, leaves nothing visible.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IGRAPHICSPORT{5637};

class IPMFont;
struct GlyphRecord;

// Pixels to draw: the host's format (ARGB32, premultiplied, 32-bit words in
// native byte order), `rowBytes` apart, a multiple of 4 and at least
// 4 * width. The caller keeps the pixels for the duration of the call.
struct PortImage {
    const void* pixels = nullptr;
    int32 width = 0;
    int32 height = 0;
    int32 rowBytes = 0;
};

class IGraphicsPort : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGRAPHICSPORT;

    // --- The current path (user space) ---
    // Empties the current path.
    virtual void NewPath() = 0;
    // Starts a new subpath at (x, y).
    virtual void MoveTo(ZQReal x, ZQReal y) = 0;
    // A straight segment from the current point.
    virtual void LineTo(ZQReal x, ZQReal y) = 0;
    // A cubic Bézier segment from the current point through the control
    // points (x1, y1) and (x2, y2) to (x3, y3).
    virtual void CurveTo(ZQReal x1, ZQReal y1, ZQReal x2, ZQReal y2, ZQReal x3, ZQReal y3) = 0;
    // Closes the current subpath (nothing without one).
    virtual void ClosePath() = 0;
    // The current path becomes
    // the closed rectangle, corners as given (left-top, right-top,
    // right-bottom, left-bottom).
    virtual void RectanglePath(const ZQRect& rect) = 0;
    virtual void RectanglePath(ZQReal x, ZQReal y, ZQReal width, ZQReal height) = 0;
    // The current path becomes the closed polygon
    // through `count` points (count 0: the empty path).
    virtual void PolygonPath(const ZQPoint* points, int32 count) = 0;
    // Adds the closed rectangle to the current path as a new subpath.
    virtual void AddRectToPath(const ZQRect& rect) = 0;

    // --- The graphics state ---
    // Saves the whole graphics state; puts back the last saved one.
    virtual void Save() = 0;
    virtual void Restore() = 0;
    // How many saves Restore can still undo.
    virtual int32 GetStateDepth() const = 0;
    // Moves the user space's origin to (x, y) of the current user space.
    virtual void Translate(ZQReal x, ZQReal y) = 0;
    // The user space becomes `m` applied before the current matrix
    // (current := m * current).
    virtual void Concat(const ZQMatrix& m) = 0;
    // The current matrix: user space to view units.
    virtual ZQMatrix GetCurrentMatrix() const = 0;
    virtual void SetCurrentMatrix(const ZQMatrix& m) = 0;
    // The line width in user units, taken at the time of Stroke.
    virtual void SetLineWidth(ZQReal width) = 0;
    // `count` on/off lengths in user units starting at `phase` into
    // the pattern; count 0 makes lines solid again.
    virtual void SetDash(int32 count, const ZQReal* entries, ZQReal phase) = 0;
    // The alpha of everything painted next. `flag` is
    // kept with the state for its callers and changes nothing in the pixels.
    virtual void SetOpacity(ZQReal opacity, bool16 flag) = 0;
    // The colour (device RGB, 0..1).
    virtual void SetRGBColor(ZQReal red, ZQReal green, ZQReal blue) = 0;
    // The colour as the gray level (0 black .. 1 white).
    virtual void SetGray(ZQReal gray) = 0;

    // --- Painting ---
    // Fills the current path.
    virtual void Fill() = 0;
    // Strokes the current path with the line width and dash.
    virtual void Stroke() = 0;
    // Fills the rectangle.
    virtual void FillRect(const ZQRect& rect) = 0;
    // Strokes the rectangle's outline (centred on its edges).
    virtual void FrameRect(const ZQRect& rect) = 0;
    // Paints the image: `imageToUser` maps its pixel coordinates (0, 0) to
    // (width, height) into user space. Pixels between samples are smoothed
    // under scales other than 1.
    virtual void DrawImage(const PortImage& image, const ZQMatrix& imageToUser) = 0;

    // --- Clipping ---
    // Clip to area: the clip becomes its intersection with the area of the
    // current path.
    virtual void Clip() = 0;
    // The clip becomes its intersection with the rectangle (user space).
    virtual void ClipToRect(const ZQRect& rect) = 0;
    // PushClip remembers the clip as it
    // stands; PopClip puts back the clip of the last PushClip (the rest of
    // the state stays). The clip stack is part of the graphics state.
    virtual void PushClip() = 0;
    virtual void PopClip() = 0;
    // The box of what drawing can reach now, in user space (the empty
    // rectangle when nothing can be reached).
    virtual ZQRect GetClipBounds() const = 0;

    // --- Text ---
    // A run of `count` glyphs of `font` (gfx/fonts.h), each at its
    // record's origin in user space, in the colour. `mode` and `flag` are
    // accepted as callers pass them (1, false). A font that is not the
    // host's, nil records or a negative count are refused; the current path
    // is emptied.
    virtual void ShowGlyphs(IPMFont* font, const GlyphRecord* records, int32 count, int32 mode, bool16 flag) = 0;
};
QVHOST_PUBLIC_END
