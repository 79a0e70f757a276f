/*
 * Keeps the process-wide read limits, and opens and reads files that must be regular ones. The
 * limits sit in atomics that start at the defaults of ReadLimits; GetReadLimits hands out a copy,
 * which a later SetReadLimits does not change. ReadRegularFile gets its descriptor from
 * OpenRegularFile, which checks the file's type first, then reads to the end under the byte limit
 * its caller passes, not the stored one.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "files/document_file.h"

namespace qvh {
namespace {
std::atomic<size_t> gMaxDocumentBytes{ReadLimits{}.maxDocumentBytes};
std::atomic<size_t> gMaxNestingDepth{ReadLimits{}.maxNestingDepth};
std::atomic<uint64_t> gMaxImagePixels{ReadLimits{}.maxImagePixels};
} // namespace

ReadLimits GetReadLimits() {
    ReadLimits limits;
    limits.maxDocumentBytes = gMaxDocumentBytes.load();
    limits.maxNestingDepth = gMaxNestingDepth.load();
    limits.maxImagePixels = gMaxImagePixels.load();
    return limits;
}

void SetReadLimits(const ReadLimits& limits) {
    gMaxDocumentBytes = limits.maxDocumentBytes;
    gMaxNestingDepth = limits.maxNestingDepth;
    gMaxImagePixels = limits.maxImagePixels;
}

namespace detail {

int OpenRegularFile(const std::string& path, std::string* reason, size_t* size) {
    // Without blocking: opening a named pipe for reading would otherwise wait
    // for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (reason) *reason = std::strerror(errno);
        return -1;
    }
    // Asked of the open descriptor, not of the path: the file checked is the file read, even if
    // the name goes to another file in between.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        // Copied before close, which may set errno itself.
        if (reason) *reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        if (reason)
            *reason = S_ISDIR(info.st_mode) ? "it is a folder"
                                            : "it is not a regular file (a device, a pipe or a socket)";
        ::close(fd);
        return -1;
    }
    // Reads block as usual from here on.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size) *size = static_cast<size_t>(info.st_size);
    return fd;
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text, std::string* reason) {
    size_t size = 0;
    int fd = OpenRegularFile(path, reason, &size);
    if (fd < 0) {
        if (reason) *reason = "cannot read the file: " + *reason;
        return false;
    }
    auto tooLarge = [&] {
        if (reason)
            *reason = "the file is larger than the host's limit of " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    };
    // Refused before `text` is touched; a failure further down leaves in it what was read so far.
    if (size > maxBytes) return tooLarge();
    text->clear();
    text->reserve(size);
    // The size may change while it is read: read to the end, but never more
    // than the limit.
    char buffer[1 << 16];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal came before any byte was read: try again.
            if (errno == EINTR) continue;
            if (reason) *reason = std::string("cannot read the file: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // Exactly the limit still fits: with a limit of 10 and 8 bytes held, 2 more are kept and 3
        // more refused.
        if (text->size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        text->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace detail
} // namespace qvh
