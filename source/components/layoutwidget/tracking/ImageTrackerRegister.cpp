/*
 * Adds the image item's rows to the tracker factory in one InstallTriples call. The object holds
 * no state of its own, so what it enters depends only on the table in Register.
 */
#include "tracking/ImageTrackerRegister.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/TrackerTriple.h"

QV_REGISTER_IMPLEMENTATION(ImageTrackerRegister, kImageTrackerRegisterImpl)

void ImageTrackerRegister::Register(ITrackerFactory* registry) {
    constexpr ClassID kImageItem{5890};
    // Each row reads context, asked type, tracker boss: a press asking for 118804 on the image
    // item gets 99607.
    InstallTriples(registry, {
                                 {kImageItem, kResizeTrackerType, kGraphicItemResizeTrackerBoss},
                                 {kImageItem, ClassID{118804}, ClassID{99607}},
                                 {kImageItem, ClassID{99597}, ClassID{99610}},
                                 {kImageItem, ClassID{99596}, ClassID{99609}},
                                 {kImageItem, ClassID{99598}, ClassID{99611}},
                                 {kImageItem, ClassID{99599}, ClassID{99616}},
                             });
}
