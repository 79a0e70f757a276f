#pragma once
// Counted references to imaging-library objects and string atoms, and the
// release of shared buffers. Counting goes through the container and string
// tables; both AddRef and Release accept nil. An AddRef that answers 0 yields
// a nil reference rather than an uncounted one.
#include <cstdint>
#include <utility>

#include "imaging/imaging_procs.h"

namespace TYV_NT_MT {

// One library object with one count owned, or nil.
class TYVRef {
public:
    // TYVRefInit: nil.
    TYVRef() noexcept = default;
    // TYVRefCopy: the other's object with a count of its own (AddRef is called
    // also for nil; 0 makes the copy nil).
    TYVRef(const TYVRef& other);
    // TYVRefFromObject: a count added to `object` (AddRef also for nil; 0 makes it nil).
    explicit TYVRef(TYVObjectPtr object);
    // TYVRefAssign: `object` as it is when `handOver` says the caller hands
    // over a count it holds; otherwise a non-nil object gets a count added
    // (0 makes the reference nil).
    TYVRef(TYVObjectPtr object, bool handOver);
    TYVRef(TYVRef&& other) noexcept : fObject(std::exchange(other.fObject, nullptr)) {}
    // TYVRefDestroy: gives the count back (Release also for nil); never throws.
    ~TYVRef();

    TYVRef& operator=(const TYVRef& other);
    TYVRef& operator=(TYVRef&& other) noexcept;

    // A reference over a count the caller already holds (the result of a factory procedure).
    static TYVRef Adopt(TYVObjectPtr object) { return TYVRef(object, true); }

    // TYVRefRelease: calls Release on the held object (also on nil) and
    // answers what Release answers. The reference is nil afterwards, so that
    // the count is never given back twice.
    uint32_t Release();

    TYVObjectPtr Get() const { return fObject; }
    explicit operator bool() const { return fObject != nullptr; }
    // Gives up the count to the caller without releasing it.
    TYVObjectPtr Detach() { return std::exchange(fObject, nullptr); }
    void Swap(TYVRef& other) noexcept { std::swap(fObject, other.fObject); }

private:
    TYVObjectPtr fObject = nullptr;
};

// The reference operations by name; those that make a reference answer it by value.
inline TYVRef TYVRefCopy(const TYVRef& other) { return TYVRef(other); }
inline TYVRef TYVRefFromObject(TYVObjectPtr object) { return TYVRef(object); }
inline TYVRef TYVRefAssign(TYVObjectPtr object, bool handOver) { return TYVRef(object, handOver); }
inline uint32_t TYVRefRelease(TYVRef& ref) { return ref.Release(); }

// A string atom with one count owned and its text (valid while the atom
// lives); both nil when empty.
class TYVStringAtomRef {
public:
    TYVStringAtomRef() noexcept = default;
    // Both fields copied; a non-nil atom gets a count added.
    TYVStringAtomRef(const TYVStringAtomRef& other);
    // From an atom: counted unless `handOver` says the caller hands over its
    // count; the text is read when the atom is not nil.
    TYVStringAtomRef(TYVAtomPtr atom, bool handOver);
    // From a text: a new atom (NewStringAtom) and its text.
    explicit TYVStringAtomRef(const char* text);
    TYVStringAtomRef(TYVStringAtomRef&& other) noexcept
        : fAtom(std::exchange(other.fAtom, nullptr)), fText(std::exchange(other.fText, nullptr)) {}
    ~TYVStringAtomRef();

    TYVStringAtomRef& operator=(const TYVStringAtomRef& other);
    TYVStringAtomRef& operator=(TYVStringAtomRef&& other) noexcept;

    // Gives the count back (DeleteStringAtom on a non-nil atom) and becomes empty.
    void Release();
    // Becomes empty without giving the count back; answers the atom it held.
    TYVAtomPtr Forget();

    TYVAtomPtr Atom() const { return fAtom; }
    const char* Text() const { return fText; }
    bool Empty() const { return fAtom == nullptr; }
    void Swap(TYVStringAtomRef& other) noexcept {
        std::swap(fAtom, other.fAtom);
        std::swap(fText, other.fText);
    }

private:
    TYVAtomPtr fAtom = nullptr;
    const char* fText = nullptr;
};

// Gives a shared buffer's count back: the shared-buffer table's Release on a
// non-nil handle, and only when that entry is bound.
void ReleaseTYVSharedBuffer(TYVSharedBufferPtr buffer);

} // namespace TYV_NT_MT
