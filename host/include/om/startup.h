#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
#include "om/unknown.h"

// Run once after every module is loaded and once at session shutdown.
class IStartupShutdownService : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISTARTUPSHUTDOWNSERVICE;
    virtual void Startup() = 0;
    virtual void Shutdown() = 0;
};
QVHOST_PUBLIC_END
