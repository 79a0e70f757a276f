/*
 * Tells the tracker factory which tracker boss serves a press in each guide context.
 */
#include "guides/GuideTrackerRegister.h"

#include "ids/host_class_ids.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/TrackerTriple.h"
#include "tracking/guide_tracking.h"

QV_REGISTER_IMPLEMENTATION(GuideTrackerRegister, kGuideTrackerRegisterImpl)

void GuideTrackerRegister::Register(ITrackerFactory* registry) {
    // Each triple reads context, tracker type, tracker boss. Both rulers share one creation
    // tracker, so the guide type has to reach it separately, through its tracker data.
    InstallTriples(registry, {
                                 {kHorizontalRulerTrackerContext, kGuideCreationTrackerType, kGuideCreationTrackerBoss},
                                 {kVerticalRulerTrackerContext, kGuideCreationTrackerType, kGuideCreationTrackerBoss},
                                 {kGuideItemBoss, kItemDragTrackerType, kGuideMoveTrackerBoss},
                             });
}
