#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's side of the object model: boss definitions, the registrations the
// host received, and test replacement of implementations.
#include <optional>
#include <string>
#include <vector>
#include "om/object_model.h"

namespace qvh {

struct InterfaceEntry {
    ZQIID iid;
    ImplementationID impl;
};

// A boss definition: class -> optional parent -> ordered (IID, implementation) pairs.
struct BossDefinition {
    ClassID classID;
    std::optional<ClassID> parent;
    std::vector<InterfaceEntry> interfaces;
    // The class's name, for people reading what the host did (may be empty).
    std::string name{};
};

// An add-in: interfaces added to a class that another module defined.
struct BossAddIn {
    ClassID classID;
    std::vector<InterfaceEntry> interfaces;
};

class BossDefinitions {
public:
    // Merges a module's definitions and add-ins. An IID defined twice for one
    // class (by definition, parent or add-in) or a class defined twice is an
    // error naming both modules; on error nothing of the module is merged.
    static bool Merge(const std::string& module, const std::vector<BossDefinition>& bosses,
                      const std::vector<BossAddIn>& addIns, std::string* error);
    static bool IsDefined(ClassID classID);
    // The class's entries, parents' first, add-ins last.
    static std::vector<InterfaceEntry> Resolve(ClassID classID);
    // Classes that carry `iid`, in merge order (module load order, then definition order).
    static std::vector<ClassID> ClassesWith(ZQIID iid);
    // The name the class's definition gives it; empty when it gives none or
    // the class is not defined.
    static std::string ClassName(ClassID classID);
    // Drops what `module` merged (when the host unloads it).
    static void ForgetModule(const std::string& module);
    // Grows whenever a merge changes anything; bosses made earlier pick up added interfaces.
    static uint64_t Generation();
};

// Everything IObjectModel received, in order.
struct RegistrationRecord {
    enum class Kind { kBossFactory, kImplementation } kind;
    PluginID plugin;
    uint32_t id;  // ClassID of a factory, ImplementationID of an implementation
    bool hasCreate = false, hasDestroy = false, hasSize = false;
    bool hasReadWrite = false, hasStreamState = false, hasReset = false;
    bool hasFactory = false;
};

class RegistrationLog {
public:
    static std::vector<RegistrationRecord> Records();
    static std::vector<RegistrationRecord> RecordsOf(PluginID plugin);
    // Definition entries whose implementation had no registration (or whose
    // create answered nil) when a boss was made: "class:iid:impl" texts.
    static std::vector<std::string> Unresolved();
};

// The registration of an implementation, if the host has one.
struct ImplementationRegistrationInfo {
    PluginID plugin;
    ImplCreateProc create = nullptr;
    ImplDestroyProc destroy = nullptr;
    ImplSizeProc size = nullptr;
    ImplReadWriteProc readWrite = nullptr;
    ImplStreamStateProc streamState = nullptr;
    ImplResetProc reset = nullptr;
};
std::optional<ImplementationRegistrationInfo> FindImplementation(ImplementationID id);

// Forgets everything a plug-in registered (when the host unloads it).
void ForgetPluginRegistrations(PluginID plugin);

} // namespace qvh
QVHOST_PUBLIC_END
