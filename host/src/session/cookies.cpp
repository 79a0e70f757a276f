/*
 * Answers whether an integer cookie is present and whether one feature flag is on, both from
 * process-wide state that starts empty and off and that the qvh functions change; a mutex guards
 * the set, while the flag is atomic.
 */
#include "session/cookies.h"

#include <atomic>
#include <mutex>
#include <set>

namespace {
std::mutex gMutex;
std::set<int32_t> gCookies;
std::atomic<bool> gAllowGPUIgnoringMonitorSpecs{false};
} // namespace

CookiesManager& CookiesManager::GetInstance() {
    static CookiesManager manager;
    return manager;
}

bool CookiesManager::IsCookiePresent(int32_t cookie) const {
    std::lock_guard lock(gMutex);
    return gCookies.contains(cookie);
}

bool FeatureFlagStatus::AllowGPUIgnoringMonitorSpecs() { return gAllowGPUIgnoringMonitorSpecs.load(); }

namespace qvh {

void SetCookiePresent(int32_t cookie, bool present) {
    std::lock_guard lock(gMutex);
    if (present) gCookies.insert(cookie);
    else gCookies.erase(cookie);
}

void SetAllowGPUIgnoringMonitorSpecs(bool allow) { gAllowGPUIgnoringMonitorSpecs.store(allow); }

// The two parts are reset one after the other, not as one atomic step.
void ResetCookiesAndFeatureFlags() {
    {
        std::lock_guard lock(gMutex);
        gCookies.clear();
    }
    gAllowGPUIgnoringMonitorSpecs.store(false);
}

} // namespace qvh
