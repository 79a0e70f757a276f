/*
 * Holds one view's draw-options set ID, read from the session preferences once at construction and
 * changed afterwards only through the setter.
 */
#include "render/LayoutDrawOptionsSetID.h"

#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "session/workspace.h"

QV_REGISTER_IMPLEMENTATION(LayoutDrawOptionsSetID, kLayoutDrawOptionsSetIDImpl)

LayoutDrawOptionsSetID::LayoutDrawOptionsSetID(IZQUnknown* boss) : CZQUnknown(boss) {
    InterfacePtr<IDrawOptionsPrefs> prefs(QuerySessionPreferences<IDrawOptionsPrefs>());
    fSetID = prefs ? prefs->GetActiveSetID() : kDefaultSetID;
}

LayoutDrawOptionsSetID::~LayoutDrawOptionsSetID() = default;

void LayoutDrawOptionsSetID::SetDrawOptionsSetID(int32 id, uint8_t invalidate) {
    // Setting the current ID again draws nothing, even with invalidate set.
    if (id == fSetID) return;
    // Stored before the invalidation, so a redraw it triggers already reads the new ID.
    fSetID = id;
    if (!invalidate) return;
    // Everything the view shows was drawn with the old set.
    InterfacePtr<ILayoutController> controller(this, IID_ILAYOUTCONTROLLER);
    if (controller) controller->InvalidateContentRect(nullptr, true);
}
