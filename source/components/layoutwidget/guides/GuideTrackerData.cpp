/*
 * Stores the guide type it is given; the range check reports a bad value but does not refuse it.
 */
#include "guides/GuideTrackerData.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(GuideTrackerData, kGuideTrackerDataImpl)

void GuideTrackerData::SetGuideType(int32 type) {
    if (type < kHorizontalGuide || type > kBothGuides) QV_ASSERT_FAIL("Unsupported guide type!\n");
    fType = type;
}
