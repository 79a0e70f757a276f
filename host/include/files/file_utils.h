#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's folders and file helpers.
//
// The application folder is where the host's executables are installed (the
// running program's folder unless configured); the application's local
// cached-data folder is the per-user cache ("$XDG_CACHE_HOME/quorvane", else
// "~/.cache/quorvane", unless configured). Both can be set by the host's
// configuration (HostConfig::appFolder, ::cacheFolder), by the environment
// variables QV_APP_FOLDER and QV_CACHE_FOLDER, or by a test; they work before
// any host exists (a module's static initialisers use them). Any thread.
#include <string>
#include "runtime/geometry.h"
#include "runtime/qvfile.h"

class FileUtils {
public:
    // The application's local cached-data folder, with `subFolder` appended
    // when it is not empty. Not created here.
    static void GetAppLocalCachedDataFolder(QVFile* folder, const WideString& subFolder);
    // Creates `folder` (and every missing folder above it) when it is not
    // there. With `isFile` the path names a file and its folder is created.
    // Answers whether the folder exists afterwards.
    static bool16 CreateFolderIfNeeded(const QVFile& folder, bool16 isFile);
    // Appends one path element to `file`.
    static void AppendPath(QVFile* file, const WideString& name);
    // The application folder.
    static void GetAppFolder(QVFile* folder);
};

class WFileUtility {
public:
    // Whether something exists at the path (a file, a folder, anything).
    static bool16 FileExists(const QVFile& file);
    // Deletes a file (never a folder); answers whether it is gone.
    static bool16 DeleteFileW(const QVFile& file);
};

namespace qvh {
// Sets the folders (UTF-8 paths); "" goes back to the default.
void SetAppFolder(const std::string& folder);
void SetCacheFolder(const std::string& folder);
std::string AppFolder();
std::string CacheFolder();
} // namespace qvh
QVHOST_PUBLIC_END
