/*
 * Keeps a table of view descriptions by plug-in and ID and turns an entry into a tree of live
 * widgets. CreateObject looks up the entry, copies its root and hands it to Build, which creates,
 * configures and nests one widget per node, depth first. The same node trees can be written as
 * JSON and read back, where the first error ends the reading. Trouble met while building is
 * gathered in a list shared by the whole process and reported as an assertion too, and as much of
 * the tree as possible is still built.
 */
#include "widgets/view_resource.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "om/object_model.h"
#include "om/registry.h"
#include "runtime/assert.h"
#include "toolkit/ui_node.h"
#include "widgets/control_view.h"
#include "widgets/hosted_widget.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_data.h"

namespace qvh {
namespace {

using nlohmann::json;

// The key is the plug-in ID, then the view ID, so two plug-ins may use the same view ID.
std::map<std::pair<uint32_t, uint32_t>, ViewResource>& Views() {
    static std::map<std::pair<uint32_t, uint32_t>, ViewResource> views;
    return views;
}

std::vector<std::string>& Problems() {
    static std::vector<std::string> problems;
    return problems;
}

void Problem(const std::string& text) {
    Problems().push_back(text);
    ReportAssertion(text.c_str(), __FILE__, __LINE__);
}

// Leaves out a zero rsrc or binding, an empty text and an empty child list; Node reads a missing
// key as that same value, so the tree survives the round trip.
json NodeToJson(const ViewNode& node) {
    json j;
    j["class"] = node.classID.Get();
    j["widget"] = node.widget.Get();
    if (node.rsrc.Get() != 0) j["rsrc"] = node.rsrc.Get();
    j["frame"] = {node.frame.left, node.frame.top, node.frame.right, node.frame.bottom};
    j["visible"] = node.visible;
    j["enabled"] = node.enabled;
    if (node.binding) j["bind"] = node.binding;
    if (!node.text.empty()) j["text"] = node.text;
    if (!node.children.empty()) {
        json children = json::array();
        for (const ViewNode& child : node.children) children.push_back(NodeToJson(child));
        j["children"] = children;
    }
    return j;
}

// Checks and reads JSON nodes. A method that finds a problem returns false through Fail, and its
// callers pass that on up to ReadViewResourcesJson. `place` is the path shown in the message, such
// as views[2].root.children[0].frame.
struct NodeReader {
    std::string error;
    bool Fail(const std::string& place, const std::string& problem) {
        // The first problem stays, as it is the one that stopped the reading.
        if (error.empty()) error = place + ": " + problem;
        return false;
    }
    // A missing optional key succeeds and leaves *out alone, so the caller's starting value
    // counts.
    bool Id(const json& j, const char* key, const std::string& place, uint32_t* out, bool required) {
        if (!j.contains(key)) return required ? Fail(place + "." + key, "missing") : true;
        const json& v = j[key];
        // Takes whole numbers from 0 to 4294967295; -1, 4294967296 and 1.0 are refused. An
        // unsigned number too big for int64_t turns negative in the conversion and is refused as
        // well.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 0xFFFFFFFFll)
            return Fail(place + "." + key, "expected an ID");
        *out = static_cast<uint32_t>(v.get<int64_t>());
        return true;
    }
    bool Bool(const json& j, const char* key, const std::string& place, bool* out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return Fail(place + "." + key, "expected true or false");
        *out = j[key].get<bool>();
        return true;
    }
    // Fills *out as it goes, so after a failure it may be half filled and has to be dropped. Keys
    // that are missing for the frame, the flags or the text leave the defaults of ViewNode.
    bool Node(const json& j, const std::string& place, ViewNode* out) {
        if (!j.is_object()) return Fail(place, "expected an object");
        uint32_t classID = 0, widget = 0, rsrc = 0, bind = 0;
        if (!Id(j, "class", place, &classID, true) || !Id(j, "widget", place, &widget, false) ||
            !Id(j, "rsrc", place, &rsrc, false) || !Id(j, "bind", place, &bind, false))
            return false;
        out->classID = ClassID{classID};
        out->widget = WidgetID{widget};
        out->rsrc = RsrcID{rsrc};
        out->binding = bind;
        if (j.contains("frame")) {
            const json& f = j["frame"];
            if (!f.is_array() || f.size() != 4) return Fail(place + ".frame", "expected [left, top, right, bottom]");
            // Checked before the conversion below, because get<double>() throws on a value of the
            // wrong type.
            for (const json& v : f)
                if (!v.is_number()) return Fail(place + ".frame", "expected numbers");
            out->frame = ZQRect{f[0].get<double>(), f[1].get<double>(), f[2].get<double>(), f[3].get<double>()};
        }
        if (!Bool(j, "visible", place, &out->visible) || !Bool(j, "enabled", place, &out->enabled)) return false;
        if (j.contains("text")) {
            if (!j["text"].is_string()) return Fail(place + ".text", "expected a string");
            out->text = j["text"].get<std::string>();
        }
        if (j.contains("children")) {
            const json& c = j["children"];
            if (!c.is_array()) return Fail(place + ".children", "expected a list");
            for (size_t i = 0; i < c.size(); ++i) {
                ViewNode child;
                if (!Node(c[i], place + ".children[" + std::to_string(i) + "]", &child)) return false;
                out->children.push_back(std::move(child));
            }
        }
        return true;
    }
};

std::string Describe(const RsrcSpec& spec) {
    return "VIEW " + std::to_string(spec.id.Get()) + " of plug-in " + std::to_string(spec.plugin.Get());
}

// Gives a new widget the node's IDs, frame and state, quietly: nothing is
// told or painted before the tree is in place.
void Configure(IControlView* view, const ViewNode& node) {
    // The IDs are set before anything else, so that code run by the later steps finds the widget
    // already identified.
    view->SetWidgetID(node.widget);
    view->SetRsrcID(node.rsrc);
    if (!node.text.empty())
        if (InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA); text) text->SetString(node.text);
    auto* hosted = dynamic_cast<QLHostedWidgetView*>(view);
    if (hosted) hosted->SetFrameBinding(node.binding);
    if (auto* base = dynamic_cast<AbstractControlView*>(view)) {
        // The qualified names bypass overrides in the widget's own class, which might react to the
        // change. What the base calls invalidate is cleared right after.
        base->AbstractControlView::SetFrame(node.frame, 0);
        base->AbstractControlView::Show(node.visible ? 1 : 0);
        base->AbstractControlView::Enable(node.enabled ? 1 : 0, 0);
        if (base->Invalidations().size()) base->ClearInvalidations();
    } else {
        view->SetFrame(node.frame, 0);
        if (!node.visible) view->Hide();
        if (!node.enabled) view->Disable(0);
    }
    if (hosted) {
        // The toolkit node takes position and size apart: a frame of (10, 20, 110, 50) puts 10, 20
        // in the matrix and gives a local rectangle of (0, 0, 100, 30).
        if (qelui::ui::UI_Node* n = hosted->Get_UI_Node()) {
            const ZQRect& f = node.frame;
            n->UI_SetSelfToParentMatrix({static_cast<float>(f.left), static_cast<float>(f.top), 1.0f, 1.0f});
            n->UI_SetLocalRect({0.0f, 0.0f, static_cast<float>(f.Width()), static_cast<float>(f.Height())});
            n->qelui::ui::UI_Node::UI_Show(node.visible);
        }
    }
}

// The widget of `node` with its subtree, with a reference; nil (reported)
// when its class is unknown or has no control view.
IControlView* Build(const ViewNode& node, const RsrcSpec& spec) {
    const std::string what = Describe(spec) + ": class " + std::to_string(node.classID.Get()) + " of widget " +
                             std::to_string(node.widget.Get());
    // Asked before creating, so that an unknown class gets a message of its own and is not
    // confused with a missing control view.
    if (!BossDefinitions::IsDefined(node.classID)) {
        Problem(what + " is not defined; the widget is left out");
        return nullptr;
    }
    auto* view = static_cast<IControlView*>(::CreateObject(node.classID, IID_ICONTROLVIEW));
    if (!view) {
        Problem(what + " has no control view; the widget is left out");
        return nullptr;
    }
    Configure(view, node);
    if (node.children.empty()) return view;
    InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
    if (!panel) {
        Problem(what + " holds no panel; its " + std::to_string(node.children.size()) + " children are left out");
        return view;
    }
    for (const ViewNode& childNode : node.children) {
        // A child that cannot be built costs its own subtree alone; its siblings are still added.
        IControlView* child = Build(childNode, spec);
        if (!child) continue;
        panel->AddWidget(child, childNode.widget, -1);
        // Gives up the reference from Build; from here on the child lives by what the panel holds.
        child->Release();
    }
    return view;
}

} // namespace

// A view registered again under the same plug-in and ID replaces the earlier one.
void RegisterViewResources(PluginID plugin, const std::vector<ViewResource>& views) {
    for (const ViewResource& view : views) Views()[{plugin.Get(), view.id.Get()}] = view;
}

void ForgetViewResources(PluginID plugin) {
    std::erase_if(Views(), [&](const auto& entry) { return entry.first.first == plugin.Get(); });
}

// The pointer leads into the table: ForgetViewResources for the plug-in makes it dangle, and
// registering the view again changes what it points at.
const ViewResource* FindViewResource(PluginID plugin, RsrcID id) {
    auto it = Views().find({plugin.Get(), id.Get()});
    return it == Views().end() ? nullptr : &it->second;
}

std::vector<std::string> ViewBuildProblems() { return Problems(); }
void ClearViewBuildProblems() { Problems().clear(); }

std::string WriteViewResourcesJson(const std::vector<ViewResource>& views) {
    json list = json::array();
    for (const ViewResource& view : views) list.push_back({{"id", view.id.Get()}, {"root", NodeToJson(view.root)}});
    // Node texts have to be valid UTF-8, as dump throws on other bytes.
    return list.dump(2);
}

// All or nothing: one bad view gives nullopt and the message, not the views read before it.
// `error` may be null and is left alone on success.
std::optional<std::vector<ViewResource>> ReadViewResourcesJson(const std::string& text, std::string* error) {
    json list;
    try {
        list = json::parse(text);
    } catch (const json::parse_error& e) {
        if (error) *error = "views: not JSON (byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    }
    NodeReader r;
    std::vector<ViewResource> views;
    if (!list.is_array()) r.Fail("views", "expected a list");
    // The error test also keeps the loop from running when the text was valid JSON but no list.
    for (size_t i = 0; r.error.empty() && i < list.size(); ++i) {
        const std::string place = "views[" + std::to_string(i) + "]";
        const json& v = list[i];
        ViewResource view;
        uint32_t id = 0;
        if (!v.is_object()) {
            r.Fail(place, "expected an object with an id and a root");
            break;
        }
        if (!r.Id(v, "id", place, &id, true)) break;
        view.id = RsrcID{id};
        if (!v.contains("root")) {
            r.Fail(place + ".root", "missing");
            break;
        }
        if (!r.Node(v["root"], place + ".root", &view.root)) break;
        views.push_back(std::move(view));
    }
    if (!r.error.empty()) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return views;
}

} // namespace qvh

// Returns the wanted interface of the root with a reference for the caller, or nil with a report
// when the type, the view, the root widget or the interface is not there.
IZQUnknown* CreateObject(const RsrcSpec& spec, ZQIID id) {
    if (spec.type != kViewRsrcType) {
        QV_ASSERT_FAIL("CreateObject - resource type %08X is not a view", spec.type);
        return nullptr;
    }
    const qvh::ViewResource* resource = qvh::FindViewResource(spec.plugin, spec.id);
    if (!resource) {
        qvh::Problem(qvh::Describe(spec) + " does not exist");
        return nullptr;
    }
    // A copy: building may run code that registers views.
    const qvh::ViewNode root = resource->root;
    IControlView* view = qvh::Build(root, spec);
    if (!view) return nullptr;
    IZQUnknown* answer = view->QueryInterface(id);
    if (!answer)
        QV_ASSERT_FAIL("CreateObject - the root of VIEW %u of plug-in %u has no interface %u", spec.id.Get(),
                       spec.plugin.Get(), id.Get());
    // Drops the reference from Build. The one in `answer` keeps the tree; when the interface was
    // not found, this was the caller's last hold on it.
    view->Release();
    return answer;
}

IZQUnknown* CreateObject(IDataBase*, const RsrcSpec& spec, ZQIID id) { return CreateObject(spec, id); }
