#pragma once
// Private: the application's z-order of document windows and the steps of
// activating and closing a window, shared by the presentation base, the
// window interfaces and the close command.
#include <vector>

#include "win/presentation.h"

namespace qvh::detail::windows {

// Front first; each entry holds a reference on its window's boss.
const std::vector<IDocumentPresentation*>& ZOrder();
bool IsOpen(IDocumentPresentation* presentation);
// Adds at the bottom (a new window is behind every other until it is shown).
void Add(IDocumentPresentation* presentation);
// Takes the window out of the z-order (dropping the list's reference last,
// so the caller must not use the window afterwards unless it holds one).
void Remove(IDocumentPresentation* presentation);
void BringToFront(IDocumentPresentation* presentation);
IDocumentPresentation* Active();
// Makes `presentation` (nil: none) the active window: the session's context
// delegates to its context, the previous active window's content is told
// WindowDeactivated and the new one's WindowActivated.
void Activate(IDocumentPresentation* presentation);
// Attaches the window's content widgets (DoAutoAttach, top down) the first
// time the window shows; once per window.
void AttachContent(IDocumentPresentation* presentation);
// The window's closing steps before it leaves the lists: every widget told
// WindowClosed, then DoAutoDetach, top-down; then out of the document's
// window list and the z-order, its context cleared. The next shown window
// becomes active when this one was.
void Close(IDocumentPresentation* presentation);

// The window's content panel (borrowed), nil when it has none.
IControlView* ContentOf(IZQUnknown* window);

} // namespace qvh::detail::windows
