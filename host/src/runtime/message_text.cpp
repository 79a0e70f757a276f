#include "runtime/message_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace qvh {
namespace {

// The length of the well-formed UTF-8 character at `at`, 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF
// included).
size_t CharacterLength(std::string_view s, size_t at, uint32_t* codePoint) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    size_t length;
    uint32_t cp, least;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, cp = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, cp = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, cp = lead & 0x07, least = 0x10000;
    else return 0;
    if (at + length > s.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *codePoint = cp;
    return length;
}

// The characters that make a terminal show text in another order than it
// is written (U+202E shows "txt.exe" as "exe.txt") or on another line.
bool ReordersOrBreaks(uint32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x2028 || cp == 0x2029;
}

} // namespace

std::string EscapeForMessage(std::string_view value, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(value.size(), maxBytes) + 8);
    char hex[8];
    size_t at = 0;
    while (at < value.size()) {
        uint32_t cp = 0;
        size_t length = CharacterLength(value, at, &cp);
        // The cut falls before the character that would cross the limit.
        if (at + (length ? length : 1) > maxBytes) {
            out += "...";
            break;
        }
        if (length == 0) {
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(value[at]));
            out += hex;
            ++at;
            continue;
        }
        if (cp == '\n') out += "\\n";
        else if (cp == '\r') out += "\\r";
        else if (cp == '\t') out += "\\t";
        else if (cp == '\\') out += "\\\\";
        else if (cp == '"') out += "\\\"";
        else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || ReordersOrBreaks(cp)) {
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(cp));
            out += hex;
        } else {
            out.append(value.substr(at, length));
        }
        at += length;
    }
    return out;
}

std::string ValidUTF8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t cp = 0;
        size_t length = CharacterLength(text, at, &cp);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::string QuoteForMessage(std::string_view value, size_t maxBytes) {
    return "\"" + EscapeForMessage(value, maxBytes) + "\"";
}

} // namespace qvh
