/*
 * Declares the single store behind boss creation: who registered what, and which interfaces each
 * class has. Registrations map ids to procedures, definitions map classes to interface entries,
 * and a boss joins the two when it is created. Methods in the source file take fMutex and hand
 * back copies, so results outlive the lock. Generation is the exception and reads an atomic
 * without locking.
 */
#pragma once
#include <optional>
// Private: the process-wide state of the object model.
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>
#include "om/registry.h"

namespace qvh::detail {

struct ImplementationSlot {
    ImplementationRegistrationInfo info;
};

struct FactorySlot {
    PluginID plugin;
    BossFactoryProc factory = nullptr;
};

// Each add-in carries its own module name, so ForgetModule can remove it while the class, defined
// by another module, stays.
struct DefinitionSlot {
    BossDefinition definition;
    std::string module;
    std::vector<std::pair<InterfaceEntry, std::string>> addIns;  // entry, module
};

class ObjectModelCore {
public:
    static ObjectModelCore& Instance();

    void RegisterBossFactory(PluginID plugin, ClassID classID, BossFactoryProc factory);
    void RegisterImplementation(PluginID plugin, ImplementationID id, const ImplementationRegistrationInfo& info);
    std::optional<ImplementationRegistrationInfo> FindImplementation(ImplementationID id);
    BossFactoryProc FindFactory(ClassID classID);
    void ForgetPlugin(PluginID plugin);

    bool Merge(const std::string& module, const std::vector<BossDefinition>& bosses,
               const std::vector<BossAddIn>& addIns, std::string* error);
    void ForgetModule(const std::string& module);
    bool IsDefined(ClassID classID);
    std::string ClassName(ClassID classID);
    std::vector<InterfaceEntry> Resolve(ClassID classID);
    std::vector<ClassID> ClassesWith(ZQIID iid);
    // Free of the lock because a boss compares it on each query that misses.
    uint64_t Generation() const { return fGeneration; }

    void NoteUnresolved(ClassID classID, const InterfaceEntry& entry);
    std::vector<RegistrationRecord> Records();
    std::vector<std::string> Unresolved();

    // Definitions that stand, under `module`, in place of whatever defined
    // their classes, and classes that are undefined meanwhile, until
    // Unshadow(module) brings the earlier definitions back.
    void Shadow(const std::string& module, const std::vector<BossDefinition>& bosses,
                const std::vector<ClassID>& hidden);
    void Unshadow(const std::string& module);

    void SetOverride(ImplementationID impl, ImplCreateProc create, ImplDestroyProc destroy);
    void ClearOverride(ImplementationID impl);

private:
    // Expects fMutex to be held; depth counts the parents followed so far.
    std::vector<InterfaceEntry> ResolveLocked(ClassID classID, int depth);

    std::recursive_mutex fMutex;
    std::unordered_map<ImplementationID, ImplementationSlot> fImplementations;
    // Kept apart from the registrations, so that clearing an override brings the registered
    // procedures back.
    std::unordered_map<ImplementationID, std::pair<ImplCreateProc, ImplDestroyProc>> fOverrides;
    std::unordered_map<ClassID, FactorySlot> fFactories;
    std::unordered_map<ClassID, DefinitionSlot> fDefinitions;
    // The hash map has no stable order, so this list supplies one for ClassesWith. It must name
    // exactly the classes in fDefinitions, each once.
    std::vector<ClassID> fDefinitionOrder;
    struct ShadowedSlot {
        std::string module;
        ClassID classID;
        std::optional<DefinitionSlot> earlier;
    };
    // Oldest first; the order matters to Unshadow.
    std::vector<ShadowedSlot> fShadowed;
    // Only appended to, also for registrations that were refused.
    std::vector<RegistrationRecord> fRecords;
    std::vector<std::string> fUnresolved;
    std::atomic<uint64_t> fGeneration{1};
};

} // namespace qvh::detail
