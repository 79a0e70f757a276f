// Writing document files: deterministic JSON, saved atomically.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "../doc/database_internal.h"
#include "../doc/doc_objects.h"
#include "doc/alt_text.h"
#include "doc/selection_pill.h"
#include <filesystem>
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/form_fields.h"
#include "doc/hyperlinks.h"
#include "doc/links.h"
#include "doc/spread.h"
#include "doc/swatches.h"
#include "atomic_file.h"
#include "document_file_internal.h"
#include "ids/host_class_ids.h"
#include "ids/host_misc_ids.h"
#include "om/registry.h"
#include "runtime/message_text.h"

namespace qvh {
namespace {

using json = nlohmann::ordered_json;
using detail::Database;

// Integral values are written as integers, so a file that came in with
// integers goes out the same way.
json Num(double v) {
    if (v == 0) return 0;
    if (std::floor(v) == v && std::abs(v) < 1e15) return static_cast<int64_t>(v);
    return v;
}

json Color(const ItemColor& color) {
    if (color.kind == ItemColor::kSwatch) return json{{"swatch", color.swatch.Get()}};
    if (color.kind == ItemColor::kRGB) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", color.rgb & 0xFFFFFF);
        return text;
    }
    return nullptr;
}

json Matrix(const ZQMatrix& m) { return json::array({Num(m.a), Num(m.b), Num(m.c), Num(m.d), Num(m.tx), Num(m.ty)}); }
json Rect(const ZQRect& r) { return json::array({Num(r.left), Num(r.top), Num(r.right), Num(r.bottom)}); }
json Pair(ZQPoint p) { return json::array({Num(p.x), Num(p.y)}); }

// A text frame's pill, its picture as the document gave it.
void WritePill(ISelectionPillData* data, json& item) {
    if (!data || !data->HasPill()) return;
    json pill = json::object();
    json color = json::array();
    for (ZQReal c : data->GetColor()) color.push_back(Num(c));
    pill["color"] = color;
    if (!data->GetText().empty()) pill["text"] = data->GetText();
    if (!data->GetIconPath().empty())
        pill["icon"] = data->GetIconPath();
    item["pill"] = pill;
}

// An item's alt text, when it has a source or a failed generation.
void WriteAltText(IAltTextSettings* settings, json& item) {
    if (!settings || (settings->GetSource() < 0 && !settings->GenerationFailed())) return;
    json alt = json::object();
    alt["source"] = settings->GetSource();
    const std::string text = settings->GetStoredText().GetUTF8String();
    if (!text.empty()) alt["text"] = text;
    if (settings->GenerationFailed()) alt["failed"] = true;
    item["altText"] = alt;
}

class Writer {
public:
    explicit Writer(IDocument* document) : fDoc(document), fDb(Database::From(document->GetDataBase())) {}

    json Write() {
        json root;
        root["format"] = kDocumentFormat;
        root["version"] = kDocumentFormatVersion;
        root["name"] = fDoc->GetName();
        UID workspace = fDoc->GetDocWorkSpace().GetUID();
        auto setup = Get<IPageSetupPrefs>(workspace, IID_IPAGESETUPPREFS);
        fPageSize = setup ? setup->GetPageSize() : model::kDefaultPageSize;
        root["pageSize"] = Pair(fPageSize);
        root["pagesPerSpread"] = setup ? setup->GetPagesPerSpread() : 1;
        root["activeLayer"] = InterfacePtr<IActiveLayer>(fDoc, IID_IACTIVELAYER)->GetActiveLayerUID().Get();
        root["currentSpread"] = InterfacePtr<ICurrentSpread>(fDoc, IID_ICURRENTSPREAD)->GetCurrentSpreadUID().Get();

        json layers = json::array();
        auto layerList = InterfacePtr<ILayerList>(fDoc, IID_ILAYERLIST);
        for (int32_t i = 0; i < layerList->GetCount(); ++i) {
            UID uid = layerList->GetNthLayerUID(i);
            auto layer = Get<IDocumentLayer>(uid, IID_IDOCUMENTLAYER);
            json l;
            l["uid"] = uid.Get();
            l["name"] = layer->GetName();
            l["visible"] = layer->IsVisible() != 0;
            l["locked"] = layer->IsLocked() != 0;
            Extensions(l, uid);
            layers.push_back(std::move(l));
        }
        root["layers"] = std::move(layers);

        auto swatchList = Get<ISwatchList>(workspace, IID_ISWATCHLIST);
        if (swatchList && swatchList->GetCount() > 0) {
            json swatches = json::array();
            for (int32_t i = 0; i < swatchList->GetCount(); ++i) {
                UID uid = swatchList->GetNthSwatchUID(i);
                auto swatch = Get<ISwatch>(uid, IID_ISWATCH);
                json s;
                s["uid"] = uid.Get();
                s["name"] = swatch->GetName();
                s["color"] = Color(ItemColor::RGB(swatch->GetRGB()));
                Extensions(s, uid);
                swatches.push_back(std::move(s));
            }
            root["swatches"] = std::move(swatches);
        }

        json stories = json::array();
        for (UID uid : fDb->LiveUIDs()) {
            if (fDb->GetClass(uid) != kTextStoryBoss) continue;
            json s;
            s["uid"] = uid.Get();
            s["text"] = Get<ITextStory>(uid, IID_ITEXTSTORY)->GetText();
            Extensions(s, uid);
            stories.push_back(std::move(s));
        }
        if (!stories.empty()) root["stories"] = std::move(stories);

        auto destinations = InterfacePtr<IHyperlinkDestinationSet>(fDoc, IID_IHYPERLINKDESTINATIONSET);
        if (destinations && destinations->GetCount() > 0) {
            json links = json::array();
            for (int32_t i = 0; i < destinations->GetCount(); ++i) {
                UID uid = destinations->GetNthDestinationUID(i);
                auto link = Get<IHyperlinkDestination>(uid, IID_IHYPERLINKDESTINATION);
                auto excluded = Get<IHyperlinkDestinationExcluded>(uid, IID_IHYPERLINKDESTINATIONEXCLUDED);
                if (!link) continue;
                json h;
                h["uid"] = uid.Get();
                h["type"] = link->GetTypeName();
                h["name"] = link->GetName();
                if (!link->GetURL().empty()) h["url"] = link->GetURL();
                if (link->GetDestinationFlag()) h["destinationFlag"] = true;
                if (excluded && excluded->IsExcluded()) h["excluded"] = true;
                Extensions(h, uid);
                links.push_back(std::move(h));
            }
            root["hyperlinks"] = std::move(links);
        }

        Fonts(root);

        auto masters = InterfacePtr<IMasterSpreadList>(fDoc, IID_IMASTERSPREADLIST);
        if (masters->GetMasterSpreadCount() > 0) {
            json list = json::array();
            for (int32_t i = 0; i < masters->GetMasterSpreadCount(); ++i)
                list.push_back(Spread(masters->GetNthMasterSpreadUID(i), true));
            root["masters"] = std::move(list);
        }
        json spreads = json::array();
        auto spreadList = InterfacePtr<ISpreadList>(fDoc, IID_ISPREADLIST);
        for (int32_t i = 0; i < spreadList->GetSpreadCount(); ++i)
            spreads.push_back(Spread(spreadList->GetNthSpreadUID(i), false));
        root["spreads"] = std::move(spreads);
        Links(root);

        auto state = Get<ISavedWindowState>(workspace, IID_ISAVEDWINDOWSTATE);
        json ws;
        if (state)
            ws["layoutWindowState"] = json{{"scale", Pair(state->GetScale())},
                                           {"scroll", Pair(state->GetScroll())},
                                           {"fit", state->GetFitMode()}};
        json prefs = json::object();
        // The pasteboard margins only where they are not the default, so
        // that a document that never changed them is written as before.
        auto pasteboard = Get<IPasteboardPrefs>(workspace, IID_IPASTEBOARDPREFS);
        if (pasteboard && (pasteboard->GetMargins().x != kDefaultPasteboardMargins.x ||
                           pasteboard->GetMargins().y != kDefaultPasteboardMargins.y))
            prefs["pasteboard"] = Pair(pasteboard->GetMargins());
        ws["preferences"] = std::move(prefs);
        root["workspace"] = std::move(ws);
        Extensions(root, fDb->GetRootUID());
        return root;
    }

private:
    template <typename T>
    InterfacePtr<T> Get(UID uid, ZQIID id) {
        return InterfacePtr<T>(static_cast<T*>(fDb->Instantiate(uid, id)));
    }

    json Spread(UID uid, bool master) {
        json s;
        s["uid"] = uid.Get();
        UID basedOn{0};
        int32_t basedOnPages = 0;
        if (master) {
            auto m = Get<IMasterSpread>(uid, IID_IMASTERSPREAD);
            s["name"] = m->GetName();
            basedOn = m->GetBasedOnUID();
            s["basedOn"] = basedOn == kInvalidUID ? json(nullptr) : json(basedOn.Get());
            if (auto b = Get<ISpread>(basedOn, IID_ISPREAD)) basedOnPages = b->GetNumPages();
        }
        auto spread = Get<ISpread>(uid, IID_ISPREAD);
        json pages = json::array();
        ZQReal autoX = 0;
        for (int32_t i = 0; i < spread->GetNumPages(); ++i) {
            UID pageUID = spread->GetNthPageUID(i);
            InterfacePtr<IZQUnknown> page(spread->QueryNthPage(i));
            json p;
            p["uid"] = pageUID.Get();
            auto applied = Get<IAppliedMaster>(pageUID, IID_IAPPLIEDMASTER);
            bool byDefault = master && basedOn != kInvalidUID && applied->GetMasterSpreadUID() == basedOn &&
                             applied->GetMasterPageIndex() == std::min(i, basedOnPages - 1);
            if (applied->HasMaster() && !byDefault)
                p["master"] = json{{"spread", applied->GetMasterSpreadUID().Get()}, {"index", applied->GetMasterPageIndex()}};
            else if (master && basedOn != kInvalidUID && !applied->HasMaster())
                p["master"] = nullptr;
            ZQPoint size = detail::GetPageSize(page.get());
            if (!(size == fPageSize)) p["size"] = Pair(size);
            ZQMatrix m = Get<ITransform>(pageUID, IID_ITRANSFORM)->GetInnerToParentMatrix();
            if (m.tx != autoX || m.ty != 0) p["position"] = Pair({m.tx, m.ty});
            autoX = m.tx + size.x;
            int32_t policy = Get<IPageLayoutPolicy>(pageUID, IID_IPAGELAYOUTPOLICY)->GetLayoutPolicy();
            if (policy != 1) p["layoutPolicy"] = policy;
            Extensions(p, pageUID);
            pages.push_back(std::move(p));
        }
        s["pages"] = std::move(pages);
        json items = json::array();
        auto hierarchy = Get<IHierarchy>(uid, IID_IHIERARCHY);
        for (int32_t l = 0; l < hierarchy->GetChildCount(); ++l) {
            UID layerUID = hierarchy->GetChildUID(l);
            auto spreadLayer = Get<ISpreadLayer>(layerUID, IID_ISPREADLAYER);
            auto layer = Get<IHierarchy>(layerUID, IID_IHIERARCHY);
            if (!spreadLayer || !layer) continue;
            for (int32_t i = 0; i < layer->GetChildCount(); ++i)
                items.push_back(Item(layer->GetChildUID(i), spreadLayer->GetDocLayerUID()));
        }
        s["items"] = std::move(items);
        if (model::HasOwnTransform(fDb, uid)) s["transform"] = Matrix(Get<ITransform>(uid, IID_ITRANSFORM)->GetInnerToParentMatrix());
        if (auto rotation = Get<ISpreadViewRotation>(uid, IID_ISPREADVIEWROTATION); rotation && rotation->GetQuarterTurns() != 0)
            s["quarterTurns"] = rotation->GetQuarterTurns();
        Extensions(s, uid);
        return s;
    }

    json Item(UID uid, UID layer) {
        json item;
        auto data = Get<IPageItemData>(uid, IID_IPAGEITEMDATA);
        std::string kind = data ? data->GetKind() : model::KindOfClass(fDb->GetClass(uid));
        item["uid"] = uid.Get();
        item["kind"] = kind;
        if (layer != kInvalidUID) item["layer"] = layer.Get();
        auto path = Get<IPathGeometry>(uid, IID_IPATHGEOMETRY);
        auto hierarchy = Get<IHierarchy>(uid, IID_IHIERARCHY);
        if (kind == "rect" || kind == "ellipse" || kind == "text" || kind == "image")
            item["bounds"] = Rect(Get<IGeometry>(uid, IID_IGEOMETRY)->GetPathBoundingBox());
        if ((kind == "polygon" || kind == "path") && path) {
            json points = json::array();
            for (int32_t i = 0; i < path->GetNumPoints(0); ++i) {
                ZQPathPoint point = path->GetPathPoint(0, i);
                if (point.left == point.anchor && point.right == point.anchor)
                    points.push_back(Pair(point.anchor));
                else
                    points.push_back(json::array({Num(point.anchor.x), Num(point.anchor.y), Num(point.left.x),
                                                  Num(point.left.y), Num(point.right.x), Num(point.right.y)}));
            }
            item["points"] = std::move(points);
            if (kind == "path") item["closed"] = path->IsPathOpen(0) == 0;
        }
        if (kind == "guide") {
            auto guide = Get<IGuideData>(uid, IID_IGUIDEDATA);
            item["orientation"] = guide->IsHorizontal() ? "horizontal" : "vertical";
            item["position"] = Num(guide->GetPosition());
        }
        if (kind == "text" && hierarchy) {
            auto mc = Get<IMultiColumnTextFrame>(hierarchy->GetChildUID(0), IID_IMULTICOLUMNTEXTFRAME);
            if (mc) {
                item["story"] = mc->GetStoryUID().Get();
                item["columns"] = mc->GetColumnCount();
                item["gutter"] = Num(mc->GetGutter());
            }
        }
        if (kind == "image" && hierarchy) {
            auto image = Get<IPlacedImage>(hierarchy->GetChildUID(0), IID_IPLACEDIMAGE);
            if (image) item["image"] = image->GetLinkPath();
        }
        ZQMatrix m = Get<ITransform>(uid, IID_ITRANSFORM)->GetInnerToParentMatrix();
        if (!m.IsIdentity()) item["transform"] = Matrix(m);
        if (data) {
            if (data->GetFillColor().kind != ItemColor::kNone) item["fill"] = Color(data->GetFillColor());
            if (data->GetStrokeColor().kind != ItemColor::kNone || data->GetStrokeWeight() != 0)
                item["stroke"] = json{{"color", Color(data->GetStrokeColor())}, {"weight", Num(data->GetStrokeWeight())}};
            if (data->IsLocked()) item["locked"] = true;
            if (!data->IsVisible()) item["visible"] = false;
            if (!data->GetTraits().empty()) item["traits"] = data->GetTraits();
            WriteAltText(Get<IAltTextSettings>(uid, IID_IALTTEXTSETTINGS).get(), item);
            WritePill(Get<ISelectionPillData>(uid, IID_ISELECTIONPILLDATA).get(), item);
        }
        if (auto field = Get<IFormFieldData>(uid, IID_IFORMFIELDDATA); field && field->IsFormField())
            item["formField"] = json{{"font", field->GetFontFamilyUID().Get()}, {"style", field->GetFontStyle()}};
        if (kind == "group" && hierarchy) {
            json children = json::array();
            for (int32_t i = 0; i < hierarchy->GetChildCount(); ++i) children.push_back(Item(hierarchy->GetChildUID(i), UID{0}));
            item["items"] = std::move(children);
        }
        Extensions(item, uid);
        return item;
    }

    void Fonts(json& root) {
        json fonts = json::array();
        for (UID uid : model::FontFamilies(fDoc)) {
            auto family = Get<IFontFamily>(uid, IID_IFONTFAMILY);
            if (!family) continue;
            json styles = json::array();
            for (const FontStyleRecord& r : family->GetStyles()) {
                const char* state = r.state == FontStyleState::kMissing    ? "missing"
                                    : r.state == FontStyleState::kUnusable ? "unusable"
                                                                           : "installed";
                styles.push_back(json{{"name", r.name}, {"state", state}});
            }
            fonts.push_back(json{{"uid", uid.Get()}, {"family", family->GetFamilyName()}, {"styles", std::move(styles)}});
        }
        if (!fonts.empty()) root["fonts"] = std::move(fonts);
    }

    // Links name the image item whose content they give (the file does not
    // list that content).
    void Links(json& root) {
        auto directory = InterfacePtr<ILinkDirectory>(fDoc, IID_ILINKDIRECTORY);
        if (!directory) return;
        json links = json::array();
        for (UID uid : directory->GetLinks()) {
            auto link = Get<ILink>(uid, IID_ILINK);
            auto resource = Get<ILinkResource>(uid, IID_ILINKRESOURCE);
            auto content = link ? Get<IHierarchy>(link->GetItemUID(), IID_IHIERARCHY) : InterfacePtr<IHierarchy>();
            if (!link || !resource || !content) continue;
            json l{{"uid", uid.Get()}, {"frame", content->GetParentUID().Get()}, {"uri", resource->GetURI().GetText()}};
            if (resource->GetState() != kLinkStateNormal) l["state"] = resource->GetState();
            const LinkAssetRecord asset = resource->GetAssetRecord();
            if (asset.known) l["asset"] = json{{"licensed", asset.licensed}, {"current", asset.current}};
            links.push_back(std::move(l));
        }
        if (!links.empty()) root["links"] = std::move(links);
    }

    // The data of the plug-in implementations on the object, and what was
    // kept of plug-ins that are not loaded, by implementation ID.
    void Extensions(json& object, UID uid) {
        std::map<uint32_t, json> extensions;
        if (auto kept = fDb->fKeptExtensions.find(uid); kept != fDb->fKeptExtensions.end())
            for (auto& [impl, text] : kept->second) extensions[impl] = json::parse(text);
        detail::PersistentBoss* boss = fDb->Find(uid);
        if (boss)
            for (auto& entry : BossDefinitions::Resolve(boss->GetClass())) {
                auto info = FindImplementation(entry.impl);
                if (!info || !info->readWrite || info->plugin == kHostPluginID) continue;
                IZQUnknown* object = boss->PeekImplementation(entry.iid);
                if (!object) continue;
                detail::TokenStream out;
                info->readWrite(object, &out, entry.impl);
                extensions[entry.impl.Get()] = out.Tokens();
            }
        if (extensions.empty()) return;
        json e;
        for (auto& [impl, tokens] : extensions) e[std::to_string(impl)] = tokens;
        object["extensions"] = std::move(e);
    }

    IDocument* fDoc;
    Database* fDb;
    ZQPoint fPageSize;
};

// Objects one key per line; arrays that hold no object on one line
// ("bounds": [36, 36, 300, 200]), so files stay readable and diffable.
bool Flat(const json& value) {
    if (value.is_object()) return false;
    if (value.is_array())
        for (auto& element : value)
            if (!Flat(element)) return false;
    return true;
}

void Print(const json& value, int indent, std::string& out) {
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        size_t i = 0;
        for (auto& [key, element] : value.items()) {
            out.append(indent + 2, ' ');
            out += json(key).dump() + ": ";
            Print(element, indent + 2, out);
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out.append(indent, ' ');
        out += "}";
    } else if (value.is_array() && !Flat(value)) {
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            out.append(indent + 2, ' ');
            Print(value[i], indent + 2, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out.append(indent, ' ');
        out += "]";
    } else if (value.is_array()) {
        out += "[";
        for (size_t i = 0; i < value.size(); ++i) {
            if (i) out += ", ";
            Print(value[i], indent, out);
        }
        out += "]";
    } else {
        out += value.dump();
    }
}

// What the JSON library's refusal means for the person saving.
std::string WriteFault(const nlohmann::json::exception& e) {
    if (e.id == 316) return "the document holds text that is not valid UTF-8";
    return "the document could not be written: " + EscapeForMessage(e.what(), 300);
}

} // namespace

std::string DocumentToJSON(IDocument* document) {
    if (!document || !document->GetDataBase()) return {};
    std::string out;
    Print(Writer(document).Write(), 0, out);
    return out + "\n";
}

bool WriteDocumentFile(IDocument* document, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& step) {
        if (error) *error = "cannot save " + EscapeForMessage(path, 1024) + ": " + step + ": " + std::strerror(errno);
        return false;
    };
    if (!document || !document->GetDataBase()) {
        errno = EINVAL;
        return fail("no document");
    }
    std::string text;
    try {
        text = DocumentToJSON(document);
    } catch (const nlohmann::json::exception& e) {
        // Text of the document the file format cannot hold (not UTF-8): no
        // file is touched.
        if (error) *error = "cannot save " + EscapeForMessage(path, 1024) + ": " + WriteFault(e);
        return false;
    } catch (const std::bad_alloc&) {
        if (error) *error = "cannot save " + EscapeForMessage(path, 1024) + ": not enough memory";
        return false;
    }
    std::string failure;
    if (detail::WriteFileAtomically(
            path, [&](int fd, std::string*) { return detail::WriteAll(fd, text.data(), text.size()); }, &failure))
        return true;
    if (error) *error = "cannot save " + EscapeForMessage(path, 1024) + ": " + failure;
    return false;
}

} // namespace qvh
