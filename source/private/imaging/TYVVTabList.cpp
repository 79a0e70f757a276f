#include "private/imaging/TYVVTabList.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "private/imaging/TYVBaseCalls.h"
#include "private/imaging/TYVError.h"
#include "private/imaging/TYVGlueState.h"
#include "private/imaging/TYVProcTable.h"
#include "private/imaging/TYVRef.h"

namespace TYV_NT_MT {

TYVVTabListGeneric::TYVVTabListGeneric(std::size_t methodCount)
    : fLock(kTYVListLockSpinCount), fMethodCount(methodCount) {}

TYVVTabListGeneric::~TYVVTabListGeneric() = default;

void TYVVTabListGeneric::DeleteAll() {
    TYVLockGuard guard(fLock);
    while (fHead) delete fHead;   // each table unlinks itself
}

void TYVVTabListGeneric::ForgetAll() {
    TYVLockGuard guard(fLock);
    // The dropped tables no longer belong to the list: deleting one later
    // must not unlink it from here.
    for (TYVVTabGeneric* table = fHead; table; table = table->fNext) table->fOwner = nullptr;
    fHead = nullptr;
    fCount = 0;
}

void* TYVVTabGeneric::operator new(std::size_t size, MethodCount methods) noexcept {
    if (methods.count > (SIZE_MAX - size) / sizeof(TYVMethodSlot)) return nullptr;
    return base::MemAlloc(size + methods.count * sizeof(TYVMethodSlot));
}

void TYVVTabGeneric::operator delete(void* block) noexcept { base::MemFree(block); }

void TYVVTabGeneric::operator delete(void* block, MethodCount) noexcept { base::MemFree(block); }

TYVVTabGeneric::TYVVTabGeneric(TYVVTabListGeneric& owner) noexcept : fOwner(&owner) {
    TYVMethodSlot* methods = Methods();
    for (std::size_t i = 0; i < owner.MethodCount(); ++i) new (&methods[i]) TYVMethodSlot(nullptr);
    fNext = owner.fHead;
    if (fNext) fNext->fPrevious = this;
    owner.fHead = this;
    ++owner.fCount;
}

TYVVTabGeneric::~TYVVTabGeneric() {
    if (fAtom) base::StringDeleteAtom(fAtom);
    if (!fOwner) return;
    if (fPrevious) fPrevious->fNext = fNext;
    else if (fOwner->fHead == this) fOwner->fHead = fNext;
    if (fNext) fNext->fPrevious = fPrevious;
    --fOwner->fCount;
}

void TYVVTabGeneric::Fill(TYVObjectPtr object, const char* className, TYVFillMethodsProc fill) {
    fBoundAt = TYVCurrentUnregisterCount();
    TYVAtomPtr atom = base::StringNewAtom(className);
    if (fAtom) base::StringDeleteAtom(fAtom);
    fAtom = atom;
    fText = base::StringGetCString(atom);
    // The search key is the object's own class-name text, not the atom's:
    // the library need not hand out class names that are themselves atom
    // texts, and a key that never matched would add a table per lookup.
    fClassName = className;
    fComplete = fill && fill(object, 1, Methods()) != 0 ? 1 : 0;
}

const char* TYVObjectClassName(TYVObjectPtr object) {
    if (!object) return nullptr;
    const auto* primary =
        reinterpret_cast<const unsigned char*>(object) + glue::gOffsetToPrimaryInstance.load(std::memory_order_acquire);
    const char* className = nullptr;
    std::memcpy(&className, primary + sizeof(void*), sizeof className);
    return className;
}

const TYVMethodSlot* LookupClassVTab(TYVVTabListGeneric& list, TYVObjectPtr object, TYVFillMethodsProc fill) {
    const char* className = TYVObjectClassName(object);
    if (!className) return nullptr;

    TYVLockGuard guard(list.Lock());
    TYVVTabGeneric* table = list.Head();
    while (table && !(table->fAtom && table->fClassName == className))
        table = table->Next();
    if (table) {
        if (table->fBoundAt != TYVCurrentUnregisterCount()) table->Fill(object, className, fill);
    } else {
        table = new (TYVVTabGeneric::MethodCount{list.MethodCount()}) TYVVTabGeneric(list);
        if (!table) return nullptr;
        table->Fill(object, className, fill);
    }
    return table->Complete() ? table->Methods() : nullptr;
}

bool ResolveMethodsByName(const TYVProcName* names, std::size_t count, TYVObjectPtr object, int32_t flag,
                          TYVMethodSlot* methods) {
    const TYVContainerGetMethodProc getMethod = base::ContainerGetMethodProc();
    for (std::size_t i = 0; i < count; ++i) {
        // Atoms held for the call; given back on every path, also when the
        // host's error handler leaves by an exception.
        const TYVStringAtomRef longName(base::StringNewAtom(names[i].longName), true);
        const TYVStringAtomRef shortName(base::StringNewAtom(names[i].shortName), true);
        // Fetched into a local first: another thread may be calling through
        // this table, and must never see an entry go nil in passing.
        void* method = nullptr;
        TYVErrorPtr error =
            getMethod ? getMethod(&method, object, shortName.Atom(), longName.Atom(), flag == 0 ? 1 : 0) : nullptr;
        methods[i].store(method, std::memory_order_relaxed);
        if (error) ThrowTYVError(error);
        if (!method) return false;
    }
    return true;
}

} // namespace TYV_NT_MT
