// Load and unload of the imaging glue.
#include "private/imaging/TYVGlue.h"
#include "private/imaging/TYVGlueInternal.h"
#include "private/imaging/TYVGlueState.h"

namespace TYV_NT_MT {

namespace {

// The library's core errors 0 and 1, held from load to unload. Nothing reads them.
CTYVError gPresetError0;
CTYVError gPresetError1;

constexpr const char* kEntryTable = "TYV";

template <typename Proc>
Proc LookUpEntry(TYVGetAddrProc lookup, const char* name) {
    return reinterpret_cast<Proc>(lookup(kEntryTable, name, name));
}

// Calls Initialize on every node in list order whose level is in range. At
// the first failure, terminates the nodes before the failing one, in list
// order, and answers false.
bool InitializeTerminateList() {
    LazyTerminateList& list = TYVTerminateList();
    for (LazyTerminate* node = list.head; node; node = node->Next()) {
        if (node->Level() < kTerminateLevelFirst || node->Level() > kTerminateLevelLast) continue;
        if (node->Initialize()) continue;
        for (LazyTerminate* done = list.head; done != node; done = done->Next()) done->Terminate();
        return false;
    }
    return true;
}

void TerminateAll() {
    for (LazyTerminate* node = TYVTerminateList().head; node; node = node->Next()) node->Terminate();
}

} // namespace

int32_t LoadImagingGlue(TYVGetAddrProc getAddrProc) {
    using namespace glue;
    // Only a load that completed makes later calls answer 1 at once: a lookup
    // procedure left recorded by a failed load is no binding.
    const TYVGetAddrProc recorded = gGetAddrProc.load(std::memory_order_acquire);
    if (recorded && gLoadSucceeded.load(std::memory_order_acquire)) return 1;
    if (!getAddrProc) return 0;
    gGetAddrProc.store(getAddrProc, std::memory_order_release);
    // After a failed load, whatever that attempt bound may have come from
    // another procedure: every table binds again.
    if (recorded) InvalidateTableBindings();

    EntryProcs entries;
    entries.registerProcAddress = LookUpEntry<TYVRegisterProcAddressProc>(getAddrProc, "TYVRegisterProcAddress");
    entries.reportError = LookUpEntry<TYVReportErrorProc>(getAddrProc, "TYVReportError");
    entries.unregisterInterface = LookUpEntry<TYVUnregisterInterfaceProc>(getAddrProc, "TYVUnregisterInterface");
    entries.getUnregisterCountAddr =
        LookUpEntry<TYVGetUnregisterCountAddrProc>(getAddrProc, "TYVGetUnregisterCountAddr");
    entries.isMultiThreaded = LookUpEntry<TYVIsMultiThreadedProc>(getAddrProc, "TYVIsMultiThreaded");
    gEntryProcs = entries;
    if (!entries.registerProcAddress || !entries.reportError || !entries.unregisterInterface ||
        !entries.getUnregisterCountAddr || !entries.isMultiThreaded)
        return 0;

    gUnregisterCountAddr.store(entries.getUnregisterCountAddr(), std::memory_order_release);

    if (!BindTYVContainerProcs()) return 0;
    auto getOffset = TYVContainerProcTable().Proc<TYVContainerGetOffsetToPrimaryInstanceProc>(
        TYVContainerProcs::IndexOf("GetOffsetToPrimaryInstance"));
    gOffsetToPrimaryInstance.store(getOffset(), std::memory_order_release);

    if (!BindTYVErrorProcs()) return 0;
    gPresetError0 = CTYVError::FromCoreError(0);
    gPresetError1 = CTYVError::FromCoreError(1);
    if (!gPresetError0.Error()) return 0;

    if (!BindTYVStringProcs() || !BindTYVMemoryProcs()) return 0;

    if (!InitializeTerminateList()) return 0;

    gLoadSucceeded.store(true, std::memory_order_release);
    return 1;
}

void UnloadImagingGlue() {
    using namespace glue;
    if (!gGetAddrProc.load(std::memory_order_acquire)) return;
    TerminateAll();
    gPresetError0 = CTYVError();
    gPresetError1 = CTYVError();
    gLoadSucceeded.store(false, std::memory_order_release);
    gGetAddrProc.store(nullptr, std::memory_order_release);
}

bool IsImagingGlueLoaded() {
    return glue::gGetAddrProc.load(std::memory_order_acquire) && glue::gLoadSucceeded.load(std::memory_order_acquire);
}

namespace test {

void ResetGlueForTesting() {
    using namespace glue;
    TerminateAll();
    gPresetError0 = CTYVError();
    gPresetError1 = CTYVError();
    gLoadSucceeded.store(false, std::memory_order_release);
    gGetAddrProc.store(nullptr, std::memory_order_release);
    gEntryProcs = EntryProcs{};
    gUnregisterCountAddr.store(nullptr, std::memory_order_release);
    gOffsetToPrimaryInstance.store(0, std::memory_order_release);
    ResetTablesForTesting();
}

} // namespace test

} // namespace TYV_NT_MT
