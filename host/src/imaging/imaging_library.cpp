#include "imaging_library.h"

#include <dlfcn.h>

#include <string>

#include "runtime/assert.h"

namespace qvh::imaging {
namespace {

// The folder libqvhost was loaded from, with its trailing slash.
std::string HostLibraryFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&LibrarySymbol), &info) || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* LoadLibrary() {
    std::string path = HostLibraryFolder() + QV_IMAGING_LIBRARY_NAME;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        QV_ASSERT_FAIL("imaging library %s cannot be loaded: %s", path.c_str(), reason ? reason : "unknown reason");
    }
    // Never closed: clients keep procedure addresses until the process ends.
    return handle;
}

} // namespace

void* LibrarySymbol(const char* name) {
    static void* const handle = LoadLibrary();   // once, thread-safe
    return handle ? dlsym(handle, name) : nullptr;
}

} // namespace qvh::imaging
