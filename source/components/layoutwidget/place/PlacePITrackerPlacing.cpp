// The release of the place tracker: the contact-sheet loop, one placement
// (new frame, into a frame, or in place of a frame's picture), the steps on
// each placed item, the selection and the command sequences around them.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/place_gun.h"
#include "doc/spread.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/utils.h"
#include "place/PlaceGridRules.h"
#include "place/PlacePITracker.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/IItemsToPlaceData.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/interfaces/IPlacePISpriteData.h"
#include "runtime/assert.h"
#include "sel/scrap.h"
#include "session/alerts.h"
#include "tracking/scoped_command_sequence.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "widgets/view_hit_test.h"

namespace {

constexpr ZQReal kTolerance = 1e-8;
constexpr int32 kOptionBit = 8;
// The hit test's flags for a place target.
constexpr int32 kPlaceHitFlags = 2;

bool SamePoint(const ZQPoint& a, const ZQPoint& b) {
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance;
}

ZQRect Normalized(const ZQPoint& a, const ZQPoint& b) {
    return ZQRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

template <typename T>
T* Instantiate(IDataBase* db, UID uid, ZQIID iid) {
    return db && uid != kInvalidUID ? static_cast<T*>(db->Instantiate(uid, iid)) : nullptr;
}

// The bounds of the object `uid` on the pasteboard (its path box).
ZQRect PasteboardBounds(IDataBase* db, UID uid) {
    InterfacePtr<IGeometry> geometry(Instantiate<IGeometry>(db, uid, IID_IGEOMETRY));
    InterfacePtr<ITransform> transform(geometry.get(), IID_ITRANSFORM);
    if (!geometry) return ZQRect{0, 0, 0, 0};
    return geometry->GetPathBoundingBox(transform ? transform->GetInnerToPasteboardMatrix() : ZQMatrix{});
}

// Deletes `item` keeping the error state the caller had (a half-made item
// leaves no trace in the undo history).
void DeleteKeepingError(const UIDRef& item) {
    const ErrorCode code = ErrorUtils::ZQGetGlobalErrorCode();
    const std::string text = ErrorUtils::ZQGetErrorString();
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
    if (remove) {
        remove->SetItemList(UIDList(item));
        CmdUtils::ProcessCommand(remove.get());
    }
    ErrorUtils::ZQSetGlobalErrorCode(code, text);
}

} // namespace

void PlacePITracker::CompletelyCreateItem(IEvent* event) {
    // The release point, in the content's proportions unless freed.
    ZQPoint endPnt = fLastMousePnt;
    const int32 gridMode = fGridMode;
    fGridMode = 1;
    CPathCreationTracker::ConvertToPasteboardConstrained(fLastMousePnt, endPnt);
    fGridMode = gridMode;
    // Click or drag is decided by where the pointer went, not by the corner
    // the content's proportions make of it: a drag of 100 pixels across and
    // 2 down is a click, whatever the picture's shape.
    const bool moved = MovedMinimumDistance(endPnt);
    if (!fGridMode && HasPlaceRect() && !fShiftDown) UpdatePlacement(endPnt);
    NotifyCreationContinue(fStartPnt, endPnt, kTrackingEffectEnd);

    std::vector<ZQPoint> points{fStartPnt, moved ? endPnt : fStartPnt};
    if (!SufficientSize(points)) return;

    InterfacePtr<IDocument> doc(QueryDocument());
    if (!doc) {
        QV_ASSERT_FAIL("PlacePITracker::CompletelyCreateItem on nil front document!");
        return;
    }
    IDataBase* db = doc->GetDataBase();
    InterfacePtr<ILayoutControlData> control(fView, IID_ILAYOUTCONTROLDATA);
    UID parentUID = kInvalidUID;
    if (control) control->FindSpreadLayer(parentUID, 0);
    const UIDRef parent(db, parentUID);
    SetUpParentTransforms(parent);
    InterfacePtr<IItemsToPlaceData> items(QueryItemsToPlace());
    if (!items) return;

    // The contact sheet's cells; one cell (the two points) without a grid.
    std::vector<ZQRect> cells{Normalized(points[0], points[1])};
    bool sheetCells = false, wholeRect = false;
    ScopedCommandSequence sheetSequence;
    if (fGridMode) {
        InterfacePtr<IPlacePISpriteData> sprite(QuerySpriteData());
        if (!sprite) {
            fGridMode = 0;
        } else {
            place::Sheet sheet;
            sheet.rows = sprite->GetRows();
            sheet.columns = sprite->GetColumns();
            sheet.insets = sprite->GetInsets();
            sheet.columnGap = sprite->GetColumnGap();
            sheet.rowGap = sprite->GetRowGap();
            sheet.moved = moved;
            sheet.cellRect = sheet.areaRect = cells.front();
            if (!moved) {
                // A click lays a page-sized grid from the click point, within
                // the spread.
                const UIDRef& spreadRef = control ? control->GetSpreadRef() : UIDRef::gNull;
                InterfacePtr<ISpread> spread(Instantiate<ISpread>(spreadRef.GetDataBase(), spreadRef.GetUID(), IID_ISPREAD));
                const UID page = spread && spread->GetNumPages() > 0 ? spread->GetNthPageUID(0) : kInvalidUID;
                const ZQRect pageBounds = PasteboardBounds(db, page);
                sheet.cellRect = ZQRect{fStartPnt.x, fStartPnt.y, fStartPnt.x + pageBounds.right - pageBounds.left,
                                        fStartPnt.y + pageBounds.bottom - pageBounds.top};
                for (int32 i = 0; spread && i < spread->GetNumPages(); ++i) {
                    const ZQRect b = PasteboardBounds(db, spread->GetNthPageUID(i));
                    const ZQRect& a = sheet.areaRect;
                    sheet.areaRect = i == 0 ? b
                                            : ZQRect{std::min(a.left, b.left), std::min(a.top, b.top),
                                                     std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
                }
            }
            ZQReal w = 0, h = 0;
            if (!place::CellSize(sheet, w, h)) {
                // Cells that small: one item fills the whole rectangle.
                fGridMode = 0;
                cells = {sheet.cellRect};
                wholeRect = true;
            } else {
                const int32 count = items->CountPlaceItems(doc.get());
                cells = place::SheetCells(sheet, static_cast<size_t>(std::max<int32>(count, 0)));
                sheetCells = true;
            }
            sheetSequence.Open();
        }
    }

    const int32 count = items->CountPlaceItems(doc.get());
    UIDList placedForSelection(db);
    for (const ZQRect& cell : cells) {
        if (sheetCells || wholeRect) points = {ZQPoint{cell.left, cell.top}, ZQPoint{cell.right, cell.bottom}};
        int32 placeResult = 0;
        UIDRef result = UIDRef::gNull;
        {
            ScopedCommandSequence one;
            one.Open();
            result = PlaceOrReplace(parent, points, event, &placeResult);
            if (result.GetDataBase() && result.GetUID() != kInvalidUID) {
                auto ok = [] { return ErrorUtils::ZQGetGlobalErrorCode() == kSuccess; };
                if (ok()) ApplyCJKGrid(result, parent, points, placeResult);
                if (ok()) PostProcessNewItem(parent, result);
                if (ok()) FitPlacedFrame(result, parent, points);
                if (ok()) {
                    if (!fGridMode || count == 1) {
                        if (!items->IsGunLoaded(doc.get())) SelectPlaced(UIDList(result));
                    } else {
                        placedForSelection.Append(result.GetUID());
                    }
                }
            }
            if (ErrorUtils::ZQGetGlobalErrorCode() != kSuccess) {
                // A placement whose later step failed leaves nothing behind.
                if (result.GetDataBase() && result.GetUID() != kInvalidUID) DeleteKeepingError(result);
                one.Abort();
            } else {
                one.Commit();
            }
        }
        if ((!result.GetDataBase() || result.GetUID() == kInvalidUID) && placeResult == 3 &&
            items->IsGunLoaded(doc.get())) {
            items->AdvanceGunText(doc.get());
            break;
        }
        // A failed cell ends the sheet: every later cell would fail the same
        // way, each placed and taken back again.
        if (ErrorUtils::ZQGetGlobalErrorCode() != kSuccess || !fGridMode) break;
        if (!items->IsGunLoaded(doc.get())) break;
    }
    if (!placedForSelection.IsEmpty()) {
        SelectPlaced(placedForSelection);
    }
    // What the sheet placed before a failed cell stays, as one step; what
    // failed is the user's to read, and no error is left for the next command.
    const ErrorCode code = ErrorUtils::ZQGetGlobalErrorCode();
    const std::string why = ErrorUtils::ZQGetErrorString();
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    if (sheetSequence.IsOpen()) sheetSequence.Commit();
    if (code != kSuccess && code != kCancel)
        CAlert::WarningAlert(why.empty() ? std::string("The item could not be placed.") : why);
}

UIDRef PlacePITracker::PlaceOrReplace(const UIDRef& parent, const std::vector<ZQPoint>& points, IEvent* event,
                                      int32* placeResult) {
    fSelectContainer = 0;
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<IControlView> view(utils ? utils->QueryFrontView() : nullptr);
    if (!view) {
        ErrorUtils::ZQSetGlobalErrorCode(ErrorCode{1});
        return UIDRef::gNull;
    }
    IDataBase* db = parent.GetDataBase();
    InterfacePtr<IDocument> doc(Instantiate<IDocument>(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT));
    InterfacePtr<IItemsToPlaceData> items(QueryItemsToPlace());
    if (!items) {
        QV_ASSERT_FAIL("Can't find IItemsToPlaceData pointer");
        return UIDRef::gNull;
    }
    const bool16 modeFlag = items->GetPlaceModeFlag();
    QV_ASSERT_MSG(points.size() >= 2, "points.size() >= 2");
    if (points.size() < 2) return UIDRef::gNull;

    // The target: the frame under the first point that takes content.
    InterfacePtr<ILayoutViewHitTest> hitTest(view.get(), IID_ILAYOUTVIEWHITTEST);
    InterfacePtr<IZQUnknown> hit(hitTest ? hitTest->QueryHitItemAt(points[0], kPlaceHitTestHandlerBoss,
                                                                   IID_ICONTROLLINGUNKNOWN, kPlaceHitFlags)
                                         : nullptr);
    InterfacePtr<IPlaceBehavior> target(hit.get(), IID_IPLACEBEHAVIOR);
    if (target) {
        const UIDRef ref = ::GetUIDRef(target.get());
        if (fPlacedItems.GetDataBase() && fPlacedItems.Contains(ref.GetUID())) target.reset();
    }

    // The source: the gun's current item.
    const UID current = items->GetFirstPlaceItem(doc.get());
    InterfacePtr<IPlaceGun> gun(doc ? static_cast<IPlaceGun*>(doc->QueryInterface(IID_IPLACEGUN)) : nullptr);
    InterfacePtr<IPlaceBehavior> source(gun ? gun->QueryPlaceBehavior(current) : nullptr);
    if (!source) return UIDRef::gNull;
    const int32 modifiers = (IsCommandKeyPressed() ? 1 : 0) | (IsShiftKeyPressed() ? 2 : 0) |
                            (IsOptionAltKeyPressed() ? kOptionBit : 0) | (IsSpaceKeyPressed() ? 0x20 : 0);
    InterfacePtr<ILayoutControlData> control(view.get(), IID_ILAYOUTCONTROLDATA);
    const UIDRef spread = control ? control->GetSpreadRef() : UIDRef::gNull;

    // Option/Alt alone over a frame that accepts the item replaces.
    InterfacePtr<IHierarchy> targetTree(target.get(), IID_IHIERARCHY);
    const bool replace = modifiers == kOptionBit && target && target->AcceptsContent(targetTree.get(), spread) == 0;
    const bool drag = !SamePoint(points[0], points[1]);

    if (target) {
        if (replace && target->TakesContent() && target->GetKind() == kPlaceKindGraphicFrame) {
            ScopedCommandSequence sequence("Replace");
            sequence.Open();
            UIDRef result = UIDRef::gNull;
            InterfacePtr<IFrameData> frame(target.get(), IID_IFRAMEDATA);
            bool deleted = false;
            if (source->GetKind() != 0) {
                InterfacePtr<IHierarchy> above(targetTree ? targetTree->QueryParent() : nullptr);
                InterfacePtr<IFrameData> aboveFrame(above.get(), IID_IFRAMEDATA);
                if (!frame && aboveFrame) {
                    // The target is a frame's content: it goes, and the new
                    // content goes into its frame.
                    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
                    InterfacePtr<IIntData> removeMode(remove.get(), IID_IINTDATA);
                    if (!removeMode) QV_ASSERT_FAIL("Missing private IntData on delete command");
                    if (remove) {
                        if (removeMode) removeMode->Set(2);
                        remove->SetItemList(UIDList(::GetUIDRef(targetTree.get())));
                        if (CmdUtils::ProcessCommand(remove.get()) == kSuccess) {
                            deleted = true;
                            InterfacePtr<IPlaceBehavior> into(above.get(), IID_IPLACEBEHAVIOR);
                            const UIDList made = source->ProcessPlace(into.get(), ::GetUIDRef(above.get()), points,
                                                                      modifiers & ~kOptionBit,
                                                                      fBeginModifiers & ~kOptionBit, spread,
                                                                      placeResult, modeFlag);
                            if (!made.IsEmpty()) result = made.GetRef(0);
                        }
                    }
                } else if (frame && targetTree && targetTree->GetChildCount() == 0) {
                    const UIDList made = source->ProcessPlace(target.get(), ::GetUIDRef(targetTree.get()), points,
                                                              modifiers & ~kOptionBit, fBeginModifiers & ~kOptionBit,
                                                              spread, placeResult, modeFlag);
                    if (!made.IsEmpty()) result = made.GetRef(0);
                }
            }
            if (deleted && !result.GetDataBase()) {
                // The old content went and the new could not come: the
                // document stays as it was (the deleted target is not filled).
                sequence.Abort();
                return UIDRef::gNull;
            }
            if (!result.GetDataBase() && ErrorUtils::ZQGetGlobalErrorCode() == kSuccess) {
                const UID filled = target->Fill(UIDRef(db, current), ::GetUIDRef(targetTree.get()), 0, placeResult, modeFlag);
                if (filled != kInvalidUID) result = UIDRef(::GetUIDRef(targetTree.get()).GetDataBase(), filled);
            }
            if (ErrorUtils::ZQGetGlobalErrorCode() != kSuccess || !result.GetDataBase()) {
                sequence.Abort();
                return UIDRef::gNull;
            }
            sequence.Commit();
            fSelectContainer = 1;
            return result;
        }
        if (target->GetKind() == kPlaceKindTextFrame && target->TakesContent()) {
            const UID filled = target->Fill(UIDRef(db, current), ::GetUIDRef(targetTree.get()), 0, placeResult, modeFlag);
            if (filled != kInvalidUID) return UIDRef(::GetUIDRef(targetTree.get()).GetDataBase(), filled);
        }
    }

    // Place: a new frame, or into the (empty) target.
    std::vector<ZQPoint> placed = points;
    const bool mapped = !targetTree && (source->GetKind() != 0 || drag);
    if (mapped)
        for (ZQPoint& p : placed) p = GetPasteboardToParent().Transform(p);
    const UIDList made = source->ProcessPlace(target.get(), parent, placed, modifiers, fBeginModifiers, spread,
                                              placeResult, modeFlag);
    const UIDRef result = made.IsEmpty() ? UIDRef::gNull : made.GetRef(0);
    if (mapped && result.GetDataBase() && ErrorUtils::ZQGetGlobalErrorCode() == kSuccess) {
        // The new item's transform, stated in the parent's space: an identity
        // that leaves it where it was made.
        InterfacePtr<ICommand> transform(CmdUtils::CreateCommand(kTransformPageItemsCmdBoss));
        InterfacePtr<IBoundsConstraintCmdData> constraint(transform.get(), IID_IBOUNDSCONSTRAINTCMDDATA);
        InterfacePtr<ITransformCmdData> data(transform.get(), IID_ITRANSFORMCMDDATA);
        if (transform && data) {
            if (constraint) constraint->Set(3, nullptr, Transform::CoordinateSpace{kPasteboardSpace, ZQMatrix{}});
            const Transform::CoordinateSpace space{kParentSpace, GetParentToPasteboard()};
            data->Set(space, Transform::TransformOrigin{space, ZQPoint{0, 0}}, Transform::TransformValue{}, 2);
            transform->SetItemList(UIDList(result));
            if (CmdUtils::ProcessCommand(transform.get()) != kSuccess) ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        }
    }
    return result;
}

void PlacePITracker::ApplyCJKGrid(const UIDRef& newItem, const UIDRef& parent, const std::vector<ZQPoint>& points,
                                  int32 placeResult) {
    IDataBase* db = newItem.GetDataBase();
    if (!db || !db->IsValidUID(newItem.GetUID())) QV_ASSERT_FAIL("newItem.ExistsInDB()");
    // The gun moves past what was placed.
    InterfacePtr<IDocument> doc(Instantiate<IDocument>(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT));
    InterfacePtr<IItemsToPlaceData> items(QueryItemsToPlace());
    if (!items || !doc) return;
    if (placeResult == 2) {
        items->AdvanceGun(doc.get());
        return;
    }
    if (placeResult == 3) {
        items->AdvanceGunText(doc.get());
        return;
    }
    if (placeResult != 0) return;
    InterfacePtr<IPlaceGun> gun(static_cast<IPlaceGun*>(doc->QueryInterface(IID_IPLACEGUN)));
    const PlaceGunItem* current = gun ? gun->FindItem(items->GetFirstPlaceItem(doc.get())) : nullptr;
    if (current && current->kind == kPlaceKindText) {
        const bool optionAtPress = (fBeginModifiers & kOptionBit) != 0;
        // Option/Alt held from the press to the release keeps the text
        // loaded (to place it again).
        if (!IsOptionAltKeyPressed()) {
            if (optionAtPress) items->AdvanceGunText(doc.get());
            else items->AdvanceGun(doc.get());
        } else if (!optionAtPress) {
            items->AdvanceGun(doc.get());
        }
        return;
    }
    items->AdvanceGun(doc.get());
}

void PlacePITracker::FitPlacedFrame(const UIDRef& newItem, const UIDRef& parent, const std::vector<ZQPoint>& points) {
    // The host's fitting accepts no content yet: a frame keeps its content at
    // its natural size.
}
