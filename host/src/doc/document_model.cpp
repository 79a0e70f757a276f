/*
 * Builds documents out of database objects: layers, spreads, pages, stories and page items. An
 * adding function creates an object, fills in its interfaces and links it into a document list or
 * its parent's hierarchy, and gives kInvalidUID when it cannot. Layers and spreads may come in
 * either order, since adding one completes it for the others already there. A story has to exist
 * before the text item that shows it, and pages before StackSpreads, which places spreads by their
 * page bounds.
 */
#include "doc/document_model.h"

#include <filesystem>
#include <fstream>

#include "database_internal.h"
#include "doc/document.h"
#include "doc/spread.h"
#include "doc_objects.h"
#include "documents_internal.h"
#include "../files/png_file.h"
#include "files/document_file.h"
#include "ids/host_class_ids.h"
#include "runtime/assert.h"

namespace qvh::detail {

// Returns a database that the caller owns until it is handed to AddOpenDocument. It holds the
// document as root object and a workspace, which is asked for at UID 2.
Database* CreateDocumentDatabase(const std::string& name, bool keepsUndo) {
    auto* db = new Database(kDocBoss, keepsUndo);
    db->Suspend();
    PersistentBoss* workspace = db->CreateBoss(kDocWorkspaceBoss, UID{2});
    if (DocumentImpl* doc = DocumentImplOf(db->Find(db->GetRootUID()))) {
        doc->SetName(name);
        doc->SetWorkspace(workspace ? workspace->fUID : kInvalidUID);
    }
    db->Resume();
    // Comes after the setup, so a new document does not start out with its own construction
    // counted as a change.
    db->MarkSaved();
    return db;
}

// The document is whatever the root object offers as IDocument. Null comes back for a null
// database or a missing root.
IDocument* DocumentOf(Database* db) {
    if (!db) return nullptr;
    PersistentBoss* root = db->Find(db->GetRootUID());
    return root ? static_cast<IDocument*>(root->PeekImplementation(IID_IDOCUMENT)) : nullptr;
}

} // namespace qvh::detail

namespace qvh::model {

using detail::Database;

namespace {

IDataBase* DataBaseOf(IDocument* document) { return document ? document->GetDataBase() : nullptr; }

// Tests for null but not whether the database is still live, so the document has to stay open
// during the call. As the cast is unchecked, `id` must belong to T.
template <typename T>
InterfacePtr<T> Get(IDataBase* db, UID uid, ZQIID id) {
    if (!db || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

// Asks the document object itself, which carries the layer, spread and master lists as well as the
// active layer and current spread.
template <typename T>
InterfacePtr<T> OfDocument(IDocument* document, ZQIID id) {
    return InterfacePtr<T>(document, id);
}

// Makes the object `uid` (or the next free) of `classID`.
UID Make(IDataBase* db, ClassID classID, UID uid) {
    detail::PersistentBoss* boss = Database::From(db)->CreateBoss(classID, uid);
    // Failure is asserted here and passed on as kInvalidUID, so callers need only test the UID
    // before they use the object's interfaces.
    if (!boss) {
        QV_ASSERT_FAIL("could not make an object of class %u (UID %u)", classID.Get(), uid.Get());
        return kInvalidUID;
    }
    return boss->fUID;
}

// Gives one spread its two children for one document layer: a layer for items and a layer for
// guides. It does not look for an existing pair, so it must run once per spread and document
// layer.
void AddSpreadLayers(IDataBase* db, UID spread, UID documentLayer) {
    auto hierarchy = Get<IHierarchy>(db, spread, IID_IHIERARCHY);
    if (!hierarchy) return;
    // The items' layers first, in layer order, then the guides' layers.
    int32_t contentLayers = 0;
    // Counted before anything is added, because the count is the child index where the new item
    // layer goes.
    for (int32_t i = 0; i < hierarchy->GetChildCount(); ++i) {
        auto layer = Get<ISpreadLayer>(db, hierarchy->GetChildUID(i), IID_ISPREADLAYER);
        if (layer && !layer->IsGuideLayer()) ++contentLayers;
    }
    for (bool guides : {false, true}) {
        UID uid = Make(db, kSpreadLayerBoss, kInvalidUID);
        if (uid == kInvalidUID) return;
        Get<ISpreadLayer>(db, uid, IID_ISPREADLAYER)->Set(documentLayer, guides);
        Get<IHierarchy>(db, uid, IID_IHIERARCHY)->SetParent(spread);
        // With A and A's guides present, the count is 1. Layer B goes in at 1 and B's guides at
        // the end, giving A, B, A's guides, B's guides.
        hierarchy->AddChild(uid, guides ? -1 : contentLayers);
    }
}

// Master spreads are included because they need their share of each document layer just as
// ordinary spreads do.
std::vector<UID> AllSpreads(IDocument* document) {
    std::vector<UID> spreads;
    if (auto list = OfDocument<ISpreadList>(document, IID_ISPREADLIST))
        for (int32_t i = 0; i < list->GetSpreadCount(); ++i) spreads.push_back(list->GetNthSpreadUID(i));
    if (auto list = OfDocument<IMasterSpreadList>(document, IID_IMASTERSPREADLIST))
        for (int32_t i = 0; i < list->GetMasterSpreadCount(); ++i) spreads.push_back(list->GetNthMasterSpreadUID(i));
    return spreads;
}

} // namespace

// With a null document the scope holds no database, and both ends do nothing.
BuildingScope::BuildingScope(IDocument* document) : fDataBase(DataBaseOf(document)) {
    if (fDataBase) Database::From(fDataBase)->Suspend();
}

// The document may have been closed inside the scope, so the database is checked before use.
// Otherwise recording resumes and the document is marked saved, also covering changes made before
// the scope.
BuildingScope::~BuildingScope() {
    if (!fDataBase || !detail::IsLiveDatabase(fDataBase)) return;
    Database::From(fDataBase)->Resume();
    Database::From(fDataBase)->MarkSaved();
}

// The open list takes the database over, so the document is to be closed through CloseDocument and
// not deleted by the caller.
IDocument* NewDocument(const std::string& name, DocumentOptions options) {
    Database* db = detail::CreateDocumentDatabase(name, options.keepsUndo);
    detail::AddOpenDocument(db);
    return detail::DocumentOf(db);
}

UID AddLayer(IDocument* document, const std::string& name, bool visible, bool locked, UID uid) {
    IDataBase* db = DataBaseOf(document);
    if (!db) return kInvalidUID;
    uid = Make(db, kDocLayerBoss, uid);
    if (uid == kInvalidUID) return uid;
    auto layer = Get<IDocumentLayer>(db, uid, IID_IDOCUMENTLAYER);
    layer->SetName(name);
    layer->SetVisible(visible);
    layer->SetLocked(locked);
    auto list = OfDocument<ILayerList>(document, IID_ILAYERLIST);
    // The colour is the number of layers before this one is inserted: 0 for the first layer, 2 for
    // the third.
    layer->SetUIColor(static_cast<uint32_t>(list->GetCount()));
    list->InsertLayer(uid, -1);
    // Spreads made earlier get their pair for the new layer here. AddSpread does the reverse for
    // layers made earlier.
    for (UID spread : AllSpreads(document)) AddSpreadLayers(db, spread, uid);
    auto active = OfDocument<IActiveLayer>(document, IID_IACTIVELAYER);
    // The first layer becomes the active one, and later layers leave that choice alone.
    if (active && active->GetActiveLayerUID() == kInvalidUID) active->SetActiveLayerUID(uid);
    return uid;
}

UID AddSpread(IDocument* document, const SpreadSpec& params) {
    IDataBase* db = DataBaseOf(document);
    if (!db) return kInvalidUID;
    UID uid = Make(db, params.master ? kMasterSpreadBoss : kSpreadBoss, params.uid);
    if (uid == kInvalidUID) return uid;
    if (params.master) {
        Get<IMasterSpread>(db, uid, IID_IMASTERSPREAD)->SetMaster(params.masterName, params.basedOn);
        OfDocument<IMasterSpreadList>(document, IID_IMASTERSPREADLIST)->InsertMasterSpread(uid, params.index);
    } else {
        OfDocument<ISpreadList>(document, IID_ISPREADLIST)->InsertSpread(uid, params.index);
    }
    // A given transform also marks the spread as having its own, which makes StackSpreads leave it
    // in place.
    if (params.transform) {
        auto spread = Get<ITransform>(db, uid, IID_ITRANSFORM);
        spread->SetInnerToParentMatrix(*params.transform);
        detail::SetSpreadOwnTransform(spread.get(), true);
    }
    auto layers = OfDocument<ILayerList>(document, IID_ILAYERLIST);
    for (int32_t i = 0; layers && i < layers->GetCount(); ++i) AddSpreadLayers(db, uid, layers->GetNthLayerUID(i));
    auto current = OfDocument<ICurrentSpread>(document, IID_ICURRENTSPREAD);
    // The first ordinary spread becomes current. A master spread is never chosen here.
    if (current && current->GetCurrentSpreadUID() == kInvalidUID && !params.master) current->SetCurrentSpreadUID(uid);
    return uid;
}

// Adds a page at an index, either at a given position or directly to the right of the page before
// it. Without a valid spread nothing is created.
UID AddPage(IDocument* document, UID spreadUID, const PageSpec& params) {
    IDataBase* db = DataBaseOf(document);
    auto spread = Get<ISpread>(db, spreadUID, IID_ISPREAD);
    if (!spread) return kInvalidUID;
    UID uid = Make(db, kPageBoss, params.uid);
    if (uid == kInvalidUID) return uid;
    auto page = Get<IHierarchy>(db, uid, IID_IHIERARCHY);
    page->SetParent(spreadUID);
    detail::SetPageSize(page.get(), params.size);
    if (params.master != kInvalidUID) Get<IAppliedMaster>(db, uid, IID_IAPPLIEDMASTER)->SetMaster(params.master, params.masterPageIndex);
    Get<IPageLayoutPolicy>(db, uid, IID_IPAGELAYOUTPOLICY)->SetLayoutPolicy(params.layoutPolicy);
    int32_t count = spread->GetNumPages();
    // A negative index or one past the end means append: with two pages, -1 and 7 both become 2,
    // while 1 stays 1.
    int32_t index = params.index < 0 || params.index > count ? count : params.index;
    ZQPoint position{0, 0};
    if (params.position) {
        position = *params.position;
    } else if (index > 0) {
        auto before = Get<ITransform>(db, spread->GetNthPageUID(index - 1), IID_ITRANSFORM);
        InterfacePtr<IZQUnknown> beforePage(spread->QueryNthPage(index - 1));
        // A page before it at x = 600 with width 600 puts the new one at x = 1200. The vertical
        // position stays 0.
        position.x = before->GetInnerToParentMatrix().tx + detail::GetPageSize(beforePage.get()).x;
    }
    Get<ITransform>(db, uid, IID_ITRANSFORM)->SetInnerToParentMatrix(ZQMatrix::Translation(position.x, position.y));
    // Makes room by the new page's width. Putting a 400 wide page at index 1 between pages at 0
    // and 600 places it at 600 and moves the old one to 1000. A given position moves nothing.
    if (!params.position)
        for (int32_t i = index; i < count; ++i) {
            auto after = Get<ITransform>(db, spread->GetNthPageUID(i), IID_ITRANSFORM);
            ZQMatrix m = after->GetInnerToParentMatrix();
            m.tx += params.size.x;
            after->SetInnerToParentMatrix(m);
        }
    // Inserted last, because the loop above still addresses the later pages by their old indexes.
    spread->InsertPage(uid, index);
    return uid;
}

bool HasOwnTransform(IDataBase* database, UID spread) {
    auto s = Get<ISpread>(database, spread, IID_ISPREAD);
    return s && detail::SpreadHasOwnTransform(s.get());
}

// Builds the turn in the spread's inner coordinates, about the centre of its path bounds. No turn
// or no geometry gives a default matrix.
ZQMatrix SpreadTurnMatrix(IDataBase* database, UID spread, int32_t quarterTurns) {
    // Brings any count into 0 to 3, also negative ones, where % alone would stay negative: -1
    // becomes 3 and 5 becomes 1.
    const int32_t turns = ((quarterTurns % 4) + 4) % 4;
    auto geometry = Get<IGeometry>(database, spread, IID_IGEOMETRY);
    if (turns == 0 || !geometry) return {};
    // Counter-clockwise as seen on the y-down pasteboard: (1, 0) goes to (0, -1).
    constexpr ZQMatrix kTurns[4] = {{1, 0, 0, 1, 0, 0}, {0, -1, 1, 0, 0, 0}, {-1, 0, 0, -1, 0, 0}, {0, 1, -1, 0, 0, 0}};
    const ZQPoint c = geometry->GetPathBoundingBox().GetCenter();
    // Read from the left: centre to origin, turn, and back. With the centre at (300, 400) and one
    // turn, (600, 400) goes to (300, 0), then (0, -300), then (300, 100).
    return ZQMatrix::Translation(-c.x, -c.y) * kTurns[turns] * ZQMatrix::Translation(c.x, c.y);
}

// Lays the spreads below one another, centred on x = 0. Positions are computed once, so it has to
// run again after page sizes or turns change.
void StackSpreads(IDocument* document) {
    IDataBase* db = DataBaseOf(document);
    if (!db) return;
    auto stack = [&](const std::vector<UID>& spreads) {
        ZQReal cursor = 0;
        for (UID uid : spreads) {
            // A spread with its own transform is neither moved nor given room in the stack.
            if (HasOwnTransform(db, uid)) continue;
            auto geometry = Get<IGeometry>(db, uid, IID_IGEOMETRY);
            auto transform = Get<ITransform>(db, uid, IID_ITRANSFORM);
            if (!geometry || !transform) continue;
            auto rotation = Get<ISpreadViewRotation>(db, uid, IID_ISPREADVIEWROTATION);
            const ZQMatrix turn = SpreadTurnMatrix(db, uid, rotation ? rotation->GetQuarterTurns() : 0);
            // Measured after the turn, since a quarter turn swaps width and height and the spacing
            // must follow what is shown.
            ZQRect pages = geometry->GetPathBoundingBox(turn);
            // Bounds of 0 to 1200 across and 0 to 800 down give tx = -600 and ty = cursor. The
            // next spread then starts at cursor + 800 + kSpreadGap.
            ZQReal tx = -(pages.left + pages.right) / 2, ty = cursor - pages.top;
            transform->SetInnerToParentMatrix(turn * ZQMatrix::Translation(tx, ty));
            cursor = ty + pages.bottom + kSpreadGap;
        }
    };
    std::vector<UID> spreads, masters;
    if (auto list = OfDocument<ISpreadList>(document, IID_ISPREADLIST))
        for (int32_t i = 0; i < list->GetSpreadCount(); ++i) spreads.push_back(list->GetNthSpreadUID(i));
    if (auto list = OfDocument<IMasterSpreadList>(document, IID_IMASTERSPREADLIST))
        for (int32_t i = 0; i < list->GetMasterSpreadCount(); ++i) masters.push_back(list->GetNthMasterSpreadUID(i));
    // Each call starts its cursor at 0, so masters and ordinary spreads form separate stacks that
    // share the same coordinates.
    stack(spreads);
    stack(masters);
}

// Stores the view on the document's workspace object. The write is bracketed by Suspend and Resume
// but not followed by MarkSaved, so unsaved changes stay marked as such.
void RecordSavedWindowState(IDocument* document, ZQPoint scale, ZQPoint scroll, int32_t fitMode) {
    IDataBase* db = DataBaseOf(document);
    if (!db) return;
    auto state = Get<ISavedWindowState>(db, document->GetDocWorkSpace().GetUID(), IID_ISAVEDWINDOWSTATE);
    if (!state) return;
    Database::From(db)->Suspend();
    state->Set(scale, scroll, fitMode);
    Database::From(db)->Resume();
}

// The story has no frames yet. They are attached when AddItem makes a text item that names this
// UID.
UID AddStory(IDocument* document, const std::string& text, UID uid) {
    IDataBase* db = DataBaseOf(document);
    if (!db) return kInvalidUID;
    uid = Make(db, kTextStoryBoss, uid);
    if (uid != kInvalidUID) Get<ITextStory>(db, uid, IID_ITEXTSTORY)->SetText(text);
    return uid;
}

namespace {
struct KindClass {
    const char* kind;
    ClassID classID;
};
// Read in both directions by ClassOfKind and KindOfClass, so a kind added here is known to both.
// Names and classes should stay unique, as the first match wins.
constexpr KindClass kKinds[] = {
    {"rect", kRectangleItemBoss}, {"ellipse", kOvalItemBoss}, {"polygon", kPolygonItemBoss},
    {"path", kPathItemBoss},      {"group", kGroupItemBoss},  {"image", kImageFrameBoss},
    {"text", kTextFrameBoss},     {"guide", kGuideItemBoss},
};

// Makes an inner part of an item and links both ways: the child names its parent and the parent
// lists the child. The parent must already exist, as its hierarchy is used untested.
UID MakeChild(IDataBase* db, ClassID classID, UID parent, const ZQMatrix& transform) {
    UID uid = Make(db, classID, kInvalidUID);
    if (uid == kInvalidUID) return uid;
    Get<IHierarchy>(db, uid, IID_IHIERARCHY)->SetParent(parent);
    Get<IHierarchy>(db, parent, IID_IHIERARCHY)->AddChild(uid);
    Get<ITransform>(db, uid, IID_ITRANSFORM)->SetInnerToParentMatrix(transform);
    return uid;
}
} // namespace

// Matches the exact spelling, case included. An unknown kind gives class 0, which AddItem refuses.
ClassID ClassOfKind(const std::string& kind) {
    for (auto& k : kKinds)
        if (kind == k.kind) return k.classID;
    return ClassID{0};
}

std::string KindOfClass(ClassID classID) {
    for (auto& k : kKinds)
        if (classID == k.classID) return k.kind;
    return {};
}

UID SpreadLayerFor(IDocument* document, UID spread, UID documentLayer, bool guides) {
    auto s = Get<ISpread>(DataBaseOf(document), spread, IID_ISPREAD);
    return s ? s->GetSpreadLayerUID(documentLayer, guides) : kInvalidUID;
}

// The pixel limit comes from the current read limits, so an image above it is handled by the same
// check as an unreadable file.
bool ReadPNGSize(const std::string& path, int32_t* width, int32_t* height, std::string* reason) {
    return detail::CheckPNGFile(path, GetReadLimits().maxImagePixels, width, height, reason);
}

// Creates an item with its data, transform and outline, then the inner objects that images and
// text need. The checks on kind and parent come before anything is made, so a refused call leaves
// the document unchanged.
UID AddItem(IDocument* document, UID parent, const ItemSpec& params) {
    IDataBase* db = DataBaseOf(document);
    ClassID classID = ClassOfKind(params.kind);
    auto parentHierarchy = Get<IHierarchy>(db, parent, IID_IHIERARCHY);
    if (!db || classID == ClassID{0} || !parentHierarchy) return kInvalidUID;
    bool underLayer = static_cast<bool>(Get<ISpreadLayer>(db, parent, IID_ISPREADLAYER));
    // Items may sit directly in a spread layer or in a group. Any other parent is refused.
    if (!underLayer && db->GetClass(parent) != kGroupItemBoss) return kInvalidUID;
    UID uid = Make(db, classID, params.uid);
    if (uid == kInvalidUID) return uid;
    auto data = Get<IPageItemData>(db, uid, IID_IPAGEITEMDATA);
    data->SetKind(params.kind);
    data->SetFillColor(params.fill);
    data->SetStroke(params.stroke, params.strokeWeight);
    data->SetLocked(params.locked);
    data->SetVisible(params.visible);
    for (auto& trait : params.traits) data->SetTrait(trait, 1);
    Get<ITransform>(db, uid, IID_ITRANSFORM)->SetInnerToParentMatrix(params.transform);
    Get<IHierarchy>(db, uid, IID_IHIERARCHY)->SetParent(parent);
    parentHierarchy->AddChild(uid);

    // The second argument holds one flag per path, 0 for closed and 1 for open, the reverse of
    // params.closed. Kinds without points of their own get a rectangle from their bounds.
    if (auto path = Get<IPathGeometry>(db, uid, IID_IPATHGEOMETRY)) {
        if (params.kind == "ellipse") path->SetPaths({detail::EllipsePath(params.bounds)}, {0});
        else if (params.kind == "polygon" || params.kind == "path")
            path->SetPaths({params.points}, {static_cast<bool16>(params.closed ? 0 : 1)});
        else path->SetPaths({detail::RectanglePath(params.bounds)}, {0});
    }
    if (params.kind == "guide") {
        auto guide = Get<IGuideData>(db, uid, IID_IGUIDEDATA);
        guide->Set(params.horizontal, params.position);
        guide->SetOwnerPage(params.ownerPage);
        guide->SetViewThreshold(params.viewThreshold);
        guide->SetColor(params.guideColor);
    }
    if (params.kind == "image") {
        // The image is a child whose origin is the top left corner of the frame's bounds.
        UID image = MakeChild(db, kImageItemBoss, uid, ZQMatrix::Translation(params.bounds.left, params.bounds.top));
        std::filesystem::path link(params.image);
        // A relative link is resolved against the document's folder, just for reading the file:
        // for a document in /work/a, img/p.png is read from /work/a/img/p.png. SetLink below still
        // stores the link as given. An unsaved document has no folder, so the path is used
        // unresolved.
        if (link.is_relative() && !document->GetFilePath().empty())
            link = std::filesystem::path(document->GetFilePath()).parent_path() / link;
        int32_t width = 0, height = 0;
        std::string problem;
        bool found = ReadPNGSize(link.string(), &width, &height, &problem);
        // Clears a size the reader may have filled in before it failed, so a missing image is
        // stored as 0 by 0.
        if (!found) width = height = 0;
        if (params.imageProblem) *params.imageProblem = found ? std::string() : problem;
        if (image != kInvalidUID)
            Get<IPlacedImage>(db, image, IID_IPLACEDIMAGE)->SetLink(params.image, width, height, found);
    }
    if (params.kind == "text") {
        // The text frame holds one multi-column item, which names the story and holds one frame
        // per column. If that item cannot be made, the bare text frame stays and its UID is
        // returned.
        UID columns = MakeChild(db, kMultiColumnItemBoss, uid, ZQMatrix{});
        if (columns == kInvalidUID) return uid;
        auto mc = Get<IMultiColumnTextFrame>(db, columns, IID_IMULTICOLUMNTEXTFRAME);
        mc->SetColumns(params.columns, params.gutter);
        mc->SetStoryUID(params.story);
        std::vector<UID> frames;
        for (int32_t i = 0; i < params.columns; ++i) frames.push_back(MakeChild(db, kColumnFrameBoss, columns, ZQMatrix{}));
        if (auto story = Get<IFrameList>(db, params.story, IID_IFRAMELIST)) {
            std::vector<UID> all;
            // The present frames are read first because SetFrames receives the whole list. New
            // columns go at the end: a story with frames a and b and two new columns becomes a, b,
            // c1, c2, so its text runs on into this item.
            for (int32_t i = 0; i < story->GetFrameCount(); ++i) all.push_back(story->GetNthFrameUID(i));
            all.insert(all.end(), frames.begin(), frames.end());
            story->SetFrames(all);
        }
    }
    return uid;
}

} // namespace qvh::model
