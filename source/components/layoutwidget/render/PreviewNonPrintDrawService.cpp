/*
 * Registers the provider's implementation and answers the two questions that identify it, its name
 * and its service ID; a null name is skipped.
 */
#include "render/PreviewNonPrintDrawService.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "gfx/draw_events.h"

QV_REGISTER_IMPLEMENTATION(PreviewNonPrintDrawService, kPreviewNonPrintDrawServiceImpl)

void PreviewNonPrintDrawService::GetName(std::string* name) {
    if (name) *name = "PreviewNonPrintDrawService";
}

ServiceID PreviewNonPrintDrawService::GetServiceID() { return kDrawEventHandlerService; }
