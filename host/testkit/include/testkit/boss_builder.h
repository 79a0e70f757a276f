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

// The classes of `classes` defined for the scope's time as `resourceFile`
// defines them, with `swaps` applied to the class named first.
std::unique_ptr<ScopedBossDefinitions> ScopedBossesFromResources(const std::string& resourceFile,
                                                                 const std::vector<ClassID>& classes,
                                                                 const std::vector<InterfaceEntry>& swaps = {});

} // namespace qvh::test
