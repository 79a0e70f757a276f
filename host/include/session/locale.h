#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The user-interface locale. Callers test the high byte of its first 16-bit
// field (the feature set: 0x01, 0x02, 0xFF, ...) and read it anew on every
// call, so a test may change it between calls. Readable from any thread.
#include "runtime/geometry.h"

class ZQLocaleId {
public:
    constexpr ZQLocaleId() = default;
    constexpr explicit ZQLocaleId(uint16 localeWord) : fLocaleWord(localeWord) {}
    // The first 16-bit field.
    constexpr uint16 GetLocaleWord() const { return fLocaleWord; }
    constexpr void SetLocaleWord(uint16 word) { fLocaleWord = word; }
    friend constexpr bool operator==(const ZQLocaleId&, const ZQLocaleId&) = default;

    // 0x0100 (feature set 0x01) unless a test or the host's configuration sets another.
    static constexpr uint16 kDefaultLocaleWord = 0x0100;

private:
    uint16 fLocaleWord = kDefaultLocaleWord;
};

class WLocaleSetting {
public:
    static ZQLocaleId GetLocale();
};

namespace qvh {
// Sets what WLocaleSetting::GetLocale answers; it goes back to the default when the session ends.
void SetLocale(ZQLocaleId locale);
} // namespace qvh
QVHOST_PUBLIC_END
