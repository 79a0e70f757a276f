#include "win/windows.h"

#include "win/gestures.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <mutex>
#include <string>

namespace {

thread_local DWORD tLastError = 0;

// Pseudo modules: their handles are the addresses of these tokens.
char gKernel32Token;
char gUser32Token;

std::string Lower(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += static_cast<char>(c < 128 ? std::tolower(static_cast<int>(c)) : '?');
    return out;
}

std::string ModulePath(HMODULE module) {
    if (module) {
        struct link_map* map = nullptr;
        if (dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && map->l_name[0]) return map->l_name;
    }
    // The program itself (also what the dynamic linker answers for the main map).
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    return path;
}

} // namespace

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD error) { tLastError = error; }

DWORD GetModuleFileNameW(HMODULE module, WCHAR* buffer, DWORD size) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::string path = ModulePath(module);
    if (path.empty()) {
        buffer[0] = 0;
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::u16string wide = qvh::FromUTF8(path);
    if (wide.size() >= size) {
        std::copy_n(wide.begin(), size - 1, buffer);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = 0;
    return static_cast<DWORD>(wide.size());
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    if (!moduleName) return nullptr;
    std::string name = Lower(moduleName);
    if (name == "kernel32.dll" || name == "kernel32") return &gKernel32Token;
    if (name == "user32.dll" || name == "user32") return &gUser32Token;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
    // Of the procedures callers look up at run time the stand-in provides
    // the gesture information (SetCriticalSectionSpinCount has no meaning
    // for our locks).
    if (module == &gUser32Token && procName && std::string(procName) == "GetGestureInfo")
        return reinterpret_cast<FARPROC>(&GetGestureInfo);
    if (module != &gKernel32Token && module != &gUser32Token) SetLastError(ERROR_INVALID_HANDLE);
    else SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

void InitializeCriticalSection(CRITICAL_SECTION* section) {
    if (!section) return;
    section->impl = new std::recursive_mutex;
    section->spinCount = 0;
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    if (!section) return;
    delete static_cast<std::recursive_mutex*>(section->impl);
    section->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
    if (section && section->impl) static_cast<std::recursive_mutex*>(section->impl)->lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
    if (section && section->impl) static_cast<std::recursive_mutex*>(section->impl)->unlock();
}
