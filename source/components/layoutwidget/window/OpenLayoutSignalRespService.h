#pragma once
// Declares the signal service under which responders hear of opened layout
// windows (the open-layout-window command signals it after each opening).
// It holds no state and responds to nothing itself.
#include <string>

#include "session/service_registry.h"

class OpenLayoutSignalRespService : public CServiceProvider {
public:
    explicit OpenLayoutSignalRespService(IZQUnknown* boss) : CServiceProvider(boss) {}
    ~OpenLayoutSignalRespService() override = default;

    void GetName(std::string* name) override;
    ServiceID GetServiceID() override;
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};
