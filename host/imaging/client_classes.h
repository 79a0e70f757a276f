#pragma once
// The classes of library objects that clients attach method tables to (the
// client classes of the names file), and which method tables each answers.
#include "object.h"

namespace qvi {

// The class whose class-name text is `name`; nil when none.
const ClassInfo* ClientClassNamed(const char* name);

// A class whose objects carry no class-name text (clients must refuse them).
const ClassInfo& NamelessClass();

} // namespace qvi
