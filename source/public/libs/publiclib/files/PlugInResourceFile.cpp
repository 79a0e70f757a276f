/*
 * Keeps one static record of the library's own file, which process attach fills from the module
 * handle and GlobalResourceFileInfo hands out by reference.
 */
#include "public/libs/publiclib/files/PlugInResourceFile.h"

#include "public/libs/publiclib/plugins/StaticInitOrder.h"
#include "runtime/assert.h"

namespace {
__attribute__((init_priority(kInitPriorityResourceFile))) WBaseResourceAccess::ResourceFileInfo gResourceFileInfo;
} // namespace

WBaseResourceAccess::ResourceFileInfo& GlobalResourceFileInfo() { return gResourceFileInfo; }

void SetGlobalResourceFile(const QVFile& file) {
    auto& info = gResourceFileInfo;
    QV_ASSERT_MSG(info.fOpenCount <= 0,
                  "SetResourceFile: Cannot set a  global resource file; The current one is in use/open");
    // The new file starts out closed, whatever count the old record held.
    info.fOpenCount = 0;
    info.fReserved = 0;
    info.fFile = file;
    info.fFlags = 0;
}

BOOL PlugInModuleEntry(HMODULE module, DWORD reason, void* reserved) {
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    WCHAR path[MAX_PATH];
    // Starts as an empty string, so a failed lookup does not leave QVFile reading uninitialised
    // characters.
    path[0] = 0;
    GetModuleFileNameW(module, path, MAX_PATH);
    SetGlobalResourceFile(QVFile(path));
    return TRUE;
}
