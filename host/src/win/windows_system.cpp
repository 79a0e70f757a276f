// The system calls of the Windows layer: screen metrics, files, child
// processes and crash-report annotations.
#include "win/windows_system.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "runtime/qvfile.h"

extern char** environ;

namespace {

// --- Handles ---------------------------------------------------------------------

struct HostHandle {
    enum class Kind { kFile, kProcess, kThread } kind;
    int fd = -1;
    int pid = 0;
};

std::mutex gHandleMutex;
std::set<HostHandle*> gHandles;

HANDLE NewHandle(HostHandle::Kind kind, int fd, int pid) {
    auto* handle = new HostHandle{kind, fd, pid};
    std::lock_guard lock(gHandleMutex);
    gHandles.insert(handle);
    return handle;
}

// The handle when it is live and of `kind`; nil otherwise (last error set).
HostHandle* LiveHandle(HANDLE handle, HostHandle::Kind kind) {
    std::lock_guard lock(gHandleMutex);
    auto it = gHandles.find(static_cast<HostHandle*>(handle));
    if (it == gHandles.end() || (*it)->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return *it;
}

// --- Children --------------------------------------------------------------------

struct ChildTable {
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<qvh::ChildProcess> children;
};

ChildTable& Children() {
    // Never destroyed: collector threads may still report after exit begins.
    static ChildTable* table = new ChildTable;
    return *table;
}

// Collects `pid` when it ends, on a thread of its own, so that the child never
// stays a zombie and the caller never waits for it.
void CollectWhenEnded(int pid) {
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ChildTable& table = Children();
        std::lock_guard lock(table.mutex);
        for (auto& child : table.children)
            if (child.pid == pid) {
                child.ended = true;
                if (WIFEXITED(status)) child.exitStatus = WEXITSTATUS(status);
                if (WIFSIGNALED(status)) child.signal = WTERMSIG(status);
            }
        table.ended.notify_all();
    }).detach();
}

std::atomic<int> gScreenWidth{qvh::kDefaultScreenWidth};
std::atomic<int> gScreenHeight{qvh::kDefaultScreenHeight};

std::mutex gBlockMutex;
std::vector<std::pair<const void*, std::string>> gBlocks;

} // namespace

int GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return gScreenWidth.load();
    if (index == SM_CYSCREEN) return gScreenHeight.load();
    return 0;
}

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    if (!path || access != GENERIC_READ || disposition != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string name = qvh::ToUTF8(path);
    // Non-blocking, so that opening a named pipe cannot wait for a writer.
    int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // A regular file: reads may block as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return NewHandle(HostHandle::Kind::kFile, fd, 0);
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
    HostHandle* handle = LiveHandle(file, HostHandle::Kind::kFile);
    if (!handle || !size) return FALSE;
    struct stat info{};
    if (fstat(handle->fd, &info) != 0) {
        SetLastError(ERROR_READ_FAULT);
        return FALSE;
    }
    size->QuadPart = info.st_size;
    return TRUE;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped) {
    HostHandle* handle = LiveHandle(file, HostHandle::Kind::kFile);
    if (!handle) return FALSE;
    if (overlapped || (!buffer && toRead > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    while (done < toRead) {
        ssize_t n = ::read(handle->fd, static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetLastError(ERROR_READ_FAULT);
            if (read) *read = done;
            return FALSE;
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    if (read) *read = done;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    HostHandle* closed = nullptr;
    {
        std::lock_guard lock(gHandleMutex);
        auto it = gHandles.find(static_cast<HostHandle*>(handle));
        if (it == gHandles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        closed = *it;
        gHandles.erase(it);
    }
    if (closed->fd >= 0) close(closed->fd);
    delete closed;
    return TRUE;
}

BOOL CreateProcessW(LPCWSTR applicationName, WCHAR* commandLine, void*, void*, BOOL inheritHandles,
                    DWORD creationFlags, void* environment, LPCWSTR currentFolder, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation) {
    if (!applicationName || creationFlags != 0 || environment || currentFolder || !startupInfo ||
        !processInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::string> arguments{qvh::ToUTF8(applicationName)};
    if (commandLine)
        for (const auto& argument : qvh::SplitCommandLine(commandLine)) arguments.push_back(qvh::ToUTF8(argument));
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!inheritHandles)
        for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    int error = 0;
    {
        // Recorded before the child can end, so that its collector finds it.
        ChildTable& table = Children();
        std::lock_guard lock(table.mutex);
        error = posix_spawn(&pid, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
        if (error == 0) table.children.push_back({pid, arguments});
    }
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        SetLastError(error == ENOENT ? ERROR_FILE_NOT_FOUND : error == ENOEXEC ? ERROR_BAD_EXE_FORMAT : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    CollectWhenEnded(pid);
    processInformation->hProcess = NewHandle(HostHandle::Kind::kProcess, -1, pid);
    processInformation->hThread = NewHandle(HostHandle::Kind::kThread, -1, pid);
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}

HRESULT WerRegisterMemoryBlock(void* address, DWORD size) {
    if (!address || size == 0) return E_INVALIDARG;
    std::lock_guard lock(gBlockMutex);
    gBlocks.emplace_back(address, std::string(static_cast<const char*>(address), size));
    return S_OK;
}

namespace qvh {

std::vector<std::u16string> SplitCommandLine(const std::u16string& line) {
    std::vector<std::u16string> arguments;
    size_t i = 0;
    const size_t n = line.size();
    auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (true) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n) break;
        std::u16string argument;
        bool quoted = false;
        while (i < n && (quoted || !isSpace(line[i]))) {
            if (line[i] == u'\\') {
                size_t backslashes = 0;
                while (i < n && line[i] == u'\\') {
                    ++backslashes;
                    ++i;
                }
                if (i < n && line[i] == u'"') {
                    argument.append(backslashes / 2, u'\\');
                    if (backslashes % 2 == 1) {
                        argument += u'"';
                        ++i;
                    }
                } else {
                    argument.append(backslashes, u'\\');
                }
            } else if (line[i] == u'"') {
                // Inside quotes, a doubled quote is one literal quote.
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    argument += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += line[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

void SetScreenSize(int width, int height) {
    gScreenWidth.store(width);
    gScreenHeight.store(height);
}

std::vector<ChildProcess> ChildProcesses() {
    ChildTable& table = Children();
    std::lock_guard lock(table.mutex);
    return table.children;
}

bool WaitForChildProcesses(std::chrono::milliseconds timeout) {
    ChildTable& table = Children();
    std::unique_lock lock(table.mutex);
    return table.ended.wait_for(lock, timeout, [&] {
        for (const auto& child : table.children)
            if (!child.ended) return false;
        return true;
    });
}

std::vector<std::string> RegisteredMemoryBlocks() {
    std::lock_guard lock(gBlockMutex);
    std::vector<std::string> blocks;
    for (const auto& [address, bytes] : gBlocks) blocks.push_back(bytes);
    return blocks;
}

} // namespace qvh
