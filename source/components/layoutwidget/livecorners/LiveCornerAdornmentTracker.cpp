/*
 * Turns a press on a corner diamond into either a live radius drag or a click that changes the
 * corner effect. StartDrag notes the corner and chooses where feedback goes, DragStarted opens the
 * undo sequence and shows the sprite, and ContinueDrag and StopDrag feed pointer positions to
 * Step, which edits the items. Each step reads the radius back from the first item and adds the
 * movement since fLastPoint, so the document itself holds the running value. StopDrag commits the
 * sequence and AbortTracking drops it.
 */
#include "livecorners/LiveCornerAdornmentTracker.h"

#include <algorithm>
#include <cmath>

#include "cmd/command_data.h"
#include "doc/corners.h"
#include "doc/graphic_attributes.h"
#include "doc/page_item.h"
#include "livecorners/UseSessionTrackingFeedback.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILiveShapeData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "session/service_registry.h"
#include "tracking/interaction_tunables.h"
#include "tracking/resize_tracking.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(CLiveCornerAdornmentTracker, kLiveCornerAdornmentTrackerImpl)

namespace {

// The live-edit feedback kind of a live-corner edit, and its cursor.
constexpr int32 kLiveCornerFeedbackKind = 8;
constexpr int32 kLiveCornerCursor = 271;
// The corner effect that leads the list when it is there.
constexpr int32 kLeadingCornerEffect = 23061;
// The corners whose drag runs the other way.
bool DragsReversed(int32 cornerValue) {
    return cornerValue == kCornerValueBase + 2 || cornerValue == kCornerValueBase + 3;
}

// The movement of the pointer from `last` to `now` that grows a radius,
// by the item's drag direction; 0 (reported) for a direction not known.
ZQReal DeltaAlong(int32 direction, const ZQPoint& last, const ZQPoint& now) {
    // Directions 0 and 1 grow the radius as x or y falls, 3 and 4 as x or y rises. With direction
    // 0, going from x 100 to x 94 gives 6.
    switch (direction) {
        case 0: return last.x - now.x;
        case 1: return last.y - now.y;
        case 3: return now.x - last.x;
        case 4: return now.y - last.y;
        default: QV_ASSERT_FAIL("Unhandled direction found"); return 0;
    }
}

} // namespace

CLiveCornerAdornmentTracker::CLiveCornerAdornmentTracker(IZQUnknown* boss) : CLayoutTracker(boss) {
    UseFeedback(std::make_unique<SpriteFeedback>(*this, 0x40));
}

CLiveCornerAdornmentTracker::~CLiveCornerAdornmentTracker() { EndFeedback(); }

bool16 CLiveCornerAdornmentTracker::StartDrag(const ZQPoint& where) {
    InterfacePtr<ILiveShapeData> live(this, IID_ILIVESHAPEDATA);
    const UIDList* items = live ? live->GetItemList() : nullptr;
    if (!items || items->IsEmpty()) return 0;
    if (UseSessionTrackingFeedback(this)) {
        Utils<ITrackingFeedbackUtils> feedback;
        if (feedback) feedback->BeginTracking(kLiveCornerFeedbackKind);
        fFeedbackBegun = true;
    } else if (InterfacePtr<IIntData> kind(this, IID_IINTDATA); kind) {
        // The sprite tests this value: while it is 0, no label is drawn.
        kind->Set(kLiveCornerFeedbackKind);
    }
    fCornerValue = live->GetCornerValue();
    fLastPoint = where;
    return 1;
}

void CLiveCornerAdornmentTracker::DragStarted() {
    InterfacePtr<ILiveShapeData> live(this, IID_ILIVESHAPEDATA);
    // Measuring starts again from the drag state's press point, so movement made before the press
    // became a drag is part of the first step.
    fLastPoint = GetDragState().pressPasteboard;
    // Without an open sequence no sprite is shown, and Step returns early for the same reason, so
    // a drag makes no edit outside its undo step.
    if (!fSequence.Open()) return;
    Feedback().Show(live ? live->GetItemList() : nullptr);
}

void CLiveCornerAdornmentTracker::ContinueDrag(const ZQPoint& where, bool16) {
    if (IsDragStarted()) Step(where);
}

bool16 CLiveCornerAdornmentTracker::StopDrag(const ZQPoint& where) {
    EndFeedback();
    if (IsDragStarted()) {
        // The release point is applied before the commit, or the last movement would be lost.
        Step(where);
        Feedback().Hide();
        return fSequence.IsOpen() && fSequence.Commit() == kSuccess ? 1 : 0;
    }
    // Option counts as it was at the press, and only when no drag started.
    if (GetDragState().atPress.option) CycleEffect();
    return 1;
}

void CLiveCornerAdornmentTracker::AbortTracking(IEvent* event) {
    fSequence.Abort();
    // The feedback begun at the press ends with the press, however it ends.
    EndFeedback();
    fCornerEffects.clear();
    CLayoutTracker::AbortTracking(event);
}

void CLiveCornerAdornmentTracker::EndFeedback() {
    // StopDrag, AbortTracking and the destructor can all come here for one press; the flag lets
    // only the first of them reach EndTracking.
    if (!fFeedbackBegun) return;
    fFeedbackBegun = false;
    Utils<ITrackingFeedbackUtils> feedback;
    if (feedback) feedback->EndTracking();
}

void CLiveCornerAdornmentTracker::Step(const ZQPoint& where) {
    InterfacePtr<ILiveShapeData> live(this, IID_ILIVESHAPEDATA);
    const UIDList* items = live ? live->GetItemList() : nullptr;
    Utils<ICornerUtils> corners;
    Utils<IGraphicAttributeUtils> commands;
    if (!items || items->IsEmpty() || !corners || !commands || !fSequence.IsOpen()) return;
    const UIDRef first = items->GetRef(0);
    InterfacePtr<IGeometry> geometry(first, IID_IGEOMETRY);
    if (!geometry) {
        // Nothing to measure the drag against: the step changes nothing.
        QV_ASSERT_FAIL("Path geometry not found!");
        return;
    }
    // The feedback is taken away before the commands change the shape and brought back by Refresh
    // at the end. The early returns stand above this line, so they leave it as it was.
    Feedback().Erase();
    const int32 corner = corners->CornerValueToCorner(fCornerValue);
    int32 currentKind = 0;
    ZQReal currentRadius = 0;
    corners->GetCornerEffect(first, corner, &currentKind);
    corners->GetCornerRadius(first, corner, &currentRadius);
    const int32 direction = corners->GetDragDirection(geometry.get());
    // Movement past the maximum is not remembered: with a maximum of 20, a pointer that overshoots
    // by 5 and then comes back by 1 gives 19.
    ZQReal radius = ComputeCornerRadius(currentRadius, where, geometry.get(), direction);
    // A corner that showed no effect grows from 0, not from what it kept.
    auto fromZero = [&] { radius = radius > currentRadius + kZQRealTolerance ? radius - currentRadius : 0; };
    // The Shift state of the press holds for the whole drag, so letting go of the key midway does
    // not change which corners are edited.
    if (GetDragState().atPress.shift) {
        if (currentKind == kNoCornerEffect) {
            InterfacePtr<ICommand> effect(
                commands->CreateCornerEffectCommand(NextCornerEffect(kNoCornerEffect), *items, 1, 1, corner));
            if (effect) CmdUtils::ProcessCommand(effect.get());
            // With a kept radius of 12 and a growth of 3, the radius of 15 becomes 3; a movement
            // that shrinks it gives 0. currentRadius was read before the effect command, so that
            // command cannot alter the sum.
            fromZero();
        }
        InterfacePtr<ICommand> set(commands->CreateCornerRadiusCommand(radius, *items, 1, 1, corner));
        if (set) CmdUtils::ProcessCommand(set.get());
    } else {
        if (currentKind == kNoCornerEffect) {
            ApplyDefaultCornerEffect(*items);
            fromZero();
        }
        corners->ApplyCornerRadius(radius, *items, 1, 1);
    }
    // Moved on only after the radius is computed. Left at the old place, a pointer going to 3 and
    // then to 5 would add 8 instead of 5.
    fLastPoint = where;
    if (UseSessionTrackingFeedback(this)) {
        SetTrackingCursor(kLiveCornerCursor);
    } else if (InterfacePtr<IPointData> point(this, IID_IPOINTDATA); point && fView) {
        // In window pixels, because the sprite adds its label offset in that space.
        point->Set(fView->GetContentToWindowMatrix().Transform(where));
    }
    Feedback().Refresh();
}

ZQReal CLiveCornerAdornmentTracker::ComputeCornerRadius(ZQReal current, const ZQPoint& where, IGeometry* geometry,
                                                        int32 direction) {
    ZQReal delta = DeltaAlong(direction, fLastPoint, where);
    // With a current radius of 10, a delta of 6 gives 16, or 4 on a reversed corner.
    if (DragsReversed(fCornerValue)) delta = -delta;
    const ZQReal candidate = current + delta;
    ZQReal result = candidate > kZQRealTolerance ? candidate : 0;
    Utils<ICornerUtils> corners;
    ZQReal most = 0;
    // If no maximum can be had, the radius is bounded only from below.
    if (corners && corners->GetMaxRadius(geometry, corners->CornerValueToCorner(fCornerValue), &most) &&
        result > most + kZQRealTolerance)
        result = most;
    return result;
}

void CLiveCornerAdornmentTracker::ApplyDefaultCornerEffect(const UIDList& items) {
    Utils<ICornerUtils> corners;
    Utils<IGraphicAttributeUtils> commands;
    if (!corners || !commands || items.IsEmpty()) return;
    const int32 defaultKind = NextCornerEffect(kNoCornerEffect);
    const UIDRef first = items.GetRef(0);
    // The first item alone decides which corners lack an effect; the command for such a corner
    // then goes to the whole list.
    for (int32 i = 0; i < corners->GetNumCorners(first); ++i) {
        const int32 corner = corners->IndexToCorner(i);
        int32 kind = 0;
        corners->GetCornerEffect(first, corner, &kind);
        if (kind != kNoCornerEffect) continue;
        InterfacePtr<ICommand> effect(commands->CreateCornerEffectCommand(defaultKind, items, 1, 1, corner));
        if (effect) CmdUtils::ProcessCommand(effect.get());
    }
}

void CLiveCornerAdornmentTracker::CycleEffect() {
    InterfacePtr<ILiveShapeData> live(this, IID_ILIVESHAPEDATA);
    const UIDList* items = live ? live->GetItemList() : nullptr;
    Utils<ICornerUtils> corners;
    Utils<IGraphicAttributeUtils> commands;
    if (!items || items->IsEmpty() || !corners || !commands) return;
    const int32 corner = corners->CornerValueToCorner(fCornerValue);
    int32 currentKind = 0;
    corners->GetCornerEffect(items->GetRef(0), corner, &currentKind);
    const int32 next = NextCornerEffect(currentKind);
    if (fSequence.IsOpen()) {
        // Whatever a drag left open is ended before the click's own step.
        QV_ASSERT_FAIL("Command sequence is already created, which is not expected");
        fSequence.Commit();
    }
    ScopedCommandSequence click("Corner Effect");
    if (!click.Open()) return;
    if (GetDragState().atPress.shift) {
        InterfacePtr<ICommand> effect(commands->CreateCornerEffectCommand(next, *items, 1, 1, corner));
        if (effect) CmdUtils::ProcessCommand(effect.get());
    } else {
        // Every corner takes the effect that follows the pressed corner's one, whatever it had
        // itself.
        corners->ApplyCornerEffect(next, *items, 1, 1);
    }
    click.Commit();
}

const std::vector<CornerEffectEntry>& CLiveCornerAdornmentTracker::CornerEffects() {
    // Built on first use and kept until AbortTracking clears it, so the returned reference must
    // not be relied on past that.
    if (!fCornerEffects.empty()) return fCornerEffects;
    fCornerEffects.push_back({kNoCornerEffect, ZQString("None")});
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    const int32 count = registry ? registry->GetServiceProviderCount(kCornerEffectService) : 0;
    for (int32 n = 0; n < count; ++n) {
        InterfacePtr<IZQUnknown> provider(registry->QueryNthServiceProvider(kCornerEffectService, n));
        if (!provider) continue;
        const int32 kind = static_cast<int32>(::GetClass(provider.get()).Get());
        ZQString name;
        if (InterfacePtr<ICornerEffectName> named(provider.get(), IID_ICORNEREFFECTNAME); named) named->GetName(&name);
        if (name.IsEmpty()) {
            name = ZQString("ClassID = ");
            name.AppendNumber(kind);
        }
        fCornerEffects.push_back({kind, name});
    }
    // A swap, not a shift: None, A, 23061, B becomes 23061, A, None, B. The resulting order
    // decides what follows each effect in NextCornerEffect.
    auto leading = std::find_if(fCornerEffects.begin(), fCornerEffects.end(),
                                [](const CornerEffectEntry& e) { return e.kind == kLeadingCornerEffect; });
    if (leading != fCornerEffects.end()) std::swap(*leading, fCornerEffects.front());
    return fCornerEffects;
}

int32 CLiveCornerAdornmentTracker::NextCornerEffect(int32 kind) {
    // The list holds at least the None entry, so front() is valid. For None, A, B: A gives B, B
    // gives None, and a kind not listed gives None.
    const std::vector<CornerEffectEntry>& list = CornerEffects();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].kind == kind) return i + 1 < list.size() ? list[i + 1].kind : list.front().kind;
    return list.front().kind;
}

void CLiveCornerAdornmentTracker::SetTrackingCursor(int32 cursor) {
    Utils<ITrackingFeedbackUtils> feedback;
    if (feedback) feedback->AdjustCursor(cursor);
    ChangeModalCursor(cursor);
}
