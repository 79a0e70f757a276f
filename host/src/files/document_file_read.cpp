// Reading document files: strict, one clear error per bad file, nothing
// opened on any fault.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_set>

#include "../doc/database_internal.h"
#include "../doc/doc_objects.h"
#include "../doc/documents_internal.h"
#include "doc/page_navigation.h"
#include "doc/alt_text.h"
#include "doc/corners.h"
#include "doc/flex.h"
#include "doc/page_columns.h"
#include "doc/master_overrides.h"
#include "doc/selection_pill.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/hyperlinks.h"
#include "doc/form_fields.h"
#include "doc/links.h"
#include "doc/layout_grid.h"
#include "doc/spread.h"
#include "doc/image_pixels.h"
#include "doc/item_paint.h"
#include "doc/item_styles.h"
#include "doc/item_transparency.h"
#include "doc/text_variables.h"
#include "doc/swatches.h"
#include "document_file_internal.h"
#include "ids/host_class_ids.h"
#include "ids/host_misc_ids.h"
#include "om/registry.h"
#include "png_file.h"
#include "regular_file.h"
#include "runtime/message_text.h"

namespace qvh {

// The form is file:line:column: pointer: sentence, for example "a.qv:3:7: /layers/0/name: a layer
// needs a name". The place is left out unless `line` is positive, and the pointer is left out when
// it is empty, as it is for faults of the text as a whole.
std::string DocumentFileError::ToString() const {
    // The name and the pointer come from outside: escaped, so that the
    // error stays one line.
    std::string text = EscapeForMessage(file, 1024);
    if (line > 0) text += ":" + std::to_string(line) + ":" + std::to_string(column);
    text += ": ";
    if (!pointer.empty()) text += EscapeForMessage(pointer, 300) + ": ";
    return text + sentence;
}

namespace detail {

// ---- the token stream

const nlohmann::json* TokenStream::Next() {
    // Running out of tokens is a failure like a wrong type. After the first failure no more tokens
    // are handed out, so one bad token cannot shift the ones after it into the wrong values.
    if (fFailed || fPos >= fTokens.size()) {
        Fail();
        return nullptr;
    }
    return &fTokens[fPos++];
}

void TokenStream::Fail() {
    // Keeps the position of the first failure. Next calls this again for each read of a stream
    // that has already failed, and those calls must not move it, since ApplyExtensions builds the
    // pointer of its error from it.
    if (!fFailed) fFailedAt = fPos;
    fFailed = true;
}

// One function serves both directions: writing appends the value as a 64-bit integer, reading
// checks the token's type and range before the cast to T. A token 3.0 is refused, because the JSON
// library holds it as a real. After a failure the value is zero, so the caller goes on with a
// defined value and learns of the fault from Failed.
template <typename T>
void TokenStream::XferInteger(T& value, int64_t min, int64_t max) {
    if (!fReading) {
        fTokens.push_back(static_cast<int64_t>(value));
        return;
    }
    const nlohmann::json* token = Next();
    if (!token || !token->is_number_integer() || token->get<int64_t>() < min || token->get<int64_t>() > max) {
        if (token) {
            // Next has already moved past the token, so step back first: when [1, "x"] is read as
            // two integers, fPos is 2 here and 1 is recorded, the index of "x".
            --fPos;
            Fail();
        }
        value = T{};
        return;
    }
    value = static_cast<T>(token->get<int64_t>());
}

void TokenStream::XferReal(ZQReal& value) {
    if (!fReading) {
        fTokens.push_back(value);
        return;
    }
    const nlohmann::json* token = Next();
    // Any JSON number will do, so an integer token 3 reads as the real 3.0; XferInteger is
    // stricter the other way round.
    if (!token || !token->is_number()) {
        if (token) {
            --fPos;
            Fail();
        }
        value = 0;
        return;
    }
    value = token->get<double>();
}

// Written as true or false and read back as nothing else: a token 1 or 0 fails. The value read is
// exactly 1 or 0, whatever non-zero value was written.
void TokenStream::XferBool(bool16& value) {
    if (!fReading) {
        fTokens.push_back(value != 0);
        return;
    }
    const nlohmann::json* token = Next();
    if (!token || !token->is_boolean()) {
        if (token) {
            --fPos;
            Fail();
        }
        value = 0;
        return;
    }
    value = token->get<bool>() ? 1 : 0;
}

void TokenStream::XferReference(UID& value) {
    // The UID travels as a plain number through a 32-bit copy. When reading, the copy holds the
    // old value just until XferInteger replaces it; a failed read leaves UID 0.
    uint32_t raw = value.Get();
    XferInteger(raw, 0, UINT32_MAX);
    value = UID{raw};
}

void TokenStream::XferString(std::string& value) {
    if (!fReading) {
        fTokens.push_back(value);
        return;
    }
    const nlohmann::json* token = Next();
    if (!token || !token->is_string()) {
        if (token) {
            --fPos;
            Fail();
        }
        value.clear();
        return;
    }
    value = token->get<std::string>();
}

namespace {

using json = nlohmann::json;

// A fault: the JSON pointer and the sentence.
struct Fault {
    // Thrown as a plain struct that is no std::exception, so the handlers for the JSON library's
    // exceptions do not take it. An empty pointer names the whole document.
    std::string pointer;
    std::string sentence;
};

// Ends a failed check of the reader: Read deletes the half-built database as the exception passes,
// and ReadDocumentDatabase turns the pointer into a line and a column.
[[noreturn]] void Throw(const std::string& pointer, const std::string& sentence) { throw Fault{pointer, sentence}; }

// Writes a key as one component of a JSON pointer. '~' and '/' are the two characters with a
// meaning there, so the key "a/b~c" becomes "a~1b~0c"; Locate undoes this when it splits the
// pointer.
std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string Child(const std::string& pointer, const std::string& key) { return pointer + "/" + Escape(key); }
std::string Child(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

// A value of the file as an error shows it: strings quoted, escaped and cut
// short; numbers as the file gave them; arrays and objects by their type.
std::string Show(const json& value) {
    if (value.is_string()) return QuoteForMessage(value.get_ref<const std::string&>());
    if (value.is_structured()) return std::string(value.is_array() ? "an array" : "an object");
    return value.dump();
}
std::string Quote(const std::string& text) { return QuoteForMessage(text); }

// A number as a user wrote it: integral values without a fraction.
std::string ShowNumber(double v) {
    // Below 1e15 a whole double converts to int64_t exactly, so the limit 15552 shows as "15552"
    // and not as "15552.0". The rest, such as 0.01, is printed by the JSON library.
    if (std::floor(v) == v && std::abs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    return json(v).dump();
}

// What the lexical check before parsing finds: nesting deeper than the
// limit, or a number no double holds (the JSON library refuses it without a
// position).
struct LexicalFault {
    // npos means that no fault was found; ReadDocumentDatabase tests just this.
    size_t offset = std::string::npos;
    std::string sentence;
};

// One pass over the raw bytes that keeps track of strings, brackets and numbers. It has to cope
// with text that is not valid JSON, because the parser has not seen it yet: brackets are counted
// without checking that they match, and malformed text is left for the parser to report.
LexicalFault CheckLexically(const std::string& text, size_t maxDepth) {
    LexicalFault fault;
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Passes over the escaped character, so that an escaped quote does not end the string
            // and the second of two backslashes does not escape what follows it.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, the text [[[ fails at its third bracket: the depth becomes 3 and
            // the offset is 2.
            if (++depth > maxDepth) {
                fault.offset = i;
                fault.sentence = "the document nests arrays and objects deeper than " + std::to_string(maxDepth) +
                                 " levels (the host's limit)";
                return fault;
            }
        } else if (c == ']' || c == '}') {
            // The depth is unsigned, so a stray closing bracket must not take it below zero.
            if (depth > 0) --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            bool exponent = false;
            // Takes in the characters that can occur in a number, in whatever order they stand; a
            // malformed run such as 1-2 is left for the parser to refuse.
            while (end < text.size() && std::strchr("+-.eE0123456789", text[end])) {
                exponent = exponent || text[end] == 'e' || text[end] == 'E';
                ++end;
            }
            // Only a number with an exponent or more than 300 digits can
            // overflow a double.
            if (exponent || end - i > 300) {
                std::string number = text.substr(i, end - i);
                errno = 0;
                double v = std::strtod(number.c_str(), nullptr);
                // strtod can set ERANGE for numbers that are too small as well, such as 1e-400. An
                // infinite result is what tells too large, as for 1e400.
                if (errno == ERANGE && std::isinf(v)) {
                    fault.offset = i;
                    fault.sentence = "the number " + EscapeForMessage(number, 40) + " is too large";
                    return fault;
                }
            }
            // The loop adds one, so the scan goes on at the first character after the number.
            i = end - 1;
        }
    }
    return fault;
}

// Walks a JSON text the parser accepted, without recursion, however deep it
// nests. It finds the first key repeated within one object (the JSON library
// would silently let the later one win) and, only when an error is reported,
// the place of the value a JSON pointer names.
class PositionScanner {
public:
    // Keeps a reference to the text, which must outlive the scanner. The public methods share the
    // position fPos through Walk, which starts again from 0 on each call, so one scanner can
    // answer many questions.
    explicit PositionScanner(const std::string& text) : fText(text) {}

    // The pointer of the first repeated key, "" when there is none, and the
    // offset of its (second) value.
    std::string FirstDuplicateKey(size_t* offset) {
        // One set of the keys seen so far for each open container, indexed by depth. Arrays get a
        // set too, which stays empty.
        std::vector<std::unordered_set<std::string>> keys;
        std::string found;
        Walk([&](size_t, size_t depth) {
                 // A value at this depth means that deeper containers have closed, so their sets
                 // go. Without this the second object of [{"a":1},{"a":2}] would meet the set of
                 // the first, and its "a" would count as repeated.
                 keys.resize(depth);
                 return false;
             },
             [&](const std::vector<Frame>& path, const std::string& key) {
                 keys.resize(path.size());
                 if (keys.back().insert(key).second) return false;
                 // The last frame already holds the repeated key, so joining the frames gives its
                 // full pointer, such as "/layers/0/name".
                 for (const Frame& frame : path) {
                     found += '/';
                     found += frame.object ? Escape(frame.key) : std::to_string(frame.index);
                 }
                 return true;
             },
             [&](size_t, size_t) { return false; });
        // Walk stopped just after the colon of the key, so skipping blanks lands on the second
        // value. When no key is repeated the offset is merely where the walk ended, and the caller
        // does not use it.
        Skip();
        *offset = fPos;
        return found;
    }

    // The offset of the value `pointer` names or, when there is none, of the
    // nearest value that encloses where it would be.
    size_t Locate(const std::string& pointer) {
        std::vector<std::string> tokens;
        // Splits at '/' and undoes Escape: "/a~1b/0" becomes the components "a/b" and "0". The
        // empty pointer gives no components and so names the root.
        for (size_t at = 0; at < pointer.size();) {
            size_t next = pointer.find('/', at + 1);
            std::string token = pointer.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            std::string plain;
            for (size_t i = 0; i < token.size(); ++i) {
                if (token[i] == '~' && i + 1 < token.size()) plain += token[++i] == '1' ? '/' : '~';
                else plain += token[i];
            }
            tokens.push_back(plain);
            at = next == std::string::npos ? pointer.size() : next;
        }
        // `matched` counts the leading components that the current path agrees with, and `best` is
        // the offset of the deepest value reached that way. For "/layers/1/name" where layer 1 has
        // no name, `best` ends at layer 1 itself.
        size_t matched = 0, best = 0;
        auto member = [&](size_t depth, const std::string& component) {
            // `depth` is the component's place in the path; the ones before it are unchanged.
            if (matched > depth) matched = depth;
            // A component counts when all before it match: "name" at depth 2 means nothing unless
            // "layers" and the index have matched first.
            if (matched == depth && depth < tokens.size() && tokens[depth] == component) matched = depth + 1;
        };
        Walk([&](size_t offset, size_t depth) {
                 if (matched > depth) matched = depth;
                 // Fewer matching components than the depth means that the value lies off the
                 // pointer's path. Equality means that all components down to this value agree.
                 if (matched != depth) return false;
                 best = offset;
                 return depth == tokens.size();
             },
             [&](const std::vector<Frame>& path, const std::string& key) {
                 member(path.size() - 1, key);
                 return false;
             },
             [&](size_t depth, size_t index) {
                 // An array index is compared as text, so the component "10" names element 10,
                 // while "010" names none.
                 member(depth, std::to_string(index));
                 return false;
             });
        return best;
    }

private:
    struct Frame {
        // Tells which of the other two fields names the place: `key` in an object, `index` in an
        // array. The index is counted for objects as well but not read.
        bool object;
        size_t index = 0;
        std::string key;
    };

    // Calls value(offset, depth) at each value, key(path, key) at each
    // member's key and element(depth, index) at each array element, until one
    // answers true.
    template <typename OnValue, typename OnKey, typename OnElement>
    void Walk(OnValue value, OnKey key, OnElement element) {
        // The walk relies on text the parser has accepted, so it does not check that commas,
        // colons and brackets stand where they should. Nesting lives in `path` instead of the call
        // stack, and path.size() is the depth of the value that comes next.
        fPos = 0;
        std::vector<Frame> path;
        auto at = [&](char c) { return fPos < fText.size() && fText[fPos] == c; };
        auto readKey = [&]() {
            Skip();
            // The key must be in its frame before the callback runs, because FirstDuplicateKey
            // builds its pointer from the whole path.
            path.back().key = String();
            Skip();
            if (at(':')) ++fPos;
            return key(path, path.back().key);
        };
        while (fPos < fText.size()) {
            Skip();
            // The value is announced before any of it is consumed, so the offset is that of its
            // first character.
            if (value(fPos, path.size())) return;
            if (fPos >= fText.size()) return;
            char c = fText[fPos];
            // An empty container, a string or another scalar is finished within this turn. A
            // container with contents is not: its first child is read by the next turn of the
            // loop.
            bool closed = true;
            if (c == '{' || c == '[') {
                ++fPos;
                Skip();
                if (!at(c == '{' ? '}' : ']')) {
                    path.push_back({c == '{', 0, {}});
                    closed = false;
                    // Announces the first member or element; the later ones are announced after
                    // their comma below.
                    if (c == '{' ? readKey() : element(path.size() - 1, 0)) return;
                } else {
                    ++fPos;
                }
            } else if (c == '"') {
                String();
            } else {
                while (fPos < fText.size() && !std::strchr(",]} \t\r\n", fText[fPos])) ++fPos;
            }
            if (!closed) continue;
            // After a value: the next member or element, or the ends of the
            // containers that close here.
            bool next = false;
            // A closing bracket ends a container, which is itself a value, so the loop goes on to
            // what follows it. In [[1],2] the ']' after 1 pops the inner frame, then the ',' moves
            // the outer index to 1 and hands over to the outer loop.
            while (!path.empty() && !next && fPos < fText.size()) {
                Skip();
                if (fPos >= fText.size()) return;
                char d = fText[fPos++];
                if (d == ',') {
                    Frame& frame = path.back();
                    ++frame.index;
                    if (frame.object ? readKey() : element(path.size() - 1, frame.index)) return;
                    next = true;
                } else {
                    path.pop_back();
                }
            }
            // No comma followed, so the outermost value has ended.
            if (!next) return;
        }
    }

    void Skip() {
        while (fPos < fText.size() && std::isspace(static_cast<unsigned char>(fText[fPos]))) ++fPos;
    }
    // The letter ranges are tested from the highest down, because in ASCII 'a' lies above 'A' and
    // 'A' above '0'. Other characters do not occur here, as the parser refuses them in an escape.
    static uint32_t Hex4(const std::string& text, size_t at) {
        uint32_t v = 0;
        for (size_t i = at; i < at + 4 && i < text.size(); ++i) {
            char c = text[i];
            v = v * 16 + static_cast<uint32_t>(c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0');
        }
        return v;
    }
    std::string String() {
        std::string out;
        ++fPos;  // opening quote
        while (fPos < fText.size() && fText[fPos] != '"') {
            char c = fText[fPos++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (fPos >= fText.size()) break;
            char e = fText[fPos++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                uint32_t cp = Hex4(fText, fPos);
                fPos += 4;
                if (cp >= 0xD800 && cp < 0xDC00 && fText.compare(fPos, 2, "\\u") == 0) {
                    uint32_t low = Hex4(fText, fPos + 2);
                    fPos += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                if (cp < 0x80) out += static_cast<char>(cp);
                else if (cp < 0x800) {
                    out += static_cast<char>(0xC0 | (cp >> 6));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                } else if (cp < 0x10000) {
                    out += static_cast<char>(0xE0 | (cp >> 12));
                    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    out += static_cast<char>(0xF0 | (cp >> 18));
                    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                }
                break;
            }
            // The quote, the backslash and the slash stand for themselves.
            default: out += e;
            }
        }
        ++fPos;  // closing quote
        return out;
    }

    const std::string& fText;
    size_t fPos = 0;
};

void LineColumn(const std::string& text, size_t offset, int* line, int* column) {
    *line = 1;
    *column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++*line;
            *column = 1;
        } else {
            ++*column;
        }
    }
}

// DeclareOne refuses UIDs below this in a file, and the UIDs that Declare hands out start no
// lower.
constexpr uint32_t kFirstFileUID = 10;
// The largest signed 32-bit value. One more still fits an unsigned 32-bit UID, which Declare
// relies on when it adds 1 to the highest UID of the file.
constexpr int64_t kLastUID = 2147483647;
constexpr double kMaxCoordinate = kMaxDocumentCoordinate;
// 216 · 72 = 15552, so page lengths are counted in 1/72 inch.
constexpr double kMaxPageSide = 15552;  // 216 inches

// What a UID of the file may stand for. Reference compares kinds, so a new kind of object needs a
// value here, a name in KindName and a call in Declare.
enum class Kind { kLayer, kSwatch, kStory, kHyperlink, kMaster, kSpread, kPage, kItem, kFont, kLink, kObjectStyle };
// The names carry their article because they are put into sentences such as "refers to UID 12,
// which is a page, not a layer".
const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::kLayer: return "a layer";
    case Kind::kSwatch: return "a swatch";
    case Kind::kObjectStyle: return "an object style";
    case Kind::kStory: return "a story";
    case Kind::kHyperlink: return "a hyperlink destination";
    case Kind::kMaster: return "a master spread";
    case Kind::kSpread: return "a spread";
    case Kind::kPage: return "a page";
    case Kind::kItem: return "a page item";
    case Kind::kFont: return "a font family";
    case Kind::kLink: return "a link";
    }
    return "an object";
}

struct Declared {
    Kind kind;
    // Where the UID is written, for the message about a second object with the same one.
    std::string pointer;
};

// Turns the parsed JSON into a database in two passes. Declare first gives the file's objects
// their UIDs and kinds, so that references may point forward as well as back. Build then makes the
// objects, in an order in which each step finds in the database what it looks up there. A Reader
// is meant for one call of Read, since its tables are not cleared.
class Reader {
public:
    // The parsed document is held by reference. It must outlive the Reader and stay unchanged,
    // because fUIDOf is keyed by the addresses of its nodes.
    Reader(const json& root, const std::string& path, DocumentOptions options)
        : fRoot(root), fPath(path), fOptions(options) {}

    // What the document opened without: pointer and sentence.
    std::vector<std::pair<std::string, std::string>> fLoadProblems;

    // The format is checked before the rest, so that a file of another sort gets that answer and
    // not a complaint about one of its keys. On a fault the half-built database is deleted here;
    // on success it belongs to the caller.
    Database* Read() {
        if (!fRoot.is_object()) Throw("", "expected an object, got " + std::string(fRoot.type_name()));
        CheckFormat();
        Declare();
        try {
            return Build();
        } catch (...) {
            // The interface pointers held by Build and the methods it called are released by now,
            // because unwinding destroys their locals before this handler runs. fDb may still be
            // nil, which delete accepts.
            delete fDb;
            fDb = nullptr;
            throw;
        }
    }

private:
    // ---- values

    const json& Member(const json& object, const std::string& pointer, const char* key) {
        // The error points at the object that lacks the key, since a missing key has no place of
        // its own in the file.
        auto it = object.find(key);
        if (it == object.end()) Throw(pointer, std::string("missing key \"") + key + "\"");
        return *it;
    }
    // An unknown key is an error, so a misspelt optional key cannot pass unnoticed. A key added to
    // the format must be listed at the call for its object as well as read.
    void CheckKeys(const json& object, const std::string& pointer, std::initializer_list<const char*> allowed) {
        for (auto& entry : object.items()) {
            const std::string& key = entry.key();
            bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
            if (!known) Throw(Child(pointer, key), "unknown key " + Quote(key));
        }
    }
    // Returns its argument, as Array does, so that the check can stand where the value is used.
    const json& Object(const json& value, const std::string& pointer) {
        if (!value.is_object()) Throw(pointer, "expected an object, got " + std::string(value.type_name()));
        return value;
    }
    const json& Array(const json& value, const std::string& pointer) {
        if (!value.is_array()) Throw(pointer, "expected an array, got " + std::string(value.type_name()));
        return value;
    }
    std::string String(const json& value, const std::string& pointer) {
        if (!value.is_string()) Throw(pointer, "expected a string, got " + std::string(value.type_name()));
        return value.get<std::string>();
    }
    bool Bool(const json& value, const std::string& pointer) {
        if (!value.is_boolean()) Throw(pointer, "expected true or false, got " + std::string(value.type_name()));
        return value.get<bool>();
    }
    // Both bounds are allowed values. The test for a finite number is needed beside them because a
    // NaN would pass both comparisons.
    double Number(const json& value, const std::string& pointer, double min, double max) {
        if (!value.is_number()) Throw(pointer, "expected a number, got " + std::string(value.type_name()));
        double v = value.get<double>();
        if (!std::isfinite(v) || v < min || v > max)
            Throw(pointer, Show(value) + " is out of range (" + ShowNumber(min) + " to " + ShowNumber(max) + ")");
        return v;
    }
    int64_t Integer(const json& value, const std::string& pointer, int64_t min, int64_t max) {
        if (!value.is_number_integer()) {
            // Tells a fraction from a wrong type: 2.5 is shown as it stands, while a string or a
            // list is named by its type.
            if (value.is_number()) Throw(pointer, "expected an integer, got " + Show(value));
            Throw(pointer, "expected an integer, got " + std::string(value.type_name()));
        }
        // Above INT64_MAX the conversion would wrap to a negative number: 18446744073709551615
        // would turn into -1, which a range such as the -1 to 255 of an alt text's source would
        // accept.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            Throw(pointer, Show(value) + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
        int64_t v = value.get<int64_t>();
        if (v < min || v > max)
            Throw(pointer, Show(value) + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
        return v;
    }
    // The count is exact, and each element is checked under its own pointer, so an error names the
    // very number at fault, such as "/pageSize/1".
    std::vector<double> Numbers(const json& value, const std::string& pointer, size_t count, double min, double max) {
        if (!value.is_array())
            Throw(pointer, "expected " + std::to_string(count) + " numbers, got " + std::string(value.type_name()));
        if (value.size() != count)
            Throw(pointer, "expected " + std::to_string(count) + " numbers, got " + std::to_string(value.size()));
        std::vector<double> out;
        for (size_t i = 0; i < count; ++i) out.push_back(Number(value[i], Child(pointer, i), min, max));
        return out;
    }
    // The order is left, top, right, bottom. Equal edges pass, so a rectangle may be a line or a
    // point but not inside out.
    ZQRect Rect(const json& value, const std::string& pointer) {
        auto n = Numbers(value, pointer, 4, -kMaxCoordinate, kMaxCoordinate);
        if (n[2] < n[0])
            Throw(pointer, "the right edge (" + ShowNumber(n[2]) + ") is left of the left edge (" + ShowNumber(n[0]) + ")");
        if (n[3] < n[1])
            Throw(pointer, "the bottom edge (" + ShowNumber(n[3]) + ") is above the top edge (" + ShowNumber(n[1]) + ")");
        return {n[0], n[1], n[2], n[3]};
    }
    ZQPoint Point2(const json& value, const std::string& pointer, double min, double max) {
        auto n = Numbers(value, pointer, 2, min, max);
        return {n[0], n[1]};
    }
    ZQMatrix Matrix(const json& value, const std::string& pointer) {
        auto n = Numbers(value, pointer, 6, -kMaxCoordinate, kMaxCoordinate);
        ZQMatrix m{n[0], n[1], n[2], n[3], n[4], n[5]};
        // A tolerance, not a test for zero alone: [1, 2, 2, 4, 0, 0] has the determinant 1·4 − 2·2
        // = 0 and is refused, while scaling both axes by 0.001 gives 0.000001 and passes.
        if (std::abs(m.Determinant()) < 1e-12) Throw(pointer, "the transform cannot be inverted");
        return m;
    }
    uint32_t RGB(const json& value, const std::string& pointer) {
        std::string text = String(value, pointer);
        // The length and digit tests leave stoul exactly six hex digits, so it can neither throw
        // nor overflow: "#ff8000" gives 0xff8000, with red in the highest of the three bytes.
        bool ok = text.size() == 7 && text[0] == '#' &&
                  std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!ok) Throw(pointer, "expected a colour \"#rrggbb\", got " + Show(value));
        return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    }
    // null means no colour, which differs from leaving the key out: then the caller does not get
    // here and keeps its default.
    ItemColor Color(const json& value, const std::string& pointer) {
        if (value.is_null()) return ItemColor::None();
        if (value.is_object()) {
            CheckKeys(value, pointer, {"swatch"});
            return ItemColor::Swatch(Reference(Member(value, pointer, "swatch"), Child(pointer, "swatch"), Kind::kSwatch));
        }
        if (!value.is_string())
            Throw(pointer, "expected a colour (\"#rrggbb\", null or {\"swatch\": uid}), got " + std::string(value.type_name()));
        return ItemColor::RGB(RGB(value, pointer));
    }
    // Checks against fKinds, which Declare has filled for the whole file, and not against the
    // database, where the object may not be made yet. The reserved UIDs below kFirstFileUID fail
    // here too, as no declared object has one.
    UID Reference(const json& value, const std::string& pointer, Kind kind) {
        uint32_t uid = static_cast<uint32_t>(Integer(value, pointer, 1, kLastUID));
        auto it = fKinds.find(uid);
        if (it == fKinds.end())
            Throw(pointer, "refers to UID " + std::to_string(uid) + ", which no object of this document has");
        if (it->second != kind)
            Throw(pointer, "refers to UID " + std::to_string(uid) + ", which is " + KindName(it->second) + ", not " +
                               KindName(kind));
        return UID{uid};
    }

    // ---- format and UIDs

    void CheckFormat() {
        std::string format = String(Member(fRoot, "", "format"), "/format");
        if (format != kDocumentFormat) Throw("/format", "not a Quorvane document (format " + Quote(format) + ")");
        const json& version = Member(fRoot, "", "version");
        int64_t v = Integer(version, "/version", INT32_MIN, INT32_MAX);
        if (v != kDocumentFormatVersion)
            Throw("/version", "version " + std::to_string(v) + " is not supported (this host reads version " +
                                  std::to_string(kDocumentFormatVersion) + ")");
    }

    // Also makes sure that the entry is an object, which many readers in Build take for granted
    // when they go straight to CheckKeys.
    void DeclareOne(const json& object, const std::string& pointer, Kind kind) {
        Object(object, pointer);
        auto it = object.find("uid");
        if (it == object.end()) {
            // Has to wait until all UIDs of the file are known: a number given out now could turn
            // up further on in the file.
            fUnassigned.push_back({kind, &object});
            return;
        }
        int64_t uid = Integer(*it, Child(pointer, "uid"), 1, kLastUID);
        if (uid < kFirstFileUID)
            Throw(Child(pointer, "uid"), "UID " + std::to_string(uid) + " is reserved for the host (file UIDs start at " +
                                             std::to_string(kFirstFileUID) + ")");
        auto known = fDeclared.find(static_cast<uint32_t>(uid));
        if (known != fDeclared.end())
            Throw(Child(pointer, "uid"), "duplicate UID " + std::to_string(uid) + " (also at " + known->second.pointer + ")");
        fDeclared[static_cast<uint32_t>(uid)] = {kind, Child(pointer, "uid")};
        fUIDOf[&object] = UID{static_cast<uint32_t>(uid)};
    }
    void DeclareList(const json& object, const std::string& pointer, const char* key, Kind kind) {
        auto it = object.find(key);
        // A list of the wrong type is passed over here; Build reports it through List when it
        // reads the same key.
        if (it == object.end() || !it->is_array()) return;
        for (size_t i = 0; i < it->size(); ++i) DeclareOne((*it)[i], Child(Child(pointer, key), i), kind);
    }
    void DeclareItems(const json& object, const std::string& pointer) {
        // Groups in groups: a list of what is left to do instead of
        // recursion, each item before its group's items, in file order.
        std::vector<std::pair<const json*, std::string>> todo;
        auto push = [&](const json& owner, const std::string& p) {
            auto it = owner.find("items");
            if (it == owner.end() || !it->is_array()) return;
            // Pushed from last to first, so that popping gives file order. With [A, D] where A is
            // a group of B and C, the stack holds D, A; A is taken, C and B go on top, and the
            // items come out as A, B, C, D.
            for (size_t i = it->size(); i-- > 0;) todo.push_back({&(*it)[i], Child(Child(p, "items"), i)});
        };
        push(object, pointer);
        while (!todo.empty()) {
            // Moved out before the pop, and before push adds entries, which may move the vector's
            // elements.
            auto [item, p] = std::move(todo.back());
            todo.pop_back();
            DeclareOne(*item, p, Kind::kItem);
            auto kind = item->find("kind");
            // The items of groups alone are followed. "items" on another kind is left for
            // ReadItem, which refuses the key.
            if (kind != item->end() && *kind == "group") push(*item, p);
        }
    }
    void DeclareSpreads(const char* key, Kind kind) {
        auto it = fRoot.find(key);
        if (it == fRoot.end() || !it->is_array()) return;
        for (size_t i = 0; i < it->size(); ++i) {
            std::string spread = Child(std::string("/") + key, i);
            DeclareOne((*it)[i], spread, kind);
            DeclareList((*it)[i], spread, "pages", Kind::kPage);
            DeclareItems((*it)[i], spread);
        }
    }
    // The order of the calls decides which UID an object without one gets, so the same file yields
    // the same UIDs each time it is read.
    void Declare() {
        DeclareList(fRoot, "", "layers", Kind::kLayer);
        DeclareList(fRoot, "", "swatches", Kind::kSwatch);
        DeclareList(fRoot, "", "objectStyles", Kind::kObjectStyle);
        DeclareList(fRoot, "", "stories", Kind::kStory);
        DeclareList(fRoot, "", "hyperlinks", Kind::kHyperlink);
        DeclareList(fRoot, "", "fonts", Kind::kFont);
        DeclareList(fRoot, "", "links", Kind::kLink);
        DeclareSpreads("masters", Kind::kMaster);
        DeclareSpreads("spreads", Kind::kSpread);
        uint32_t next = kFirstFileUID;
        for (auto& [uid, declared] : fDeclared) {
            // With 10 and 40 in the file and two objects without a UID, `next` ends at 41 here,
            // the two objects get 41 and 42, and fFirstHostUID becomes 43.
            next = std::max(next, uid + 1);
            fKinds[uid] = declared.kind;
        }
        for (auto& [kind, object] : fUnassigned) {
            fUIDOf[object] = UID{next};
            fKinds[next++] = kind;
        }
        fFirstHostUID = UID{next};
    }
    // The UID of an object of the file, by its place in the parsed document
    // (not by its JSON pointer, which is made only for an error).
    UID UIDOf(const json& object) { return fUIDOf.at(&object); }

    // ---- building

    IDataBase* DB() { return fDb; }
    // T has to be the interface that `id` names, since the cast is not checked. The result can be
    // nil, and readers of parts that an object may lack test it.
    template <typename T>
    InterfacePtr<T> Get(UID uid, ZQIID id) {
        return InterfacePtr<T>(static_cast<T*>(fDb->Instantiate(uid, id)));
    }

    // All objects are made between Suspend and Resume. A fault may be thrown at any step in
    // between, and nothing is undone piece by piece, because Read throws the whole database away.
    Database* Build() {
        CheckKeys(fRoot, "", {"format", "version", "name", "pageSize", "pagesPerSpread", "activeLayer",
                              "currentSpread", "layers", "swatches", "stories", "hyperlinks", "masters", "spreads",
                              "workspace", "extensions", "fonts", "links", "layoutGrid", "objectStyles",
                              "textVariables", "binding"});
        std::filesystem::path file(fPath);
        std::string stem = file.filename().string();
        // Cuts at the first dot, so "report.v2.qv" gives "report". A name that begins with its
        // first dot, such as ".hidden", is kept whole, as the cut would leave nothing.
        if (auto dot = stem.find('.'); dot != std::string::npos && dot > 0) stem = stem.substr(0, dot);
        // A file's name need not be UTF-8; the document's name is.
        std::string name = fRoot.contains("name") ? String(fRoot["name"], "/name") : ValidUTF8(stem);
        // Kept in a field as well as in the preferences, because ReadPage uses it for pages that
        // give no size.
        fPageSize = model::kDefaultPageSize;
        if (fRoot.contains("pageSize")) fPageSize = Point2(fRoot["pageSize"], "/pageSize", 1, kMaxPageSide);
        int32_t pagesPerSpread = fRoot.contains("pagesPerSpread")
                                     ? static_cast<int32_t>(Integer(fRoot["pagesPerSpread"], "/pagesPerSpread", 1, 10))
                                     : 1;

        fDb = CreateDocumentDatabase(name, fOptions.keepsUndo);
        fDb->Suspend();
        // What the host makes itself (spread layers, columns, placed images)
        // comes after every UID of the file.
        fDb->ReserveUIDsBelow(fFirstHostUID);
        fDoc = DocumentOf(fDb);
        std::error_code ec;
        auto absolute = std::filesystem::absolute(file, ec);
        // A path that cannot be made absolute is kept as it was given.
        DocumentImplOf(fDoc)->SetFilePath(ec ? fPath : absolute.lexically_normal().string());
        UID workspace = fDoc->GetDocWorkSpace().GetUID();
        auto setup = Get<IPageSetupPrefs>(workspace, IID_IPAGESETUPPREFS);
        setup->SetPageSize(fPageSize);
        setup->SetPagesPerSpread(pagesPerSpread);
        // Without the key the navigation interface is not touched and keeps its default.
        if (fRoot.contains("binding")) {
            const std::string binding = String(fRoot["binding"], "/binding");
            if (binding != "leftToRight" && binding != "rightToLeft")
                Throw("/binding", "expected \"leftToRight\" or \"rightToLeft\", got \"" + binding + "\"");
            InterfacePtr<IDocumentNavigation>(fDoc, IID_IDOCUMENTNAVIGATION)->SetBoundRightToLeft(binding == "rightToLeft");
        }

        // References are checked by kind alone and would bear another order, but some steps look
        // into the database. ReadLinks asks for the class and the picture of a frame, so it must
        // follow both calls of ReadSpreads, and CheckMasterCycles needs the edges that ReadPage
        // collects.
        ReadLayers();
        ReadSwatches(workspace);
        ReadObjectStyles(workspace);
        ReadTextVariables(workspace);
        ReadStories();
        ReadHyperlinks();
        ReadFonts();
        ReadSpreads("masters", true);
        ReadSpreads("spreads", false);
        ReadLinks();
        CheckMasterCycles();

        auto layers = InterfacePtr<ILayerList>(fDoc, IID_ILAYERLIST);
        // Without the key the layer at index 0 is active; ReadLayers has refused a file with no
        // layers, as ReadSpreads has one with no spreads.
        UID active = fRoot.contains("activeLayer") ? Reference(fRoot["activeLayer"], "/activeLayer", Kind::kLayer)
                                                   : layers->GetNthLayerUID(0);
        InterfacePtr<IActiveLayer>(fDoc, IID_IACTIVELAYER)->SetActiveLayerUID(active);
        auto spreads = InterfacePtr<ISpreadList>(fDoc, IID_ISPREADLIST);
        UID current = spreads->GetNthSpreadUID(0);
        if (fRoot.contains("currentSpread")) {
            const json& value = fRoot["currentSpread"];
            uint32_t uid = static_cast<uint32_t>(Integer(value, "/currentSpread", 1, kLastUID));
            // The current spread may also be a master. A UID that nothing has is treated as a
            // spread, so that Reference gives its usual message about it.
            Kind kind = fKinds.count(uid) ? fKinds[uid] : Kind::kSpread;
            current = Reference(value, "/currentSpread", kind == Kind::kMaster ? Kind::kMaster : Kind::kSpread);
        }
        InterfacePtr<ICurrentSpread>(fDoc, IID_ICURRENTSPREAD)->SetCurrentSpreadUID(current);
        ReadWorkspace(workspace);
        ReadLayoutGrid();
        // The document's own extensions belong to the root object of the database, and their
        // pointers start at the top of the file.
        ApplyExtensions(fRoot, "", fDb->GetRootUID());
        // Needs all masters, spreads and items in the database, since an override may name items
        // that are read later than its page.
        ResolveOverrides();
        model::StackSpreads(fDoc);
        if (fMissingPlugIns) DocumentImplOf(fDoc)->SetMissingPlugIns(true);
        fDb->Resume();
        // What loading did is no change made by a user, so the document starts out as saved.
        fDb->MarkSaved();
        Database* done = fDb;
        // The caller owns the database from here on; the Reader keeps no pointer through which it
        // could delete it.
        fDb = nullptr;
        return done;
    }

    // Gives nil for an optional list that is absent, and the callers stop there. With `required`
    // set it throws instead, which is why those that pass true may dereference the result without
    // a test.
    const json* List(const char* key, const std::string& owner, const json& object, bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Throw(owner, std::string("missing key \"") + key + "\"");
            return nullptr;
        }
        return &Array(*it, Child(owner, key));
    }

    void ReadLayers() {
        const json& layers = *List("layers", "", fRoot, true);
        if (layers.empty()) Throw("/layers", "a document needs at least one layer");
        std::map<std::string, std::string> names;
        for (size_t i = 0; i < layers.size(); ++i) {
            std::string p = Child("/layers", i);
            const json& layer = layers[i];
            CheckKeys(layer, p, {"uid", "name", "visible", "locked", "extensions"});
            std::string name = String(Member(layer, p, "name"), Child(p, "name"));
            if (name.empty()) Throw(Child(p, "name"), "a layer needs a name");
            // emplace leaves the map alone when the name exists, so names[name] is the place of
            // the first layer with that name, and the message can give both places.
            if (!names.emplace(name, p).second) Throw(Child(p, "name"), "duplicate layer name " + Quote(name) + " (also at " + names[name] + ")");
            bool visible = layer.contains("visible") ? Bool(layer["visible"], Child(p, "visible")) : true;
            bool locked = layer.contains("locked") ? Bool(layer["locked"], Child(p, "locked")) : false;
            UID uid = model::AddLayer(fDoc, name, visible, locked, UIDOf(layer));
            ApplyExtensions(layer, p, uid);
        }
    }

    void ReadSwatches(UID workspace) {
        const json* swatches = List("swatches", "", fRoot, false);
        if (!swatches) return;
        auto list = Get<ISwatchList>(workspace, IID_ISWATCHLIST);
        std::map<std::string, std::string> names;
        for (size_t i = 0; i < swatches->size(); ++i) {
            std::string p = Child("/swatches", i);
            const json& swatch = (*swatches)[i];
            CheckKeys(swatch, p, {"uid", "name", "color", "extensions"});
            std::string name = String(Member(swatch, p, "name"), Child(p, "name"));
            if (name.empty()) Throw(Child(p, "name"), "a swatch needs a name");
            if (!names.emplace(name, p).second) Throw(Child(p, "name"), "duplicate swatch name " + Quote(name) + " (also at " + names[name] + ")");
            uint32_t rgb = RGB(Member(swatch, p, "color"), Child(p, "color"));
            UID uid = Make(kSwatchBoss, UIDOf(swatch));
            Get<ISwatch>(uid, IID_ISWATCH)->Set(name, rgb);
            // Make creates the swatch as an object of the database; this enters it in the
            // workspace's list.
            list->AddSwatch(uid);
            ApplyExtensions(swatch, p, uid);
        }
    }

    void ReadStories() {
        const json* stories = List("stories", "", fRoot, false);
        if (!stories) return;
        for (size_t i = 0; i < stories->size(); ++i) {
            std::string p = Child("/stories", i);
            const json& story = (*stories)[i];
            CheckKeys(story, p, {"uid", "text", "extensions"});
            std::string text = String(Member(story, p, "text"), Child(p, "text"));
            UID uid = model::AddStory(fDoc, text, UIDOf(story));
            ApplyExtensions(story, p, uid);
        }
    }

    void ReadHyperlinks() {
        const json* links = List("hyperlinks", "", fRoot, false);
        if (!links) return;
        auto set = InterfacePtr<IHyperlinkDestinationSet>(fDoc, IID_IHYPERLINKDESTINATIONSET);
        for (size_t i = 0; i < links->size(); ++i) {
            std::string p = Child("/hyperlinks", i);
            const json& link = (*links)[i];
            CheckKeys(link, p, {"uid", "type", "name", "url", "destinationFlag", "excluded", "extensions"});
            std::string type = String(Member(link, p, "type"), Child(p, "type"));
            ClassID classID{0};
            // The type is used twice: it picks the class of the object here and is stored as text
            // by Set below.
            if (type == "URL") classID = kURLDestinationBoss;
            else if (type == "Text anchor") classID = kTextAnchorDestinationBoss;
            else if (type == "Page") classID = kPageDestinationBoss;
            else if (type == "External Page") classID = kExternalPageDestinationBoss;
            else if (type == "Unknown") classID = kUnknownDestinationBoss;
            else
                Throw(Child(p, "type"), "unknown hyperlink destination type " + Quote(type) +
                                            " (URL, Text anchor, Page, External Page or Unknown)");
            std::string name = String(Member(link, p, "name"), Child(p, "name"));
            std::string url = link.contains("url") ? String(link["url"], Child(p, "url")) : "";
            bool flag = link.contains("destinationFlag") ? Bool(link["destinationFlag"], Child(p, "destinationFlag")) : false;
            bool excluded = link.contains("excluded") ? Bool(link["excluded"], Child(p, "excluded")) : false;
            UID uid = Make(classID, UIDOf(link));
            Get<IHyperlinkDestination>(uid, IID_IHYPERLINKDESTINATION)->Set(type, name, url, flag);
            Get<IHyperlinkDestinationExcluded>(uid, IID_IHYPERLINKDESTINATIONEXCLUDED)->SetExcluded(excluded);
            set->AddDestination(uid);
            ApplyExtensions(link, p, uid);
        }
    }

    UID Make(ClassID classID, UID uid) {
        PersistentBoss* boss = fDb->CreateBoss(classID, uid);
        // The pointer is empty because the failure is the host's and not that of a value in the
        // file; the error then shows the start of the document.
        if (!boss) Throw("", "the host could not make an object of class " + std::to_string(classID.Get()));
        return boss->fUID;
    }

    // The first loop makes all spreads of the list and notes their page counts, the second fills
    // them with pages and items. ReadPage needs the counts to bound a master page index, and it
    // may look at a master further down the list. For the same reason Build reads the masters
    // before the spreads.
    void ReadSpreads(const char* key, bool masters) {
        // A document may do without masters, but the list of spreads is required.
        const json* spreads = List(key, "", fRoot, !masters);
        if (!spreads) return;
        std::string owner = std::string("/") + key;
        if (!masters && spreads->empty()) Throw(owner, "a document needs at least one spread");
        std::map<std::string, std::string> names;
        // Master spreads first, all of them, so that pages can apply any of them.
        for (size_t i = 0; i < spreads->size(); ++i) {
            std::string p = Child(owner, i);
            const json& spread = (*spreads)[i];
            if (masters) CheckKeys(spread, p, {"uid", "name", "basedOn", "pages", "items", "transform", "extensions"});
            else CheckKeys(spread, p, {"uid", "pages", "items", "transform", "quarterTurns", "extensions"});
            model::SpreadSpec params;
            params.master = masters;
            params.uid = UIDOf(spread);
            if (masters) {
                params.masterName = String(Member(spread, p, "name"), Child(p, "name"));
                if (params.masterName.empty()) Throw(Child(p, "name"), "a master needs a name");
                if (!names.emplace(params.masterName, p).second)
                    Throw(Child(p, "name"), "duplicate master name " + Quote(params.masterName) + " (also at " + names[params.masterName] + ")");
                if (spread.contains("basedOn") && !spread["basedOn"].is_null()) {
                    params.basedOn = Reference(spread["basedOn"], Child(p, "basedOn"), Kind::kMaster);
                    // Kept for ReadPage, which applies this master to the pages that say nothing
                    // about theirs, and for the pointer of an error about a circle.
                    fBasedOn[params.uid.Get()] = {params.basedOn, Child(p, "basedOn")};
                }
            }
            if (spread.contains("transform")) params.transform = Matrix(spread["transform"], Child(p, "transform"));
            const json& pages = *List("pages", p, spread, true);
            // Holds for masters as well and keeps `count - 1` in ReadPage from falling below 0.
            if (pages.empty()) Throw(Child(p, "pages"), "a spread needs at least one page");
            fPageCounts[params.uid.Get()] = static_cast<int32_t>(pages.size());
            UID uid = model::AddSpread(fDoc, params);
            // The turns the spread is shown with; a spread's own transform
            // already holds them, the others are turned as they are stacked.
            if (!masters && spread.contains("quarterTurns"))
                if (auto rotation = Get<ISpreadViewRotation>(uid, IID_ISPREADVIEWROTATION))
                    rotation->SetQuarterTurns(static_cast<int32_t>(
                        Integer(spread["quarterTurns"], Child(p, "quarterTurns"), 0, 3)));
            ApplyExtensions(spread, p, uid);
        }
        for (size_t i = 0; i < spreads->size(); ++i) {
            std::string p = Child(owner, i);
            const json& spread = (*spreads)[i];
            UID uid = UIDOf(spread);
            // The first loop has already made sure that the key exists and holds a list.
            const json& pages = spread["pages"];
            // Pages come before items because a guide may name a page, and ReadItem asks the
            // spread for it.
            for (size_t k = 0; k < pages.size(); ++k) ReadPage(pages[k], Child(Child(p, "pages"), k), uid, masters, k);
            if (const json* items = List("items", p, spread, false))
                ReadItems(*items, Child(p, "items"), uid);
        }
    }

    // The key "master" has three forms: an object names a master spread and one of its pages, null
    // means no master, and a missing key means none on an ordinary spread but the based-on master
    // on the page of a master.
    void ReadPage(const json& page, const std::string& p, UID spread, bool master, size_t index) {
        CheckKeys(page, p, {"uid", "master", "size", "position", "layoutPolicy", "gutter", "overrides", "extensions", "skipped"});
        model::PageSpec params;
        params.uid = UIDOf(page);
        params.size = page.contains("size") ? Point2(page["size"], Child(p, "size"), 1, kMaxPageSide) : fPageSize;
        if (page.contains("position"))
            params.position = Point2(page["position"], Child(p, "position"), -kMaxCoordinate, kMaxCoordinate);
        if (page.contains("layoutPolicy"))
            params.layoutPolicy = static_cast<int32_t>(Integer(page["layoutPolicy"], Child(p, "layoutPolicy"), 1, 5));
        // Held back until the page exists, since the gutter is set on an interface of the page.
        // Empty means that the default stays.
        std::optional<ZQReal> gutter;
        if (page.contains("gutter")) gutter = Number(page["gutter"], Child(p, "gutter"), 0, kMaxColumnGutter);
        std::string reference;
        if (page.contains("master") && !page["master"].is_null()) {
            std::string m = Child(p, "master");
            const json& applied = Object(page["master"], m);
            CheckKeys(applied, m, {"spread", "index"});
            params.master = Reference(Member(applied, m, "spread"), Child(m, "spread"), Kind::kMaster);
            // Bounds the index: a master with 2 pages accepts 0 and 1, and a missing index means
            // 0.
            int32_t count = fPageCounts[params.master.Get()];
            params.masterPageIndex = applied.contains("index")
                                       ? static_cast<int32_t>(Integer(applied["index"], Child(m, "index"), 0, count - 1))
                                       : 0;
            reference = Child(m, "spread");
        } else if (!page.contains("master") && master && fBasedOn.count(spread.Get())) {
            // A master's pages apply the based-on master's page of the same index (its last page when it has fewer).
            params.master = fBasedOn[spread.Get()].first;
            // With a based-on master of 2 pages, index 0 gives 0, 1 gives 1 and 3 gives min(3, 1)
            // = 1.
            params.masterPageIndex = std::min(static_cast<int32_t>(index), fPageCounts[params.master.Get()] - 1);
            reference = fBasedOn[spread.Get()].second;
        }
        // The pages of ordinary spreads add no edge: a reference to a master must name a master,
        // so such a page cannot close a circle.
        if (master && params.master != kInvalidUID) fMasterEdges[spread.Get()].push_back({params.master.Get(), reference});
        UID uid = model::AddPage(fDoc, spread, params);
        if (gutter)
            if (auto columns = Get<IPageColumns>(uid, IID_IPAGECOLUMNS)) columns->SetGutter(*gutter);
        // "skipped": false is accepted on a master's page too; it is true that is refused.
        if (page.contains("skipped") && Bool(page["skipped"], Child(p, "skipped"))) {
            if (master) Throw(Child(p, "skipped"), "a master page cannot be skipped");
            InterfacePtr<IDocumentNavigation>(fDoc, IID_IDOCUMENTNAVIGATION)->SetPageSkipped(uid, 1);
        }
        // Noted here but not applied yet, as the items of this spread are read after its pages.
        if (page.contains("overrides")) ReadOverrides(page["overrides"], Child(p, "overrides"), uid);
        ApplyExtensions(page, p, uid);
    }

    void CheckMasterCycles() {
        // A master may not reach itself through the masters its pages apply.
        // A depth-first walk with its own stack: a chain of thousands of
        // masters cannot exhaust the thread's.
        std::map<uint32_t, int> state;  // 1 visiting, 2 done
        std::vector<std::pair<uint32_t, size_t>> stack;  // master, next edge
        auto edges = [&](uint32_t master) -> const std::vector<std::pair<uint32_t, std::string>>& {
            // Adds an empty entry for a master without edges. The loop below walks the same map
            // meanwhile, which std::map allows: an insertion leaves iterators and references to
            // other entries valid.
            return fMasterEdges[master];
        };
        for (auto& entry : fMasterEdges) {
            if (state[entry.first] != 0) continue;
            state[entry.first] = 1;
            stack.push_back({entry.first, 0});
            while (!stack.empty()) {
                // References into the stack, so that `at++` below advances the saved position and
                // this master goes on with its next edge when it is on top again.
                auto& [master, at] = stack.back();
                const auto& out = edges(master);
                // All edges have been followed without meeting an open master. Nothing reachable
                // from here closes a circle, so state 2 spares a second walk.
                if (at == out.size()) {
                    state[master] = 2;
                    stack.pop_back();
                    continue;
                }
                const auto& [next, pointer] = out[at++];
                // State 1 means that the master is still on the stack, so this edge leads back to
                // it. With A based on B and B on A, both are being visited when B's edge to A is
                // met, and the error points at that edge.
                if (state[next] == 1)
                    Throw(pointer, next == master ? "a master cannot be applied to its own pages"
                                                  : "masters based on each other in a circle");
                if (state[next] == 0) {
                    state[next] = 1;
                    // push_back may move the elements of the stack, after which `master` and `at`
                    // refer to nothing; neither is used again in this turn.
                    stack.push_back({next, 0});
                }
            }
        }
    }

    // The items of a spread, and of its groups, each before its group's
    // items: a list of what is left to do instead of recursion, so that
    // groups nested deep cannot exhaust the stack.
    void ReadItems(const json& items, const std::string& pointer, UID spread) {
        struct Pending {
            const json* item;
            std::string pointer;
            // UID 0 marks an item that lies directly on the spread and not in a group.
            UID group;
        };
        std::vector<Pending> todo;
        auto push = [&](const json& list, const std::string& p, UID group) {
            // Last first, as in DeclareItems, so that the items are made in file order.
            for (size_t i = list.size(); i-- > 0;) todo.push_back({&list[i], Child(p, i), group});
        };
        push(items, pointer, UID{0});
        while (!todo.empty()) {
            // Taken out whole before the pop, because pushing the children may move the vector's
            // elements while `item` and `p` are still in use.
            Pending next = std::move(todo.back());
            todo.pop_back();
            const json& item = *next.item;
            const std::string& p = next.pointer;
            UID uid = ReadItem(item, p, spread, next.group);
            if (model::KindOfClass(fDb->GetClass(uid)) == "group") {
                const json& children = Array(Member(item, p, "items"), Child(p, "items"));
                // A flex container is a frame of its own: it may stand empty.
                if (children.empty() && !item.contains("flex")) Throw(Child(p, "items"), "a group needs at least one item");
                push(children, Child(p, "items"), uid);
            }
        }
        LayOutFlexContainers();
    }

    // Works in two steps: what AddItem needs is gathered in an ItemSpec, and the other keys are
    // set on the interfaces of the finished item. The result is valid, as a failure throws, and
    // ReadItems uses it as the parent of a group's items.
    UID ReadItem(const json& item, const std::string& p, UID spread, UID group) {
        Object(item, p);
        std::string kind = String(Member(item, p, "kind"), Child(p, "kind"));
        if (model::ClassOfKind(kind) == ClassID{0})
            Throw(Child(p, "kind"), "unknown item kind " + Quote(kind) + " (rect, ellipse, polygon, path, group, image, text or guide)");
        // The keys that all kinds share, with "altText" below. The other lines add keys for
        // certain kinds, so a key that exists but makes no sense here, such as "points" on a rect,
        // is refused with the kind in the message.
        std::vector<const char*> allowed = {"uid", "kind", "transform", "fill", "stroke", "locked", "visible", "traits", "extensions"};
        allowed.push_back("altText");
        if (kind == "rect" || kind == "polygon" || kind == "image" || kind == "text") allowed.push_back("corners");
        if (kind != "guide") allowed.push_back("tints");
        if (kind != "guide") allowed.push_back("transparency");
        if (kind != "guide") allowed.push_back("style");
        if (kind == "image") allowed.push_back("fitting");
        if (kind == "text") allowed.push_back("pill");
        if (kind != "guide") allowed.push_back("formField");
        if (group == kInvalidUID) allowed.push_back("layer");
        if (kind == "rect" || kind == "ellipse" || kind == "text" || kind == "image") allowed.push_back("bounds");
        if (kind == "polygon" || kind == "path") allowed.push_back("points");
        if (kind == "path" || kind == "polygon") allowed.push_back("closed");
        if (kind == "group") allowed.push_back("items");
        if (kind == "group") allowed.push_back("flex");
        if (kind == "text") {
            allowed.push_back("story");
            allowed.push_back("columns");
            allowed.push_back("gutter");
        }
        if (kind == "image") {
            allowed.push_back("image");
            allowed.push_back("imageTransform");
            allowed.push_back("imageData");
        }
        if (kind == "guide") {
            allowed.push_back("orientation");
            allowed.push_back("position");
            allowed.push_back("page");
            allowed.push_back("viewThreshold");
            allowed.push_back("color");
        }
        for (auto& entry : item.items())
            if (const std::string& key = entry.key();
                std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
                if (key == "layer") Throw(Child(p, key), "the items of a group lie on the group's layer");
                Throw(Child(p, key), "unknown key " + Quote(key) + " for a " + kind + " item");
            }
        if (kind == "guide" && group != kInvalidUID) Throw(p, "a guide cannot be part of a group");

        model::ItemSpec params;
        params.kind = kind;
        params.uid = UIDOf(item);
        if (item.contains("transform")) params.transform = Matrix(item["transform"], Child(p, "transform"));
        if (item.contains("fill")) params.fill = Color(item["fill"], Child(p, "fill"));
        if (item.contains("stroke")) {
            std::string s = Child(p, "stroke");
            const json& stroke = Object(item["stroke"], s);
            CheckKeys(stroke, s, {"color", "weight"});
            params.stroke = Color(Member(stroke, s, "color"), Child(s, "color"));
            // A stroke given without a weight is 1 wide. Without a stroke at all, the defaults of
            // ItemSpec stay.
            params.strokeWeight = stroke.contains("weight") ? Number(stroke["weight"], Child(s, "weight"), 0, 1000) : 1;
        }
        if (item.contains("locked")) params.locked = Bool(item["locked"], Child(p, "locked"));
        if (item.contains("visible")) params.visible = Bool(item["visible"], Child(p, "visible"));
        if (item.contains("traits")) {
            std::string t = Child(p, "traits");
            const json& traits = Array(item["traits"], t);
            std::set<std::string> seen;
            for (size_t i = 0; i < traits.size(); ++i) {
                std::string trait = String(traits[i], Child(t, i));
                // A letter must come first: "box2" passes and "2box" does not. The cast keeps
                // bytes above 127 from reaching the character tests as negative numbers, for which
                // they are not defined.
                bool name = !trait.empty() && std::isalpha(static_cast<unsigned char>(trait[0])) &&
                            std::all_of(trait.begin(), trait.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
                if (!name) Throw(Child(t, i), "a trait is a name of letters and digits, got " + Show(traits[i]));
                if (!seen.insert(trait).second) Throw(Child(t, i), "duplicate trait " + Quote(trait));
                params.traits.push_back(trait);
            }
        }
        if (kind == "rect" || kind == "ellipse" || kind == "text" || kind == "image")
            params.bounds = Rect(Member(item, p, "bounds"), Child(p, "bounds"));
        if (kind == "polygon" || kind == "path") {
            std::string pp = Child(p, "points");
            const json& points = Array(Member(item, p, "points"), pp);
            size_t least = kind == "polygon" ? 3 : 2;
            if (points.size() < least)
                Throw(pp, "a " + kind + " needs at least " + std::to_string(least) + " points, got " + std::to_string(points.size()));
            for (size_t i = 0; i < points.size(); ++i) {
                std::string q = Child(pp, i);
                // Leaves 2 and 6 as the possible sizes, so the size itself can be passed on as the
                // count that Numbers expects.
                if (!points[i].is_array() || (points[i].size() != 2 && points[i].size() != 6))
                    Throw(q, "a point is [x, y] or [x, y, leftX, leftY, rightX, rightY]");
                auto n = Numbers(points[i], q, points[i].size(), -kMaxCoordinate, kMaxCoordinate);
                if (n.size() == 2) params.points.push_back(ZQPathPoint::Corner({n[0], n[1]}));
                else params.points.push_back({{n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}, 2});
            }
            // A path is open unless it says otherwise; a polygon without the key keeps the default
            // of ItemSpec.
            if (item.contains("closed")) params.closed = Bool(item["closed"], Child(p, "closed"));
            else if (kind == "path") params.closed = false;
        }
        if (kind == "text") {
            params.story = Reference(Member(item, p, "story"), Child(p, "story"), Kind::kStory);
            if (item.contains("columns")) params.columns = static_cast<int32_t>(Integer(item["columns"], Child(p, "columns"), 1, 40));
            if (item.contains("gutter")) params.gutter = Number(item["gutter"], Child(p, "gutter"), 0, 1440);
        }
        std::string imageProblem;
        if (kind == "image") {
            params.image = String(Member(item, p, "image"), Child(p, "image"));
            if (params.image.empty()) Throw(Child(p, "image"), "an image item needs the path of its image");
            // The place where AddItem can say why a picture is not used. The string lives in this
            // function, so the pointer is good for the call of AddItem below and no longer than
            // this item's reading.
            params.imageProblem = &imageProblem;
        }
        if (kind == "guide") {
            std::string orientation = String(Member(item, p, "orientation"), Child(p, "orientation"));
            if (orientation != "horizontal" && orientation != "vertical")
                Throw(Child(p, "orientation"), "expected \"horizontal\" or \"vertical\", got " + Show(item["orientation"]));
            params.horizontal = orientation == "horizontal";
            params.position = Number(Member(item, p, "position"), Child(p, "position"), -kMaxCoordinate, kMaxCoordinate);
            if (item.contains("page")) {
                params.ownerPage = Reference(item["page"], Child(p, "page"), Kind::kPage);
                InterfacePtr<ISpread> owner(static_cast<ISpread*>(fDb->Instantiate(spread, IID_ISPREAD)));
                // The pages of this spread have been added by now, so a page that is not found
                // here belongs to another spread.
                if (!owner || owner->GetPageIndex(params.ownerPage) < 0)
                    Throw(Child(p, "page"), "the page of a guide must be a page of the guide's spread");
            }
            if (item.contains("viewThreshold"))
                params.viewThreshold =
                    Number(item["viewThreshold"], Child(p, "viewThreshold"), 0.0, qvh::model::kMaxGuideViewThreshold);
            if (item.contains("color")) {
                const json& color = item["color"];
                // The size test refuses further keys without a CheckKeys, so one message covers
                // every wrong form.
                if (!color.is_object() || !color.contains("swatch") || color.size() != 1)
                    Throw(Child(p, "color"), "expected { \"swatch\": uid }, got " + Show(color));
                params.guideColor = Reference(color["swatch"], Child(Child(p, "color"), "swatch"), Kind::kSwatch);
            }
        }
        // An item of a group hangs below the group. Others go below the spread, at the place for
        // their layer, which is the layer at index 0 when none is named; the last argument asks
        // for the place of guides.
        UID parent = group;
        if (group == kInvalidUID) {
            UID layer = item.contains("layer") ? Reference(item["layer"], Child(p, "layer"), Kind::kLayer)
                                               : InterfacePtr<ILayerList>(fDoc, IID_ILAYERLIST)->GetNthLayerUID(0);
            parent = model::SpreadLayerFor(fDoc, spread, layer, kind == "guide");
        }
        UID uid = model::AddItem(fDoc, parent, params);
        if (uid == kInvalidUID) Throw(p, "the host could not make this item");
        // The keys from here on need the finished item. ReadCorners, for one, counts its corners,
        // and ReadFlex looks for interfaces that it must have.
        if (item.contains("altText")) ReadAltText(item["altText"], Child(p, "altText"), uid);
        if (item.contains("tints")) ReadTints(item["tints"], Child(p, "tints"), uid);
        if (item.contains("transparency")) ReadItemTransparency(item["transparency"], Child(p, "transparency"), uid);
        if (item.contains("style"))
            Get<IAppliedItemStyle>(uid, IID_IAPPLIEDITEMSTYLE)
                ->SetStyleUID(Reference(item["style"], Child(p, "style"), Kind::kObjectStyle));
        if (item.contains("fitting"))
            Get<IFrameFitting>(uid, IID_IFRAMEFITTING)->SetFittingKind(Fitting(item["fitting"], Child(p, "fitting")));
        if (item.contains("pill")) ReadPill(item["pill"], Child(p, "pill"), uid);
        if (item.contains("formField")) ReadFormField(item["formField"], Child(p, "formField"), uid);
        if (item.contains("corners")) ReadCorners(item["corners"], Child(p, "corners"), uid);
        if (item.contains("flex")) ReadFlex(item["flex"], Child(p, "flex"), uid);
        // Where the picture lies in its frame, when not at the frame's left
        // top (a frame resized without its picture).
        if (kind == "image" && item.contains("imageTransform")) {
            const ZQMatrix placed = Matrix(item["imageTransform"], Child(p, "imageTransform"));
            // The picture is the first child of its frame. A frame without one is passed over,
            // though the matrix has been checked by then.
            auto frame = Get<IHierarchy>(uid, IID_IHIERARCHY);
            auto image = Get<ITransform>(frame && frame->GetChildCount() > 0 ? frame->GetChildUID(0) : kInvalidUID,
                                         IID_ITRANSFORM);
            if (image) image->SetInnerToParentMatrix(placed);
        }
        if (kind == "image" && item.contains("imageData")) ReadImageData(item["imageData"], Child(p, "imageData"), uid);
        // The document opens without an image it cannot use, and says so
        // once for each such file.
        if (!imageProblem.empty() && fReportedImages.insert(params.image).second)
            fLoadProblems.push_back({Child(p, "image"), "the image " + Quote(params.image) + " is not used: " + imageProblem});
        // Comes last, so that a plug-in reads its data into an item whose own keys are all set.
        ApplyExtensions(item, p, uid);
        return uid;
    }

    // {"font": family, "style": name}: the item is a form field set in
    // that face.
    void ReadFormField(const json& field, const std::string& p, UID item) {
        Object(field, p);
        CheckKeys(field, p, {"font", "style"});
        // The font family must be one that the file itself lists under "fonts".
        UID family = Reference(Member(field, p, "font"), Child(p, "font"), Kind::kFont);
        std::string style = String(Member(field, p, "style"), Child(p, "style"));
        Get<IFormFieldData>(item, IID_IFORMFIELDDATA)->Set(1, family, style);
    }

    void ReadFonts() {
        const json* fonts = List("fonts", "", fRoot, false);
        if (!fonts) return;
        for (size_t i = 0; i < fonts->size(); ++i) {
            std::string p = Child("/fonts", i);
            const json& font = (*fonts)[i];
            CheckKeys(font, p, {"uid", "family", "styles"});
            std::string family = String(Member(font, p, "family"), Child(p, "family"));
            std::string sp = Child(p, "styles");
            const json& styles = Array(Member(font, p, "styles"), sp);
            std::vector<FontStyleRecord> records;
            for (size_t k = 0; k < styles.size(); ++k) {
                std::string q = Child(sp, k);
                const json& style = Object(styles[k], q);
                CheckKeys(style, q, {"name", "state"});
                FontStyleRecord record;
                record.name = String(Member(style, q, "name"), Child(q, "name"));
                // The state is taken from the file, installed when none is given; an unknown word
                // is refused rather than mapped to one of the three.
                std::string state = style.contains("state") ? String(style["state"], Child(q, "state")) : "installed";
                if (state == "installed") record.state = FontStyleState::kInstalled;
                else if (state == "missing") record.state = FontStyleState::kMissing;
                else if (state == "unusable") record.state = FontStyleState::kUnusable;
                else Throw(Child(q, "state"), "expected \"installed\", \"missing\" or \"unusable\", got " + Show(style["state"]));
                records.push_back(record);
            }
            if (model::AddFontFamily(fDoc, family, records, UIDOf(font)) == kInvalidUID)
                Throw(p, "the host could not make this font family");
        }
    }

    // {"uid", "frame": an image item, "uri", "state", "asset": {"licensed",
    // "current"}}: a link of the frame's content.
    void ReadLinks() {
        const json* links = List("links", "", fRoot, false);
        if (!links) return;
        for (size_t i = 0; i < links->size(); ++i) {
            std::string p = Child("/links", i);
            const json& link = (*links)[i];
            CheckKeys(link, p, {"uid", "frame", "uri", "state", "asset"});
            UID frame = Reference(Member(link, p, "frame"), Child(p, "frame"), Kind::kItem);
            // Reference has shown that the UID is a page item but not of which kind, so the class
            // is asked, and for that the item must already be in the database.
            if (model::KindOfClass(fDb->GetClass(frame)) != "image")
                Throw(Child(p, "frame"), "a link belongs to an image item");
            InterfacePtr<IHierarchy> hierarchy(Get<IHierarchy>(frame, IID_IHIERARCHY));
            // The link is attached to the first child, the picture, and not to the frame that the
            // file names.
            UID content = hierarchy ? hierarchy->GetChildUID(0) : kInvalidUID;
            std::string uri = String(Member(link, p, "uri"), Child(p, "uri"));
            int32_t state = link.contains("state")
                                ? static_cast<int32_t>(Integer(link["state"], Child(p, "state"), 0, 2))
                                : kLinkStateNormal;
            LinkAssetRecord asset;
            if (link.contains("asset")) {
                std::string a = Child(p, "asset");
                const json& record = Object(link["asset"], a);
                CheckKeys(record, a, {"licensed", "current"});
                asset.known = true;
                // The defaults differ: an asset that says nothing of a licence counts as
                // unlicensed, one that says nothing of being current counts as current. An empty
                // object still makes the asset known.
                asset.licensed = record.contains("licensed") && Bool(record["licensed"], Child(a, "licensed"));
                asset.current = !record.contains("current") || Bool(record["current"], Child(a, "current"));
            }
            if (content == kInvalidUID ||
                model::AddLink(fDoc, content, uri, state, asset, UIDOf(link)) == kInvalidUID)
                Throw(p, "the host could not make this link");
        }
    }

    // The layout grid: {"on": bool, "vertical": bool, "metrics": [body,
    // extent, character step, line step]}, each optional.
    void ReadLayoutGrid() {
        if (!fRoot.contains("layoutGrid")) return;
        const std::string p = "/layoutGrid";
        const json& grid = Object(fRoot["layoutGrid"], p);
        CheckKeys(grid, p, {"on", "vertical", "metrics"});
        InterfacePtr<ILayoutGridPrefs> prefs(qvh::QueryLayoutGrid(fDoc));
        if (!prefs) return;
        // A key that is left out leaves its preference alone, so `on`, `vertical` and the metrics
        // can be given independently.
        if (grid.contains("on")) prefs->SetOn(Bool(grid["on"], Child(p, "on")) ? 1 : 0);
        if (grid.contains("vertical")) prefs->SetVertical(Bool(grid["vertical"], Child(p, "vertical")) ? 1 : 0);
        if (grid.contains("metrics")) {
            const std::string m = Child(p, "metrics");
            const json& values = Array(grid["metrics"], m);
            if (values.size() != 4) Throw(m, "expected 4 numbers, got " + std::to_string(values.size()));
            double v[4];
            // The lower bound of 0.001 keeps zero and negative steps out of the grid. The four
            // values are collected first because SetMetrics takes them together.
            for (size_t i = 0; i < 4; ++i) v[i] = Number(values[i], m + "/" + std::to_string(i), 0.001, kMaxCoordinate);
            prefs->SetMetrics(v[0], v[1], v[2], v[3]);
        }
    }

    void ReadWorkspace(UID workspace) {
        if (!fRoot.contains("workspace")) return;
        const json& ws = Object(fRoot["workspace"], "/workspace");
        CheckKeys(ws, "/workspace", {"layoutWindowState", "preferences"});
        if (ws.contains("layoutWindowState")) {
            std::string p = "/workspace/layoutWindowState";
            const json& state = Object(ws["layoutWindowState"], p);
            CheckKeys(state, p, {"scale", "scroll", "fit"});
            // The window state is stored as a whole, so what the file leaves out is filled in
            // here: scale 1, scroll 0 and fit 1.
            ZQPoint scale = state.contains("scale") ? Point2(state["scale"], Child(p, "scale"), 0.01, 100) : ZQPoint{1, 1};
            ZQPoint scroll = state.contains("scroll") ? Point2(state["scroll"], Child(p, "scroll"), -kMaxCoordinate, kMaxCoordinate)
                                                      : ZQPoint{0, 0};
            int32_t fit = state.contains("fit") ? static_cast<int32_t>(Integer(state["fit"], Child(p, "fit"), 0, 3)) : 1;
            Get<ISavedWindowState>(workspace, IID_ISAVEDWINDOWSTATE)->Set(scale, scroll, fit);
        }
        if (ws.contains("preferences")) {
            const std::string p = "/workspace/preferences";
            const json& prefs = Object(ws["preferences"], p);
            CheckKeys(prefs, p, {"pasteboard"});
            // The spreads' pasteboard margins [horizontal, vertical]; a file
            // without them keeps the default.
            if (prefs.contains("pasteboard"))
                Get<IPasteboardPrefs>(workspace, IID_IPASTEBOARDPREFS)
                    ->SetMargins(Point2(prefs["pasteboard"], Child(p, "pasteboard"), 0, kMaxPasteboardMargin));
        }
    }

    // {"source": n, "text": "...", "failed": bool}: every key may be left out
    // (source 0, no text, not failed).
    void ReadAltText(const json& value, const std::string& p, UID uid) {
        const json& alt = Object(value, p);
        CheckKeys(alt, p, {"source", "text", "failed"});
        const int32_t source =
            alt.contains("source") ? static_cast<int32_t>(Integer(alt["source"], Child(p, "source"), -1, 255)) : 0;
        const std::string text = alt.contains("text") ? String(alt["text"], Child(p, "text")) : std::string();
        const bool failed = alt.contains("failed") && Bool(alt["failed"], Child(p, "failed"));
        auto settings = Get<IAltTextSettings>(uid, IID_IALTTEXTSETTINGS);
        if (settings) settings->Set(source, ZQString(text), failed ? 1 : 0);
    }

    // [{"master": UID, "item": UID}, ...]: master items overridden on the
    // page by items of its spread; checked once everything is read.
    struct PendingOverride {
        std::string pointer;
        // `master` and `local` are as the file gives them, checked for their range alone. Until
        // ResolveOverrides has looked, they may name something that is no item, or nothing at all.
        UID page, master, local;
    };
    // Collected by ReadPage for the pages of masters and of spreads alike, and emptied by
    // ResolveOverrides.
    std::vector<PendingOverride> fOverrides;
    void ReadOverrides(const json& value, const std::string& p, UID page) {
        const json& list = Array(value, p);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string o = Child(p, i);
            const json& entry = Object(list[i], o);
            CheckKeys(entry, o, {"master", "item"});
            // Not read with Reference, which would refuse the whole file: an override that does
            // not fit is left out and the document still opens.
            const UID master{static_cast<uint32_t>(Integer(Member(entry, o, "master"), Child(o, "master"), 1, kLastUID))};
            const UID local{static_cast<uint32_t>(Integer(Member(entry, o, "item"), Child(o, "item"), 1, kLastUID))};
            fOverrides.push_back({o, page, master, local});
        }
    }
    // An override stands when its master item lies on a master the page
    // applies (at any depth) and its item on the page's own spread; any
    // other is left out, with one line.
    void ResolveOverrides() {
        // The tests build on each other: nodes and items are checked for nil first, so
        // GetSpreadUID is called on nodes that exist. The first reason found is the one reported.
        for (const PendingOverride& o : fOverrides) {
            auto pageNode = Get<IHierarchy>(o.page, IID_IHIERARCHY);
            auto masterItem = Get<IPageItemData>(o.master, IID_IPAGEITEMDATA);
            auto localItem = Get<IPageItemData>(o.local, IID_IPAGEITEMDATA);
            auto masterNode = Get<IHierarchy>(o.master, IID_IHIERARCHY);
            auto localNode = Get<IHierarchy>(o.local, IID_IHIERARCHY);
            std::string why;
            if (!masterItem || !masterNode) why = "UID " + std::to_string(o.master.Get()) + " is no page item";
            else if (!localItem || !localNode) why = "UID " + std::to_string(o.local.Get()) + " is no page item";
            else if (!pageNode || localNode->GetSpreadUID() != pageNode->GetSpreadUID())
                why = "its item " + std::to_string(o.local.Get()) + " is not on the page's spread";
            else if (!AppliesMaster(o.page, masterNode->GetSpreadUID()))
                why = "its master item " + std::to_string(o.master.Get()) + " is on no master the page applies";
            // Add is tried for an override that has passed the tests, and a refusal is reported
            // like the other reasons.
            if (why.empty() && !qvh::overrides::Add(fDb, o.page, o.master, o.local)) why = "the host could not keep it";
            if (!why.empty()) fLoadProblems.push_back({o.pointer, "the override is left out: " + why});
        }
        fOverrides.clear();
    }
    // Follows the chain from the page to the master page it applies, to that page's own master,
    // and so on. With a page on master A and A's page on master B, asking for B succeeds on the
    // second turn.
    bool AppliesMaster(UID page, UID masterSpread) {
        std::set<uint32_t> seen;
        // Stops at a page that was visited before, so the loop ends whatever the masters look like
        // and does not lean on CheckMasterCycles.
        for (UID at = page; seen.insert(at.Get()).second;) {
            auto applied = Get<IAppliedMaster>(at, IID_IAPPLIEDMASTER);
            if (!applied || !applied->HasMaster()) return false;
            if (applied->GetMasterSpreadUID() == masterSpread) return true;
            auto spread = Get<ISpread>(applied->GetMasterSpreadUID(), IID_ISPREAD);
            if (!spread) return false;
            // Goes on with the one page that is applied here; the other pages of that master, and
            // the masters they apply, do not count.
            at = spread->GetNthPageUID(applied->GetMasterPageIndex(0));
        }
        return false;
    }

    // {"frame": [l, t, r, b], "direction": name, "insets": [top, right,
    // bottom, left], "gaps": [vertical, horizontal], "insetsTogether":
    // bool}: the group is a flex container; all but the frame may be left
    // out (a row, no insets, no gaps). Its children are laid out once all
    // items are read.
    void ReadFlex(const json& value, const std::string& p, UID uid) {
        const json& flex = Object(value, p);
        CheckKeys(flex, p, {"frame", "direction", "insets", "gaps", "insetsTogether"});
        FlexSettingsRecord record;
        const ZQRect frame = Rect(Member(flex, p, "frame"), Child(p, "frame"));
        if (flex.contains("direction")) {
            const std::string name = String(flex["direction"], Child(p, "direction"));
            if (!qvh::flex::DirectionOfName(name, &record.direction))
                Throw(Child(p, "direction"), "unknown direction " + Quote(name) + " (row, rowReverse, column or columnReverse)");
        }
        if (flex.contains("insets")) {
            auto n = Numbers(flex["insets"], Child(p, "insets"), 4, 0, kMaxCoordinate);
            // The four insets run clockwise from the top, unlike the edges of a Rect, which start
            // at the left.
            record.topInset = n[0];
            record.rightInset = n[1];
            record.bottomInset = n[2];
            record.leftInset = n[3];
        }
        if (flex.contains("gaps")) {
            auto n = Numbers(flex["gaps"], Child(p, "gaps"), 2, 0, kMaxCoordinate);
            record.verticalGap = n[0];
            record.horizontalGap = n[1];
        }
        if (flex.contains("insetsTogether")) record.insetsTogether = Bool(flex["insetsTogether"], Child(p, "insetsTogether"));
        auto settings = Get<IFlexSettings>(uid, IID_IFLEXSETTINGS);
        auto data = Get<IPageItemData>(uid, IID_IPAGEITEMDATA);
        if (!settings || !data) Throw(p, "the host could not make this flex container");
        settings->SetContainer(frame, record);
        // The container is recorded twice, in its settings and as a trait of the item.
        data->SetTrait("flexLayout", 1);
        // The group is read before its items, so it cannot be laid out yet; ReadItems does that
        // when the spread's items are complete.
        fFlexContainers.push_back(uid);
    }
    void LayOutFlexContainers() {
        // Runs in the order of reading, an outer container before those inside it. Clearing the
        // list keeps the next spread from laying these out again.
        for (UID uid : fFlexContainers) qvh::flex::LayOut(UIDRef(fDb, uid));
        fFlexContainers.clear();
    }
    std::vector<UID> fFlexContainers;

    // [{"radius": r, "effect": name}, ...]: the item's corners from its
    // first, as many as it has at most (the rest stay plain); a corner may
    // leave either key out (radius 0, effect "none").
    void ReadCorners(const json& value, const std::string& p, UID uid) {
        const json& list = Array(value, p);
        // The corners are counted on the finished item, which is why ReadItem calls this after
        // AddItem.
        const int32_t count = static_cast<int32_t>(qvh::corners::ItemCorners(UIDRef(fDb, uid)).size());
        if (static_cast<int64_t>(list.size()) > count)
            Throw(p, "the item has " + std::to_string(count) + " corners, got " + std::to_string(list.size()));
        auto corners = Get<ICornerData>(uid, IID_ICORNERDATA);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string c = Child(p, i);
            const json& corner = Object(list[i], c);
            CheckKeys(corner, c, {"radius", "effect"});
            const ZQReal radius =
                corner.contains("radius") ? Number(corner["radius"], Child(c, "radius"), 0, kMaxStoredCornerRadius) : 0;
            // An entry {} is a plain corner, so it can hold the place of a corner that comes
            // before one with an effect.
            int32_t effect = kNoCornerEffect;
            if (corner.contains("effect")) {
                const std::string name = String(corner["effect"], Child(c, "effect"));
                if (!qvh::corners::EffectOfName(name, &effect))
                    Throw(Child(c, "effect"), "unknown corner effect " + Quote(name) + " (" + qvh::corners::EffectNames() + ")");
            }
            if (corners) corners->Set(static_cast<int32_t>(i), radius, effect);
        }
    }

    // {"file": a pixel data file, relative to the document's folder, "spots":
    // [swatch, ...] the colours of its extra channels}: the picture's full data.
    void ReadImageData(const json& value, const std::string& p, UID frame) {
        const json& data = Object(value, p);
        CheckKeys(data, p, {"file", "spots"});
        const std::string file = String(Member(data, p, "file"), Child(p, "file"));
        if (file.empty()) Throw(Child(p, "file"), "the picture's data needs the path of its file");
        std::vector<UID> spots;
        if (data.contains("spots")) {
            const std::string sp = Child(p, "spots");
            const json& list = Array(data["spots"], sp);
            // The swatches keep the order of the file and are checked by kind, so a spot colour
            // cannot be given as "#rrggbb".
            for (size_t i = 0; i < list.size(); ++i) spots.push_back(Reference(list[i], Child(sp, i), Kind::kSwatch));
        }
        auto hierarchy = Get<IHierarchy>(frame, IID_IHIERARCHY);
        // As with the image transform, the data goes to the first child of the frame and is
        // dropped when there is none.
        auto link = Get<IImageDataLink>(hierarchy && hierarchy->GetChildCount() > 0 ? hierarchy->GetChildUID(0) : kInvalidUID,
                                        IID_IIMAGEDATALINK);
        if (link) link->Set(file, spots);
    }

    // {"object" | "stroke" | "fill" | "content": {"opacity": percent,
    // "blend": mode name, "shadow": {"x", "y", "opacity", "color"}}}: each
    // part, and each value of a part, may be left out (left at its default).
    using TransparencyParts = std::pair<std::optional<TransparencyBasics>, std::optional<ShadowEffect>>;
    std::vector<TransparencyParts> Transparency(const json& value, const std::string& p) {
        // The order has to follow the numbering of the kinds: entry k is the part that SetBasics
        // and SetShadow know as k + 1.
        static const char* const kParts[kTransparencyKindCount] = {"object", "stroke", "fill", "content"};
        const json& parts = Object(value, p);
        CheckKeys(parts, p, {"object", "stroke", "fill", "content"});
        // Two optionals for each part tell one that was not given from one given with default
        // values; ReadItemTransparency sets just those that hold something.
        std::vector<TransparencyParts> out(kTransparencyKindCount);
        for (int32 k = 0; k < kTransparencyKindCount; ++k) {
            if (!parts.contains(kParts[k])) continue;
            const std::string pp = Child(p, kParts[k]);
            const json& part = Object(parts[kParts[k]], pp);
            CheckKeys(part, pp, {"opacity", "blend", "shadow"});
            // Opacity and blend travel together, so giving one of them brings in the default of
            // the other.
            if (part.contains("opacity") || part.contains("blend")) {
                TransparencyBasics basics;
                if (part.contains("opacity")) basics.opacity = Number(part["opacity"], Child(pp, "opacity"), 0, 100);
                if (part.contains("blend")) {
                    const std::string name = String(part["blend"], Child(pp, "blend"));
                    basics.blend = BlendModeNamed(name.c_str());
                    if (basics.blend < 0)
                        Throw(Child(pp, "blend"), "expected a blend mode (normal, multiply, screen, overlay, darken, "
                                                  "lighten, difference), got " + Show(part["blend"]));
                }
                out[k].first = basics;
            }
            if (part.contains("shadow")) {
                const std::string sp = Child(pp, "shadow");
                const json& shadow = Object(part["shadow"], sp);
                CheckKeys(shadow, sp, {"x", "y", "opacity", "color"});
                ShadowEffect effect;
                // "shadow": {} is enough to turn the shadow on, with the default offset, opacity
                // and colour.
                effect.on = 1;
                if (shadow.contains("x")) effect.x = Number(shadow["x"], Child(sp, "x"), -1000, 1000);
                if (shadow.contains("y")) effect.y = Number(shadow["y"], Child(sp, "y"), -1000, 1000);
                if (shadow.contains("opacity")) effect.opacity = Number(shadow["opacity"], Child(sp, "opacity"), 0, 100);
                if (shadow.contains("color")) effect.color = Color(shadow["color"], Child(sp, "color"));
                out[k].second = effect;
            }
        }
        return out;
    }
    void ReadItemTransparency(const json& value, const std::string& p, UID uid) {
        const std::vector<TransparencyParts> parts = Transparency(value, p);
        auto settings = Get<IItemTransparency>(uid, IID_IITEMTRANSPARENCY);
        if (!settings) return;
        for (int32 k = 0; k < kTransparencyKindCount; ++k) {
            // The interface counts the parts from 1: "fill" is entry 2 here and kind 3 there.
            if (parts[k].first) settings->SetBasics(k + 1, *parts[k].first);
            if (parts[k].second) settings->SetShadow(k + 1, *parts[k].second);
        }
    }
    int32 Fitting(const json& value, const std::string& p) {
        const std::string name = String(value, p);
        // A negative kind means that the name is unknown. Both items and object styles come
        // through here, so they accept the same names.
        const int32 kind = FittingKindNamed(name.c_str());
        if (kind < 0)
            Throw(p, "expected a fitting (none, content-to-frame, proportionally, fill, center), got " + Show(value));
        return kind;
    }

    // Text variables: [{"name", "text"}], names unique.
    void ReadTextVariables(UID workspace) {
        const json* variables = List("textVariables", "", fRoot, false);
        if (!variables) return;
        auto table = Get<ITextVariableTable>(workspace, IID_ITEXTVARIABLETABLE);
        for (size_t i = 0; i < variables->size(); ++i) {
            std::string p = Child("/textVariables", i);
            const json& variable = (*variables)[i];
            CheckKeys(variable, p, {"name", "text"});
            const std::string name = String(Member(variable, p, "name"), Child(p, "name"));
            if (name.empty()) Throw(Child(p, "name"), "a text variable needs a name");
            // The table holds the names read so far, so no map is kept here, and the message
            // cannot say where the first one stands.
            if (table->FindVariable(name) >= 0) Throw(Child(p, "name"), "duplicate text variable name " + Quote(name));
            const std::string text = variable.contains("text") ? String(variable["text"], Child(p, "text")) : std::string();
            // Inserting at the current count appends, which keeps the order of the file.
            table->Insert(table->GetCount(), name, text);
        }
    }

    // Object styles: {"uid", "name", and what the style sets: "fill",
    // "stroke" {"color", "weight"}, "tints", "transparency", "fitting"}.
    void ReadObjectStyles(UID workspace) {
        const json* styles = List("objectStyles", "", fRoot, false);
        if (!styles) return;
        auto list = Get<IItemStyleList>(workspace, IID_IITEMSTYLELIST);
        std::map<std::string, std::string> names;
        for (size_t i = 0; i < styles->size(); ++i) {
            std::string p = Child("/objectStyles", i);
            const json& style = (*styles)[i];
            CheckKeys(style, p, {"uid", "name", "fill", "stroke", "tints", "transparency", "fitting"});
            std::string name = String(Member(style, p, "name"), Child(p, "name"));
            if (name.empty()) Throw(Child(p, "name"), "an object style needs a name");
            if (!names.emplace(name, p).second)
                Throw(Child(p, "name"), "duplicate object style name " + Quote(name) + " (also at " + names[name] + ")");
            // Just the keys that are present are assigned below; the others keep what
            // ItemStyleValues starts with.
            ItemStyleValues values;
            if (style.contains("fill")) values.paint.fill = Color(style["fill"], Child(p, "fill"));
            if (style.contains("stroke")) {
                const std::string sp = Child(p, "stroke");
                const json& stroke = Object(style["stroke"], sp);
                CheckKeys(stroke, sp, {"color", "weight"});
                // Unlike an item's stroke, a style's may give the colour or the weight alone, and
                // no weight of 1 is filled in.
                if (stroke.contains("color")) values.paint.stroke = Color(stroke["color"], Child(sp, "color"));
                if (stroke.contains("weight")) values.paint.strokeWeight = Number(stroke["weight"], Child(sp, "weight"), 0, 1000);
            }
            if (style.contains("tints")) {
                const std::string tp = Child(p, "tints");
                const json& tints = Object(style["tints"], tp);
                CheckKeys(tints, tp, {"fill", "stroke"});
                if (tints.contains("fill")) values.paint.fillTint = Number(tints["fill"], Child(tp, "fill"), 0, 100);
                if (tints.contains("stroke")) values.paint.strokeTint = Number(tints["stroke"], Child(tp, "stroke"), 0, 100);
            }
            if (style.contains("transparency")) {
                const std::vector<TransparencyParts> parts = Transparency(style["transparency"], Child(p, "transparency"));
                for (int32 k = 0; k < kTransparencyKindCount; ++k) {
                    // Copied as optionals, so a part the file leaves out stays empty in the style.
                    // The index runs from 0 here, without the shift by one in
                    // ReadItemTransparency.
                    values.paint.basics[k] = parts[k].first;
                    values.paint.shadows[k] = parts[k].second;
                }
            }
            if (style.contains("fitting")) values.fitting = Fitting(style["fitting"], Child(p, "fitting"));
            UID uid = Make(kItemStyleBoss, UIDOf(style));
            Get<IItemStyle>(uid, IID_IITEMSTYLE)->Set(name, values);
            list->AddStyle(uid);
        }
    }

    // {"fill": percent, "stroke": percent}: either may be left out (100).
    void ReadTints(const json& value, const std::string& p, UID uid) {
        const json& tints = Object(value, p);
        CheckKeys(tints, p, {"fill", "stroke"});
        auto settings = Get<IItemTints>(uid, IID_IITEMTINTS);
        if (!settings) return;
        // The two tints are independent percentages; setting one leaves the other at its present
        // value.
        if (tints.contains("fill")) settings->SetFillTint(Number(tints["fill"], Child(p, "fill"), 0, 100));
        if (tints.contains("stroke")) settings->SetStrokeTint(Number(tints["stroke"], Child(p, "stroke"), 0, 100));
    }

    // {"color": [r, g, b], "text": "...", "icon": a picture file, relative to
    // the document's folder}.
    void ReadPill(const json& value, const std::string& p, UID uid) {
        const json& pill = Object(value, p);
        CheckKeys(pill, p, {"color", "text", "icon"});
        // Three parts from 0 to 1, unlike the "#rrggbb" colours elsewhere in the file.
        const std::vector<double> color = Numbers(Member(pill, p, "color"), Child(p, "color"), 3, 0, 1);
        const std::string text = pill.contains("text") ? String(pill["text"], Child(p, "text")) : std::string();
        std::string icon;
        if (pill.contains("icon")) {
            icon = String(pill["icon"], Child(p, "icon"));
        }
        auto data = Get<ISelectionPillData>(uid, IID_ISELECTIONPILLDATA);
        if (data) data->Set(std::vector<ZQReal>(color.begin(), color.end()), text, icon);
    }

    // Hands the data a plug-in stored with an object to the readWrite function of that plug-in.
    // The object is looked up by its UID, so it must have been made before. Data for a plug-in
    // that is not loaded is kept as text, and one that is loaded must read exactly the tokens it
    // is given.
    void ApplyExtensions(const json& object, const std::string& pointer, UID uid) {
        auto it = object.find("extensions");
        if (it == object.end()) return;
        std::string p = Child(pointer, "extensions");
        Object(*it, p);
        PersistentBoss* boss = fDb->Find(uid);
        auto entries = BossDefinitions::Resolve(boss->GetClass());
        for (auto& [key, tokens] : it->items()) {
            std::string e = Child(p, key);
            // Ten digits are enough for 4294967295 and keep stoull from overflowing. A number such
            // as 4294967296 passes here and is caught by the comparison below.
            bool digits = !key.empty() && key.size() <= 10 &&
                          std::all_of(key.begin(), key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
            if (!digits || std::stoull(key) > UINT32_MAX)
                Throw(e, "an extension is keyed by an implementation ID (a decimal number), got " + Quote(key));
            ImplementationID impl{static_cast<uint32_t>(std::stoull(key))};
            const json& list = Array(tokens, e);
            // A TokenStream holds one plain value for each token, so null and nested arrays or
            // objects are refused before a plug-in sees the list.
            for (size_t i = 0; i < list.size(); ++i)
                if (!list[i].is_number() && !list[i].is_boolean() && !list[i].is_string())
                    Throw(Child(e, i), "expected a number, true, false or a string, got " + std::string(list[i].type_name()));
            auto info = FindImplementation(impl);
            if (!info) {
                // A plug-in that is not loaded: keep its data as it is.
                fDb->fKeptExtensions[uid][impl.Get()] = list.dump();
                // Build passes this on to the document when loading is done.
                fMissingPlugIns = true;
                continue;
            }
            // The host's own parts are set through the keys that the readers above check, so their
            // rules cannot be passed by with raw tokens.
            if (info->plugin == kHostPluginID)
                Throw(e, "implementation " + key + " is the host's own: its data is given by the object's keys");
            // The class of the object must list the implementation, and the implementation must
            // have a readWrite; if either is lacking there is nothing to read the tokens into.
            auto entry = std::find_if(entries.begin(), entries.end(), [&](auto& en) { return en.impl == impl; });
            IZQUnknown* target = entry == entries.end() ? nullptr : boss->PeekImplementation(entry->iid);
            if (!target || !info->readWrite)
                Throw(e, "implementation " + key + " is not a persistent part of this object");
            TokenStream in(list);
            // The stream remembers a failure, and after the call it is asked for the outcome.
            info->readWrite(target, &in, impl);
            // Stopping early is as wrong as failing, since the leftover tokens would be lost: of
            // three tokens, a plug-in that reads two gives "left 1 of its tokens unread". A
            // failure points at the token, leftovers at the whole list.
            if (in.Failed() || !in.AtEnd())
                Throw(in.Failed() ? Child(e, in.FailedAt()) : e,
                      in.Failed() ? "the data does not match what implementation " + key + " reads"
                                  : "implementation " + key + " left " + std::to_string(in.Remaining()) +
                                        " of its tokens unread");
        }
    }

    const json& fRoot;
    std::string fPath;
    DocumentOptions fOptions;
    // Owned by the Reader from its creation until the end of Build, and nil before and after.
    Database* fDb = nullptr;
    IDocument* fDoc = nullptr;
    ZQPoint fPageSize;
    // One above the highest UID declared or assigned. Declare sets it and Build reserves the
    // numbers below it.
    UID fFirstHostUID{kFirstFileUID};
    bool fMissingPlugIns = false;
    // The image paths already reported, so that a picture shown by ten items gives one line.
    std::set<std::string> fReportedImages;
    // Holds the UIDs that are written in the file; fKinds has the assigned ones as well and is
    // what Reference uses.
    std::map<uint32_t, Declared> fDeclared;
    // Objects without a UID in the order Declare met them, which is the order in which they get
    // their numbers.
    std::vector<std::pair<Kind, const json*>> fUnassigned;
    std::unordered_map<const json*, UID> fUIDOf;
    std::map<uint32_t, Kind> fKinds;
    // By UID of a spread or master; filled by the first loop of ReadSpreads, before any page of
    // the list is read.
    std::map<uint32_t, int32_t> fPageCounts;
    // By UID of a master: the master it is based on and the pointer of that key.
    std::map<uint32_t, std::pair<UID, std::string>> fBasedOn;
    // By UID of a master: the masters that its pages apply, with the pointer for an error. Each
    // page adds its own edge, so the same master may appear more than once.
    std::map<uint32_t, std::vector<std::pair<uint32_t, std::string>>> fMasterEdges;
};

} // namespace

// The steps build on each other: the file is read, checked lexically, parsed, searched for
// repeated keys and then handed to the Reader. PositionScanner, for one, walks text that the
// parser has accepted. A step that fails ends in `fail`, which fills `error` and returns nil.
Database* ReadDocumentDatabase(const std::string& path, DocumentOptions options, DocumentFileError* error) {
    // Each picture file is read whole once, however many items show it.
    PNGCheckScope pictures;
    DocumentFileError fault;
    fault.file = path;
    const ReadLimits limits = GetReadLimits();
    std::string text;
    // Counts lines from the start of the text, which is done when there is something to report and
    // costs a good file nothing.
    auto place = [&](size_t offset) { LineColumn(text, offset, &fault.line, &fault.column); };
    auto fail = [&](std::string pointer, std::string sentence) -> Database* {
        fault.pointer = std::move(pointer);
        fault.sentence = std::move(sentence);
        // A caller that does not want the reason may pass nil.
        if (error) *error = fault;
        return nullptr;
    };
    std::string reason;
    // No place is set, as there is no text to point into.
    if (!ReadRegularFile(path, limits.maxDocumentBytes, &text, &reason)) return fail("", reason);

    // Nesting too deep is refused before the library parses (it could hold
    // it; the reader and the object model beyond it are built for bounded
    // nesting), even in a file cut short.
    LexicalFault lexical = CheckLexically(text, limits.maxNestingDepth);
    if (lexical.offset != std::string::npos) {
        place(lexical.offset);
        return fail("", lexical.sentence);
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        auto colon = what.find(": ");
        // The library counts bytes from 1, offsets here start at 0. A count of 0 is kept as it is,
        // since subtracting would wrap the unsigned value.
        place(e.byte > 0 ? e.byte - 1 : 0);
        // What the library quotes of the text is escaped and cut like any value of the file.
        return fail("", "not JSON: " + EscapeForMessage(colon == std::string::npos ? what : what.substr(colon + 2), 300));
    } catch (const json::exception& e) {
        // parse_error is a json::exception too, so its handler has to stand before this one.
        return fail("", "not JSON: " + EscapeForMessage(e.what(), 300));
    } catch (const std::bad_alloc&) {
        return fail("", "not enough memory to read the document");
    }
    // The parsed document keeps no positions, so Locate scans the text again for each place that
    // an error or a load problem needs.
    PositionScanner scanner(text);
    std::string located;
    try {
        size_t offset = 0;
        // Has to look at the text before the Reader starts, because the parsed document holds one
        // value for a repeated key and shows no trace of the other.
        std::string duplicate = scanner.FirstDuplicateKey(&offset);
        if (!duplicate.empty()) {
            std::string key = duplicate.substr(duplicate.rfind('/') + 1);
            place(offset);
            return fail(duplicate, "duplicate key " + Quote(key));
        }
        Reader reader(root, path, options);
        Database* db = reader.Read();
        std::vector<std::string> report;
        // The document has opened; these lines tell what it opened without, each with its own
        // place in the file.
        for (auto& [pointer, sentence] : reader.fLoadProblems) {
            DocumentFileError line;
            line.file = path;
            line.pointer = pointer;
            line.sentence = sentence;
            LineColumn(text, scanner.Locate(pointer), &line.line, &line.column);
            report.push_back(line.ToString());
        }
        if (DocumentImpl* document = DocumentImplOf(DocumentOf(db))) document->SetLoadReport(std::move(report));
        return db;
    } catch (const Fault& f) {
        // Read has already deleted the half-built database, so what is left to do is to find the
        // place the pointer names.
        place(scanner.Locate(f.pointer));
        return fail(f.pointer, f.sentence);
    } catch (const json::exception& e) {
        // Catches errors of the JSON library that no check of the Reader has turned into a Fault;
        // they carry no pointer, so no place is given.
        return fail("", "the document could not be read: " + EscapeForMessage(e.what(), 300));
    } catch (const std::bad_alloc&) {
        return fail("", "not enough memory to read the document");
    }
}

} // namespace detail
} // namespace qvh
