#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's user-interface string: UTF-16 text that may carry a translation
// key. A string made from a key (SetKey) reads as the key until Translate
// looks it up in the host's translation table; a key the table does not know
// translates to itself. Text set as translated (SetTranslated, or a string
// built from plain text) is never looked up.
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/geometry.h"
#include "runtime/qvfile.h"

class ZQString {
public:
    ZQString() = default;
    // Plain text, shown as it is (not translatable).
    explicit ZQString(const char* utf8) : fText(qvh::FromUTF8(utf8 ? utf8 : "")) {}
    explicit ZQString(const std::string& utf8) : fText(qvh::FromUTF8(utf8)) {}
    explicit ZQString(WideString text) : fText(std::move(text)) {}

    // Makes the string the key `key`, translatable and not yet translated.
    // `flags` is accepted for the callers that pass 0 and changes nothing.
    void SetKey(const std::string& key, int32 flags = 0);
    // Looks the key up when the string is translatable and not yet
    // translated; the text becomes the translation (the key itself when the
    // table has none). Text without a key is kept.
    void Translate();
    // Marks the text as final: Translate leaves it.
    void SetTranslated() { fTranslated = true; }
    void SetTranslatable(bool translatable) { fTranslatable = translatable; }
    bool IsTranslatable() const { return fTranslatable; }
    bool HasBeenTranslated() const { return fTranslated; }
    // The key the string was made from ("" when none).
    const std::string& GetKey() const { return fKey; }

    const WideString& GetText() const { return fText; }
    std::string GetUTF8String() const { return qvh::ToUTF8(fText); }
    void SetText(WideString text) { fText = std::move(text); }
    int32 Length() const { return static_cast<int32>(fText.size()); }
    bool IsEmpty() const { return fText.empty(); }
    void Clear() { fText.clear(); }

    void Append(const ZQString& other) { fText += other.fText; }
    void Append(const char* utf8) { fText += qvh::FromUTF8(utf8 ? utf8 : ""); }
    // Appends the decimal digits of `number` (a minus sign first when negative).
    void AppendNumber(int64_t number);
    // Inserts `count` characters of `other` (all by default) before the
    // character at `position` (the start by default; past the end: at the end).
    void Insert(const ZQString& other, int32 position = 0, int32 count = std::numeric_limits<int32>::max());
    void Insert(const char* utf8, int32 position = 0, int32 count = std::numeric_limits<int32>::max()) {
        Insert(ZQString(utf8), position, count);
    }

    // Text equality; keys and flags play no part.
    friend bool operator==(const ZQString& a, const ZQString& b) { return a.fText == b.fText; }

private:
    WideString fText;
    std::string fKey;
    bool fTranslatable = false;
    bool fTranslated = false;
};

inline const ZQString kNullString{};

namespace StringUtils {
// Replaces every "^1", "^2" and "^3" in `text` by the matching parameter's
// text, in one pass: a parameter's own text is not searched again. A "^"
// followed by anything else is kept.
void ReplaceStringParameters(ZQString* text, const ZQString& p1 = kNullString, const ZQString& p2 = kNullString,
                             const ZQString& p3 = kNullString);
} // namespace StringUtils

namespace qvh {
// The translation of `key` in the host's table, or nil when the table has
// none. The host's own English texts are in the table from the start.
const WideString* FindTranslation(const std::string& key);

} // namespace qvh
QVHOST_PUBLIC_END
