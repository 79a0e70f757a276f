/*
 * Follows a place gesture from the press to its end. The press is refused without a loaded gun;
 * otherwise it records the modifiers, the picture's size, the press point and the layout grid's
 * switch, and copies the shared grid into the sprite data. While the drag runs, grid keys change
 * that shared grid and the sprite data together, and the corner is either free or held to the
 * picture's proportions, depending on fGridMode and Shift. Ending and aborting both put the layout
 * grid's switch back. CompletelyCreateItem, which does the placing, relies on the state gathered
 * here.
 */
#include "place/PlacePITracker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "session/unit_prefs.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_columns.h"
#include "doc/layout_grid.h"
#include "doc/page_item.h"
#include "doc/place_gun.h"
#include "doc/spread.h"
#include "gfx/graphics_data.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "place/PlacePISprite.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/IItemsToPlaceData.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/interfaces/IPlacePISpriteData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/sprite.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"

QV_REGISTER_IMPLEMENTATION(PlacePITracker, kPlacePITrackerImpl)

namespace {

// A release this far from the start on both axes (pixels) is a drag.
constexpr ZQReal kClickSlop = 3.00000001;

// The modifier bits of a press.
constexpr int32 kFirstModifierBit = 1, kShiftBit = 2, kOptionBit = 8, kSpaceBit = 0x20;

// The step of the gaps by a key: the keyboard increment of the active
// context's unit preferences (one point without them); a negative one is
// no step.
ZQReal KeyboardIncrement() {
    constexpr ZQReal kTiny = 1e-8;
    InterfacePtr<IUnitPrefs> units(qvh::QueryContextUnitPrefs());
    const ZQReal increment = units ? units->GetKeyboardIncrement() : kDefaultKeyboardIncrement;
    return increment < -kTiny ? 0.0 : increment;
}

IPlaceGun* QueryGun(IDocument* doc) {
    return doc ? static_cast<IPlaceGun*>(doc->QueryInterface(IID_IPLACEGUN)) : nullptr;
}

} // namespace

// Built on first use and kept until the process ends, so the rows and columns chosen in one drag
// are there at the next press. Changes are not locked.
place::Grid& PlacePITracker::SharedGrid() {
    static place::Grid settings;
    return settings;
}

PlacePITracker::PlacePITracker(IZQUnknown* boss) : CPathCreationTracker(boss) {
    // With its sprite on the boss, the band and the grid are drawn over the
    // window and put back, so that a grid key repaints no content.
    InterfacePtr<IZQUnknown> sprite(boss ? boss->QueryInterface(IID_ISPRITE) : nullptr);
    if (sprite) UseFeedback(std::make_unique<SpriteFeedback>(*this, 0));
}

PlacePITracker::~PlacePITracker() = default;

IDocument* PlacePITracker::QueryDocument() const {
    Utils<ILayoutUIUtils> utils;
    return utils ? utils->QueryFrontDocument() : nullptr;
}

IItemsToPlaceData* PlacePITracker::QueryItemsToPlace() const {
    return static_cast<IItemsToPlaceData*>(fBoss->QueryInterface(IID_IITEMSTOPLACEDATA));
}

IPlacePISpriteData* PlacePITracker::QuerySpriteData() const {
    return static_cast<IPlacePISpriteData*>(fBoss->QueryInterface(IID_IPLACEPISPRITEDATA));
}

bool16 PlacePITracker::BeginTracking(IEvent* event) {
    if (!event) {
        QV_ASSERT_FAIL("nil event");
        return 0;
    }
    // Runs before the base, so that the press state is complete when the base starts and a refused
    // press never reaches it.
    if (!PrepareBeginTracking(event)) return 0;
    return CPathCreationTracker::BeginTracking(event);
}

bool16 PlacePITracker::PrepareBeginTracking(IEvent* event) {
    InterfacePtr<IDocument> doc(QueryDocument());
    InterfacePtr<IItemsToPlaceData> items(QueryItemsToPlace());
    if (!items || !items->IsGunLoaded(doc.get())) {
        QV_ASSERT_FAIL("BeginTracking on PlaceTracker with empty gun?");
        return 0;
    }
    // Kept apart from the keys held at release: the placing step compares the two, for instance to
    // see whether Option/Alt was already down at the press.
    fBeginModifiers = (event->CmdKeyDown() ? kFirstModifierBit : 0) | (event->ShiftKeyDown() ? kShiftBit : 0) |
                      (event->OptionAltKeyDown() ? kOptionBit : 0) | (IsSpaceKeyPressed() ? kSpaceBit : 0);
    // The modifiers must match exactly: Command and Shift give 1 | 2 = 3 and start the grid, while
    // adding Option/Alt gives 11 and does not. A single loaded item never starts it here.
    fGridMode = fBeginModifiers == (kFirstModifierBit | kShiftBit) && items->CountPlaceItems(doc.get()) > 1 ? 1 : 0;
    fPlaceRect = ZQRect{0, 0, 0, 0};
    // A picture has a natural size, which a drag keeps in proportion; text
    // has none (its drag is free).
    InterfacePtr<IPlaceGun> gun(QueryGun(doc.get()));
    const PlaceGunItem* current = gun ? gun->FindItem(items->GetFirstPlaceItem(doc.get())) : nullptr;
    // Only the ratio of the sides matters to the drag. In grid mode the rectangle stays empty, so
    // HasPlaceRect answers 0 and no proportions are applied.
    if (current && !fGridMode && current->kind == kPlaceKindPicture)
        fPlaceRect = ZQRect{0, 0, static_cast<ZQReal>(current->pixelWidth), static_cast<ZQReal>(current->pixelHeight)};
    Utils<ILayoutUIUtils> layout;
    fPressKnown = layout && fView;
    if (fPressKnown) fPressPasteboard = layout->GlobalToContentPoint(event->GlobalWhere(), fView);
    // Must come after grid mode, the place rectangle and the press point are set, since it copies
    // the first two and seeds the gaps from the third.
    UpdateSpriteData();
    InterfacePtr<ILayoutGridPrefs> layoutGrid(qvh::QueryLayoutGrid(doc.get()));
    // Three states: 1 on, 0 off, and -1 when there are no layout grid preferences, which tells
    // RestoreLayoutGrid to leave things alone.
    fLayoutGridAtPress = layoutGrid ? (layoutGrid->IsOn() ? 1 : 0) : -1;
    return 1;
}

void PlacePITracker::SeedGapsFromPage() {
    Utils<ISpreadPointUtils> points;
    Utils<IBoundsUtils> bounds;
    InterfacePtr<ILayoutControlData> control(fView, IID_ILAYOUTCONTROLDATA);
    IDocument* doc = control ? control->GetDocument() : nullptr;
    if (!fPressKnown || !points || !bounds || !doc) return;
    const UID spreadUID = points->GetSpreadUnderPoint(fView, fPressPasteboard);
    InterfacePtr<ISpread> spread(UIDRef(doc->GetDataBase(), spreadUID), IID_ISPREAD);
    if (!spread) return;
    for (int32 i = 0; i < spread->GetNumPages(); ++i) {
        const UIDRef page(doc->GetDataBase(), spread->GetNthPageUID(i));
        const ZQRect r = bounds->GetBounds(page, kPasteboardSpace, ZQMatrix{}, 1);
        if (!r.PointIn(fPressPasteboard)) continue;
        InterfacePtr<IPageColumns> columns(page, IID_IPAGECOLUMNS);
        if (!columns) return;
        place::Grid& grid = SharedGrid();
        // Overwrites gaps that keys changed in an earlier drag; rows and columns are kept. The
        // first page that contains the press decides, and a page without column data changes
        // nothing.
        grid.columnGap = grid.rowGap = columns->GetGutter();
        return;
    }
}

// Seeding comes first so that the copy below carries the new gaps. It happens even when the boss
// has no sprite data, because the shared grid outlives this drag.
void PlacePITracker::UpdateSpriteData() {
    SeedGapsFromPage();
    InterfacePtr<IPlacePISpriteData> sprite(QuerySpriteData());
    if (!sprite) return;
    const place::Grid& grid = SharedGrid();
    sprite->SetRows(grid.rows);
    sprite->SetColumns(grid.columns);
    sprite->SetPlaceRect(fPlaceRect);
    sprite->SetInsets(0, 0, 0, 0);
    sprite->SetColumnGap(grid.columnGap);
    sprite->SetRowGap(grid.rowGap);
    sprite->SetGridFlag(fGridMode);
}

bool16 PlacePITracker::HasMultiplePlaceItems() const {
    InterfacePtr<ILayoutControlData> control(fView, IID_ILAYOUTCONTROLDATA);
    InterfacePtr<IItemsToPlaceData> items(QueryItemsToPlace());
    return control && items && items->CountPlaceItems(control->GetDocument()) > 1 ? 1 : 0;
}

void PlacePITracker::ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) {
    // Only looked at here: a key that is not a grid key stays pending and is not consumed by this
    // method.
    const int32 key = PeekPendingKey();
    if (place::IsGridKey(key)) {
        fCommandDown = IsCommandKeyPressed();
        place::Grid& grid = SharedGrid();
        if (place::ApplyGridKey(grid, fGridMode, key, fCommandDown, HasMultiplePlaceItems(), KeyboardIncrement()) ==
            place::GridKey::kChanged) {
            // A grid key can arrive while the mouse rests; passing a move on to the base keeps the
            // step from looking like an idle call.
            mouseDidMove = 1;
            InterfacePtr<IPlacePISpriteData> sprite(QuerySpriteData());
            if (sprite) {
                sprite->SetRows(grid.rows);
                sprite->SetColumns(grid.columns);
                sprite->SetColumnGap(grid.columnGap);
                sprite->SetRowGap(grid.rowGap);
                sprite->SetGridFlag(fGridMode);
            }
        }
        // Taken even when the key changed nothing, or the same press would be found again on the
        // next call.
        TakePendingKey();
    }
    CPathCreationTracker::ContinueTracking(where, mouseDidMove);
}

void PlacePITracker::ConvertToPasteboardConstrained(const ZQPoint& point, ZQPoint& out) {
    const int32 gridMode = fGridMode;
    // While this is 1, GetPlaceTrackingKind answers 1 and UpdatePlacement leaves its point alone,
    // so the base works on the free corner. The real value has to be back before the test below,
    // which applies the proportions once.
    fGridMode = 1;
    CPathCreationTracker::ConvertToPasteboardConstrained(point, out);
    fGridMode = gridMode;
    if (!fGridMode && HasPlaceRect() && !fShiftDown) UpdatePlacement(out);
    // Derived afresh from the first point on each call, so clamping does not add up. std::clamp
    // needs left no greater than right and top no greater than bottom. The global start follows,
    // because MovedMinimumDistance measures from it.
    fStartPnt = ZQPoint{std::clamp(fFirstPnt.x, fStartBounds.left, fStartBounds.right),
                        std::clamp(fFirstPnt.y, fStartBounds.top, fStartBounds.bottom)};
    fStartGlobalPnt = PasteboardToGlobal(fStartPnt);
}

int32 PlacePITracker::GetPlaceTrackingKind() const { return !fGridMode && HasPlaceRect() && !fShiftDown ? 6 : 1; }

void PlacePITracker::UpdatePlacement(ZQPoint& point) {
    if (fGridMode || fShiftDown) return;
    ComputePlaceTransform(point);
}

// Height comes before width in the argument list; both are plain ZQReal, so a swapped call would
// still compile.
void PlacePITracker::GetPlaceRectSize(ZQReal& height, ZQReal& width) const {
    height = fPlaceRect.bottom - fPlaceRect.top;
    width = fPlaceRect.right - fPlaceRect.left;
}

bool16 PlacePITracker::HasPlaceRect() const {
    // Both sides must be positive: a picture that reports 400 by 0 pixels counts as having no size
    // and drags freely.
    return fPlaceRect.right - fPlaceRect.left > 0 && fPlaceRect.bottom - fPlaceRect.top > 0 ? 1 : 0;
}

void PlacePITracker::ComputePlaceTransform(ZQPoint& point) {
    ZQReal h = 0, w = 0;
    GetPlaceRectSize(h, w);
    // Exact when a smart guide gave the size, else in whole percent.
    point = place::ProportionalCorner(fStartPnt, point, HasPlaceRect() ? w : 0, HasPlaceRect() ? h : 0,
                                      fSmartSnapFlags != 0);
}

bool16 PlacePITracker::MovedMinimumDistance(const ZQPoint& point) const {
    // Compared in global coordinates rather than pasteboard ones, so that the threshold does not
    // grow or shrink with the zoom.
    const ZQPoint global = PasteboardToGlobal(point);
    // Both axes have to pass: a release 4 right and 4 down of the start is a drag, 4 right and 3
    // down is still a click.
    return std::abs(global.x - fStartGlobalPnt.x) > kClickSlop && std::abs(global.y - fStartGlobalPnt.y) > kClickSlop
               ? 1
               : 0;
}

void PlacePITracker::RestoreLayoutGrid() {
    if (fLayoutGridAtPress < 0) return;
    InterfacePtr<IDocument> doc(QueryDocument());
    InterfacePtr<ILayoutGridPrefs> layoutGrid(qvh::QueryLayoutGrid(doc.get()));
    // The user's own setting stays: only a switch the drag changed goes back.
    if (layoutGrid && (layoutGrid->IsOn() ? 1 : 0) != fLayoutGridAtPress) layoutGrid->SetOn(fLayoutGridAtPress);
    // Marks the switch as dealt with, so a second call for the same press returns at once.
    fLayoutGridAtPress = -1;
}

bool16 PlacePITracker::EndTracking(IEvent* event) {
    fGridStory = kInvalidUID;
    // The result is held back so that the layout grid is restored whether or not the base
    // succeeded.
    const bool16 done = CPathCreationTracker::EndTracking(event);
    RestoreLayoutGrid();
    return done;
}

void PlacePITracker::AbortTracking(IEvent* event) {
    RestoreLayoutGrid();
    CPathCreationTracker::AbortTracking(event);
}

ZQPoint PlacePITracker::ComputeAdjustedPoint(const ZQPoint& where) {
    const bool atFirst = std::abs(where.x - fFirstPnt.x) < 1e-8 && std::abs(where.y - fFirstPnt.y) < 1e-8;
    InterfacePtr<IDocument> doc(atFirst ? nullptr : QueryDocument());
    InterfacePtr<ILayoutGridPrefs> grid(qvh::QueryLayoutGrid(doc.get()));
    // Without layout grid preferences, or with the grid off, the base's snapping decides.
    if (!grid || !grid->IsOn()) return CPathCreationTracker::ComputeAdjustedPoint(where);
    const bool16 vertical = grid->IsVertical();
    const ZQReal d = grid->GetBodySize(), c = grid->GetLineExtent(), b = grid->GetCharacterStep(vertical),
                 a = grid->GetLineStep(vertical);
    // The host keeps no column or margin settings for a document: one
    // column, no gutter, no margins.
    const ZQReal columns = 1, gutter = 0, margins[4] = {0, 0, 0, 0};
    const ZQReal across = columns * d - gutter * (columns - 1);
    // Vertical text swaps the axes. With one column and no margins, horizontal text gets extents d
    // by c and steps b by a, and vertical text gets extents c by d and steps a by b.
    ZQReal extX = vertical ? c : across, extY = vertical ? across : c;
    const ZQReal stepX = vertical ? a : columns * b, stepY = vertical ? columns * b : a;
    extX -= margins[0] + margins[2];
    extY -= margins[1] + margins[3];
    // Each axis is snapped on its own, measured from the first point of the drag.
    return ZQPoint{place::SnapToLayoutGrid(where.x, fFirstPnt.x, extX, stepX),
                   place::SnapToLayoutGrid(where.y, fFirstPnt.y, extY, stepY)};
}

void PlacePITracker::DrawCreationFeedback(GraphicsData* gd) {
    // Without its sprite, the grid is drawn over the band in the view's
    // overlay pass.
    if (!gd || !fView) return;
    InterfacePtr<IPlacePISpriteData> sprite(QuerySpriteData());
    const ZQMatrix m = gd->contentToWindow;
    // The root of the determinant's size is the zoom, also under rotation: a = d = 2 with b = c =
    // 0 gives 2. GridCells uses it to leave out cells smaller than a pixel.
    const ZQReal scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    PlacePISprite::DrawGridCells(gd->graphicsPort, m, PlacePISprite::GridCells(GetRubberBand(), sprite.get(), scale));
}

void PlacePITracker::SelectPlaced(const UIDList& items) {
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections && fView ? selections->QueryViewSelectionManager(fView) : nullptr);
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    // Without a view, a selection manager or a layout suite the placed items simply stay
    // unselected; no error is raised.
    if (suite) suite->SelectPageItems(items, Selection::kReplace, Selection::kDontScroll);
}
