#include "place/PlacePITracker.h"

#include <algorithm>
#include <cmath>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/place_gun.h"
#include "doc/spread.h"
#include "gfx/graphics_data.h"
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
#include "widgets/event_handler.h"
#include "widgets/input_state.h"

QV_REGISTER_IMPLEMENTATION(PlacePITracker, kPlacePITrackerImpl)

namespace {

constexpr ZQReal kTolerance = 1e-8;
// A release this far from the start on both axes (pixels) is a drag.
constexpr ZQReal kClickSlop = 3.00000001;

// The modifier bits of a press.
constexpr int32 kFirstModifierBit = 1, kShiftBit = 2, kOptionBit = 8, kSpaceBit = 0x20;

// The keys of the contact-sheet grid (virtual keys).
constexpr int32 kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27,
                kKeyDown = 0x28;
// The step of the gaps by a key: the keyboard increment (the host keeps no
// unit preferences: one point).
constexpr ZQReal kKeyboardIncrement = 1.0;

bool SamePoint(const ZQPoint& a, const ZQPoint& b) {
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance;
}

ZQRect Normalized(const ZQPoint& a, const ZQPoint& b) {
    return ZQRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

IPlaceGun* QueryGun(IDocument* doc) {
    return doc ? static_cast<IPlaceGun*>(doc->QueryInterface(IID_IPLACEGUN)) : nullptr;
}

} // namespace

PlacePITracker::GridSettings& PlacePITracker::SharedGrid() {
    static GridSettings settings;
    return settings;
}

PlacePITracker::PlacePITracker(IZQUnknown* boss) : CPathCreationTracker(boss) {}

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
    fBeginModifiers = (event->CmdKeyDown() ? kFirstModifierBit : 0) | (event->ShiftKeyDown() ? kShiftBit : 0) |
                      (event->OptionAltKeyDown() ? kOptionBit : 0) | (IsSpaceKeyPressed() ? kSpaceBit : 0);
    fGridMode = fBeginModifiers == (kFirstModifierBit | kShiftBit) && items->CountPlaceItems(doc.get()) > 1 ? 1 : 0;
    fPlaceRect = ZQRect{0, 0, 0, 0};
    // A picture has a natural size, which a drag keeps in proportion; text
    // has none (its drag is free).
    InterfacePtr<IPlaceGun> gun(QueryGun(doc.get()));
    const PlaceGunItem* current = gun ? gun->FindItem(items->GetFirstPlaceItem(doc.get())) : nullptr;
    if (current && !fGridMode && current->kind == kPlaceKindPicture)
        fPlaceRect = ZQRect{0, 0, static_cast<ZQReal>(current->pixelWidth), static_cast<ZQReal>(current->pixelHeight)};
    UpdateSpriteData();
    return 1;
}

void PlacePITracker::UpdateSpriteData() {
    InterfacePtr<IPlacePISpriteData> sprite(QuerySpriteData());
    if (!sprite) return;
    const GridSettings& grid = SharedGrid();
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

bool PlacePITracker::HandleGridKey(int32 key) {
    GridSettings& grid = SharedGrid();
    if (!fGridMode && (key == kKeyUp || key == kKeyRight)) {
        if (!HasMultiplePlaceItems()) return false;
        fGridMode = 1;
        grid.rows = key == kKeyUp ? 2 : 1;
        grid.columns = key == kKeyUp ? 1 : 2;
        return true;
    }
    const ZQReal step = kKeyboardIncrement;
    auto grow = [&](ZQReal& gap, ZQReal by) {
        gap += by;
        if (gap < -kTolerance) gap = 0;
    };
    switch (key) {
        case kKeyPageDown:
            if (grid.columnGap > kTolerance) grow(grid.columnGap, -step);
            if (grid.rowGap > kTolerance) grow(grid.rowGap, -step);
            break;
        case kKeyPageUp:
            if (grid.columnGap > kTolerance) grow(grid.columnGap, step);
            if (grid.rowGap > kTolerance) grow(grid.rowGap, step);
            break;
        case kKeyDown:
            if (fCommandDown) grow(grid.rowGap, -step);
            else if (grid.rows > 1) --grid.rows;
            break;
        case kKeyUp:
            if (fCommandDown) grow(grid.rowGap, step);
            else ++grid.rows;
            break;
        case kKeyLeft:
            if (fCommandDown) grow(grid.columnGap, -step);
            else if (grid.columns > 1) --grid.columns;
            break;
        case kKeyRight:
            if (fCommandDown) grow(grid.columnGap, step);
            else ++grid.columns;
            break;
        default: return false;
    }
    return true;
}

void PlacePITracker::ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) {
    const int32 key = PeekPendingKey();
    const bool gridKey = key == kKeyUp || key == kKeyDown || key == kKeyLeft || key == kKeyRight ||
                         key == kKeyPageUp || key == kKeyPageDown;
    if (gridKey) {
        fCommandDown = IsCommandKeyPressed();
        if (HandleGridKey(key)) {
            mouseDidMove = 1;
            GridSettings& grid = SharedGrid();
            if (fGridMode && grid.rows == 1 && grid.columns == 1) fGridMode = 0;
            InterfacePtr<IPlacePISpriteData> sprite(QuerySpriteData());
            if (sprite) {
                sprite->SetRows(grid.rows);
                sprite->SetColumns(grid.columns);
                sprite->SetColumnGap(grid.columnGap);
                sprite->SetRowGap(grid.rowGap);
                sprite->SetGridFlag(fGridMode);
            }
        }
        TakePendingKey();
    }
    CPathCreationTracker::ContinueTracking(where, mouseDidMove);
}

void PlacePITracker::ConvertToPasteboardConstrained(const ZQPoint& point, ZQPoint& out) {
    const int32 gridMode = fGridMode;
    fGridMode = 1;
    CPathCreationTracker::ConvertToPasteboardConstrained(point, out);
    fGridMode = gridMode;
    if (!fGridMode && HasPlaceRect() && !fShiftDown) UpdatePlacement(out);
    fStartPnt = ZQPoint{std::clamp(fFirstPnt.x, fStartBounds.left, fStartBounds.right),
                        std::clamp(fFirstPnt.y, fStartBounds.top, fStartBounds.bottom)};
    fStartGlobalPnt = PasteboardToGlobal(fStartPnt);
}

int32 PlacePITracker::GetPlaceTrackingKind() const { return !fGridMode && HasPlaceRect() && !fShiftDown ? 6 : 1; }

void PlacePITracker::UpdatePlacement(ZQPoint& point) {
    if (fGridMode || fShiftDown) return;
    ComputePlaceTransform(point);
}

void PlacePITracker::GetPlaceRectSize(ZQReal& height, ZQReal& width) const {
    height = fPlaceRect.bottom - fPlaceRect.top;
    width = fPlaceRect.right - fPlaceRect.left;
}

bool16 PlacePITracker::HasPlaceRect() const {
    return fPlaceRect.right - fPlaceRect.left > 0 && fPlaceRect.bottom - fPlaceRect.top > 0 ? 1 : 0;
}

void PlacePITracker::ComputePlaceTransform(ZQPoint& point) {
    const ZQPoint start = fStartPnt;
    const ZQReal dx = point.x - start.x, dy = point.y - start.y;
    ZQReal h = 0, w = 0;
    GetPlaceRectSize(h, w);
    const bool placeRect = HasPlaceRect();
    // Whole percent, unless a smart guide gave the exact size.
    auto ratio = [&](ZQReal s) { return fSmartSnapFlags == 0 ? std::floor(100 * s + 0.5) / 100 : s; };
    if (std::abs(dx) <= std::abs(dy) + kTolerance) {
        if (!placeRect) {
            point.y = start.y + (dy <= kTolerance ? -std::abs(dx) : std::abs(dx));
        } else {
            const ZQReal s = ratio(dy / h);
            point.x = start.x + (dx < -kTolerance ? -std::abs(s) * w : std::abs(s) * w);
            point.y = start.y + h * s;
        }
    } else {
        if (!placeRect) {
            point.x = start.x + (dx <= kTolerance ? -std::abs(dy) : std::abs(dy));
        } else {
            const ZQReal s = ratio(dx / w);
            point.y = start.y + (dy < -kTolerance ? -std::abs(s) * h : std::abs(s) * h);
            point.x = start.x + w * s;
        }
    }
}

bool16 PlacePITracker::MovedMinimumDistance(const ZQPoint& point) const {
    const ZQPoint global = PasteboardToGlobal(point);
    return std::abs(global.x - fStartGlobalPnt.x) > kClickSlop && std::abs(global.y - fStartGlobalPnt.y) > kClickSlop
               ? 1
               : 0;
}

bool16 PlacePITracker::EndTracking(IEvent* event) {
    fGridStory = kInvalidUID;
    return CPathCreationTracker::EndTracking(event);
}

void PlacePITracker::AbortTracking(IEvent* event) { CPathCreationTracker::AbortTracking(event); }

void PlacePITracker::DrawCreationFeedback(GraphicsData* gd) {
    if (!gd || !fView) return;
    InterfacePtr<IPlacePISpriteData> sprite(QuerySpriteData());
    const ZQMatrix m = gd->contentToWindow;
    const ZQReal scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    PlacePISprite::DrawGridCells(gd->graphicsPort, m, PlacePISprite::GridCells(GetRubberBand(), sprite.get(), scale));
}

void PlacePITracker::SelectPlaced(const UIDList& items) {
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections && fView ? selections->QueryViewSelectionManager(fView) : nullptr);
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (suite) suite->SelectPageItems(items, Selection::kReplace, Selection::kDontScroll);
}
