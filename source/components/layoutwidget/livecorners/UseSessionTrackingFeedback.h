#pragma once
// Whether a tracker's live-edit feedback (its kind, its cursor, the value
// beside the pointer) goes through the session's live-edit feedback utility
// or stays on the tracker's own boss, where its sprite reads it: the session
// shows it unless the boss carries point, rectangle and integer data for it
// and the tracking-label utility says the session does not show the state.
#include "runtime/geometry.h"
#include "om/unknown.h"

bool16 UseSessionTrackingFeedback(IZQUnknown* trackerBoss);
