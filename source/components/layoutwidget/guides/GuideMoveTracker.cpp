/*
 * Drags existing ruler guides through dynamic commands inside one command sequence, so that a
 * whole drag ends as one undo step or none. StartDrag fixes what moves: the pressed guide, the
 * selected guides of its spread, their extents and the press point in spread coordinates.
 * ContinueDrag opens the sequence, lets SetCopying make or drop copies, limits the offset in
 * ConstrainedOffset and passes it to MoveTo. StopDrag then deletes, discards or commits. fShown
 * must match the offset the document shows, so SetCopying and AbortTracking reset it to zero when
 * they put the guides back.
 */
#include "guides/GuideMoveTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/guide_commands.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/scrap.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "tracking/move_tracker_data.h"
#include "widgets/control_view.h"
#include "runtime/assert.h"
#include "widgets/event_handler.h"

QV_REGISTER_IMPLEMENTATION(GuideMoveTracker, kGuideMoveTrackerImpl)

namespace {

template <class T>
InterfacePtr<T> Get(IDataBase* db, UID uid, const ZQIID& iid) {
    // A null database or an invalid UID gives a null pointer, so lookups can be chained and tested
    // once at the end.
    return InterfacePtr<T>(static_cast<T*>(db && uid != kInvalidUID ? db->Instantiate(uid, iid) : nullptr));
}

ISelectionManager* QueryManager(IControlView* view) {
    Utils<ISelectionUtils> selections;
    return selections && view ? selections->QueryViewSelectionManager(view) : nullptr;
}

// The guides among the selected items of the view.
UIDList SelectedGuides(IControlView* view, IDataBase* db) {
    UIDList guides(db);
    InterfacePtr<ISelectionManager> manager(QueryManager(view));
    InterfacePtr<ISelectionDataSuite> data(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    if (!data) return guides;
    UIDList selected(manager->GetDataBase());
    data->GetSelectedItems(selected);
    // UIDs mean something only within their own database, so a selection from another one counts
    // as no guides.
    if (selected.GetDataBase() != db) return guides;
    for (int32 i = 0; i < selected.Length(); ++i)
        if (db->GetClass(selected.At(i)) == kGuideItemBoss) guides.Append(selected.At(i));
    return guides;
}

// Whether the guide's layer is locked.
bool OnLockedLayer(IDataBase* db, UID guide) {
    // Walks from the guide to its parent spread layer and on to the document layer, which holds
    // the lock. A missing link reads as not locked.
    auto tree = Get<IHierarchy>(db, guide, IID_IHIERARCHY);
    auto layer = Get<ISpreadLayer>(db, tree ? tree->GetParentUID() : kInvalidUID, IID_ISPREADLAYER);
    auto documentLayer = Get<IDocumentLayer>(db, layer ? layer->GetDocLayerUID() : kInvalidUID, IID_IDOCUMENTLAYER);
    return documentLayer && documentLayer->IsLocked();
}

} // namespace

void GuideMoveTracker::SelectPressedGuide(bool add) {
    InterfacePtr<ISelectionManager> manager(QueryManager(fView));
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (suite) suite->SelectPageItems(UIDList(fPressed), add ? Selection::kAddTo : Selection::kReplace, Selection::kDontScroll);
}

// Returns 0 to refuse the drag when there is no pressed item, when that item is no guide, or when
// its spread has no usable area. The later steps rely on fGuides, fFrame and fExtent as set here.
bool16 GuideMoveTracker::StartDrag(const ZQPoint&) {
    InterfacePtr<IMoveTrackerData> data(fView, IID_IMOVETRACKERDATA);
    const UIDList* pressed = data ? data->GetItemList() : nullptr;
    if (!pressed || pressed->IsEmpty()) return 0;
    fPressed = pressed->GetRef(0);
    IDataBase* db = fPressed.GetDataBase();
    auto pressedGuide = Get<IGuideData>(db, fPressed.GetUID(), IID_IGUIDEDATA);
    auto tree = Get<IHierarchy>(db, fPressed.GetUID(), IID_IHIERARCHY);
    if (!pressedGuide || !tree) {
        QV_ASSERT_FAIL("Moving guides, but no guides selected?");
        return 0;
    }
    fFrame = guides::SpreadFrame::Of(UIDRef(db, tree->GetSpreadUID()));
    if (!fFrame.IsUsable()) return 0;

    // The pressed guide joins (Shift) or replaces the selection unless it is
    // selected already; the selected guides of its spread move with it.
    fGuides = SelectedGuides(fView, db);
    // Noted before the selection changes: StopDrag takes a Shift-clicked guide out only if it was
    // selected before the press. Read later, it would also be true for a guide this very press had
    // added.
    fWasSelected = fGuides.Contains(fPressed.GetUID());
    if (!fWasSelected) {
        SelectPressedGuide(GetDragState().atPress.shift != 0);
        fGuides = SelectedGuides(fView, db);
        // If the selection did not take the pressed guide, that guide is dragged alone.
        if (!fGuides.Contains(fPressed.GetUID())) fGuides = UIDList(fPressed);
    }
    // Press point, area and offset are all in one spread's coordinates, so guides of other spreads
    // are left out.
    UIDList sameSpread(db);
    for (int32 i = 0; i < fGuides.Length(); ++i) {
        auto guideTree = Get<IHierarchy>(db, fGuides.At(i), IID_IHIERARCHY);
        if (guideTree && guideTree->GetSpreadUID() == fFrame.spread.GetUID()) sameSpread.Append(fGuides.At(i));
    }
    fGuides = sameSpread;

    // One guide on a locked layer holds back the whole group, because ContinueDrag returns early
    // on fLocked.
    fLocked = false;
    constexpr ZQReal kHuge = std::numeric_limits<ZQReal>::max();
    // Starts inside out so that the first position replaces both limits. Horizontal guides at 100
    // and 300 give top 100 and bottom 300. An orientation without guides keeps the huge values, so
    // test fHasHorizontal or fHasVertical before using its limits.
    fExtent = ZQRect{kHuge, kHuge, -kHuge, -kHuge};
    fHasHorizontal = fHasVertical = false;
    for (int32 i = 0; i < fGuides.Length(); ++i) {
        if (OnLockedLayer(db, fGuides.At(i))) fLocked = true;
        auto guide = Get<IGuideData>(db, fGuides.At(i), IID_IGUIDEDATA);
        if (!guide) continue;
        const ZQReal p = guide->GetPosition();
        if (guide->IsHorizontal()) {
            fHasHorizontal = true;
            fExtent.top = std::min(fExtent.top, p);
            fExtent.bottom = std::max(fExtent.bottom, p);
        } else {
            fHasVertical = true;
            fExtent.left = std::min(fExtent.left, p);
            fExtent.right = std::max(fExtent.right, p);
        }
    }
    // Offsets are measured from this point, so a guide keeps its distance from the pointer instead
    // of jumping to it.
    fStartInner = fFrame.ToInner(GetDragState().pressPasteboard);
    fShown = ZQPoint{0, 0};
    fCopying = false;
    ChangeModalCursor(fLocked ? 389 : fHasHorizontal && fHasVertical ? 276 : fHasHorizontal ? 277 : 278);
    return 1;
}

// An axis without guides to move along it stays at 0. With an area from 0 to 1000 and horizontal
// guides at 100 and 300, the vertical offset is held within -100 to 700; a pointer offset of 800
// becomes 700 and the guides stop at 800 and 1000, keeping their spacing.
ZQPoint GuideMoveTracker::ConstrainedOffset(const ZQPoint& inner) const {
    ZQPoint offset{fHasVertical ? inner.x - fStartInner.x : 0, fHasHorizontal ? inner.y - fStartInner.y : 0};
    // std::clamp would let a NaN through, so offsets that are not finite are zeroed first.
    if (!std::isfinite(offset.x)) offset.x = 0;
    if (!std::isfinite(offset.y)) offset.y = 0;
    // Every guide stays inside the area: the offset stops where the
    // outermost guide meets the area's edge.
    if (fHasVertical) offset.x = std::clamp(offset.x, fFrame.area.left - fExtent.left, fFrame.area.right - fExtent.right);
    if (fHasHorizontal) offset.y = std::clamp(offset.y, fFrame.area.top - fExtent.top, fFrame.area.bottom - fExtent.bottom);
    return offset;
}

// Switches between moving and copying by starting over from the press. The duplicates are made in
// place with a zero offset, and fGuides still names the originals, so the originals move and the
// duplicates stay behind. The sequence must be open already.
bool GuideMoveTracker::SetCopying(bool copying) {
    if (copying == fCopying) return true;
    // From the press again: the copies come (or go) before the guides move.
    fSequence.RollBack();
    fShown = ZQPoint{0, 0};
    fCopying = copying;
    if (copying) {
        Utils<IDuplicateCmdUtils> duplicate;
        IDataBase* db = fGuides.GetDataBase();
        auto tree = Get<IHierarchy>(db, fGuides.At(0), IID_IHIERARCHY);
        const ZQPoint still{0, 0};
        InterfacePtr<ICommand> command(
            duplicate && tree ? duplicate->CreateDuplicateCommand(fGuides, &still, UIDRef(db, tree->GetParentUID()), 0)
                              : nullptr);
        // On failure fCopying goes back to false, so the next move with the key still held tries
        // again.
        if (!command || CmdUtils::ProcessCommand(command.get()) != kSuccess) {
            fCopying = false;
            CmdUtils::SetSequenceMark(fSequence.get());
            return false;
        }
    }
    // The mark is set after the duplication, so that the moves that follow start from a state that
    // includes the copies.
    CmdUtils::SetSequenceMark(fSequence.get());
    return true;
}

// Takes the total offset since the press, not the step since the last move: offsets of 10 and then
// 15 leave the guides at 15, not 25.
bool GuideMoveTracker::MoveTo(const ZQPoint& offset) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveGuidesCmdBoss));
    InterfacePtr<IPointData> point(command.get(), IID_IPOINTDATA);
    InterfacePtr<IIntData> kind(command.get(), IID_IINTDATA);
    InterfacePtr<IGuideOffsetData> fromPress(command.get(), IID_IGUIDEOFFSETDATA);
    InterfacePtr<IMoveGuidesCmdData> start(command.get(), IID_IMOVEGUIDESCMDDATA);
    // Only the command and its point are required; the other data is filled in where the command
    // offers it.
    if (!command || !point) return false;
    command->SetItemList(fGuides);
    point->Set(offset);
    if (kind) kind->Set(fHasHorizontal && fHasVertical ? guides::kBothKinds : fHasHorizontal ? guides::kHorizontalKind : guides::kVerticalKind);
    // This is the raw pointer travel in pasteboard coordinates, while the point above is in spread
    // coordinates and already limited to the area.
    if (fromPress) fromPress->Set(ZQPoint{GetDragState().currentPasteboard.x - GetDragState().pressPasteboard.x,
                                          GetDragState().currentPasteboard.y - GetDragState().pressPasteboard.y});
    if (start) start->Set(fStartInner);
    // From the last mark: the guides as the press (or the copies) left them.
    if (CmdUtils::ExecuteDynamicCommand(command.get()) != kSuccess) return false;
    // Updated only on success, so after a failed move ContinueDrag does not take the new offset as
    // already shown.
    fShown = offset;
    return true;
}

void GuideMoveTracker::ContinueDrag(const ZQPoint& where, bool16) {
    if (!IsDragStarted() || fGuides.IsEmpty() || fLocked) return;
    // Opened at the first real move, so a click or a drag of locked guides opens no sequence here.
    if (!fSequence.IsOpen()) {
        if (!fSequence.Open()) return;
        CmdUtils::SetSequenceMark(fSequence.get());
    }
    const bool copyingWas = fCopying;
    if (!SetCopying(GetDragState().now.option != 0)) return;
    const ZQPoint offset = ConstrainedOffset(fFrame.ToInner(where));
    // Skips a command that would change nothing visible. A switch of copying goes on even at
    // offset zero, because the cursor still has to change.
    if (copyingWas == fCopying && std::abs(offset.x - fShown.x) < 1e-8 && std::abs(offset.y - fShown.y) < 1e-8) return;
    MoveTo(offset);
    ChangeModalCursor(fCopying ? 275 : fHasHorizontal && fHasVertical ? 276 : fHasHorizontal ? 277 : 278);
}

bool16 GuideMoveTracker::DoEndTracking(IEvent* event) {
    // Kept before the base class goes on, because StopDrag tests this global point against the
    // view's bounds.
    if (event) fReleaseGlobal = event->GlobalWhere();
    return CLayoutTracker::DoEndTracking(event);
}

bool16 GuideMoveTracker::StopDrag(const ZQPoint& where) {
    if (!IsDragStarted()) {
        // A click: Shift on a guide that was selected takes it out again.
        if (GetDragState().atPress.shift && fWasSelected && fPressed.GetDataBase()) {
            InterfacePtr<ISelectionManager> manager(QueryManager(fView));
            InterfacePtr<ILayoutSelectionSuite> suite(
                manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
            if (suite) suite->DeselectPageItems(UIDList(fPressed));
        }
        fSequence.Abort();
        return 1;
    }
    // No open sequence here means nothing was moved, for instance because the guides are locked.
    if (!fSequence.IsOpen()) return 1;
    // One last move brings the guides to the release point and takes the Option state of that
    // moment.
    ContinueDrag(where, 1);
    // Over no part of the view (a ruler): the dragged guides go.
    ZQPoint p = fView ? fView->GlobalToWindow(ZQPoint{static_cast<ZQReal>(fReleaseGlobal.x), static_cast<ZQReal>(fReleaseGlobal.y)})
                      : ZQPoint{0, 0};
    if (fView) fView->WindowToContentTransform(p);
    const ZQRect shown = fView ? fView->GetContentBounds_() : ZQRect{0, 0, 0, 0};
    // The edges count as inside. Written as a negated inside test, it treats a NaN coordinate as
    // outside. Without a view, the point and the rectangle are both zero, so nothing is deleted.
    const bool outside = !(p.x >= shown.left && p.x <= shown.right && p.y >= shown.top && p.y <= shown.bottom);
    if (outside) {
        InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
        if (remove) {
            // Only the dragged originals are deleted; copies made with Option stay.
            remove->SetItemList(fGuides);
            if (CmdUtils::ProcessCommand(remove.get()) != kSuccess) {
                fSequence.Abort();
                return 0;
            }
        }
    } else if (!fCopying && std::abs(fShown.x) < 1e-8 && std::abs(fShown.y) < 1e-8) {
        // Back where it began: nothing to record.
        fSequence.Abort();
        return 1;
    }
    return fSequence.Commit() == kSuccess ? 1 : 0;
}

void GuideMoveTracker::AbortTracking(IEvent* event) {
    fSequence.Abort();
    fShown = ZQPoint{0, 0};
    CLayoutTracker::AbortTracking(event);
}
