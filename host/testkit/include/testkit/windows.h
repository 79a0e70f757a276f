#pragma once
// Plain host windows for tests that need a window around a widget or a
// document, made through the host's public window operations.
#include "doc/document.h"
#include "widgets/control_view.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "testkit/host_hooks.h"

namespace qvh::test {
// A plain host window on `document` (class kHostDocumentWindowBoss), made
// active unless `activate` is false. `content`, when given, becomes its
// content (Helper_ReparentContent) and gets DoPostCreate. Borrowed.
IDocumentPresentation* OpenTestWindow(IDocument* document, IControlView* content = nullptr, bool activate = true);
// Closes the window through its close command; answers the command's result.
ErrorCode CloseWindow(IDocumentPresentation* presentation);
// MakeActive.
void ActivateWindow(IDocumentPresentation* presentation);
} // namespace qvh::test
