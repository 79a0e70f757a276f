/*
 * Carries dragged page items through the document while the pointer moves, using real commands
 * inside the controller's drop sequence. CouldAcceptTypes settles the kind of drag and must run
 * before DoDragEnter, which sets fEnterMark, makes any copies and then sets fItemsMark. A step of
 * DoDragWithin that changes something rolls back to fItemsMark and applies the whole offset from
 * the start again, so steps do not add up. ProcessDragDropCommand completes the result and sets
 * fDropped; without that flag DoDragLeave rolls everything back to fEnterMark.
 */
#include "dnd/LayoutDDTargetPageItemFlavorHelper.h"

#include <algorithm>
#include <cmath>

#include "cmd/command_data.h"
#include "dnd/DragSupport.h"
#include "gfx/graphics_context.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "public/interfaces/ICopyGridData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "runtime/clock.h"
#include "tracking/interaction_tunables.h"
#include "widgets/panorama.h"
#include "widgets/ruler.h"
#include "widgets/sprite.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/utils.h"
#include "public/interfaces/ILayoutControlData.h"
#include "sel/scrap.h"
#include "sel/selection_suites.h"
#include "tracking/layout_tracker.h"
#include "tracking/move_tracker_data.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"

namespace {

// The names of the drop's undo step.
constexpr const char* kMoveStepName = "Move Item";
constexpr const char* kCopyStepName = "Duplicate";
// The cursors of a live drag.
constexpr int32 kMoveCursor = 276;
constexpr int32 kCopyCursor = 275;
// The arrow keys, as the host's input state knows them.
constexpr int32 kUpArrowKey = 0x26;
constexpr int32 kRightArrowKey = 0x27;
constexpr int32 kLeftArrowKey = 0x25;
constexpr int32 kDownArrowKey = 0x28;
// The smallest line of copies: a line never has two cells.
constexpr int32 kSmallestLine = 3;
// The cursors while the snap-to holds the items.
constexpr int32 kSnappedMoveCursor = 5276;
constexpr int32 kSnappedCopyCursor = 5275;
// Snap-to and alignment guides act only while the pointer moves less than
// this between two steps (window pixels at the view's scale).
constexpr ZQReal kSlowPointerPixels = 8.0;
// How near alignment guides pull the items (pasteboard units).
constexpr ZQReal kAlignmentTolerance = 4.0;
// Auto-scroll: ticks of about 1/60 s; the first step after more than the
// first interval, each later one a tick sooner, down to the fastest.
constexpr ZQReal kTickMs = 16.6667;
constexpr uint32 kFirstScrollInterval = 10;
constexpr uint32 kFastestScrollInterval = 3;
constexpr ZQReal kTicksPerSecond = 60.0;
// Which axes a constraint of ILayoutUIUtils::ConstrainMovePoint leaves free.
constexpr int32 kFreeX = 1;
constexpr int32 kFreeY = 2;
// The snap kinds of the snap-to and the guides.
constexpr int32 kSnappedX = 1;
constexpr int32 kSnappedY = 2;

// Whole ticks, rounded down: a count of 40 ms is 2.4 ticks and gives 2.
uint32 TickNow() { return static_cast<uint32>(static_cast<double>(GetTickCount()) / kTickMs); }

bool IsNull(const ZQPoint& p) { return std::fabs(p.x) < kZQRealTolerance && std::fabs(p.y) < kZQRealTolerance; }

// The answer is finite and above zero whatever the panorama reports, because DoDragWithin divides
// by it.
ZQReal ViewScale(IControlView* view) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    const ZQReal scale = panorama ? panorama->GetXScaleFactor(1) : 1.0;
    return std::isfinite(scale) && scale > kZQRealTolerance ? scale : 1.0;
}

IDocument* ViewDocument(IControlView* view) {
    InterfacePtr<ILayoutControlData> data(view, IID_ILAYOUTCONTROLDATA);
    return data ? data->GetDocument() : nullptr;
}

UIDRef ViewSpread(IControlView* view) {
    InterfacePtr<ILayoutControlData> data(view, IID_ILAYOUTCONTROLDATA);
    return data ? data->GetSpreadRef() : UIDRef{};
}

// The view's active document layer when items may be put on it (visible
// and unlocked); kInvalidUID otherwise.
UID WritableActiveLayer(IControlView* view) {
    InterfacePtr<ILayoutControlData> data(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = data ? data->GetDocument() : nullptr;
    if (!document) return kInvalidUID;
    // Starts out invalid so that a view that sets no active layer does not leave the variable
    // undefined.
    UID layer = kInvalidUID;
    data->GetActiveLayer(layer);
    InterfacePtr<IDocumentLayer> active(
        static_cast<IDocumentLayer*>(document->GetDataBase()->Instantiate(layer, IID_IDOCUMENTLAYER)));
    return active && active->IsVisible() && !active->IsLocked() ? layer : kInvalidUID;
}

// The document layer of `document` named `name` (kInvalidUID: none).
UID LayerNamed(IDocument* document, const std::string& name) {
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    for (int32 i = 0; layers && i < layers->GetCount(); ++i) {
        InterfacePtr<IDocumentLayer> layer(layers->QueryLayer(i));
        // A hidden or locked layer of the right name is passed over, and the search goes on.
        // MakeCopies then falls back to the active layer if nothing else matches.
        if (layer && layer->GetName() == name && layer->IsVisible() && !layer->IsLocked())
            return layers->GetNthLayerUID(i);
    }
    return kInvalidUID;
}

// Copies `items` (one database) under `parent` (of this or another
// database) where they lie in their parents; answers the copies.
UIDList CopyUnder(const UIDList& items, const UIDRef& parent) {
    // Within one database the copies come from the duplicate command, across two from the paste
    // command. A failure on either way gives an empty list on the parent's database, so callers
    // need to test only IsEmpty.
    const bool sameDataBase = items.GetDataBase() == parent.GetDataBase();
    InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(sameDataBase ? kDuplicateCmdBoss : kPasteFromScrapCmdBoss));
    InterfacePtr<ICopyToScrapCmdData> data(copy.get(), IID_ICOPYTOSCRAPCMDDATA);
    InterfacePtr<IDuplicateOffsetData> offset(copy.get(), IID_IDUPLICATEOFFSETDATA);
    if (!copy || !data) return UIDList(parent.GetDataBase());
    // With no offset the copies lie exactly on their sources, so the offsets that callers apply
    // afterwards count from the source position.
    if (offset) offset->SetOffset(ZQPoint{0, 0});
    data->Set(copy.get(), new UIDList(items), parent, nullptr);
    if (CmdUtils::ProcessCommand(copy.get()) != kSuccess) return UIDList(parent.GetDataBase());
    // Read after the command has been processed, since this list is taken as the copies it made.
    const UIDList* made = copy->GetItemList();
    return made ? *made : UIDList(parent.GetDataBase());
}

ErrorCode MoveItems(const UIDList& items, const ZQPoint& offset) {
    InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
    InterfacePtr<IMoveCmdData> data(move.get(), IID_IMOVECMDDATA);
    if (!move || !data) return kFailure;
    move->SetItemList(items);
    data->Set(offset, 1);
    return CmdUtils::ProcessCommand(move.get());
}

ErrorCode MoveItemsToSpread(const UIDList& items, const UIDRef& spread) {
    InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveToSpreadCmdBoss));
    InterfacePtr<IUIDData> data(move.get(), IID_IUIDDATA);
    if (!move || !data) return kFailure;
    move->SetItemList(items);
    data->Set(spread);
    return CmdUtils::ProcessCommand(move.get());
}

ZQRect Moved(const ZQRect& r, const ZQPoint& by) { return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

bool Contains(const ZQRect& r, const ZQPoint& p) {
    // The edges count as inside, so a point on the border of a spread area does not start the
    // search for another spread.
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

bool Finite(const ZQPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::string ItemCount(int32 count) { return std::to_string(count) + (count == 1 ? " item" : " items"); }

} // namespace

// -- the grid ----------------------------------------------------------------

bool LayoutDDTargetPageItemFlavorHelper::GridKeys(Grid& grid, const ArrowKeys& keys) {
    // One press makes one change. While the latch is set, held keys are ignored, and it opens
    // again only in a call that finds all four arrows up.
    if (grid.latch) {
        if (!keys.Any()) grid.latch = false;
        return false;
    }
    // A decrease that would leave a line of two cells ends the grid.
    auto endShortLine = [&grid] {
        // Taking a row from a line of 3 leaves 2, which is too short, so the grid falls back to
        // one cell and turns off. A 2 by 2 grid that loses a column ends the same way.
        if ((grid.rows == 1 && grid.columns < kSmallestLine) || (grid.columns == 1 && grid.rows < kSmallestLine)) {
            grid.rows = grid.columns = 1;
            grid.active = false;
        }
    };
    // One key counts for each call, in the order up, right, left, down, even when several are
    // held.
    if (keys.up) {
        grid.active = grid.latch = true;
        // From a single cell the first press jumps over the line of two: rows go from 1 to 2 and
        // are then set to 3. With two or more columns, 2 rows are allowed and stay.
        if (++grid.rows < kSmallestLine && grid.columns == 1) grid.rows = kSmallestLine;
    } else if (keys.right) {
        grid.active = grid.latch = true;
        if (++grid.columns < kSmallestLine && grid.rows == 1) grid.columns = kSmallestLine;
    } else if (keys.left) {
        // A decrease latches but does not set active, so pressing left or down without a grid does
        // not start one.
        grid.latch = true;
        if (grid.columns > 1) --grid.columns;
        endShortLine();
    } else if (keys.down) {
        grid.latch = true;
        if (grid.rows > 1) --grid.rows;
        endShortLine();
    }
    // True whenever a key was taken in this call, even if the count was already at 1 and did not
    // change.
    return grid.latch;
}

std::vector<ZQPoint> LayoutDDTargetPageItemFlavorHelper::GridCellOffsets(const Grid& grid, const ZQPoint& total) {
    std::vector<ZQPoint> offsets;
    // Fewer than 3 cells are refused, which also protects the divisions below: a line then has at
    // least 2 steps, and a grid with two dimensions has at least 1 step each way.
    if (!grid.active || grid.rows < 1 || grid.columns < 1 || grid.rows * grid.columns < kSmallestLine) return offsets;
    const bool line = grid.rows == 1 || grid.columns == 1;
    const int32 steps = line ? std::max(grid.rows, grid.columns) - 1 : 0;
    // A line follows the drag on both axes. Four cells over a total of (90, 30) step by (30, 10),
    // so (30, 10) and (60, 20) remain to be filled. Two rows of 3 columns over (100, 40) step by
    // (50, 40) and give (50, 0), (100, 0), (0, 40) and (50, 40).
    const ZQPoint step = line ? ZQPoint{total.x / steps, total.y / steps}
                              : ZQPoint{total.x / (grid.columns - 1), total.y / (grid.rows - 1)};
    for (int32 row = 0; row < grid.rows; ++row) {
        for (int32 column = 0; column < grid.columns; ++column) {
            if (row == 0 && column == 0) continue;                               // the source items
            if (row == grid.rows - 1 && column == grid.columns - 1) continue;    // the dropped items
            // On a line either row or column stays 0, so the larger of the two is the position
            // along it.
            const int32 along = line ? std::max(row, column) : 0;
            offsets.push_back(line ? ZQPoint{step.x * along, step.y * along} : ZQPoint{step.x * column, step.y * row});
        }
    }
    return offsets;
}

ZQPoint LayoutDDTargetPageItemFlavorHelper::KeepOnArea(const ZQRect& start, const ZQRect& area, const ZQPoint& offset) {
    // An area that is empty or has a NaN edge sets no limit.
    if (!(area.right > area.left) || !(area.bottom > area.top)) return offset;
    auto keep = [](ZQReal value, ZQReal low, ZQReal high) {
        // Positive infinity goes to the high end; negative infinity and NaN go to the low end,
        // since NaN > 0 is false.
        if (!std::isfinite(value)) return value > 0 ? high : low;
        // The limits are put in order first because std::clamp requires the low one not to exceed
        // the high one.
        return std::clamp(value, std::min(low, high), std::max(low, high));
    };
    // The items may hang over the edge but keep touching the area. Items from 10 to 30 on an area
    // from 0 to 100 may move between -30 and 90.
    return ZQPoint{keep(offset.x, area.left - start.right, area.right - start.left),
                   keep(offset.y, area.top - start.bottom, area.bottom - start.top)};
}

bool LayoutDDTargetPageItemFlavorHelper::AutoScrollStep(ScrollPace& pace, uint32 tick, bool moved, ZQPoint& amount) {
    // No amount means the pointer is away from the edge. The pace starts over, so coming back to
    // the edge has to wait the full first interval again.
    if (IsNull(amount)) {
        pace.interval = kFirstScrollInterval;
        pace.armed = false;
        return false;
    }
    // The pointer has just come near the edge: the first step waits a
    // whole interval from now.
    if (!pace.armed) {
        pace.armed = true;
        pace.lastTick = pace.restStartTick = tick;
        return false;
    }
    // The comparison is strict: with an interval of 10 the step comes at the 11th tick. The caller
    // must not scroll on false, although amount still holds a value.
    if (tick - pace.lastTick <= pace.interval) return false;
    if (moved) pace.restStartTick = tick;
    // The amount grows with twice the seconds the pointer has rested.
    ZQReal factor = 2.0 * static_cast<ZQReal>(tick - pace.restStartTick) / kTicksPerSecond;
    // Up to half a second of rest leaves the amount as it is. After 90 ticks the factor is 2 * 90
    // / 60 = 3, so the step is three times as large.
    if (factor - kZQRealTolerance <= 1.0) factor = 1.0;
    amount = ZQPoint{amount.x * factor, amount.y * factor};
    // The test for zero keeps the unsigned interval from wrapping round. From 10 the interval
    // falls to 9, then 8, and stops at 3.
    pace.interval = std::max(pace.interval > 0 ? pace.interval - 1 : 0, kFastestScrollInterval);
    pace.lastTick = tick;
    return true;
}

ZQPoint LayoutDDTargetPageItemFlavorHelper::GridSpacing(const Grid& grid, const ZQRect& start, const ZQRect& now) {
    // A line uses its one count of steps for both axes, as GridCellOffsets does, so the preview
    // lies where the drop will put the copies. Four rows in one column moved by (90, 30) give (30,
    // 10). A single cell gets 0 across and divides by 1 down.
    const int32 xCells = grid.columns > 1 ? grid.columns - 1 : grid.rows - 1;
    const int32 yCells = grid.rows > 1 ? grid.rows - 1 : (grid.columns > 1 ? grid.columns - 1 : 1);
    return ZQPoint{xCells > 0 ? (now.left - start.left) / xCells : 0.0, (now.top - start.top) / yCells};
}

// -- a drag ------------------------------------------------------------------

void LayoutDDTargetPageItemFlavorHelper::Reset() {
    // The kind of drag and fResponse are left alone on purpose: DoDragEnter calls this after
    // CouldAcceptTypes has set them and reads them straight afterwards.
    fLiveDrag = fMoved = fCopiesMade = fDropped = false;
    fGrid = Grid{};
    fOffset = ZQPoint{0, 0};
    fHasLastRawPoint = false;
    fSnapKind = 0;
    fSnapTo.reset();
    fGuides.reset();
    fScrollPace = ScrollPace{};
    // A position far off the screen, so the first scroll step of a drag sees the pointer as moved
    // and uses the plain amount.
    fLastMousePosition = POINT{-32767, -32767};
    fDraggedItems = UIDList();
    fMoveItems = UIDList();
    fMarkSet = false;
    fName.clear();
}

// Goes further than Reset and also forgets the kind of drag and the last answer, so a new
// CouldAcceptTypes is needed before DoDragEnter can begin a live drag.
void LayoutDDTargetPageItemFlavorHelper::PrepareHelperForDrag() {
    Reset();
    fMoveDrag = fDuplicateDrag = fFromElsewhere = false;
    fResponse = DragDrop::TargetResponse{};
}

// The answer is returned and also kept in fResponse. Together with the three kind flags it decides
// what DoDragEnter does, so each return stores it.
DragDrop::TargetResponse LayoutDDTargetPageItemFlavorHelper::CouldAcceptTypes(IControlView* view,
                                                                              IDragDropController* controller,
                                                                              bool sameView) {
    DragDrop::TargetResponse response;
    // Cleared before the first return, so a refused drag cannot keep the kind of an earlier one.
    fMoveDrag = fDuplicateDrag = fFromElsewhere = false;
    const DragPageItemContent* content = controller ? controller->GetContent(kPageItemFlavor) : nullptr;
    if (!content || !controller->HasFlavor(kPageItemFlavor) || content->items.IsEmpty() || !ViewDocument(view))
        return fResponse = response;
    response.record = DragDrop::FlavorRecord{kPageItemFlavor, 1};
    // Page items from outside the program are not taken.
    if (!controller->GetSource()) return fResponse = DragDrop::TargetResponse{};
    // Without live tracking the answer is a copy with neither feedback nor a kind flag set here,
    // and the document is not changed during the drag.
    if (!controller->IsLiveTracking()) {
        response.response = DragDrop::kDropWillCopy;
        return fResponse = response;
    }
    response.drawsFeedback = response.providesCursor = 1;
    if (sameView) {
        // In a locale that is not regular, a copy drag within the view falls through to a move.
        if (dnd::IsRegularLocale() && controller->IsCopyDrag()) {
            response.response = DragDrop::kDropWillCopy;
            fDuplicateDrag = true;
        } else {
            response.response = DragDrop::kDropWillMove;
            fMoveDrag = true;
        }
        return fResponse = response;
    }
    // Copies into another view need a regular locale and a layer they may go on.
    if (!dnd::IsRegularLocale() || WritableActiveLayer(view) == kInvalidUID) return fResponse = DragDrop::TargetResponse{};
    response.response = DragDrop::kDropWillCopy;
    fFromElsewhere = true;
    return fResponse = response;
}

// Gathers neighbouring items with the same parent and copies each run with one command, in the
// order of the content. Items that cannot be read or have no layer to go to are left out, so there
// may be fewer copies than items, or none.
UIDList LayoutDDTargetPageItemFlavorHelper::MakeCopies(IControlView* view, const DragPageItemContent& content,
                                                       bool inPlace) {
    IDocument* document = ViewDocument(view);
    if (!document || content.items.IsEmpty()) return UIDList();
    IDataBase* target = document->GetDataBase();
    IDataBase* source = content.items.GetDataBase();
    UIDList copies(target);
    // Where each item's copy goes: under the item's own parent in place;
    // otherwise on the view's spread, on the layer of the same name (the
    // same layer within one document) or else the view's active layer.
    const UIDRef spread = ViewSpread(view);
    const UID active = WritableActiveLayer(view);
    UIDList group(source);
    UIDRef groupParent;
    // Copies the open run and starts a new one. Parents A, A, B, A make three commands, which
    // keeps the copies in the order of their sources.
    auto flush = [&] {
        if (group.IsEmpty()) return;
        const UIDList made = CopyUnder(group, groupParent);
        for (int32 i = 0; i < made.Length(); ++i) copies.Append(made.At(i));
        group = UIDList(source);
    };
    for (int32 i = 0; i < content.items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(content.items.GetRef(i), IID_IHIERARCHY);
        if (!item) continue;
        UIDRef parent;
        if (inPlace) {
            // In place means the item's own parent, so a copy of an item in a group stays in that
            // group.
            parent = UIDRef(source, item->GetParentUID());
        } else {
            UID layer = kInvalidUID;
            if (source == target) {
                InterfacePtr<ISpreadLayer> spreadLayer(
                    static_cast<ISpreadLayer*>(source->Instantiate(item->GetLayerUID(), IID_ISPREADLAYER)));
                layer = spreadLayer ? spreadLayer->GetDocLayerUID() : kInvalidUID;
                // A locked source layer cannot take the copy; clearing it here sends the item to
                // the active layer.
                if (dnd::IsItemLocked(UIDRef(source, item->GetLayerUID()))) layer = kInvalidUID;
            } else if (i < static_cast<int32>(content.layerIndexes.size())) {
                // Both the position in layerIndexes and the index found there are checked, because
                // the two lists need not cover every item.
                const int32 index = content.layerIndexes[i];
                if (index >= 0 && index < static_cast<int32>(content.layerNames.size()))
                    layer = LayerNamed(document, content.layerNames[index]);
            }
            if (layer == kInvalidUID) layer = active;
            if (layer == kInvalidUID) continue;
            parent = UIDRef(target, qvh::model::SpreadLayerFor(document, spread.GetUID(), layer, false));
        }
        if (parent.GetUID() == kInvalidUID) continue;
        // For the first item the run is still empty and flush returns at once; after that a change
        // of parent closes the run.
        if (!(parent == groupParent)) {
            flush();
            groupParent = parent;
        }
        group.Append(content.items.At(i));
    }
    // The last run is still open when the loop ends and would be lost without this call.
    flush();
    return copies;
}

void LayoutDDTargetPageItemFlavorHelper::DoDragEnter(IControlView* view, IDragDropController* controller) {
    // Runs before the checks, so any return below leaves fLiveDrag false, and DoDragWithin and the
    // drop then do nothing.
    Reset();
    if (!fResponse.Accepts() || !fResponse.drawsFeedback || !view || !controller) return;
    IAbortableCmdSeq* sequence = controller->GetDropSequence();
    const DragPageItemContent* content = controller->GetContent(kPageItemFlavor);
    if (!sequence || !content || content->items.IsEmpty()) return;
    fSourceSpread = fTargetSpread = ViewSpread(view);
    fSpreadArea = dnd::SpreadArea(fTargetSpread);
    // Where the drag starts: the press that began it in this view, or the
    // pointer as it comes in from elsewhere.
    InterfacePtr<IMoveTrackerData> data(view, IID_IMOVETRACKERDATA);
    if (!fFromElsewhere && data) {
        data->ExchangeIsSet();
        fStartPoint = data->GetStartPoint();
    } else {
        const POINT global = controller->GetGlobalMousePosition();
        ZQPoint point = view->GlobalToWindow(ZQPoint{ZQReal(global.x), ZQReal(global.y)});
        view->WindowToContentTransform(point);
        fStartPoint = point;
    }
    fCurrentPoint = fStartPoint;
    // Set before anything is copied, so that a rollback to it takes the copies away as well.
    // fMarkSet tells DoDragLeave that the mark can be used, even if the drag does not become live.
    fEnterMark = CmdUtils::SetSequenceMark(sequence);
    fMarkSet = true;
    fDraggedItems = content->items;
    if (fMoveDrag) {
        fName = kMoveStepName;
        fMoveItems = content->items;
    } else {
        fName = kCopyStepName;
        fMoveItems = MakeCopies(view, *content, fDuplicateDrag);
        if (fMoveItems.IsEmpty()) return;  // nothing to drag live: the drop fails
        fCopiesMade = true;
        if (fFromElsewhere) {
            // The copies come where the pointer holds them: their top left
            // the grab offset away from it.
            const ZQRect bounds = dnd::ItemsBounds(fMoveItems);
            const ZQPoint grab = content->hasOffset ? content->offset : ZQPoint{0, 0};
            // With the pointer at (300, 200), a grab offset of (30, 10) and copies at (100, 50),
            // the move is (170, 140) and the top left lands at (270, 190).
            MoveItems(fMoveItems, ZQPoint{fStartPoint.x - grab.x - bounds.left, fStartPoint.y - grab.y - bounds.top});
            // The copies have landed: a drop where they came in keeps them.
            fMoved = true;
        }
    }
    sequence->SetName(fName);
    // Set after the copies were made and placed, so the rollback of a step undoes its move but
    // keeps the copies.
    fItemsMark = CmdUtils::SetSequenceMark(sequence);
    // Measured only now, because later offsets count from these bounds and the copies must already
    // be where the drag starts.
    fStartBounds = fDragBounds = dnd::ItemsBounds(fMoveItems);
    fStartPathBounds = dnd::ItemsPathBounds(fMoveItems);
    SetUpSnapping(view, fTargetSpread);
    fLiveDrag = true;
}

// Depends on the current fMoveItems and on the spread, so it must run again when either changes,
// as DoDragWithin does after a swap and after a change of spread. If an object cannot be had, its
// pointer becomes null and Snap or SnapToAlignmentGuides leaves that kind of snapping out.
void LayoutDDTargetPageItemFlavorHelper::SetUpSnapping(IControlView* view, const UIDRef& spread) {
    InterfacePtr<IZQUnknown> spreadObject(spread.GetDataBase() ? spread.GetDataBase()->Instantiate(spread.GetUID(), IID_ISPREAD) : nullptr);
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<IZQUnknown> snapTo(utils && spreadObject
                                        ? utils->CreateItemCommand(view, spreadObject.get(), fMoveItems, fSourceSpread, fStartPoint)
                                        : nullptr);
    fSnapTo.reset(snapTo ? static_cast<ISnapTo*>(snapTo->QueryInterface(IID_ISNAPTO)) : nullptr);
    fGuides.reset(spreadObject ? static_cast<ISpreadAlignmentGuides*>(spreadObject->QueryInterface(IID_ISPREADALIGNMENTGUIDES)) : nullptr);
}

bool LayoutDDTargetPageItemFlavorHelper::CanChangeSpread() const {
    if (fGrid.active) return false;
    // Items inside groups stay with their group.
    for (int32 i = 0; i < fMoveItems.Length(); ++i) {
        InterfacePtr<IHierarchy> item(fMoveItems.GetRef(i), IID_IHIERARCHY);
        // An item directly on a spread layer has that layer as its parent. One item for which this
        // does not hold keeps the whole drag on its spread.
        if (!item || item->GetParentUID() != item->GetLayerUID()) return false;
    }
    return true;
}

bool LayoutDDTargetPageItemFlavorHelper::ApplyLiveMove(IAbortableCmdSeq* sequence, const ZQPoint& offset) {
    // Takes back the previous step, so the offset is the full distance from the start and not the
    // difference to the last step. The mark is then set again for the next step.
    CmdUtils::RollBackCommandSequence(sequence, fItemsMark);
    fItemsMark = CmdUtils::SetSequenceMark(sequence);
    if (!(fTargetSpread == fSourceSpread) && MoveItemsToSpread(fMoveItems, fTargetSpread) != kSuccess) {
        // The error is cleared because ProcessDragDropCommand refuses a drop while a global error
        // stands. The drag goes on, with the start spread as its target again.
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        fTargetSpread = fSourceSpread;
        fSpreadArea = dnd::SpreadArea(fTargetSpread);
    }
    // A zero offset needs no command, since the rollback has already put the items at their start.
    if ((offset.x != 0 || offset.y != 0) && MoveItems(fMoveItems, offset) != kSuccess) {
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        CmdUtils::RollBackCommandSequence(sequence, fItemsMark);
        return false;
    }
    return true;
}

// Changes between dragging the originals and dragging copies of them. Either way the items are
// back at the start afterwards, so the caller has to apply the current offset again. The start
// bounds remain valid because the copies are made in place.
bool LayoutDDTargetPageItemFlavorHelper::SwapCopies(IControlView* view, IDragDropController* controller,
                                                    bool wantCopies) {
    IAbortableCmdSeq* sequence = controller->GetDropSequence();
    const DragPageItemContent* content = controller->GetContent(kPageItemFlavor);
    if (!sequence || !content) return false;
    // The originals go back to their place first.
    CmdUtils::RollBackCommandSequence(sequence, fEnterMark);
    // Renewed after the rollback and before new copies are made, so the next swap or a leave can
    // remove those copies.
    fEnterMark = CmdUtils::SetSequenceMark(sequence);
    fTargetSpread = fSourceSpread;
    fSpreadArea = dnd::SpreadArea(fTargetSpread);
    UIDList copies = wantCopies ? MakeCopies(view, *content, true) : UIDList();
    // If no copy could be made, the originals are dragged on as a move, and the next step with the
    // key held tries again.
    if (wantCopies && !copies.IsEmpty()) {
        fMoveItems = copies;
        fCopiesMade = true;
        fName = kCopyStepName;
    } else {
        fMoveItems = fDraggedItems;
        fCopiesMade = false;
        fName = kMoveStepName;
    }
    sequence->SetName(fName);
    fItemsMark = CmdUtils::SetSequenceMark(sequence);
    return true;
}

// Answers the distance really scrolled, or zero when there is no panorama, the pointer is not near
// the edge or the pace holds the step back.
ZQPoint LayoutDDTargetPageItemFlavorHelper::AutoScroll(IControlView* view, IDragDropController* controller,
                                                      const ZQPoint& where) {
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<IPanorama> panorama(
        utils ? static_cast<IPanorama*>(utils->QueryInterfaceOrParent(view, IID_IPANORAMA)) : nullptr);
    if (!panorama) return ZQPoint{0, 0};
    ZQPoint amount = panorama->GetAutoScrollDelta(where);
    const POINT mouse = controller->GetGlobalMousePosition();
    // Compared with the position at the last scroll step, not at the last call, because
    // fLastMousePosition is stored only when a step is made.
    const bool moved = mouse.x != fLastMousePosition.x || mouse.y != fLastMousePosition.y;
    if (!AutoScrollStep(fScrollPace, TickNow(), moved, amount)) return ZQPoint{0, 0};
    fLastMousePosition = mouse;
    const ZQPoint scrolled = panorama->ScrollBy(amount, 1, nullptr);
    // Only a sprite that this drag made is scrolled along; the view's sprite may be showing
    // something else.
    if (fSpriteMade && !IsNull(scrolled)) {
        InterfacePtr<ISprite> sprite(view, IID_ISPRITE);
        if (sprite && sprite->ValidSprite()) {
            NonMarkingZEBGraphicsContext context(view);
            sprite->Scroll(context.GetContext(), scrolled, 0, nullptr);
        }
    }
    return scrolled;
}

bool LayoutDDTargetPageItemFlavorHelper::SnapToAlignmentGuides(ZQRect& bounds, int32 constraint) {
    // Free axes and snapped axes use the same bits, so equality means that every free axis is
    // already held: constraint 1 with fSnapKind 1 leaves nothing for the guides to do.
    if (!fGuides || !fSnapTo || constraint == fSnapKind) return false;
    ZQRect work = bounds;
    bool snapped = false;
    // Horizontal guides hold the top, vertical ones the left edge.
    auto axis = [&](int32 bit, bool horizontal) {
        if (!(constraint & bit)) return;
        ZQRect result = work;
        const bool found = horizontal ? fGuides->SnapToHorizontalGuide(work, kAlignmentTolerance, result) != 0
                                      : fGuides->SnapToVerticalGuide(work, kAlignmentTolerance, result) != 0;
        if (fSnapKind & bit) {
            // Held already: the feedback goes once the guide lets go.
            const bool same = horizontal ? result.top == work.top : result.left == work.left;
            if (found && same) fGuides->ShowGuideFeedback(0, 0, 0, 1);
        } else if (found) {
            fSnapKind |= bit;
            work = result;
            fGuides->ShowGuideFeedback(horizontal ? 0 : 1, horizontal ? 1 : 0, 0, 0);
            snapped = true;
        }
    };
    // The vertical position is settled first, and the second call starts from its result, so both
    // guides can act in one step.
    axis(kSnappedY, true);
    axis(kSnappedX, false);
    bounds = work;
    return snapped;
}

// Passes the bounds through the rulers, then the snap-to, then the alignment guides, each working
// on the result of the one before, and turns the final bounds back into an offset from the start.
ZQPoint LayoutDDTargetPageItemFlavorHelper::Snap(IControlView* view, const ZQPoint& offset, int32 constraint, bool near) {
    // Snapping waits for a pointer that slows down where it goes: a sweep,
    // or a release where the last step left the items, keeps the pointer's
    // offset as it is.
    const ZQPoint unsnapped{fStartPoint.x + offset.x, fStartPoint.y + offset.y};
    if (!near || !dnd::Differ(unsnapped, fCurrentPoint)) return offset;
    // The items' edges snap, not their strokes.
    ZQRect bounds = Moved(fStartPathBounds, offset);
    Utils<ILayoutUIUtils> utils;
    if (utils) {
        // An axis that the constraint holds gets no ruler, so snapping cannot pull the items off
        // it.
        InterfacePtr<IRulerSnapping> xRuler((constraint & kFreeX) ? utils->QueryHorizontalRuler(view) : nullptr);
        InterfacePtr<IRulerSnapping> yRuler((constraint & kFreeY) ? utils->QueryVerticalRuler(view) : nullptr);
        if (xRuler || yRuler)
            bounds = utils->SnapRectToRulers(bounds, xRuler.get(), yRuler.get(), view->GetContentToWindowMatrix());
    }
    ZQPoint snapped{bounds.left - fStartPathBounds.left, bounds.top - fStartPathBounds.top};
    const ZQPoint point{fStartPoint.x + snapped.x, fStartPoint.y + snapped.y};
    if (fSnapTo && dnd::Differ(point, fCurrentPoint)) {
        // Snapping is enabled just for this block. A return added inside it would leave the
        // snap-to switched on.
        fSnapTo->EnableSnapping(1);
        const ZQPoint to = fSnapTo->SnapPoint(point);
        fSnapKind = 0;
        // Only a finite change above the tolerance counts as a hold. If (100, 40) snaps to (102,
        // 40), x is held, the offset grows by 2 and y stays free for the guides.
        if ((constraint & kFreeX) && Finite(to) && std::fabs(to.x - point.x) >= kZQRealTolerance) {
            fSnapKind |= kSnappedX;
            snapped.x += to.x - point.x;
        }
        if ((constraint & kFreeY) && Finite(to) && std::fabs(to.y - point.y) >= kZQRealTolerance) {
            fSnapKind |= kSnappedY;
            snapped.y += to.y - point.y;
        }
        // Built again from the new offset, as the snap-to may have moved the items since the
        // rulers set the bounds.
        bounds = Moved(fStartPathBounds, snapped);
        if (SnapToAlignmentGuides(bounds, constraint))
            snapped = ZQPoint{bounds.left - fStartPathBounds.left, bounds.top - fStartPathBounds.top};
        fSnapTo->EnableSnapping(0);
    }
    return snapped;
}

void LayoutDDTargetPageItemFlavorHelper::UpdateGridPreview(IControlView* view, bool wasActive) {
    InterfacePtr<ICopyGridData> grid(view, IID_ICOPYGRIDDATA);
    if (!grid) return;
    if (!fGrid.active) {
        // Only the step in which the grid ended has a preview to take down.
        if (!wasActive) return;
        grid->SetRows(fGrid.rows);
        grid->SetColumns(fGrid.columns);
        grid->SetGridOn(0);
        EndGridPreview(view);
        return;
    }
    // Uses fDragBounds, so the caller must have applied the move of this step first.
    const ZQPoint spacing = GridSpacing(fGrid, fStartBounds, fDragBounds);
    grid->SetCellRect(fStartBounds);
    grid->SetRows(fGrid.rows);
    grid->SetColumns(fGrid.columns);
    grid->SetGaps(0, 0, 0, 0);
    grid->SetHorizontalStep(spacing.x);
    grid->SetVerticalStep(spacing.y);
    grid->SetGridOn(1);
    InterfacePtr<ISprite> sprite(view, IID_ISPRITE);
    if (!sprite) return;
    NonMarkingZEBGraphicsContext context(view);
    if (!fSpriteMade) {
        if (sprite->ValidSprite()) return;  // the view's sprite shows something else
        sprite->CreateSprite(context.GetContext(), &fMoveItems, ZQPoint{0, 0}, 1);
        // Marks the sprite as made by this drag. Later steps reuse it, and EndGridPreview destroys
        // a sprite only when this is set.
        fSpriteMade = true;
    }
    sprite->InvalidateBBox();
    sprite->Show(context.GetContext(), ZQPoint{0, 0}, 0, nullptr);
}

void LayoutDDTargetPageItemFlavorHelper::EndGridPreview(IControlView* view) {
    if (InterfacePtr<ICopyGridData> grid(view, IID_ICOPYGRIDDATA); grid) grid->SetGridOn(0);
    if (!fSpriteMade) return;
    // Cleared before the sprite is looked up, so a second call, such as the leave after a drop,
    // does not touch the view's sprite.
    fSpriteMade = false;
    InterfacePtr<ISprite> sprite(view, IID_ISPRITE);
    if (!sprite || !sprite->ValidSprite()) return;
    NonMarkingZEBGraphicsContext context(view);
    sprite->Hide(context.GetContext(), 0, nullptr);
    sprite->DestroySprite(context.GetContext());
}

// The order matters: keys and swaps decide what is dragged, scrolling and the constraint decide
// the point, the point decides the spread, and the spread's area limits the offset before and
// after snapping. Only then are the items moved and the preview drawn from the new bounds.
void LayoutDDTargetPageItemFlavorHelper::DoDragWithin(IControlView* view, IDragDropController* controller,
                                                      const ZQPoint& where) {
    if (!fLiveDrag || !controller || !view) return;
    IAbortableCmdSeq* sequence = controller->GetDropSequence();
    if (!sequence) return;
    // Both values describe the state before this step, which may change the spread or end the grid
    // further down.
    const bool onStartSpread = fTargetSpread == fSourceSpread;
    const bool gridWasActive = fGrid.active;
    // The arrow keys count only while the drag copies on its start spread.
    bool changed = false;
    if ((fDuplicateDrag || fCopiesMade) && onStartSpread) {
        ArrowKeys keys{IsVirtualKeyPressed(kUpArrowKey) != 0, IsVirtualKeyPressed(kRightArrowKey) != 0,
                       IsVirtualKeyPressed(kLeftArrowKey) != 0, IsVirtualKeyPressed(kDownArrowKey) != 0};
        changed = GridKeys(fGrid, keys);
    }
    // Option/Alt swaps a move for copies and back, on the start spread.
    if (fMoveDrag && onStartSpread && !fGrid.active) {
        const bool wantCopies = IsOptionAltKeyPressed() && dnd::IsRegularLocale();
        // Acts only when the key and the current state disagree, so holding the key does not make
        // new copies at each step.
        if (wantCopies != fCopiesMade && SwapCopies(view, controller, wantCopies)) {
            changed = true;
            SetUpSnapping(view, fTargetSpread);
        }
    }
    // Kept apart from point, which scrolling and the constraint change: the speed test below must
    // compare plain pointer positions. A point that is not finite is replaced by the last good
    // one.
    const ZQPoint raw = Finite(where) ? where : fCurrentPoint;
    ZQPoint point = raw;
    // A pointer resting near the view's edge scrolls it; the items ride
    // along with the content under the pointer.
    const ZQPoint scrolled = AutoScroll(view, controller, point);
    const bool didScroll = !IsNull(scrolled);
    if (didScroll) point = ZQPoint{point.x + scrolled.x, point.y + scrolled.y};
    const ZQReal scale = ViewScale(view);
    int32 constraint = kFreeX | kFreeY;
    if (Utils<ILayoutUIUtils> utils; utils)
        constraint = utils->ConstrainMovePoint(point, fStartPoint, IsShiftKeyPressed(), scale);
    else if (IsShiftKeyPressed())
    {
        // Without the layout utilities, Shift still constrains the drag by its offset from the
        // start; constraint then keeps both axes free for snapping.
        const ZQPoint kept = DragState::ConstrainToAxis(ZQPoint{point.x - fStartPoint.x, point.y - fStartPoint.y});
        point = ZQPoint{fStartPoint.x + kept.x, fStartPoint.y + kept.y};
    }
    // A pointer over another spread carries the items there.
    if (!Contains(fSpreadArea, point) && CanChangeSpread()) {
        Utils<ISpreadPointUtils> spreads;
        const UID under = spreads ? spreads->GetSpreadUnderPoint(view, point) : kInvalidUID;
        if (under != kInvalidUID && under != fTargetSpread.GetUID()) {
            // The new spread is taken from the database of the start spread, since a live drag
            // moves the items within one document.
            fTargetSpread = UIDRef(fSourceSpread.GetDataBase(), under);
            fSpreadArea = dnd::SpreadArea(fTargetSpread);
            SetUpSnapping(view, fTargetSpread);
            changed = true;
        }
    }
    ZQPoint offset = KeepOnArea(fStartBounds, fSpreadArea, ZQPoint{point.x - fStartPoint.x, point.y - fStartPoint.y});
    // Snap-to and guides act on a slow pointer only.
    const bool near = fHasLastRawPoint && std::hypot(raw.x - fLastRawPoint.x, raw.y - fLastRawPoint.y) <
                                              kSlowPointerPixels / scale - kZQRealTolerance;
    // Limited a second time because snapping may have pushed the items past the area. In a view at
    // scale 2 the slow limit is about 8 / 2 = 4 units: a step of 3 may snap, one of 5 may not, and
    // the first step of a drag does not.
    offset = KeepOnArea(fStartBounds, fSpreadArea, Snap(view, offset, constraint, near));
    point = ZQPoint{fStartPoint.x + offset.x, fStartPoint.y + offset.y};
    // A resting pointer causes no rollback and no new commands. A swap or a new spread must pass
    // even at the same point, because the items have to be placed again.
    if (dnd::Differ(point, fCurrentPoint) || changed || didScroll) {
        if (ApplyLiveMove(sequence, offset)) {
            // Stored only after the move succeeded, so offset, point and bounds describe the last
            // step that was applied. fMoved stays set even if the pointer later returns to its
            // start.
            fOffset = offset;
            fCurrentPoint = point;
            fDragBounds = Moved(fStartBounds, offset);
            fMoved = true;
        }
    }
    UpdateGridPreview(view, gridWasActive);
    // Alt can turn a move into copies after the answer was given, so fCopiesMade is asked as well
    // as the response.
    const bool copies = fResponse.response == DragDrop::kDropWillCopy || fCopiesMade;
    const int32 cursor = fSnapKind ? (copies ? kSnappedCopyCursor : kSnappedMoveCursor) : (copies ? kCopyCursor : kMoveCursor);
    controller->SetDragCursor(CursorSpec{cursor, 0});
    // Stored last, since the speed test above needs the point of the step before.
    fLastRawPoint = raw;
    fHasLastRawPoint = true;
}

// Ends the drag both when it is given up and after a drop; fDropped tells the two apart. The
// preview is ended before the state is reset.
void LayoutDDTargetPageItemFlavorHelper::DoDragLeave(IControlView* view, IDragDropController* controller) {
    IAbortableCmdSeq* sequence = controller ? controller->GetDropSequence() : nullptr;
    EndGridPreview(view);
    // Left without a drop: everything the drag changed goes back.
    if (!fDropped && fMarkSet && sequence) CmdUtils::RollBackCommandSequence(sequence, fEnterMark);
    // A copying drag that was given up puts the selection back on the originals.
    if (!fDropped && fLiveDrag && fDuplicateDrag && !fDraggedItems.IsEmpty()) {
        InterfacePtr<ILayoutSelectionSuite> suite(dnd::QueryViewSelectionSuite(view));
        if (suite) suite->SelectPageItems(fDraggedItems, Selection::kReplace, Selection::kDontScroll);
    }
    Reset();
}

// Fills the cells between the source items and the dropped ones. It adds the new copies to
// fMoveItems, so the selection and the report that follow cover the whole grid.
void LayoutDDTargetPageItemFlavorHelper::BuildGrid(IControlView* view, IAbortableCmdSeq* sequence) {
    const std::vector<ZQPoint> offsets = GridCellOffsets(fGrid, fOffset);
    UIDList all = fMoveItems;
    UIDList previous = fMoveItems;
    ZQPoint previousOffset = fOffset;
    IDataBase* db = fMoveItems.GetDataBase();
    for (const ZQPoint& cell : offsets) {
        // Each cell copies the cell before it (the dropped items first),
        // under the same parents, then moves to its place.
        UIDList copies(db);
        UIDList group(db);
        UIDRef parent;
        // Gathers runs with the same parent as MakeCopies does, here with each item's present
        // parent.
        auto flush = [&] {
            if (group.IsEmpty()) return;
            const UIDList made = CopyUnder(group, parent);
            for (int32 i = 0; i < made.Length(); ++i) copies.Append(made.At(i));
            group = UIDList(db);
        };
        for (int32 i = 0; i < previous.Length(); ++i) {
            InterfacePtr<IHierarchy> item(previous.GetRef(i), IID_IHIERARCHY);
            if (!item) continue;
            const UIDRef itemParent(db, item->GetParentUID());
            if (!(itemParent == parent)) {
                flush();
                parent = itemParent;
            }
            group.Append(previous.At(i));
        }
        flush();
        // A cell without copies is left out; previous stays as it was, and the next cell copies
        // from the last one that worked.
        if (copies.IsEmpty()) continue;
        // The copies lie on the cell before, so they move by the difference. With a total of (90,
        // 30) and cells at (30, 10) and (60, 20), the first moves by (-60, -20) and the second by
        // (30, 10).
        MoveItems(copies, ZQPoint{cell.x - previousOffset.x, cell.y - previousOffset.y});
        for (int32 i = 0; i < copies.Length(); ++i) all.Append(copies.At(i));
        previous = copies;
        previousOffset = cell;
    }
    fMoveItems = all;
    (void)view;
    (void)sequence;
}

ErrorCode LayoutDDTargetPageItemFlavorHelper::ProcessDragDropCommand(IControlView* view,
                                                                     IDragDropController* controller, int32 command) {
    // A standing global error refuses the drop before anything is changed.
    if (!fLiveDrag || !controller || !view || ErrorUtils::ZQGetGlobalErrorCode() != kSuccess) return kFailure;
    if (command != DragDrop::kCopyDrop && command != DragDrop::kMoveDrop) return kFailure;
    IAbortableCmdSeq* sequence = controller->GetDropSequence();
    if (!sequence) return kFailure;
    if (!fMoved) {
        // A copying drag dropped where it began creates nothing; a move
        // that did not move leaves everything as it was.
        CmdUtils::RollBackCommandSequence(sequence, fEnterMark);
        // Set here too, so DoDragLeave does not roll back again or change the selection.
        fDropped = true;
        controller->SetDropReport("nothing moved");
        return kSuccess;
    }
    // The preview goes first, so the sprite is gone before BuildGrid puts real copies in its
    // cells.
    EndGridPreview(view);
    // The grid fills its cells inside the drop's own undo step.
    if (fGrid.active && fCopiesMade && fTargetSpread == fSourceSpread) BuildGrid(view, sequence);
    // The view follows the items onto their spread.
    InterfacePtr<ILayoutControlData> data(view, IID_ILAYOUTCONTROLDATA);
    // Only needed when the view shows another spread, and only possible when that spread belongs
    // to the view's own document.
    if (data && data->GetDocument() && !(data->GetSpreadRef() == fTargetSpread) &&
        fTargetSpread.GetDataBase() == data->GetDocument()->GetDataBase()) {
        InterfacePtr<ICommand> setSpread(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
        InterfacePtr<ILayoutCmdData> setData(setSpread.get(), IID_ILAYOUTCMDDATA);
        if (setSpread && setData) {
            setData->Set(::GetUIDRef(data->GetDocument()), data.get());
            setSpread->SetItemList(UIDList(fTargetSpread));
            CmdUtils::ProcessCommand(setSpread.get());
        }
    }
    // Catches an error from the grid or the change of spread. fDropped is still false at this
    // point, so DoDragLeave takes the whole drag back.
    if (ErrorUtils::ZQGetGlobalErrorCode() != kSuccess) return kFailure;
    // What the drop made or moved is what the view selects.
    if (fCopiesMade || !(fTargetSpread == fSourceSpread) || fFromElsewhere) {
        // A plain move on its own spread does not come here, and its selection is left as it is.
        InterfacePtr<ILayoutSelectionSuite> suite(dnd::QueryViewSelectionSuite(view));
        if (suite) suite->SelectPageItems(fMoveItems, Selection::kReplace, Selection::kDontScroll);
    }
    // Gives, for example, "Duplicate (3 items)", or "Move Item (1 item)" for a single item.
    controller->SetDropReport(fName + " (" + ItemCount(fMoveItems.Length()) + ")");
    fDropped = true;
    return kSuccess;
}
