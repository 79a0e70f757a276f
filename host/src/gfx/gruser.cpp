#include "gfx/gruser.h"

#include <atomic>
#include <type_traits>

#include "../../imaging/qvimaging_api.h"
#include "../imaging/imaging_library.h"
#include "testkit/hooks/gfx/gruser.h"

namespace {

// A test's replacement of the lookup procedure (nil included) while set.
std::atomic<bool> gOverridden{false};
std::atomic<TYVGetAddrProc> gOverride{nullptr};

} // namespace

GRUser* GRUser::Instance() {
    static GRUser* const instance = new GRUser;   // never destroyed: plug-ins may ask during exit
    return instance;
}

// Version 1; nothing depends on the number yet.
int32_t GRUser::GetInterfaceVersion() const { return 1; }

TYVGetAddrProc GRUser::GetAddrProc() const {
    if (gOverridden.load(std::memory_order_acquire)) return gOverride.load(std::memory_order_relaxed);
    // Checked against the library's declaration, then found by name.
    static_assert(std::is_same_v<decltype(&QVImaging_GetAddrProc), TYVGetAddrProc>);
    return reinterpret_cast<TYVGetAddrProc>(qvh::imaging::LibrarySymbol("QVImaging_GetAddrProc"));
}

namespace qvh::test {

void SetGRUserAddrProc(TYVGetAddrProc proc) {
    gOverride.store(proc, std::memory_order_relaxed);
    gOverridden.store(true, std::memory_order_release);
}

void ClearGRUserAddrProc() {
    gOverridden.store(false, std::memory_order_release);
    gOverride.store(nullptr, std::memory_order_relaxed);
}

} // namespace qvh::test
