#pragma once
// String atoms: interned texts with a count. One process-wide table, locked,
// because draw worker threads make and drop atoms too.
#include <cstdint>

#include "imaging/imaging_procs.h"

namespace qvi {

// A counted atom for `text` (the same atom for the same text); nil for nil.
TYVAtomPtr NewAtom(const char* text);
// Gives one count back; the atom goes with its last count.
void DeleteAtom(TYVAtomPtr atom);
// The atom's text: the same address for as long as the atom lives.
const char* AtomText(TYVAtomPtr atom);
uint32_t AtomAddRef(TYVAtomPtr atom);

int64_t LiveAtomCount();

} // namespace qvi
