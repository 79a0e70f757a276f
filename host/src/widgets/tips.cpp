// The host's tip service (widgets/tips.h): the rest timer of each window,
// the search for what answers a tip under the pointer, and the tip's box in
// the window's overlay.
#include "widgets/tips.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "../gfx/fonts_internal.h"
#include "cmd/command_data.h"
#include "doc/adornments.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/fonts.h"
#include "gfx/glyph_text.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/event_loop.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "session/workspace.h"
#include "toolkit/ql_utils.h"
#include "toolkit/ui_window.h"
#include "widgets/adornment_handle_shape.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/handle_shape.h"
#include "dispatch_internal.h"

namespace qvh {
namespace {

// The box: the host's default face at this size, dark text on pale yellow
// with a grey frame, a few units of room around the text.
constexpr ZQReal kTipFontSize = 11.0;
constexpr ZQReal kTipPadding = 4.0;
constexpr ZQReal kTipLineHeight = 14.0;
constexpr uint32_t kTipFill = 0xFFFFE1;
constexpr uint32_t kTipFrame = 0x767676;
constexpr uint32_t kTipInk = 0x000000;
// The box hangs this far below the pointer (clear of the arrow), or this
// far above it when there is no room below.
constexpr ZQReal kBelowPointer = 20.0;
constexpr ZQReal kAbovePointer = 4.0;
// The box keeps this far inside the window's sides.
constexpr ZQReal kWindowMargin = 2.0;
// The square tested around the pointer: the handles' and the adornments'.
constexpr ZQReal kBadgeReach = 2.0;
constexpr ZQReal kAdornmentReach = 1.0;
// Adornments sit on or beside their item's edges (a badge's icon, a label
// above its frame), well within this many window units of its box: items
// farther from the pointer are not asked.
constexpr ZQReal kAdornmentSpan = 64.0;
constexpr char16_t kEllipsis = u'\u2026';

InterfacePtr<IPMFont> TipFont() {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    if (!fonts) return InterfacePtr<IPMFont>();
    return InterfacePtr<IPMFont>(fonts->QueryFont(fonts->GetDefaultFontName(),
                                                  ZQMatrix::Scaling(kTipFontSize, kTipFontSize), 0x40000000, 0, 0, 0,
                                                  0.7));
}

// A graphics data on a port that marks nothing, with the view's matrix.
struct MeasuringData {
    explicit MeasuringData(IControlView* view)
        : port(qvh::gfx::CreateNonMarkingPort()), graphics(port.get(), IID_IGRAPHICSPORT),
          context(port.get(), view, nullptr) {
        data.context = &context;
        data.graphicsPort = graphics.get();
        data.controlView = view;
        data.contentToWindow = context.GetContentToViewTransform();
    }
    InterfacePtr<IViewPort> port;
    InterfacePtr<IGraphicsPort> graphics;
    ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> context;
    GraphicsData data;
};

ZQRect Around(const ZQPoint& p, ZQReal reach) { return {p.x - reach, p.y - reach, p.x + reach, p.y + reach}; }

FoundTip TipOf(ITip* tip, const UIDRef& item, IZQUnknown* source) {
    FoundTip found;
    if (!tip) return found;
    found.text = tip->GetTipText();
    found.text.Translate();
    found.item = item;
    found.source = ::GetClass(source);
    found.follows = tip->UpdateToolTipOnMouseMove() != 0;
    return found;
}

// A badge drawn with the handles of a selected item, the last selected on
// top.
bool FindBadgeTip(IControlView* view, IDataBase* db, MeasuringData& measuring, const ZQPoint& windowPoint,
                  FoundTip* found) {
    Utils<ISelectionUtils> selections;
    Utils<IPathUtils> paths;
    InterfacePtr<ISelectionManager> manager(selections ? selections->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<IConcreteSelection> layout(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                    : nullptr);
    InterfacePtr<ILayoutTarget> target(layout.get(), IID_ILAYOUTTARGET);
    if (!target || !paths) return false;
    const UIDList items = target->GetItemList(0, 0);
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        const UIDRef item(db, items.At(i));
        InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(0, item));
        PointSelector selector;
        if (!shape || !shape->HitTest(&measuring.data, Around(windowPoint, kBadgeReach), &selector, 0)) continue;
        InterfacePtr<IAdornmentHandleShape> badge(QueryHandleBadge(shape.get(), selector));
        if (!badge) continue;
        InterfacePtr<ITip> tip(badge->QueryTip(&selector));
        *found = TipOf(tip.get(), item, badge.get());
        return true;
    }
    return false;
}

// The page items of a spread in the order they are drawn: its layers'
// items (guides aside), each followed by what it holds.
std::vector<UID> DrawnItems(IDataBase* db, UID spreadUID) {
    std::vector<UID> items;
    InterfacePtr<IHierarchy> spread(static_cast<IHierarchy*>(db->Instantiate(spreadUID, IID_IHIERARCHY)));
    auto add = [&](auto& self, UID uid) -> void {
        items.push_back(uid);
        InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
        for (int32 c = 0; item && c < item->GetChildCount(); ++c) self(self, item->GetChildUID(c));
    };
    for (int32 l = 0; spread && l < spread->GetChildCount(); ++l) {
        const UID layerUID = spread->GetChildUID(l);
        InterfacePtr<ISpreadLayer> layer(static_cast<ISpreadLayer*>(db->Instantiate(layerUID, IID_ISPREADLAYER)));
        InterfacePtr<IHierarchy> children(static_cast<IHierarchy*>(db->Instantiate(layerUID, IID_IHIERARCHY)));
        if (!layer || layer->IsGuideLayer() || !children) continue;
        for (int32 i = 0; i < children->GetChildCount(); ++i) add(add, children->GetChildUID(i));
    }
    return items;
}

// The front adornment under the point of the items of the spread there.
// The first adornment hit decides: one without a tip hides what lies
// beneath it.
bool FindAdornmentTip(IControlView* view, IDataBase* db, const ZQPoint& windowPoint, FoundTip* found) {
    InterfacePtr<IDocument> document(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
    InterfacePtr<IHitTestPrefs> prefs(document ? QueryPreferences<IHitTestPrefs>(document.get()) : nullptr);
    if (prefs && !prefs->GetAdornmentHitTesting()) return false;
    Utils<ISpreadPointUtils> spreads;
    const ZQPoint pasteboard = view->GetWindowToContentMatrix().Transform(windowPoint);
    const UID spread = spreads ? spreads->GetSpreadUnderPoint(view, pasteboard) : kInvalidUID;
    if (spread == kInvalidUID) return false;
    const std::vector<UID> items = DrawnItems(db, spread);
    constexpr int32 kOrders[] = {kAdornmentOrderLast, kAdornmentOrderOverSelection, kAdornmentOrderOverItem,
                                 kAdornmentOrderBeforeContent};
    const ZQMatrix contentToWindow = view->GetContentToWindowMatrix();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const UIDRef item(db, *it);
        InterfacePtr<IShape> shape(item, IID_ISHAPE);
        InterfacePtr<IPageItemAdornmentList> list(shape.get(), IID_IPAGEITEMADORNMENTLIST);
        if (!shape || !list) continue;
        InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        if (geometry && transform) {
            const ZQRect box = (InnerToPasteboardMatrix(transform.get()) * contentToWindow)
                                   .Transform(geometry->GetStrokeBoundingBox())
                                   .Inset(-kAdornmentSpan, -kAdornmentSpan);
            if (windowPoint.x < box.left || windowPoint.x > box.right || windowPoint.y < box.top ||
                windowPoint.y > box.bottom)
                continue;
        }
        for (int32 order : kOrders) {
            const std::vector<ClassID> classes = list->GetAdornments(order);
            for (auto cls = classes.rbegin(); cls != classes.rend(); ++cls) {
                InterfacePtr<IAdornmentShape> adornment(list->QueryAdornment(*cls));
                if (!adornment || !adornment->HitTest(shape.get(), order, view, Around(windowPoint, kAdornmentReach)))
                    continue;
                // A tip that speaks of its item learns which one.
                if (InterfacePtr<IUIDData> data(adornment.get(), IID_IUIDDATA); data) data->Set(item);
                InterfacePtr<ITip> tip(adornment.get(), IID_ITIP);
                *found = TipOf(tip.get(), item, adornment.get());
                return true;
            }
        }
    }
    return false;
}

} // namespace

FoundTip FindTipAt(IControlView* view, const ZQPoint& windowPoint) {
    FoundTip found;
    if (!view) return found;
    InterfacePtr<IViewSelection> viewSelection(view, IID_IVIEWSELECTION);
    IDataBase* db = viewSelection ? viewSelection->GetDataBase() : nullptr;
    if (db) {
        MeasuringData measuring(view);
        if (FindBadgeTip(view, db, measuring, windowPoint, &found)) return found;
        if (FindAdornmentTip(view, db, windowPoint, &found)) return found;
    }
    InterfacePtr<ITip> own(view, IID_ITIP);
    return TipOf(own.get(), UIDRef(), view);
}

TipLayout LayoutTip(const ZQString& text, ZQReal maxWidth) {
    TipLayout layout;
    InterfacePtr<IPMFont> font = TipFont();
    if (!font || text.IsEmpty()) return layout;
    const std::vector<uint32> ellipsis = font->GetGlyphIDs(WideString(1, kEllipsis));
    GlyphRecord dots{ellipsis.empty() ? 0u : ellipsis[0], 0, 0};
    font->FillAdvances(&dots, 1);
    const ZQReal room = std::max<ZQReal>(0, maxWidth - 2 * kTipPadding);
    const ZQReal capHeight = font->GetCapHeight();
    const WideString& all = text.GetText();
    ZQReal widest = 0;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(u'\n', start);
        if (end == WideString::npos) end = all.size();
        WideString line = all.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        const std::vector<uint32> ids = font->GetGlyphIDs(line);
        std::vector<GlyphRecord> records(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) records[i].glyphID = ids[i];
        font->FillAdvances(records.data(), static_cast<int32>(records.size()));
        TipLayout::Line set;
        const ZQReal baseline = kTipPadding + layout.lines.size() * kTipLineHeight + (kTipLineHeight + capHeight) / 2;
        ZQReal x = 0, total = 0;
        for (const GlyphRecord& r : records) total += r.x;
        // Glyphs are whole characters: a cut never splits one.
        const bool cut = total > room;
        for (const GlyphRecord& r : records) {
            if (cut && x + r.x + dots.x > room) break;
            set.glyphs.push_back(r.glyphID);
            set.origins.push_back({kTipPadding + x, baseline});
            x += r.x;
        }
        if (cut) {
            set.glyphs.push_back(dots.glyphID);
            set.origins.push_back({kTipPadding + x, baseline});
            x += dots.x;
        }
        widest = std::max(widest, x);
        layout.lines.push_back(std::move(set));
        start = end + 1;
    }
    layout.width = std::ceil(widest + 2 * kTipPadding);
    layout.height = std::ceil(layout.lines.size() * kTipLineHeight + 2 * kTipPadding);
    return layout;
}

RECT PlaceTip(const ZQPoint& pointer, ZQReal width, ZQReal height, int32 windowWidth, int32 windowHeight) {
    const ZQReal w = std::ceil(width), h = std::ceil(height);
    ZQReal left = std::floor(pointer.x), top = std::floor(pointer.y) + kBelowPointer;
    if (left + w > windowWidth - kWindowMargin) left = windowWidth - kWindowMargin - w;
    if (top + h > windowHeight - kWindowMargin) top = std::floor(pointer.y) - kAbovePointer - h;
    left = std::max(left, kWindowMargin);
    top = std::max(top, kWindowMargin);
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + w),
                static_cast<LONG>(top + h)};
}

namespace {

// What one window's tips are doing.
struct WindowTips {
    qelui::ui::UI_Window* window = nullptr;
    uint64_t overlay = 0;
    uint64_t timer = 0;
    ZQPoint restPoint;
    FoundTip shown;
};

std::map<const qelui::ui::UI_Window*, std::unique_ptr<WindowTips>>& AllTips() {
    static std::map<const qelui::ui::UI_Window*, std::unique_ptr<WindowTips>> tips;
    return tips;
}

WindowTips& TipsOf(qelui::ui::UI_Window& window) {
    auto& slot = AllTips()[&window];
    if (!slot) {
        slot = std::make_unique<WindowTips>();
        slot->window = &window;
    }
    return *slot;
}

// The view under a window point that takes tips: a layout view that asked
// for them, or a widget with a tip of its own.
IControlView* TipViewAt(qelui::ui::UI_Window& window, const ZQPoint& point) {
    if (!window.GetRootNode()) return nullptr;
    window.SynchronizeNodes();
    for (qelui::ui::UI_Node* node =
             window.GetRootNode()->UI_FindNodeAt({static_cast<float>(point.x), static_cast<float>(point.y)});
         node; node = node->UI_GetParentNode()) {
        IControlView* widget = ql_utils::GetWidgetFromUI_Node(node);
        if (!widget) continue;
        if (ql_utils::WantsToolTips(widget)) return widget;
        if (InterfacePtr<ITip> own(widget, IID_ITIP); own) return widget;
    }
    return nullptr;
}

void StopRest(WindowTips& tips) {
    if (tips.timer == 0) return;
    if (EventLoop* loop = EventLoop::Current()) loop->StopTimer(tips.timer);
    tips.timer = 0;
}

void HideTip(WindowTips& tips) {
    if (tips.overlay) tips.window->EraseOverlay(tips.overlay);
    tips.shown = FoundTip{};
}

void ShowTip(WindowTips& tips, FoundTip found) {
    qelui::ui::UI_Window& window = *tips.window;
    if (found.text.IsEmpty()) return;
    InterfacePtr<IPMFont> font = TipFont();
    cairo_font_face_t* face = nullptr;
    double size = 0;
    if (!font || !qvh::gfx::detail::FontFaceOf(font.get(), &face, &size)) return;
    auto layout = std::make_shared<TipLayout>(LayoutTip(found.text, window.GetWidth() - 2 * kWindowMargin));
    if (layout->lines.empty()) return;
    const RECT box = PlaceTip(tips.restPoint, layout->width, layout->height, window.GetWidth(), window.GetHeight());
    if (!tips.overlay) tips.overlay = window.AddOverlay();
    tips.shown = std::move(found);
    // The face lives as long as the process: the host keeps its faces.
    window.ShowOverlay(tips.overlay, box, [layout, box, face, size](inkloom::Inkloom* drawer) {
        const float l = static_cast<float>(box.left), t = static_cast<float>(box.top);
        const float r = static_cast<float>(box.right), b = static_cast<float>(box.bottom);
        drawer->FillRect(l, t, r, b, kTipFill);
        drawer->FrameRect(l, t, r, b, kTipFrame);
        cairo_t* cr = drawer->GetCairo();
        cairo_save(cr);
        cairo_set_source_rgb(cr, ((kTipInk >> 16) & 0xFF) / 255.0, ((kTipInk >> 8) & 0xFF) / 255.0,
                             (kTipInk & 0xFF) / 255.0);
        for (const TipLayout::Line& line : layout->lines) {
            std::vector<cairo_glyph_t> glyphs;
            for (size_t i = 0; i < line.glyphs.size(); ++i)
                glyphs.push_back({line.glyphs[i], l + line.origins[i].x, t + line.origins[i].y});
            if (!glyphs.empty())
                qvh::gfx::ShowGlyphRun(cr, face, size, glyphs.data(), static_cast<int>(glyphs.size()));
        }
        cairo_restore(cr);
    });
}

int32 RestEnded(void* context) {
    auto* tips = static_cast<WindowTips*>(context);
    StopRest(*tips);
    qelui::ui::UI_Window& window = *tips->window;
    ShowTip(*tips, FindTipAt(TipViewAt(window, tips->restPoint), tips->restPoint));
    return 0;
}

} // namespace

ShownTip GetShownTip(const qelui::ui::UI_Window& window) {
    ShownTip shown;
    auto it = AllTips().find(&window);
    if (it == AllTips().end() || it->second->shown.text.IsEmpty() || !window.IsOverlayShown(it->second->overlay))
        return shown;
    shown.text = it->second->shown.text.GetUTF8String();
    shown.bounds = window.GetOverlayBounds(it->second->overlay);
    return shown;
}

namespace detail {

void TipsSeeEvent(qelui::ui::UI_Window& window, IEvent* event) {
    if (!event) return;
    WindowTips& tips = TipsOf(window);
    StopRest(tips);
    const IEvent::EventType type = event->GetType();
    if (type != IEvent::kMouseMove) {
        // A press, a drag, a wheel turn or a key: the tip goes, and the next
        // rest starts with the next move.
        HideTip(tips);
        return;
    }
    IControlView* content = window.GetContentView();
    const POINT g = event->GlobalWhere();
    const ZQPoint at = content ? content->GlobalToWindow(ZQPoint{static_cast<ZQReal>(g.x), static_cast<ZQReal>(g.y)})
                               : ZQPoint{static_cast<ZQReal>(g.x), static_cast<ZQReal>(g.y)};
    if (!tips.shown.text.IsEmpty()) {
        // A move over what the tip belongs to keeps it where it is, or
        // takes it along when it follows the pointer.
        FoundTip found = FindTipAt(TipViewAt(window, at), at);
        if (tips.shown.follows && found.follows && found.SameThingAs(tips.shown)) {
            tips.restPoint = at;
            HideTip(tips);
            ShowTip(tips, std::move(found));
            return;
        }
        if (found.SameAs(tips.shown)) return;
        HideTip(tips);
    }
    tips.restPoint = at;
    if (EventLoop* loop = EventLoop::Current()) tips.timer = loop->StartTimer(&RestEnded, kTipRestMs, &tips);
}

void TipsForgetWindow(qelui::ui::UI_Window& window) {
    auto it = AllTips().find(&window);
    if (it == AllTips().end()) return;
    StopRest(*it->second);
    AllTips().erase(it);
}

} // namespace detail
} // namespace qvh
