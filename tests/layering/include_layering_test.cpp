// The include lines of the whole tree keep its boundaries: the host never
// includes the plug-in; nothing but the host and its own tests (through the
// qvhost_internal target) includes the host's internals; and inside the
// plug-in a layer includes only the layers below it.
//
// Each quoted include is resolved as the compiler would (the including file's
// folder first, then the include roots) and the zones of the two files are
// compared. A file in a folder the layering does not know is a failure too:
// a new subsystem takes its place in kPlugInLayers when it is created.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTree{QV_TREE_ROOT};

// The plug-in's zones from the bottom up: a zone may include its own files and
// those of the zones before it, never one after it. The public headers come
// first; the imaging glue sits below the frame library, whose plug-in base
// binds it at load; then the subsystems of the layout widget in the order
// they use each other (the selection's own folders around its core: the text
// cache below it, the suites built on it above); the resource generator sees
// everything.
const std::vector<std::string> kPlugInLayers = {
    "public/ids",
    "public/includes",
    "public/interfaces",
    "private/imaging",
    "public/libs",
    "layoutwidget/utils",
    "layoutwidget/recognizer",
    "layoutwidget/hittest",
    "layoutwidget/gpu",
    "layoutwidget/images",
    "layoutwidget/inval",
    "layoutwidget/handles",
    "layoutwidget/selection/textcache",
    "layoutwidget/selection",
    "layoutwidget/selection/path",
    "layoutwidget/selection/filters",
    "layoutwidget/selection/policy",
    "layoutwidget/selection/notes",
    "layoutwidget/selection/editing",
    "layoutwidget/selection/scripting",
    "layoutwidget/pages",
    "layoutwidget/render/bands",
    "layoutwidget/render",
    "layoutwidget/view",
    "layoutwidget/commands",
    "layoutwidget/window",
    "layoutwidget/dnd",
    "layoutwidget/tracking",
    "layoutwidget/livecorners",
    "layoutwidget/flex",
    "layoutwidget/masters",
    "layoutwidget/adornments",
    "layoutwidget/tools",
    "layoutwidget/transform",
    "layoutwidget/place",
    "layoutwidget/drawing",
    "layoutwidget/group",
    "layoutwidget/refpoint",
    "layoutwidget/eyedropper",
    "layoutwidget/textoptions",
    "layoutwidget/cursors",
    "layoutwidget/hand",
    "layoutwidget/status",
    "layoutwidget/guides",
    "components/layout/preferences",
    "layoutwidget/transformdialogs",
    "layoutwidget/events",
    "layoutwidget/plugin",
    "resources",
};

// The include roots of the targets, in the order their include paths list them
// ("host" is the host's internal target: "src/...", for the host's own tests).
const std::vector<fs::path> kRoots = {"source/components/layoutwidget", "source", "host/include",
                                      "host/testkit/include", "host"};

bool Under(const std::string& path, const std::string& prefix) {
    return path.size() >= prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
           (path.size() == prefix.size() || path[prefix.size()] == '/' || prefix.back() == '/');
}

// The zone of a file (a path relative to the tree's root): a layer of the
// plug-in ("layoutwidget/render", "public/ids", ...), "plug-in?" for a plug-in
// file in no known layer, or the tree's own areas ("host/include", "host/src",
// "host/testkit", "host/imaging", "app", "bench", "tests/host", "tests/layout",
// "tests/threads", "tests/e2e", ...).
std::string ZoneOf(const std::string& path) {
    if (Under(path, "source")) {
        std::string inPlugIn = path.substr(std::string("source/").size());
        const std::string component = "components/layoutwidget/";
        if (Under(inPlugIn, "components/layoutwidget")) inPlugIn = "layoutwidget/" + inPlugIn.substr(component.size());
        // The longest layer that holds the file ("render/bands" before "render").
        std::string best;
        for (const std::string& layer : kPlugInLayers)
            if (Under(inPlugIn, layer) && inPlugIn != layer && layer.size() > best.size()) best = layer;
        return best.empty() ? "plug-in?" : best;
    }
    const auto slash = path.find('/');
    if (slash == std::string::npos) return path;
    const std::string top = path.substr(0, slash);
    if (top == "host" || top == "tests") {
        const auto next = path.find('/', slash + 1);
        if (next == std::string::npos) return top;
        return path.substr(0, next);
    }
    return top;
}

int LayerIndex(const std::string& zone) {
    auto it = std::find(kPlugInLayers.begin(), kPlugInLayers.end(), zone);
    return it == kPlugInLayers.end() ? -1 : static_cast<int>(it - kPlugInLayers.begin());
}

bool IsPlugInZone(const std::string& zone) { return zone == "plug-in?" || LayerIndex(zone) >= 0; }

// Why a file in `from` may not include a file in `to`; nothing when it may.
std::optional<std::string> Crossing(const std::string& from, const std::string& to) {
    if (from == "plug-in?" || to == "plug-in?") return "a plug-in folder the layering does not know";
    const bool fromHost = Under(from, "host"), toPlugIn = IsPlugInZone(to);
    if (fromHost && toPlugIn) return "the host includes the plug-in";
    if (fromHost && Under(to, "app")) return "the host includes qvhost";
    if (fromHost && Under(to, "tests")) return "the host includes a test";
    if (from == "host/include" && to != "host/include") return "a public host header includes what is not public";
    // Host tests, and the benchmarks that set a host loop against a library
    // doing the same work, reach the host's internals; nothing else does.
    if (Under(to, "host/src") && !Under(from, "host") && from != "tests/host" && from != "bench")
        return "includes the host's internals";
    if (Under(to, "host/imaging") && !Under(from, "host")) return "includes the host's imaging library sources";
    if (IsPlugInZone(from)) {
        if (Under(to, "app") || Under(to, "tests") || Under(to, "bench") || to == "host/testkit")
            return "the plug-in includes a program or a test";
        if (toPlugIn && LayerIndex(to) > LayerIndex(from)) return "a layer includes a layer above it";
        return std::nullopt;
    }
    if ((from == "app" || from == "bench" || from == "tests/e2e") && toPlugIn && to != "public/ids")
        return "a program outside the plug-in includes more of it than its ID headers";
    if (from == "tests/host" && toPlugIn) return "a host test includes the plug-in";
    return std::nullopt;
}

std::optional<fs::path> Resolve(const fs::path& includer, const std::string& spelled) {
    std::vector<fs::path> candidates{includer.parent_path() / spelled};
    for (const fs::path& root : kRoots) candidates.push_back(kTree / root / spelled);
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c, ec)) return fs::weakly_canonical(c);
    }
    return std::nullopt;
}

std::vector<std::string> Violations() {
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    const fs::path tree = fs::weakly_canonical(kTree);
    std::vector<std::string> found;
    for (const char* top : {"source", "host", "app", "bench", "tests"}) {
        for (const auto& entry : fs::recursive_directory_iterator(tree / top)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp" && ext != ".inc") continue;
            const std::string file = fs::relative(entry.path(), tree).generic_string();
            const std::string from = ZoneOf(file);
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string spelled = m[1].str();
                const std::string at = file + ":" + std::to_string(number) + ": \"" + spelled + "\": ";
                if (IsPlugInZone(from) && spelled.rfind("../", 0) == 0) {
                    found.push_back(at + "a plug-in include names its folder from a root, never a relative path");
                    continue;
                }
                const auto target = Resolve(entry.path(), spelled);
                if (!target) continue;  // a system or generated header
                const std::string to = ZoneOf(fs::relative(*target, tree).generic_string());
                if (spelled.find("host/src/") != std::string::npos) {
                    found.push_back(at + "host internals are reached through qvhost_internal (\"src/...\"), not by a path");
                    continue;
                }
                if (auto why = Crossing(from, to)) found.push_back(at + *why + " (" + from + " -> " + to + ")");
            }
        }
    }
    return found;
}

TEST(IncludeLayering, NoIncludeInTheTreeCrossesABoundary) {
    const auto violations = Violations();
    std::string all;
    for (const auto& v : violations) all += v + "\n";
    EXPECT_TRUE(violations.empty()) << violations.size() << " includes cross a boundary:\n" << all;
}

// libqvhost is built with hidden visibility: a public header that does not
// bracket its declarations (host/export.h) would declare what the library
// does not export, and its callers outside the host would not link.
TEST(IncludeLayering, EveryPublicHostHeaderExportsWhatItDeclares) {
    const fs::path include = fs::weakly_canonical(kTree) / "host" / "include";
    for (const auto& entry : fs::recursive_directory_iterator(include)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        if (entry.path().filename() == "export.h") continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(text.find("QVHOST_PUBLIC_BEGIN"), std::string::npos) << entry.path();
        EXPECT_NE(text.find("QVHOST_PUBLIC_END"), std::string::npos) << entry.path();
    }
}

TEST(IncludeLayering, FilesFallIntoTheirZones) {
    const struct { const char* path; const char* zone; } cases[] = {
        {"source/components/layoutwidget/render/LayoutRenderer.cpp", "layoutwidget/render"},
        {"source/components/layoutwidget/render/bands/LayoutBands.h", "layoutwidget/render/bands"},
        {"source/components/layoutwidget/gizmos/Gizmo.h", "plug-in?"},
        {"source/public/ids/LayoutUIClassIDs.h", "public/ids"},
        {"source/private/imaging/TYVGlue.h", "private/imaging"},
        {"source/resources/LayoutUIResources.cpp", "resources"},
        {"host/src/win/presentation_utils.cpp", "host/src"},
        {"host/include/win/presentation.h", "host/include"},
        {"tests/layout/view/layout_panorama_test.cpp", "tests/layout"},
        {"app/main.cpp", "app"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZoneOf(c.path), c.zone) << c.path;
}

TEST(IncludeLayering, TheRulesRefuseEachKindOfCrossing) {
    const struct { const char* from; const char* to; bool refused; } cases[] = {
        {"host/src", "layoutwidget/view", true},           // host -> plug-in
        {"host/include", "public/ids", true},
        {"host/include", "host/src", true},                // a public header exposing internals
        {"host/src", "host/include", false},
        {"layoutwidget/render", "host/src", true},         // plug-in -> host internals
        {"layoutwidget/render", "host/include", false},
        {"layoutwidget/utils", "layoutwidget/view", true},  // a layer -> one above it
        {"layoutwidget/view", "layoutwidget/utils", false},
        {"layoutwidget/render", "layoutwidget/render/bands", false},
        {"layoutwidget/render/bands", "layoutwidget/render", true},
        {"public/interfaces", "layoutwidget/images", true},
        {"layoutwidget/window", "tests/layout", true},
        {"app", "public/ids", false},                      // qvhost takes the plug-in's numbers
        {"app", "layoutwidget/window", true},
        {"app", "host/src", true},
        {"tests/host", "layoutwidget/view", true},
        {"tests/layout", "layoutwidget/view", false},
        {"tests/layout", "host/src", true},
        {"tests/host", "host/src", false},                 // through qvhost_internal
        {"tests/e2e", "host/src", true},
        {"layoutwidget/view", "plug-in?", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Crossing(c.from, c.to).has_value(), c.refused) << c.from << " -> " << c.to;
}

} // namespace
