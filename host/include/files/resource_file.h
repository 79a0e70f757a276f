#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// A module's resource file: `<module base name>.qvres.json` beside the module.
// { "plugin": {"id": n, "name": text}, "bosses": [{"class": n, "parent": n?,
//   "name": text?, "interfaces": [[iid, impl], ...]}], "addins": [{"class": n, "interfaces": [...]}],
//   "adornments": [{"class": item class, "adornment": class, "order": n}],
//   "icons": [{"id": n, "png": file beside the resource file}] }
#include <optional>
#include <string>
#include <vector>
#include "om/registry.h"
#include "doc/adornments.h"
#include "gfx/icons.h"
#include "widgets/view_resource.h"

namespace qvh {

struct ResourceFile {
    PluginID plugin{0};
    std::string name;
    std::vector<BossDefinition> bosses;
    std::vector<BossAddIn> addIns;
    std::vector<ViewResource> views;  // "views" (widgets/view_resource.h)
    std::vector<ItemAdornment> adornments;  // "adornments" (doc/adornments.h)
    std::vector<IconResource> icons;  // "icons" (gfx/icons.h), paths made absolute
};

// nullopt with `error` set to one clear message naming the file and the place.
std::optional<ResourceFile> ReadResourceFile(const std::string& path, std::string* error);
// The resource file that belongs to a module file.
std::string ResourceFilePathFor(const std::string& modulePath);

} // namespace qvh
QVHOST_PUBLIC_END
