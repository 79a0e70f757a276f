#pragma once
// Private: what the host's windows and tracking machinery tell the session's
// drag-and-drop controller (dnd/drag_drop.h).
namespace qelui::ui {
class UI_Window;
}

namespace qvh::detail {
// A window is going: a drag over one of its targets leaves that target
// first (the target's changes are rolled back), and the drag goes on.
void DragWindowClosing(const qelui::ui::UI_Window& window);
// Whether a drag and drop runs; ends one that runs without a drop (as
// Escape does). Letting go of the running tracker lets go of a drag too.
bool IsDragInProgress();
void CancelDragInProgress();
} // namespace qvh::detail
