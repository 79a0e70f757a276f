#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The drawing manager: draws the spreads of a document into a graphics port,
// so that a person can look at them.
//
// A spread is drawn in its inner coordinates: whoever calls has set the
// port's current matrix to map them to view units (a layout view's renderer
// concatenates the spread's inner-to-pasteboard matrix to the context's
// content-to-view matrix; DrawSpreads below does the same). The pasteboard
// and what lies around the spreads are the caller's. In this order:
// - each page: white, with a frame one device pixel wide inside its edge;
// - for each page, the items of its applied master, clipped to the page,
//   after those of the masters it is based on: the applied master page,
//   the master page that one applies, and so on, drawn deepest first (a
//   chain that loops is cut where it comes back), each master page laid
//   over the document page;
// - the spread's layers bottom to top (document layer order), the items of
//   each in hierarchy order, groups recursing into their children;
// - the guides: first the masters' (master by master, as
//   for their items), then the spread's, layer by
//   layer. In preview (view draw flag 0x1000) no guides are
//   drawn, as they do not print.
// What is drawn of an item: its fill (closed paths only; "none" fills
// nothing), then its content clipped to its frame (the placed PNG image of a
// graphic frame under the image's own transform, one pixel a point; the
// story text of a text frame, laid out through the story's column frames in
// reading order, overset text left out), then its stroke (weight 0 or colour
// "none": no stroke). Colours are RGB or a document swatch (a swatch that no
// longer exists paints nothing).
//
// Not drawn: items of a hidden document layer, hidden items (and their
// children), items carrying the "nonPrinting" trait when the view draw flags
// have 0x1000 (preview), the excluded items (SetExcluded), and whatever a
// draw-event handler skips. Locked layers and items draw as any other.
//
// Text: one fixed face (DejaVu Sans), 12 points on a 14.4 point leading,
// black: shown as glyphs (gfx/glyph_text.h) on the host's raster ports and in
// recordings, filled as glyph outlines through other ports. Greeking: when the text's
// size in device pixels is below the greeking threshold, each line is drawn
// as a grey (0.4) box where its letters would stand.
//
// Draw events (gfx/draw_events.h), through the session's draw-event
// dispatcher, each with the item's IShape, the drawing's GraphicsData and
// the view draw flags:
// - 10500 before each item; a handler answering true skips the item (no
//   further event is sent for it, its children are not visited);
// - 10518 before the item's content, that is everything the item paints
//   (fill, image or text, stroke, a group's children); true leaves all of
//   it out;
// - 10502 after the item (also when 10518 answered true).
// Master items and guides are items: they get their events too. Spreads get
// 10565 (before the first) and 10566 (after the last) from DrawSpreads; the
// drawing manager's own DrawSpread sends none, since the layout renderer
// sends them itself around its spreads.
//
// Main thread only (as every port and the dispatcher).
#include <vector>

#include "doc/uid.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/regions.h"
#include "win/windows.h"

class IGraphicsPort;
namespace inkloom {
class Inkloom;
}

// View draw flags (a layout view computes them for every draw).
constexpr uint32 kViewDrawPreviewFlag = 0x1000;        // preview view mode: non-printing items hidden
constexpr uint32 kViewDrawDocumentPrefFlag = 0x800;    // the document preference 1333 is on
constexpr uint32 kViewDrawWindowPreviewFlag = 0x100;   // the window's preview state is on

// The greeking threshold in device pixels when the drawing
// does not give one (text drawn smaller than this is greeked).
constexpr ZQReal kDefaultGreekingThreshold = 7.0;

// Host-chosen (drawing manager: 0xF0DA00-0xF0DA0F).
constexpr ZQIID IID_IDRAWMANAGER{0xF0DA01};
constexpr ImplementationID kDrawManagerImpl{0xF0DA01};

// The port drawing state: the drawing manager as a port hands it out for
// the drawing in progress. Every raster port boss carries one (ask the view
// port for IID_IDRAWMANAGER); its settings (region, exclusions, greeking)
// stay with the port until they are changed.
class IDrawManager : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRAWMANAGER;

    // Start: a drawing begins (clears the interruption of the last one).
    virtual void BeginDrawing() = 0;
    // The end-of-drawing notice.
    virtual void EndDrawing() = 0;
    // The yes/no query: whether a drawing is in progress (between
    // BeginDrawing and EndDrawing).
    virtual bool16 IsDrawing() const = 0;

    // The region operation: drawing stays inside `*region` (window pixels,
    // that is view units of the port) until EndRegion. The region is read
    // when a spread is drawn, not kept: the caller keeps it alive while it
    // is set. Nil (or a nil handle) draws everywhere.
    virtual void SetRegion(HRGN* region) = 0;
    // The end of region.
    virtual void EndRegion() = 0;

    // Draws the spread (see the top of this file) through the context's port,
    // in the port's current user space.
    virtual void DrawSpread(IGraphicsContext* context, const UIDRef& spread, uint32 viewDrawFlags) = 0;
    // The same, stopping between two items when the redraw is interrupted
    // (WasInterrupted answers true afterwards). The background bitmap and the
    // drawer are the caller's (not drawn into here); `windowRect` is the
    // spread's window rectangle and `budget` is passed through unchanged.
    virtual void DrawSpreadWithInterruption(IGraphicsContext* context, const UIDRef& spread, uint32 viewDrawFlags,
                                            void* backgroundBitmap, inkloom::Inkloom* drawer,
                                            const RECT* windowRect, int32 budget) = 0;
    // The interrupted query: the last interruptible drawing stopped early.
    virtual bool16 WasInterrupted() const = 0;

    // The exclusion operation: `excluded` 1 hides the item (and its
    // children) from every later drawing of this port, 0 shows it again.
    virtual void SetExcluded(UID item, bool16 excluded) = 0;
    virtual void ClearExcluded() = 0;

    // The greeking threshold in device pixels (kDefaultGreekingThreshold at
    // first; 0 never greeks).
    virtual void SetGreekingThreshold(ZQReal threshold) = 0;
    virtual ZQReal GetGreekingThreshold() const = 0;

    // How many items the last drawing painted (those a handler skipped not
    // counted).
    virtual int32 GetItemsDrawn() const = 0;
};

// The iteration object (class kDrawIterationBoss, interface IID_IDRAWITERATION): walks what a spread
// shows, item by item, and calls a callback for each, with the matrix that
// places the item where the spread shows it. Made with CreateObject (class
// kDrawIterationBoss, IID_IDRAWITERATION); one object serves any number of walks, one at a time.
constexpr ClassID kDrawIterationBoss{5649};
constexpr ZQIID IID_IDRAWITERATION{5660};
constexpr ImplementationID kDrawIterationImpl{0xF0DA02};

// What a walk visits (host choice). The callers' 12 are the master items and
// the spread's own items; their 20 the master items and the guides.
constexpr int32 kIterateMasterItems = 0x4;  // the items of each page's masters (as drawn, deepest master first)
constexpr int32 kIterateOwnItems = 0x8;     // the items of the object's own layers (or the object and its children)
constexpr int32 kIterateGuides = 0x10;      // guides: the masters' with kIterateMasterItems, then the spread's

class IDrawIteration;

// The callback of a walk (collectors implement it).
class ICallback {
public:
    // An item visited: `matrix` maps the pasteboard the item lies on (its
    // inner-to-pasteboard matrix's target; a master item's is its master's)
    // to the walked spread's inner coordinates, followed by the walk's own
    // matrix; so the item's IShape bounds under `*matrix` are where the
    // spread shows it. Never nil.
    virtual void Visit(const ZQMatrix* matrix, IZQUnknown* item) = 0;
    // The iteration object the callback walks with (borrowed; may be nil).
    virtual IDrawIteration* GetIterator() = 0;

protected:
    virtual ~ICallback() = default;
};

class IDrawIteration : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRAWITERATION;
    // Walks `object` (any interface of a spread or master spread; of a
    // spread layer or page item: that object and what lies under it) and
    // calls `callback` for each item that would be drawn (visible layers and
    // items, parents before their children) in drawing order. `matrix` (nil:
    // the identity) follows the spread's inner coordinates. A nil object or
    // callback walks nothing; a walk started from within a walk is refused
    // and reported.
    virtual void Iterate(IZQUnknown* object, const ZQMatrix* matrix, ICallback* callback, int32 options) = 0;
    // The master drawing context of the walk: while the items of a master
    // are visited, that master spread and the document page they are shown
    // on; kInvalidUID otherwise.
    virtual UID GetMasterSpreadUID() const = 0;
    virtual UID GetMasterContextPageUID() const = 0;
};

namespace qvh::gfx {

// The host's own way of drawing spreads into a context (qvhost without the
// layout plug-in, pictures in tests), as a layout view's simple path does:
// for each spread, the port's state saved, the spread's inner-to-pasteboard
// matrix concatenated to the context's matrix, the spread drawn through the
// port's drawing manager, the state restored; 10565 sent with the first
// spread's IShape before, 10566 with the last one's after (none for an empty
// list). The graphics data of the events names the context, its port and
// the dispatcher. UIDs of the list that name no spread are skipped.
void DrawSpreads(IGraphicsContext* context, const UIDList& spreads, uint32 viewDrawFlags);

// The drawing manager of the context's port (a reference added), nil when
// the port has none.
IDrawManager* QueryDrawManager(IGraphicsContext* context);

} // namespace qvh::gfx

QVHOST_PUBLIC_END
