#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Text that comes from outside (a document's values and keys, a file name, a
// command-line argument) shown inside one line of an error message.
//
// A message stays one line a terminal shows as it is: control characters
// (C0, DEL and C1, so no escape sequence reaches the terminal), backslashes,
// quotes and bytes that are not UTF-8 are escaped; a long value is cut after
// `maxBytes` bytes of its own text, never inside a UTF-8 character, and the
// cut is marked with "...".
#include <cstddef>
#include <string>
#include <string_view>

namespace qvh {

constexpr size_t kMessageValueBytes = 200;

// The value escaped, without quotes: \n \r \t \\ \" and \uXXXX for other
// control characters and for the characters that reorder or break what a
// terminal shows (the bidirectional marks, embeddings, overrides and
// isolates, the line and paragraph separators), \xNN for a byte that is not
// part of a UTF-8 character.
std::string EscapeForMessage(std::string_view value, size_t maxBytes = kMessageValueBytes);
// The value escaped and in double quotes: "a\nb".
std::string QuoteForMessage(std::string_view value, size_t maxBytes = kMessageValueBytes);

// The text with each byte that is not part of a well-formed UTF-8 character
// replaced by U+FFFD (for names made from file names, which need not be UTF-8).
std::string ValidUTF8(std::string_view text);

} // namespace qvh
QVHOST_PUBLIC_END
