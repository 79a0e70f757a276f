/*
 * Keeps the registrations and class definitions from which bosses are built, in one object behind
 * one lock. Modules merge definitions and add-ins, while plug-ins register implementations and
 * factories. Resolve flattens a class, its parents and its add-ins into one interface list, and
 * FindImplementation then supplies the procedures for each entry, with test overrides applied.
 * Changed definitions raise a generation number, which tells living bosses to resolve again. The
 * public classes at the end forward to this object, and the test scopes undo their changes when
 * they are destroyed.
 */
#include "object_model_core.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "runtime/assert.h"
#include "testkit/hooks/om/registry.h"

namespace qvh::detail {

ObjectModelCore& ObjectModelCore::Instance() {
    // Never destroyed: plug-ins release bosses from their exit-time code.
    static ObjectModelCore* core = new ObjectModelCore;
    return *core;
}

// The attempt is recorded before any check, so the log also shows null and duplicate
// registrations. The first factory for a class stays in force.
void ObjectModelCore::RegisterBossFactory(PluginID plugin, ClassID classID, BossFactoryProc factory) {
    std::lock_guard lock(fMutex);
    RegistrationRecord record{RegistrationRecord::Kind::kBossFactory, plugin, classID.Get()};
    record.hasFactory = factory != nullptr;
    fRecords.push_back(record);
    // With nothing stored, FindFactory answers null and CreateObject falls back to the class
    // definition.
    if (!factory) return;
    if (fFactories.count(classID)) {
        QV_ASSERT_FAIL("a boss factory for class %u is already registered", classID.Get());
        return;
    }
    fFactories[classID] = {plugin, factory};
}

// Records which procedures were supplied, even for a duplicate id. A duplicate is reported and
// dropped, so the first registration stays until ForgetPlugin removes it.
void ObjectModelCore::RegisterImplementation(PluginID plugin, ImplementationID id,
                                             const ImplementationRegistrationInfo& info) {
    std::lock_guard lock(fMutex);
    RegistrationRecord record{RegistrationRecord::Kind::kImplementation, plugin, id.Get()};
    record.hasCreate = info.create != nullptr;
    record.hasDestroy = info.destroy != nullptr;
    record.hasSize = info.size != nullptr;
    record.hasReadWrite = info.readWrite != nullptr;
    record.hasStreamState = info.streamState != nullptr;
    record.hasReset = info.reset != nullptr;
    fRecords.push_back(record);
    if (fImplementations.count(id)) {
        QV_ASSERT_FAIL("implementation %u is already registered", id.Get());
        return;
    }
    fImplementations[id] = {info};
}

// Returns a copy, so the caller can run the procedures after the lock is released.
std::optional<ImplementationRegistrationInfo> ObjectModelCore::FindImplementation(ImplementationID id) {
    std::lock_guard lock(fMutex);
    auto it = fImplementations.find(id);
    if (it == fImplementations.end()) return std::nullopt;
    ImplementationRegistrationInfo info = it->second.info;
    // An override swaps create and destroy together, since an object must be destroyed by the
    // partner of what made it; the other procedures stay as registered. It has no effect on an id
    // that is not registered, because the lookup above has already returned.
    auto override = fOverrides.find(id);
    if (override != fOverrides.end()) {
        info.create = override->second.first;
        info.destroy = override->second.second;
    }
    return info;
}

BossFactoryProc ObjectModelCore::FindFactory(ClassID classID) {
    std::lock_guard lock(fMutex);
    auto it = fFactories.find(classID);
    return it == fFactories.end() ? nullptr : it->second.factory;
}

// Frees the plug-in's ids and classes for a new registration. The records stay as history, and the
// generation does not move because no definition changed.
void ObjectModelCore::ForgetPlugin(PluginID plugin) {
    std::lock_guard lock(fMutex);
    std::erase_if(fImplementations, [&](auto& kv) { return kv.second.info.plugin == plugin; });
    std::erase_if(fFactories, [&](auto& kv) { return kv.second.plugin == plugin; });
}

// All or nothing: on a conflict it returns false, fills error if the caller passed one, and leaves
// the definitions as they were.
bool ObjectModelCore::Merge(const std::string& module, const std::vector<BossDefinition>& bosses,
                            const std::vector<BossAddIn>& addIns, std::string* error) {
    std::lock_guard lock(fMutex);
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    // Check everything first, so a failing module merges nothing.
    std::set<uint32_t> newClasses;
    // A class must be new both to the registry and within this module's own list.
    for (auto& boss : bosses) {
        auto existing = fDefinitions.find(boss.classID);
        if (existing != fDefinitions.end())
            return fail("class " + std::to_string(boss.classID.Get()) + " is defined by both " + existing->second.module +
                        " and " + module);
        if (!newClasses.insert(boss.classID.Get()).second)
            return fail("class " + std::to_string(boss.classID.Get()) + " is defined twice by " + module);
        // Only repeats within the class's own list are refused. An interface that a parent also
        // lists is allowed, since the class's own entry replaces it in ResolveLocked.
        std::set<uint32_t> iids;
        for (auto& entry : boss.interfaces)
            if (!iids.insert(entry.iid.Get()).second)
                return fail("class " + std::to_string(boss.classID.Get()) + " lists interface " +
                            std::to_string(entry.iid.Get()) + " twice in " + module);
    }
    // Interfaces an add-in brings must not collide with the class's own or another module's.
    auto ownerOf = [&](ClassID classID, ZQIID iid) -> std::string {
        auto it = fDefinitions.find(classID);
        if (it != fDefinitions.end()) {
            // Searches the resolved list, so an interface the class inherits counts as taken too.
            for (auto& entry : ResolveLocked(classID, 0))
                if (entry.iid == iid) {
                    for (auto& [addIn, addInModule] : it->second.addIns)
                        if (addIn.iid == iid) return addInModule;
                    return it->second.module;
                }
        }
        // A class from this same merge is not in fDefinitions yet, so its interfaces are looked up
        // in the argument.
        for (auto& boss : bosses)
            if (boss.classID == classID)
                for (auto& entry : boss.interfaces)
                    if (entry.iid == iid) return module;
        return {};
    };
    // Pairs of class and interface already claimed by this merge. They catch two add-ins that
    // bring the same interface; ownerOf finds no owner then, and the message names this module on
    // both sides.
    std::set<std::pair<uint32_t, uint32_t>> added;
    for (auto& addIn : addIns) {
        if (!fDefinitions.count(addIn.classID) && !newClasses.count(addIn.classID.Get()))
            return fail("add-in of " + module + " names class " + std::to_string(addIn.classID.Get()) +
                        ", which no module defines");
        for (auto& entry : addIn.interfaces) {
            std::string owner = ownerOf(addIn.classID, entry.iid);
            if (!owner.empty() || !added.insert({addIn.classID.Get(), entry.iid.Get()}).second)
                return fail("interface " + std::to_string(entry.iid.Get()) + " of class " +
                            std::to_string(addIn.classID.Get()) + " is defined by both " +
                            (owner.empty() ? module : owner) + " and " + module);
        }
    }
    // Bosses go in before add-ins: storing a boss starts it with an empty add-in list, which would
    // wipe add-ins placed on it earlier.
    for (auto& boss : bosses) {
        fDefinitions[boss.classID] = {boss, module, {}};
        fDefinitionOrder.push_back(boss.classID);
    }
    for (auto& addIn : addIns)
        for (auto& entry : addIn.interfaces) fDefinitions[addIn.classID].addIns.push_back({entry, module});
    // One step for the whole merge. An empty merge leaves the number alone, so bosses do not
    // resolve again for nothing.
    if (!bosses.empty() || !addIns.empty()) ++fGeneration;
    return true;
}

// Takes away the module's add-ins on every class, then the classes it defined. Living bosses keep
// the objects they have, since a sync only adds implementations.
void ObjectModelCore::ForgetModule(const std::string& module) {
    std::lock_guard lock(fMutex);
    for (auto& [classID, slot] : fDefinitions)
        std::erase_if(slot.addIns, [&](auto& addIn) { return addIn.second == module; });
    // Must run while the definitions are still there: operator[] on an erased class would insert a
    // blank slot and the module test would fail.
    std::erase_if(fDefinitionOrder, [&](ClassID c) { return fDefinitions[c].module == module; });
    std::erase_if(fDefinitions, [&](auto& kv) { return kv.second.module == module; });
    ++fGeneration;
}

// Saves each slot it touches in fShadowed, hidden classes first and replacements second, so that
// Unshadow can replay the list backwards.
void ObjectModelCore::Shadow(const std::string& module, const std::vector<BossDefinition>& bosses,
                             const std::vector<ClassID>& hidden) {
    std::lock_guard lock(fMutex);
    for (ClassID classID : hidden) {
        auto it = fDefinitions.find(classID);
        // An undefined class has nothing to hide, so no record is made and Unshadow will not touch
        // it.
        if (it == fDefinitions.end()) continue;
        // Copied before the erase, which invalidates the iterator.
        fShadowed.push_back({module, classID, it->second});
        fDefinitions.erase(it);
        std::erase(fDefinitionOrder, classID);
    }
    for (const BossDefinition& boss : bosses) {
        auto it = fDefinitions.find(boss.classID);
        // Stays empty when the class was undefined, which tells Unshadow to remove it rather than
        // restore it.
        std::optional<DefinitionSlot> earlier;
        if (it != fDefinitions.end()) earlier = it->second;
        else fDefinitionOrder.push_back(boss.classID);
        fShadowed.push_back({module, boss.classID, std::move(earlier)});
        // The replacement starts without add-ins; those of the earlier definition wait in the
        // saved slot.
        fDefinitions[boss.classID] = {boss, module, {}};
    }
    ++fGeneration;
}

void ObjectModelCore::Unshadow(const std::string& module) {
    std::lock_guard lock(fMutex);
    // Newest first. If class 7 was both hidden and replaced, its records are the original and then
    // an empty one. Going backwards removes the replacement and then restores the original; going
    // forwards would end with class 7 undefined.
    for (auto it = fShadowed.rbegin(); it != fShadowed.rend(); ++it) {
        if (it->module != module) continue;
        if (it->earlier) {
            // A class that was hidden comes back at the end of the definition order, not at its
            // former place.
            if (!fDefinitions.count(it->classID)) fDefinitionOrder.push_back(it->classID);
            fDefinitions[it->classID] = *it->earlier;
        } else {
            fDefinitions.erase(it->classID);
            std::erase(fDefinitionOrder, it->classID);
        }
    }
    std::erase_if(fShadowed, [&](const ShadowedSlot& slot) { return slot.module == module; });
    ++fGeneration;
}

bool ObjectModelCore::IsDefined(ClassID classID) {
    std::lock_guard lock(fMutex);
    return fDefinitions.count(classID) != 0;
}

std::string ObjectModelCore::ClassName(ClassID classID) {
    std::lock_guard lock(fMutex);
    auto it = fDefinitions.find(classID);
    return it == fDefinitions.end() ? std::string() : it->second.definition.name;
}

// The caller holds fMutex. The parent's list comes first, then the class's own entries, then its
// add-ins. Bosses create their implementations in this order.
std::vector<InterfaceEntry> ObjectModelCore::ResolveLocked(ClassID classID, int depth) {
    std::vector<InterfaceEntry> entries;
    auto it = fDefinitions.find(classID);
    // An unknown class or parent adds nothing. The depth limit ends the recursion if parents form
    // a circle; levels 0 to 32 are read.
    if (it == fDefinitions.end() || depth > 32) return entries;
    auto& slot = it->second;
    if (slot.definition.parent) entries = ResolveLocked(*slot.definition.parent, depth + 1);
    for (auto& entry : slot.definition.interfaces) {
        // A class's own entry replaces its parent's for the same interface.
        auto same = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.iid == entry.iid; });
        // Replaced in place, so the entry keeps its parent's position: a parent with A, B and a
        // class with its own B, C give A, own B, C.
        if (same != entries.end()) *same = entry;
        else entries.push_back(entry);
    }
    // Appended without a search, because Merge refuses an add-in for an interface the class
    // already resolves to.
    for (auto& [entry, module] : slot.addIns) entries.push_back(entry);
    return entries;
}

std::vector<InterfaceEntry> ObjectModelCore::Resolve(ClassID classID) {
    std::lock_guard lock(fMutex);
    return ResolveLocked(classID, 0);
}

// Finds inherited and added interfaces as well, and answers in definition order. Each class is
// resolved afresh, so the cost grows with the number of classes.
std::vector<ClassID> ObjectModelCore::ClassesWith(ZQIID iid) {
    std::lock_guard lock(fMutex);
    std::vector<ClassID> classes;
    for (ClassID classID : fDefinitionOrder)
        for (auto& entry : ResolveLocked(classID, 0))
            if (entry.iid == iid) {
                classes.push_back(classID);
                // One match is enough; going on could list the class twice.
                break;
            }
    return classes;
}

// Called when a boss could not create an object for an entry. Class 5, interface 12 and
// implementation 40 give "5:12:40", kept once however many bosses of that class are made.
void ObjectModelCore::NoteUnresolved(ClassID classID, const InterfaceEntry& entry) {
    std::lock_guard lock(fMutex);
    std::string text = std::to_string(classID.Get()) + ":" + std::to_string(entry.iid.Get()) + ":" +
                       std::to_string(entry.impl.Get());
    if (std::find(fUnresolved.begin(), fUnresolved.end(), text) == fUnresolved.end()) fUnresolved.push_back(text);
}

std::vector<RegistrationRecord> ObjectModelCore::Records() {
    std::lock_guard lock(fMutex);
    return fRecords;
}

std::vector<std::string> ObjectModelCore::Unresolved() {
    std::lock_guard lock(fMutex);
    return fUnresolved;
}

// Affects objects created from now on. A boss stores the destroy procedure beside each object, so
// objects made before or during an override still go through the matching one.
void ObjectModelCore::SetOverride(ImplementationID impl, ImplCreateProc create, ImplDestroyProc destroy) {
    std::lock_guard lock(fMutex);
    fOverrides[impl] = {create, destroy};
}

void ObjectModelCore::ClearOverride(ImplementationID impl) {
    std::lock_guard lock(fMutex);
    fOverrides.erase(impl);
}

} // namespace qvh::detail

namespace qvh {

using detail::ObjectModelCore;

bool BossDefinitions::Merge(const std::string& module, const std::vector<BossDefinition>& bosses,
                            const std::vector<BossAddIn>& addIns, std::string* error) {
    return ObjectModelCore::Instance().Merge(module, bosses, addIns, error);
}
void BossDefinitions::ForgetModule(const std::string& module) { ObjectModelCore::Instance().ForgetModule(module); }
bool BossDefinitions::IsDefined(ClassID classID) { return ObjectModelCore::Instance().IsDefined(classID); }
std::vector<InterfaceEntry> BossDefinitions::Resolve(ClassID classID) {
    return ObjectModelCore::Instance().Resolve(classID);
}
std::vector<ClassID> BossDefinitions::ClassesWith(ZQIID iid) { return ObjectModelCore::Instance().ClassesWith(iid); }
std::string BossDefinitions::ClassName(ClassID classID) { return ObjectModelCore::Instance().ClassName(classID); }
uint64_t BossDefinitions::Generation() { return ObjectModelCore::Instance().Generation(); }

std::vector<RegistrationRecord> RegistrationLog::Records() { return ObjectModelCore::Instance().Records(); }
// Filters a copy, so the log itself is untouched.
std::vector<RegistrationRecord> RegistrationLog::RecordsOf(PluginID plugin) {
    auto all = Records();
    std::erase_if(all, [&](auto& r) { return r.plugin != plugin; });
    return all;
}
std::vector<std::string> RegistrationLog::Unresolved() { return ObjectModelCore::Instance().Unresolved(); }

std::optional<ImplementationRegistrationInfo> FindImplementation(ImplementationID id) {
    return ObjectModelCore::Instance().FindImplementation(id);
}

void ForgetPluginRegistrations(PluginID plugin) { ObjectModelCore::Instance().ForgetPlugin(plugin); }

namespace test {
ScopedImplementationOverride::ScopedImplementationOverride(ImplementationID impl, ImplCreateProc create,
                                                           ImplDestroyProc destroy)
    : fImpl(impl) {
    ObjectModelCore::Instance().SetOverride(impl, create, destroy);
}
ScopedImplementationOverride::~ScopedImplementationOverride() { ObjectModelCore::Instance().ClearOverride(fImpl); }

// The counter gives each scope its own module name, such as "test scope 1" and "test scope 2", so
// that the destructor takes back just the definitions of its own scope.
ScopedBossDefinitions::ScopedBossDefinitions(const std::vector<BossDefinition>& bosses,
                                             const std::vector<ClassID>& undefined) {
    static std::atomic<int> scopes{0};
    fModule = "test scope " + std::to_string(++scopes);
    ObjectModelCore::Instance().Shadow(fModule, bosses, undefined);
}
ScopedBossDefinitions::~ScopedBossDefinitions() { ObjectModelCore::Instance().Unshadow(fModule); }
} // namespace test

} // namespace qvh
