// Writes the plug-in's resource file: its ID, its boss definitions and the
// interfaces it adds to the host's bosses. Written with the typed ID
// constants, so the numbers cannot drift from the code.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "LayoutUIIDs.h"
#include "LayoutUIImplIDs.h"

namespace {

using nlohmann::json;

struct Interface {
    uint32_t iid;
    ImplementationID impl;
};

struct Boss {
    ClassID classID;
    std::vector<Interface> interfaces;
};

// The two adornment bosses that the plug-in's boss recyclers make. Their
// implementations come with the adornment classes.
const std::vector<Boss> kBosses = {
    {kAltTextOverlayAdornmentBoss, {}},
    {kSelectionPillAdornmentBoss, {}},
};

json ToJson(const std::vector<Interface>& interfaces) {
    json list = json::array();
    for (auto& i : interfaces) list.push_back({i.iid, i.impl.Get()});
    return list;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layoutui_resgen OUTPUT.qvres.json\n");
        return 2;
    }
    json doc;
    doc["plugin"] = {{"id", kLayoutUIPluginID.Get()}, {"name", "LayoutUI"}};
    json bosses = json::array();
    for (auto& boss : kBosses) bosses.push_back({{"class", boss.classID.Get()}, {"interfaces", ToJson(boss.interfaces)}});
    doc["bosses"] = bosses;
    doc["addins"] = json::array();
    std::ofstream out(argv[1]);
    out << doc.dump(2) << "\n";
    return out ? 0 : 1;
}
