/*
 * Registers a responder class and answers its service ID and name; a null name pointer is skipped
 * without an error.
 */
#include "OpenLayoutSignalRespService.h"

#include "ImplementationRegistration.h"
#include "LayoutUIIIDs.h"
#include "LayoutUIImplIDs.h"

QV_REGISTER_IMPLEMENTATION(OpenLayoutSignalRespService, kOpenLayoutSignalRespServiceImpl)

void OpenLayoutSignalRespService::GetName(std::string* name) {
    if (name) *name = "DocumentSignalRespService";
}

ServiceID OpenLayoutSignalRespService::GetServiceID() { return kOpenLayoutSignalResponderService; }
