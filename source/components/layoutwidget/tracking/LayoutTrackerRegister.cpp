#include "tracking/LayoutTrackerRegister.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/place_gun.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/DDMoveTracker.h"
#include "tracking/TrackerTriple.h"

QV_REGISTER_IMPLEMENTATION(LayoutTrackerRegister, kLayoutTrackerRegisterImpl)

// One triple a tracker: (the context it answers in, the tool class or
// tracker type a press asks for, the tracker's boss class). A new tracker
// is a boss deriving its implementation from the kit (tracking/
// layout_tracker.h) and one row here; a later row for the same pair
// replaces an earlier one.
void LayoutTrackerRegister::Register(ITrackerFactory* registry) {
    // The host's own context 4358 and the layout widget's trackers; the
    // numbers without names are the host's types and trackers.
    constexpr ClassID kHostContext{4358};
    InstallTriples(registry, {
                                 {kHostContext, ClassID{118958}, ClassID{118960}},
                                 {kHostContext, ClassID{118959}, ClassID{118961}},
                                 {kLayoutWidgetBoss, kPointerToolBoss, kPointerTrackerBoss},
                                 {kLayoutWidgetBoss, kDirectSelectToolBoss, kDirectSelectTrackerBoss},
                                 {kLayoutWidgetBoss, kGroupSelectToolBoss, kGroupSelectTrackerBoss},
                                 {kLayoutWidgetBoss, kRotateToolBoss, kRotateTrackerBoss},
                                 {kLayoutWidgetBoss, kScaleToolBoss, kScaleTrackerBoss},
                                 {kLayoutWidgetBoss, kShearToolBoss, kShearTrackerBoss},
                                 {kLayoutWidgetBoss, kGrabberHandToolBoss, kGrabberHandTrackerBoss},
                                 {kLayoutWidgetBoss, ClassID{118882}, ClassID{118843}},
                                 {kLayoutWidgetBoss, kMoveTrackerType, kMoveTrackerBoss},
                                 {kLayoutWidgetBoss, kDragDropMoveTrackerType, kGenericItemDDMoveTrackerBoss},
                                 {kLayoutWidgetBoss, ClassID{118873}, kMoveTrackerBoss},
                                 {kLayoutWidgetBoss, kNormalViewModeToolID, kMoveTrackerBoss},
                                 {kLayoutWidgetBoss, kBleedModeToolID, kMoveTrackerBoss},
                                 {kLayoutWidgetBoss, kSlugModeToolID, kMoveTrackerBoss},
                                 {kLayoutWidgetBoss, ClassID{118901}, kMoveTrackerBoss},
                                 {kLayoutWidgetBoss, ClassID{118862}, kLockTrackerBoss},
                                 {kLayoutWidgetBoss, kReferencePointTrackerType, kReferencePointTrackerBoss},
                                 {kLayoutWidgetBoss, kPlaceGunToolBoss, kPlacePITrackerBoss},
                                 {kLayoutWidgetBoss, kLiveCornerTrackerType, kLiveCornerAdornmentTrackerBoss},
                                 {kLayoutWidgetBoss, kLiveModeSwitchTrackerType, kLiveModeEnableTrackerBoss},
                             });
}
