#pragma once
// The imaging glue's locks: Windows critical sections, one per client-class
// list (spinning before they block) and one for the shared-buffer binding.
// A thread holds at most one of them at a time.
#include "win/windows.h"

namespace TYV_NT_MT {

inline constexpr DWORD kTYVListLockSpinCount = 500;

class TYVCriticalSection {
public:
    enum NoSpinCount { kNoSpinCount };

    // A lock that spins `spinCount` times before it blocks, when the system
    // offers SetCriticalSectionSpinCount (looked up once per process, on the
    // first such lock; without it the lock simply does not spin).
    explicit TYVCriticalSection(DWORD spinCount);
    explicit TYVCriticalSection(NoSpinCount);
    ~TYVCriticalSection();
    TYVCriticalSection(const TYVCriticalSection&) = delete;
    TYVCriticalSection& operator=(const TYVCriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&fSection); }
    void Leave() { LeaveCriticalSection(&fSection); }
    CRITICAL_SECTION* Native() { return &fSection; }

private:
    CRITICAL_SECTION fSection;
};

// Holds a lock for a scope and leaves it on every path out, exceptions included.
class TYVLockGuard {
public:
    explicit TYVLockGuard(TYVCriticalSection& lock) : fLock(lock) { fLock.Enter(); }
    ~TYVLockGuard() { fLock.Leave(); }
    TYVLockGuard(const TYVLockGuard&) = delete;
    TYVLockGuard& operator=(const TYVLockGuard&) = delete;

private:
    TYVCriticalSection& fLock;
};

} // namespace TYV_NT_MT
