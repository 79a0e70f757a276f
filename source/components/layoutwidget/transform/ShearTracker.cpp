/*
 * Runs the drag of a shear. ShearTarget turns the pointer into a permitted end point, ContinueDrag
 * adds the Shift constraint and builds a matrix, and TryShearMatrix puts that matrix to the
 * transform command. They share fAccepted, the last shear the command took, relative to the
 * reference point; the sprite is drawn from it during the drag. StartDrag has to run before
 * ContinueDrag, because it opens the command sequence and resets the start point, the latch and
 * fAccepted.
 */
#include "transform/ShearTracker.h"

#include <cmath>

#include "cmd/command_checker.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "runtime/geometry_ops.h"
#include "runtime/transform_geometry.h"
#include "transform/TransformTrackerSupport.h"

QV_REGISTER_IMPLEMENTATION(ShearTracker, kShearTrackerImpl)

namespace transform {

namespace {
constexpr ZQReal kTol = 1e-8;
ZQReal Length(const ZQPoint& v) {
    if (v.x == 0) return std::fabs(v.y);
    if (v.y == 0) return std::fabs(v.x);
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

// Shortens the drag along its own direction to kShearLengthLimit times `distance`: with a distance
// of 10 and a start at (0, 0), a pointer at (120, 0) becomes (60, 0). A distance of 0 collapses
// the result onto the start, and the length > 0 test keeps the division defined.
ZQPoint LimitShearLength(const ZQPoint& start, const ZQPoint& pointer, ZQReal distance) {
    const ZQPoint v = pointer - start;
    const ZQReal length = Length(v);
    const ZQReal limit = kShearLengthLimit * distance;
    if (length > limit + kTol && length > 0) return {start.x + v.x * limit / length, start.y + v.y * limit / length};
    return pointer;
}

ZQPoint ShearTarget(const ZQPoint& reference, const ZQPoint& start, const ZQPoint& pointer, ZQReal* distance) {
    ZQPoint p = pointer;
    ZQReal d = Geometry::DistanceToLine(start, p, reference);
    // A drag that starts too near the reference point has no shear.
    if (std::hypot(start.x - reference.x, start.y - reference.y) < kShearKeepAway - kTol) {
        if (distance) *distance = 0;
        return start;
    }
    if (d < kShearKeepAway - kTol) {
        ZQPoint t1, t2;
        if (Geometry::CircleTangentLine(reference, kShearKeepAway, start, t1, t2)) {
            // Two tangents leave the start. The one whose line passes nearer the pointer is taken,
            // the second on a tie, and the pointer is projected onto it.
            const ZQReal d1 = Geometry::DistanceToLine(start, t1, p), d2 = Geometry::DistanceToLine(start, t2, p);
            p = Geometry::NearestPointOnLine(start, d1 < d2 - kTol ? t1 : t2, p);
        }
        d = kShearKeepAway;
    }
    if (distance) *distance = d;
    return LimitShearLength(start, p, d);
}

} // namespace transform

ShearTracker::ShearTracker(IZQUnknown* boss) : CTransformTracker(boss) {}

bool16 ShearTracker::BeginTracking(IEvent* event) {
    const bool16 began = CTransformTracker::BeginTracking(event);
    if (began) transform::TakeReferencePoint(*this, fView);
    return began;
}

void ShearTracker::HandleStartDrag(const ZQPoint& where) {
    QV_ASSERT_MSG(!IsDragStarted(), "Restarting a drag!");
    CTransformTracker::HandleStartDrag(where);
}

ICommand* ShearTracker::CreateTransformCommand() {
    ICommand* command = NewTransformCommand();
    if (command) command->SetItemList(GetItemsToTransform(1));
    return command;
}

bool16 ShearTracker::StartDrag(const ZQPoint& where) {
    InitialCommandSequence();
    InterfacePtr<ICommand> command(QueryTransformCommand());
    fShearStart = where;
    fLatched = false;
    fDirection = {0, 0};
    // Shift from the start: the horizontal or the vertical, whichever is nearer.
    if (IsShiftKeyPressed()) fLatched = true;
    fAccepted = Transform::TransformValue{};
    CreateSprite(1);
    fSpriteMatrix = ZQMatrix{};
    ShowSprite(fSpriteMatrix);
    // The command starts as the identity about the reference point.
    TryShearMatrix(ZQMatrix{});
    return 1;
}

bool ShearTracker::TryShearMatrix(const ZQMatrix& m) {
    // Matrices apply from left to right: with r = (100, 50), the relative point (0, 0) goes to
    // (100, 50), is sheared by m and is moved back by r.
    const ZQPoint r = GetReferencePoint();
    // Relative to the reference point (the command applies it about its origin).
    const ZQMatrix relative = ZQMatrix::Translation(r.x, r.y) * m * ZQMatrix::Translation(-r.x, -r.y);
    InterfacePtr<ICommand> command(QueryTransformCommand());
    InterfacePtr<ITransformCmdData> data(command.get(), IID_ITRANSFORMCMDDATA);
    if (!data) return false;
    const Transform::TransformOrigin origin{Transform::PasteboardCoordinates(), r};
    Transform::TransformValue value;
    value.matrix = relative;
    data->Set(Transform::PasteboardCoordinates(), origin, value, 2);
    InterfacePtr<ICommandChecker> checker(command.get(), IID_ICOMMANDCHECKER);
    if (!checker || checker->CheckCommand(0) == kSuccess) {
        fAccepted = value;
        return true;
    }
    // The command still holds the refused value at this point, so the accepted one is put back to
    // keep the command and fAccepted in step.
    data->Set(Transform::PasteboardCoordinates(), origin, fAccepted, 2);
    // A refused shear is no error of the user's.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    return false;
}

void ShearTracker::ContinueDrag(const ZQPoint& where, bool16 constrain) {
    // Each step is computed from the drag's start, not from the previous step, so a live result
    // has to be taken back first or the shears would add up.
    if (IsLive()) RollBackLive();
    const ZQPoint R = GetReferencePoint(), S = fShearStart;
    ZQReal d = 0;
    ZQPoint P = transform::ShearTarget(R, S, where, &d);
    if (!constrain) {
        fLatched = false;
        fDirection = {0, 0};
    } else if (!fLatched) {
        // The first move with Shift records the direction and is not projected itself. A direction
        // of zero, as StartDrag leaves it when Shift is already down, sends later moves to the
        // horizontal or vertical branch.
        fDirection = P - S;
        fLatched = true;
    } else if (std::fabs(fDirection.x) >= 1e-8 || std::fabs(fDirection.y) >= 1e-8) {
        P = Geometry::NearestPointOnRay(S, fDirection, P);
        d = Geometry::DistanceToLine(S, P, R);
    } else {
        const bool horizontal = Geometry::DistanceToRay(S, ZQPoint{1, 0}, P) <=
                                Geometry::DistanceToRay(S, ZQPoint{0, 1}, P) + 1e-8;
        const ZQPoint Q = Geometry::NearestPointOnRay(S, horizontal ? ZQPoint{1, 0} : ZQPoint{0, 1}, where);
        const ZQReal dq = Geometry::DistanceToLine(S, Q, R);
        // The axis point counts only if its line clears the keep-away circle; otherwise P stays as
        // ShearTarget gave it.
        if (dq >= transform::kShearKeepAway - 1e-8) {
            P = Q;
            d = dq;
        }
    }
    P = transform::LimitShearLength(S, P, d);
    // Erased with the matrix it was drawn with, so this comes before fSpriteMatrix changes.
    EraseSprite(fSpriteMatrix);
    ZQMatrix m;
    if (std::fabs(P.x - S.x) >= 1e-8 || std::fabs(P.y - S.y) >= 1e-8)
        m = Geometry::MoveSegmentEndpointMatrix_SlideLine(R, S, P);
    TryShearMatrix(m);
    fMoved = 1;
    // The accepted shear, back on the pasteboard about the reference point.
    fSpriteMatrix = ZQMatrix::Translation(-R.x, -R.y) * fAccepted.matrix * ZQMatrix::Translation(R.x, R.y);
    ShowStep(fSpriteMatrix);
}

bool16 ShearTracker::StopDrag(const ZQPoint&) {
    // The shear ends its sequence even without a move.
    const bool done = FinalCommandSequence();
    DestroySprite(fSpriteMatrix);
    return done ? 1 : 0;
}
