#pragma once
// The base library's procedures that the glue itself calls, each through its
// table entry. An entry that is nil (the library not loaded, or a load that
// failed part-way through binding a table) makes the call answer nil or 0
// instead of jumping to nil: releasing and copying references and errors
// must stay harmless whatever state the glue is in.
#include <cstddef>

#include "private/imaging/TYVProcTables.h"
#include "imaging/imaging_procs.h"

namespace TYV_NT_MT::base {

template <typename Fn, typename Table>
inline Fn Entry(const Table& table, std::size_t index) {
    return table.template Proc<Fn>(index);
}

// Container.
inline uint32_t ContainerAddRef(TYVObjectPtr object) {
    auto proc = Entry<TYVContainerAddRefProc>(TYVContainerProcTable(), TYVContainerProcs::IndexOf("AddRef"));
    return proc ? proc(object) : 0;
}
inline uint32_t ContainerRelease(TYVObjectPtr object) {
    auto proc = Entry<TYVContainerReleaseProc>(TYVContainerProcTable(), TYVContainerProcs::IndexOf("Release"));
    return proc ? proc(object) : 0;
}
inline TYVContainerGetMethodProc ContainerGetMethodProc() {
    return Entry<TYVContainerGetMethodProc>(TYVContainerProcTable(), TYVContainerProcs::IndexOf("GetMethod"));
}

// Errors.
inline TYVErrorPtr ErrorGetCoreError(uint32_t code) {
    auto proc = Entry<TYVErrorGetCoreErrorProc>(TYVErrorProcTable(), TYVErrorProcs::IndexOf("GetCoreError"));
    return proc ? proc(code) : nullptr;
}
inline uint32_t ErrorAddRef(TYVErrorPtr error) {
    auto proc = Entry<TYVErrorAddRefProc>(TYVErrorProcTable(), TYVErrorProcs::IndexOf("AddRef"));
    return proc ? proc(error) : 0;
}
inline uint32_t ErrorRelease(TYVErrorPtr error) {
    auto proc = Entry<TYVErrorReleaseProc>(TYVErrorProcTable(), TYVErrorProcs::IndexOf("Release"));
    return proc ? proc(error) : 0;
}
inline TYVAtomPtr ErrorGetMessage(TYVErrorPtr error) {
    auto proc = Entry<TYVErrorGetErrorMessageProc>(TYVErrorProcTable(), TYVErrorProcs::IndexOf("GetErrorMessage"));
    return proc ? proc(error) : nullptr;
}

// String atoms.
inline TYVAtomPtr StringNewAtom(const char* text) {
    auto proc = Entry<TYVStringNewStringAtomProc>(TYVStringProcTable(), TYVStringProcs::IndexOf("NewStringAtom"));
    return proc ? proc(text) : nullptr;
}
inline void StringDeleteAtom(TYVAtomPtr atom) {
    auto proc = Entry<TYVStringDeleteStringAtomProc>(TYVStringProcTable(), TYVStringProcs::IndexOf("DeleteStringAtom"));
    if (proc) proc(atom);
}
inline const char* StringGetCString(TYVAtomPtr atom) {
    auto proc = Entry<TYVStringGetCStringProc>(TYVStringProcTable(), TYVStringProcs::IndexOf("GetCString"));
    return proc ? proc(atom) : nullptr;
}
inline uint32_t StringAddRef(TYVAtomPtr atom) {
    auto proc = Entry<TYVStringAddRefProc>(TYVStringProcTable(), TYVStringProcs::IndexOf("AddRef"));
    return proc ? proc(atom) : 0;
}

// Memory.
inline void* MemAlloc(std::size_t size) {
    auto proc = Entry<TYVMemAllocProc>(TYVMemoryProcTable(), TYVMemoryProcs::IndexOf("Alloc"));
    return proc ? proc(size) : nullptr;
}
inline void MemFree(void* block) {
    auto proc = Entry<TYVMemFreeProc>(TYVMemoryProcTable(), TYVMemoryProcs::IndexOf("Free"));
    if (proc) proc(block);
}

} // namespace TYV_NT_MT::base
