/*
 * Drives a layout window through host interfaces and reads back how it drew. A window is opened by
 * command, its front view is fetched from the presentation, and the zoom, scroll and paint
 * functions then act on that view. No drawing reports its path directly: the path and the memory
 * figures are worked out from what the spreads' drawing caches and the offscreens hold afterwards,
 * so they mean something only after a paint. Views, windows and presentations are handed out
 * borrowed, while graphics taken from the caches carry a count that is given back here. Most
 * functions answer a missing interface with nil, zero, false or an empty list.
 */
#include "layout_window_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "cmd/command.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "doc/item_drawing_cache.h"
#include "doc/spread.h"
#include "gfx/draw_options_set_id.h"
#include "gfx/gruser.h"
#include "gfx/offscreen.h"
#include "imaging/imaging_procs.h"
#include "imaging/imaging_record.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "runtime/threading.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "toolkit/ql_utils.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/panorama.h"
#include "win/document_window.h"
#include "win/presentation.h"

namespace qvhost {

namespace {

// The cast reaches the host's own class, whose setter SetMultiThreadedDrawing needs; it gives nil
// when the utility is absent or of another class. Reading the flags needs the interface alone.
CScrollDrawFlagsUtils* DrawFlags() {
    Utils<IScrollDrawFlagsUtils> utils;
    return dynamic_cast<CScrollDrawFlagsUtils*>(utils.get());
}

// Gives back a count of a graphics-manager object the host was handed.
void ReleaseImagingObject(TYVObjectPtr object) {
    if (!object) return;
    // The release procedure is looked up once, at the first object that is not nil, and the result
    // is kept, even a nil one. The graphics manager must therefore be up by that first call, or
    // counts are not given back.
    static const auto release = [] {
        TYVGetAddrProc lookup = GRUser::Instance() ? GRUser::Instance()->GetAddrProc() : nullptr;
        return lookup ? reinterpret_cast<TYVContainerReleaseProc>(
                            lookup("TYVContainerInterface", "Release", "TYVReleaseContainerProc"))
                      : nullptr;
    }();
    if (release) release(object);
}

// The draw-options words a layout view's spread graphics may be kept under:
// the view draw flags the renderer hands on (none, the document preference,
// a special view mode, the window's preview) with the view's draw-options
// set in the high half.
std::vector<uint64_t> DrawOptionWords(IControlView* view) {
    InterfacePtr<IDrawOptionsSetID> set(view, IID_IDRAWOPTIONSSETID);
    // The ID is widened to 64 bits before it is shifted into the high half. A view without the
    // interface counts as set 2, so its words are 0x200000000, 0x200000800, 0x200001000 and
    // 0x200001100.
    const uint64_t setID = static_cast<uint32_t>(set ? set->GetDrawOptionsSetID() : 2);
    std::vector<uint64_t> words;
    for (uint32_t flags : {0x0u, 0x800u, 0x1000u, 0x1100u}) words.push_back(setID << 32 | flags);
    return words;
}

// Without a spread list the result is empty, and the loops of the callers then do nothing.
std::vector<UIDRef> SpreadRefs(IDocument* document) {
    std::vector<UIDRef> refs;
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    for (int32_t i = 0; spreads && i < spreads->GetSpreadCount(); ++i)
        refs.emplace_back(document->GetDataBase(), spreads->GetNthSpreadUID(i));
    return refs;
}

// Worker threads start running a moment after the drawing that made them
// returned: wait until their number holds still (at most a fifth of a second).
int SettledWorkerCount() {
    // Two equal readings 10 ms apart count as settled: readings of 6, 14 and 14 return 14 after
    // about 20 ms. Even a steady count costs one sleep, so this does not belong inside a timed
    // stretch.
    int last = QVThreading::PublicThreadBottleneckDepth();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int now = QVThreading::PublicThreadBottleneckDepth();
        if (now == last) break;
        last = now;
    }
    // A negative depth is reported as no workers.
    return std::max(0, last);
}

int64_t BitmapBytes(IOffscreen* offscreen) {
    if (!offscreen) return 0;
    QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
    if (!bitmap) return 0;
    const PlatformBitmapInfo info = bitmap->GetPlatformBitmapInfo();
    // The query handed over a count, which is given back once the information has been copied out.
    bitmap->Release();
    // Bytes per row times rows, padding included: 4096 bytes by 768 rows is 3145728. The widening
    // comes first so that a large bitmap does not overflow 32 bits.
    return static_cast<int64_t>(info.rowBytes) * (info.bounds.bottom - info.bounds.top);
}

} // namespace

IDocumentPresentation* OpenLayoutWindow(IDocument* document) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kOpenLayoutPresentationCmdBoss));
    if (!command) return nullptr;
    InterfacePtr<IZQUnknown> boss(document, IID_IZQUNKNOWN);
    // The command finds its document through this list, so the document's reference goes in before
    // processing.
    command->SetItemList(UIDList(::GetUIDRef(boss.get())));
    if (CmdUtils::ProcessCommand(command.get()) != kSuccess) return nullptr;
    InterfacePtr<IDocumentWindowList> windows(document, IID_IDOCUMENTWINDOWLIST);
    if (!windows || windows->GetWindowCount() == 0) return nullptr;
    // Takes the last entry as the window just opened: with three windows that is index 2. This
    // relies on the list adding new windows at its end.
    InterfacePtr<IDocumentPresentation> presentation(windows->QueryNthWindow(windows->GetWindowCount() - 1),
                                                     IID_IDOCUMENTPRESENTATION);
    return presentation.get();  // the document's window list keeps it
}

IControlView* FrontLayoutView(IDocumentPresentation* presentation) {
    InterfacePtr<IPresentationViews> views(presentation, IID_IPRESENTATIONVIEWS);
    std::vector<IControlView*> layoutViews;
    if (views) views->GetLayoutViews(layoutViews);
    return layoutViews.empty() ? nullptr : layoutViews.front();
}

qelui::ui::UI_Window* UIWindowOf(IDocumentPresentation* presentation) {
    InterfacePtr<IWindow> window(presentation, IID_IWINDOW);
    return window ? window->GetUIWindow() : nullptr;
}

// Changes one bit and keeps the rest: with the flag at 0x2, a word of 0x5 becomes 0x7 when on and
// stays 0x5 when off. The setting belongs to the shared utility and not to one view.
bool SetMultiThreadedDrawing(bool on) {
    CScrollDrawFlagsUtils* flags = DrawFlags();
    if (!flags) return false;
    const uint32 word = flags->GetLayoutDrawFlags();
    flags->SetLayoutDrawFlags(on ? (word | kLayoutDrawFlagMultiThreaded) : (word & ~kLayoutDrawFlagMultiThreaded));
    return true;
}

bool IsMultiThreadedDrawing() {
    Utils<IScrollDrawFlagsUtils> utils;
    return utils && (utils->GetLayoutDrawFlags() & kLayoutDrawFlagMultiThreaded) != 0;
}

// Entry i belongs to spread i, but the list is empty when the bounds utility is missing, so an
// index has to be checked against its size and not against the spread count.
std::vector<ZQRect> SpreadBounds(IDocument* document) {
    std::vector<ZQRect> rects;
    Utils<IBoundsUtils> bounds;
    if (!bounds) return rects;
    for (const UIDRef& spread : SpreadRefs(document))
        rects.push_back(bounds->GetBounds(spread, kPasteboardSpace, ZQMatrix{}, 0));
    return rects;
}

void ZoomView(IControlView* view, double scale) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    if (!panorama) return;
    // The view draws what the new scale shows on the next paint.
    panorama->SetScaleFactors(scale, scale);
}

double ZoomPercent(IControlView* view) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    if (!panorama) return 0;
    // A factor of zero or less counts as 1, here and in ZoomViewToPercent, so that the two stay
    // inverse. With a factor of 1.5, a panorama scale of 0.9 reads as 135 percent, and 135 percent
    // leads back to 0.9.
    const double factor = QV::os_utils::GetViewScaleFactorReal(view);
    return panorama->GetXScaleFactor(1) * 100.0 * (factor > 0 ? factor : 1.0);
}

void ZoomViewToPercent(IControlView* view, double percent) {
    const double factor = view ? QV::os_utils::GetViewScaleFactorReal(view) : 1.0;
    ZoomView(view, percent / 100.0 / (factor > 0 ? factor : 1.0));
}

std::string DescribeZoomAndCentre(IControlView* view) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    if (!panorama) return "no panorama";
    const ZQPoint centre = panorama->GetViewCenter();
    char text[160];
    std::snprintf(text, sizeof text, "zoom %.1f%%, centre (%.1f, %.1f)", ZoomPercent(view), centre.x, centre.y);
    return text;
}

void ShowSpread(IControlView* view, const ZQRect& spread, bool fit) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    // An empty spread is turned away before the divisions below by its width and height.
    if (!panorama || spread.IsEmpty()) return;
    if (fit) {
        const RECT box = view->GetBBox();
        // The smaller ratio lets both sides fit: a 1000x700 view on a 1250x1000 spread compares
        // 0.8 with 0.7 and takes 0.7.
        const double scale = std::min((box.right - box.left) / spread.Width(), (box.bottom - box.top) / spread.Height());
        // A view that has no size yet gives a scale of 0, which is not applied; the view is still
        // centred.
        if (scale > 0) panorama->SetScaleFactors(scale, scale);
    }
    panorama->ScrollViewCenterTo(spread.GetCenter());
}

bool ShowSavedView(IControlView* view, IDocument* document) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    InterfacePtr<ISavedWindowState> state(document ? document->GetDocWorkSpace() : UIDRef{}, IID_ISAVEDWINDOWSTATE);
    // All conditions are tested before anything is set, so a false answer leaves the view as it
    // was.
    if (!panorama || !state || state->GetFitMode() != 0) return false;
    const ZQPoint scale = state->GetScale();
    panorama->SetScaleFactors(scale.x, scale.y);
    // The scroll is applied after the scale it was recorded with. It has the same `_neg` form that
    // PlaceOf reads, so a recorded place comes back unchanged.
    panorama->ScrollTo_neg(state->GetScroll(), 1, nullptr);
    return true;
}

// Without a panorama the place is all default values; two of those compare equal.
ViewPlace PlaceOf(IControlView* view) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    if (!panorama) return {};
    return {{panorama->GetXScaleFactor(1), panorama->GetYScaleFactor(1)}, panorama->GetScrollOffset_neg()};
}

void RecordSavedView(IControlView* view, IDocument* document, const ViewPlace& opened) {
    const ViewPlace now = PlaceOf(view);
    // An untouched view returns here. Otherwise a save would replace a fitted record with a fixed
    // zoom and scroll, and the next window would no longer open fitted.
    if (!view || !document || now == opened) return;
    // The zoom and scroll exactly as shown: a window of the same size shows
    // the same pixels.
    qvh::model::RecordSavedWindowState(document, now.scale, now.scroll, 0);
}

bool PaintNow(qelui::ui::UI_Window* window) { return window && window->Paint(); }

// The token is reset before the paint, since an offscreen still taken as valid could be reused
// instead of drawn. Recorded spread graphics stay; call ForgetSpreadGraphics first to have them
// recorded anew. False also means that there was no view or window, or nothing to paint.
bool PaintWholeViewAgain(IControlView* view, qelui::ui::UI_Window* window) {
    if (!view) return false;
    InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
    if (cache) cache->SetContentToken(0);
    view->InvalidateRect(nullptr);
    return PaintNow(window);
}

// Nothing is repainted here. Until the next drawing LastDrawPath finds no graphic and reports the
// simple path.
void ForgetSpreadGraphics(IDocument* document) {
    for (const UIDRef& spread : SpreadRefs(document)) {
        InterfacePtr<IItemDrawingCache> cache(spread, IID_IITEMDRAWINGCACHE);
        if (cache) cache->Purge();
    }
}

std::string DrawPath::Describe() const {
    std::string text = cached ? "cached path, " : "simple path, ";
    text += std::to_string(Threads()) + (Threads() == 1 ? " thread" : " threads");
    if (workers > 0) text += " (" + std::to_string(workers) + (workers == 1 ? " worker)" : " workers)");
    return text;
}

// Judges by what the caches hold now: one graphic under one of the view's words, in one spread, is
// enough. A graphic left by an earlier drawing counts as well, so purge the caches before a paint
// whose own path is wanted.
DrawPath LastDrawPath(IControlView* view, IDocument* document) {
    DrawPath path;
    const std::vector<uint64_t> words = DrawOptionWords(view);
    for (const UIDRef& spread : SpreadRefs(document)) {
        InterfacePtr<IItemDrawingCache> cache(spread, IID_IITEMDRAWINGCACHE);
        for (size_t i = 0; cache && !path.cached && i < words.size(); ++i) {
            TYVObjectPtr graphic = cache->GetCachedGraphic(words[i]);
            path.cached = graphic != nullptr;
            // The pointer has already been turned into a yes or no, so the count can go back at
            // once; nil is accepted.
            ReleaseImagingObject(graphic);
        }
        if (path.cached) break;
    }
    // Only the banded playback of the cached path runs on workers.
    if (path.cached && IsMultiThreadedDrawing()) path.workers = SettledWorkerCount();
    return path;
}

int64_t RecordedGraphicBytes(IControlView* view, IDocument* document) {
    const qvh::imaging::RecordingProcs* recording = qvh::imaging::Recording();
    // Sizes come from the host's recording procedures; without them the answer is 0 even if
    // graphics exist.
    if (!recording) return 0;
    int64_t bytes = 0;
    const std::vector<uint64_t> words = DrawOptionWords(view);
    for (const UIDRef& spread : SpreadRefs(document)) {
        InterfacePtr<IItemDrawingCache> cache(spread, IID_IITEMDRAWINGCACHE);
        for (size_t i = 0; cache && i < words.size(); ++i) {
            TYVObjectPtr graphic = cache->GetCachedGraphic(words[i]);
            if (!graphic) continue;
            // The size is asked while the count is still held.
            bytes += recording->bytes(graphic);
            ReleaseImagingObject(graphic);
            // One graphic is counted per spread, the first in word order: a spread with graphics
            // under the second and fourth words adds the second alone.
            break;
        }
    }
    return bytes;
}

int64_t OffscreenBytes(IControlView* view) {
    InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
    if (!cache) return 0;
    // The smart pointer takes over the offscreen the cache hands out and releases it on return.
    InterfacePtr<IOffscreen> background(cache->GetOffscreen(view));
    int64_t bytes = BitmapBytes(background.get());
    // The same interface is asked of the session, which leads to the shared offscreen. Since that
    // one is shared, adding up the results of several views would count it more than once.
    InterfacePtr<IQLOffscreenViewPortCache> session(GetExecutionContextSession(), IID_IQLOFFSCREENVIEWPORTCACHE);
    if (session) {
        InterfacePtr<IOffscreen> shared(session->ForwardToSessionB(view));
        bytes += BitmapBytes(shared.get());
    }
    return bytes;
}

std::vector<uint32_t> SelectedItems(IControlView* view) {
    std::vector<uint32_t> out;
    Utils<ISelectionUtils> utils;
    // Each step tolerates a nil from the one before, so a missing utility, view, manager or suite
    // ends in the empty list below.
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISelectionDataSuite> data(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    if (!data) return out;
    UIDList items;
    data->GetSelectedItems(items);
    // Hands out bare UID numbers without their database, so they mean something only together with
    // the view's document.
    for (int32_t i = 0; i < items.Length(); ++i) out.push_back(items.At(i).Get());
    return out;
}

} // namespace qvhost
