#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Recording drawings into graphics of the graphics manager: what the host's
// recording port (the cached drawing path) and tests use to build a graphic
// tree that the library's drawing ports later play back (zeb_procs.h).
//
// libqvimaging exports these as C functions; libqvhost reaches them with
// dlsym and hands them out through qvh::imaging::Recording() below, so
// neither side links the other.
//
// What a recorded tree holds (host choices):
// - groups: a matrix (group space to parent space), children in drawing
//   order, a visibility, a named dictionary; a clip group clips its children
//   to a path (non-zero or even-odd);
// - leaves: a fill or a stroke of a path, or an image, each with the matrix
//   from the user space it was drawn in to the group's space, in one colour
//   (device RGB and alpha, not premultiplied) or the image's pixels (copied);
// - device-dependent leaves, resolved when played back under the device
//   matrix of that drawing (device = drawing matrix * group matrices *
//   user-to-group matrix), with the formulas the host's direct drawing uses,
//   so that both draw the same pixels:
//     hairline stroke: the line width is one device pixel, 1 / sqrt(|det|);
//     hairline frame: that stroke around the rectangle inset by half of it;
//     guide: a hairline segment, moved onto the middle of a device pixel
//       row (column) when horizontal (vertical) and the device matrix has no
//       rotation or skew;
//   and a greekable group: two children, the text and its greek boxes; the
//   text is drawn when textSize * sqrt(|det|) is at least the greeking size
//   of the drawing (or the greeking size is 0), else the boxes are drawn, in
//   the greeking colour of the drawing.
// Every function reports bad input (non-finite numbers, a nil or finalised
// group) through the assertion service and answers 0 / nil without change.
// One thread builds a tree; finished trees are immutable (see zeb_procs.h).
#include <cstdint>

#include "imaging/imaging_procs.h"

extern "C" {

// Row-vector matrix, as ZQMatrix: x' = a x + c y + tx, y' = b x + d y + ty.
struct QVImagingMatrix {
    double a, b, c, d, tx, ty;
};

// Path segments: 0 move (2 coordinates), 1 line (2), 2 cubic curve (6:
// control points then end point), 3 close (0).
struct QVImagingPath {
    const uint8_t* ops;
    int32_t opCount;
    const double* coords;
    int32_t coordCount;
};

struct QVImagingColor {
    double red, green, blue, alpha;   // 0..1
};

// A glyph of a run: its index in the face and its origin in user space.
struct QVImagingGlyph {
    uint32_t index;
    double x, y;
};

struct QVImagingStroke {
    double width;             // user units; 0: one device pixel
    const double* dashes;     // on/off lengths in user units; nil or 0 entries: solid
    int32_t dashCount;
    double dashPhase;
};

// A new empty group with one count; `matrix` nil: identity.
typedef TYVObjectPtr (*QVImagingRecordNewGroupProc)(const QVImagingMatrix* matrix);
// A new clip group appended to `parent` (the parent owns it; the answer is
// not counted): its children are clipped to `path` under `pathToGroup`.
typedef TYVObjectPtr (*QVImagingRecordClipGroupProc)(TYVObjectPtr parent, const QVImagingPath* path,
                                                     const QVImagingMatrix* pathToGroup, int32_t evenOdd);
// Leaves appended to `group`; answer 1 when recorded.
typedef int32_t (*QVImagingRecordFillProc)(TYVObjectPtr group, const QVImagingPath* path,
                                           const QVImagingMatrix* userToGroup, const QVImagingColor* color,
                                           int32_t evenOdd);
typedef int32_t (*QVImagingRecordStrokeProc)(TYVObjectPtr group, const QVImagingPath* path,
                                             const QVImagingMatrix* userToGroup, const QVImagingColor* color,
                                             const QVImagingStroke* stroke);
// The host's pixel format (ARGB32 premultiplied), copied; `imageToGroup`
// maps pixel coordinates (0, 0)-(width, height); `alpha` multiplies it.
typedef int32_t (*QVImagingRecordImageProc)(TYVObjectPtr group, const void* pixels, int32_t width, int32_t height,
                                            int32_t rowBytes, const QVImagingMatrix* imageToGroup, double alpha);
// Device-dependent leaves (see the top of this file). `rect` is {left, top,
// right, bottom} in user units.
typedef int32_t (*QVImagingRecordHairlineProc)(TYVObjectPtr group, const QVImagingPath* path,
                                               const QVImagingMatrix* userToGroup, const QVImagingColor* color);
typedef int32_t (*QVImagingRecordHairlineFrameProc)(TYVObjectPtr group, const double rect[4],
                                                    const QVImagingMatrix* userToGroup, const QVImagingColor* color);
typedef int32_t (*QVImagingRecordGuideProc)(TYVObjectPtr group, double x0, double y0, double x1, double y1,
                                            const QVImagingMatrix* userToGroup, const QVImagingColor* color);
// A greekable group appended to `parent`: `*text` and `*greek` (not
// counted) receive its two child groups, to record into. `textSize` is in the
// user units of `userToGroup`.
typedef int32_t (*QVImagingRecordGreekableProc)(TYVObjectPtr parent, double textSize,
                                                const QVImagingMatrix* userToGroup, TYVObjectPtr* text,
                                                TYVObjectPtr* greek);
// A run of glyphs of the cairo font face `face` (a cairo_font_face_t*, a
// count of which the leaf keeps) at `size` user units, unhinted, shown in
// the colour with cairo's glyph drawing; `ink` (left, top, right, bottom,
// user space) bounds what the glyphs cover.
typedef int32_t (*QVImagingRecordGlyphsProc)(TYVObjectPtr group, void* face, double size,
                                             const QVImagingGlyph* glyphs, int32_t count, const double ink[4],
                                             const QVImagingMatrix* userToGroup, const QVImagingColor* color);
// Finalises the group and everything under it (FinalizeGroup).
typedef int32_t (*QVImagingRecordFinishProc)(TYVObjectPtr group);
// Appends `graphic` (a group or leaf, finalised or not, which may belong to
// other groups too: a count is taken) to the group being recorded; 0 when
// `group` is finalised or the graphic contains it.
typedef int32_t (*QVImagingRecordAppendProc)(TYVObjectPtr group, TYVObjectPtr graphic);
// Recording a tree again from one recorded before, sharing what did not
// change: how many children `group` has; a new open group (one count) with
// the kind, matrices, clip, text size, named dictionary, bounds and
// children (each with a count more) of `group`, which may be finalised, and
// without its visibility; and, in an open group, child `index` replaced by
// `graphic` (a count taken, the old child's let go), the bounds following.
typedef int32_t (*QVImagingRecordChildCountProc)(TYVObjectPtr group);
typedef TYVObjectPtr (*QVImagingRecordCopyGroupProc)(TYVObjectPtr group);
typedef int32_t (*QVImagingRecordReplaceProc)(TYVObjectPtr group, int32_t index, TYVObjectPtr graphic);
// Leaves under the group (groups not counted), for tests and measurements.
typedef int64_t (*QVImagingRecordLeafCountProc)(TYVObjectPtr group);
// The bytes the group and everything under it hold (nodes, paths, dashes,
// and each image's pixels once), for measurements.
typedef int64_t (*QVImagingRecordBytesProc)(TYVObjectPtr group);

// The exported names: "QVImaging_RecordNewGroup", "QVImaging_RecordClipGroup",
// "QVImaging_RecordFill", "QVImaging_RecordStroke", "QVImaging_RecordImage",
// "QVImaging_RecordHairline", "QVImaging_RecordHairlineFrame",
// "QVImaging_RecordGuide", "QVImaging_RecordGreekable",
// "QVImaging_RecordFinish", "QVImaging_RecordLeafCount", "QVImaging_RecordBytes",
// "QVImaging_RecordGlyphs", "QVImaging_RecordAppend", "QVImaging_RecordChildCount",
// "QVImaging_RecordCopyGroup", "QVImaging_RecordReplace".

} // extern "C"

namespace qvh::imaging {

struct RecordingProcs {
    QVImagingRecordNewGroupProc newGroup = nullptr;
    QVImagingRecordClipGroupProc clipGroup = nullptr;
    QVImagingRecordFillProc fill = nullptr;
    QVImagingRecordStrokeProc stroke = nullptr;
    QVImagingRecordImageProc image = nullptr;
    QVImagingRecordHairlineProc hairline = nullptr;
    QVImagingRecordHairlineFrameProc hairlineFrame = nullptr;
    QVImagingRecordGuideProc guide = nullptr;
    QVImagingRecordGreekableProc greekable = nullptr;
    QVImagingRecordFinishProc finish = nullptr;
    QVImagingRecordLeafCountProc leafCount = nullptr;
    QVImagingRecordBytesProc bytes = nullptr;
    // Nil in a table of a test's own: text is then recorded as outlines.
    QVImagingRecordGlyphsProc glyphs = nullptr;
    // Nil in a table of a test's own: page items are then recorded afresh
    // with their spread every time (no item's graphic is kept).
    QVImagingRecordAppendProc append = nullptr;
    // Nil in a table of a test's own: a spread changed is always recorded
    // whole (its unchanged items' graphics still kept as above).
    QVImagingRecordChildCountProc childCount = nullptr;
    QVImagingRecordCopyGroupProc copyGroup = nullptr;
    QVImagingRecordReplaceProc replace = nullptr;
};

// The library's recording procedures, looked up once; nil (reported) when
// the library or one of them is missing.
__attribute__((visibility("default"))) const RecordingProcs* Recording();

} // namespace qvh::imaging
QVHOST_PUBLIC_END
