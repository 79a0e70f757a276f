/*
 * Builds the fixed table of labelled input texts that both the libFuzzer start-up and the mutation
 * driver take in as seeds. Texts that differ only in their page items go through one wrapper that
 * supplies the rest of the document; long or deep ones are generated by repetition, and the others
 * are spelled out whole. Nothing is parsed or checked here, so a slip in a literal still compiles
 * and merely yields a different seed.
 */
#include "hostile_seeds.h"

namespace qvfuzz {
namespace {

// Pastes `items` unescaped between the brackets of the one spread's list: pass complete JSON
// objects with commas between them. An empty string gives an empty list.
std::string Document(const std::string& items) {
    return R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [)" +
           items + "]}]}";
}

// Adds no separator, so a list needs the comma in `part` and a last element without one: 500 times
// "{}," and then "{}" makes 501 pages. Zero or negative `times` gives an empty string.
std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

} // namespace

// The order counts: libFuzzer's seed files are numbered by position, and the mutation driver picks
// by index, so moving or adding an entry changes what a given --seed replays.
std::vector<std::pair<std::string, std::string>> HostileSeeds() {
    const std::string rect = R"({"kind": "rect", "bounds": [0, 0, 10, 10]})";
    return {
        {"a number no double holds", "1e400"},
        {"a huge number in a document", Document(R"({"kind": "rect", "bounds": [0, 0, 10, 1e999]})")},
        {"arrays nested 20,000 deep", Repeat("[", 20000)},
        {"objects nested deep", Repeat("{\"a\":", 3000)},
        {"groups nested deep", Document(Repeat(R"({"kind": "group", "items": [)", 300) + rect + Repeat("]}", 300))},
        {"a key with a newline", Document(R"({"kind": "rect", "bounds": [0, 0, 1, 1], "a\nb": 1})")},
        {"escape sequences in a name", R"({"format": "quorvane-document", "version": 1, "name": "\u001b[2J\u009b31m",
 "layers": [{"name": "\u001b]0;title\u0007"}], "spreads": [{"pages": [{}]}]})"},
        {"a long value", R"({"format": ")" + std::string(100000, 'x') + R"(", "version": 1})"},
        {"bytes that are not UTF-8", "{\"format\": \"caf\xe9\", \"version\": 1}"},
        {"a lone surrogate", R"({"format": "\ud800", "version": 1})"},
        {"duplicate keys deep", Document(R"({"kind": "rect", "bounds": [0, 0, 1, 1], "bounds": [0, 0, 2, 2]})")},
        {"many one-page spreads", R"({"format": "quorvane-document", "version": 1, "layers": [{"name": "L"}],
 "spreads": [)" + Repeat(R"({"pages": [{}]},)", 500) + R"({"pages": [{}]}]})"},
        {"many pages in a spread", R"({"format": "quorvane-document", "version": 1, "layers": [{"name": "L"}],
 "spreads": [{"pages": [)" + Repeat("{},", 500) + "{}]}]}"},
        {"masters based on each other", R"({"format": "quorvane-document", "version": 1, "layers": [{"name": "L"}],
 "masters": [{"uid": 50, "name": "A", "basedOn": 51, "pages": [{}]}, {"uid": 51, "name": "B", "basedOn": 50, "pages": [{}]}],
 "spreads": [{"pages": [{"master": {"spread": 50}}]}]})"},
        {"images that are not images", Document(R"({"kind": "image", "bounds": [0, 0, 10, 10], "image": "/dev/zero"},
 {"kind": "image", "bounds": [0, 0, 10, 10], "image": "/etc/passwd"},
 {"kind": "image", "bounds": [0, 0, 10, 10], "image": "."},
 {"kind": "image", "bounds": [0, 0, 10, 10], "transform": [10, 0, 0, 10, 0, 0], "image": "missing.png"})")},
        {"a transform to almost nothing", Document(R"({"kind": "rect", "bounds": [0, 0, 10, 10], "transform": [1e-6, 0, 0, 1e-6, 0, 0]})")},
        {"references to nothing", Document(R"({"kind": "text", "bounds": [0, 0, 10, 10], "story": 4000000000, "layer": -1})")},
        {"extensions of unknown plug-ins", R"({"format": "quorvane-document", "version": 1, "layers": [{"name": "L"}],
 "spreads": [{"pages": [{}]}], "extensions": {"99999999": [1, "two", true, 4.5], "x": []}})"},
        {"not an object", "[]"},
        {"empty", ""},
        {"a string cut short", R"({"format": "quorvane-docu)"},
    };
}

} // namespace qvfuzz
