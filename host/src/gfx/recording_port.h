#pragma once
#include "host/export.h"
// Private: the recording port's graphics port as the drawing manager's
// recording painter sees it, and counts of graphics-manager objects for
// libqvhost's own holders (the recording port, item drawing caches).
//
// What the recording port records (host choices):
// - One root group (identity matrix) per Init; the recording's space is the
//   port's view units. Every leaf carries the port's current matrix (user
//   space to view units) as its user-to-group matrix; clip and greekable
//   groups have identity matrices, so all groups share that space.
// - Fill, Stroke, FillRect, FrameRect, DrawImage become fill, stroke and
//   image leaves in the colour and opacity of the state, and the drawing
//   manager's text glyph leaves; a stroke keeps the line width and dash
//   in user units (width 0: one device pixel, decided when played back).
// - Clip and ClipToRect open a clip group (non-zero rule) in the group that
//   drawing goes to; what is drawn next goes into it, until the Restore or
//   PopClip that takes the clip away, after which drawing goes on in the
//   enclosing group, after the clip group.
// - The current path is kept in the current user space; when the matrix
//   changes while a path is being built, the points are carried into the new
//   user space, so that they stay where they were in view units (as a port
//   that keeps its path in device space).
// - The raster matrix (SetScale, SetMatrix) only answers GetDeviceScale and
//   GetMatrix: nothing recorded depends on it, since device-dependent parts
//   are recorded as such and decided when played back.
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "doc/uid.h"

#include "imaging/imaging_procs.h"
#include "imaging/imaging_record.h"
#include "runtime/geometry.h"

class IGraphicsPort;

namespace qvh::gfx::detail {

// A count more or one less of a graphics-manager object (nil accepted); a
// no-op when the library is missing.
void RetainImagingObject(TYVObjectPtr object);
void ReleaseImagingObject(TYVObjectPtr object);

// How the walk of a spread drew one item of a layer: placed as one graphic
// (its own kept one, or one just recorded and kept); left out (hidden,
// excluded, not printing in preview, or past an interruption); or drawn
// without keeping a graphic.
enum class LayerItemDrawn { kPlaced, kLeftOut, kNotKept };

// The recording side of a recording port's IGraphicsPort.
class RecordingSink {
public:
    // The sink behind `port`; nil when `port` is not a recording port's.
    static RecordingSink* Of(IGraphicsPort* port);

    // The current path, stroked one device pixel wide in the state's colour
    // (consumes the path).
    virtual void RecordHairline() = 0;
    // The rectangle (current user space) framed one device pixel wide inside
    // its edge, in the state's colour. The current path is emptied.
    virtual void RecordHairlineFrame(const ZQRect& rect) = 0;
    // The segment from (x0, y0) to (x1, y1), one device pixel wide, snapped
    // to the middle of a device pixel row (column) when played back. The
    // current path is emptied.
    virtual void RecordGuide(ZQReal x0, ZQReal y0, ZQReal x1, ZQReal y1) = 0;
    // A run of glyphs of `face` at `size` (current user space: their
    // origins and `ink`, what they cover) in the state's colour, played back
    // with cairo's glyph drawing. The current path is emptied. False when
    // the recording procedures cannot record glyphs (the caller records the
    // outlines instead).
    virtual bool RecordGlyphs(cairo_font_face_t* face, ZQReal size, const cairo_glyph_t* glyphs, int count,
                              const ZQRect& ink) = 0;
    // Greekable text: what is drawn between BeginGreekable and
    // SwitchToGreek is the text, what is drawn from there to EndGreekable its
    // greek boxes; played back, one of the two is drawn, by `textSize` (in
    // the current user units) under the device matrix of that drawing. The
    // three are called at one state depth.
    virtual void BeginGreekable(ZQReal textSize) = 0;
    virtual void SwitchToGreek() = 0;
    virtual void EndGreekable() = 0;
    // Page items' own graphics (IRecordingPortCache::KeepItemGraphics):
    // whether they are kept, under which draw-options word; false also when
    // the recording procedures cannot place a graphic again.
    virtual bool ItemGraphicsWord(uint64_t* drawOptions) const = 0;
    // Places `graphic` in the group drawing goes to; true also when nothing
    // is recorded here (a cached graphic stands in, or under an empty clip).
    virtual bool AppendGraphic(TYVObjectPtr graphic) = 0;
    // What is recorded from BeginItemGraphic to EndItemGraphic goes into a
    // new group, which EndItemGraphic places where drawing went before and
    // answers with a count for the caller (nil when nothing is recorded).
    // Pairs nest; each pair is called at one state depth.
    virtual void BeginItemGraphic() = 0;
    virtual TYVObjectPtr EndItemGraphic() = 0;
    // How a layer's item was drawn, and what deciding and drawing it read
    // (sorted; the drawing's own for a placed item).
    virtual void NoteLayerItem(UID item, LayerItemDrawn drawn, const std::vector<UID>& reads) = 0;

protected:
    ~RecordingSink() = default;
};

} // namespace qvh::gfx::detail

QVHOST_PUBLIC_BEGIN
namespace qvh::test {
// Recording ports record through `procs` from their next Init on (nil: the
// library's own, qvh::imaging::Recording()), so that a test can watch what
// is recorded. `procs` stays the caller's.
void SetRecordingProcs(const qvh::imaging::RecordingProcs* procs);
} // namespace qvh::test
QVHOST_PUBLIC_END
