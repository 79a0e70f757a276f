/*
 * Adds one row to the tracker factory through InstallTriples, so that a resize asked for in
 * context 1025 is answered by tracker boss 118879; nothing is kept here between calls.
 */
#include "tracking/GroupTrackerRegister.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/TrackerTriple.h"

QV_REGISTER_IMPLEMENTATION(GroupTrackerRegister, kGroupTrackerRegisterImpl)

void GroupTrackerRegister::Register(ITrackerFactory* registry) {
    // The group page item's class and the host's group resize tracker.
    constexpr ClassID kGroupItemContext{1025};
    constexpr ClassID kGroupResizeTrackerBoss{118879};
    InstallTriples(registry, {{kGroupItemContext, kResizeTrackerType, kGroupResizeTrackerBoss}});
}
