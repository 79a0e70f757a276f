/*
 * Keeps a layout view's reference point in step with what happens around it. A move of the point
 * repaints its old and new place; a new selection or changed geometry makes the front view's point
 * follow; a change of tool shows or hides it. The observers share no fields: they meet in the
 * view's stored point, position and bounds, which they reach through IReferencePointUtils and the
 * selection's IReferencePointSuite. Geometry changes are compared with those stored values first,
 * so that an unchanged point is not applied again.
 */
#include "refpoint/ReferencePointObservers.h"

#include "refpoint/ReferencePointInvalidation.h"
#include "refpoint/ReferencePointSupport.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "subj/subject.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(LayoutReferencePointObserver, kLayoutReferencePointObserverImpl)
QV_REGISTER_IMPLEMENTATION(ReferencePointSelectionObserver, kReferencePointSelectionObserverImpl)
QV_REGISTER_IMPLEMENTATION(ReferencePointSpreadObserver, kReferencePointSpreadObserverImpl)
QV_REGISTER_IMPLEMENTATION(ReferencePointToolObserver, kReferencePointToolObserverImpl)

namespace {

// The protocols on which the selected items' geometry changes.
constexpr ZQIID kGeometryProtocols[] = {ZQIID{1321}, ZQIID{11295}, ZQIID{11296}, ZQIID{5887}, ZQIID{28194},
                                        ZQIID{570}};

// Two opposite corners settle the whole rectangle, with equality as SamePoint defines it.
bool SameRect(const ZQRect& a, const ZQRect& b) {
    return refpoint::SamePoint({a.left, a.top}, {b.left, b.top}) &&
           refpoint::SamePoint({a.right, a.bottom}, {b.right, b.bottom});
}

// Width and height are passed as a point's coordinates, so position does not count: (0, 0, 10, 20)
// and (5, 5, 15, 25) have the same size but are not the same rectangle.
bool SameSize(const ZQRect& a, const ZQRect& b) {
    return refpoint::SamePoint({a.Width(), a.Height()}, {b.Width(), b.Height()});
}

// The tools that show the reference point.
bool ShowsReferencePoint(ClassID tool) {
    return tool == kRotateToolBoss || tool == kScaleToolBoss || tool == kShearToolBoss;
}

} // namespace

// --- The moved symbol ---------------------------------------------------------------

LayoutReferencePointObserver::LayoutReferencePointObserver(IZQUnknown* boss)
    : CObserver(boss, IID_ILAYOUTREFERENCEPOINTOBSERVER) {}
LayoutReferencePointObserver::~LayoutReferencePointObserver() = default;

// The message is tested before the cast, since `changedBy` is taken as a command only for this
// message. The command holds both points, so the old place is still known once the point has
// moved.
void LayoutReferencePointObserver::Update(const ClassID& message, ISubject*, const ZQIID&, void* changedBy) {
    if (message != kReferencePointChangedMessage || !changedBy) return;
    auto* command = static_cast<ICommand*>(changedBy);
    InterfacePtr<IMoveReferencePointCmdData> data(command, IID_IMOVEREFERENCEPOINTCMDDATA);
    if (!data) return;
    const ZQPoint before = data->GetPreviousPoint(), after = data->GetPoint();
    if (refpoint::SamePoint(before, after)) return;
    // One invalidation serves both points: the first call clears the symbol from its old place,
    // the second has it drawn at the new one.
    refpoint::OverlayInvalidation invalidation(fBoss);
    invalidation.InvalidateSymbol(before);
    invalidation.InvalidateSymbol(after);
}

// --- The selection ------------------------------------------------------------------

ReferencePointSelectionObserver::ReferencePointSelectionObserver(IZQUnknown* boss)
    : ActiveSelectionObserver(boss, IID_IREFERENCEPOINTSELECTIONOBSERVER) {}
ReferencePointSelectionObserver::~ReferencePointSelectionObserver() = default;

void ReferencePointSelectionObserver::HandleSelectionChanged(ISelectionManager* manager) {
    if (!manager) return;
    InterfacePtr<IReferencePointSuite> suite(refpoint::QueryReferencePointSuite(manager));
    if (!suite) QV_ASSERT_FAIL("ReferencePointSelectionObserver::HandleSelectionChanged, iReferencePointSuite is nil.");
    // The active selection is the front view's: its point follows the new
    // selection.
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> frontManager(front && selection ? selection->QueryViewSelectionManager(front.get())
                                                                    : nullptr);
    Utils<IReferencePointUtils> utils;
    // A change in another view's selection ends here, as its manager is not the front view's; so
    // does the case of no front view.
    if (!front || frontManager.get() != manager || !utils) return;
    // The refresh is skipped when the stored data already fits the selection.
    if (!utils->IsUpToDate(front.get())) utils->Refresh(front.get());
}

// --- The geometry -------------------------------------------------------------------

ReferencePointSpreadObserver::ReferencePointSpreadObserver(IZQUnknown* boss)
    : CObserver(boss, IID_IREFERENCEPOINTSPREADOBSERVER) {}
ReferencePointSpreadObserver::~ReferencePointSpreadObserver() = default;

// Works out where the point belongs for the items' present geometry and compares that with what
// the view has stored. A custom position is handled apart, because it cannot be derived from the
// bounds alone.
void ReferencePointSpreadObserver::LazyUpdate(ISubject*, const ZQIID& protocol, const LazyNotificationData*) {
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    Utils<IReferencePointUtils> utils;
    InterfacePtr<IReferencePointData> data(controlData && utils ? utils->QueryReferencePointData(controlData.get())
                                                                : nullptr);
    if (!data) return;
    // Only the front view follows: a background window is brought up to
    // date when it comes to the front and its selection is told again.
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    if (front.get() != controlData.get()) return;
    const uint32 stored = data->GetPosition();
    // With no position stored there is nothing to follow.
    if (stored == kRefNone) return;
    bool known = false;
    for (ZQIID p : kGeometryProtocols) known = known || p == protocol;
    if (!known) return;

    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> manager(selection ? selection->QueryViewSelectionManager(controlData.get())
                                                      : nullptr);
    InterfacePtr<ILayoutTarget> target(manager ? static_cast<ILayoutTarget*>(manager->QuerySuite(IID_ILAYOUTTARGET))
                                               : nullptr);
    if (!target || !target->HasItems()) return;
    InterfacePtr<IReferencePointSuite> suite(refpoint::QueryReferencePointSuite(manager.get()));
    if (!suite) return;
    // The selection's own idea of the position may differ from the stored one; the last test below
    // then applies the position even if point and bounds are unchanged.
    const uint32 current = suite->GetReferencePosition(nullptr);
    const ZQPoint storedPoint = utils->GetPoint(controlData.get());
    const ZQRect storedBounds = utils->GetBounds(controlData.get());
    // A custom point is kept as an offset from the centre, so the centre is what has to be
    // calculated for it.
    const uint32 position = stored == kRefCustom ? kRefCenter : stored;
    ZQRect bounds{};
    const ZQPoint point = suite->CalculateReferencePoint(nullptr, position, &bounds);
    if (stored == kRefCustom) {
        // An unchanged size is taken as a move. With the offset (10, 0) and a centre that went
        // from (50, 50) to (70, 50), the point goes from (60, 50) to (80, 50).
        if (SameSize(bounds, storedBounds)) {
            // The items moved: the custom point goes with them, at its
            // offset from their centre.
            const ZQPoint offset = data->GetCustomOffset();
            const ZQPoint moved{point.x + offset.x, point.y + offset.y};
            // Changed bounds are enough to apply the position, so that the stored bounds do not
            // fall behind and spoil the next comparison of sizes.
            if (!refpoint::SamePoint(moved, storedPoint) || !SameRect(bounds, storedBounds))
                suite->ApplyReferencePosition(nullptr, kRefCustom, moved, &bounds);
        } else {
            // The items changed their size: the custom point keeps its place
            // and only its offset from their centre follows them.
            utils->SetCustomOffset(controlData.get(), ZQPoint{storedPoint.x - point.x, storedPoint.y - point.y});
            utils->SetBounds(controlData.get(), bounds);
        }
        return;
    }
    // For the other positions a change of size needs no case of its own: the point calculated from
    // the new bounds is already the right one.
    if (refpoint::SamePoint(point, storedPoint) && position == current && SameRect(bounds, storedBounds)) return;
    suite->ApplyReferencePosition(nullptr, position, point, &bounds);
}

// --- The tools ----------------------------------------------------------------------

ReferencePointToolObserver::ReferencePointToolObserver(IZQUnknown* boss)
    : CObserver(boss, IID_IREFERENCEPOINTTOOLOBSERVER) {}
ReferencePointToolObserver::~ReferencePointToolObserver() = default;

void ReferencePointToolObserver::AutoAttach() {
    // Keeps a second call from attaching twice. The flag is set only after the subject was found,
    // so a call that came too early can be repeated.
    if (fAttached) return;
    InterfacePtr<ISubject> subject(static_cast<ISubject*>(UtilsBoss::QueryUtils(IID_ITOOLMANAGERSUBJECT)));
    if (!subject) return;
    subject->AttachObserver(this, IID_ITOOLCHANGE, IID_IREFERENCEPOINTTOOLOBSERVER);
    fAttached = true;
    // A view that opens while a transform tool is active shows the point too.
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> active(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    // Plays the change message with the active tool, so that the opening view takes the same path
    // as a later change of tool.
    if (active) Update(kToolChangedMessage, subject.get(), IID_ITOOLCHANGE, active.get());
}

void ReferencePointToolObserver::AutoDetach() {
    if (!fAttached) return;
    // Cleared before the subject is looked up, so the observer counts as detached even when the
    // subject no longer exists.
    fAttached = false;
    InterfacePtr<ISubject> subject(static_cast<ISubject*>(UtilsBoss::QueryUtils(IID_ITOOLMANAGERSUBJECT)));
    if (subject) subject->DetachObserver(this, IID_ITOOLCHANGE, IID_IREFERENCEPOINTTOOLOBSERVER);
}

void ReferencePointToolObserver::Update(const ClassID& message, ISubject*, const ZQIID&, void* changedBy) {
    if (message != kToolChangedMessage || !changedBy) return;
    auto* changed = static_cast<ITool*>(changedBy);
    // Tools of another type leave the point as it is. For a main tool the decision rests on the
    // tool active now, asked for again below, and not on the one the message carries.
    if (changed->GetToolType() != kMainToolType) return;
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> active(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    Utils<IReferencePointUtils> utils;
    if (!active || !controlData || !utils) return;
    // Switching from the rotate to the scale tool keeps the point shown; going on to a tool
    // outside the three hides it.
    if (ShowsReferencePoint(::GetClass(active.get())))
        utils->ShowReferencePoint(controlData.get());
    else
        utils->HideReferencePoint(controlData.get());
}
