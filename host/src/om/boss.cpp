#include "om/boss.h"

#include <algorithm>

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
        const std::pair<uint32_t, uint32_t> key{entry.iid.Get(), static_cast<uint32_t>(fEntries.size() - 1)};
        fByIID.insert(std::upper_bound(fByIID.begin(), fByIID.end(), key), key);
    }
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

const ZQControllingUnknown::Entry* ZQControllingUnknown::PeekEntry(ZQIID id) const {
    const auto it = std::lower_bound(fByIID.begin(), fByIID.end(), std::pair<uint32_t, uint32_t>{id.Get(), 0});
    if (it == fByIID.end() || it->first != id.Get() || it->second >= fEntries.size()) return nullptr;
    return &fEntries[it->second];
}

IZQUnknown* ZQControllingUnknown::PeekImplementation(ZQIID id) const {
    const Entry* entry = PeekEntry(id);
    return entry ? entry->object : nullptr;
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
