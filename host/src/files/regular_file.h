#pragma once
// Private: opening files that may not be what their names claim. Only
// regular files are read: a folder, a device (the zero device reads without
// end) or a named pipe (which blocks until someone writes) is refused before
// a byte is read.
#include <cstddef>
#include <string>

namespace qvh::detail {

// A descriptor open for reading on the regular file `path`, or -1 and
// `reason` ("it is a folder", "it is not a regular file ...", or the
// system's error).
int OpenRegularFile(const std::string& path, std::string* reason, size_t* size = nullptr);

// The whole of the regular file `path`, when it holds at most `maxBytes`
// bytes; false and `reason` ("cannot read the file: ...", "the file is
// larger than ...") otherwise.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text, std::string* reason);

} // namespace qvh::detail
