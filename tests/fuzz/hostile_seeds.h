#pragma once
// The table of hostile documents the reader's fuzzing starts from, beside
// the samples: each was once enough to crash, hang or mislead a reader.
#include <string>
#include <utility>
#include <vector>

namespace qvfuzz {

// (what it is, the file's text)
std::vector<std::pair<std::string, std::string>> HostileSeeds();

} // namespace qvfuzz
