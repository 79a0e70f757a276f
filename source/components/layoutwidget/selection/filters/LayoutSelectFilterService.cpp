/*
 * Implements the service provider that reports the service ID under which layout selection filters
 * are looked up.
 */
#include "selection/filters/LayoutSelectFilterService.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIServiceIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(LayoutSelectFilterService, kLayoutSelectFilterServiceImpl)

LayoutSelectFilterService::LayoutSelectFilterService(IZQUnknown* boss) : CServiceProvider(boss) {}

void LayoutSelectFilterService::GetName(std::string* name) {
    // A null `name` is accepted, and then nothing is written.
    if (name) *name = "";
}

ServiceID LayoutSelectFilterService::GetServiceID() { return kLayoutSelectFilterService; }
