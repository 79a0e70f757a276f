/*
 * Both triples carry item class 11279, so the tracker type alone tells them apart: 113409 leads to
 * 118899, and 118803 to the move tracker that can become a drag and drop.
 */
#include "tracking/GenericTrackerRegister.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/TrackerTriple.h"

QV_REGISTER_IMPLEMENTATION(GenericTrackerRegister, kGenericTrackerRegisterImpl)

void GenericTrackerRegister::Register(ITrackerFactory* registry) {
    constexpr ClassID kGenericContext{11279};
    InstallTriples(registry, {
                                 {kGenericContext, ClassID{113409}, ClassID{118899}},
                                 {kGenericContext, ClassID{118803}, kGenericItemDDMoveTrackerBoss},
                             });
}
