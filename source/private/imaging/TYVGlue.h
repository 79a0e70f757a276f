#pragma once
// The plug-in's client glue of the imaging libraries (TYV base library, ZEB
// graphics manager, NIV colour engine, QXO dictionaries). The plug-in does
// not link against them: at load it receives the host's lookup procedure and
// from then on reaches every imaging procedure through tables it fills by
// name. Include this header to use the glue.
#include <cstdint>

#include "private/imaging/TYVClientClasses.h"
#include "private/imaging/TYVCreation.h"
#include "private/imaging/TYVError.h"
#include "private/imaging/TYVProcTables.h"
#include "private/imaging/TYVRef.h"
#include "private/imaging/TYVTerminate.h"
#include "private/imaging/TYVVTabList.h"
#include "private/imaging/ZEBCCOKeys.h"
#include "gfx/gruser.h"

namespace TYV_NT_MT {

// Records the lookup procedure, looks up the library's five entry procedures,
// binds the container, error, string and memory tables, takes the two preset
// core errors and initialises the terminate list. Answers 1 on success and 0
// on failure (nil procedure, a missing entry procedure or table, no core
// error 0, a node that fails to initialise). A second call after a success
// answers 1 at once; a call after a failure binds everything again.
int32_t LoadImagingGlue(TYVGetAddrProc getAddrProc);

// Terminates every node of the terminate list (deleting the class method
// tables and releasing the option keys), releases the preset errors and
// forgets the lookup procedure. The procedure tables keep their entries.
// Does nothing when no lookup procedure is recorded.
void UnloadImagingGlue();

// True between a successful load and the next unload.
bool IsImagingGlueLoaded();

namespace test {

// TESTS ONLY. Puts the glue back in its state after static initialisation,
// so that tests of it do not depend on each other: terminates every node of
// the terminate list and releases the preset errors through the tables bound
// now (so call it while the library or fake those tables came from is still
// alive), then forgets the lookup procedure, the entry procedures, the
// counter and the primary-instance offset, and empties every table (the
// empty-procedure presets restored, every bound-at count 0, the colour-engine
// and shared-buffer tables unbound). Never call it from the plug-in itself.
void ResetGlueForTesting();

} // namespace test

} // namespace TYV_NT_MT
