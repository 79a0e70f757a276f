#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The Windows calls for the system the plug-in makes: the screen's metrics,
// child processes, files, and crash-report annotations, with their Linux
// meanings.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>
#include "win/windows.h"

using HANDLE = void*;
using HRESULT = int32_t;
using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using WORD = uint16_t;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;

// --- The screen ------------------------------------------------------------------

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
// The primary screen's width (SM_CXSCREEN) or height (SM_CYSCREEN) in
// pixels: the host's configured screen (qvh::SetScreenSize; 1920 x 1080
// unless configured). Any other index answers 0.
int GetSystemMetrics(int index);

// --- Files -----------------------------------------------------------------------

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

union LARGE_INTEGER {
    int64_t QuadPart;
};
using PLARGE_INTEGER = LARGE_INTEGER*;

// Opens an existing file for reading (the only access and disposition
// callers use: GENERIC_READ, OPEN_EXISTING; anything else answers
// INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER). Only a regular file is
// opened: a folder, a device or a named pipe is refused with
// ERROR_ACCESS_DENIED before anything is read, so that no open or read can
// block. A missing file: ERROR_FILE_NOT_FOUND.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
// Reads up to `toRead` bytes (fewer only at the end of the file); `overlapped` must be nil.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped);
// Closes a file, process or thread handle; an unknown handle answers FALSE
// with ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE handle);

// --- Processes -------------------------------------------------------------------

struct STARTUPINFOW {
    DWORD cb = 0;
    // The other fields are not read: a child never gets a window or console
    // handles from them.
    uint8_t unused[96] = {};
};
using LPSTARTUPINFOW = STARTUPINFOW*;
struct PROCESS_INFORMATION {
    HANDLE hProcess = nullptr;
    HANDLE hThread = nullptr;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts `applicationName` (a path; required) with posix_spawn, never through
// a shell: the child's argument vector is the application name, then the
// arguments of `commandLine` as Windows splits a command line (white space
// separates; double quotes group; 2n backslashes before a quote give n and
// the quote groups, 2n + 1 give n and a literal quote; elsewhere
// backslashes are literal), so an argument keeps its spaces and quotes
// whole. Without `inheritHandles` the child's standard input, output and
// error are the null device and it receives no other descriptor of this
// process. `environment` and `currentFolder` must be nil (the parent's);
// `creationFlags` must be 0. The child is collected by the host when it
// ends (no zombie stays); callers may close both handles at once. Answers
// FALSE with ERROR_FILE_NOT_FOUND (missing), ERROR_ACCESS_DENIED or
// ERROR_BAD_EXE_FORMAT when it could not start.
BOOL CreateProcessW(LPCWSTR applicationName, WCHAR* commandLine, void* processAttributes, void* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, void* environment, LPCWSTR currentFolder,
                    LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation);

// --- Crash-report annotations ----------------------------------------------------

// Registers `size` bytes at `address` to be carried by crash reports. The
// host keeps a copy of the bytes as they were when registered (a module's
// block may go with the module). A nil address or a size of 0: E_INVALIDARG.
HRESULT WerRegisterMemoryBlock(void* address, DWORD size);

namespace qvh {

// How Windows splits `commandLine` into arguments (the rules above).
std::vector<std::u16string> SplitCommandLine(const std::u16string& commandLine);

// Sets what GetSystemMetrics answers; back to 1920 x 1080 when the session ends.
void SetScreenSize(int width, int height);
constexpr int kDefaultScreenWidth = 1920;
constexpr int kDefaultScreenHeight = 1080;

struct ChildProcess {
    int pid = 0;
    std::vector<std::string> arguments;  // the argument vector, the program first
    bool ended = false;
    int exitStatus = 0;   // when it exited
    int signal = 0;       // when a signal ended it
};
// The children CreateProcessW started in this process, oldest first.
std::vector<ChildProcess> ChildProcesses();
// Waits until every child started so far has ended, at most `timeout`;
// answers whether they all have.
bool WaitForChildProcesses(std::chrono::milliseconds timeout);

// The blocks registered with WerRegisterMemoryBlock, as copies, oldest first.
std::vector<std::string> RegisteredMemoryBlocks();

} // namespace qvh
QVHOST_PUBLIC_END
