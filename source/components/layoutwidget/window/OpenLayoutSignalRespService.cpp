/*
 * Supplies the name and ID that identify the service; both are constants.
 */
#include "window/OpenLayoutSignalRespService.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIServiceIDs.h"

QV_REGISTER_IMPLEMENTATION(OpenLayoutSignalRespService, kOpenLayoutSignalRespServiceImpl)

void OpenLayoutSignalRespService::GetName(std::string* name) {
    // The reported name differs from the class name.
    if (name) *name = "DocumentSignalRespService";
}

ServiceID OpenLayoutSignalRespService::GetServiceID() { return kOpenLayoutSignalResponderService; }
