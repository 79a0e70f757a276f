#pragma once
// The test kit's hooks into the host behind "runtime/zq_string.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "runtime/zq_string.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Gives `key` the translation `text` while the scope lives (then the previous
// one, or none, again).
class ScopedTranslation {
public:
    ScopedTranslation(std::string key, const std::string& text);
    ~ScopedTranslation();
    ScopedTranslation(const ScopedTranslation&) = delete;
    ScopedTranslation& operator=(const ScopedTranslation&) = delete;

private:
    std::string fKey;
    bool fHadPrevious = false;
    WideString fPrevious;
};
} // namespace qvh::test

QVHOST_PUBLIC_END
