/*
 * Produces BossDefinition values and puts them in force for a scope. A definition starts either
 * from a class read out of a resource file or from the interface list the process resolves now;
 * ApplySwaps then edits that list, and the builder narrows it further. Problems are reported
 * through ADD_FAILURE, which records a failure but does not stop the test, so every path still
 * returns something usable. The scope classes hold definitions or merged modules and undo them on
 * destruction, newest first.
 */
#include "testkit/boss_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "files/resource_file.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

namespace {

// Replaces in place, so a swapped interface keeps its position, and appends the rest. The list is
// searched afresh for each swap, so a repeated iid ends with its last entry: {A, B} with swaps
// B=x, C=y, C=z becomes {A, B=x, C=z}.
void ApplySwaps(BossDefinition& definition, const std::vector<InterfaceEntry>& swaps) {
    for (const InterfaceEntry& swap : swaps) {
        auto same = std::find_if(definition.interfaces.begin(), definition.interfaces.end(),
                                 [&](const InterfaceEntry& e) { return e.iid == swap.iid; });
        if (same != definition.interfaces.end()) *same = swap;
        else definition.interfaces.push_back(swap);
    }
}

} // namespace

BossDefinition DefinitionFromResources(const std::string& resourceFile, ClassID classID,
                                       const std::vector<InterfaceEntry>& swaps) {
    std::string error;
    auto resources = ReadResourceFile(resourceFile, &error);
    if (!resources) {
        ADD_FAILURE() << resourceFile << ": " << error;
        // The class ID is kept but the swaps are not applied, so callers go on with a class that
        // has no interfaces.
        return BossDefinition{classID, std::nullopt, {}};
    }
    auto found = std::find_if(resources->bosses.begin(), resources->bosses.end(),
                              [&](const BossDefinition& b) { return b.classID == classID; });
    if (found == resources->bosses.end()) {
        ADD_FAILURE() << resourceFile << " defines no class " << classID.Get();
        return BossDefinition{classID, std::nullopt, {}};
    }
    // A copy, because the parsed resources end with this function and the swaps must not edit
    // them.
    BossDefinition definition = *found;
    ApplySwaps(definition, swaps);
    return definition;
}

BossDefinition DefinitionWithSwaps(ClassID classID, const std::vector<InterfaceEntry>& swaps) {
    // Starts from the resolved list rather than a file, so the result depends on what is defined
    // at the moment of the call.
    BossDefinition definition{classID, std::nullopt, BossDefinitions::Resolve(classID)};
    ApplySwaps(definition, swaps);
    return definition;
}

std::unique_ptr<ScopedBossDefinitions> ScopedBossesFromResources(const std::string& resourceFile,
                                                                 const std::vector<ClassID>& classes,
                                                                 const std::vector<InterfaceEntry>& swaps) {
    std::vector<BossDefinition> definitions;
    // A class that cannot be found still gets an entry with no interfaces, so the set always has
    // as many definitions as there are classes.
    for (size_t i = 0; i < classes.size(); ++i)
        definitions.push_back(DefinitionFromResources(resourceFile, classes[i], i == 0 ? swaps : std::vector<InterfaceEntry>{}));
    return std::make_unique<ScopedBossDefinitions>(definitions);
}

std::vector<BossDefinition> ModuleDefinitions(const std::string& resourceFile) {
    std::string error;
    auto resources = ReadResourceFile(resourceFile, &error);
    if (!resources) {
        ADD_FAILURE() << resourceFile << ": " << error;
        return {};
    }
    std::vector<BossDefinition> definitions = resources->bosses;
    for (const BossAddIn& addIn : resources->addIns) {
        auto own = std::find_if(definitions.begin(), definitions.end(),
                                [&](const BossDefinition& b) { return b.classID == addIn.classID; });
        // A class the file defines is extended from the file's own entry, not from the process.
        // Any other class is resolved once and appended, so a second add-in for it lands in this
        // branch and builds on the first.
        if (own != definitions.end()) ApplySwaps(*own, addIn.interfaces);
        else definitions.push_back(DefinitionWithSwaps(addIn.classID, addIn.interfaces));
    }
    return definitions;
}

BossBuilder::BossBuilder(const std::string& resourceFile, ClassID real)
    : fDefinition(DefinitionFromResources(resourceFile, real)) {}

BossBuilder& BossBuilder::As(ClassID testClass) {
    // Only the ID changes; failures reported by later Only or Without calls name this class
    // instead of the real one.
    fDefinition.classID = testClass;
    return *this;
}

// Walks the class's own list, not `iids`, so the order asked for does not matter: {A, B, C} with
// Only({C, A, D}) leaves {A, C} and one failure for D. An empty `iids` removes everything.
BossBuilder& BossBuilder::Only(const std::vector<ZQIID>& iids) {
    std::vector<InterfaceEntry> kept;
    for (const InterfaceEntry& entry : fDefinition.interfaces)
        if (std::find(iids.begin(), iids.end(), entry.iid) != iids.end()) kept.push_back(entry);
    for (ZQIID iid : iids)
        if (std::none_of(kept.begin(), kept.end(), [&](const InterfaceEntry& e) { return e.iid == iid; }))
            ADD_FAILURE() << "class " << fDefinition.classID.Get() << " has no interface " << iid.Get() << " to keep";
    fDefinition.interfaces = kept;
    return *this;
}

// Each iid is looked up anew because erasing shifts the entries behind it. An iid listed twice
// fails the second time, since the first pass already removed it.
BossBuilder& BossBuilder::Without(const std::vector<ZQIID>& iids) {
    for (ZQIID iid : iids) {
        auto found = std::find_if(fDefinition.interfaces.begin(), fDefinition.interfaces.end(),
                                  [&](const InterfaceEntry& e) { return e.iid == iid; });
        if (found == fDefinition.interfaces.end())
            ADD_FAILURE() << "class " << fDefinition.classID.Get() << " has no interface " << iid.Get()
                          << " to leave out";
        else
            fDefinition.interfaces.erase(found);
    }
    return *this;
}

BossBuilder& BossBuilder::Swap(const std::vector<InterfaceEntry>& swaps) {
    // Works on the list as it stands, so swapping in an interface that Without removed puts it at
    // the end, not in its old place.
    ApplySwaps(fDefinition, swaps);
    return *this;
}

ScopedModule::ScopedModule(std::string name, const std::vector<BossDefinition>& bosses,
                           const std::vector<BossAddIn>& addIns)
    : fName(std::move(name)) {
    std::string error;
    fMerged = BossDefinitions::Merge(fName, bosses, addIns, &error);
    if (!fMerged) ADD_FAILURE() << "module " << fName << ": " << error;
}

ScopedModule::~ScopedModule() {
    // Skipped after a refused merge, which registered nothing under this name for the scope to
    // take back.
    if (fMerged) BossDefinitions::ForgetModule(fName);
}

void BossScopes::Define(const std::vector<BossDefinition>& bosses, const std::vector<ClassID>& undefined) {
    fScopes.push_back({std::make_unique<ScopedBossDefinitions>(bosses, undefined), nullptr});
}

bool BossScopes::Merge(const std::string& module, const std::vector<BossDefinition>& bosses,
                       const std::vector<BossAddIn>& addIns) {
    auto merged = std::make_unique<ScopedModule>(module, bosses, addIns);
    // Read before the move below, which leaves `merged` null. A refused module is stored too; its
    // destructor then does nothing.
    const bool ok = merged->Merged();
    fScopes.push_back({nullptr, std::move(merged)});
    return ok;
}

void BossScopes::AddIn(ClassID classID, const std::vector<InterfaceEntry>& interfaces) {
    Define({DefinitionWithSwaps(classID, interfaces)});
}

// Pops one by one from the back because std::vector does not promise the order in which clear()
// destroys its elements, and later sets may build on earlier ones.
void BossScopes::Clear() {
    while (!fScopes.empty()) fScopes.pop_back();
}

} // namespace qvh::test
