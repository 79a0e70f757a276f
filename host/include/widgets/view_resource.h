#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Widget trees from VIEW resources.
//
// A module's resource file may describe widget trees ("views"): each node a
// boss class, a widget ID, a resource ID, a frame (in its parent's
// coordinates), whether it starts shown and enabled, how its frame follows
// its parent's size, and its children in order. CreateObject with a
// resource reference of type 'VIEW' builds the tree: every boss is made,
// given its IDs, frame and state, and added to its parent's panel
// (IPanelControlData) in order.
//
// DoPostCreate is left to the caller: whoever asked for the tree calls the
// root's DoPostCreate once it has put the tree where it belongs (a panel
// passes it on to its children top-down), so that post-create code can find
// its window.
#include <optional>
#include <string>
#include <vector>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDataBase;
class IControlView;

// Resource types are four-character codes.
constexpr uint32_t kViewRsrcType = 0x56494557;  // 'VIEW'

// {locale, plug-in, type, number, last field}: callers pass 65536 as the
// locale (lookups ignore it) and 1 as the last field.
struct RsrcSpec {
    int32 locale = 65536;
    PluginID plugin{0};
    uint32_t type = kViewRsrcType;
    RsrcID id{0};
    int32 flags = 1;
};

namespace qvh {

struct ViewNode {
    ClassID classID{0};
    WidgetID widget{0};
    RsrcID rsrc{0};
    ZQRect frame{0, 0, 0, 0};
    bool visible = true;
    bool enabled = true;
    uint32_t binding = 0;  // FrameBinding flags (widgets/hosted_widget.h)
    // What the widget shows (a static text's message, a button's label),
    // given to its ITextControlData; empty: nothing.
    std::string text;
    std::vector<ViewNode> children;
};

struct ViewResource {
    RsrcID id{0};
    ViewNode root;
};

// The views of a module, looked up by plug-in ID and number. A later
// registration of the same number replaces the earlier one.
void RegisterViewResources(PluginID plugin, const std::vector<ViewResource>& views);
void ForgetViewResources(PluginID plugin);
const ViewResource* FindViewResource(PluginID plugin, RsrcID id);

// The "views" section of a resource file as JSON text (a list of
// {"id": n, "root": node}; node = {"class", "widget", "rsrc", "frame":
// [l, t, r, b], "visible", "enabled", "bind", "text", "children": [...]})
// and back.
// Reading answers nullopt with `error` naming the place.
std::string WriteViewResourcesJson(const std::vector<ViewResource>& views);
std::optional<std::vector<ViewResource>> ReadViewResourcesJson(const std::string& text, std::string* error);

// What a tree build met that it could not build: one text per skipped node
// ("class 118798 of widget 118876 is not defined"), oldest first.
std::vector<std::string> ViewBuildProblems();
void ClearViewBuildProblems();

} // namespace qvh

// Builds the tree of the VIEW resource `spec` names and answers its root's
// interface `id` with the only reference; nil (reported) for an unknown
// resource, a root whose class is unknown or lacks `id`. A child whose class
// is unknown, or that has no control view, is reported and skipped with its
// subtree; so is a child of a widget that has no panel. The database is
// accepted for callers that pass one: widgets are not persistent.
IZQUnknown* CreateObject(IDataBase* database, const RsrcSpec& spec, ZQIID id);
IZQUnknown* CreateObject(const RsrcSpec& spec, ZQIID id);
QVHOST_PUBLIC_END
