#include "private/imaging/TYVProcTables.h"

#include "private/imaging/TYVGlueInternal.h"
#include "private/imaging/TYVLock.h"
#include "imaging/imaging_procs.h"

namespace TYV_NT_MT {

// The sizes the rest of the plug-in relies on when it calls by index.
static_assert(TYVContainerProcs::kCount == 16 && TYVErrorProcs::kCount == 8 && TYVStringProcs::kCount == 4 &&
              TYVMemoryProcs::kCount == 4 && TYVSharedBuffProcs::kCount == 6 && NIVProcs::kCount == 169);
static_assert(ZEBChangedAreaProcs::kCount == 4 && ZEBColorProfileProcs::kCount == 18 &&
              ZEBColorSpaceProcs::kCount == 38 && ZEBCompositorProcs::kCount == 24 &&
              ZEBGraphicBaseProcs::kCount == 12 && ZEBGraphicGroupProcs::kCount == 38 &&
              ZEBGraphicProcs::kCount == 43 && ZEBGraphicIteratorProcs::kCount == 13 &&
              ZEBGraphicMetadataProcs::kCount == 3 && ZEBGraphixRasterPortProcs::kCount == 2 &&
              ZEBImageProcs::kCount == 30 && ZEBImageListProcs::kCount == 3 && ZEBOPIProcs::kCount == 17 &&
              ZEBPaintProcs::kCount == 29 && ZEBPathProcs::kCount == 17 && ZEBRasterPortProcs::kCount == 35 &&
              ZEBRenderOptionsProcs::kCount == 15);
static_assert(ZEBNewChangedAreaProcs::kCount == 1 && ZEBNewColorProfileProcs::kCount == 8 &&
              ZEBNewColorSpaceProcs::kCount == 9 && ZEBNewCompositorProcs::kCount == 2 &&
              ZEBNewDictionaryProcs::kCount == 1 && ZEBNewGraphicProcs::kCount == 5 &&
              ZEBNewGraphicGroupProcs::kCount == 3 && ZEBNewGraphicIteratorProcs::kCount == 1 &&
              ZEBNewGraphixRasterPortProcs::kCount == 2 && ZEBNewImageProcs::kCount == 4 &&
              ZEBNewImageListProcs::kCount == 1 && ZEBNewPaintProcs::kCount == 17 && ZEBNewPathProcs::kCount == 2 &&
              ZEBNewRasterPortProcs::kCount == 4 && ZEBNewRenderOptionsProcs::kCount == 1);

namespace glue {

#define TYV_GLUE_DEFINE_TABLE_GLOBAL(stem) constinit stem##Procs g##stem##Procs;
TYV_GLUE_ALL_TABLES(TYV_GLUE_DEFINE_TABLE_GLOBAL)
#undef TYV_GLUE_DEFINE_TABLE_GLOBAL

namespace {

// The colour-engine table once bound; then answered without a count check.
constinit std::atomic<const NIVProcs*> gNIVBound{nullptr};

// The shared-buffer table's once-per-process result and its lock, created on
// first use without a spin count and deleted at exit.
constinit std::atomic<bool> gSharedBuffBound{false};
TYVCriticalSection& SharedBuffLock() {
    static TYVCriticalSection lock(TYVCriticalSection::kNoSpinCount);
    return lock;
}

// Releasing a reference or destroying an error before load (or after a
// failed one) must be harmless, so these entries start as procedures that
// do nothing.
uint32_t EmptyContainerRelease(TYVObjectPtr) { return 0; }
uint32_t EmptyErrorCount(TYVErrorPtr) { return 0; }

void InstallEmptyPresets() {
    gTYVContainerProcs.Binding().entries[TYVContainerProcs::IndexOf("Release")].store(
        reinterpret_cast<void*>(&EmptyContainerRelease), std::memory_order_relaxed);
    gTYVErrorProcs.Binding().entries[TYVErrorProcs::IndexOf("AddRef")].store(
        reinterpret_cast<void*>(&EmptyErrorCount), std::memory_order_relaxed);
    gTYVErrorProcs.Binding().entries[TYVErrorProcs::IndexOf("Release")].store(
        reinterpret_cast<void*>(&EmptyErrorCount), std::memory_order_relaxed);
}

// Runs during this file's static initialisation, before any load.
[[maybe_unused]] const bool kEmptyPresetsInstalled = (InstallEmptyPresets(), true);

template <typename Table>
void ForgetBinding(Table& table) {
    table.Binding().boundAt->store(0, std::memory_order_release);
}

template <typename Table>
void ClearTable(Table& table) {
    TYVTableBinding binding = table.Binding();
    for (std::size_t i = 0; i < binding.names->count; ++i) binding.entries[i].store(nullptr, std::memory_order_relaxed);
    binding.boundAt->store(0, std::memory_order_release);
}

template <typename Table>
bool Bind(Table& table, TYVBindFailure onFailure) {
    return TYVBindNamedTable(table.Binding(), onFailure);
}

template <typename Table>
const Table* BindObjectTable(Table& table) {
    return Bind(table, TYVBindFailure::ClearFirstEntry) ? &table : nullptr;
}

} // namespace

void InvalidateTableBindings() {
#define TYV_GLUE_FORGET_BINDING(stem) ForgetBinding(g##stem##Procs);
    TYV_GLUE_ALL_TABLES(TYV_GLUE_FORGET_BINDING)
#undef TYV_GLUE_FORGET_BINDING
    gNIVBound.store(nullptr, std::memory_order_release);
    TYVLockGuard guard(SharedBuffLock());
    gSharedBuffBound.store(false, std::memory_order_release);
}

void ResetTablesForTesting() {
#define TYV_GLUE_CLEAR_TABLE(stem) ClearTable(g##stem##Procs);
    TYV_GLUE_ALL_TABLES(TYV_GLUE_CLEAR_TABLE)
#undef TYV_GLUE_CLEAR_TABLE
    InstallEmptyPresets();
    gNIVBound.store(nullptr, std::memory_order_release);
    TYVLockGuard guard(SharedBuffLock());
    gSharedBuffBound.store(false, std::memory_order_release);
}

} // namespace glue

using namespace glue;

#define TYV_GLUE_DEFINE_TABLE_ACCESSOR(stem) \
    const stem##Procs& stem##ProcTable() { return g##stem##Procs; }
TYV_GLUE_ALL_TABLES(TYV_GLUE_DEFINE_TABLE_ACCESSOR)
#undef TYV_GLUE_DEFINE_TABLE_ACCESSOR

bool BindTYVContainerProcs() { return Bind(gTYVContainerProcs, TYVBindFailure::KeepFirstEntry); }
const TYVErrorProcs* BindTYVErrorProcs() {
    return Bind(gTYVErrorProcs, TYVBindFailure::KeepFirstEntry) ? &gTYVErrorProcs : nullptr;
}
const TYVStringProcs* BindTYVStringProcs() {
    return Bind(gTYVStringProcs, TYVBindFailure::KeepFirstEntry) ? &gTYVStringProcs : nullptr;
}
bool BindTYVMemoryProcs() { return Bind(gTYVMemoryProcs, TYVBindFailure::KeepFirstEntry); }
bool BindTYVSharedBuffProcs() { return Bind(gTYVSharedBuffProcs, TYVBindFailure::KeepFirstEntry); }

bool GetTYVSharedBuffProcs() {
    if (gSharedBuffBound.load(std::memory_order_acquire)) return true;
    TYVLockGuard guard(SharedBuffLock());
    if (!gSharedBuffBound.load(std::memory_order_relaxed))
        gSharedBuffBound.store(BindTYVSharedBuffProcs(), std::memory_order_release);
    return gSharedBuffBound.load(std::memory_order_relaxed);
}

bool BindNIVProcs() {
    if (gNIVBound.load(std::memory_order_acquire)) return true;
    if (Bind(gNIVProcs, TYVBindFailure::ClearFirstEntry)) {
        gNIVBound.store(&gNIVProcs, std::memory_order_release);
        return true;
    }
    gNIVBound.store(nullptr, std::memory_order_release);
    return false;
}

const NIVProcs* NIVProcsBound() { return gNIVBound.load(std::memory_order_acquire); }

#define TYV_GLUE_DEFINE_OBJECT_BINDER(stem) \
    const stem##Procs* Bind##stem##Procs() { return BindObjectTable(g##stem##Procs); }
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBChangedArea)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBColorProfile)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBColorSpace)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBCompositor)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBGraphicBase)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBGraphicGroup)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBGraphic)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBGraphicIterator)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBGraphicMetadata)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBGraphixRasterPort)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBImage)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBImageList)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBOPI)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBPaint)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBPath)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBRasterPort)
TYV_GLUE_DEFINE_OBJECT_BINDER(ZEBRenderOptions)
#undef TYV_GLUE_DEFINE_OBJECT_BINDER

#define TYV_GLUE_DEFINE_FACTORY_BINDER(stem) \
    bool Bind##stem##Procs() { return Bind(g##stem##Procs, TYVBindFailure::ClearFirstEntry); }
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewChangedArea)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewColorProfile)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewColorSpace)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewCompositor)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewDictionary)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewGraphic)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewGraphicGroup)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewGraphicIterator)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewGraphixRasterPort)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewImage)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewImageList)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewPaint)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewPath)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewRasterPort)
TYV_GLUE_DEFINE_FACTORY_BINDER(ZEBNewRenderOptions)
#undef TYV_GLUE_DEFINE_FACTORY_BINDER

} // namespace TYV_NT_MT
