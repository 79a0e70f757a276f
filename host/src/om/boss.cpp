#include "om/boss.h"

#include <algorithm>
#include <cstdint>

#include "object_model_core.h"
#include "runtime/assert.h"

using qvh::detail::ObjectModelCore;

ZQControllingUnknown::ZQControllingUnknown(ClassID classID) : fClass(classID) {
    auto& core = ObjectModelCore::Instance();
    fGeneration = core.Generation();
    CreateImplementations(core.Resolve(classID));
}

ZQControllingUnknown::~ZQControllingUnknown() {
    fDestroying = true;
    // Reverse order of creation; an implementation's destructor may still
    // query its boss, so each entry is cleared before its object goes.
    while (!fEntries.empty()) {
        Entry entry = fEntries.back();
        fEntries.pop_back();
        if (entry.object && entry.destroy) entry.destroy(entry.object);
    }
}

void ZQControllingUnknown::CreateImplementations(const std::vector<qvh::InterfaceEntry>& entries) {
    auto& core = ObjectModelCore::Instance();
    for (auto& entry : entries) {
        if (PeekEntry(entry.iid)) continue;
        IZQUnknown* object = nullptr;
        ImplDestroyProc destroy = nullptr;
        if (auto info = core.FindImplementation(entry.impl); info && info->create) {
            object = info->create(this);
            destroy = info->destroy;
        }
        if (!object) core.NoteUnresolved(fClass, entry);
        fEntries.push_back({entry.iid, object, destroy});
        // Indexed at once: a later implementation's constructor may ask its
        // boss for this one.
        Index(entry.iid.Get(), static_cast<uint32_t>(fEntries.size() - 1));
    }
}

namespace {
constexpr uint32_t kEmptySlot = UINT32_MAX;
// Fibonacci hashing: the top `bits` bits of the IID times 2^32 / phi.
size_t SlotOf(uint32_t iid, int bits) { return static_cast<uint32_t>(iid * 2654435769u) >> (32 - bits); }
} // namespace

void ZQControllingUnknown::Index(uint32_t iid, uint32_t position) {
    // At most half full, so that a search ends after a probe or two.
    if ((fIndexed + 1) * 2 > fSlots.size()) {
        std::vector<Slot> old = std::move(fSlots);
        fSlotBits = std::max(fSlotBits + 1, 4);
        fSlots.assign(size_t{1} << fSlotBits, Slot{0, kEmptySlot, nullptr});
        fIndexed = 0;
        for (const Slot& slot : old)
            if (slot.position != kEmptySlot) Index(slot.iid, slot.position);
    }
    const size_t mask = fSlots.size() - 1;
    size_t slot = SlotOf(iid, fSlotBits);
    while (fSlots[slot].position != kEmptySlot) slot = (slot + 1) & mask;
    fSlots[slot] = {iid, position, fEntries[position].object};
    ++fIndexed;
}

void ZQControllingUnknown::SyncWithDefinitions() {
    // A boss being destroyed gains no implementations.
    if (fDestroying) return;
    auto& core = ObjectModelCore::Instance();
    uint64_t generation = core.Generation();
    if (generation == fGeneration) return;
    fGeneration = generation;
    CreateImplementations(core.Resolve(fClass));
}

const ZQControllingUnknown::Slot* ZQControllingUnknown::PeekSlot(ZQIID id) const {
    if (fSlots.empty()) return nullptr;
    const size_t mask = fSlots.size() - 1;
    for (size_t slot = SlotOf(id.Get(), fSlotBits);; slot = (slot + 1) & mask) {
        const Slot& found = fSlots[slot];
        if (found.position == kEmptySlot) return nullptr;
        if (found.iid == id.Get()) return found.position < fEntries.size() ? &found : nullptr;
    }
}

const ZQControllingUnknown::Entry* ZQControllingUnknown::PeekEntry(ZQIID id) const {
    const Slot* slot = PeekSlot(id);
    return slot ? &fEntries[slot->position] : nullptr;
}

IZQUnknown* ZQControllingUnknown::PeekImplementation(ZQIID id) const {
    // The slot's own copy of the object: a query reads the index alone, not
    // the entry list as well (thousands of bosses are asked in a row).
    const Slot* slot = PeekSlot(id);
    return slot ? slot->object : nullptr;
}

IZQUnknown* ZQControllingUnknown::QueryInterface(ZQIID id) {
    if (id == IID_IZQUNKNOWN || id == IID_ICONTROLLINGUNKNOWN) {
        AddRef();
        return this;
    }
    IZQUnknown* object = PeekImplementation(id);
    if (!object) {
        SyncWithDefinitions();
        object = PeekImplementation(id);
    }
    if (object) AddRef();
    return object;
}

uint32_t ZQControllingUnknown::AddRef() { return ++fRefCount; }

uint32_t ZQControllingUnknown::Release() {
    uint32_t count = --fRefCount;
    if (count == 0 && !fDestroying) {
        fDestroying = true;
        delete this;
    }
    return count;
}

IZQUnknown* CreateObject(ClassID classID, ZQIID id) {
    IZQUnknown* boss = nullptr;
    if (BossFactoryProc factory = ObjectModelCore::Instance().FindFactory(classID)) {
        boss = factory(classID);
    } else if (ObjectModelCore::Instance().IsDefined(classID)) {
        boss = new (std::nothrow) ZQControllingUnknown(classID);
    }
    if (!boss) return nullptr;
    IZQUnknown* answer = boss->QueryInterface(id);
    boss->Release();
    return answer;
}

ClassID GetClass(IZQUnknown* anyInterface) {
    if (!anyInterface) return ClassID{0};
    auto* controlling = static_cast<IControllingUnknown*>(anyInterface->QueryInterface(IID_ICONTROLLINGUNKNOWN));
    if (!controlling) return ClassID{0};
    ClassID classID = controlling->GetClass();
    controlling->Release();
    return classID;
}
