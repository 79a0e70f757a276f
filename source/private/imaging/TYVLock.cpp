#include "private/imaging/TYVLock.h"

namespace TYV_NT_MT {

namespace {

using SetCriticalSectionSpinCountProc = DWORD (*)(CRITICAL_SECTION* section, DWORD spinCount);

// Looked up the first time a spinning lock is created and remembered, also
// when the module or the procedure is missing: there is no second attempt.
SetCriticalSectionSpinCountProc SpinCountSetter() {
    static const SetCriticalSectionSpinCountProc setter = [] {
        HMODULE kernel = GetModuleHandleW(u"KERNEL32.DLL");
        FARPROC proc = kernel ? GetProcAddress(kernel, "SetCriticalSectionSpinCount") : nullptr;
        return reinterpret_cast<SetCriticalSectionSpinCountProc>(proc);
    }();
    return setter;
}

} // namespace

TYVCriticalSection::TYVCriticalSection(DWORD spinCount) {
    InitializeCriticalSection(&fSection);
    if (SetCriticalSectionSpinCountProc setter = SpinCountSetter()) setter(&fSection, spinCount);
}

TYVCriticalSection::TYVCriticalSection(NoSpinCount) { InitializeCriticalSection(&fSection); }

TYVCriticalSection::~TYVCriticalSection() { DeleteCriticalSection(&fSection); }

} // namespace TYV_NT_MT
