#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Per-thread shutdown notification (service 285). A callback registered on a
// thread runs on that thread: at thread exit for workers, at session shutdown
// for the main thread; callbacks run in the reverse order of registration.
#include <cstdint>
#include "ids/id_type.h"

using ShutdownCallback = void (*)();

class BaseShutdownNotifierHelper {
public:
    explicit BaseShutdownNotifierHelper(ServiceID service);
    virtual ~BaseShutdownNotifierHelper();
    // Registers `callback` for the calling thread; answers 1 when registered.
    uint8_t Register(ShutdownCallback callback);
    ServiceID GetServiceID() const { return fService; }

private:
    ServiceID fService;
};

namespace qvh {
// Runs and clears the calling thread's registered callbacks (the host calls
// it on the main thread at session shutdown).
void RunThreadShutdownCallbacks();
// Number of callbacks registered on the calling thread and not yet run.
int PendingThreadShutdownCallbacks();
} // namespace qvh
QVHOST_PUBLIC_END
