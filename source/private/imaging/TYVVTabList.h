#pragma once
// Per-class method tables of the objects that the imaging libraries hand
// back. A client-class list keeps one method table per library class, keyed
// by the class-name text in the object's primary instance, filled by name
// through the container's GetMethod and filled again whenever the library's
// unregister count has changed. Each list is guarded by its own lock for the
// whole of a lookup, fill included. Method entries are atomics because a
// refill may run while another thread calls through the methods it got earlier.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "private/imaging/TYVLock.h"
#include "private/imaging/TYVProcNames.h"
#include "imaging/imaging_procs.h"

namespace TYV_NT_MT {

using TYVMethodSlot = std::atomic<void*>;

// Writes a class's methods for `object` into `methods` and answers nonzero
// when all were found. The glue always passes flag 1.
using TYVFillMethodsProc = int32_t (*)(TYVObjectPtr object, int32_t flag, TYVMethodSlot* methods);

// Method `index` of a method table, as the procedure type the caller gives.
template <typename Fn>
inline Fn TYVMethod(const TYVMethodSlot* methods, std::size_t index) {
    return reinterpret_cast<Fn>(methods[index].load(std::memory_order_relaxed));
}

class TYVVTabGeneric;

// A client-class list: its method tables, their count, its lock and the
// number of methods of its class.
class TYVVTabListGeneric {
public:
    // Creates the list's lock (spinning 500 times before it blocks).
    explicit TYVVTabListGeneric(std::size_t methodCount);
    ~TYVVTabListGeneric();
    TYVVTabListGeneric(const TYVVTabListGeneric&) = delete;
    TYVVTabListGeneric& operator=(const TYVVTabListGeneric&) = delete;

    std::size_t MethodCount() const { return fMethodCount; }
    TYVCriticalSection& Lock() { return fLock; }
    // Read them under the lock, or while no other thread can look up.
    TYVVTabGeneric* Head() const { return fHead; }
    int32_t Count() const { return fCount; }

    // Deletes every method table (under the lock).
    void DeleteAll();
    // Drops every method table without deleting it; a dropped table no longer has an owner.
    void ForgetAll();

private:
    friend class TYVVTabGeneric;
    TYVVTabGeneric* fHead = nullptr;
    int32_t fCount = 0;
    TYVCriticalSection fLock;
    std::size_t fMethodCount;
};

// One class's method table: a header followed by its list's number of method
// entries, in one block from the memory table.
class TYVVTabGeneric {
public:
    struct MethodCount {
        std::size_t count;
    };
    // nil when the size overflows or the memory table gives no block.
    static void* operator new(std::size_t size, MethodCount methods) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, MethodCount) noexcept;

    // Linked at the head of `owner`, with no atom and no text, bound-at count
    // 0xFFFFFFFF, not complete, every method nil.
    explicit TYVVTabGeneric(TYVVTabListGeneric& owner) noexcept;
    // Deletes the class-name atom, unlinks the table and decrements the list's
    // count (unless the list has forgotten it: then it is no longer linked).
    virtual ~TYVVTabGeneric();
    TYVVTabGeneric(const TYVVTabGeneric&) = delete;
    TYVVTabGeneric& operator=(const TYVVTabGeneric&) = delete;

    TYVMethodSlot* Methods() { return reinterpret_cast<TYVMethodSlot*>(this + 1); }
    const TYVMethodSlot* Methods() const { return reinterpret_cast<const TYVMethodSlot*>(this + 1); }

    TYVVTabGeneric* Next() const { return fNext; }
    TYVVTabGeneric* Previous() const { return fPrevious; }
    TYVVTabListGeneric* Owner() const { return fOwner; }
    TYVAtomPtr ClassNameAtom() const { return fAtom; }
    const char* ClassNameText() const { return fText; }
    uint32_t BoundAt() const { return fBoundAt; }
    bool Complete() const { return fComplete != 0; }

private:
    friend class TYVVTabListGeneric;
    friend const TYVMethodSlot* LookupClassVTab(TYVVTabListGeneric&, TYVObjectPtr, TYVFillMethodsProc);

    // Fills the table for `object` of class `className` at the current count.
    void Fill(TYVObjectPtr object, const char* className, TYVFillMethodsProc fill);

    TYVVTabGeneric* fNext = nullptr;
    TYVVTabGeneric* fPrevious = nullptr;
    TYVVTabListGeneric* fOwner;
    TYVAtomPtr fAtom = nullptr;
    const char* fText = nullptr;        // the atom's text
    const char* fClassName = nullptr;   // the object's class-name text it was filled for: the search key
    uint32_t fBoundAt = 0xFFFFFFFFu;
    uint8_t fComplete = 0;
};
static_assert(sizeof(TYVVTabGeneric) % alignof(TYVMethodSlot) == 0, "methods follow the header unpadded");

// The class-name text in an object's primary instance (nil for a nil object).
const char* TYVObjectClassName(TYVObjectPtr object);

// The method table of `object`'s class, or nil: nil for a nil object, for an
// object without class-name text (then without taking the lock), when no
// table can be allocated, and while the class misses a method (its table
// stays in the list, incomplete, until the unregister count changes and a
// new fill completes it). Objects of one class share one table.
const TYVMethodSlot* LookupClassVTab(TYVVTabListGeneric& list, TYVObjectPtr object, TYVFillMethodsProc fill);

// Fetches `count` methods of `object` by name through the container's
// GetMethod (short and long name as string atoms; an error it answers goes to
// ThrowTYVError) and answers true when every one was found (also for 0).
bool ResolveMethodsByName(const TYVProcName* names, std::size_t count, TYVObjectPtr object, int32_t flag,
                          TYVMethodSlot* methods);

} // namespace TYV_NT_MT
