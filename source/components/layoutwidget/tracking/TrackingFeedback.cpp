/*
 * Chooses between session and sprite labels, answering 1 on the first missing piece, so the
 * utility's own choice counts only for a fully equipped object.
 */
#include "tracking/TrackingFeedback.h"

#include "cmd/command_data.h"
#include "om/utils.h"
#include "tracking/resize_tracking.h"

bool16 UseSessionTrackingFeedback(const IZQUnknown* constObject) {
    if (!constObject) return 1;
    // The data is only looked up here, never changed.
    IZQUnknown* object = const_cast<IZQUnknown*>(constObject);
    InterfacePtr<IPointData> point(object, IID_IPOINTDATA);
    InterfacePtr<IRectData> rect(object, IID_IRECTDATA);
    InterfacePtr<IIntData> kind(object, IID_IINTDATA);
    if (!point || !rect || !kind) return 1;
    Utils<ITrackingLabelUtils> labels;
    return !labels || labels->UseSessionFeedback() ? 1 : 0;
}
