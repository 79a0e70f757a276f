#pragma once
// Private: files written whole or not at all. A new file with a short random
// name is created exclusively and without following links in the target's
// folder, written, flushed to the disk and renamed over the target, and the
// folder is flushed. When the target is a symbolic link the file the link
// names is replaced and the link stays. A folder or anything else that is
// not a regular file is not replaced. On any failure the new file is
// removed and an existing file is left as it was.
#include <filesystem>
#include <functional>
#include <string>

namespace qvh::detail {

// Writes the file `path` with `write`, which writes the whole content to the
// descriptor it is given and answers false (errno set, or `why` said) when it
// cannot. False and `failure` on failure: the step and the system's reason
// ("creating the temporary file: Permission denied") or a sentence ("it is a
// folder").
// `flush` kToTheDisk (documents) flushes the file and its folder to the disk
// before and after the rename; kNotFlushed (pictures of a window, written
// while the user waits) leaves that to the system: the picture still
// replaces the old one whole or not at all, but a flush can take a loaded
// disk hundreds of milliseconds, longer than the picture took to make.
enum class Flush { kToTheDisk, kNotFlushed };
bool WriteFileAtomically(const std::string& path, const std::function<bool(int fd, std::string* why)>& write,
                         std::string* failure, Flush flush = Flush::kToTheDisk);

// Where a save to `path` writes: `path` itself, or, when it is a symbolic
// link, the file the link names at the end of its chain (the link stays a
// link). Empty and errno set when the chain does not end or cannot be read.
std::filesystem::path SaveTarget(const std::filesystem::path& path);

// Writes all of `size` bytes to `fd` (a write the system interrupts goes
// on); false with errno set when it cannot.
bool WriteAll(int fd, const char* data, size_t size);

} // namespace qvh::detail
