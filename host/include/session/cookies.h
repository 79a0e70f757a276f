#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's cookies and feature flags: switches of the host's own
// configuration that callers only test. Both answer from process-wide values
// that the host's configuration (or a test) sets; both go back to their
// defaults (no cookie, every flag off) when the session ends. Any thread.
#include <cstdint>

class CookiesManager {
public:
    static CookiesManager& GetInstance();
    // Whether the cookie numbered `cookie` is present.
    bool IsCookiePresent(int32_t cookie) const;
};

class FeatureFlagStatus {
public:
    // Whether the GPU may be used whatever the monitor's size.
    static bool AllowGPUIgnoringMonitorSpecs();
};

namespace qvh {
void SetCookiePresent(int32_t cookie, bool present);
void SetAllowGPUIgnoringMonitorSpecs(bool allow);
// Every cookie absent, every flag off.
void ResetCookiesAndFeatureFlags();
} // namespace qvh
QVHOST_PUBLIC_END
