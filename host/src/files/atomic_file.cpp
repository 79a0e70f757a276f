// Files written whole or not at all (see atomic_file.h).
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>

#include "files/document_file.h"
#include "testkit/hooks/files/document_file.h"

namespace qvh {
namespace {

std::optional<std::pair<test::SaveStep, int>> gSaveFault;

bool Faulted(test::SaveStep step) {
    if (!gSaveFault || gSaveFault->first != step) return false;
    errno = gSaveFault->second;
    return true;
}

} // namespace

namespace {

// A short random name for the temporary file (".qv" + 10 letters or digits +
// ".tmp"): it does not grow with the target's name, so a target name of up to
// the system's limit can be saved, and nobody can know it in advance to plant
// a link there.
std::string TemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[10];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR) break;
    }
    if (got < sizeof bytes) {
        // No random source: the clock and the process still make a name
        // nobody else uses; the exclusive creation guards the rest.
        uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                        (static_cast<uint64_t>(::getpid()) << 32);
        for (auto& b : bytes) b = static_cast<unsigned char>((seed = seed * 6364136223846793005u + 1442695040888963407u) >> 56);
    }
    std::string name = ".qv";
    for (unsigned char b : bytes) name += kLetters[b % (sizeof kLetters - 1)];
    return name + ".tmp";
}

} // namespace

std::filesystem::path detail::SaveTarget(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) {
            errno = ec.value();
            return {};
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    errno = ELOOP;
    return {};
}

bool detail::WriteAll(int fd, const char* data, size_t size) {
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool detail::WriteFileAtomically(const std::string& path, const std::function<bool(int fd, std::string* why)>& write,
                                 std::string* failure, Flush flush) {
    auto fail = [&](const std::string& step) {
        if (failure) *failure = step + ": " + std::strerror(errno);
        return false;
    };
    auto refuse = [&](const std::string& sentence) {
        if (failure) *failure = sentence;
        return false;
    };
    if (path.empty()) return refuse("no file name");
    const std::filesystem::path target = SaveTarget(path);
    if (target.empty()) return fail("following the symbolic link");
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") return refuse("the name is a folder's, not a file's");
    const std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();

    // The folder is opened once and everything happens relative to it, so a
    // folder renamed or replaced meanwhile cannot send the file elsewhere.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("opening its folder " + folder.string());
    auto closeDir = [&] {
        int saved = errno;
        ::close(dir);
        errno = saved;
    };

    // What the name holds now: nothing, or a file this save may replace.
    struct stat old;
    bool replacing = false;
    if (::fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode)) {
            closeDir();
            return refuse("it is a folder");
        }
        if (!S_ISREG(old.st_mode)) {
            closeDir();
            return refuse("it is not a regular file");
        }
        replacing = true;
    } else if (errno != ENOENT) {
        closeDir();
        return fail("looking up the file");
    }

    std::string temporary;
    int fd = -1;
    // Created exclusively and never through a link: whatever lies at the
    // name, the save writes only a file it has just made.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = TemporaryName();
        fd = Faulted(test::SaveStep::kCreate)
                 ? -1
                 : ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        closeDir();
        return fail("creating the temporary file");
    }
    auto failAndRemove = [&](const char* step) {
        int saved = errno;
        ::unlinkat(dir, temporary.c_str(), 0);
        ::close(dir);
        errno = saved;
        return fail(step);
    };
    // The new file keeps the permissions of the file it replaces.
    if (replacing) ::fchmod(fd, old.st_mode & 07777);
    std::string why;
    if (Faulted(test::SaveStep::kWrite) || !write(fd, &why)) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        if (!why.empty()) {
            ::unlinkat(dir, temporary.c_str(), 0);
            closeDir();
            return refuse("writing: " + why);
        }
        return failAndRemove("writing");
    }
    if (flush == Flush::kToTheDisk && (Faulted(test::SaveStep::kSync) || ::fsync(fd) != 0)) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return failAndRemove("flushing to the disk");
    }
    if (::close(fd) != 0) return failAndRemove("writing");
    if (Faulted(test::SaveStep::kRename) || ::renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) {
        if (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) {
            // A folder took the name after the look-up above.
            ::unlinkat(dir, temporary.c_str(), 0);
            closeDir();
            return refuse("it is a folder");
        }
        return failAndRemove("replacing the old file");
    }
    // The rename itself reaches the disk with the folder (best effort: the
    // new file is in place either way).
    if (flush == Flush::kToTheDisk) ::fsync(dir);
    ::close(dir);
    return true;
}

namespace test {
ScopedSaveFault::ScopedSaveFault(SaveStep step, int errorNumber) { gSaveFault = std::make_pair(step, errorNumber); }
ScopedSaveFault::~ScopedSaveFault() { gSaveFault.reset(); }
} // namespace test

} // namespace qvh
