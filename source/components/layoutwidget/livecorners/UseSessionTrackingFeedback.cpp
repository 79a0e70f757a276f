/*
 * Answers 1, the session, whenever in doubt: for a null boss, for one lacking any of the three
 * data interfaces, and when the label utility cannot be had.
 */
#include "livecorners/UseSessionTrackingFeedback.h"

#include "cmd/command_data.h"
#include "om/utils.h"
#include "tracking/resize_tracking.h"

bool16 UseSessionTrackingFeedback(IZQUnknown* trackerBoss) {
    if (!trackerBoss) return 1;
    InterfacePtr<IPointData> point(trackerBoss, IID_IPOINTDATA);
    InterfacePtr<IRectData> rect(trackerBoss, IID_IRECTDATA);
    InterfacePtr<IIntData> kind(trackerBoss, IID_IINTDATA);
    if (!point || !rect || !kind) return 1;
    Utils<ITrackingLabelUtils> labels;
    return labels && !labels->UseSessionFeedback() ? 0 : 1;
}
