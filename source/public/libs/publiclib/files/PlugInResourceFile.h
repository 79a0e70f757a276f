#pragma once
// The plug-in's resource file: its own library file, recorded by the entry
// routine and answered by GetPlugInFile.
#include "files/resource_access.h"
#include "win/windows.h"

// The one record of this plug-in (the first of its static objects).
WBaseResourceAccess::ResourceFileInfo& GlobalResourceFileInfo();

// Replaces the global resource file. A record that is open reports
// "SetResourceFile: Cannot set a  global resource file; The current one is in use/open"
// and is replaced all the same.
void SetGlobalResourceFile(const QVFile& file);

// The entry routine's work: only for process attach it records the library's
// own file (GetModuleFileNameW, 260 units) as the resource file. Always TRUE.
BOOL PlugInModuleEntry(HMODULE module, DWORD reason, void* reserved);
