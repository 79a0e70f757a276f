#pragma once
// The host's own question to the session application's cursor manager
// (ICursorMgr::UpdateCursor, widgets/cursors.h), from the window dispatch
// and the tracking machinery.
class IControlView;
class IEvent;

namespace qvh::detail {
void UpdateCursorForEvent(IEvent* event, IControlView* widget);
} // namespace qvh::detail
