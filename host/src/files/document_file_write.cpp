// Writing document files: deterministic JSON, saved atomically.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "../doc/database_internal.h"
#include "../doc/doc_objects.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/hyperlinks.h"
#include "doc/spread.h"
#include "doc/swatches.h"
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

        auto state = Get<ISavedWindowState>(workspace, IID_ISAVEDWINDOWSTATE);
        json ws;
        if (state)
            ws["layoutWindowState"] = json{{"scale", Pair(state->GetScale())},
                                           {"scroll", Pair(state->GetScroll())},
                                           {"fit", state->GetFitMode()}};
        ws["preferences"] = json::object();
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
        }
        if (kind == "group" && hierarchy) {
            json children = json::array();
            for (int32_t i = 0; i < hierarchy->GetChildCount(); ++i) children.push_back(Item(hierarchy->GetChildUID(i), UID{0}));
            item["items"] = std::move(children);
        }
        Extensions(item, uid);
        return item;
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

std::optional<std::pair<test::SaveStep, int>> gSaveFault;

bool Faulted(test::SaveStep step) {
    if (!gSaveFault || gSaveFault->first != step) return false;
    errno = gSaveFault->second;
    return true;
}

} // namespace

std::string DocumentToJSON(IDocument* document) {
    if (!document || !document->GetDataBase()) return {};
    std::string out;
    Print(Writer(document).Write(), 0, out);
    return out + "\n";
}

namespace {

// A short random name for the temporary file (".qv" + 10 letters or digits +
// ".tmp"): it does not grow with the target's name, so a target name of up to
// the system's limit can be saved, and nobody can know it in advance to plant
// a link there.
std::string TemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[10];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR) break;
    }
    if (got < sizeof bytes) {
        // No random source: the clock and the process still make a name
        // nobody else uses; the exclusive creation guards the rest.
        uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                        (static_cast<uint64_t>(::getpid()) << 32);
        for (auto& b : bytes) b = static_cast<unsigned char>((seed = seed * 6364136223846793005u + 1442695040888963407u) >> 56);
    }
    std::string name = ".qv";
    for (unsigned char b : bytes) name += kLetters[b % (sizeof kLetters - 1)];
    return name + ".tmp";
}

// Where a save to `path` writes: `path` itself, or, when it is a symbolic
// link, the file the link names at the end of its chain (the link stays a
// link). Empty and errno set when the chain does not end.
std::filesystem::path SaveTarget(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) {
            errno = ec.value();
            return {};
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    errno = ELOOP;
    return {};
}

} // namespace

bool WriteDocumentFile(IDocument* document, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& step) {
        if (error) *error = "cannot save " + EscapeForMessage(path, 1024) + ": " + step + ": " + std::strerror(errno);
        return false;
    };
    auto refuse = [&](const std::string& sentence) {
        if (error) *error = "cannot save " + EscapeForMessage(path, 1024) + ": " + sentence;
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
    if (path.empty()) return refuse("no file name");
    const std::filesystem::path target = SaveTarget(path);
    if (target.empty()) return fail("following the symbolic link");
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") return refuse("the name is a folder's, not a file's");
    const std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();

    // The folder is opened once and everything happens relative to it, so a
    // folder renamed or replaced meanwhile cannot send the file elsewhere.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("opening its folder " + folder.string());
    auto closeDir = [&] {
        int saved = errno;
        ::close(dir);
        errno = saved;
    };

    // What the name holds now: nothing, or a file this save may replace.
    struct stat old;
    bool replacing = false;
    if (::fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode)) {
            closeDir();
            return refuse("it is a folder");
        }
        if (!S_ISREG(old.st_mode)) {
            closeDir();
            return refuse("it is not a regular file");
        }
        replacing = true;
    } else if (errno != ENOENT) {
        closeDir();
        return fail("looking up the file");
    }

    std::string temporary;
    int fd = -1;
    // Created exclusively and never through a link: whatever lies at the
    // name, the save writes only a file it has just made.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = TemporaryName();
        fd = Faulted(test::SaveStep::kCreate)
                 ? -1
                 : ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        closeDir();
        return fail("creating the temporary file");
    }
    auto failAndRemove = [&](const char* step) {
        int saved = errno;
        ::unlinkat(dir, temporary.c_str(), 0);
        ::close(dir);
        errno = saved;
        return fail(step);
    };
    // The new file keeps the permissions of the file it replaces.
    if (replacing) ::fchmod(fd, old.st_mode & 07777);
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = Faulted(test::SaveStep::kWrite) ? -1 : ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            return failAndRemove("writing");
        }
        written += static_cast<size_t>(n);
    }
    if (Faulted(test::SaveStep::kSync) || ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return failAndRemove("flushing to the disk");
    }
    if (::close(fd) != 0) return failAndRemove("writing");
    if (Faulted(test::SaveStep::kRename) || ::renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) {
        if (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) {
            // A folder took the name after the look-up above.
            ::unlinkat(dir, temporary.c_str(), 0);
            closeDir();
            return refuse("it is a folder");
        }
        return failAndRemove("replacing the old file");
    }
    // The rename itself reaches the disk with the folder (best effort: the
    // new file is in place either way).
    ::fsync(dir);
    ::close(dir);
    return true;
}

namespace test {
ScopedSaveFault::ScopedSaveFault(SaveStep step, int errorNumber) { gSaveFault = std::make_pair(step, errorNumber); }
ScopedSaveFault::~ScopedSaveFault() { gSaveFault.reset(); }
} // namespace test

} // namespace qvh
