#pragma once
// What qvhost does with a layout window after the plug-ins are loaded: open
// one on a document, choose how it draws, zoom it, show a spread, paint the
// whole view again, and find out which drawing path the paint took. The
// rendering benchmark drives its windows through the same functions, so that
// it measures exactly what qvhost shows.
//
// Everything goes through the host's own interfaces (the window, the view's
// panorama, its offscreen cache, the draw flags utility, the spreads'
// drawing caches); main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/geometry.h"

class IControlView;
class IDocument;
class IDocumentPresentation;
namespace qelui::ui {
class UI_Window;
}

namespace qvhost {

// Opens `document` in a layout window through the open-layout-window
// command, as the application's Window > New command would; the new window,
// borrowed (the document's window list keeps it), or nil.
IDocumentPresentation* OpenLayoutWindow(IDocument* document);
// The window's first layout view and its toolkit window (borrowed), nil
// without one.
IControlView* FrontLayoutView(IDocumentPresentation* presentation);
qelui::ui::UI_Window* UIWindowOf(IDocumentPresentation* presentation);

// The UIDs of the page items selected in the view's layout selection, in
// selection order (empty without a selection).
std::vector<uint32_t> SelectedItems(IControlView* view);

// Multi-threaded drawing (layout draw flag 0x2) on or off on the host's draw
// flags utility, the other flags kept; false when the host has none.
bool SetMultiThreadedDrawing(bool on);
bool IsMultiThreadedDrawing();

// The pasteboard bounds of each spread of the document, in spread order.
std::vector<ZQRect> SpreadBounds(IDocument* document);
// Zooms the view about its centre to the panorama scale `scale` (window
// pixels per point).
void ZoomView(IControlView* view, double scale);
// The view's zoom as the window's title and every readout of it give it: a
// point at 72 per inch over the device pixels it covers, in percent (the
// panorama's scale times the window's scale factor); 0 without a panorama.
double ZoomPercent(IControlView* view);
// Zooms the view about its centre to `percent`, counted as ZoomPercent
// counts it.
void ZoomViewToPercent(IControlView* view, double percent);
// "zoom 135.0%, centre (0.0, 396.0)": the view's zoom and the pasteboard
// point at its centre, as qvhost prints where a view stands.
std::string DescribeZoomAndCentre(IControlView* view);
// Centres the view on `spread`; with `fit`, zooms it first so that the
// whole spread shows.
void ShowSpread(IControlView* view, const ZQRect& spread, bool fit);
// The view the document's file records (its saved window state): a window
// opens fitted unless the file records a zoom and scroll of its own (fit mode
// 0), which the view then takes. True when it took one.
bool ShowSavedView(IControlView* view, IDocument* document);
// Where a view stands: its zoom and scroll.
struct ViewPlace {
    ZQPoint scale, scroll;
    friend bool operator==(const ViewPlace&, const ViewPlace&) = default;
};
ViewPlace PlaceOf(IControlView* view);
// Records what the view shows (its zoom and scroll) as the document's saved
// window state, so that a save writes it and the next window shows it again;
// a view still where the file put it (`opened`) keeps the file's record,
// fitted or not.
void RecordSavedView(IControlView* view, IDocument* document, const ViewPlace& opened);

// Paints what is invalid in the window now; whether there was anything.
bool PaintNow(qelui::ui::UI_Window* window);
// Draws the whole view again and paints the window: the view's offscreen is
// marked as holding nothing known (content token 0), so that the paint
// draws all of the view, from what the spreads recorded when they keep it.
bool PaintWholeViewAgain(IControlView* view, qelui::ui::UI_Window* window);
// Drops what the spreads' drawing caches hold, so that the next drawing of
// the view records its spreads again.
void ForgetSpreadGraphics(IDocument* document);

// Which path the view's last drawing took.
struct DrawPath {
    // A spread of the document holds a recorded graphic for the view's draw
    // options: the cached path recorded (or reused) it.
    bool cached = false;
    // Draw worker threads alive (they stay between drawings); 0 on the
    // simple path and with multi-threading off.
    int workers = 0;
    int Threads() const { return workers + 1; }
    // "cached path, 15 threads (14 workers)", "simple path, 1 thread".
    std::string Describe() const;
};
DrawPath LastDrawPath(IControlView* view, IDocument* document);

// Bytes the spreads' recorded graphics for the view's draw options hold
// (0 on the simple path, which records nothing).
int64_t RecordedGraphicBytes(IControlView* view, IDocument* document);

// Bytes of the view's offscreens (its background one and the session's
// shared foreground one when it exists).
int64_t OffscreenBytes(IControlView* view);

} // namespace qvhost
