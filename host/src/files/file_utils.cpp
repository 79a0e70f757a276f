/*
 * Resolves the application and cache folders and does basic file operations on QVFile paths. A
 * folder stored through the setters wins, then the environment, then a computed default. The
 * choice is made afresh on each query, so a later setter call affects only later queries. Getting
 * a folder's path does not create it; CreateFolderIfNeeded does that separately.
 */
#include "files/file_utils.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

// Guards both folder strings. It is not recursive, so helpers called under it must not call the
// qvh getters or setters.
std::mutex gMutex;
std::string gAppFolder;    // "" : the default
std::string gCacheFolder;

std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    return std::filesystem::path(path).parent_path().string();
}

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string DefaultCacheFolder() {
    std::string folder = FromEnvironment("QV_CACHE_FOLDER");
    if (!folder.empty()) return folder;
    const std::string xdg = FromEnvironment("XDG_CACHE_HOME");
    if (!xdg.empty()) return xdg + "/quorvane";
    const std::string home = FromEnvironment("HOME");
    if (!home.empty()) return home + "/.cache/quorvane";
    return "/tmp/quorvane-cache-" + std::to_string(getuid());
}

} // namespace

void FileUtils::GetAppLocalCachedDataFolder(QVFile* folder, const WideString& subFolder) {
    if (!folder) return;
    *folder = QVFile(qvh::FromUTF8(qvh::CacheFolder()));
    if (!subFolder.empty()) AppendPath(folder, subFolder);
}

bool16 FileUtils::CreateFolderIfNeeded(const QVFile& folder, bool16 isFile) {
    std::filesystem::path path(folder.GetPathUTF8());
    // For a file, "/a/b/c.png" creates "/a/b"; a bare "c.png" has no parent and returns 0.
    if (isFile) path = path.parent_path();
    if (path.empty()) return 0;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Asks the disk, because create_directories also returns false when the folder already exists.
    return std::filesystem::is_directory(path, ec) ? 1 : 0;
}

void FileUtils::AppendPath(QVFile* file, const WideString& name) {
    if (!file) return;
    std::u16string path = file->GetPath();
    // "/a" and "/a/" both give "/a/b" for "b"; an empty path gains no slash and stays relative.
    if (!path.empty() && path.back() != u'/') path += u'/';
    *file = QVFile(path + name);
}

void FileUtils::GetAppFolder(QVFile* folder) {
    if (folder) *folder = QVFile(qvh::FromUTF8(qvh::AppFolder()));
}

bool16 WFileUtility::FileExists(const QVFile& file) {
    std::error_code ec;
    // Links are not followed, so a dangling link counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(file.GetPathUTF8(), ec)) ? 1 : 0;
}

bool16 WFileUtility::DeleteFileW(const QVFile& file) {
    const std::string path = file.GetPathUTF8();
    std::error_code ec;
    // A link to a directory passes this test, and unlink then removes only the link.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return 0;
    // A file that is already gone counts as deleted.
    return unlink(path.c_str()) == 0 || errno == ENOENT ? 1 : 0;
}

namespace qvh {

void SetAppFolder(const std::string& folder) {
    std::lock_guard lock(gMutex);
    gAppFolder = folder;
}

void SetCacheFolder(const std::string& folder) {
    std::lock_guard lock(gMutex);
    gCacheFolder = folder;
}

std::string AppFolder() {
    std::lock_guard lock(gMutex);
    if (!gAppFolder.empty()) return gAppFolder;
    const std::string configured = FromEnvironment("QV_APP_FOLDER");
    return configured.empty() ? ProgramFolder() : configured;
}

std::string CacheFolder() {
    std::lock_guard lock(gMutex);
    return gCacheFolder.empty() ? DefaultCacheFolder() : gCacheFolder;
}

} // namespace qvh
