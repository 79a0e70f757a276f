#pragma once
// Announces a selection filter (the ISelectionFilter of the same boss) under
// kLayoutSelectFilterService.
#include "session/service_registry.h"

class LayoutSelectFilterService : public CServiceProvider {
public:
    explicit LayoutSelectFilterService(IZQUnknown* boss);
    void GetName(std::string* name) override;
    ServiceID GetServiceID() override;
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 1; }
};
