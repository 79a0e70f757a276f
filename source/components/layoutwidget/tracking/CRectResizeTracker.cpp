#include "tracking/CRectResizeTracker.h"

#include <cmath>

#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "widgets/event_handler.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "runtime/geometry_ops.h"
#include "sel/selection.h"
#include "session/session_data.h"
#include "tracking/TrackingFeedback.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "widgets/input_state.h"
#include "tracking/interaction_tunables.h"
#include "tracking/resize_tracking.h"
#include "widgets/snap_to.h"
#include "widgets/sprite.h"

QV_REGISTER_IMPLEMENTATION(CRectResizeTracker, kRectResizeTrackerImpl)

namespace {

// The tracking-feedback kind of a resize, and the sprite calls' drawing flag.
constexpr int32 kResizeFeedbackKind = 1;
constexpr uint32 kSpriteDrawFlag = 4;
// The resize command's bounds constraint: keep the items on their pasteboard.
constexpr int32 kResizeConstraintKind = 3;
constexpr ZQReal kTol = kZQRealTolerance;

} // namespace

// The resized outline is the sprite's on the tracker's boss.
CRectResizeTracker::CRectResizeTracker(IZQUnknown* boss) : CLayoutTracker(boss) {
    UseFeedback(std::make_unique<SpriteFeedback>(*this, kSpriteDrawFlag));
}

CRectResizeTracker::~CRectResizeTracker() {
    // A tracker dropped while a drag was open (its window went): nothing
    // of the drag stays (the sequence aborts as it goes).
    fSequence.Abort();
    EndSessionTracking();
    ReleaseCommands();
    if (fSelPageGeometry) std::exchange(fSelPageGeometry, nullptr)->Release();
}

IResizeTrackerData* CRectResizeTracker::ResizeData() const {
    InterfacePtr<IResizeTrackerData> data(const_cast<CRectResizeTracker*>(this), IID_IRESIZETRACKERDATA);
    return data.get();  // the boss keeps it
}

const UIDList* CRectResizeTracker::ItemList() const {
    IResizeTrackerData* data = ResizeData();
    return data ? data->GetItemList() : nullptr;
}

int32 CRectResizeTracker::HandlePointIndex() const {
    IResizeTrackerData* data = ResizeData();
    const int32 index = data ? data->GetHandle().point : 0;
    return index >= 0 && index <= 8 ? HandlePoints::IndexToPointIndex(index) : 0;
}

ZQPoint CRectResizeTracker::PointOf(const ZQRect& r, int32 index) {
    return HandlePoints::GetPoint(r, HandlePoints::IndexToPointIndex(index));
}

int32 CRectResizeTracker::OppositePointIndex(int32 index) {
    static constexpr int32 kOpposite[9] = {2, 3, 0, 1, 6, 7, 4, 5, 8};
    return index >= 0 && index <= 8 ? kOpposite[index] : 8;
}

ZQMatrix CRectResizeTracker::ItemInnerToPasteboard() const {
    InterfacePtr<ITransform> transform(fSelPageGeometry, IID_ITRANSFORM);
    return transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
}

ZQPoint CRectResizeTracker::InnerToPasteboard(const ZQPoint& p) const { return ItemInnerToPasteboard().Transform(p); }

ZQPoint CRectResizeTracker::PasteboardToInner(const ZQPoint& p) const {
    return ItemInnerToPasteboard().Inverse().Transform(p);
}

bool CRectResizeTracker::IsLive() const { return fDrag.rested || (GetTrackingState() & kMouseSteady) != 0; }

void CRectResizeTracker::EndSessionTracking() {
    if (fSessionTracking) {
        QuorvaneSessionDataManager::Instance().RemoveKey(kResizeTrackingSessionKey);
        fSessionTracking = false;
    }
    if (fFeedbackBegun) {
        fFeedbackBegun = false;
        Utils<ITrackingFeedbackUtils> feedback;
        if (feedback) feedback->EndTracking();
    }
}

// ---- the life of a press

bool16 CRectResizeTracker::BeginTracking(IEvent* event) {
    QuorvaneSessionDataManager::Instance().Insert(kResizeTrackingSessionKey, static_cast<uint16>(1));
    fSessionTracking = true;
    if (UseSessionTrackingFeedback(this)) {
        Utils<ITrackingFeedbackUtils> feedback;
        if (feedback) {
            feedback->BeginTracking(kResizeFeedbackKind);
            fFeedbackBegun = true;
        }
    } else {
        InterfacePtr<IIntData> kind(this, IID_IINTDATA);
        if (kind) kind->Set(kResizeFeedbackKind);
    }
    const UIDList* items = ItemList();
    if (fSnapTo) fSnapTo->EnableSnapping(1);
    // One item resizes in its own coordinates; several in the pasteboard's
    // on their common bounds. (Worked out with or without a snap-to: the
    // space follows the items.)
    fCoordinateSpace = !items || ::GetClass(this) == ClassID{118946} || items->Length() < 2 ? kInner : kPasteboard;
    fSpaceMatrix = ZQMatrix{};

    if (event && fView) {
        const POINT g = event->GlobalWhere();
        fStartPoint = GlobalToPasteboard(ZQPoint{static_cast<ZQReal>(g.x), static_cast<ZQReal>(g.y)});
    }
    // The drag state starts with the press's points, and with Command alone
    // of the keys held (Shift and Option count from the first step).
    const bool16 began = CLayoutTracker::BeginTracking(event);
    // A tracker that does not run leaves nothing set.
    if (!began) EndSessionTracking();
    return began;
}

bool16 CRectResizeTracker::DoBeginTracking(IEvent* event) {
    const bool16 began = CLayoutTracker::DoBeginTracking(event);
    // Of the keys held, Command counts from the press; Shift and Option
    // from the first step that reads them.
    fDrag.now = TrackerModifiers{0, fDrag.now.command, 0};
    return began;
}

void CRectResizeTracker::ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) {
    // A step that changes nothing (no move, the keys as they were) is left
    // alone, unless a rest is to start the drag.
    const TrackerModifiers keys = TrackerModifiers::Now();
    if (!mouseDidMove && keys.shift == IsShiftKeyPressed() && keys.option == IsOptionKeyPressed() &&
        (!keys.shift || IsDragStarted()) && (keys.command == IsCommandKeyPressed() || !IsDragStarted()) &&
        !(IsLive() && !IsDragStarted()))
        return;
    UpdateDragState(where);

    const bool feedbackInBoss = !UseSessionTrackingFeedback(this);
    const ZQPoint window = fView ? fView->GetContentToWindowMatrix().Transform(where) : where;
    if (!IsDragStarted() && !IsMouseButtonReleased()) {
        if (feedbackInBoss) {
            InterfacePtr<IPointData> point(this, IID_IPOINTDATA);
            if (point) point->Set(window);
        }
        TryStartDrag(IsLive());
    }
    if (IsDragStarted()) {
        if (feedbackInBoss) {
            InterfacePtr<IPointData> point(this, IID_IPOINTDATA);
            if (point) point->Set(window);
        }
        ContinueDrag(where, mouseDidMove);
        if (!feedbackInBoss) UpdateResizeCursor();
    }
}

void CRectResizeTracker::DragStarted() {
    fSequence.Open();
    const UIDList* items = ItemList();
    fMovedPointIndex = HandlePointIndex();
    fFixedPointIndex = OppositePointIndex(fMovedPointIndex);
    if (fCoordinateSpace == kInner) {
        if (fSelPageGeometry) std::exchange(fSelPageGeometry, nullptr)->Release();
        if (items && !items->IsEmpty()) {
            InterfacePtr<IGeometry> geometry(items->GetRef(0), IID_IGEOMETRY);
            fSelPageGeometry = geometry.forget();
        }
        QV_ASSERT_MSG(fSelPageGeometry, "fSelPageGeometry");
        if (fSelPageGeometry) {
            fResizeRect = fSelPageGeometry->GetPathBoundingBox();
            // The item's proportions as its box has them.
            if (fResizeRect.Width() > kTol && fResizeRect.Height() > kTol)
                fAspectRatio = fResizeRect.Width() / fResizeRect.Height();
        }
        fHandleStartInner = fHandlePointInner = PointOf(fResizeRect, fMovedPointIndex);
        fHandleStart = fLastValidPoint = InnerToPasteboard(fHandleStartInner);
        fFixedPointInner = IsOptionKeyPressed() ? fResizeRect.GetCenter() : PointOf(fResizeRect, fFixedPointIndex);
        fFixedPoint = InnerToPasteboard(fFixedPointInner);
    } else {
        Utils<IBoundsUtils> bounds;
        fResizeRect = bounds && items ? bounds->GetBounds(*items, kPasteboardSpace, ZQMatrix{}, 1) : ZQRect{};
        if (fResizeRect.Width() > kTol && fResizeRect.Height() > kTol)
            fAspectRatio = fResizeRect.Width() / fResizeRect.Height();
        fHandleStart = fLastValidPoint = PointOf(fResizeRect, fMovedPointIndex);
        fFixedPoint = IsOptionKeyPressed() ? fResizeRect.GetCenter() : PointOf(fResizeRect, fFixedPointIndex);
    }
    const UIDList copy = items ? *items : UIDList();
    fResizeMatrix = ZQMatrix{};
    DrawResizeFeedback(1);
    Feedback().Show(&copy);
    if (!IsLive()) UpdateResizeCursor();
}

Transform::TransformOrigin CRectResizeTracker::ReferencePoint() const {
    return Transform::TransformOrigin{Transform::PasteboardCoordinates(), fFixedPoint};
}

void CRectResizeTracker::CreateResizeFlipCommand() {
    if (fResizeCommand) {
        QV_ASSERT_MSG(fFlipCommand, "fFlipCommand");
        return;
    }
    QV_ASSERT_MSG(!fFlipCommand, "!fFlipCommand");
    if (fFlipCommand) std::exchange(fFlipCommand, nullptr)->Release();
    const UIDList* items = ItemList();
    const UIDList list = items ? *items : UIDList();
    const Transform::CoordinateSpace space{fCoordinateSpace, fSpaceMatrix};
    fResizeCommand = CmdUtils::CreateCommand(kResizeCmdBoss);
    if (!fResizeCommand) return;
    fResizeCommand->SetItemList(list);
    InterfacePtr<IResizeCmdData> data(fResizeCommand, IID_IRESIZECMDDATA);
    const bool16 spaceFlag = fCoordinateSpace == kPasteboard && ::IsSpaceKeyPressed() ? 0 : 1;
    if (data)
        data->Set(space, 0, ReferencePoint(), Transform::ResizeValue{space, {}, fResizeRect.Width(), fResizeRect.Height()},
                  spaceFlag);
    // Command (Ctrl) held scales the frames' content with them.
    if (data) data->SetScalesContent(IsCommandKeyPressed());
    InterfacePtr<IBoundsConstraintCmdData> constraint(fResizeCommand, IID_IBOUNDSCONSTRAINTCMDDATA);
    if (constraint) constraint->Set(kResizeConstraintKind, nullptr, Transform::CoordinateSpace{kSpreadSpace, {}});
    fFlipCommand = CmdUtils::CreateCommand(kTransformPageItemsCmdBoss);
    if (fFlipCommand) {
        fFlipCommand->SetItemList(list);
        fFlipCommand->SetName(fResizeCommand->GetName());
    }
}

void CRectResizeTracker::ReleaseCommands() {
    if (fResizeCommand) std::exchange(fResizeCommand, nullptr)->Release();
    if (fFlipCommand) std::exchange(fFlipCommand, nullptr)->Release();
}

bool CRectResizeTracker::SetStepCommandData() {
    const Transform::CoordinateSpace space{fCoordinateSpace, fSpaceMatrix};
    const ZQPoint lt = fResizeMatrix.Transform(fResizeRect.LeftTop());
    const ZQPoint rb = fResizeMatrix.Transform(fResizeRect.RightBottom());
    InterfacePtr<IResizeCmdData> data(fResizeCommand, IID_IRESIZECMDDATA);
    const bool16 spaceFlag = fCoordinateSpace == kPasteboard && ::IsSpaceKeyPressed() ? 0 : 1;
    if (data) data->Set(space, 0, ReferencePoint(), Transform::ResizeValue{space, {}, rb.x - lt.x, rb.y - lt.y}, spaceFlag);
    if (data) data->SetScalesContent(IsCommandKeyPressed());
    ZQReal fx = 0, fy = 0;
    GetFlipFactors(fResizeMatrix, fx, fy);
    if (std::fabs(fx) < kTol || std::fabs(fy) < kTol) return false;
    InterfacePtr<ITransformCmdData> flip(fFlipCommand, IID_ITRANSFORMCMDDATA);
    if (flip) flip->Set(space, ReferencePoint(), Transform::TransformValue{ZQMatrix::Scaling(fx, fy)}, 2);
    return true;
}

void CRectResizeTracker::ContinueDrag(const ZQPoint& where, bool16) {
    if (IsLive()) fSequence.RollBack();
    CreateResizeFlipCommand();

    ZQPoint point = where;
    ZQPoint handle;
    ZQMatrix m;
    handle = CalculateTransform(handle, point, m);
    if (fCoordinateSpace == kPasteboard) point = handle;
    ComputeResizeMatrix(m);
    if (m == fResizeMatrix) {
        handle = fHandlePointInner;
        point = fLastValidPoint;
    }
    const ZQRect bounds = GetResizedBounds(m);
    InterfacePtr<IBoundsConstraintCmdData> constraint(fResizeCommand, IID_IBOUNDSCONSTRAINTCMDDATA);
    if (CheckStrokeBounds(ItemList(), bounds, constraint.get()) != kSuccess &&
        !ComputeResizeTransform(handle, m, point)) {
        // The step is refused: the last accepted one stays. A live resize
        // has just rolled it back, so it is applied again.
        if (!fResized || !IsLive()) return;
        m = fResizeMatrix;
        handle = fHandlePointInner;
        point = fLastValidPoint;
    }
    fHandlePointInner = handle;
    fResizeMatrix = m;
    fLastValidPoint = point;
    fResized = 1;

    Feedback().Erase();
    // An axis of no size: the commands wait for a step that has one.
    const bool sized = SetStepCommandData();
    if (!sized) ReleaseCommands();
    DrawResizeFeedback(0);
    if (sized && IsLive() && fFlipCommand && fResizeCommand) {
        if (CmdUtils::ProcessCommand(fFlipCommand) == kSuccess) CmdUtils::ProcessCommand(fResizeCommand);
        ReleaseCommands();
    }
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    Feedback().Refresh();
}

bool16 CRectResizeTracker::StopDrag(const ZQPoint&) {
    if (fResized) {
        // The commands carry the last accepted step, also when a live step
        // processed and let go of them.
        if (!fResizeCommand) CreateResizeFlipCommand();
        const bool sized = SetStepCommandData();
        InterfacePtr<ICommand> compound(CmdUtils::CreateCommand(kCompoundCmdBoss));
        InterfacePtr<ICommandListData> list(compound.get(), IID_ICOMMANDLISTDATA);
        if (sized && compound && list && fFlipCommand && fResizeCommand) {
            list->Append(fFlipCommand);
            list->Append(fResizeCommand);
            ReleaseCommands();
            // The live steps are rolled back: the compound command is the
            // one change the drag leaves.
            if (IsLive()) fSequence.RollBack();
            CmdUtils::ProcessCommand(compound.get());
            if (ErrorUtils::ZQGetGlobalErrorCode() == kSuccess) RecordResize();
        } else if (!sized && IsLive()) {
            // Collapsed at the end: nothing of the drag stays.
            fSequence.RollBack();
        }
    }
    ReleaseCommands();
    fSequence.Commit();
    // A refused resize took the whole drag back with the sequence; its error
    // is not left to stop the next command.
    if (ErrorUtils::ZQGetGlobalErrorCode() != kSuccess) ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    CleanupTracking();
    return 1;
}

bool16 CRectResizeTracker::EndTracking(IEvent* event) {
    EndSessionTracking();
    if (IsDragStarted()) {
        const ZQPoint last = GetLastPasteboard();
        ContinueDrag(last, 0);
        StopDrag(last);
    }
    return CLayoutTracker::EndTracking(event);
}

void CRectResizeTracker::AbortTracking(IEvent* event) {
    fSequence.Abort();
    CleanupTracking();
    // The button never comes up for an aborted tracker: the session is told
    // it ended here.
    EndSessionTracking();
    CLayoutTracker::AbortTracking(event);
}

void CRectResizeTracker::CleanupTracking() {
    Feedback().Hide();
    if (fSelPageGeometry) std::exchange(fSelPageGeometry, nullptr)->Release();
    ReleaseCommands();
}

void CRectResizeTracker::TimerMessage(uint32_t bits) {
    UpdateResizeCursor();
    // The host's timers come with their class (the steady timer has set its
    // bit already); other callers hand state bits.
    if (bits != kMouseSteadyTimerClass.Get() && bits != kRectResizeTimerClass.Get())
        SetTrackingState(GetTrackingState() | bits);
    // Once the mouse has been held still the resize stays live: later moves
    // roll back and apply every step (the drag state keeps the rest).
    CLayoutTracker::TimerMessage(bits);
    // A held mouse is a step too: it may start the drag, or apply the
    // current step live.
    if (!IsTracking() || !fDrag.rested) return;
    if (IsDragStarted()) ContinueDrag(GetLastPasteboard(), 0);
    else ContinueTracking(GetLastPasteboard(), 0);
}

bool16 CRectResizeTracker::WantTimer() const {
    // The host's page-item type utilities do not name items that want no
    // steady timer: every resize wants it.
    return 1;
}

void CRectResizeTracker::AutoScroll(const ZQPoint& where, bool16 mouseDidMove) {
    CLayoutTracker::AutoScroll(where, mouseDidMove);
    Feedback().Scroll();
}

// ---- feedback

void CRectResizeTracker::UpdateResizeCursor() {
    Utils<IPathUtils> paths;
    IResizeTrackerData* data = ResizeData();
    const UIDList* items = ItemList();
    InterfacePtr<IZQUnknown> transform(items && items->Length() == 1 ? InterfacePtr<IZQUnknown>(items->GetRef(0), IID_ITRANSFORM)
                                                                    : InterfacePtr<IZQUnknown>());
    const int32 h = paths && data ? paths->GetHandleCursorIndex(data->GetHandle(), transform.get()) : HandlePointIndex();
    const ZQReal dx = fLastValidPoint.x - fFixedPoint.x, dy = fLastValidPoint.y - fFixedPoint.y;
    ZQPoint v;
    if (std::fabs(dx) < kTol && std::fabs(dy) < kTol) v = {0, 0};
    else if (std::fabs(dx) < kTol) v = {0, 1};
    else if (std::fabs(dy) < kTol) v = {1, 0};
    else v = dx * dy > kTol ? ZQPoint{1, 1} : ZQPoint{-1, 1};
    if (h == 0 || h == 2) v.x = 0;
    if (h == 1 || h == 3) v.y = 0;
    int32 cursor = 277;
    if (std::fabs(v.x) >= kTol) {
        const ZQReal s = v.y / v.x;
        if (s > 2.414213572373095) cursor = 277;
        else if (s > 0.41421357237309514) cursor = 280;
        else if (s > -0.41421355237309515) cursor = 278;
        else if (s > -2.414213552373095) cursor = 279;
        else cursor = 277;
    } else {
        if (h == 4 || h == 6) cursor = 280;
        else if (h == 5 || h == 7) cursor = 279;
        else if (h == 1 || h == 3) cursor = 278;
        else cursor = 277;
    }
    Utils<ITrackingFeedbackUtils> feedback;
    if (feedback) feedback->AdjustCursor(cursor);
    ChangeModalCursor(cursor);
}

void CRectResizeTracker::DrawResizeFeedback(bool16) {
    InterfacePtr<IPathGeometry> path(this, IID_IPATHGEOMETRY);
    if (!path) return;
    ZQPoint c[4] = {fResizeRect.LeftTop(), ZQPoint{fResizeRect.right, fResizeRect.top}, fResizeRect.RightBottom(),
                    ZQPoint{fResizeRect.left, fResizeRect.bottom}};
    const ZQMatrix toPasteboard = fCoordinateSpace == kInner && fSelPageGeometry ? fResizeMatrix * ItemInnerToPasteboard()
                                                                                 : fResizeMatrix;
    for (ZQPoint& p : c) p = toPasteboard.Transform(p);
    auto mid = [](ZQPoint a, ZQPoint b) { return ZQPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    std::vector<ZQPathPoint> points;
    for (int i = 0; i < 4; ++i) {
        points.push_back(ZQPathPoint::Corner(c[i]));
        points.push_back(ZQPathPoint::Corner(mid(c[i], c[(i + 1) % 4])));
    }
    path->SetPaths({points}, {0});
}
