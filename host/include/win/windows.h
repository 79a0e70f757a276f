#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The Windows calls the plug-in makes, given their Linux meanings.
#include <cstdint>
#include "runtime/qvfile.h"

using BOOL = int;
using DWORD = uint32_t;
using HMODULE = void*;
using HINSTANCE = void*;
using FARPROC = void (*)();
using LPCWSTR = const WCHAR*;
using LONG = int32_t;
using UINT = uint32_t;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr DWORD MAX_PATH = 260;

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

// Integer rectangles and points of window coordinates: left and top inside,
// right and bottom outside.
struct RECT {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    friend constexpr bool operator==(const RECT&, const RECT&) = default;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
struct POINT {
    LONG x = 0, y = 0;
    friend constexpr bool operator==(const POINT&, const POINT&) = default;
};
using tagPOINT = POINT;
using LPPOINT = POINT*;

DWORD GetLastError();
void SetLastError(DWORD error);

// The full path of `module` (the handle the host passed to the module's entry
// routine, a dlopen handle; nil for the program itself), in UTF-16,
// NUL-terminated. Answers the number of units written without the NUL, or 0
// on failure. When the path does not fit it is truncated to size - 1 units,
// the answer is `size` and the last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, WCHAR* buffer, DWORD size);

// Pseudo modules: "KERNEL32.DLL" and "user32.dll" (case-insensitive) are known;
// a procedure the host does not provide answers nil.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
FARPROC GetProcAddress(HMODULE module, const char* procName);

// Critical sections, recursive as on Windows.
struct CRITICAL_SECTION {
    void* impl = nullptr;
    DWORD spinCount = 0;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
QVHOST_PUBLIC_END
