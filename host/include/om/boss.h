#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's boss class. A boss aggregates, in definition order, one
// implementation object per interface of its class's boss definition; they are
// created when the boss is made and destroyed in reverse order when the last
// reference goes. Release and the destructor are virtual so that a plug-in's
// boss factory can pool bosses.
#include <atomic>
#include <utility>
#include <vector>
#include "om/object_model.h"
#include "om/registry.h"
#include "runtime/alloc.h"

class ZQControllingUnknown : public IControllingUnknown, public qvh::HostAllocated {
public:
    explicit ZQControllingUnknown(ClassID classID);
    ~ZQControllingUnknown() override;
    ZQControllingUnknown(const ZQControllingUnknown&) = delete;
    ZQControllingUnknown& operator=(const ZQControllingUnknown&) = delete;

    IZQUnknown* QueryInterface(ZQIID id) override;
    uint32_t AddRef() override;
    // Destroys the boss when the count reaches 0.
    uint32_t Release() override;
    ClassID GetClass() const override { return fClass; }
    uint32_t GetRefCount() const override { return fRefCount; }

    // The implementation object answering `id` without adding a reference, or nil.
    IZQUnknown* PeekImplementation(ZQIID id) const;
    size_t ImplementationCount() const { return fEntries.size(); }

protected:
    // Decrements the count and answers the new count (for subclasses that
    // decide themselves what a last release does).
    uint32_t DecrementRefCount() { return --fRefCount; }
    bool IsDestroying() const { return fDestroying; }
    void SetRefCount(uint32_t count) { fRefCount = count; }

private:
    struct Entry {
        ZQIID iid;
        IZQUnknown* object;  // nil: no registration, or its create answered nil
        ImplDestroyProc destroy;
    };
    void CreateImplementations(const std::vector<qvh::InterfaceEntry>& entries);
    const Entry* PeekEntry(ZQIID id) const;
    // Picks up interfaces that modules added to the class after this boss was made.
    void SyncWithDefinitions();

    ClassID fClass;
    std::atomic<uint32_t> fRefCount{1};
    // Set while the boss is being destroyed: an implementation that queries
    // its boss from its destructor adds and drops a reference, and that last
    // release must not destroy the boss a second time.
    bool fDestroying = false;
    uint64_t fGeneration = 0;
    std::vector<Entry> fEntries;
    // (IID, position in fEntries, the entry's object) hashed by IID: a boss
    // answers dozens of interfaces and is asked for one many times a frame.
    // A position at or past the end of fEntries is an entry already
    // destroyed.
    struct Slot {
        uint32_t iid;
        uint32_t position;
        IZQUnknown* object;
    };
    void Index(uint32_t iid, uint32_t position);
    const Slot* PeekSlot(ZQIID id) const;
    std::vector<Slot> fSlots;
    size_t fIndexed = 0;
    int fSlotBits = 0;
};
QVHOST_PUBLIC_END
