#pragma once
// Process-wide state of the imaging glue, shared by its source files only.
// Written on the main thread by load and unload; the lookup procedure, the
// counter address and the primary-instance offset are also read by draw
// worker threads while they bind tables and look up class method tables.
#include <atomic>
#include <cstdint>

#include "gfx/gruser.h"
#include "imaging/imaging_procs.h"

namespace TYV_NT_MT::glue {

// The host's lookup procedure; nil while the glue is not loaded.
extern std::atomic<TYVGetAddrProc> gGetAddrProc;
// True from a load that completed until the next unload. A failed load leaves
// the lookup procedure recorded but this false.
extern std::atomic<bool> gLoadSucceeded;
// The library's unregister counter (nil when it has none).
extern std::atomic<volatile uint32_t*> gUnregisterCountAddr;
// Byte offset from a library object to its primary instance.
extern std::atomic<int32_t> gOffsetToPrimaryInstance;

// The entry procedures looked up at load. Only the counter's is called; the
// others are kept as the library expects its clients to find them.
struct EntryProcs {
    TYVRegisterProcAddressProc registerProcAddress = nullptr;
    TYVReportErrorProc reportError = nullptr;
    TYVUnregisterInterfaceProc unregisterInterface = nullptr;
    TYVGetUnregisterCountAddrProc getUnregisterCountAddr = nullptr;
    TYVIsMultiThreadedProc isMultiThreaded = nullptr;
};
extern EntryProcs gEntryProcs;   // main thread only

} // namespace TYV_NT_MT::glue
