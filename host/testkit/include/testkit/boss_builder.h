#pragma once
// Bosses for tests built from a module's real resource file: the class as the
// module defines it, with the implementations of chosen interfaces swapped
// for the test's fakes, defined for the test's time only
// (qvh::test::ScopedBossDefinitions), so the boss under test cannot drift
// from the one the host builds when it loads the module.
#include <memory>
#include <string>
#include <vector>

#include "om/registry.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

// The definition of `classID` in `resourceFile`, each interface of `swaps`
// implemented by the swap's implementation instead (an interface the class
// lacks is added). Fails the calling test (a gtest failure) and answers an
// empty definition when the file cannot be read or defines no such class.
BossDefinition DefinitionFromResources(const std::string& resourceFile, ClassID classID,
                                       const std::vector<InterfaceEntry>& swaps = {});

// The definition of `classID` as the process has it now (its parents' and
// add-ins' interfaces folded in), each interface of `swaps` implemented by
// the swap's implementation instead (an interface the class lacks is added):
// for a test that adds its fakes to a class the host or a module defines.
BossDefinition DefinitionWithSwaps(ClassID classID, const std::vector<InterfaceEntry>& swaps);

// Every class of `resourceFile` as the host merges them when it loads the
// module, and the classes its add-ins extend, each as the process defines it
// now with the add-in's interfaces.
std::vector<BossDefinition> ModuleDefinitions(const std::string& resourceFile);

// A test's class made from a class of a module's resource file, so that the
// interfaces it keeps are implemented as the module implements them:
//
//   BossBuilder(resources, kLayoutWidgetBoss).As(kTestWidgetBoss)
//       .Only({IID_ICONTROLVIEW, IID_ILAYOUTCONTROLDATA})
//       .Swap({{IID_IPANORAMA, kRecordingPanoramaImpl}})
//
// The interfaces stay in the module's order (the host makes them in that
// order and destroys them in the reverse one); a swapped-in interface the
// class lacks comes last. Asking for an interface the class lacks (Only,
// Without) fails the calling test.
class BossBuilder {
public:
    BossBuilder(const std::string& resourceFile, ClassID real);

    // Defined under the test's class ID instead of the module's.
    BossBuilder& As(ClassID testClass);
    // Keeps only these of the class's interfaces.
    BossBuilder& Only(const std::vector<ZQIID>& iids);
    // Leaves these of the class's interfaces out.
    BossBuilder& Without(const std::vector<ZQIID>& iids);
    // Implements each interface by the entry's implementation instead (an
    // interface the class lacks is added).
    BossBuilder& Swap(const std::vector<InterfaceEntry>& swaps);

    BossDefinition Build() const { return fDefinition; }
    operator BossDefinition() const { return fDefinition; }

private:
    BossDefinition fDefinition;
};

// Boss definitions and add-ins merged as the module `name` for the scope's
// time, as the host merges a loaded module's resources (after the modules
// merged before it, so in that order wherever the host lists classes by
// module), and forgotten at its end. A merge the host refuses fails the
// calling test and leaves nothing to forget. For tests of merging itself
// and of what follows module order; other tests use ScopedBossDefinitions.
class ScopedModule {
public:
    ScopedModule(std::string name, const std::vector<BossDefinition>& bosses,
                 const std::vector<BossAddIn>& addIns = {});
    ~ScopedModule();
    ScopedModule(const ScopedModule&) = delete;
    ScopedModule& operator=(const ScopedModule&) = delete;

    bool Merged() const { return fMerged; }

private:
    std::string fName;
    bool fMerged = false;
};

// The boss definitions of a test, for the test's time: any number of sets,
// each defined from the call on (ScopedBossDefinitions, or a ScopedModule
// by Merge) and taken away in the reverse order they were given, at Clear
// or with the object. Sets that
// extend a class the host made a boss of (the session, its workspace, the
// utilities) end before that host does, so the fixture keeps them next to
// the host (HostTest does).
class BossScopes {
public:
    BossScopes() = default;
    ~BossScopes() { Clear(); }
    BossScopes(const BossScopes&) = delete;
    BossScopes& operator=(const BossScopes&) = delete;

    void Define(const std::vector<BossDefinition>& bosses, const std::vector<ClassID>& undefined = {});
    // `classID` as it is defined now with `interfaces` added (or swapped in).
    void AddIn(ClassID classID, const std::vector<InterfaceEntry>& interfaces);
    // Merges a module (ScopedModule); answers whether the host took it.
    bool Merge(const std::string& module, const std::vector<BossDefinition>& bosses,
               const std::vector<BossAddIn>& addIns = {});
    void Clear();

private:
    struct Scope {
        std::unique_ptr<ScopedBossDefinitions> definitions;
        std::unique_ptr<ScopedModule> module;
    };
    std::vector<Scope> fScopes;
};

// The classes of `classes` defined for the scope's time as `resourceFile`
// defines them, with `swaps` applied to the class named first.
std::unique_ptr<ScopedBossDefinitions> ScopedBossesFromResources(const std::string& resourceFile,
                                                                 const std::vector<ClassID>& classes,
                                                                 const std::vector<InterfaceEntry>& swaps = {});

} // namespace qvh::test
