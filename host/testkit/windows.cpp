/*
 * Opens, closes and activates host windows for tests through the presentation's own operations,
 * accepting a null presentation where one is passed in.
 */
#include "testkit/windows.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

IDocumentPresentation* OpenTestWindow(IDocument* document, IControlView* content, bool activate) {
    IDocumentPresentation* presentation =
        DocumentPresentation::Helper_CreateNewPresentation(kHostDocumentWindowBoss, document, 0, nullptr, nullptr);
    if (!presentation) return nullptr;
    if (content) {
        // The content moves into the window before DoPostCreate, so that its setup runs with the
        // window around it; activation comes last.
        if (DocumentPresentation* base = DocumentPresentation::From(presentation)) base->Helper_ReparentContent(content);
        content->DoPostCreate();
    }
    if (activate) presentation->MakeActive();
    return presentation;
}

ErrorCode CloseWindow(IDocumentPresentation* presentation) {
    // A null presentation, such as a failed OpenTestWindow returns, answers kFailure.
    return presentation ? presentation->ClosePresentation(1) : kFailure;
}

void ActivateWindow(IDocumentPresentation* presentation) {
    if (presentation) presentation->MakeActive();
}

} // namespace qvh::test
