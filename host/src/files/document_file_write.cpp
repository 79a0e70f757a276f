// Writing document files: deterministic JSON, saved atomically.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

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
#include <filesystem>
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/form_fields.h"
#include "doc/hyperlinks.h"
#include "doc/links.h"
#include "doc/layout_grid.h"
#include "doc/spread.h"
#include "doc/image_pixels.h"
#include "doc/item_paint.h"
#include "doc/item_styles.h"
#include "doc/item_transparency.h"
#include "doc/text_variables.h"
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
    // Minus zero compares equal to 0, so it is written as a plain 0.
    if (v == 0) return 0;
    // The bound keeps the cast inside int64_t and below 2^53, where a double still holds whole
    // numbers exactly. 36.0 goes out as 36, 36.5 stays as it is, and 1e15 itself stays a double.
    // NaN fails the first test and infinity the second, so neither reaches the cast.
    if (std::floor(v) == v && std::abs(v) < 1e15) return static_cast<int64_t>(v);
    return v;
}

// Three forms tell the kinds apart: an object with the swatch's UID, a "#rrggbb" string, and null
// for a color that is neither. The UID matches the "uid" of an entry in the root's "swatches", so
// a swatch color is stored as a reference and not as its RGB value.
json Color(const ItemColor& color) {
    if (color.kind == ItemColor::kSwatch) return json{{"swatch", color.swatch.Get()}};
    if (color.kind == ItemColor::kRGB) {
        // Room for '#', six hex digits and the closing zero. The mask below cuts the value to 24
        // bits, so %06x cannot print a seventh digit; 0xFF00 becomes "#00ff00".
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", color.rgb & 0xFFFFFF);
        return text;
    }
    return nullptr;
}

// RefusedItem() reads these six numbers back by position to work out the determinant, so the order
// a, b, c, d, tx, ty has to change in both places or in neither.
json Matrix(const ZQMatrix& m) { return json::array({Num(m.a), Num(m.b), Num(m.c), Num(m.d), Num(m.tx), Num(m.ty)}); }
json Rect(const ZQRect& r) { return json::array({Num(r.left), Num(r.top), Num(r.right), Num(r.bottom)}); }
json Pair(ZQPoint p) { return json::array({Num(p.x), Num(p.y)}); }

namespace fs = std::filesystem;

// `path` as the system finds it: the links of the folders on the way that
// exist followed, no "." or "..".
fs::path Physical(const fs::path& path) {
    // weakly_canonical resolves the part of the path that exists and tidies the rest by name, so a
    // picture that is gone still gets a usable path. If the system reports an error, the path is
    // cleaned up by its text alone and links are not followed.
    std::error_code ec;
    fs::path physical = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : physical;
}

// The links of a document saved into another folder: a relative link (an
// image, a pill's picture) names the same file from the new file's folder,
// and from the folder the file really lands in when the target is a link;
// where no relative path does both, or the two folders share only the
// root, it becomes absolute. Absolute links and
// links of a document saved beside itself stay as they are.
class LinkRebase {
public:
    // Collects the folder the links are read from now (fFrom) and the folders they must work from
    // after the save (fTo). It has to run while the document still reports its old path.
    LinkRebase(IDocument* document, const std::string& target) {
        std::error_code ec;
        const std::string current = document->GetFilePath();
        // A document without a file path has no folder of its own, so its relative links are taken
        // from the process's current folder.
        fFrom = current.empty() ? fs::current_path(ec) : fs::path(current).parent_path();
        // The name the document keeps after the save, as SaveDocument records it.
        const fs::path named = fs::absolute(target, ec).lexically_normal();
        // This entry stays first: operator() builds the relative path from fTo.front(), the folder
        // as it is named.
        fTo.push_back(named.parent_path());
        const fs::path real = detail::SaveTarget(named);
        // A second folder is added when the file lands somewhere else than its name says. If
        // /a/doc is a link to /b/doc, fTo holds /a and /b, and a relative link has to work from
        // both.
        if (!real.empty() && real.parent_path() != named.parent_path()) fTo.push_back(real.parent_path());
        const fs::path from = Physical(fFrom);
        // Resolved folders are compared, not their names, so reaching the same folder through a
        // link counts as unchanged. One differing entry in fTo is enough to turn rewriting on.
        fUnchanged = std::all_of(fTo.begin(), fTo.end(), [&](const fs::path& to) { return Physical(to) == from; });
    }

    std::string operator()(const std::string& link) const {
        // An empty link comes back empty, so an item without a picture is not turned into a link
        // to a folder.
        if (fUnchanged || link.empty() || fs::path(link).is_absolute()) return link;
        const fs::path file = Physical(fFrom / link);
        // Folders that share nothing but the root name the file absolutely:
        // a path up to the root and down again says nothing a reader can use.
        const fs::path to = Physical(fTo.front());
        // The first element of an absolute path is its root and the second its top folder.
        // /home/pics/a.png and /home/docs share "home" and go on; /data/a.png and /home/docs do
        // not, and the absolute path is returned. The first four tests keep std::next and the
        // dereferences from running past the end of a path that is empty or just the root.
        if (file.begin() == file.end() || to.begin() == to.end() || std::next(file.begin()) == file.end() ||
            std::next(to.begin()) == to.end() || *std::next(file.begin()) != *std::next(to.begin()))
            return file.string();
        // For the file /home/pics/a.png and the folder /home/docs this gives ../pics/a.png.
        const fs::path relative = file.lexically_relative(to);
        // Read by the system and read by its name (".." taken off the
        // folder's name, as a path is shown), the link names the same file.
        const bool holds = !relative.empty() && std::all_of(fTo.begin(), fTo.end(), [&](const fs::path& to) {
            // The two readings part when the folder is itself a link. If /home/docs points to
            // /srv/x/docs, the system takes ../pics as /srv/x/pics, while dropping ".." from the
            // name gives /home/pics. Both have to arrive at the resolved file.
            return Physical(to / relative) == file && Physical((to / relative).lexically_normal()) == file;
        });
        // A single folder in fTo from which the relative path fails is enough to fall back to the
        // absolute one.
        return holds ? relative.string() : file.string();
    }

private:
    fs::path fFrom;
    std::vector<fs::path> fTo;
    // Stays true until the constructor has compared the folders; while it is true, operator()
    // hands links back untouched.
    bool fUnchanged = true;
};

// A text frame's pill, its picture as the document gave it.
void WritePill(ISelectionPillData* data, const std::string& icon, json& item) {
    // The key's presence is what marks an item as having a pill, so nothing is written when there
    // is none.
    if (!data || !data->HasPill()) return;
    json pill = json::object();
    json color = json::array();
    for (ZQReal c : data->GetColor()) color.push_back(Num(c));
    pill["color"] = color;
    if (!data->GetText().empty()) pill["text"] = data->GetText();
    // Whether there is a picture is decided by the pill's own path, but the text written is
    // `icon`, which the caller has already passed through Link().
    if (!data->GetIconPath().empty())
        pill["icon"] = icon;
    item["pill"] = pill;
}

// The pixel data file that holds a picture's full data, when it has one.
void WriteImageData(const std::string& path, const std::vector<UID>& spotColors, json& item) {
    // `path` arrives already rewritten for the new folder. The spot colors are UIDs in the order
    // the item holds them, and the key is left out when there are none.
    json data = json::object();
    data["file"] = path;
    if (!spotColors.empty()) {
        json spots = json::array();
        for (UID uid : spotColors) spots.push_back(uid.Get());
        data["spots"] = std::move(spots);
    }
    item["imageData"] = std::move(data);
}

// The tints an item paints with, when either is not 100 %.
void WriteTints(IItemTints* tints, json& item) {
    // 100 is the value an absent key stands for. A fill tint of 50 with a stroke tint of 100 gives
    // {"fill": 50}, and two tints of 100 write no "tints" at all.
    if (!tints || (tints->GetFillTint() == 100 && tints->GetStrokeTint() == 100)) return;
    json value = json::object();
    if (tints->GetFillTint() != 100) value["fill"] = Num(tints->GetFillTint());
    if (tints->GetStrokeTint() != 100) value["stroke"] = Num(tints->GetStrokeTint());
    item["tints"] = std::move(value);
}

// The transparency of each part that has some: "opacity" and "blend" when
// either differs from opaque normal, "shadow" when it is on.
const char* const kTransparencyParts[kTransparencyKindCount] = {"object", "stroke", "fill", "content"};
// The on/off flag has no key here: a shadow is written only when it is on, so the presence of
// "shadow" says it.
json Shadow(const ShadowEffect& shadow) {
    return json{{"x", Num(shadow.x)}, {"y", Num(shadow.y)}, {"opacity", Num(shadow.opacity)}, {"color", Color(shadow.color)}};
}
// Shared by items and object styles, which differ in what an empty `basics` means: for an item the
// values are the default ones, for a style they are not set. Kinds count from 1 and the name table
// from 0, so kind 1 is "object" and kind 4 is "content".
void AddTransparencyPart(json& parts, int32 kind, const std::optional<TransparencyBasics>& basics,
                         const std::optional<ShadowEffect>& shadow) {
    json part = json::object();
    if (basics) {
        part["opacity"] = Num(basics->opacity);
        // BlendModeName() can give null for a value it has no name for; such a part is written as
        // "normal" rather than building a string from a null pointer.
        part["blend"] = BlendModeName(basics->blend) ? BlendModeName(basics->blend) : "normal";
    }
    if (shadow && shadow->on) part["shadow"] = Shadow(*shadow);
    // A part with neither basics nor a shadow adds no key, which lets both callers test `parts`
    // for being empty.
    if (!part.empty()) parts[kTransparencyParts[kind - 1]] = std::move(part);
}
void WriteTransparency(IItemTransparency* transparency, json& item) {
    if (!transparency || transparency->IsPlain()) return;
    json parts = json::object();
    for (int32 k = 1; k <= kTransparencyKindCount; ++k) {
        const TransparencyBasics basics = transparency->GetBasics(k);
        // GetBasics() returns a plain value, never "not set", so one equal to a default-built
        // TransparencyBasics is turned into nullopt here to keep it out of the file.
        AddTransparencyPart(parts, k, basics == TransparencyBasics{} ? std::nullopt : std::optional(basics),
                            transparency->GetShadow(k));
    }
    if (!parts.empty()) item["transparency"] = std::move(parts);
}
// A style's attributes are optionals: one that is set is written even when it holds an ordinary
// value, because setting a tint to 100 differs from leaving the tint alone. That is why the tints
// are written here by hand and not through WriteTints(), which drops 100.
json ObjectStyle(UID uid, IItemStyle* style) {
    json s;
    s["uid"] = uid.Get();
    s["name"] = style->GetName();
    const GraphicAttributeValues& v = style->GetValues().paint;
    if (v.fill) s["fill"] = Color(*v.fill);
    if (v.stroke || v.strokeWeight) {
        // Color and weight are set independently, so "stroke" may hold just one of them; a missing
        // key means the style does not set that half.
        json stroke = json::object();
        if (v.stroke) stroke["color"] = Color(*v.stroke);
        if (v.strokeWeight) stroke["weight"] = Num(*v.strokeWeight);
        s["stroke"] = std::move(stroke);
    }
    if (v.fillTint || v.strokeTint) {
        json tints = json::object();
        if (v.fillTint) tints["fill"] = Num(*v.fillTint);
        if (v.strokeTint) tints["stroke"] = Num(*v.strokeTint);
        s["tints"] = std::move(tints);
    }
    json parts = json::object();
    for (int32 k = 1; k <= kTransparencyKindCount; ++k) AddTransparencyPart(parts, k, v.basics[k - 1], v.shadows[k - 1]);
    if (!parts.empty()) s["transparency"] = std::move(parts);
    // The name is checked before use, so a fitting kind without one leaves the key out.
    if (style->GetValues().fitting && FittingKindName(*style->GetValues().fitting))
        s["fitting"] = FittingKindName(*style->GetValues().fitting);
    return s;
}

// An item's alt text, when it has a source or a failed generation.
void WriteAltText(IAltTextSettings* settings, json& item) {
    // A negative source means there is no alt text source. An item with source -1 and a failed
    // generation is still written, as {"source": -1, "failed": true}, so that the failure outlives
    // the save.
    if (!settings || (settings->GetSource() < 0 && !settings->GenerationFailed())) return;
    json alt = json::object();
    alt["source"] = settings->GetSource();
    const std::string text = settings->GetStoredText().GetUTF8String();
    if (!text.empty()) alt["text"] = text;
    if (settings->GenerationFailed()) alt["failed"] = true;
    item["altText"] = alt;
}

// An item's corners, when one of them has a radius or an effect.
void WriteCorners(ICornerData* corners, int32_t count, json& item) {
    // Corners are stored by index, so plain ones at the end can be cut but plain ones before a
    // shaped corner have to stay. Radii 0, 12, 0, 0 without effects give last = 1 and a list of
    // two entries, the first with radius 0.
    if (!corners) return;
    int32_t last = -1;
    // `count` is the number of corners the item's shape has now; values held for corners beyond it
    // are not written.
    for (int32_t i = 0; i < std::min(count, corners->GetCount()); ++i)
        if (corners->GetRadius(i) != 0 || corners->GetEffect(i) != kNoCornerEffect) last = i;
    if (last < 0) return;
    json list = json::array();
    for (int32_t i = 0; i <= last; ++i)
        list.push_back(json{{"radius", Num(corners->GetRadius(i))},
                            {"effect", qvh::corners::NameOfEffect(corners->GetEffect(i))}});
    item["corners"] = std::move(list);
}

// The master items a page overrides, with their local items.
void WriteOverrides(ILocalOverrideList* list, json& page) {
    // Each pair joins a master's item to the local item that stands in for it on this page, both
    // by UID.
    if (!list || list->GetCount() == 0) return;
    json all = json::array();
    for (int32_t i = 0; i < list->GetCount(); ++i)
        all.push_back(json{{"master", list->GetNth(i).first.Get()}, {"item", list->GetNth(i).second.Get()}});
    page["overrides"] = std::move(all);
}

// A flex container's frame and settings.
void WriteFlex(IFlexSettings* settings, json& item) {
    // The insets go out as top, right, bottom, left, unlike the frame's left, top, right, bottom,
    // and the gaps as vertical before horizontal. The arrays carry no names, so whoever reads them
    // depends on this order.
    if (!settings || !settings->IsContainer()) return;
    const FlexSettingsRecord r = settings->GetFlexSettings();
    const ZQRect f = settings->GetFrame();
    json flex = json::object();
    flex["frame"] = json::array({Num(f.left), Num(f.top), Num(f.right), Num(f.bottom)});
    flex["direction"] = qvh::flex::NameOfDirection(r.direction);
    flex["insets"] = json::array({Num(r.topInset), Num(r.rightInset), Num(r.bottomInset), Num(r.leftInset)});
    flex["gaps"] = json::array({Num(r.verticalGap), Num(r.horizontalGap)});
    if (r.insetsTogether) flex["insetsTogether"] = true;
    item["flex"] = std::move(flex);
}

// Walks the document's database and builds the JSON tree in memory; it changes nothing in the
// document. With a rebase, the three lists fill up as Write() meets links whose text changes, and
// ApplyRebasedLinks() uses them after the save. Write() appends to them without clearing, so one
// Writer serves one save.
class Writer {
public:
    // `rebase`, when given, rewrites the links for a file saved elsewhere.
    explicit Writer(IDocument* document, const LinkRebase* rebase = nullptr)
        : fDoc(document), fDb(Database::From(document->GetDataBase())), fRebase(rebase) {}

    // The links the file holds other than as the document has them, to
    // set once the file is saved: the placed image or pill and its link.
    struct RebasedLink {
        // The object that carries the link. For fImages and fImageData that is the frame's first
        // child, for fIcons the item with the pill itself.
        UID uid;
        std::string link;
    };
    std::vector<RebasedLink> fImages, fIcons, fImageData;

    // The JSON type keeps keys in the order they are added, so the order of the blocks below is
    // the order in the file; moving one changes the text of saved documents. The page size has to
    // be read before Spread() runs, since pages are compared with it.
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
        InterfacePtr<IDocumentNavigation> navigation(fDoc, IID_IDOCUMENTNAVIGATION);
        if (navigation && navigation->IsBoundRightToLeft()) root["binding"] = "rightToLeft";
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
        // Lists that may be empty leave their key out instead of writing []. The same holds for
        // styles, variables, stories, hyperlinks, fonts, masters and links.
        if (swatchList && swatchList->GetCount() > 0) {
            json swatches = json::array();
            for (int32_t i = 0; i < swatchList->GetCount(); ++i) {
                UID uid = swatchList->GetNthSwatchUID(i);
                auto swatch = Get<ISwatch>(uid, IID_ISWATCH);
                json s;
                s["uid"] = uid.Get();
                s["name"] = swatch->GetName();
                // Wrapped as RGB, so a swatch's own color comes out as "#rrggbb" and not as a
                // reference to another swatch.
                s["color"] = Color(ItemColor::RGB(swatch->GetRGB()));
                Extensions(s, uid);
                swatches.push_back(std::move(s));
            }
            root["swatches"] = std::move(swatches);
        }
        if (auto styleList = Get<IItemStyleList>(workspace, IID_IITEMSTYLELIST); styleList && styleList->GetCount() > 0) {
            json styles = json::array();
            for (int32_t i = 0; i < styleList->GetCount(); ++i) {
                const UID uid = styleList->GetNthStyleUID(i);
                if (auto style = Get<IItemStyle>(uid, IID_IITEMSTYLE)) styles.push_back(ObjectStyle(uid, style.get()));
            }
            root["objectStyles"] = std::move(styles);
        }
        if (auto table = Get<ITextVariableTable>(workspace, IID_ITEXTVARIABLETABLE); table && table->GetCount() > 0) {
            json variables = json::array();
            for (int32_t i = 0; i < table->GetCount(); ++i)
                variables.push_back(json{{"name", table->GetName(i)}, {"text", table->GetText(i)}});
            root["textVariables"] = std::move(variables);
        }

        json stories = json::array();
        // Stories are found by class among the live objects, not through the frames. Frames name
        // their story by UID, so a text that runs through several frames is written once, and one
        // that no frame shows is kept too.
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
                // This interface may be missing; the destination is then written as not excluded.
                // The destination interface itself is required, and an entry without it is
                // skipped.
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
        // "masters" is left out when there are none, while "spreads" is written even when empty.
        // RefusedValue() looks both up by name and passes over a missing one.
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
        // Without a saved window state the workspace still gets its "preferences" object, which is
        // empty when the pasteboard margins are the default.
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
        // The layout grid only where it is not the default, so that older
        // files are written as they were read.
        InterfacePtr<IDocument> doc(static_cast<IDocument*>(fDb->Instantiate(fDb->GetRootUID(), IID_IDOCUMENT)));
        InterfacePtr<ILayoutGridPrefs> grid(qvh::QueryLayoutGrid(doc.get()));
        // The two steps in "metrics" are asked for in the grid's own direction, so they go
        // together with the "vertical" flag written beside them.
        if (grid && !grid->IsDefault())
            root["layoutGrid"] = json{{"on", grid->IsOn() != 0},
                                      {"vertical", grid->IsVertical() != 0},
                                      {"metrics", json::array({grid->GetBodySize(), grid->GetLineExtent(),
                                                               grid->GetCharacterStep(grid->IsVertical()),
                                                               grid->GetLineStep(grid->IsVertical())})}};
        Extensions(root, fDb->GetRootUID());
        return root;
    }

    // The page item `uid` as the file gives it, without the data of plug-in
    // implementations (what a check of its geometry needs; no plug-in code
    // runs for it).
    json ItemOnly(UID uid) {
        // The switch is not turned back on, so a Writer used here leaves extension data out of
        // whatever it writes afterwards. UnwritableGeometry() makes a new one for each call.
        fExtensions = false;
        return Item(uid, UID{0});
    }

private:
    template <typename T>
    InterfacePtr<T> Get(UID uid, ZQIID id) {
        // The cast is not checked at run time: `id` has to be the identifier of the interface T,
        // or the pointer is used as the wrong type. The result may be null, which callers test
        // where an interface is optional.
        return InterfacePtr<T>(static_cast<T*>(fDb->Instantiate(uid, id)));
    }

    // Writes masters and ordinary spreads alike. `master` adds the name and the master it is based
    // on, and changes what a page without a "master" key means.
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
            // The page count of the underlying master is needed below to tell which of its pages a
            // page here uses by default.
            if (auto b = Get<ISpread>(basedOn, IID_ISPREAD)) basedOnPages = b->GetNumPages();
        }
        auto spread = Get<ISpread>(uid, IID_ISPREAD);
        json pages = json::array();
        // The x at which the next page is expected, the right edge of the one before. With pages
        // 612 wide, x positions 0 and 612 write no "position"; a second page at 700 writes [700,
        // 0], and the third is then expected at 1312.
        ZQReal autoX = 0;
        for (int32_t i = 0; i < spread->GetNumPages(); ++i) {
            UID pageUID = spread->GetNthPageUID(i);
            InterfacePtr<IZQUnknown> page(spread->QueryNthPage(i));
            json p;
            p["uid"] = pageUID.Get();
            auto applied = Get<IAppliedMaster>(pageUID, IID_IAPPLIEDMASTER);
            // In a master based on another, page i takes page i of that master by default, or its
            // last page when it has fewer. With two pages underneath, the page with index 2
            // defaults to min(2, 1) = 1. This assignment is not written out.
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
            // Counted from where the page really is, so one moved page shifts the expected place
            // of those after it and they need no position of their own.
            autoX = m.tx + size.x;
            int32_t policy = Get<IPageLayoutPolicy>(pageUID, IID_IPAGELAYOUTPOLICY)->GetLayoutPolicy();
            // 1 is the policy an absent key stands for.
            if (policy != 1) p["layoutPolicy"] = policy;
            if (auto columns = Get<IPageColumns>(pageUID, IID_IPAGECOLUMNS); columns && columns->GetGutter() != kDefaultColumnGutter)
                p["gutter"] = columns->GetGutter();
            if (InterfacePtr<IDocumentNavigation> navigation{fDoc, IID_IDOCUMENTNAVIGATION};
                navigation && navigation->IsPageSkipped(pageUID))
                p["skipped"] = true;
            WriteOverrides(Get<ILocalOverrideList>(pageUID, IID_ILOCALOVERRIDELIST).get(), p);
            Extensions(p, pageUID);
            pages.push_back(std::move(p));
        }
        s["pages"] = std::move(pages);
        json items = json::array();
        auto hierarchy = Get<IHierarchy>(uid, IID_IHIERARCHY);
        // The layers inside the spread are flattened into one list: each item names its document
        // layer, and the order is layer by layer, then by child index. Children that are not
        // spread layers are passed over.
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

    // `kind` decides which geometry keys are written; what follows applies to whatever interfaces
    // the item has. Groups call this again for their children, so the JSON nests as the groups do.
    json Item(UID uid, UID layer) {
        json item;
        auto data = Get<IPageItemData>(uid, IID_IPAGEITEMDATA);
        // An item without this data takes its kind from its class. The `if (data)` block below is
        // then skipped, so no paint, lock, corner or pill keys appear for it.
        std::string kind = data ? data->GetKind() : model::KindOfClass(fDb->GetClass(uid));
        item["uid"] = uid.Get();
        item["kind"] = kind;
        if (layer != kInvalidUID) item["layer"] = layer.Get();
        auto path = Get<IPathGeometry>(uid, IID_IPATHGEOMETRY);
        auto hierarchy = Get<IHierarchy>(uid, IID_IHIERARCHY);
        // These kinds are described by a box. The box comes from the path, before the item's own
        // transform, which is written separately below.
        if (kind == "rect" || kind == "ellipse" || kind == "text" || kind == "image")
            item["bounds"] = Rect(Get<IGeometry>(uid, IID_IGEOMETRY)->GetPathBoundingBox());
        if ((kind == "polygon" || kind == "path") && path) {
            json points = json::array();
            for (int32_t i = 0; i < path->GetNumPoints(0); ++i) {
                ZQPathPoint point = path->GetPathPoint(0, i);
                // A point whose two handles sit on the anchor is written as two numbers, [10, 20].
                // Otherwise there are six: anchor, left handle, right handle, as in [10, 20, 5,
                // 20, 15, 20]. The length of the array tells the two forms apart.
                if (point.left == point.anchor && point.right == point.anchor)
                    points.push_back(Pair(point.anchor));
                else
                    points.push_back(json::array({Num(point.anchor.x), Num(point.anchor.y), Num(point.left.x),
                                                  Num(point.left.y), Num(point.right.x), Num(point.right.y)}));
            }
            item["points"] = std::move(points);
            // A polygon is closed unless a point taken off opened it.
            if (kind == "path" || path->IsPathOpen(0)) item["closed"] = path->IsPathOpen(0) == 0;
        }
        if (kind == "guide") {
            auto guide = Get<IGuideData>(uid, IID_IGUIDEDATA);
            item["orientation"] = guide->IsHorizontal() ? "horizontal" : "vertical";
            item["position"] = Num(guide->GetPosition());
            // A guide's page, view threshold and color are written only when set; orientation and
            // position are always there.
            if (guide->GetOwnerPage() != kInvalidUID) item["page"] = guide->GetOwnerPage().Get();
            if (guide->GetViewThreshold() != 0) item["viewThreshold"] = Num(guide->GetViewThreshold());
            if (guide->GetColor() != kInvalidUID) item["color"] = json{{"swatch", guide->GetColor().Get()}};
        }
        if (kind == "text" && hierarchy) {
            // The column settings sit on the frame's first child. The text itself is not repeated
            // here; "story" points to the entry in "stories".
            auto mc = Get<IMultiColumnTextFrame>(hierarchy->GetChildUID(0), IID_IMULTICOLUMNTEXTFRAME);
            if (mc) {
                item["story"] = mc->GetStoryUID().Get();
                item["columns"] = mc->GetColumnCount();
                item["gutter"] = Num(mc->GetGutter());
            }
        }
        if (kind == "image" && hierarchy) {
            auto image = Get<IPlacedImage>(hierarchy->GetChildUID(0), IID_IPLACEDIMAGE);
            // The link belongs to the picture inside the frame, so Link() is given the child's
            // UID. With the frame's UID, ApplyRebasedLinks() would look for the image interface on
            // the wrong object.
            if (image) item["image"] = Link(hierarchy->GetChildUID(0), image->GetLinkPath(), fImages);
            // A picture placed anywhere but at its frame's left top says where.
            auto placed = Get<ITransform>(hierarchy->GetChildUID(0), IID_ITRANSFORM);
            const ZQRect bounds = Get<IGeometry>(uid, IID_IGEOMETRY)->GetPathBoundingBox();
            // For a frame whose box starts at (36, 36), a picture with the matrix 1, 0, 0, 1, 36,
            // 36 is at its default place and writes nothing. Scaled, rotated or moved pictures get
            // the key.
            if (placed && placed->GetInnerToParentMatrix() != ZQMatrix::Translation(bounds.left, bounds.top))
                item["imageTransform"] = Matrix(placed->GetInnerToParentMatrix());
            if (auto data = Get<IImageDataLink>(hierarchy->GetChildUID(0), IID_IIMAGEDATALINK);
                data && !data->GetDataPath().empty())
                WriteImageData(Link(hierarchy->GetChildUID(0), data->GetDataPath(), fImageData), data->GetSpotColors(), item);
        }
        ZQMatrix m = Get<ITransform>(uid, IID_ITRANSFORM)->GetInnerToParentMatrix();
        if (!m.IsIdentity()) item["transform"] = Matrix(m);
        if (data) {
            if (data->GetFillColor().kind != ItemColor::kNone) item["fill"] = Color(data->GetFillColor());
            // A weight without a color is kept, as {"color": null, "weight": 2}, and so is a color
            // with weight 0; the key is missing only when both are unset.
            if (data->GetStrokeColor().kind != ItemColor::kNone || data->GetStrokeWeight() != 0)
                item["stroke"] = json{{"color", Color(data->GetStrokeColor())}, {"weight", Num(data->GetStrokeWeight())}};
            if (data->IsLocked()) item["locked"] = true;
            if (!data->IsVisible()) item["visible"] = false;
            if (!data->GetTraits().empty()) item["traits"] = data->GetTraits();
            WriteAltText(Get<IAltTextSettings>(uid, IID_IALTTEXTSETTINGS).get(), item);
            // The corner count is taken from the item's present shape, which is how WriteCorners()
            // knows where to stop.
            WriteCorners(Get<ICornerData>(uid, IID_ICORNERDATA).get(),
                         static_cast<int32_t>(qvh::corners::ItemCorners(UIDRef(fDb, uid)).size()), item);
            WriteTints(Get<IItemTints>(uid, IID_IITEMTINTS).get(), item);
            WriteTransparency(Get<IItemTransparency>(uid, IID_IITEMTRANSPARENCY).get(), item);
            if (auto applied = Get<IAppliedItemStyle>(uid, IID_IAPPLIEDITEMSTYLE); applied && applied->GetStyleUID() != kInvalidUID)
                item["style"] = applied->GetStyleUID().Get();
            if (auto fitting = Get<IFrameFitting>(uid, IID_IFRAMEFITTING); fitting && fitting->GetFittingKind() != kFitNone)
                item["fitting"] = FittingKindName(fitting->GetFittingKind());
            // Link() runs before WritePill() decides whether there is a picture. An empty path
            // passes through unchanged, so nothing is noted for a pill without one.
            if (auto pill = Get<ISelectionPillData>(uid, IID_ISELECTIONPILLDATA))
                WritePill(pill.get(), Link(uid, pill->GetIconPath(), fIcons), item);
        }
        if (auto field = Get<IFormFieldData>(uid, IID_IFORMFIELDDATA); field && field->IsFormField())
            item["formField"] = json{{"font", field->GetFontFamilyUID().Get()}, {"style", field->GetFontStyle()}};
        if (kind == "group") WriteFlex(Get<IFlexSettings>(uid, IID_IFLEXSETTINGS).get(), item);
        if (kind == "group" && hierarchy) {
            json children = json::array();
            // Children are given no layer of their own: they sit in the group, and the outermost
            // item already names the layer.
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
                // A state that is neither missing nor unusable is written as "installed".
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
            // A link points to the content inside a frame, which has no entry in the file, so its
            // parent's UID is written as "frame". A link lacking its resource or its content is
            // left out, since it would have nothing to attach to.
            auto content = link ? Get<IHierarchy>(link->GetItemUID(), IID_IHIERARCHY) : InterfacePtr<IHierarchy>();
            if (!link || !resource || !content) continue;
            json l{{"uid", uid.Get()}, {"frame", content->GetParentUID().Get()}, {"uri", resource->GetURI().GetText()}};
            // The normal state is left out; others are written as their bare number.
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
        // Off while ItemOnly() runs, so that no plug-in's readWrite is called for a geometry
        // check.
        if (!fExtensions) return;
        // The map sorts by implementation ID, so the output does not depend on the order in which
        // kept and live data are found.
        std::map<uint32_t, json> extensions;
        // Kept data is stored as JSON text and parsed again here. Text that does not parse throws,
        // which WriteDocumentFile() catches before it touches the file.
        if (auto kept = fDb->fKeptExtensions.find(uid); kept != fDb->fKeptExtensions.end())
            for (auto& [impl, text] : kept->second) extensions[impl] = json::parse(text);
        detail::PersistentBoss* boss = fDb->Find(uid);
        if (boss)
            for (auto& entry : BossDefinitions::Resolve(boss->GetClass())) {
                auto info = FindImplementation(entry.impl);
                // The host's own implementations are not stored as extensions, and an
                // implementation without a readWrite function has nothing to give.
                if (!info || !info->readWrite || info->plugin == kHostPluginID) continue;
                // Inside this loop the name hides the JSON parameter `object`; the parameter is in
                // view again at the end, where the extensions are attached.
                IZQUnknown* object = boss->PeekImplementation(entry.iid);
                if (!object) continue;
                detail::TokenStream out;
                info->readWrite(object, &out, entry.impl);
                extensions[entry.impl.Get()] = out.Tokens();
            }
        if (extensions.empty()) return;
        json e;
        // JSON keys are strings, so the IDs are written in decimal. Their order stays numeric, 9
        // before 10, because the map sorted them as numbers.
        for (auto& [impl, tokens] : extensions) e[std::to_string(impl)] = tokens;
        object["extensions"] = std::move(e);
    }

    // `link` as the file gives it; a rewritten one is noted in `changed`.
    std::string Link(UID uid, const std::string& link, std::vector<RebasedLink>& changed) {
        if (!fRebase) return link;
        std::string rebased = (*fRebase)(link);
        // Noted only when the text really changed, so links that were already right are not set
        // again after the save.
        if (rebased != link) changed.push_back({uid, rebased});
        return rebased;
    }

    IDocument* fDoc;
    Database* fDb;
    // Not owned. It has to outlive the Writer, which WriteDocumentFile() ensures by declaring it
    // first.
    const LinkRebase* fRebase;
    bool fExtensions = true;
    // Set by Write() before it calls Spread(), which leaves out page sizes equal to it. ItemOnly()
    // does not fill it, and Item() does not read it.
    ZQPoint fPageSize;
};

// The open document's links become those of the file it was saved as, so
// that it finds its images from its new place; no undoable change.
void ApplyRebasedLinks(Database* db, const Writer& writer) {
    // With nothing rewritten the database is not suspended at all.
    if (writer.fImages.empty() && writer.fIcons.empty() && writer.fImageData.empty()) return;
    // Suspend and Resume form a pair around the changes below, so there must be no early return
    // between them.
    db->Suspend();
    // SetLink() takes the link together with the pixel size and the found flag, so the present
    // values are read and handed back and only the path changes. The pill and image data setters
    // below are used the same way.
    for (const Writer::RebasedLink& r : writer.fImages)
        if (InterfacePtr<IPlacedImage> image(static_cast<IPlacedImage*>(db->Instantiate(r.uid, IID_IPLACEDIMAGE))); image)
            image->SetLink(r.link, image->GetPixelWidth(), image->GetPixelHeight(), image->IsLinkFound());
    for (const Writer::RebasedLink& r : writer.fIcons)
        if (InterfacePtr<ISelectionPillData> pill(
                static_cast<ISelectionPillData*>(db->Instantiate(r.uid, IID_ISELECTIONPILLDATA)));
            pill)
            pill->Set(pill->GetColor(), pill->GetText(), r.link);
    for (const Writer::RebasedLink& r : writer.fImageData)
        if (InterfacePtr<IImageDataLink> data(static_cast<IImageDataLink*>(db->Instantiate(r.uid, IID_IIMAGEDATALINK))); data)
            data->Set(r.link, data->GetSpotColors());
    db->Resume();
}

// Objects one key per line; arrays that hold no object on one line
// ("bounds": [36, 36, 300, 200]), so files stay readable and diffable.
bool Flat(const json& value) {
    // A number or string is flat, an object is not, and an array is flat when its elements are.
    // [[1, 2], [3, 4]] goes on one line, and so does an empty array, while a single object deep
    // inside breaks the arrays around it over several lines.
    if (value.is_object()) return false;
    if (value.is_array())
        for (auto& element : value)
            if (!Flat(element)) return false;
    return true;
}

// `indent` is the column of the line the value starts on. The caller has already written that
// line's indentation and any key, so only the lines after the first are indented here.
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
            // The key goes through dump() like the values, so quotes and control characters in it
            // are escaped.
            out += json(key).dump() + ": ";
            Print(element, indent + 2, out);
            // The counter goes up before the test: with three keys a comma follows the first and
            // second, and the third gets a bare line end, since JSON allows no trailing comma.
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
            // Whatever lies inside is flat too, so no line is broken here and the indent goes
            // unused.
            Print(value[i], indent, out);
        }
        out += "]";
    } else {
        // dump() throws when a string is not valid UTF-8. Callers that must not let that escape
        // have to wrap the printing as well as the building of the tree.
        out += value.dump();
    }
}


// ---- what the reader refuses

std::string ShownNumber(const json& value) { return value.dump(); }

// The first coordinate of `value` (numbers, or arrays of them) beyond the
// format's limit: "<pointer>: <value> is beyond ...", or "".
std::string BeyondLimit(const json& value, const std::string& pointer) {
    // Descends into nested arrays and adds the index to the pointer at each step, so the message
    // leads to one number, such as /spreads/0/items/2/bounds/3. Values that are neither numbers
    // nor arrays pass.
    if (value.is_number()) {
        const double v = value.get<double>();
        // NaN and infinity are refused along with numbers that are too large, as JSON has no way
        // to write them.
        if (std::isfinite(v) && std::abs(v) <= kMaxDocumentCoordinate) return {};
        return pointer + ": " + ShownNumber(value) + " is beyond the largest coordinate a document holds (" +
               ShownNumber(Num(kMaxDocumentCoordinate)) + ")";
    }
    if (value.is_array())
        for (size_t i = 0; i < value.size(); ++i)
            if (std::string why = BeyondLimit(value[i], pointer + "/" + std::to_string(i)); !why.empty()) return why;
    return {};
}

// Why the reader would refuse the item `item` (as the writer gives it) at
// `pointer`, or "": its geometry, and that of the items of a group.
std::string RefusedItem(const json& item, const std::string& pointer) {
    // "position" is a single number for a guide, while the other keys hold arrays; BeyondLimit()
    // takes both. The order of the keys decides which fault is reported when there are several.
    for (const char* key : {"bounds", "points", "transform", "position"})
        if (auto it = item.find(key); it != item.end())
            if (std::string why = BeyondLimit(*it, pointer + "/" + key); !why.empty()) return why;
    if (auto it = item.find("transform"); it != item.end() && it->size() == 6) {
        const ZQMatrix m{(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>(),
                         (*it)[3].get<double>(), (*it)[4].get<double>(), (*it)[5].get<double>()};
        // The determinant is the factor by which the transform scales areas. Scaling by 0.001 both
        // ways gives 1e-6 and passes; 1e-7 both ways gives 1e-14 and is refused, as is a width
        // scaled to 0.
        if (std::abs(m.Determinant()) < 1e-12) return pointer + "/transform: the transform cannot be inverted";
    }
    if (auto it = item.find("items"); it != item.end())
        for (size_t i = 0; i < it->size(); ++i)
            if (std::string why = RefusedItem((*it)[i], pointer + "/items/" + std::to_string(i)); !why.empty())
                return why;
    return {};
}

// The first value of the document `root` the reader would refuse, or "".
std::string RefusedValue(const json& root) {
    // Works on the finished tree, so it sees the numbers as they would be written. The first fault
    // ends the search; masters come before spreads.
    for (const char* list : {"masters", "spreads"}) {
        auto spreads = root.find(list);
        if (spreads == root.end()) continue;
        for (size_t s = 0; s < spreads->size(); ++s) {
            const json& spread = (*spreads)[s];
            const std::string p = std::string("/") + list + "/" + std::to_string(s);
            // Pages carry "position" only when they are off their automatic place, so many have
            // nothing to check here.
            for (size_t i = 0; i < spread["pages"].size(); ++i)
                if (auto at = spread["pages"][i].find("position"); at != spread["pages"][i].end())
                    if (std::string why = BeyondLimit(*at, p + "/pages/" + std::to_string(i) + "/position"); !why.empty())
                        return why;
            for (size_t i = 0; i < spread["items"].size(); ++i)
                if (std::string why = RefusedItem(spread["items"][i], p + "/items/" + std::to_string(i)); !why.empty())
                    return why;
        }
    }
    return {};
}

} // namespace

// Runs the save's geometry checks on one object, so a bad value can be found without writing the
// document. An empty result means nothing was found, and also that the object is unknown or is
// neither a page nor a page item with a transform.
std::string UnwritableGeometry(IDataBase* database, UID uid) {
    if (!database) return {};
    Database* db = Database::From(database);
    IDocument* document = db ? detail::DocumentOf(db) : nullptr;
    if (!document || !db->Find(uid)) return {};
    InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(uid, IID_ITRANSFORM)));
    // Pages are not written by Item(), so the position is tested directly. The pointer starts at
    // "position", and a fault in y reads "position/1: ...".
    if (db->GetClass(uid) == kPageBoss) {
        const ZQMatrix m = transform ? transform->GetInnerToParentMatrix() : ZQMatrix{};
        return BeyondLimit(json::array({Num(m.tx), Num(m.ty)}), "position");
    }
    InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(uid, IID_IPAGEITEMDATA)));
    // Item() reads the transform without testing it, so it must be there before ItemOnly() is
    // called.
    if (!data || !transform) return {};
    std::string why = RefusedItem(Writer(document).ItemOnly(uid), "");
    // With an empty starting pointer the message begins with a slash, as in "/bounds/2: ..."; it
    // is dropped so the text begins with the name of the key.
    return why.empty() || why[0] != '/' ? why : why.substr(1);
}

namespace {

// What the JSON library's refusal means for the person saving.
std::string WriteFault(const nlohmann::json::exception& e) {
    // 316 is the JSON library's number for a string that dump() cannot write because its bytes are
    // not UTF-8.
    if (e.id == 316) return "the document holds text that is not valid UTF-8";
    return "the document could not be written: " + EscapeForMessage(e.what(), 300);
}

} // namespace

// Links are written as the document has them, since no rebase is given. The reader's limits are
// not checked here, and exceptions from the JSON library reach the caller.
std::string DocumentToJSON(IDocument* document) {
    if (!document || !document->GetDataBase()) return {};
    std::string out;
    Print(Writer(document).Write(), 0, out);
    return out + "\n";
}

// The work is ordered so that the disk comes last: build the tree, check it, print it to memory,
// then replace the file. A failure before that point leaves the old file alone. `error` may be
// null and is set only on failure.
bool WriteDocumentFile(IDocument* document, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& step) {
        if (error) *error = "cannot save " + EscapeForMessage(path, 1024) + ": " + step + ": " + std::strerror(errno);
        return false;
    };
    if (!document || !document->GetDataBase()) {
        // fail() ends its message with the text for errno, so errno is given a fitting value
        // first.
        errno = EINVAL;
        return fail("no document");
    }
    std::string text;
    // Built from the path the document has now and the one it is being saved to, so it must come
    // before anything that updates the document's path.
    const LinkRebase rebase(document, path);
    Writer writer(document, &rebase);
    try {
        const json root = writer.Write();
        // A file the reader would refuse is not written: the document stays
        // open as it is, and the old file as it was.
        if (std::string why = RefusedValue(root); !why.empty()) {
            // The message carries the pointer and the value from RefusedValue(), so the item at
            // fault can be found.
            if (error) *error = "cannot save " + EscapeForMessage(path, 1024) + ": " + why;
            return false;
        }
        Print(root, 0, text);
        text += "\n";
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
    // The whole text is in memory by now, so the callback has nothing left to do but write bytes;
    // printing errors cannot turn up halfway through the file.
    if (detail::WriteFileAtomically(
            path, [&](int fd, std::string*) { return detail::WriteAll(fd, text.data(), text.size()); }, &failure)) {
        // Done only after the file is in place. Had the links been changed earlier, a failed save
        // would leave the open document with links meant for a folder it was not saved to.
        ApplyRebasedLinks(Database::From(document->GetDataBase()), writer);
        return true;
    }
    if (error) *error = "cannot save " + EscapeForMessage(path, 1024) + ": " + failure;
    return false;
}

} // namespace qvh
