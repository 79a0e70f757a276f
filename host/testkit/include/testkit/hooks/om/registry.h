#pragma once
// The test kit's hooks into the host behind "om/registry.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "om/registry.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Bosses built while the scope lives use `create`/`destroy` for `impl`.
class ScopedImplementationOverride {
public:
    ScopedImplementationOverride(ImplementationID impl, ImplCreateProc create, ImplDestroyProc destroy);
    ~ScopedImplementationOverride();
    ScopedImplementationOverride(const ScopedImplementationOverride&) = delete;
    ScopedImplementationOverride& operator=(const ScopedImplementationOverride&) = delete;

private:
    ImplementationID fImpl;
};

// Boss definitions a test adds for its own time. While the scope lives each
// class of `bosses` is defined as given, whatever defined it before, and each
// class of `undefined` is not defined at all; at its end the earlier
// definitions (or none) are back. A test that defines its classes so never
// depends on what other tests of its process defined or left behind.
class ScopedBossDefinitions {
public:
    explicit ScopedBossDefinitions(const std::vector<BossDefinition>& bosses,
                                   const std::vector<ClassID>& undefined = {});
    ~ScopedBossDefinitions();
    ScopedBossDefinitions(const ScopedBossDefinitions&) = delete;
    ScopedBossDefinitions& operator=(const ScopedBossDefinitions&) = delete;

private:
    std::string fModule;
};
} // namespace qvh::test

QVHOST_PUBLIC_END
