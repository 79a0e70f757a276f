#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Services: bosses that provide a service ID. A provider is a boss whose
// definition carries IR7ServiceProvider (IID_ISERVICEPROVIDER); the session's
// registry (IID 288) makes one boss per provider class for the session's life
// and answers them by service ID, in module load order, then definition order.
#include <string>
#include <vector>
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"

class IR7ServiceProvider : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISERVICEPROVIDER;
    // Sets `name` to the provider's name.
    virtual void GetName(std::string* name) = 0;
    virtual ServiceID GetServiceID() = 0;
    // Two queries the host does not use; providers answer 0 (the
    // hit-test service answers 0 and 2).
    virtual int32 IsPreferredProvider() = 0;
    virtual int32 GetProviderKind() = 0;
    // A provider of several services answers true and lists them all.
    virtual bool16 HasMultipleIDs() const = 0;
    virtual void GetServiceIDs(std::vector<ServiceID>& serviceIDs) = 0;
    // 0 = main thread only.
    virtual int32 GetThreadingPolicy() const = 0;
};

// The host's base of service providers: one service ID, main thread only.
class CServiceProvider : public CZQUnknown<IR7ServiceProvider>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    virtual ~CServiceProvider() = default;
    bool16 HasMultipleIDs() const override { return 0; }
    // Appends GetServiceID().
    void GetServiceIDs(std::vector<ServiceID>& serviceIDs) override { serviceIDs.push_back(GetServiceID()); }
    int32 GetThreadingPolicy() const override { return 0; }
};

class IServiceRegistry : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISERVICEREGISTRY;
    // The number of providers of `service`.
    virtual int32 GetServiceProviderCount(const ServiceID& service) = 0;
    // The boss of the n-th provider of `service`, with a reference added;
    // nil outside 0 ... count - 1.
    virtual IZQUnknown* QueryNthServiceProvider(const ServiceID& service, int32 n) = 0;
};
QVHOST_PUBLIC_END
