// The geometry of one resize step and the scripting record of a finished
// resize.
#include <cmath>

#include "doc/page_item.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/geometry_ops.h"
#include "session/presentation_mode.h"
#include "session/script_recording.h"
#include "tracking/CRectResizeTracker.h"
#include "tracking/interaction_tunables.h"
#include "widgets/handle_shape.h"
#include "tracking/resize_tracking.h"

namespace {

// Slack for the comparisons below: sizes, distances and signs that differ by less count as equal,
// so rounding noise neither refuses a step nor makes it a flip.
constexpr ZQReal kTol = kZQRealTolerance;
// Touch mode makes a resize whose width and height differ by no more than
// this part of the width square.
constexpr ZQReal kSquareSnap = 0.05000001;
// Bisection against a constraint stops within this distance.
constexpr ZQReal kBisectionDistance = 1.00000001;
// The user-action category resizes are recorded in.
constexpr int32 kUserActionCategory = 11265;

bool TouchModeOn() {
    Utils<ITouchModeUtils> touch;
    return touch && touch->IsTouchModeOn();
}

// A handle dragged past the fixed point gives a rectangle whose right is less than its left. With
// left 10 and right -5 this returns -5 to 10, so the width tests see 15 and not -15.
ZQRect Normalized(const ZQRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

ZQReal Distance(const ZQPoint& a, const ZQPoint& b) {
    const ZQReal dx = a.x - b.x, dy = a.y - b.y;
    if (dx == 0) return std::fabs(dy);
    if (dy == 0) return std::fabs(dx);
    return std::sqrt(dx * dx + dy * dy);
}

// Without the utility or a geometry the minimum is zero by zero, so no step is then refused for
// its size.
ZQPoint MinimumSize(IGeometry* geometry) {
    Utils<IMinimumSizeUtils> minimum;
    return minimum && geometry ? minimum->GetMinimumSize(geometry, 1, 0) : ZQPoint{};
}

// The reference-point position (the scripting order: left top, top centre,
// right top, left centre, centre, right centre, left bottom, bottom centre,
// right bottom) of a rectangle point index; 9 for a point of no index.
int32 PositionOfPointIndex(int32 index) {
    // Read with the order above, this gives the point indices: 0 to 3 are the top, left, bottom
    // and right midpoints, 4 to 7 the left top, right top, right bottom and left bottom corners, 8
    // the centre. Index 6, for example, gives position 8, right bottom.
    static constexpr int32 kPosition[9] = {1, 3, 7, 5, 0, 2, 8, 6, 4};
    return index >= 0 && index <= 8 ? kPosition[index] : 9;
}

// Which of the rectangle's nine points `p` is (-1: none).
int32 PointIndexOf(const ZQRect& r, const ZQPoint& p) {
    // The lowest matching index wins, which matters when a rectangle has no width or height and
    // several of its points coincide.
    for (int32 i = 0; i <= 8; ++i) {
        const ZQPoint q = HandlePoints::GetPoint(r, HandlePoints::IndexToPointIndex(i));
        if (std::fabs(q.x - p.x) < kTol && std::fabs(q.y - p.y) < kTol) return i;
    }
    return -1;
}

uint32 Code(const char (&c)[5]) { return ScriptCode(c); }

// Positions 0 to 8 are written as a named anchor, 9 and 10 as the coordinates of the point. Any
// other position asserts and writes the enumeration value 0.
void ConvertReferencePointToScriptEnum(ScriptRequestData* data, int32 position, const ZQPoint& point) {
    static const char* const kAnchors[9] = {"ANtl", "ANtc", "ANtr", "ANlc", "ANct", "ANrc", "ANbl", "ANbc", "ANbr"};
    const ScriptID around{Code("arnd")};
    if (position == 9 || position == 10) {
        data->SetProperty(around, ScriptData::List({ScriptData::Unit(point.x, 2), ScriptData::Unit(point.y, 2)}));
        return;
    }
    uint32 value = 0;
    if (position >= 0 && position <= 8) {
        const char* a = kAnchors[position];
        // Packs the four letters with the first in the highest byte: "ANtl" becomes 0x414E746C.
        // Going through uchar keeps a signed char from spreading its sign bit over the other
        // letters.
        value = (uint32(uchar(a[0])) << 24) | (uint32(uchar(a[1])) << 16) | (uint32(uchar(a[2])) << 8) | uint32(uchar(a[3]));
    } else {
        QV_ASSERT_FAIL("Bad reference point conversion to scripting");
    }
    data->SetProperty(around, ScriptData::Enumeration(value));
}

} // namespace

// Turns a pasteboard point into the step's matrix. The handle comes back in the coordinates of the
// current space, already moved to where the keys allow it. The fixed point members are set anew on
// each call, also for trial points, so Option pressed or released in mid-drag changes the anchor
// at the next step.
ZQPoint CRectResizeTracker::CalculateTransform(ZQPoint& handle, const ZQPoint& point, ZQMatrix& m) {
    if (fCoordinateSpace == kInner) {
        handle = PasteboardToInner(point);
        fFixedPointInner = IsOptionKeyPressed() ? fResizeRect.GetCenter() : PointOf(fResizeRect, fFixedPointIndex);
        // The pasteboard twin has to follow the inner point: the minimum size clamp in
        // ComputeResizeTransform and the scripting record both read it.
        fFixedPoint = InnerToPasteboard(fFixedPointInner);
        ComputeHandleMoveMatrix(handle, m);
        return handle;
    }
    if (fCoordinateSpace == kPasteboard) {
        fFixedPoint = IsOptionKeyPressed() ? fResizeRect.GetCenter() : PointOf(fResizeRect, fFixedPointIndex);
        handle = point;
        ComputeHandleMoveMatrix(handle, m);
        return handle;
    }
    QV_ASSERT_FAIL("Unknown coordinate space in CalculateTransform");
    m = ZQMatrix{};
    handle = point;
    return point;
}

// Takes the wanted handle position in h, replaces it with the permitted one, and builds the matrix
// that keeps the fixed point a in place while the handle's start b goes to h.
void CRectResizeTracker::ComputeHandleMoveMatrix(ZQPoint& h, ZQMatrix& m) {
    const ZQPoint a = fCoordinateSpace == kInner ? fFixedPointInner : fFixedPoint;
    const ZQPoint b = fCoordinateSpace == kInner ? fHandleStartInner : fHandleStart;
    if (IsCorner(fMovedPointIndex)) {
        if (IsShiftKeyPressed() || IsProportionalResize()) {
            // The ratio is width over height, so (r, -1) and (r, 1) are the directions of the two
            // diagonals. The one nearer the pointer is used, which lets a proportional corner
            // cross over into a flip; a tie goes to the first.
            const ZQReal r = fAspectRatio;
            const ZQReal d1 = Geometry::DistanceToRay(a, ZQPoint{r, -1}, h);
            const ZQReal d2 = Geometry::DistanceToRay(a, ZQPoint{r, 1}, h);
            const ZQPoint diagonal = d1 - kTol <= d2 ? ZQPoint{r, -1} : ZQPoint{r, 1};
            // One candidate keeps the pointer's x, the other its y, and the one farther from the
            // fixed point wins. With a at (0, 0), ratio 2 and the pointer at (100, 30), they are
            // (100, 50) and (60, 30), so the handle goes to (100, 50).
            const ZQPoint withX = Geometry::ProjectPointOnRay(a, diagonal, h, ZQPoint{0, 1});
            const ZQPoint withY = Geometry::ProjectPointOnRay(a, diagonal, h, ZQPoint{1, 0});
            h = Distance(withX, a) > Distance(withY, a) + kTol ? withX : withY;
        }
        m = Geometry::MoveSegmentEndpointMatrix_NoSkewNoRotate(a, b, h);
        return;
    }
    // A side handle moves only along the line through the fixed point and its start. With those at
    // (0, 50) and (100, 50), a pointer at (130, 80) gives (130, 50), a width scale of 1.3; the
    // uniform variant below scales the height by 1.3 too.
    h = Geometry::NearestPointOnLine(a, b, h);
    m = IsShiftKeyPressed() || ItemsKeepProportions(ItemList())
            ? Geometry::MoveSegmentEndpointMatrix_UniformScaleNoSkew(a, b, h)
            : Geometry::MoveSegmentEndpointMatrix_NoSkewNoRotate(a, b, h);
}

bool16 CRectResizeTracker::IsProportionalResize() const {
    // Touch mode would ask the page-item type utilities whether the one
    // item keeps its proportions under a finger; the host's utilities do not
    // answer that, so only the items' own wish counts.
    return ItemsKeepProportions(ItemList());
}

bool16 CRectResizeTracker::ItemsKeepProportions(const UIDList*) const {
    // Neither the items' proportions interface nor the type utilities'
    // question about proportions is offered by the host: no item keeps its
    // proportions.
    return 0;
}

// Adjusts m to constrained dimensions. A result of 0 means that nothing was constrained and m is
// unchanged, not that the step failed, which is why ComputeResizeTransform can ignore it.
bool16 CRectResizeTracker::ComputeResizeMatrix(ZQMatrix& m) {
    if (fCoordinateSpace != kInner) return 0;
    ZQPoint l = m.Transform(fResizeRect.LeftTop());
    ZQPoint r = m.Transform(fResizeRect.RightBottom());
    ZQReal w = r.x - l.x, h = r.y - l.y;
    // The signs are noted before the sizes lose them, so that a corrected edge is put back on the
    // flipped side.
    const bool flipX = w < -kTol, flipY = h < -kTol;
    w = std::fabs(w);
    h = std::fabs(h);
    ZQReal w2 = w, h2 = h;
    if (!ConstrainScaleFactors(w2, h2)) return 0;
    if (std::fabs(w2 - w) >= kTol) {
        // Left handles (1, 4, 7) move the left edge and keep the right one; top and bottom
        // midpoints share the change between both edges. Going from 10..110 to a width of 104
        // gives 8..112. The other handles move the right edge.
        switch (fMovedPointIndex) {
        case 1: case 4: case 7: l.x = flipX ? r.x + w2 : r.x - w2; break;
        case 0: case 2: l.x -= (w2 - w) / 2; r.x = l.x + w2; break;
        default: r.x = flipX ? l.x - w2 : l.x + w2; break;
        }
    }
    // The base ConstrainScaleFactors changes only the width, so this branch serves overrides that
    // change the height.
    if (std::fabs(h2 - h) >= kTol) {
        switch (fMovedPointIndex) {
        case 0: case 4: case 5: l.y = flipY ? r.y + h2 : r.y - h2; break;
        case 1: case 3: l.y -= (h2 - h) / 2; r.y = l.y + h2; break;
        default: r.y = flipY ? l.y - h2 : l.y + h2; break;
        }
    }
    const ZQRect& R = fResizeRect;
    // Three corners and their new places determine the matrix. It maps from the unchanged start
    // rectangle, so steps do not accumulate.
    m = Geometry::MoveTriangleMatrix(ZQPoint{R.left, R.bottom}, R.LeftTop(), ZQPoint{R.right, R.top},
                                     ZQPoint{l.x, r.y}, l, ZQPoint{r.x, l.y});
    return 1;
}

// Expects sizes without sign and returns 1 only if it changed them. The width takes the height:
// 100 by 104 becomes 104 by 104, while 100 by 106 is left alone. The zero tests come first because
// the ratio divides by the width.
bool16 CRectResizeTracker::ConstrainScaleFactors(ZQReal& w, ZQReal& h) {
    if (TouchModeOn() && std::fabs(w) >= kTol && std::fabs(h) >= kTol && std::fabs(1 - h / w) <= kSquareSnap) {
        w = h;
        return 1;
    }
    // Snapping the width and height to other items' needs the smart-guide
    // proposals of the view and the snap-to's dimension gate, which the host
    // does not offer: no dimension snaps.
    return 0;
}

// The result can be inside out after a flip, so callers normalize it. For a single item the step's
// matrix acts in inner coordinates and the item's own matrix then leads to the pasteboard, where
// the constraints are compared.
ZQRect CRectResizeTracker::GetResizedBounds(const ZQMatrix& m) const {
    ZQMatrix full = m;
    if (fSelPageGeometry) {
        if (fCoordinateSpace != kInner)
            QV_ASSERT_FAIL("Wrong coordinate space, fSelPageGeometry should only be defined for one item (inner coordinates)");
        full = m * ItemInnerToPasteboard();
    }
    return full.Transform(fResizeRect);
}

ErrorCode CRectResizeTracker::CheckStrokeBounds(const UIDList* items, const ZQRect& bounds,
                                                IBoundsConstraintCmdData* constraint) const {
    if (!items || items->IsEmpty()) {
        QV_ASSERT_FAIL("itemList is emptry or nil in BoundsUtils::CheckStrokeBounds()");
        return kSuccess;
    }
    // Width and height maxima are gathered separately: items with minimums 10 by 30 and 20 by 5
    // together demand 20 by 30.
    ZQReal mw = 0, mh = 0;
    for (int32 i = 0; i < items->Length(); ++i) {
        InterfacePtr<IGeometry> geometry(items->GetRef(i), IID_IGEOMETRY);
        if (!geometry) continue;
        const ZQPoint size = MinimumSize(geometry.get());
        if (size.x > mw + kTol) mw = size.x;
        if (size.y > mh + kTol) mh = size.y;
    }
    const ZQRect b = Normalized(bounds);
    if (mw - kTol > b.Width() || mh - kTol > b.Height()) return 11266;
    if (!constraint) return kSuccess;
    ZQRect rect;
    UIDRef owner;
    // Only the first item is asked for the constraint, though the minimum size above covers the
    // whole list.
    const int32 kind = constraint->GetConstraint(items->GetRef(0), rect, owner);
    InterfacePtr<ITransform> ownerTransform(owner, IID_ITRANSFORM);
    if (ownerTransform) rect = InnerToPasteboardMatrix(ownerTransform.get()).Transform(rect);
    // Kind 1 demands that the bounds overlap the rectangle, kind 2 that they lie wholly inside it.
    // An unknown kind asserts and lets the step pass.
    switch (kind) {
    case 0: return kSuccess;
    case 1: {
        const ZQRect meet{std::max(b.left, rect.left), std::max(b.top, rect.top), std::min(b.right, rect.right),
                          std::min(b.bottom, rect.bottom)};
        return meet.IsEmpty() ? 11265 : kSuccess;
    }
    case 2: return rect.ContainsRect(b) ? kSuccess : 11267;
    default: QV_ASSERT_FAIL("0"); return kSuccess;
    }
}

// Finds the nearest acceptable step for one whose matrix m was refused. Only success stores
// fHandlePointInner and fResizeMatrix and moves p to the handle's real place. On a late failure q,
// m and p have already been changed, so the caller must not use them as a valid step.
bool16 CRectResizeTracker::ComputeResizeTransform(ZQPoint& q, ZQMatrix& m, ZQPoint& p) {
    if (fCoordinateSpace != kInner || !fSelPageGeometry) return 0;
    const ZQPoint minimum = MinimumSize(fSelPageGeometry);
    const ZQReal mw = minimum.x, mh = minimum.y;
    const ZQRect failed = Normalized(GetResizedBounds(m));
    InterfacePtr<IBoundsConstraintCmdData> constraint(fResizeCommand, IID_IBOUNDSCONSTRAINTCMDDATA);
    const UIDList* items = ItemList();
    if (failed.Width() >= mw - kTol && failed.Height() >= mh - kTol) {
        // The constraint refused it: halve the way between the last valid
        // point and this one until they are close.
        ZQPoint good = fLastValidPoint;
        // The loop keeps good on the accepted side and p on the refused one. A gap of 100 falls
        // below the limit after seven halvings; the guard ends the loop even if the distance never
        // shrinks.
        for (int guard = 0; Distance(p, good) > kBisectionDistance && guard < 64; ++guard) {
            const ZQPoint c{(good.x + p.x) / 2, (good.y + p.y) / 2};
            ZQMatrix cm;
            ZQPoint cq;
            CalculateTransform(cq, c, cm);
            ComputeResizeMatrix(cm);
            if (CheckStrokeBounds(items, GetResizedBounds(cm), constraint.get()) == kSuccess) good = c;
            else p = c;
        }
        p = good;
    } else {
        // Too small: the handle goes to the minimum size from the fixed
        // point, on the side where the pointer is. With Shift the other
        // axis follows in proportion to the clamped one, and the height is
        // then tested as it follows (it may still be too low).
        const ZQPoint f = fFixedPoint;
        ZQReal height = failed.Height();
        if (failed.Width() < mw - kTol) {
            // With the fixed point at 100 and a minimum of 10, a pointer at 103 gives 110 and one
            // at 98 gives 90. A pointer level with the fixed point counts as left of it.
            p.x = p.x - kTol > f.x ? f.x + mw : f.x - mw;
            if (IsShiftKeyPressed()) {
                p.y = p.y - kTol > f.y ? f.y + mw / fAspectRatio : f.y - mw / fAspectRatio;
                // The failed height no longer applies once the width is clamped. With a minimum of
                // 10 by 8 and ratio 2, the height becomes 5, so the next test raises it to 8 and
                // the width to 16.
                height = mw / fAspectRatio;
            }
        }
        if (height < mh - kTol) {
            p.y = p.y - kTol > f.y ? f.y + mh : f.y - mh;
            if (IsShiftKeyPressed()) p.x = p.x - kTol > f.x ? f.x + mh * fAspectRatio : f.x - mh * fAspectRatio;
        }
    }
    CalculateTransform(q, p, m);
    ComputeResizeMatrix(m);
    // The clamped size can still break the bounds constraint, so the final step is checked again.
    if (CheckStrokeBounds(items, GetResizedBounds(m), constraint.get()) != kSuccess) return 0;
    fHandlePointInner = q;
    fResizeMatrix = m;
    p = InnerToPasteboard(q);
    return 1;
}

// A half turn is the same as a flip on both axes, so a negative cosine negates both scales: 1 and
// 1 become -1 and -1. A scale near zero is passed on as it is, since it has no direction.
void CRectResizeTracker::GetFlipFactors(const ZQMatrix& m, ZQReal& fx, ZQReal& fy) {
    const Geometry::TransformValues v = Geometry::GetTransformValues(m);
    if (v.skewSlope != 0 || v.sinTheta != 0) QV_ASSERT_FAIL("skewslope == 0 && sintheta == 0");
    fx = v.xScale;
    fy = v.yScale;
    if (v.cosTheta < -kTol) {
        fx = -fx;
        fy = -fy;
    }
    if (std::fabs(fx) >= kTol) fx = fx > 0 ? 1 : -1;
    if (std::fabs(fy) >= kTol) fy = fy > 0 ? 1 : -1;
}

// Records a flip, if there was one, and then the resize. The sizes recorded below carry no sign,
// so the direction is found only in the flip event. It reads the last step's matrix, fixed point
// and keys, which must still be in place.
void CRectResizeTracker::RecordResize() {
    RecordAutomationContext context(kUserActionCategory);
    std::shared_ptr<ScriptRequestData> data = AutomationContext::CreateNewScriptRequestData();
    if (!context.ShouldRecord() || !data) return;

    ZQReal fx = 0, fy = 0;
    GetFlipFactors(fResizeMatrix, fx, fy);
    const bool flipX = fx < -kTol, flipY = fy < -kTol;
    if (flipX || flipY) {
        data->SetEventID(ScriptID{11349});
        const ZQPoint anchor = fCoordinateSpace == kInner ? fFixedPointInner : fFixedPoint;
        // The anchor is looked up by its coordinates, so an Option resize finds the centre. If no
        // point matches, position 9 makes the record carry coordinates instead.
        const int32 position = PositionOfPointIndex(PointIndexOf(fResizeRect, anchor));
        ConvertReferencePointToScriptEnum(data.get(), position, fFixedPointInner);
        data->SetProperty(ScriptID{Code("givn")},
                          ScriptData::Enumeration(flipX && flipY ? Code("both") : flipX ? Code("horz") : Code("vert")));
        context.AddEventAtom({{2}, data});
    }

    const int32 anchorIndex = IsOptionKeyPressed() ? 8 : fFixedPointIndex;
    const int32 position = PositionOfPointIndex(anchorIndex);
    bool width = false, height = false;
    auto byIndex = [&](int32 index) {
        if (index == 0 || index == 2) height = true;
        else if (index == 1 || index == 3) width = true;
        else if (IsCorner(index)) width = height = true;
    };
    // The anchor lies opposite the handle and so names the same axes: a top or bottom midpoint
    // means height, a side midpoint width, a corner both. The centre names none, so there the
    // moved handle decides.
    if (IsCorner(anchorIndex) || (anchorIndex >= 0 && anchorIndex <= 3)) byIndex(anchorIndex);
    else if (anchorIndex == 8) byIndex(fMovedPointIndex);
    else QV_ASSERT_FAIL("CRectResizeTracker::RecordResize, unexpected anchor point.");
    if (!width && !height) height = true;

    const ZQRect n = Normalized(fResizeMatrix.Transform(fResizeRect));
    Transform::ResizeValue value;
    value.space = Transform::InnerCoordinates();
    const bool proportional = IsShiftKeyPressed() || IsProportionalResize();
    auto setFlags = [&](std::initializer_list<uint32_t> flags) {
        int i = 0;
        for (uint32_t f : flags) value.flags[i++] = f;
    };
    if (!proportional) {
        if (width && height) setFlags({0, 0, 0, 0, 1}), value.value1 = n.Width(), value.value2 = n.Height();
        else if (width) setFlags({0, 0, 0, 1, 1}), value.value1 = n.Width();
        else setFlags({0, 0, 1, 0, 1}), value.value2 = n.Height();
    } else {
        // A proportional corner records scale factors, not sizes: a width going from 100 to 150 is
        // written as 1.5, where the free resize above writes 150.
        if (width && height)
            setFlags({2, 0, 0, 0, 1}), value.value1 = n.Width() / fResizeRect.Width(),
                                      value.value2 = n.Height() / fResizeRect.Height();
        else if (width) setFlags({0, 1, 0, 1, 1}), value.value1 = n.Width();
        else setFlags({0, 1, 1, 0, 1}), value.value2 = n.Height();
    }
    AutomationContext::RecordResize(context, Transform::CoordinateSpace{fCoordinateSpace, fSpaceMatrix}, position,
                                    fFixedPoint, value);
    const UIDList* items = ItemList();
    if (items) context.SetDataBase(items->GetDataBase());
    AutomationContext::RecordUserEvent(context);
}
