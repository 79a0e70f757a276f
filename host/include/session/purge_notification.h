#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The session's purge notification (IID 310): objects that keep caches they
// can rebuild register a procedure here, and the host calls every registered
// procedure when memory runs short, with a purge level that says how much to
// drop (the higher, the more).
//
//   InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
//   if (purge) purge->RegisterPurgeProc(&MyPurge, this, 1);
//   ...
//   if (purge) purge->UnregisterPurgeProc(&MyPurge, this);
//
//
// - A registration is the pair (procedure, data); the third argument of the
//   registration is kept with it and not read. Registering a pair that is
//   registered already is reported and ignored; unregistering a pair that is
//   not registered does nothing.
// - Registrations are called in the order they were made. A procedure may
//   unregister itself or any other pair while it runs; a pair unregistered
//   before its turn is not called, one registered during the notification
//   waits for the next one.
// - Callers also know 310 as a state query of the cached drawing path
//   (GetPurgeState below): non-zero while the host is short of memory, so
//   that a view draws without building caches.
// - Main thread only.
#include "ids/id_type.h"
#include "om/unknown.h"

constexpr ZQIID IID_IPURGENOTIFICATION{310};

// Purge levels the host passes. 1 (least) to 4 (drop every
// cache); 5 is the level of a request to free memory at once.
constexpr int32_t kPurgeLevelLeast = 1;
constexpr int32_t kPurgeLevelFreeMemory = 5;

class IPurgeNotification : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPURGENOTIFICATION;
    using PurgeProc = void (*)(int32_t level, void* data);

    virtual void RegisterPurgeProc(PurgeProc proc, void* data, int32_t flags) = 0;
    virtual void UnregisterPurgeProc(PurgeProc proc, void* data) = 0;
    // How many pairs are registered now.
    virtual int32_t GetRegistrationCount() const = 0;
    // The state query: non-zero while a purge notification is being
    // delivered (memory is short), 0 otherwise.
    virtual int16_t GetPurgeState() const = 0;
};

// Host-chosen (0xF0EC00-0xF0EC0F: purge notification, drawing context).
constexpr ImplementationID kPurgeNotificationImpl{0xF0EC01};

namespace qvh {
// What the host does when memory runs short: every registered procedure of
// the session's purge notification gets `level`. Tests call it to stand in
// for memory pressure. Nothing without a session.
void NotifyPurge(int32_t level);
} // namespace qvh
QVHOST_PUBLIC_END
