#pragma once
// The mutable procedure tables, for the glue's own source files only; the rest
// of the plug-in reads them through the const accessors of TYVProcTables.h.
#include "private/imaging/TYVProcTables.h"

namespace TYV_NT_MT::glue {

#define TYV_GLUE_DECLARE_TABLE_GLOBAL(stem) extern stem##Procs g##stem##Procs;
TYV_GLUE_ALL_TABLES(TYV_GLUE_DECLARE_TABLE_GLOBAL)
#undef TYV_GLUE_DECLARE_TABLE_GLOBAL

// Makes every table unbound at the current count (entries stay), so that the
// next use of each binds it again through the recorded lookup procedure; the
// colour-engine and shared-buffer tables are forgotten as bound too. Used when
// a load is retried after a failed one.
void InvalidateTableBindings();

// Back to the state of static initialisation: every entry nil except the
// empty-procedure presets, every bound-at count 0. Tests only.
void ResetTablesForTesting();

} // namespace TYV_NT_MT::glue
