#include "private/imaging/TYVRef.h"

#include "private/imaging/TYVBaseCalls.h"
#include "private/imaging/TYVProcTables.h"

namespace TYV_NT_MT {

namespace {

TYVObjectPtr Counted(TYVObjectPtr object) { return base::ContainerAddRef(object) != 0 ? object : nullptr; }

} // namespace

TYVRef::TYVRef(const TYVRef& other) : fObject(Counted(other.fObject)) {}

TYVRef::TYVRef(TYVObjectPtr object) : fObject(Counted(object)) {}

TYVRef::TYVRef(TYVObjectPtr object, bool handOver) : fObject(handOver || !object ? object : Counted(object)) {}

TYVRef::~TYVRef() { base::ContainerRelease(fObject); }

TYVRef& TYVRef::operator=(const TYVRef& other) {
    TYVRef copy(other);
    Swap(copy);
    return *this;
}

TYVRef& TYVRef::operator=(TYVRef&& other) noexcept {
    TYVRef taken(std::move(other));
    Swap(taken);
    return *this;
}

uint32_t TYVRef::Release() { return base::ContainerRelease(std::exchange(fObject, nullptr)); }

TYVStringAtomRef::TYVStringAtomRef(const TYVStringAtomRef& other) : fAtom(other.fAtom), fText(other.fText) {
    if (fAtom) base::StringAddRef(fAtom);
}

TYVStringAtomRef::TYVStringAtomRef(TYVAtomPtr atom, bool handOver) : fAtom(atom) {
    if (!fAtom) return;
    if (!handOver) base::StringAddRef(fAtom);
    fText = base::StringGetCString(fAtom);
}

TYVStringAtomRef::TYVStringAtomRef(const char* text) : fAtom(base::StringNewAtom(text)) {
    if (fAtom) fText = base::StringGetCString(fAtom);
}

TYVStringAtomRef::~TYVStringAtomRef() { Release(); }

TYVStringAtomRef& TYVStringAtomRef::operator=(const TYVStringAtomRef& other) {
    TYVStringAtomRef copy(other);
    Swap(copy);
    return *this;
}

TYVStringAtomRef& TYVStringAtomRef::operator=(TYVStringAtomRef&& other) noexcept {
    TYVStringAtomRef taken(std::move(other));
    Swap(taken);
    return *this;
}

void TYVStringAtomRef::Release() {
    fText = nullptr;
    if (TYVAtomPtr atom = std::exchange(fAtom, nullptr)) base::StringDeleteAtom(atom);
}

TYVAtomPtr TYVStringAtomRef::Forget() {
    fText = nullptr;
    return std::exchange(fAtom, nullptr);
}

void ReleaseTYVSharedBuffer(TYVSharedBufferPtr buffer) {
    if (!buffer) return;
    auto release = TYVSharedBuffProcTable().Proc<TYVSharedBuffReleaseProc>(TYVSharedBuffProcs::IndexOf("Release"));
    if (release) release(buffer);
}

} // namespace TYV_NT_MT
