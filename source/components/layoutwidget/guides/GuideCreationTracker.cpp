/*
 * Turns a drag into feedback lines and, on release, into one or two new-guide commands.
 * StartCreation fixes the spread frame that the later steps use to go between pasteboard and the
 * spread's inner coordinates. MakePath rebuilds the lines at each move, and the two feedback
 * methods only read them. Command and Option are refreshed whenever a point is converted, and the
 * kind is worked out from them on demand, so a point must be converted before the kind or the page
 * under it is asked for.
 */
#include "guides/GuideCreationTracker.h"

#include <algorithm>
#include <cmath>

#include "cmd/command.h"
#include "cmd/guide_commands.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "tracking/guide_tracking.h"
#include "tracking/interaction_tunables.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"

QV_REGISTER_IMPLEMENTATION(GuideCreationTracker, kGuideCreationTrackerImpl)

namespace {

// The cursors of a guide drag: horizontal, vertical, both.
constexpr int32 kHorizontalGuideCursor = 277;
constexpr int32 kVerticalGuideCursor = 278;
constexpr int32 kBothGuidesCursor = 276;
// The feedback line's colour (the guides' default light blue) and the
// pixels kept around it when it is drawn again.
constexpr ZQReal kFeedbackRed = 0.29, kFeedbackGreen = 0.62, kFeedbackBlue = 0.98;
constexpr LONG kFeedbackMargin = 2;

// The spread's pages' box in its inner coordinates.
ZQRect PagesBox(const UIDRef& spread) {
    // Without a geometry the box is empty, and lines built from it have no length.
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<IGeometry> geometry(db ? static_cast<IGeometry*>(db->Instantiate(spread.GetUID(), IID_IGEOMETRY)) : nullptr);
    return geometry ? geometry->GetPathBoundingBox() : ZQRect{0, 0, 0, 0};
}

} // namespace

GuideCreationTracker::GuideCreationTracker(IZQUnknown* boss) : CPathCreationTracker(boss) {}

// The kind is not stored, so pressing or letting go of Option during the drag takes effect with
// the next converted point.
int32 GuideCreationTracker::GetEffectiveKind() const {
    InterfacePtr<IGuideTrackerData> data(fBoss, IID_IGUIDETRACKERDATA);
    return guides::EffectiveKind(data ? data->GetGuideType() : 0, fOptionDown != 0, fFrame.quarterTurned);
}

// What is neither horizontal nor vertical counts as both, the same fallback that LinesThrough,
// UpdateCursor and the release use.
int32 GuideCreationTracker::GetTrackingKind() const {
    switch (GetEffectiveKind()) {
    case guides::kHorizontalKind: return 3;
    case guides::kVerticalKind: return 2;
    default: return 4;
    }
}

bool16 GuideCreationTracker::StartCreation(IEvent* event) {
    InterfacePtr<ILayoutControlData> layout(fView, IID_ILAYOUTCONTROLDATA);
    if (!layout) return 0;
    fFrame = guides::SpreadFrame::Of(layout->GetSpreadRef());
    // Returning 0 refuses the drag before the state of the previous one is cleared.
    if (!fFrame.IsUsable()) return 0;
    fOptionDown = TrackerModifiers::Of(event).option;
    // The list is tied to the spread's database, which SelectNewGuide later takes from it. Results
    // of an earlier drag are dropped here.
    fNewGuides = UIDList(fFrame.spread.GetDataBase());
    fLines.clear();
    // The cursor follows the kind, so the frame and the Option state have to be set before this.
    UpdateCursor();
    return 1;
}

// Reads the keys as they are now, not as they were at the press, for each point that is converted.
void GuideCreationTracker::ConvertToPasteboardConstrained(const ZQPoint& point, ZQPoint& out) {
    fCommandDown = IsCommandKeyPressed();
    fOptionDown = IsOptionAltKeyPressed();
    CPathCreationTracker::ConvertToPasteboardConstrained(point, out);
}

// Builds the lines in inner coordinates and converts only their ends to pasteboard, so they turn
// with the spread. With a page from 0 to 600 across and the inner point (100, 250), the horizontal
// line runs from (0, 250) to (600, 250) and the vertical one stands at x = 100. The result holds
// at least one line, which MakePath relies on.
std::vector<GuideCreationTracker::Line> GuideCreationTracker::LinesThrough(const ZQPoint& at) const {
    const ZQPoint inner = fFrame.ToInner(at);
    IDataBase* db = fFrame.spread.GetDataBase();
    // An invalid page stands for the whole spread, whether Command is held or no page lies under
    // the point.
    const UID page = fCommandDown ? kInvalidUID : guides::PageUnder(fFrame.spread, inner);
    const ZQRect box = page != kInvalidUID ? guides::PageBounds(db, page) : PagesBox(fFrame.spread);
    const Line horizontal{fFrame.ToPasteboard({box.left, inner.y}), fFrame.ToPasteboard({box.right, inner.y})};
    const Line vertical{fFrame.ToPasteboard({inner.x, box.top}), fFrame.ToPasteboard({inner.x, box.bottom})};
    switch (GetEffectiveKind()) {
    case guides::kHorizontalKind: return {horizontal};
    case guides::kVerticalKind: return {vertical};
    default: return {horizontal, vertical};
    }
}

// The start point is not used: a guide depends only on where the pointer is now.
void GuideCreationTracker::MakePath(const ZQPoint& from, const ZQPoint& to) {
    fCorner = to;
    fLines = LinesThrough(to);
    // The base's band is the first line; the guide-coloured lines go over it.
    CPathCreationTracker::MakePath(fLines.front().from, fLines.front().to);
    // Option may have swapped the kind since the last move.
    UpdateCursor();
}

void GuideCreationTracker::UpdateCursor() {
    const int32 kind = GetEffectiveKind();
    ChangeModalCursor(kind == guides::kHorizontalKind ? kHorizontalGuideCursor
                      : kind == guides::kVerticalKind ? kVerticalGuideCursor
                                                       : kBothGuidesCursor);
}

// Takes a screen point through window to content coordinates. The edges count as inside, and the
// converted point is handed back even when it lies outside.
bool GuideCreationTracker::InsideView(const POINT& global, ZQPoint* pasteboard) const {
    if (!fView) return false;
    ZQPoint p = fView->GlobalToWindow(ZQPoint{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)});
    fView->WindowToContentTransform(p);
    if (pasteboard) *pasteboard = p;
    const ZQRect shown = fView->GetContentBounds_();
    return p.x >= shown.left && p.x <= shown.right && p.y >= shown.top && p.y <= shown.bottom;
}

// Accepts one kind at a time: anything but horizontal makes a vertical guide, so the caller splits
// a pair. An invalid owner gives the guide to the spread. The caller takes over the returned
// reference; null means the command or its data could not be had.
ICommand* GuideCreationTracker::CreateNewGuideCmd(const UIDRef& layer, const ZQPoint& inner, int32 kind, UID owner) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewGuideCmdBoss));
    InterfacePtr<INewGuideCmdData> data(command.get(), IID_INEWGUIDECMDDATA);
    if (!command || !data) return nullptr;
    const bool horizontal = kind == guides::kHorizontalKind;
    const bool onPage = owner != kInvalidUID;
    // No guide preferences yet: new guides show at every scale in the default colour.
    data->Set(layer, horizontal ? 1 : 0, horizontal ? inner.y : inner.x, onPage ? owner : fFrame.spread.GetUID(),
              onPage ? 1 : 0, 0.0, kInvalidUID, 0);
    // The midpoint lies along the guide, not across it: on a page from 0 to 600 across, a
    // horizontal guide gets 300.
    const ZQRect box = onPage ? guides::PageBounds(layer.GetDataBase(), owner) : PagesBox(fFrame.spread);
    data->SetMidpoint(horizontal ? (box.left + box.right) / 2 : (box.top + box.bottom) / 2);
    return command.forget();
}

// The checks come before the command sequence is opened, so a release that fails one of them
// leaves nothing to undo.
void GuideCreationTracker::CompletelyCreateItem(IEvent* event) {
    if (!event) return;
    ZQPoint released{0, 0};
    // The view is tested with the raw release point, the pasteboard further down with the
    // constrained one, since constraining may move the point.
    if (!InsideView(event->GlobalWhere(), &released)) return;
    ZQPoint corner = released;
    // This also refreshes the keys, so the owner and the kind below follow what is held at the
    // release.
    ConvertToPasteboardConstrained(released, corner);
    const ZQPoint inner = fFrame.ToInner(corner);
    if (!fFrame.Holds(inner)) return;

    InterfacePtr<ILayoutControlData> layout(fView, IID_ILAYOUTCONTROLDATA);
    UID layerUID = kInvalidUID;
    if (layout) layout->FindSpreadLayer(layerUID, 1);
    if (layerUID == kInvalidUID) return;
    const UIDRef layer(fFrame.spread.GetDataBase(), layerUID);
    // The same choice as in LinesThrough, so the guide belongs to the page its feedback line
    // crossed.
    const UID owner = fCommandDown ? kInvalidUID : guides::PageUnder(fFrame.spread, inner);

    // The guide lies in the spread's coordinates as the feedback showed it:
    // a quarter-turned spread's guide out of the top ruler runs across the
    // screen too.
    const int32 kind = GetEffectiveKind();
    std::vector<int32> kinds;
    if (kind == guides::kHorizontalKind || kind == guides::kVerticalKind) kinds = {kind};
    else kinds = {guides::kHorizontalKind, guides::kVerticalKind};

    if (!fSequence.Open()) return;
    for (size_t i = 0; i < kinds.size(); ++i) {
        InterfacePtr<ICommand> command(CreateNewGuideCmd(layer, inner, kinds[i], owner));
        InterfacePtr<INewGuideCmdData> data(command.get(), IID_INEWGUIDECMDDATA);
        // Only the first of a pair is marked, as the second has no next guide to refer to. The
        // mark must be set before the command is processed.
        if (data && kinds.size() == 2 && i == 0) data->SetPairedWithNext(1);
        // If either guide fails the whole sequence is aborted, so a pair is made complete or not
        // at all, and the list does not keep a guide from the aborted step.
        if (!command || CmdUtils::ProcessCommand(command.get()) != kSuccess) {
            fSequence.Abort();
            fNewGuides.Clear();
            return;
        }
        if (command->GetItemList()->Length() > 0) fNewGuides.Append(command->GetItemList()->At(0));
    }
    // Selecting happens while the sequence is still open, ahead of the commit.
    if (kinds.size() == 1) SelectNewGuide();
    if (fSequence.Commit() != kSuccess) fNewGuides.Clear();
}

void GuideCreationTracker::SelectNewGuide() {
    if (fNewGuides.IsEmpty()) return;
    IDataBase* db = fNewGuides.GetDataBase();
    // A guide on a locked layer is not selected.
    InterfacePtr<IHierarchy> tree(static_cast<IHierarchy*>(db->Instantiate(fNewGuides.At(0), IID_IHIERARCHY)));
    // The guide's parent is its spread layer, which leads to the document layer that holds the
    // lock. If a link is missing, the guide counts as unlocked.
    InterfacePtr<ISpreadLayer> layer(tree ? static_cast<ISpreadLayer*>(db->Instantiate(tree->GetParentUID(), IID_ISPREADLAYER)) : nullptr);
    InterfacePtr<IDocumentLayer> documentLayer(layer ? static_cast<IDocumentLayer*>(db->Instantiate(layer->GetDocLayerUID(), IID_IDOCUMENTLAYER)) : nullptr);
    if (documentLayer && documentLayer->IsLocked()) return;
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections && fView ? selections->QueryViewSelectionManager(fView) : nullptr);
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (!suite) return;
    // Guides are never selected together with other page items: with page
    // items selected the new guide stays unselected.
    InterfacePtr<ISelectionDataSuite> selection(
        static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)));
    if (selection) {
        UIDList selected(manager->GetDataBase());
        selection->GetSelectedItems(selected);
        IDataBase* sdb = selected.GetDataBase();
        // One item that is not a guide is enough to leave the selection alone. An empty selection
        // passes, and so does one of guides only, which the new guide then replaces.
        for (int32 i = 0; sdb && i < selected.Length(); ++i)
            if (sdb->GetClass(selected.At(i)) != kGuideItemBoss) return;
    }
    suite->SelectPageItems(fNewGuides, Selection::kReplace, Selection::kDontScroll);
}

// With the lines cleared, the feedback has nothing to draw and its area is empty.
void GuideCreationTracker::AbortTracking(IEvent* event) {
    fSequence.Abort();
    fLines.clear();
    CPathCreationTracker::AbortTracking(event);
}

void GuideCreationTracker::DrawCreationFeedback(GraphicsData* gd) {
    IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
    if (!port) return;
    // The matrix is set to identity and the ends are converted by hand, so the line stays one
    // pixel wide at every zoom.
    port->SetCurrentMatrix(ZQMatrix{});
    port->SetRGBColor(kFeedbackRed, kFeedbackGreen, kFeedbackBlue);
    port->SetLineWidth(1.0);
    // Moves a coordinate to the middle of its pixel, so that a stroke of width 1 covers exactly
    // one row or column: 100.3 becomes 100.5. The small addition keeps 99.9999999 from falling
    // back to 99.5.
    const auto pixel = [](ZQReal v) { return std::floor(v + 1e-6) + 0.5; };
    for (const Line& line : fLines) {
        const ZQPoint a = gd->contentToWindow.Transform(line.from);
        const ZQPoint b = gd->contentToWindow.Transform(line.to);
        port->NewPath();
        port->MoveTo(pixel(a.x), pixel(a.y));
        port->LineTo(pixel(b.x), pixel(b.y));
        port->Stroke();
    }
}

// Gives the window rectangle around all lines, or an empty one without a view or lines.
RECT GuideCreationTracker::CreationFeedbackArea() const {
    RECT area{0, 0, 0, 0};
    if (!fView) return area;
    bool first = true;
    for (const Line& line : fLines) {
        ZQPoint a = line.from, b = line.to;
        fView->ContentToWindowTransform(a);
        fView->ContentToWindowTransform(b);
        // Rounds outward, then adds the margin; the extra 1 is there because a RECT's right and
        // bottom edges are exclusive. A line from (10.2, 50) to (200.7, 50) gives left 8, top 48,
        // right 204, bottom 53.
        const RECT r{static_cast<LONG>(std::floor(std::min(a.x, b.x))) - kFeedbackMargin,
                     static_cast<LONG>(std::floor(std::min(a.y, b.y))) - kFeedbackMargin,
                     static_cast<LONG>(std::ceil(std::max(a.x, b.x))) + kFeedbackMargin + 1,
                     static_cast<LONG>(std::ceil(std::max(a.y, b.y))) + kFeedbackMargin + 1};
        // The first line replaces the empty rectangle. Joining with it would stretch the area to
        // the window's origin.
        if (first) area = r;
        else area = RECT{std::min(area.left, r.left), std::min(area.top, r.top), std::max(area.right, r.right),
                         std::max(area.bottom, r.bottom)};
        first = false;
    }
    return area;
}
