/*
 * Draws the feedback of selected pages and invalidates it when the selection changes. Draw walks
 * the page target's list and paints page frames, the applied master's frame and name, the key
 * object's outline and finally the handles. Highlight receives the old and new lists, gathers the
 * window area of both into one region, hands that to the layout controller and may then scroll.
 * FeedbackBounds has to cover what DrawPage paints, so a change to one usually needs a change to
 * the other. Sizes given in window pixels are divided by a feedback scale before they reach the
 * port.
 */
#include "pages/SpreadSelectionHighlighter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/draw_events.h"
#include "gfx/fonts.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "handles/HandleDrawing.h"
#include "om/session.h"
#include "om/utils.h"
#include "pages/PageSelectionCommon.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "session/color_utils.h"
#include "session/master_overlay.h"
#include "utils/LayoutRectConversions.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(SpreadSelectionHighlighter, kSpreadSelectionHighlighterImpl)

using namespace pageselection;

namespace {

// The theme colour of the master page frame.
constexpr int32 kMasterFrameThemeColor = 16;
// The master page frame: a band this many window pixels wide inside the
// master page, an outline on it and a hairline inside the band.
constexpr ZQReal kMasterBandWidth = 3.5;
// The smallest scale the feedback is drawn at.
constexpr ZQReal kMinimumFeedbackScale = 1.0 / 3.0;
// Below this scale a page shows its master's prefix rather than its name.
constexpr ZQReal kShortLabelScale = 0.5;
// The master's name, in window pixels: its size (large for the short
// label, which is shown small on screen) and its inset from the corner.
constexpr ZQReal kShortLabelSize = 48;
constexpr ZQReal kLabelSize = 30;
constexpr ZQReal kLabelInset = 3;
// The dash of a page's size entries, window pixels.
constexpr ZQReal kSizeEntryDash = 5;

void SendDrawEvent(GraphicsData* gd, uint32 event, IZQUnknown* sender) {
    // Without a dispatcher in the graphics data, the event is dropped and drawing goes on.
    if (gd && gd->drawEventDispatcher) gd->drawEventDispatcher->SendEvent(event, sender, gd, 0);
}

ZQMatrix InnerToPasteboard(const UIDRef& item) {
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    return transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
}

ZQRect Inset(const ZQRect& r, ZQReal by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

ZQRect PageBounds(const UIDRef& page) {
    InterfacePtr<IGeometry> geometry(page, IID_IGEOMETRY);
    return geometry ? geometry->GetPathBoundingBox() : ZQRect{};
}

// The master page applied to `page` and the matrix onto the page; the
// invalid reference when the page shows no master.
struct AppliedMasterPage {
    // Keeps its invalid value on each early return of MasterPageOf; callers test this field alone
    // before they use the others.
    UIDRef masterPage;
    UIDRef masterSpread;
    ZQMatrix toPage;
};
AppliedMasterPage MasterPageOf(const UIDRef& page) {
    AppliedMasterPage found;
    InterfacePtr<IAppliedMaster> applied(page, IID_IAPPLIEDMASTER);
    IDataBase* db = page.GetDataBase();
    if (!applied || !db || !applied->HasMaster()) return found;
    InterfacePtr<ISpread> master(static_cast<ISpread*>(db->Instantiate(applied->GetMasterSpreadUID(), IID_ISPREAD)));
    if (!master) return found;
    const int32 index = applied->GetMasterPageIndex(0);
    // The index is stored with the page but counted in the master spread, so the two can disagree.
    // A master of two pages accepts 0 and 1.
    if (index < 0 || index >= master->GetNumPages()) {
        QV_ASSERT_FAIL("masterPageIndex >= 0 && masterPageIndex < masterSpread->GetNumPages()");
        return found;
    }
    found.masterSpread = UIDRef(db, applied->GetMasterSpreadUID());
    found.masterPage = UIDRef(db, master->GetNthPageUID(index));
    found.toPage = pagehighlight::MasterToPage(PageBounds(found.masterPage), PageBounds(page));
    return found;
}

// The page's size entries: none in this host (pages keep one size).
std::vector<ZQRect> SizeEntries(const UIDRef&) { return {}; }

std::vector<GlyphRecord> LayOut(IPMFont* font, const std::u16string& text) {
    std::vector<GlyphRecord> records;
    for (uint32 id : font->GetGlyphIDs(text)) records.push_back({id, 0, 0});
    // FillAdvances leaves each glyph's advance in x, and the loop below replaces it with the
    // glyph's position. Advances of 5, 7 and 6 become positions 0, 5 and 12, which is why the
    // advance is read before x is overwritten.
    font->FillAdvances(records.data(), static_cast<int32>(records.size()));
    float x = 0;
    for (GlyphRecord& r : records) {
        const float advance = r.x;
        r.x = x;
        r.y = 0;
        x += advance;
    }
    return records;
}

bool Covers(IPMFont* font, const std::u16string& text) {
    // Glyph 0 is a font's missing-glyph entry, so a single one means that the font cannot show the
    // text. An empty text counts as covered.
    for (uint32 id : font->GetGlyphIDs(text))
        if (id == 0) return false;
    return true;
}

} // namespace

// --- Fonts and labels -------------------------------------------------------------------

int32 SpreadSelectionHighlighter::ScriptOfText(const std::u16string& text) {
    // Kana, Hangul and Thai decide at once, whereas an ideograph only notes 25 and the search goes
    // on, since a later character may be more telling. An ideograph followed by a Hiragana letter
    // therefore gives 1, and ideographs alone give 25.
    int32 script = kDefaultScript;
    for (char16_t c : text) {
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return 1;   // Hiragana, Katakana
        if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x3130 && c <= 0x318F))
            return 3;                                                                 // Jamo, Hangul
        if (c >= 0x0E00 && c <= 0x0E7F) return 21;                                    // Thai
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) script = 25;  // CJK ideographs
    }
    return script;
}

const char* SpreadSelectionHighlighter::TypefaceForScript(int32 script) {
    switch (script) {
    // One face holds the ideographs of both Chinese forms, Kana and Hangul.
    case 1:
    case 2:
    case 3:
    case 25: return "WenQuanYi Micro Hei";
    case 21: return "Garuda";
    default: return "DejaVu Sans";
    }
}

IPMFont* pagehighlight::QueryFontForText(const std::u16string& text, ZQReal size) {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    if (!fonts) return nullptr;
    // The size travels in the matrix, as an even scale in both directions without an offset.
    const ZQMatrix matrix{size, 0, 0, size, 0, 0};
    auto query = [&](const ZQString& name) { return fonts->QueryFont(name, matrix, 0x40000000, 0, 0, 0, 0.7); };
    InterfacePtr<IPMFont> standard(query(fonts->GetDefaultFontName()));
    // The default font wins whenever it covers the whole text; the script is worked out only after
    // it has failed.
    if (standard && Covers(standard.get(), text)) return standard.forget();
    const int32 script = SpreadSelectionHighlighter::ScriptOfText(text);
    std::vector<int32> tries{script};
    // Ideographs alone may be Chinese of either form, or Japanese.
    if (script == 25) tries = {25, 2, 1};
    for (size_t i = 0; i < tries.size(); ++i) {
        InterfacePtr<IPMFont> font(query(ZQString(SpreadSelectionHighlighter::TypefaceForScript(tries[i]))));
        // The last candidate is accepted even if it lacks some of the glyphs. The default font
        // below is thus reached only when that last query yields no font, and the result is null
        // if there is no default font either.
        if (font && (Covers(font.get(), text) || i + 1 == tries.size())) return font.forget();
    }
    // No face of the writing system on this machine: the default one (its
    // missing glyphs show as boxes).
    return standard.forget();
}

ZQMatrix pagehighlight::MasterToPage(const ZQRect& masterBounds, const ZQRect& pageBounds) {
    // Lines up the top left corners by a shift without scaling: a master at left 0 and a page at
    // left 600 give a shift of 600. A master of another size therefore sticks out of the page or
    // falls short of it.
    return ZQMatrix{1, 0, 0, 1, pageBounds.left - masterBounds.left, pageBounds.top - masterBounds.top};
}

ZQReal SpreadSelectionHighlighter::FeedbackScale(const ZQMatrix& pageToWindow) {
    // The root of the determinant is the linear scale, and the absolute value keeps mirrored views
    // positive. A view at 200% has determinant 4 and gives 2; one at 25% has 0.0625, which gives
    // 0.25 and is raised to one third, so widths divided by it stop growing there.
    return std::max(kMinimumFeedbackScale, std::sqrt(std::abs(pageToWindow.Determinant())));
}

std::string SpreadSelectionHighlighter::MasterLabel(const std::string& prefix, ZQReal scale) {
    // With the prefix "A", a scale of 0.4 gives "A", while 0.5 already gives "A-Master".
    return scale < kShortLabelScale ? prefix : prefix + "-Master";
}

// --- Drawing ----------------------------------------------------------------------------

SpreadSelectionHighlighter::SpreadSelectionHighlighter(IZQUnknown* boss) : CZQUnknown(boss) {}

void SpreadSelectionHighlighter::Draw(IGraphicsContext* context, const ZQRect&) {
    if (!context) return;
    handles::ScopedGraphicsData gd(context);
    // The begin and end events are sent as a pair even when no page is selected; a return added
    // between them would break the pairing.
    SendDrawEvent(gd.get(), kSelectionBeginDrawEvent, this);
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(fBoss);
    const UIDList pages = target ? target->GetItemList(0, 0) : UIDList{};
    IGraphicsPort* port = gd->graphicsPort;
    if (port && !pages.IsEmpty()) {
        // Taken before any page adds its own matrix to the port, so that every page and the key
        // outline start from the same view matrix.
        const ZQMatrix view = port->GetCurrentMatrix();
        Utils<IColorUtils> colors;
        const std::array<ZQReal, 3> masterColor =
            colors ? colors->GetThemeUIColorRGB(kMasterFrameThemeColor) : std::array<ZQReal, 3>{0, 0, 0};
        Utils<IMasterOverlayPrefs> overlay;
        const bool overlayShown = overlay && overlay->IsMasterOverlayShown();
        // Later steps paint over earlier ones: the key outline lies above all page frames, and the
        // handles lie above both.
        for (int32 i = 0; i < pages.Length(); ++i) DrawPage(gd.get(), pages.GetRef(i), view, overlayShown, masterColor);
        const UIDRef key = target->GetKeyObject();
        if (key.GetUID() != kInvalidUID) DrawKeyObjectOutline(gd.get(), key, view);
        DrawPageHandleShapes(gd.get(), pages);
    }
    SendDrawEvent(gd.get(), kSelectionEndDrawEvent, this);
}

void SpreadSelectionHighlighter::DrawPage(GraphicsData* gd, const UIDRef& page, const ZQMatrix& view, bool overlay,
                                          const std::array<ZQReal, 3>& masterColor) {
    InterfacePtr<IGeometry> geometry(page, IID_IGEOMETRY);
    IGraphicsPort* port = gd->graphicsPort;
    if (!geometry) return;  // gone, or not a page
    // Restores the port when the method returns. Without it, the next page's matrix would be added
    // to this one's, and its opacity and colour would leak into later drawing.
    handles::PortStateSaver pageState(port);
    const ZQMatrix pageMatrix = InnerToPasteboard(page);
    port->Concat(pageMatrix);
    const ZQRect bounds = geometry->GetPathBoundingBox();
    // The page's frame.
    port->SetOpacity(0.6, 0);
    port->SetRGBColor(0, 0, 0);
    port->SetLineWidth(0);
    port->FrameRect(bounds);
    // The left matrix applies first: page to pasteboard, then pasteboard to window.
    const ZQMatrix pageToWindow = pageMatrix * view;
    if (overlay) DrawMasterOverlay(port, page, pageToWindow, masterColor);
    const std::vector<ZQRect> entries = SizeEntries(page);
    if (!entries.empty()) {
        handles::PortStateSaver entryState(port);
        const ZQReal s = FeedbackScale(pageToWindow);
        const ZQReal dash[2] = {kSizeEntryDash / s, kSizeEntryDash / s};
        port->SetDash(2, dash, 0.0);
        for (const ZQRect& entry : entries) {
            port->SetOpacity(0.6, 0);
            port->SetRGBColor(0, 0, 0);
            port->SetLineWidth(0);
            port->FrameRect({bounds.left, bounds.top, bounds.left + entry.Width(), bounds.top + entry.Height()});
        }
    }
}

void SpreadSelectionHighlighter::DrawMasterOverlay(IGraphicsPort* port, const UIDRef& page,
                                                   const ZQMatrix& pageToWindow, const std::array<ZQReal, 3>& c) {
    const AppliedMasterPage master = MasterPageOf(page);
    if (master.masterPage.GetUID() == kInvalidUID) return;
    // Dividing by this scale turns window pixels into master page units. At a scale of 2 the band
    // is 3.5 / 2 = 1.75 units wide, which shows as 3.5 pixels.
    const ZQReal s2 = FeedbackScale(master.toPage * pageToWindow);
    const ZQReal w = kMasterBandWidth / s2;
    handles::PortStateSaver state(port);
    port->Concat(master.toPage);
    const ZQRect r = PageBounds(master.masterPage);
    // The band inside the master page, its outer outline, a hairline inside.
    port->SetLineWidth(w);
    port->SetOpacity(0.8, 0);
    port->SetRGBColor(c[0], c[1], c[2]);
    // A stroke is centred on its path, so moving the path in by half the width puts the band's
    // outer edge on the page's edge. Its inner edge then falls on Inset(r, w), where the hairline
    // below is drawn.
    port->FrameRect(Inset(r, w / 2));
    port->SetRGBColor(0.75 * c[0], 0.75 * c[1], 0.75 * c[2]);
    port->SetOpacity(0.9, 0);
    port->SetLineWidth(1 / s2);
    port->FrameRect(r);
    port->SetRGBColor(0.83 * c[0], 0.83 * c[1], 0.83 * c[2]);
    port->SetOpacity(0.8, 0);
    port->SetLineWidth(0);
    port->FrameRect(Inset(r, w));
    // The master's name in the lower left corner of its frame.
    InterfacePtr<IMasterSpread> names(master.masterSpread, IID_IMASTERSPREAD);
    // The frame is already drawn at this point; a master without this interface merely goes
    // without its label.
    if (!names) return;
    const std::u16string label = qvh::FromUTF8(MasterLabel(names->GetName(), s2));
    // At a scale of 0.4 the short label is 48 / 0.4 = 120 units high, which shows as 48 pixels.
    // Once the scale is held at one third it stays at 144 units and shrinks on screen with the
    // page.
    const ZQReal size = (s2 < kShortLabelScale ? kShortLabelSize : kLabelSize) / s2;
    InterfacePtr<IPMFont> font(pagehighlight::QueryFontForText(label, size));
    if (!font || label.empty()) return;
    const std::vector<GlyphRecord> glyphs = LayOut(font.get(), label);
    port->SetRGBColor(0, 0, 0);
    port->SetOpacity(0.55, 0);
    handles::PortStateSaver textState(port);
    // The origin moves to where the text starts, because LayOut places the first glyph at 0, 0.
    // The inset is subtracted from the bottom since y grows downwards.
    port->Translate(r.left + kLabelInset / s2, r.bottom - kLabelInset / s2);
    port->ShowGlyphs(font.get(), glyphs.data(), static_cast<int32>(glyphs.size()), 1, 0);
}

void SpreadSelectionHighlighter::DrawKeyObjectOutline(GraphicsData* gd, const UIDRef& key, const ZQMatrix& view) {
    InterfacePtr<IGeometry> geometry(key, IID_IGEOMETRY);
    IGraphicsPort* port = gd->graphicsPort;
    if (!geometry || !port) return;
    handles::PortStateSaver state(port);
    // In its layer's colour; a key page (on no layer) in the selection's.
    if (const auto color = handles::ItemLayerColor(key)) {
        port->SetRGBColor((*color)[0], (*color)[1], (*color)[2]);
    } else if (Utils<IColorUtils> colors; colors) {
        const auto neutral = colors->GetThemeUIColorRGB(0);
        port->SetRGBColor(neutral[0], neutral[1], neutral[2]);
    }
    // The horizontal scale turns the line width into pasteboard units. It is 0 in a view turned by
    // 90 degrees, for instance, where 1 stands in to avoid a division by zero.
    const ZQReal scale = std::abs(view.a) > 0 ? std::abs(view.a) : 1.0;
    port->SetLineWidth(handles::kKeyObjectLineWidth / scale);
    // The outline's corners on the pasteboard, so that the line width stays
    // in the view's units whatever the key's own transform.
    const ZQMatrix toPasteboard = InnerToPasteboard(key);
    const ZQRect r = geometry->GetPathBoundingBox();
    // Each corner is transformed on its own, so a rotated key gets a rotated outline rather than
    // an upright box around it.
    const ZQPoint corners[4] = {toPasteboard.Transform(ZQPoint{r.left, r.top}),
                                toPasteboard.Transform(ZQPoint{r.right, r.top}),
                                toPasteboard.Transform(ZQPoint{r.right, r.bottom}),
                                toPasteboard.Transform(ZQPoint{r.left, r.bottom})};
    port->NewPath();
    port->PolygonPath(corners, 4);
    port->Stroke();
}

void SpreadSelectionHighlighter::DrawPageHandleShapes(GraphicsData* gd, const UIDList& pages) {
    Utils<IPathUtils> paths;
    InterfacePtr<IConcreteSelection> csb(this, IID_ICONCRETESELECTION);
    for (int32 i = 0; paths && i < pages.Length(); ++i) {
        InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(0, pages.GetRef(i)));
        // The concrete selection is passed along with the drawing, or this object's own boss when
        // it has none.
        if (shape) shape->DrawHandleShape(gd, csb ? static_cast<IZQUnknown*>(csb.get()) : fBoss, nullptr, 0);
    }
}

// --- Invalidation ------------------------------------------------------------------------

ZQRect SpreadSelectionHighlighter::FeedbackBounds(const UIDRef& page, const ZQMatrix& view) const {
    // An item without geometry yields an empty rectangle, which Highlight skips. Line widths are
    // not included here, so the caller has to add a margin.
    InterfacePtr<IGeometry> geometry(page, IID_IGEOMETRY);
    if (!geometry) return {};
    const ZQMatrix pageToWindow = InnerToPasteboard(page) * view;
    const ZQRect bounds = geometry->GetPathBoundingBox();
    ZQRect area = pageToWindow.Transform(bounds);
    const AppliedMasterPage master = MasterPageOf(page);
    // The master's frame is drawn at the master's own size and can reach beyond the page, so the
    // page's bounds alone might leave parts of it on screen.
    if (master.masterPage.GetUID() != kInvalidUID)
        area = area.Union((master.toPage * pageToWindow).Transform(PageBounds(master.masterPage)));
    for (const ZQRect& entry : SizeEntries(page))
        area = area.Union(pageToWindow.Transform(
            ZQRect{bounds.left, bounds.top, bounds.left + entry.Width(), bounds.top + entry.Height()}));
    return area;
}

void SpreadSelectionHighlighter::Highlight(IControlView* view, const SelectionHighlightMessage* message) {
    // A message with another kind of payload fails the cast and is ignored.
    const auto* payload =
        message ? dynamic_cast<const SpreadSelectionHighlightMessage*>(message->GetPayload()) : nullptr;
    if (!view || !payload) return;
    const UIDList& oldList = payload->GetOldList();
    const UIDList& newList = payload->GetNewList();
    // One of the lists may be empty and without a database, as when a first page is selected, so
    // the other one supplies it. Both lists have to belong to the same document.
    IDataBase* db = oldList.GetDataBase() ? oldList.GetDataBase() : newList.GetDataBase();
    UIDList all(db);
    // Pages that leave the selection need their feedback erased and those that enter need it
    // drawn, so both lists are invalidated.
    for (const UIDList* list : {&oldList, &newList})
        for (UID uid : list->Items()) all.Append(uid);
    NonMarkingZEBGraphicsContext context(view);
    handles::ScopedGraphicsData gd(context.GetContext());
    handles::GatheredInvalidation gathered;
    // From here on, handle shapes that invalidate through this graphics data add to the gathered
    // region, next to the rectangles added below.
    gd->invalidationTarget = &gathered;
    const ZQMatrix toWindow = context.GetTransform();
    const bool keyChange = payload->GetType() == SpreadSelectionHighlightMessage::kKeyObjectChanged;
    // A change of the key object repaints the outline of the old and the
    // new key (wider than their handles) as well as their handles.
    for (int32 i = 0; db && i < all.Length(); ++i) {
        // The old list may name pages that have been deleted since; they are skipped before
        // anything is looked up on them.
        if (!db->IsValidUID(all.At(i))) continue;
        const ZQRect area = FeedbackBounds(all.GetRef(i), toWindow);
        if (area.IsEmpty()) continue;
        // One extra pixel on each side allows for the frame's line and for rounding; a key change
        // adds the full width of the outline.
        const ZQReal grow = 1 + (keyChange ? handles::kKeyObjectLineWidth : 0);
        const ZQRect grown{area.left - grow, area.top - grow, area.right + grow, area.bottom + grow};
        gathered.InvalidateRect(&grown, true);
    }
    Utils<IPathUtils> paths;
    for (int32 i = all.Length() - 1; db && paths && i >= 0; --i) {
        if (!db->IsValidUID(all.At(i))) continue;
        InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(0, all.GetRef(i)));
        if (shape) shape->Inval(gd.get(), ClassID{0}, 0);
    }
    // The region now belongs to this method, which deletes it once the controller has used it.
    HRGN region = gathered.TakeRegion();
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    if (region && controller) controller->InvalidateOverlayRegion(region, true);
    handles::DeleteRegion(region);
    // Scrolling comes last because the region was computed with the view's transform from before
    // the scroll. A change of the key object never scrolls.
    if (!keyChange && payload->GetScrollChoice() != 0) ScrollToSpreadSelection(view, payload->GetScrollChoice());
}

void SpreadSelectionHighlighter::ScrollToSpreadSelection(IControlView* view, int32 scrollChoice) {
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(fBoss);
    if (!target || !target->HasItems()) return;
    const UIDList pages = target->GetItemList(1, 0);
    // The view only scrolls: making the pages' spread the view's current one
    // would start the view's selection over and let the pages go.
    ZQRect bounds;
    for (int32 i = 0; i < pages.Length(); ++i) {
        InterfacePtr<IGeometry> geometry(pages.GetRef(i), IID_IGEOMETRY);
        if (geometry) bounds = bounds.Union(InnerToPasteboard(pages.GetRef(i)).Transform(geometry->GetPathBoundingBox()));
    }
    if (bounds.IsEmpty()) return;
    // The view's frame is mapped back to content coordinates so that it can be compared with the
    // pages' bounds, which are on the pasteboard.
    const ZQRect visible = view->GetWindowToContentMatrix().Transform(ToZQRect(view->GetBBox()));
    const bool inside = bounds.left >= visible.left && bounds.top >= visible.top && bounds.right <= visible.right &&
                        bounds.bottom <= visible.bottom;
    // Choice 2 always centres the pages, while choice 1 does so unless they are wholly visible. If
    // 0 to 100 is visible across, pages from 90 to 120 are scrolled to. Pages too large for the
    // window never count as visible, so choice 1 centres them each time.
    if (scrollChoice == 2 || (scrollChoice == 1 && !inside)) {
        InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
        if (panorama) panorama->ScrollViewCenterTo(bounds.GetCenter());
    }
}
