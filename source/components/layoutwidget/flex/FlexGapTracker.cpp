/*
 * Drives the drag of one inset or gap of a flex container and lays the container out anew as the
 * pointer moves. StartDrag checks the container, records its settings and start value, finds the
 * pressed gap and brings up the feedback. ContinueDrag derives a value from the pointer,
 * ApplyFlexValue writes it inside a command sequence, and the resulting strip goes into the path
 * the sprite draws. StopDrag commits that sequence and AbortTracking drops it. The read-out lives
 * in session data, so both of them and the destructor go through EndFeedback to reset it.
 */
#include "flex/FlexGapTracker.h"

#include <algorithm>
#include <vector>

#include "cmd/command_data.h"
#include "doc/page_item.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/interaction_tunables.h"
#include "tracking/live_edit_feedback.h"
#include "tracking/resize_tracking.h"
#include "widgets/control_view.h"
#include "widgets/widget_utils.h"

QV_REGISTER_IMPLEMENTATION(FlexGapTracker, kFlexGapTrackerImpl)

namespace {

// The live-edit feedback kinds and cursors of a value that runs across the
// screen and of one that runs up and down it.
constexpr int32 kHorizontalFeedbackKind = 9;
constexpr int32 kVerticalFeedbackKind = 10;
constexpr int32 kHorizontalCursor = 278;
constexpr int32 kVerticalCursor = 277;
// The sprite's draw flags.
constexpr uint32_t kFlexSpriteFlags = 388;

// The bounding box of `r` (inner coordinates) under `m`.
ZQRect MappedBox(const ZQRect& r, const ZQMatrix& m) { return m.Transform(r); }

ZQMatrix InnerToPasteboard(const UIDRef& item) {
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    return InnerToPasteboardMatrix(transform.get());
}

InterfacePtr<IGapHoverData> GapData() { return InterfacePtr<IGapHoverData>(GetExecutionContextSession(), IID_IGAPHOVERDATA); }

} // namespace

// Empty when an interface is missing. Children with an empty rectangle are left out, so a gap's
// index can't be taken for a child's index.
std::vector<FlexGapRecord> FlexContainerGaps(const UIDRef& container) {
    std::vector<FlexGapRecord> gaps;
    InterfacePtr<IFlexSettings> settings(container, IID_IFLEXSETTINGS);
    InterfacePtr<IGeometry> geometry(container, IID_IGEOMETRY);
    InterfacePtr<IHierarchy> hierarchy(container, IID_IHIERARCHY);
    Utils<IFlexUtils> flex;
    if (!settings || !geometry || !hierarchy || !flex) return gaps;
    const FlexSettingsRecord record = settings->GetFlexSettings();
    std::vector<ZQRect> children;
    for (int32 c = 0; c < hierarchy->GetChildCount(); ++c) {
        InterfacePtr<IHierarchy> child(hierarchy->QueryChild(c));
        const ZQRect rect = child ? flex->GetChildRect(child.get()) : ZQRect{};
        if (!rect.IsEmpty()) children.push_back(rect);
    }
    flex->GetGaps(geometry->GetPathBoundingBox(), record, record.direction <= 1, children, &gaps);
    return gaps;
}

FlexGapTracker::FlexGapTracker(IZQUnknown* boss) : CLayoutTracker(boss) {
    UseFeedback(std::make_unique<SpriteFeedback>(*this, kFlexSpriteFlags));
}

FlexGapTracker::~FlexGapTracker() { EndFeedback(); }

bool16 FlexGapTracker::StartDrag(const ZQPoint& where) {
    InterfacePtr<IUIDData> item(this, IID_IUIDDATA);
    InterfacePtr<IIntData> target(this, IID_IINTDATA);
    if (item) fItem = item->GetRef();
    if (target) fTarget = target->GetInt();
    if (!fItem.GetDataBase() || fItem.GetUID() == kInvalidUID) return 0;
    // Without geometry nothing can be measured, and nothing is applied.
    InterfacePtr<IGeometry> geometry(fItem, IID_IGEOMETRY);
    InterfacePtr<IFlexSettings> settings(fItem, IID_IFLEXSETTINGS);
    if (!geometry || !settings || !settings->IsContainer()) return 0;
    const ZQMatrix m = InnerToPasteboard(fItem);
    fPasteboardToInner = m.Inverse();
    const ZQPoint p0 = m.Transform(ZQPoint{0, 0}), p1 = m.Transform(ZQPoint{1, 0});
    fHorizontalOnScreen = IsHorizontalTarget();
    // In a container turned by 90 degrees the x axis maps to (0, 1), and 1 > 0 flips the flag: a
    // left inset then reads as vertical. The drag itself still measures along the inner axis.
    if (std::abs(p1.y - p0.y) > std::abs(p1.x - p0.x)) fHorizontalOnScreen = !fHorizontalOnScreen;
    fRecord = settings->GetFlexSettings();
    fStartValue = fNewValue = qvh::flex::ValueOfTarget(fRecord, fTarget);
    // The gap pressed: the one of the target's kind under the press.
    if (fTarget == 4 || fTarget == 5) {
        const std::vector<FlexGapRecord> gaps = FlexContainerGaps(fItem);
        const ZQPoint inner = fPasteboardToInner.Transform(where);
        Utils<IFlexUtils> flex;
        // The first hit wins, as a set fGap ends the loop. Edge gaps are skipped, and a nonzero
        // direction belongs to target 4. With no hit fGap stays -1: the strip is then empty, but
        // the value can still be dragged.
        for (size_t g = 0; flex && g < gaps.size() && fGap < 0; ++g)
            if (!gaps[g].edge && (gaps[g].direction != 0) == (fTarget == 4) &&
                flex->HitTestGap(inner, gaps[g], gaps[g].direction, 12.0, 3.0))
                fGap = static_cast<int32>(g);
    }
    // The path has to be stored before Show, because the sprite takes its strip from it.
    StoreFeedbackPath(ComputeTargetRect(fStartValue));
    Feedback().Show(nullptr);
    Utils<ITrackingFeedbackUtils> feedback;
    if (feedback) feedback->BeginTracking(fHorizontalOnScreen ? kHorizontalFeedbackKind : kVerticalFeedbackKind);
    fFeedbackBegun = true;
    ShowValue(fStartValue);
    if (InterfacePtr<IGapHoverData> data = GapData(); data) {
        data->SetReadoutHorizontal(fHorizontalOnScreen);
        data->ShowReadout(1);
    }
    SetTrackingCursor(fHorizontalOnScreen ? kHorizontalCursor : kVerticalCursor);
    return 1;
}

void FlexGapTracker::DragStarted() {
    if (InterfacePtr<IGapHoverData> data = GapData(); data) data->SetDragLive(1);
    if (fView) fView->InvalidateRect(nullptr);
}

void FlexGapTracker::ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) {
    if (!IsDragStarted() || !mouseDidMove) return;
    // Both points go through the matrix taken at the press, and the change counts from the press
    // and not from the last move, so rounding does not add up over a long drag.
    const ZQPoint s = fPasteboardToInner.Transform(GetDragState().pressPasteboard);
    const ZQPoint c = fPasteboardToInner.Transform(where);
    ZQReal delta = IsHorizontalTarget() ? c.x - s.x : c.y - s.y;
    // The right and bottom strips widen towards the centre.
    if (fTarget == 1 || fTarget == 3) delta = -delta;
    // With a right inset of 10 and the pointer going from inner x 95 to 90, the change of -5 is
    // turned into 5 and gives 15. Going 12 the other way gives -2, which becomes 0.
    fNewValue = fStartValue + delta;
    if (fNewValue < -kZQRealTolerance) fNewValue = 0;
    ApplyFlexValue(fNewValue);
    ShowValue(fNewValue);
    SetTrackingCursor(fHorizontalOnScreen ? kHorizontalCursor : kVerticalCursor);
}

bool16 FlexGapTracker::StopDrag(const ZQPoint&) {
    EndFeedback();
    // The sequence is open only if a move has applied a value, so a mere press has nothing to
    // commit and answers 1. A failed commit answers 0.
    if (IsDragStarted() && fSequence.IsOpen()) return fSequence.Commit() == kSuccess ? 1 : 0;
    fSequence.Abort();
    return 1;
}

void FlexGapTracker::AbortTracking(IEvent* event) {
    // The moves are undone before EndFeedback invalidates the view, so the repaint finds the
    // container as it was at the press.
    fSequence.Abort();
    EndFeedback();
    CLayoutTracker::AbortTracking(event);
}

void FlexGapTracker::ApplyFlexValue(ZQReal value) {
    if (!fItem.GetDataBase()) return;
    // The old strip is erased while the stored path still describes it; the path is replaced only
    // after a successful apply.
    Feedback().Erase();
    // The settings are applied over the last move's, in the one sequence
    // the press opened: the layout depends on the settings alone, so the
    // result is the press's state with this value, without undoing the
    // last move's child moves only to make most of them again.
    if (!fSequence.IsOpen() && !fSequence.Open()) return;
    // Starts from the settings read at the press, so what is not being dragged keeps its value
    // from then, whatever earlier moves applied.
    FlexSettingsRecord copy = fRecord;
    Utils<IFlexUtils> flex;
    InterfacePtr<IGapHoverData> data = GapData();
    // Either the container's own settings or the session's switch is enough. Dragging the left
    // inset to 12 then makes all four 12; the gap targets are unaffected.
    const bool together = (flex && flex->InsetsChangeTogether(fRecord)) || (data && data->InsetsChangeTogether());
    if (fTarget >= 0 && fTarget <= 3 && together) {
        copy.topInset = copy.rightInset = copy.bottomInset = copy.leftInset = value;
    } else {
        switch (fTarget) {
            case 0: copy.leftInset = value; break;
            case 1: copy.rightInset = value; break;
            case 2: copy.topInset = value; break;
            case 3: copy.bottomInset = value; break;
            case 4: copy.horizontalGap = value; break;
            case 5: copy.verticalGap = value; break;
            default: break;
        }
    }
    Utils<IFlexApplyUtils> apply;
    if (apply && apply->ApplyFlexSettings(fItem, copy) == kSuccess) {
        // Measured after the apply, since a gap's box depends on where the children now lie.
        StoreFeedbackPath(ComputeTargetRect(value));
        Feedback().Refresh();
    }
}

ZQRect FlexGapTracker::ComputeTargetRect(ZQReal value) const {
    InterfacePtr<IGeometry> geometry(fItem, IID_IGEOMETRY);
    if (!geometry) return {};
    const ZQRect b = geometry->GetPathBoundingBox();
    ZQRect strip;
    // For a box from x 0 to 200 and a value of 12, the left strip is 0 to 12 and the right one 188
    // to 200. The gap targets ignore `value`.
    switch (fTarget) {
        case 0: strip = {b.left, b.top, b.left + value, b.bottom}; break;
        case 1: strip = {b.right - value, b.top, b.right, b.bottom}; break;
        case 2: strip = {b.left, b.top, b.right, b.top + value}; break;
        case 3: strip = {b.left, b.bottom - value, b.right, b.bottom}; break;
        case 4:
        case 5: {
            const std::vector<FlexGapRecord> gaps = FlexContainerGaps(fItem);
            // The gaps are listed anew on each call, so the index found at the press is checked
            // against the present list; out of range gives an empty box.
            if (fGap < 0 || fGap >= static_cast<int32>(gaps.size())) return {};
            strip = gaps[fGap].rect;
            break;
        }
        default: return {};
    }
    return MappedBox(strip, InnerToPasteboard(fItem));
}

void FlexGapTracker::StoreFeedbackPath(const ZQRect& rect) {
    InterfacePtr<IPathGeometry> path(this, IID_IPATHGEOMETRY);
    if (!path) return;
    // Two opposite corners stand for the whole rectangle. FlexGapTrackerSprite reads points 0 and
    // 1 back as left top and right bottom, so their order matters.
    ZQPathPoint lt{{rect.left, rect.top}, {rect.left, rect.top}, {rect.left, rect.top}, 2};
    ZQPathPoint rb{{rect.right, rect.bottom}, {rect.right, rect.bottom}, {rect.right, rect.bottom}, 2};
    path->SetPaths({{lt, rb}}, {1});
}

void FlexGapTracker::ShowValue(ZQReal value) {
    InterfacePtr<IGapHoverData> data = GapData();
    Utils<IWidgetUtils> widgets;
    if (!data || !widgets) return;
    ZQString text;
    widgets->FormatMeasurement(value, fHorizontalOnScreen, &text);
    data->SetReadoutText(text);
}

void FlexGapTracker::SetTrackingCursor(int32 cursor) {
    Utils<ITrackingFeedbackUtils> feedback;
    if (feedback) feedback->AdjustCursor(cursor);
    ChangeModalCursor(cursor);
}

void FlexGapTracker::EndFeedback() {
    // The flag is set once StartDrag has got past its refusals and cleared here, so a refused
    // press resets nothing and a second call, such as the destructor's after StopDrag, does
    // nothing.
    if (!fFeedbackBegun) return;
    fFeedbackBegun = false;
    if (InterfacePtr<IGapHoverData> data = GapData(); data) {
        data->SetDragLive(0);
        data->ShowReadout(0);
        data->SetReadoutText(ZQString());
    }
    Utils<ITrackingFeedbackUtils> feedback;
    if (feedback) feedback->EndTracking();
    if (fView) fView->InvalidateRect(nullptr);
}
