/*
 * Holds a view's preview mode, seeded once from the document's preference and afterwards changed
 * only through the setter. Later changes to the document's preference are not picked up here.
 */
#include "view/LayoutPreview.h"

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/document.h"
#include "session/workspace.h"

QV_REGISTER_IMPLEMENTATION(LayoutPreview, kLayoutPreviewImpl)

LayoutPreview::LayoutPreview(IZQUnknown* boss) : CZQUnknown(boss) {
    // The boss makes its implementations in order, so the control data may
    // not be there yet; a fresh control data shows no document anyway.
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    if (!document) return;
    InterfacePtr<IPreviewPrefs> prefs(QueryPreferences<IPreviewPrefs>(document));
    // Written straight to the field, so construction asks for no redraw. The cast through uint16
    // prevents sign extension: -1 is kept as 65535, and the getter's cast back to int16 gives -1
    // again. The setter converts the same way, which keeps its equality test valid.
    if (prefs) fViewMode = static_cast<uint32>(static_cast<uint16>(prefs->GetViewMode()));
}

LayoutPreview::~LayoutPreview() = default;

void LayoutPreview::SetViewMode(int16 mode) {
    const uint32 newMode = static_cast<uint32>(static_cast<uint16>(mode));
    if (newMode == fViewMode) return;
    fViewMode = newMode;
    InterfacePtr<ILayoutController> controller(this, IID_ILAYOUTCONTROLLER);
    if (controller) controller->InvalidateContentRect(nullptr, true);
}
