// The session data store and the user-interface locale.
#include <atomic>

#include "session/locale.h"
#include "session/session_data.h"

// The local static is initialised once, even when several threads make the first call together.
QuorvaneSessionDataManager& QuorvaneSessionDataManager::Instance() {
    // Never destroyed: plug-in code may still reach it from exit-time destructors.
    static QuorvaneSessionDataManager* manager = new QuorvaneSessionDataManager;
    return *manager;
}

// An absent key gives a default-constructed value, which looks the same as a stored default. The
// result is copied while the lock is held.
QuorvaneSessionDataValue QuorvaneSessionDataManager::GetValue(QuorvaneSessionDataStoreKeyType key) const {
    std::lock_guard lock(fMutex);
    auto it = fValues.find(key);
    return it == fValues.end() ? QuorvaneSessionDataValue() : it->second;
}

// Adds the key or replaces the value it already has.
void QuorvaneSessionDataManager::Insert(QuorvaneSessionDataStoreKeyType key, const QuorvaneSessionDataValue& value) {
    std::lock_guard lock(fMutex);
    fValues[key] = value;
}

void QuorvaneSessionDataManager::RemoveKey(QuorvaneSessionDataStoreKeyType key) {
    std::lock_guard lock(fMutex);
    fValues.erase(key);
}

void QuorvaneSessionDataManager::Clear() {
    std::lock_guard lock(fMutex);
    fValues.clear();
}

namespace {
// The word is shared between threads but announces no other data, so relaxed loads and stores are
// enough; being atomic keeps a reader from seeing half a write.
std::atomic<uint16> gLocaleWord{ZQLocaleId::kDefaultLocaleWord};
} // namespace

ZQLocaleId WLocaleSetting::GetLocale() { return ZQLocaleId(gLocaleWord.load(std::memory_order_relaxed)); }

namespace qvh {
void SetLocale(ZQLocaleId locale) { gLocaleWord.store(locale.GetLocaleWord(), std::memory_order_relaxed); }
} // namespace qvh
