#include "transform/RotateTracker.h"

#include <cmath>

#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "runtime/transform_geometry.h"
#include "cmd/command_checker.h"
#include "tracking/resize_tracking.h"
#include "transform/IRotateTrackerSpriteData.h"
#include "session/smart_guide_prefs.h"
#include "session/workspace.h"
#include "widgets/control_view.h"
#include "widgets/smart_guides_view_data.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(RotateTracker, kRotateTrackerImpl)

namespace {
// Candidates closer than this to the last accepted angle are not bisected
// further (degrees).
constexpr ZQReal kBisectionLimit = 1.00000001;
// The step while Shift is held (degrees).
constexpr ZQReal kConstrainedStep = 45.0;
// Nearer than this (window pixels) to the reference point the pointer has
// no angle worth following.
constexpr ZQReal kSmallestRadius = 4.0;
// Smart rotation reaches this many angle steps from another item's rotation.
constexpr ZQReal kSmartRotationSteps = 4.0;
} // namespace

RotateTracker::RotateTracker(IZQUnknown* boss) : CTransformTracker(boss) {}

bool16 RotateTracker::BeginTracking(IEvent* event) {
    // From another tool (the selection's rotation handle) the turn is about
    // the centre of the selection; the point as it was comes back at the end.
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> active(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    fSaved.reset();
    if (!active || ::GetClass(active.get()) != kRotateToolBoss) {
        if (auto before = transform::ReadReferencePoint(fView);
            before && transform::ChangeReferencePoint(fView, transform::ReferencePoint{4, {}}))
            fSaved = before;
    }
    const bool16 began = CTransformTracker::BeginTracking(event);
    if (began) transform::TakeReferencePoint(*this, fView);
    else RestoreReferencePoint();
    return began;
}

void RotateTracker::RestoreReferencePoint() {
    // A custom point comes back as the point it was, not only as "custom".
    if (fSaved) transform::ChangeReferencePoint(fView, *fSaved);
    fSaved.reset();
}

bool16 RotateTracker::EndTracking(IEvent* event) {
    // The machinery lets the tracker go as the tracking ends: held for the rest.
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    const bool16 result = CTransformTracker::EndTracking(event);
    RestoreReferencePoint();
    return result;
}

void RotateTracker::AbortTracking(IEvent* event) {
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    CTransformTracker::AbortTracking(event);
    RestoreReferencePoint();
}

ZQReal RotateTracker::PointerAngle(const ZQPoint& p) const {
    return Geometry::VisibleAngle(p - GetReferencePoint());
}

void RotateTracker::RadiusAndStep(const ZQPoint& p, ZQReal& radius, ZQReal& step) const {
    const ZQPoint centre = transform::ToWindow(fView, GetReferencePoint());
    const ZQPoint pointer = transform::ToWindow(fView, p);
    radius = std::hypot(pointer.x - centre.x, pointer.y - centre.y);
    Geometry::RotationAngleGranularity(radius, &step);
}

ICommand* RotateTracker::CreateTransformCommand() {
    ICommand* command = NewTransformCommand();
    if (!command) return nullptr;
    command->SetItemList(GetItemsToTransform(1));
    InterfacePtr<ITransformCmdData> data(command, IID_ITRANSFORMCMDDATA);
    if (data)
        data->Set(Transform::PasteboardCoordinates(),
                  Transform::TransformOrigin{Transform::PasteboardCoordinates(), GetReferencePoint()},
                  transform::MakeRotationMatrix(0), 2);
    InterfacePtr<IBoundsConstraintCmdData> constraint(command, IID_IBOUNDSCONSTRAINTCMDDATA);
    if (constraint) constraint->Set(3, nullptr, Transform::SpreadCoordinates());
    return command;
}

ErrorCode RotateTracker::CheckAngle(ZQReal angle) {
    const ZQReal delta = angle - fStartAngle;
    // Bounds turned that still lie on the spread's pasteboard need no
    // command to say so.
    if (fSpread.GetDataBase()) {
        InterfacePtr<ITransform> spread(fSpread, IID_ITRANSFORM);
        if (spread) {
            const ZQPoint centre = InnerToPasteboardMatrix(spread.get()).Inverse().Transform(GetReferencePoint());
            const ZQRect turned = transform::RotateMatrixAboutPoint(ZQMatrix{}, centre, -delta).Transform(fItemsBounds);
            const ZQRect pasteboard = SpreadPasteboardBounds(fSpread);
            if (!fItemsBounds.IsEmpty() && !pasteboard.IsEmpty() && pasteboard.ContainsRect(turned)) return kSuccess;
        }
    }
    InterfacePtr<ICommand> command(QueryTransformCommand());
    InterfacePtr<ICommandChecker> checker(command.get(), IID_ICOMMANDCHECKER);
    if (!checker) {
        QV_ASSERT_MSG(false, "Missing command checker in RotateTracker::CheckAngle()");
        return kSuccess;
    }
    InterfacePtr<ITransformCmdData> data(command.get(), IID_ITRANSFORMCMDDATA);
    const Transform::TransformValue saved = data ? data->GetValue() : Transform::TransformValue{};
    SetCommandValue(transform::MakeRotationMatrix(delta).matrix);
    const ErrorCode answer = checker->CheckCommand(0);
    SetCommandValue(saved.matrix);
    // A refused angle is no error of the user's.
    if (ErrorUtils::ZQGetGlobalErrorCode() != kSuccess) ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    return answer;
}

bool RotateTracker::ComputeSnappedAngle(const ZQPoint& point, ZQReal step) {
    const std::optional<ZQReal> angle =
        transform::SnapAngle(PointerAngle(point), fStartAngle, fCurrentAngle, IsShiftKeyPressed() ? kConstrainedStep : step,
                             [this](ZQReal a) { return CheckAngle(a) == kSuccess; });
    if (!angle) return false;
    fCurrentAngle = *angle;
    return true;
}

namespace transform {
std::optional<ZQReal> SnapAngle(ZQReal pointerAngle, ZQReal startAngle, ZQReal currentAngle, ZQReal step,
                                const std::function<bool(ZQReal)>& accepts) {
    if (!(step > 0)) step = kConstrainedStep;
    const ZQReal a = pointerAngle - startAngle;
    const ZQReal candidate = std::floor(a / step + 0.5) * step + startAngle;
    if (accepts(candidate)) return candidate;
    // Towards the last accepted angle, by halves, until the two are within
    // a degree; the nearest accepted angle found wins.
    ZQReal lo = currentAngle, hi = candidate;
    while (std::fabs(hi - lo) > kBisectionLimit) {
        const ZQReal mid = (lo + hi) / 2;
        if (accepts(mid)) lo = mid;
        else hi = mid;
    }
    if (lo != currentAngle && accepts(lo)) return lo;
    return std::nullopt;
}

std::optional<ZQReal> SmartRotationDelta(ZQReal r, ZQReal delta, ZQReal step, std::optional<ZQReal> proposed) {
    const ZQReal reach = kSmartRotationSteps * step;
    if (!proposed || !std::isfinite(*proposed) || !std::isfinite(r)) return std::nullopt;
    if (!(std::fabs(r) > reach + 1e-8)) return std::nullopt;
    const ZQReal s = *proposed;
    if (std::fabs(s) < 1e-8 || !(std::fabs(s - r) < reach - 1e-8)) return std::nullopt;
    return delta + (s - r);
}
} // namespace transform

bool RotateTracker::SmartRotationWanted() const {
    if (!fSmartGuides || IsShiftKeyPressed()) return false;
    InterfacePtr<ISmartGuidePrefs> prefs(QuerySessionPreferences<ISmartGuidePrefs>());
    return prefs && prefs->GetUseSmartGuides() && prefs->GetSnapToRotation();
}

bool16 RotateTracker::StartDrag(const ZQPoint& where) {
    InitialCommandSequence();
    InterfacePtr<ICommand> command(QueryTransformCommand());
    ZQReal radius = 0, step = 0;
    RadiusAndStep(where, radius, step);
    const UIDList& items = GetItemsToTransform(1);
    if (InterfacePtr<IRotateTrackerSpriteData> data(this, IID_IROTATETRACKERSPRITEDATA); data) {
        data->ReferencePoint() = GetReferencePoint();
        data->View() = fView;
        data->AngleDelta() = 0;
        data->CurrentPoint() = where;
        data->StartPoint() = GetStartPoint();
        data->StartRadius() = data->CurrentRadius() = radius;
        data->AngleStep() = step;
        data->SmartSnapFlag() = 0;
        if (items.Length() == 1)
            if (InterfacePtr<ITransform> item(items.GetRef(0), IID_ITRANSFORM); item)
                data->ItemMatrix() = InnerToPasteboardMatrix(item.get());
    }
    // Kept without a reference: the view outlives the drag.
    fSmartGuides = InterfacePtr<ISmartGuidesViewData>(fView, IID_ISMARTGUIDESVIEWDATA).get();
    fSpriteMatrix = ZQMatrix{};
    fStartRadius = radius;
    fStartAngle = fCurrentAngle = PointerAngle(where);
    fCurrentValue = transform::MakeRotationMatrix(0);
    CreateSprite(1);
    ShowSprite(fSpriteMatrix);
    if (!items.IsEmpty()) {
        Utils<IBoundsUtils> bounds;
        fItemsBounds = bounds ? bounds->GetBounds(items, kSpreadSpace, ZQMatrix{}, 0) : ZQRect{};
        InterfacePtr<IHierarchy> first(items.GetRef(0), IID_IHIERARCHY);
        fSpread = first ? UIDRef(items.GetDataBase(), first->GetSpreadUID()) : UIDRef();
    }
    return 1;
}

void RotateTracker::ContinueDrag(const ZQPoint& where, bool16) {
    if (IsLive()) RollBackLive();
    ZQReal radius = 0, step = 0;
    RadiusAndStep(where, radius, step);
    InterfacePtr<IRotateTrackerSpriteData> data(this, IID_IROTATETRACKERSPRITEDATA);
    if (data) data->CurrentRadius() = radius;
    // A pointer on the reference point has no angle: the turn stays. A drag
    // that started there takes its start angle where the pointer first has
    // one, so that it never jumps.
    if (radius >= kSmallestRadius) {
        if (fStartRadius < kSmallestRadius) {
            fStartRadius = radius;
            fStartAngle = fCurrentAngle = PointerAngle(where);
        }
        ComputeSnappedAngle(where, step);
    }
    ZQReal delta = fCurrentAngle - fStartAngle;
    int32 snapped = 0;
    // One item may snap to the rotation of another. The snapped turn is put
    // to the checker like any other (the current angle stays the pointer's).
    const UIDList& items = GetItemsToTransform(1);
    if (items.Length() == 1 && !IsPathPointsTransformation() && SmartRotationWanted()) {
        InterfacePtr<ITransform> item(items.GetRef(0), IID_ITRANSFORM);
        if (item) {
            const ZQReal r = Geometry::VisibleRotationOf(
                InnerToPasteboardMatrix(item.get()) *
                transform::RotateMatrixAboutPoint(ZQMatrix{}, GetReferencePoint(), -delta));
            // The item never guides itself, nor does its copy.
            UIDList moving = items;
            const UIDList& working = GetItemsToTransform(0);
            for (int32 i = 0; i < working.Length(); ++i)
                if (!moving.Contains(working[i])) moving.Append(working[i]);
            ZQReal s = 0;
            const bool proposed = fSmartGuides->ProposeRotation(s, r, moving) != 0;
            const std::optional<ZQReal> turn =
                transform::SmartRotationDelta(r, delta, step, proposed ? std::optional<ZQReal>(s) : std::nullopt);
            if (turn && CheckAngle(fStartAngle + *turn) == kSuccess) {
                delta = *turn;
                snapped = 1;
            }
        }
    }
    if (data) {
        data->AngleDelta() = delta;
        data->CurrentPoint() = where;
        data->SmartSnapFlag() = snapped;
    }
    EraseSprite(fSpriteMatrix);
    fMoved = 1;
    fCurrentValue = transform::MakeRotationMatrix(delta);
    SetCommandValue(fCurrentValue.matrix);
    fSpriteMatrix = transform::RotateMatrixAboutPoint(ZQMatrix{}, GetReferencePoint(), -delta);
    ShowStep(fSpriteMatrix);
    if (IsLive())
        QV_ASSERT_MSG(ErrorUtils::ZQGetGlobalErrorCode() == kSuccess, "ErrorUtils::ZQGetGlobalErrorCode() == kSuccess");
}

bool16 RotateTracker::StopDrag(const ZQPoint&) {
    // A release without a move changes nothing.
    const bool done = fMoved ? FinalCommandSequence() : false;
    DestroySprite(fSpriteMatrix);
    return done ? 1 : 0;
}
