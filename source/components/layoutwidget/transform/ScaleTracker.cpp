/*
 * Scales page items by dragging, with a sprite as preview and a transform command that tests and
 * applies the factors. BeginTracking decides between the tool and a handle and sets the reference
 * and start points, and StartDrag resets the factors and shows the sprite. Each ContinueDrag finds
 * the fixed point, has ComputeScaleFactors try new factors on the command, and redraws. fSx and
 * fSy hold the last accepted factors, from which the sprite's matrix is built. StopDrag runs the
 * final command sequence only if a step got through.
 */
#include "transform/ScaleTracker.h"

#include <cmath>

#include "cmd/command_checker.h"
#include "doc/doc_utils.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "tracking/resize_tracking.h"
#include "transform/TransformTrackerSupport.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"

QV_REGISTER_IMPLEMENTATION(ScaleTracker, kScaleTrackerImpl)

namespace {

// The point of a rectangle a handle point index names.
ZQPoint PointOf(const ZQRect& r, int32 index) {
    switch (index) {
    case HandlePoints::kTopMiddle: return {(r.left + r.right) / 2, r.top};
    case HandlePoints::kLeftMiddle: return {r.left, (r.top + r.bottom) / 2};
    case HandlePoints::kBottomMiddle: return {(r.left + r.right) / 2, r.bottom};
    case HandlePoints::kRightMiddle: return {r.right, (r.top + r.bottom) / 2};
    case HandlePoints::kLeftTop: return r.LeftTop();
    case HandlePoints::kRightTop: return {r.right, r.top};
    case HandlePoints::kRightBottom: return r.RightBottom();
    case HandlePoints::kLeftBottom: return {r.left, r.bottom};
    // Any other index, negative ones included, gives the centre.
    default: return r.GetCenter();
    }
}

// Sides (0-3) and corners (4-7) each lie two apart from their opposite, so 4 pairs with 6; the
// centre is its own opposite.
int32 OppositePointIndex(int32 index) {
    switch (index) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 0;
    case 3: return 1;
    case 4: return 6;
    case 5: return 7;
    case 6: return 4;
    case 7: return 5;
    default: return 8;
    }
}

// The handle point index of a reference position (0-8, left top to right
// bottom, row by row) and back.
constexpr int32 kPointOfPosition[9] = {4, 0, 5, 1, 8, 3, 7, 2, 6};
// Searches the table backwards: right bottom, index 6, is position 8. An unknown index gives 4,
// the centre position.
int32 PositionOfPointIndex(int32 index) {
    for (int32 p = 0; p < 9; ++p)
        if (kPointOfPosition[p] == index) return p;
    return 4;
}

} // namespace

ScaleTracker::ScaleTracker(IZQUnknown* boss) : CTransformTracker(boss) {}

// The pointer is borrowed; callers must not release it.
IResizeTrackerData* ScaleTracker::ResizeData() const {
    InterfacePtr<IResizeTrackerData> data(const_cast<ScaleTracker*>(this), IID_IRESIZETRACKERDATA);
    return data.get();  // the boss keeps it
}

int32 ScaleTracker::HandlePointIndex() const {
    IResizeTrackerData* data = ResizeData();
    return data ? data->GetHandle().point : -1;
}

bool ScaleTracker::HasResizeData() const {
    IResizeTrackerData* data = ResizeData();
    const UIDList* items = data ? data->GetItemList() : nullptr;
    return items && !items->IsEmpty() && data->GetHandle().point >= 0 && data->GetHandle().point <= 8;
}

// In resize mode the list is copied at the first request and reused until BeginTracking clears the
// flag, so the items stay the same throughout a drag; `original` plays no part there. ResizeData()
// is not tested because HasResizeData already found it when the mode was set.
const UIDList& ScaleTracker::GetItemsToTransform(bool16 original) {
    if (fResizeMode) {
        if (!fResizeItemsTaken) {
            fResizeItems = *ResizeData()->GetItemList();
            fResizeItemsTaken = true;
        }
        return fResizeItems;
    }
    return CTransformTracker::GetItemsToTransform(original);
}

// From a handle, Option moves the fixed point to the centre instead, so such a drag does not
// duplicate.
bool16 ScaleTracker::IsDuplicating() const { return fResizeMode ? 0 : CTransformTracker::IsDuplicating(); }

bool16 ScaleTracker::BeginTracking(IEvent* event) {
    // Both flags are settled before the base call, so that any override it reaches already answers
    // for this drag.
    fResizeMode = HasResizeData();
    fResizeItemsTaken = false;
    const bool16 began = CTransformTracker::BeginTracking(event);
    if (!began) return 0;
    if (!fResizeMode) {
        transform::TakeReferencePoint(*this, fView);
        return 1;
    }
    // From the handle: the handle's own point is where the drag starts.
    const ZQPoint fixed = ComputeFixedPoint();
    // ComputeFixedPoint has to come first: it sets the reference position and fHandlePoint used
    // here. Starting at the handle, not at the press, keeps a press slightly off the handle from
    // skewing the factors.
    SetReferencePoint(fixed, GetReferencePosition());
    SetStartPoint(fHandlePoint);
    return 1;
}

// Besides returning the point, in resize mode this updates the reference position and
// fHandlePoint. Option is read at each call, so pressing it during the drag switches to the
// centre.
ZQPoint ScaleTracker::ComputeFixedPoint() {
    if (!fResizeMode) return GetReferencePoint();
    const int32 h = HandlePointIndex();
    const int32 fixedIndex = IsOptionAltKeyPressed() ? HandlePoints::kCenter : OppositePointIndex(h);
    SetReferencePosition(PositionOfPointIndex(fixedIndex));
    const UIDList& items = GetItemsToTransform(1);
    Utils<IBoundsUtils> bounds;
    if (!bounds || items.IsEmpty()) return GetReferencePoint();
    // One item is measured in its own space and then mapped, so for a rotated item the points lie
    // on its real corners, not on those of an upright box. With handle 6 on a box from (0, 0) to
    // (100, 50), the handle point is (100, 50) and the fixed point (0, 0).
    if (items.Length() == 1) {
        InterfacePtr<ITransform> item(items.GetRef(0), IID_ITRANSFORM);
        const ZQRect inner = bounds->GetBounds(items.GetRef(0), kInnerSpace, ZQMatrix{}, 1);
        const ZQMatrix toPasteboard = item ? InnerToPasteboardMatrix(item.get()) : ZQMatrix{};
        fHandlePoint = toPasteboard.Transform(PointOf(inner, h));
        return toPasteboard.Transform(PointOf(inner, fixedIndex));
    }
    const ZQRect box = bounds->GetBounds(items, kPasteboardSpace, ZQMatrix{}, 1);
    fHandlePoint = PointOf(box, h);
    return PointOf(box, fixedIndex);
}

ICommand* ScaleTracker::CreateTransformCommand() {
    ICommand* command = NewTransformCommand();
    if (!command) return nullptr;
    const UIDList& items = GetItemsToTransform(1);
    command->SetItemList(items);
    // The identity stays for several items, or for one without a transform, which then scale along
    // the pasteboard's axes.
    fFrame = fParent = ZQMatrix{};
    Transform::CoordinateSpace space = Transform::PasteboardCoordinates();
    // One item scales along its own axes.
    if (items.Length() == 1) {
        if (InterfacePtr<ITransform> item(items.GetRef(0), IID_ITRANSFORM); item) {
            space = Transform::InnerCoordinates();
            fFrame = InnerToPasteboardMatrix(item.get());
            fParent = InnerToParentMatrix(item.get());
        }
    }
    fFrameInverse = fFrame.Inverse();
    InterfacePtr<ITransformCmdData> data(command, IID_ITRANSFORMCMDDATA);
    if (data)
        data->Set(space, Transform::TransformOrigin{Transform::PasteboardCoordinates(), GetReferencePoint()},
                  Transform::TransformValue{}, 2);
    return command;
}

bool16 ScaleTracker::StartDrag(const ZQPoint&) {
    InitialCommandSequence();
    InterfacePtr<ICommand> command(QueryTransformCommand());
    fSpriteMatrix = ZQMatrix{};
    fSx = fSy = 1.0;
    CreateSprite(1);
    ShowSprite(fSpriteMatrix);
    const UIDList& items = GetItemsToTransform(1);
    QV_ASSERT_MSG(items.Length() > 0, "itemList.Length() > 0");
    Utils<IBoundsUtils> bounds;
    fItemsBounds = bounds && !items.IsEmpty() ? bounds->GetBounds(items, kPasteboardSpace, ZQMatrix{}, 0) : ZQRect{};
    return 1;
}

void ScaleTracker::ComputeScaleFactors(const ZQPoint& point, bool16 constrain, const ZQPoint& fixed) {
    transform::ScaleFactorInput in;
    in.pointer = point;
    in.start = GetStartPoint();
    in.fixed = fixed;
    in.frame = fFrame;
    // Without a view, one pasteboard unit counts as one window pixel.
    in.toWindow = fView ? fView->GetContentToWindowMatrix() : ZQMatrix{};
    in.constrain = constrain != 0;
    in.resizeData = fResizeMode;
    in.pathPoints = IsPathPointsTransformation() != 0;
    const TrackerModifiers& keys = GetDragState().now;
    in.modifiers = (keys.command ? 1u : 0u) | (keys.shift ? 2u : 0u);
    const UIDList& items = GetItemsToTransform(1);
    if (items.Length() == 1) {
        Utils<IMinimumSizeUtils> minimum;
        InterfacePtr<IGeometry> geometry(items.GetRef(0), IID_IGEOMETRY);
        Utils<IBoundsUtils> bounds;
        // If one of these is missing, smallestSize stays empty and no size limit applies.
        if (minimum && geometry && bounds) {
            in.smallestSize = minimum->GetMinimumSize(geometry.get(), 1, 0);
            const ZQRect box = bounds->GetBounds(items.GetRef(0), kInnerSpace, ZQMatrix{}, 1);
            in.itemsSize = {box.Width(), box.Height()};
        }
    }
    const transform::ScaleFactors factors = transform::ComputeScaleFactorsFor(in);

    InterfacePtr<ICommand> command(QueryTransformCommand());
    InterfacePtr<ITransformCmdData> data(command.get(), IID_ITRANSFORMCMDDATA);
    if (!data) return;
    // From a handle the fixed point may change with Option.
    if (fResizeMode)
        data->Set(data->GetCoordinateSpace(), Transform::TransformOrigin{Transform::PasteboardCoordinates(), fixed},
                  data->GetValue(), data->GetMode());
    // The value goes in before the check, since CheckCommand judges the command as it stands. A
    // command without a checker counts as accepting.
    SetCommandValue(ZQMatrix::Scaling(factors.sx, factors.sy));
    InterfacePtr<ICommandChecker> checker(command.get(), IID_ICOMMANDCHECKER);
    if (!checker || checker->CheckCommand(0) == kSuccess) {
        fSx = factors.sx;
        fSy = factors.sy;
        return;
    }
    // Refused factors are no error of the user's; the last accepted stay.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    // Brings the command back in line with fSx and fSy. As the error is cleared too, ContinueDrag
    // goes on and redraws with the old factors.
    SetCommandValue(ZQMatrix::Scaling(fSx, fSy));
}

void ScaleTracker::ContinueDrag(const ZQPoint& where, bool16 constrain) {
    // A live step must be undone before ComputeFixedPoint measures the items, or the box would
    // already include the previous scaling.
    if (IsLive()) RollBackLive();
    const ZQPoint fixed = ComputeFixedPoint();
    if (fResizeMode) SetReferencePoint(fixed, GetReferencePosition());
    ComputeScaleFactors(where, constrain, fixed);
    // Erased with the matrix it was drawn with, so this has to precede the new value of
    // fSpriteMatrix.
    EraseSprite(fSpriteMatrix);
    // On an error the former outline is put back and fMoved is left alone, so this step alone does
    // not lead StopDrag to commit.
    if (ErrorUtils::ZQGetGlobalErrorCode() != kSuccess) {
        ShowSprite(fSpriteMatrix);
        return;
    }
    fMoved = 1;
    const ZQPoint f = fFrameInverse.Transform(fixed);
    // Matrices apply from left to right. With f.x = 10 and fSx = 2, x = 15 goes to 5, then 10,
    // then 20, while x = 10 stays put.
    const ZQMatrix inFrame = ZQMatrix::Translation(-f.x, -f.y) * ZQMatrix::Scaling(fSx, fSy) * ZQMatrix::Translation(f.x, f.y);
    // From pasteboard to frame, scale there, and back, so a rotated item is scaled along its own
    // axes.
    fSpriteMatrix = fFrameInverse * inFrame * fFrame;
    ShowStep(fSpriteMatrix);
}

bool16 ScaleTracker::StopDrag(const ZQPoint&) {
    // A press without an accepted step skips the final sequence and returns 0; the sprite is
    // destroyed either way.
    const bool done = fMoved ? FinalCommandSequence() : false;
    DestroySprite(fSpriteMatrix);
    return done ? 1 : 0;
}
