#pragma once
// Where a tracker's feedback label is shown: by the session (the
// tracking-feedback utility is told when tracking begins and ends), or by
// the tracker's own sprite (the tracker writes the window point and the
// kind into its boss's point and integer data, and the sprite draws the
// label from them).
#include "om/unknown.h"
#include "runtime/geometry.h"

// False only when the object's boss carries the point (IID_IPOINTDATA), rectangle
// (IID_IRECTDATA) and integer (IID_IINTDATA) data and the session's label utility (IID_ITRACKINGLABELUTILS)
// says the sprites draw the labels; true otherwise, also for nil and
// while the host has no label utility.
bool16 UseSessionTrackingFeedback(const IZQUnknown* trackerOrHandler);
