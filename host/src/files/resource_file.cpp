/*
 * Finds and reads the JSON resource file that lies beside a module, turning it into a
 * ResourceFile. ReadResourceFile parses the whole text first, then takes the sections in a fixed
 * order: the plugin, which must be there, then bosses, add-ins, views, adornments and icons, which
 * may be absent. One Reader serves the whole read: its helpers check values and note the first
 * problem with its place. That first problem ends the read, so a caller gets a complete result or
 * none.
 */
#include "files/resource_file.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace qvh {
namespace {

using nlohmann::json;

// Carries the file's name and the first error through one read. Its checks return false once they
// have noted a problem, so a caller can chain them with || and stop at the first.
struct Reader {
    std::string file;
    std::string error;

    bool Fail(const std::string& place, const std::string& problem) {
        // The first error stays, as it is the most exact: for an "id" that is a text, Id notes
        // "expected an integer ID", and the "missing" its caller adds afterwards changes nothing.
        if (error.empty()) error = file + ": " + place + ": " + problem;
        return false;
    }

    bool Id(const json& value, const std::string& place, uint32_t* out) {
        if (!value.is_number_integer()) return Fail(place, "expected an integer ID");
        auto v = value.get<int64_t>();
        // Checked in 64 bits, before the cast could wrap: 4294967295 passes, 4294967296 and -1 do
        // not. An unsigned number too large for int64_t turns negative in the conversion and is
        // refused here too.
        if (v < 0 || v > 0xFFFFFFFFll) return Fail(place, "ID out of range");
        *out = static_cast<uint32_t>(v);
        return true;
    }

    // Appends to `out` as it goes, so after a failure the pairs before the bad one are still
    // there; ReadResourceFile then drops the whole result. Places nest, as in
    // "bosses[2].interfaces[0][1]" for the implementation of a boss's first pair.
    bool Interfaces(const json& list, const std::string& place, std::vector<InterfaceEntry>* out) {
        if (!list.is_array()) return Fail(place, "expected a list of [iid, implementation] pairs");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = place + "[" + std::to_string(i) + "]";
            auto& pair = list[i];
            if (!pair.is_array() || pair.size() != 2) return Fail(at, "expected [iid, implementation]");
            uint32_t iid, impl;
            if (!Id(pair[0], at + "[0]", &iid) || !Id(pair[1], at + "[1]", &impl)) return false;
            out->push_back({ZQIID{iid}, ImplementationID{impl}});
        }
        return true;
    }
};

} // namespace

std::string ResourceFilePathFor(const std::string& modulePath) {
    std::filesystem::path path(modulePath);
    // Only the last extension is replaced: "plugins/Draw.so" gives "plugins/Draw.qvres.json", and
    // "plugins/Draw.v2.so" gives "plugins/Draw.v2.qvres.json".
    return (path.parent_path() / (path.stem().string() + ".qvres.json")).string();
}

std::optional<ResourceFile> ReadResourceFile(const std::string& path, std::string* error) {
    Reader r{path, {}};
    // The one way out on failure: call it after a Reader check has noted the problem, since it
    // hands over r.error as it stands. On success `error` is left as it was.
    auto done = [&]() -> std::optional<ResourceFile> {
        if (error) *error = r.error;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) {
        r.Fail("file", "cannot be opened");
        return done();
    }
    json doc;
    try {
        // An empty file is a parse error as well, and is reported as "not JSON".
        doc = json::parse(in);
    } catch (const json::parse_error& e) {
        r.Fail("byte " + std::to_string(e.byte), "not JSON");
        return done();
    }
    if (!doc.is_object()) {
        r.Fail("top level", "expected an object");
        return done();
    }
    ResourceFile file;
    auto plugin = doc.find("plugin");
    if (plugin == doc.end() || !plugin->is_object()) {
        r.Fail("plugin", "missing");
        return done();
    }
    uint32_t id;
    // The contains test comes first because [] on a json that can be changed would add a missing
    // key as null.
    if (!plugin->contains("id") || !r.Id((*plugin)["id"], "plugin.id", &id)) {
        r.Fail("plugin.id", "missing");
        return done();
    }
    file.plugin = PluginID{id};
    if (plugin->contains("name")) {
        if (!(*plugin)["name"].is_string()) {
            r.Fail("plugin.name", "expected a text");
            return done();
        }
        file.name = (*plugin)["name"].get<std::string>();
    }
    // A section left out leaves its list empty, but one given as null is present and not a list,
    // so it fails.
    if (doc.contains("bosses")) {
        auto& bosses = doc["bosses"];
        if (!bosses.is_array()) {
            r.Fail("bosses", "expected a list");
            return done();
        }
        for (size_t i = 0; i < bosses.size(); ++i) {
            std::string at = "bosses[" + std::to_string(i) + "]";
            auto& b = bosses[i];
            BossDefinition def;
            uint32_t classID;
            // The object test must come before any look-up by key: [] with a key throws on a
            // number, a text or a list.
            if (!b.is_object() || !b.contains("class")) {
                r.Fail(at, "expected an object with a class");
                return done();
            }
            if (!r.Id(b["class"], at + ".class", &classID)) return done();
            def.classID = ClassID{classID};
            if (b.contains("parent")) {
                uint32_t parent;
                if (!r.Id(b["parent"], at + ".parent", &parent)) return done();
                def.parent = ClassID{parent};
            }
            if (b.contains("interfaces") && !r.Interfaces(b["interfaces"], at + ".interfaces", &def.interfaces))
                return done();
            if (b.contains("name")) {
                if (!b["name"].is_string()) {
                    r.Fail(at + ".name", "expected a text");
                    return done();
                }
                def.name = b["name"].get<std::string>();
            }
            file.bosses.push_back(std::move(def));
        }
    }
    if (doc.contains("addins")) {
        auto& addIns = doc["addins"];
        if (!addIns.is_array()) {
            r.Fail("addins", "expected a list");
            return done();
        }
        for (size_t i = 0; i < addIns.size(); ++i) {
            std::string at = "addins[" + std::to_string(i) + "]";
            auto& a = addIns[i];
            BossAddIn addIn;
            uint32_t classID;
            if (!a.is_object() || !a.contains("class")) {
                r.Fail(at, "expected an object with a class");
                return done();
            }
            if (!r.Id(a["class"], at + ".class", &classID)) return done();
            addIn.classID = ClassID{classID};
            if (a.contains("interfaces") && !r.Interfaces(a["interfaces"], at + ".interfaces", &addIn.interfaces))
                return done();
            file.addIns.push_back(std::move(addIn));
        }
    }
    if (doc.contains("views")) {
        std::string viewError;
        // The reader of views takes text, so the parsed section is written out as JSON again. Its
        // own message becomes the problem reported at "views".
        auto views = ReadViewResourcesJson(doc["views"].dump(), &viewError);
        if (!views) {
            r.Fail("views", viewError);
            return done();
        }
        file.views = std::move(*views);
    }
    if (doc.contains("adornments")) {
        const auto& list = doc["adornments"];
        if (!list.is_array()) {
            r.Fail("adornments", "expected a list of {\"class\", \"adornment\", \"order\"}");
            return done();
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "adornments[" + std::to_string(i) + "]";
            const auto& entry = list[i];
            uint32_t item = 0, adornment = 0, order = 0;
            // All three keys must be known to exist before the look-ups below: `entry` is const,
            // and [] on a const json has no defined result for a missing key.
            if (!entry.is_object() || !entry.contains("class") || !entry.contains("adornment") ||
                !entry.contains("order")) {
                r.Fail(at, "expected {\"class\", \"adornment\", \"order\"}");
                return done();
            }
            // The order passes the same check as the IDs, so a negative or fractional order is
            // refused, in the words used for an ID.
            if (!r.Id(entry["class"], at + ".class", &item) || !r.Id(entry["adornment"], at + ".adornment", &adornment) ||
                !r.Id(entry["order"], at + ".order", &order))
                return done();
            file.adornments.push_back({ClassID{item}, ClassID{adornment}, static_cast<int32>(order)});
        }
    }
    if (doc.contains("icons")) {
        // Each icon's PNG file lies beside the resource file, or below it.
        const auto& icons = doc["icons"];
        if (!icons.is_array()) {
            r.Fail("icons", "expected a list of {\"id\": n, \"png\": file}");
            return done();
        }
        // Icon names count from the resource file's folder, not from the working directory.
        const std::filesystem::path base = std::filesystem::path(path).parent_path();
        for (size_t i = 0; i < icons.size(); ++i) {
            const std::string at = "icons[" + std::to_string(i) + "]";
            const auto& icon = icons[i];
            uint32_t id = 0;
            if (!icon.is_object() || !icon.contains("id") || !icon.contains("png")) {
                r.Fail(at, "expected {\"id\": n, \"png\": file}");
                return done();
            }
            if (!r.Id(icon["id"], at + ".id", &id)) return done();
            // The type is tested first, as get<std::string> throws on a value that is not a text.
            if (!icon["png"].is_string() || icon["png"].get<std::string>().empty()) {
                r.Fail(at + ".png", "expected the name of a PNG file");
                return done();
            }
            const std::filesystem::path png(icon["png"].get<std::string>());
            // Normalised before the test, so that steps upward hidden inside a name show at its
            // front: "icons/../../a.png" becomes "../a.png" and is refused, while "icons/../a.png"
            // becomes "a.png" and passes.
            if (png.is_absolute() || png.lexically_normal().string().starts_with("..")) {
                r.Fail(at + ".png", "the file must lie beside the resource file or below it");
                return done();
            }
            // Stored joined to the folder: for "plugins/Draw.qvres.json", "icons/a.png" becomes
            // "plugins/icons/a.png". The PNG itself is not opened here, so a missing one does not
            // fail the read.
            file.icons.push_back({static_cast<int32>(id), (base / png).lexically_normal().string()});
        }
    }
    return file;
}

} // namespace qvh
