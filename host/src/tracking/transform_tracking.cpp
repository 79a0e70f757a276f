// The base of the trackers that rotate, scale and shear by hand
// (tracking/transform_tracking.h).
#include "tracking/transform_tracking.h"

#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_checker.h"
#include "cmd/path_point_transform.h"
#include "doc/doc_utils.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/hit_test.h"
#include "om/utils.h"
#include "sel/scrap.h"
#include "session/script_recording.h"
#include "tracking/interaction_tunables.h"
#include "tracking/resize_tracking.h"
#include "tracking/tracker_feedback.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/sprite.h"

namespace {

// What the session's tracking feedback is told a transform by hand is.
constexpr int32 kTransformTrackingKind = 7;
// The flag the sprite's drawing is given.
constexpr uint32_t kSpriteDrawFlag = 4;

// Plain storage with no checks or conversion. UpdateDynamicData fills it at a drag step through
// the tracker's own boss, and whoever queries IID_IDYNAMICTRACKERDATA there reads the values last
// set.
class DynamicTrackerData final : public CZQUnknown<IDynamicTrackerData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetMatrix(const ZQMatrix& matrix) override { fMatrix = matrix; }
    ZQMatrix GetMatrix() const override { return fMatrix; }
    void SetOutline(const std::array<ZQPoint, 4>& outline) override { fOutline = outline; }
    std::array<ZQPoint, 4> GetOutline() const override { return fOutline; }
    void SetReferencePoint(const ZQPoint& point) override { fReference = point; }
    ZQPoint GetReferencePoint() const override { return fReference; }

private:
    ZQMatrix fMatrix;
    std::array<ZQPoint, 4> fOutline{};
    ZQPoint fReference{0, 0};
};

// The selected page items of the view that may be transformed: locked
// items stay where they are.
UIDList SelectedUnlockedItems(IControlView* view) {
    // Goes from the view to its selection manager and on to the data suite. A null view or a
    // missing manager or suite gives an empty list, which DoBeginTracking later turns into a
    // refusal to track.
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISelectionDataSuite> selection(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    if (!selection) return UIDList();
    UIDList all(manager->GetDataBase());
    selection->GetSelectedItems(all);
    UIDList items(all.GetDataBase());
    for (int32 i = 0; i < all.Length(); ++i) {
        // An item that has no IPageItemData counts as unlocked and stays in the list.
        InterfacePtr<IPageItemData> item(all.GetRef(i), IID_IPAGEITEMDATA);
        if (item && item->IsLocked()) continue;
        items.Append(all[i]);
    }
    return items;
}

// The selected path points of the view's items that may change, when the
// selection holds points in path-selection mode; empty otherwise.
PathSelectionList SelectedPoints(IControlView* view) {
    // BeginTracking uses an empty result as the sign that whole items are to be transformed, so
    // the early return below also covers a selection in path mode with no points picked.
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<IPathSelectionSuite> suite(
        manager ? static_cast<IPathSelectionSuite*>(manager->QuerySuite(IID_IPATHSELECTIONSUITE)) : nullptr);
    PathSelectionList points(manager ? manager->GetDataBase() : nullptr);
    if (!suite || !suite->GetPathSelectionMode() || suite->IsPointSelectionEmpty()) return points;
    UIDList items(manager->GetDataBase());
    suite->GetItemsWithSelectedPoints(&items);
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IPageItemData> item(items.GetRef(i), IID_IPAGEITEMDATA);
        // Points are dropped by the lock of the item that owns them, so a selection whose points
        // sit on locked items alone comes back empty.
        if (item && item->IsLocked()) continue;
        std::vector<PointSelector> selectors;
        suite->GetSelectedPoints(items.GetRef(i), &selectors);
        points.Add(items.GetRef(i), selectors);
    }
    return points;
}

} // namespace

// The sprite feedback gets a callback to fShown rather than a copy of it. That is why the code
// below moves the outline by storing a new matrix in fShown and then asking for a refresh.
CTransformTracker::CTransformTracker(IZQUnknown* boss) : CLayoutTracker(boss) {
    // The outline is the boss's sprite, under the transform shown now.
    UseFeedback(std::make_unique<SpriteFeedback>(*this, kSpriteDrawFlag, [this] { return &fShown; }));
}

CTransformTracker::~CTransformTracker() {
    // A tracker let go in any state leaves no outline and no open sequence.
    if (fSpriteMade) DestroySprite(fShown);
    ReleaseCommands();
    fSequence.reset();
}

// The member is cleared before the reference is given up, so a second call finds null and does
// nothing. AbortTracking and the destructor may both come through here. A later
// QueryTransformCommand would build a new command.
void CTransformTracker::ReleaseCommands() {
    if (fCommand) std::exchange(fCommand, nullptr)->Release();
}

// The point is what the drag data shows; the position is the number that goes into the recording
// with the transform (RecordTransform).
void CTransformTracker::SetReferencePoint(const ZQPoint& point, int32 position) {
    fReferencePoint = point;
    fReferencePosition = position;
    fHasReferencePoint = 1;
}

// Fixes what the drag works on before the press is handed to the base class, because
// DoBeginTracking decides by this list. Items and points are read from the selection here, and
// later steps use the stored lists.
bool16 CTransformTracker::BeginTracking(IEvent* event) {
    fOriginal = SelectedUnlockedItems(fView);
    fPoints = SelectedPoints(fView);
    fPathPoints = fPoints.IsEmpty() ? 0 : 1;
    // Selected points win over selected items: with three items selected and points picked on one
    // of them, the list shrinks to that one item.
    if (fPathPoints) fOriginal = fPoints.GetItemList();
    fWorking = fOriginal;
    fItemsCached = !fOriginal.IsEmpty();
    // Points are transformed in place: Option copies items only.
    fDuplicating = TrackerModifiers::Of(event).option && !fPathPoints;
    // Clears kLiveTransform left by an earlier drag, so a new drag starts with the outline until
    // TurnLive sets the flag.
    fFlags = 0;
    // The centre of the items until the tracker says where the point is.
    if (!fOriginal.IsEmpty()) {
        Utils<IBoundsUtils> bounds;
        // Without the bounds utility the box is empty and the reference point becomes the centre
        // of that default rectangle.
        const ZQRect box = bounds ? bounds->GetBounds(fOriginal, kPasteboardSpace, ZQMatrix{}, 1) : ZQRect{};
        SetReferencePoint(box.GetCenter(), 4);
    }
    return CLayoutTracker::BeginTracking(event);
}

bool16 CTransformTracker::DoBeginTracking(IEvent* event) {
    BeginDragState(event);
    // Nothing selected that may change: no tracking.
    return GetItemsToTransform(1).IsEmpty() ? 0 : 1;
}

// With a true argument this is the list taken at the press. Otherwise it is the working list,
// which DuplicateItems_ replaces with the copies and RollBackLive puts back. The result refers to
// the member itself, so it changes under a caller that keeps it.
const UIDList& CTransformTracker::GetItemsToTransform(bool16 original) { return original ? fOriginal : fWorking; }

bool16 CTransformTracker::IsDuplicating() const { return fDuplicating; }

// fPathPoints picks the command boss, and a path point command is also given the points, since the
// item list alone doesn't say which points of an item move. Returns null when no command can be
// created.
ICommand* CTransformTracker::NewTransformCommand() const {
    ICommand* command = CmdUtils::CreateCommand(fPathPoints ? kTransformPathPointsCmdBoss : kTransformPageItemsCmdBoss);
    if (!command) return nullptr;
    command->SetItemList(fOriginal);
    if (fPathPoints)
        if (InterfacePtr<IPathPointListCmdData> points{command, IID_IPATHPOINTLISTCMDDATA}) points->Set(fPoints);
    return command;
}

// Runs at the first move beyond the slop. StartDrag gets the press point, not the present one, so
// the distance covered inside the slop still counts as part of the drag.
void CTransformTracker::HandleStartDrag(const ZQPoint&) {
    fDrag.started = 1;
    fMoves = 0;
    // The timer keeps the view scrolling while the pointer rests and sends no moves; TimerMessage
    // answers it with AutoScroll.
    StartTimer(kTransformAutoScrollTimerClass, kAutoScrollPeriod, kAutoScrollPeriod, kAutoScrollPeriod);
    StartDrag(fDrag.pressPasteboard);
    // The session's tracking feedback follows a transform by hand.
    if (Utils<ITrackingFeedbackUtils> feedback; feedback && !fFeedbackBegun) {
        feedback->BeginTracking(kTransformTrackingKind);
        fFeedbackBegun = true;
    }
}

// The flag pairs one end with one begin. Both DoEndTracking and AbortTracking call this, also for
// a press that never became a drag, and then nothing is sent.
void CTransformTracker::EndFeedback() {
    if (!fFeedbackBegun) return;
    fFeedbackBegun = false;
    if (Utils<ITrackingFeedbackUtils> feedback; feedback) feedback->EndTracking();
}

void CTransformTracker::ContinueTracking(const ZQPoint& where, bool16) {
    // The state must be updated first, because the slop test compares the press with the current
    // window point.
    UpdateDragState(where);
    // The move that passes the slop is also the first step: HandleStartDrag sets fMoves to 0, and
    // the code below raises it to 1 and calls ContinueDrag.
    if (!fDrag.started && DragState::PassesSlop(fDrag.pressWindow, fDrag.currentWindow)) HandleStartDrag(where);
    if (!fDrag.started) return;
    ++fMoves;
    ContinueDrag(where, fDrag.now.shift);
}

// The auto-scroll timer is used up here. Other timers go to the base class first, and the steady
// state is read after that, so a change made by the base is seen in the same call.
void CTransformTracker::TimerMessage(uint32_t bits) {
    if (bits == kTransformAutoScrollTimerClass.Get()) {
        if (fDrag.started) AutoScroll(fDrag.currentPasteboard, 0);
        return;
    }
    CLayoutTracker::TimerMessage(bits);
    if ((GetTrackingState() & kMouseSteady) && !IsLive()) TurnLive();
}

// Switches from moving an outline to changing the document. Before the drag has started only the
// flag is set; CreateSprite then makes nothing and the steps go straight to the document.
void CTransformTracker::TurnLive() {
    // Set before anything else, as ShowStep and ShowSprite choose their way by the live state.
    fFlags |= kLiveTransform;
    if (!fDrag.started) return;
    // The outline goes; the document shows the last transform from now on.
    if (fSpriteMade) {
        DestroySprite(fShown);
        fShown = ZQMatrix{};
    }
    // The first live step rolls nothing back: the document is still as it
    // was at the press.
    ContinueDrag(fDrag.currentPasteboard, fDrag.now.shift);
}

// The keys are read again at the release, so StopDrag sees them as they are now and not as they
// were at the last move. A press that never became a drag skips StopDrag and reports 1.
bool16 CTransformTracker::DoEndTracking(IEvent*) {
    fDrag.now = TrackerModifiers::Now();
    bool16 done = 1;
    if (fDrag.started) done = StopDrag(fDrag.currentPasteboard);
    // A release that committed nothing leaves nothing.
    if (fSequence) fSequence->Abort();
    if (fSpriteMade) DestroySprite(fShown);
    EndFeedback();
    return done;
}

// Takes down the outline and undoes the open sequence before the command is released, and leaves
// the base class for last.
void CTransformTracker::AbortTracking(IEvent* event) {
    if (fSpriteMade) DestroySprite(fShown);
    if (fSequence) fSequence->Abort();
    ReleaseCommands();
    EndFeedback();
    CLayoutTracker::AbortTracking(event);
}

// One tick of scrolling. It ends early when there is no panorama or when the panorama asks for
// less than the tolerance on both axes, so a pointer well inside the view causes no drag step.
void CTransformTracker::AutoScroll(const ZQPoint& where, bool16) {
    InterfacePtr<IPanorama> panorama(fView, IID_IPANORAMA);
    if (!panorama || !fView) return;
    const ZQPoint delta = panorama->GetAutoScrollDelta(where);
    if (std::fabs(delta.x) < kZQRealTolerance && std::fabs(delta.y) < kZQRealTolerance) return;
    panorama->ScrollBy(delta, 1, nullptr);
    Feedback().Scroll();
    // The pointer stays where it is in the window, over another point now.
    const ZQMatrix toWindow = fView->GetContentToWindowMatrix();
    // A matrix that can't be inverted leaves the drag at its last point.
    if (std::fabs(toWindow.Determinant()) < kZQRealTolerance) return;
    fDrag.previousPasteboard = fDrag.currentPasteboard;
    fDrag.currentPasteboard = toWindow.Inverse().Transform(fDrag.currentWindow);
    ContinueDrag(fDrag.currentPasteboard, fDrag.now.shift);
}

// Builds the command on first use and keeps it for the drag, so a value set by SetCommandValue is
// there when ApplyLive processes it. The caller gets a reference of its own to release; the member
// keeps the other. If creation fails, null is returned and the next call tries again.
ICommand* CTransformTracker::QueryTransformCommand() {
    if (!fCommand) fCommand = CreateTransformCommand();
    if (fCommand) fCommand->AddRef();
    return fCommand;
}

// The sequence object is made once and opened again on later calls.
void CTransformTracker::InitialCommandSequence() {
    if (!fSequence) fSequence = std::make_unique<ScopedCommandSequence>(GetSequenceName(), true);
    fSequence->Open();
}

Transform::TransformValue CTransformTracker::GetCommandValue() {
    InterfacePtr<ICommand> command(QueryTransformCommand());
    InterfacePtr<ITransformCmdData> data(command.get(), IID_ITRANSFORMCMDDATA);
    return data ? data->GetValue() : Transform::TransformValue{};
}

// Changes the matrix alone. The rest of the value, the coordinate space, the origin and the mode
// are written back as they were read, so what CreateTransformCommand chose is kept.
void CTransformTracker::SetCommandValue(const ZQMatrix& matrix) {
    InterfacePtr<ICommand> command(QueryTransformCommand());
    InterfacePtr<ITransformCmdData> data(command.get(), IID_ITRANSFORMCMDDATA);
    if (!data) return;
    Transform::TransformValue value = data->GetValue();
    value.matrix = matrix;
    data->Set(data->GetCoordinateSpace(), data->GetOrigin(), value, data->GetMode());
}

// A command without a checker passes.
ErrorCode CTransformTracker::CheckCommand() {
    InterfacePtr<ICommand> command(QueryTransformCommand());
    InterfacePtr<ICommandChecker> checker(command.get(), IID_ICOMMANDCHECKER);
    return checker ? checker->CheckCommand(0) : kSuccess;
}

// Copies the items and turns the transform command to the copies, so the originals stay where they
// are. The source is the list from the press, so a repeated step doesn't copy earlier copies.
// fDuplicated is set at the very end, once the copies exist.
void CTransformTracker::DuplicateItems_() {
    InterfacePtr<ICommand> command(QueryTransformCommand());
    Utils<IDuplicateCmdUtils> duplicates;
    const UIDList& items = GetItemsToTransform(1);
    if (!command || !duplicates || items.IsEmpty()) return;
    // The copies go where the first item is, in place (no offset).
    InterfacePtr<IHierarchy> first(items.GetRef(0), IID_IHIERARCHY);
    if (!first) return;
    const UIDRef parent(items.GetDataBase(), first->GetParentUID());
    const ZQPoint none{0, 0};
    InterfacePtr<ICommand> copy(duplicates->CreateDuplicateCommand(items, &none, parent, 0));
    if (!copy || CmdUtils::ProcessCommand(copy.get()) != kSuccess || !copy->GetItemList()) return;
    fWorking = *copy->GetItemList();
    command->SetItemList(fWorking);
    fDuplicated = 1;
}

// Undoes the last live step. The copies made in that step go with it, so the working list must
// return to the originals and fDuplicated must be cleared before ApplyLive copies again.
void CTransformTracker::RollBackLive() {
    if (!fSequence || !fSequence->IsOpen()) return;
    fSequence->RollBack();
    fWorking = GetItemsToTransform(1);
    fDuplicated = 0;
}

// Works on the document as it stands, so the step before must have been rolled back when the value
// counts from the press: 10 degrees followed by 15 would otherwise add up to 25. Needs an open
// sequence, without which RollBackLive could not undo the step, and fails if there is none.
ErrorCode CTransformTracker::ApplyLive() {
    InterfacePtr<ICommand> command(QueryTransformCommand());
    if (!command || !fSequence || !fSequence->IsOpen()) return kFailure;
    if (IsDuplicating()) DuplicateItems_();
    else command->SetItemList(GetItemsToTransform(1));
    return CmdUtils::ProcessCommand(command.get());
}

// Ends the drag as one step: the last live step is rolled back, the final value is applied to the
// state at the press, and the sequence is committed. Returns false when the document was left
// unchanged.
bool CTransformTracker::FinalCommandSequence() {
    // A drag that ends where nothing changes (back at the start, or from a
    // point that has no transform) leaves no step.
    if (!IsDuplicating() && GetCommandValue().matrix.IsIdentity()) {
        if (fSequence) fSequence->Abort();
        return false;
    }
    // An outline drag has not touched the document, so its sequence is opened here and the
    // rollback below finds no live step to undo.
    if (!fSequence || !fSequence->IsOpen()) InitialCommandSequence();
    RollBackLive();
    const ErrorCode result = ApplyLive();
    if (result != kSuccess) {
        fSequence->Abort();
        return false;
    }
    if (fDuplicated) {
        // The copies are what the user goes on with.
        Utils<ISelectionUtils> utils;
        InterfacePtr<ISelectionManager> manager(utils && fView ? utils->QueryViewSelectionManager(fView) : nullptr);
        InterfacePtr<ILayoutSelectionSuite> layout(
            manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
        if (layout) layout->SelectPageItems(fWorking, 0, 0);
    }
    // Reached only after the transform has succeeded and the copies are selected. The recording
    // follows the commit, so a failed or empty drag is not recorded.
    fSequence->Commit();
    InterfacePtr<ICommand> command(QueryTransformCommand());
    RecordTransform(command.get(), fReferencePosition);
    return true;
}

// Needs the command after it was processed: the space, origin, matrix and item list are read from
// it, while fDuplicated tells the recording whether copies were moved.
void CTransformTracker::RecordTransform(ICommand* command, int32 referencePosition) {
    // The user-action category transforms are recorded under.
    constexpr int32 kTransformRecordCategory = 11265;
    RecordAutomationContext context(kTransformRecordCategory);
    InterfacePtr<ITransformCmdData> data(command, IID_ITRANSFORMCMDDATA);
    if (!context.ShouldRecord() || !data || !command->GetItemList()) return;
    AutomationContext::RecordTransform(context, data->GetCoordinateSpace(), referencePosition, data->GetOrigin().point,
                                       data->GetValue().matrix, fDuplicated);
    context.SetDataBase(command->GetItemList()->GetDataBase());
    AutomationContext::RecordUserEvent(context);
}

void CTransformTracker::ShowStep(const ZQMatrix& pasteboardMatrix) {
    // Must come before ApplyLive. For a single item it multiplies the item's matrix in the
    // document by the step, and once the step is in the document it would count twice.
    UpdateDynamicData(pasteboardMatrix);
    if (IsLive()) {
        ApplyLive();
        return;
    }
    ShowSprite(pasteboardMatrix);
}

// For one item this stores its full matrix and its four corners on the pasteboard. For several
// items it stores just the step's matrix and leaves the outline as it was.
void CTransformTracker::UpdateDynamicData(const ZQMatrix& pasteboardMatrix) {
    InterfacePtr<IDynamicTrackerData> data(this, IID_IDYNAMICTRACKERDATA);
    if (!data) return;
    data->SetReferencePoint(fReferencePoint);
    const UIDList& items = GetItemsToTransform(1);
    if (items.Length() == 1) {
        InterfacePtr<ITransform> transform(items.GetRef(0), IID_ITRANSFORM);
        // The item's own matrix applies first, then the step. With the item placed at (100, 50),
        // an inner box from (0, 0) to (10, 20) and a step of 5 to the right, the left-top corner
        // lands on (105, 50) and the right-bottom one on (115, 70).
        const ZQMatrix item = transform ? InnerToPasteboardMatrix(transform.get()) * pasteboardMatrix : pasteboardMatrix;
        data->SetMatrix(item);
        Utils<IBoundsUtils> bounds;
        const ZQRect inner = bounds ? bounds->GetBounds(items.GetRef(0), kInnerSpace, ZQMatrix{}, 1) : ZQRect{};
        // The corners go round the box: left-top, right-top, right-bottom, left-bottom. They are
        // transformed one by one because the result may be turned or sheared and no longer fit a
        // rectangle.
        data->SetOutline({item.Transform(inner.LeftTop()), item.Transform(ZQPoint{inner.right, inner.top}),
                          item.Transform(inner.RightBottom()), item.Transform(ZQPoint{inner.left, inner.bottom})});
        return;
    }
    data->SetMatrix(pasteboardMatrix);
}

// Only prepares the outline; the first ShowSprite puts it on the screen. Does nothing in a live
// drag, where the document itself shows the step.
void CTransformTracker::CreateSprite(bool16 withItems) {
    if (IsLive()) return;
    fSpriteMade = true;
    fShown = ZQMatrix{};
    fSpriteItems = withItems ? GetItemsToTransform(1) : UIDList();
    fSpriteWithItems = withItems != 0;
}

void CTransformTracker::ShowSprite(const ZQMatrix& matrix) {
    if (!fSpriteMade || IsLive()) return;
    // Stored before the refresh, since the feedback reads the matrix through the callback given in
    // the constructor.
    fShown = matrix;
    // The first showing starts the sprite over the items; later ones move it.
    if (Feedback().IsShown()) Feedback().Refresh();
    else Feedback().Show(fSpriteWithItems ? &fSpriteItems : nullptr);
}

// Leaves fSpriteMade set, so a later ShowSprite may draw again; DestroySprite is the one that ends
// the outline.
void CTransformTracker::EraseSprite(const ZQMatrix&) {
    if (fSpriteMade) Feedback().Erase();
}

// The flag makes a second call harmless: TurnLive, the end of tracking, an abort and the
// destructor may each ask for it.
void CTransformTracker::DestroySprite(const ZQMatrix&) {
    if (!fSpriteMade) return;
    fSpriteMade = false;
    Feedback().Hide();
}

namespace {
// Makes the two implementations known under their ids and adds no boss of its own.
void Contribute(qvh::detail::HostBossContribution&) {
    qvh::detail::RegisterHostImplementation<DynamicTrackerData>(kDynamicTrackerDataImpl);
    qvh::detail::RegisterHostImplementation<NoHandleSprite>(kNoHandleSpriteImpl);
}
qvh::detail::HostBossContributorRegistrar gTransformTracking(&Contribute);
} // namespace
