/*
 * Drags the reference point's symbol and applies the drop to the view. StartDrag resets the state,
 * ContinueDrag moves the symbol, and StopDrag picks a handle or a custom position and applies it
 * in a command sequence. The tracked point stays in pasteboard coordinates and is converted to
 * window coordinates only for drawing bounds and distances. The feedback flag also records whether
 * the pointer has moved, which is how a release tells a drag from a click.
 */
#include "refpoint/ReferencePointTracker.h"

#include <cmath>

#include "refpoint/ReferencePointSupport.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command_data.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "session/locale.h"
#include "tracking/interaction_tunables.h"
#include "tracking/scoped_command_sequence.h"
#include "tracking/tracker_feedback.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(ReferencePointTracker, kReferencePointTrackerImpl)

namespace {
// The cursor of the drag.
constexpr int32 kReferencePointCursor = 290;
constexpr int32 kReferencePointAlternateCursor = 5290;
// Where a starter names the options dialog to open on release.
constexpr ZQIID kOptionsDialogData{364};
} // namespace

ReferencePointTracker::ReferencePointTracker(IZQUnknown* boss) : CLayoutTracker(boss) {
    // The callbacks read the tracked point when they are called, so storing a new point and
    // refreshing is enough to move the symbol.
    UseFeedback(std::make_unique<OverlayFeedback>(
        *this, [this] { return SymbolPixels(); }, [this](GraphicsData* gd) { PaintSymbol(gd); }));
    // Cleared at construction so that no dialog opens by default. A starter must therefore write
    // its number after the tracker has been created.
    if (InterfacePtr<IIntData> dialog{this, kOptionsDialogData}) dialog->Set(0);
}

ReferencePointTracker::~ReferencePointTracker() = default;

RECT ReferencePointTracker::SymbolPixels() const {
    Utils<IReferencePointDrawUtils> draw;
    if (!draw || !fView) return RECT{0, 0, 0, 0};
    // ContentToWindowTransform changes its argument, so a copy is converted and the tracked point
    // keeps its pasteboard coordinates.
    ZQPoint at = fPoint;
    fView->ContentToWindowTransform(at);
    const ZQRect r = draw->GetWindowBounds(at);
    return RECT{static_cast<LONG>(r.left), static_cast<LONG>(r.top), static_cast<LONG>(r.right),
                static_cast<LONG>(r.bottom)};
}

void ReferencePointTracker::PaintSymbol(GraphicsData* gd) const {
    if (Utils<IReferencePointDrawUtils> draw; draw) draw->DrawReferencePoint(gd, fPoint);
}

bool16 ReferencePointTracker::StartDrag(const ZQPoint& where) {
    // Set before TrackingStarted, so an override of that method can already read the press through
    // GetTrackedPoint.
    fPoint = AdjustTrackedPoint(where);
    TrackingStarted();
    fFeedbackShown = false;
    ChangeModalCursor(fAlternateCursor ? kReferencePointAlternateCursor : kReferencePointCursor);
    return 1;
}

void ReferencePointTracker::ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) {
    // Calls without movement must leave the flag false, or a plain click would be handled as a
    // drag on release.
    if (!mouseDidMove) return;
    fPoint = AdjustTrackedPoint(where);
    if (fFeedbackShown) {
        Feedback().Refresh();
    } else {
        Feedback().Show();
        fFeedbackShown = true;
    }
}

// Writes `snapped` only when a handle is found, so the caller has to fill it with the drop point
// beforehand. Distances are measured in the window, but the handle is handed back in pasteboard
// coordinates.
uint32 ReferencePointTracker::PositionAt(const ZQPoint& pasteboard, ZQPoint* snapped) const {
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> manager(selection && fView ? selection->QueryViewSelectionManager(fView) : nullptr);
    InterfacePtr<IReferencePointSuite> suite(refpoint::QueryReferencePointSuite(manager.get()));
    // A selection of guides alone, or an empty one, offers no handles to snap to, so the drop
    // becomes a custom point.
    if (!suite || !suite->HasReferencePoint() || !fView) return kRefCustom;
    ZQPoint pointer = pasteboard;
    fView->ContentToWindowTransform(pointer);
    uint32 best = kRefCustom;
    ZQReal bestDistance = 0;
    // Relies on the handle positions being consecutive values from top left to bottom right.
    for (uint32 position = kRefTopLeft; position <= kRefBottomRight; ++position) {
        const ZQPoint handle = suite->CalculateReferencePoint(nullptr, position, nullptr);
        ZQPoint window = handle;
        fView->ContentToWindowTransform(window);
        const ZQReal dx = std::abs(window.x - pointer.x), dy = std::abs(window.y - pointer.y);
        if (dx > kReferencePointHandleReach || dy > kReferencePointHandleReach) continue;
        // While `best` is still custom no handle has been found, so the initial distance of 0 is
        // not compared. Of two handles within reach, offsets (3, 1) with sum 4 beat (2, 3) with
        // sum 5; on a tie the earlier position stays.
        if (best == kRefCustom || dx + dy < bestDistance) {
            best = position;
            bestDistance = dx + dy;
            *snapped = handle;
        }
    }
    return best;
}

bool16 ReferencePointTracker::StopDrag(const ZQPoint& where) {
    // A click on the symbol moves nothing: the point stays as it was (a
    // handle position stays a handle position).
    if (!fFeedbackShown) return 1;
    // The release point is adjusted and tracked as well, so the drop is where the button came up
    // and not where the last move ended.
    fPoint = AdjustTrackedPoint(where);
    // Starts as the drop point and is replaced by the handle's exact point if PositionAt finds
    // one.
    ZQPoint point = fPoint;
    const uint32 position = PositionAt(fPoint, &point);
    InterfacePtr<ILayoutControlData> controlData(fView, IID_ILAYOUTCONTROLDATA);
    Utils<IReferencePointUtils> utils;
    if (controlData && utils) {
        ScopedCommandSequence sequence("Move Reference Point");
        sequence.Open();
        // The bounds are read before the position is applied, so they describe the state before
        // this change.
        const ZQRect bounds = utils->GetBounds(controlData.get());
        utils->ApplyPosition(controlData.get(), position, point, &bounds);
        sequence.Commit();
    }
    // Runs after the sequence has been committed, so the dialog opens with the new point in place.
    // A click returned earlier and never gets here.
    OpenOptionsDialog();
    return 1;
}

void ReferencePointTracker::OpenOptionsDialog() const {
    InterfacePtr<IIntData> dialogNumber(const_cast<ReferencePointTracker*>(this), kOptionsDialogData);
    const int32 number = dialogNumber ? dialogNumber->GetInt() : 0;
    Utils<ILayoutUIUtils> layout;
    // Zero means that no starter asked for a dialog. A selection that cannot be transformed
    // suppresses the dialog too, though the point has already moved.
    if (number == 0 || !layout || !layout->CanTransformSelection()) return;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
    if (!dialogs) return;
    InterfacePtr<IDialog> dialog(
        dialogs->CreateNewDialog(RsrcSpec{static_cast<int32>(WLocaleSetting::GetLocale().GetLocaleWord()), kLayoutUIPluginID,
                                         kViewRsrcType, RsrcID{number}, 1},
                                 IDialogMgr::kMovableModal, 1, 1, 0));
    if (dialog) dialog->Open(nullptr, 1);
}
