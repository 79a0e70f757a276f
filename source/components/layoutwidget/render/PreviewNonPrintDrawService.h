#pragma once
// Makes the non-printing items handler known to the host: a provider of the
// draw-event handler service, whose boss carries the handler. The
// host registers the handler at start-up and unregisters it at shutdown.
#include <string>

#include "session/service_registry.h"

class PreviewNonPrintDrawService : public CServiceProvider {
public:
    explicit PreviewNonPrintDrawService(IZQUnknown* boss) : CServiceProvider(boss) {}
    ~PreviewNonPrintDrawService() override = default;

    void GetName(std::string* name) override;
    ServiceID GetServiceID() override;
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};
