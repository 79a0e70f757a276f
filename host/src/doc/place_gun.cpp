// The place gun, its utility, the placing interface of loaded items and of
// frames, the place command and the place-gun tool (doc/place_gun.h).
#include "doc/place_gun.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

#include "../files/png_file.h"
#include "../files/regular_file.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "files/document_file.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "runtime/message_text.h"
#include "widgets/tools.h"

namespace {

using namespace qvh::detail;

// Host-chosen implementation IDs.
constexpr ImplementationID kPlaceGunImpl{0xF0F800};
constexpr ImplementationID kPlaceGunUtilsImpl{0xF0F801};
// Shared by graphic and text frames: Contribute adds it to both bosses, and GetKind tells them
// apart at run time.
constexpr ImplementationID kFramePlaceBehaviorImpl{0xF0F802};
constexpr ImplementationID kPlaceItemCmdImpl{0xF0F803};
constexpr ImplementationID kPlaceItemCmdDataImpl{0xF0F804};
constexpr ImplementationID kPlaceGunToolImpl{0xF0F805};

// The gun's names for its items lie far above any database's UIDs, so that
// one is never taken for a page item.
std::atomic<uint32_t> gNextItemUID{0x7F000000};

// Null for a null database. The callers put the result straight into an InterfacePtr, which holds
// the reference.
IDocument* DocumentOf(IDataBase* db) {
    return db ? static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)) : nullptr;
}

// The gun is an interface added to the document boss, so each document has its own. Null when the
// database is null or has no document at its root.
IPlaceGun* QueryGun(IDataBase* db) {
    InterfacePtr<IDocument> doc(DocumentOf(db));
    return doc ? static_cast<IPlaceGun*>(doc->QueryInterface(IID_IPLACEGUN)) : nullptr;
}

// Decides whether a file that is not a picture may be loaded as text. Walks from lead byte to lead
// byte; an empty string passes.
bool IsUTF8Text(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // A zero byte is legal UTF-8, but it is refused here so that binary data made of low bytes
        // does not pass for text.
        if (c == 0) return false;
        // The high bits of the lead byte give the number of bytes to follow: 0xC3 >> 5 is 0x6, so
        // one; 0xE2 >> 4 is 0xE, so two; 0xF0 >> 3 is 0x1E, so three. A stray continuation byte
        // such as 0x80 matches none and gives -1.
        int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // 0xC0 and 0xC1 could only spell ASCII in two bytes, and lead bytes above 0xF4 lie past
        // the last Unicode code point.
        if (more < 0 || (c >= 0xC0 && c < 0xC2) || c > 0xF4) return false;
        // A sequence cut off by the end of the text is refused before its bytes are indexed: with
        // 3 bytes, a two-byte lead at index 2 gives 2 + 1 >= 3.
        if (i + static_cast<size_t>(more) >= bytes.size() && more > 0) return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

// Does nothing where there is no toolbox.
void ActivateTool(ClassID tool) {
    Utils<IToolboxUtils> toolbox;
    if (toolbox) toolbox->SetActiveTool(tool);
}

// The tool that was active before the place-gun tool comes back.
void LeavePlaceGunTool() {
    Utils<IToolboxUtils> toolbox;
    if (!toolbox) return;
    InterfacePtr<ITool> active(toolbox->QueryActiveTool(kMainToolType));
    // If another tool has been chosen meanwhile, it is left alone; emptying the gun must not take
    // it away.
    if (!active || ::GetClass(active.get()) != kPlaceGunToolBoss) return;
    InterfacePtr<ITool> previous(toolbox->QueryPreviousTool(kMainToolType));
    // A previous tool that is the place-gun tool itself does not count, since going back to it
    // would keep that tool active with nothing loaded.
    const ClassID back = previous && ::GetClass(previous.get()) != kPlaceGunToolBoss ? ::GetClass(previous.get())
                                                                                   : kMainToolType;
    toolbox->SetActiveTool(back);
}

// A queue of loaded files whose front is the current item. Placing an item does not remove it;
// that takes a separate call to Advance.
class PlaceGun final : public CZQUnknown<IPlaceGun>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    UID GetFirstPlaceItem() const override { return fItems.empty() ? kInvalidUID : fItems.front().uid; }
    bool16 IsLoaded() const override { return fItems.empty() ? 0 : 1; }
    int32 CountItems() const override { return static_cast<int32>(fItems.size()); }
    // Refers to the gun's own vector: Append, Advance and Clear change what the caller sees and
    // may invalidate references to its elements.
    const std::vector<PlaceGunItem>& GetItems() const override { return fItems; }
    // The pointer leads into the gun's vector and holds until the next Append, Advance or Clear.
    // Whoever needs the item longer copies it, as LoadedItemBehavior and the command data do.
    const PlaceGunItem* FindItem(UID uid) const override {
        for (const auto& item : fItems)
            if (item.uid == uid) return &item;
        return nullptr;
    }
    IPlaceBehavior* QueryPlaceBehavior(UID uid) override;
    void Append(const std::vector<PlaceGunItem>& items) override {
        // Taken by value so that the copy can be given its UID; the caller's items keep theirs.
        for (PlaceGunItem item : items) {
            // The counter is shared by the guns of all documents, so an item of one gun is not
            // found by its UID in another.
            item.uid = UID{gNextItemUID++};
            fItems.push_back(std::move(item));
        }
    }
    // Drops the front item, or with toEnd moves it behind the others, and returns how many remain.
    // From A, B, C the plain call leaves B, C and returns 2; with toEnd it leaves B, C, A and
    // returns 3. A moved item keeps its UID.
    int32 Advance(bool16 toEnd) override {
        if (fItems.empty()) return 0;
        // Moved out before the erase, which destroys the front element.
        PlaceGunItem front = std::move(fItems.front());
        fItems.erase(fItems.begin());
        if (toEnd) fItems.push_back(std::move(front));
        return CountItems();
    }
    void Clear() override { fItems.clear(); }

private:
    std::vector<PlaceGunItem> fItems;
};

// The placing interface of one loaded item: a counted object of its own,
// which keeps a copy of the item (the gun may move on while it is held).
class LoadedItemBehavior final : public IPlaceBehavior, public qvh::HostAllocated {
public:
    explicit LoadedItemBehavior(PlaceGunItem item) : fItem(std::move(item)) {}
    IZQUnknown* QueryInterface(ZQIID id) override {
        // The object belongs to no boss, so it answers for itself and knows just these two
        // interfaces.
        if (id != IID_IZQUNKNOWN && id != IID_IPLACEBEHAVIOR) return nullptr;
        AddRef();
        return this;
    }
    uint32_t AddRef() override { return ++fCount; }
    uint32_t Release() override {
        // The new count is kept in a local because the member is gone once the object has deleted
        // itself.
        const uint32_t left = --fCount;
        if (left == 0) delete this;
        return left;
    }

    // Turns the press or drag into a rectangle and runs the place command with it. Returns the
    // command's item list, or an empty list when there is no point, no parent database or the
    // command fails. The gun is left as it is; advancing it is up to the caller.
    UIDList ProcessPlace(IPlaceBehavior* target, const UIDRef& parent, const std::vector<ZQPoint>& points, int32, int32,
                         const UIDRef&, int32* placeResult, bool16) override {
        if (placeResult) *placeResult = 0;
        if (points.empty() || !parent.GetDataBase()) return UIDList();
        const ZQPoint a = points.front(), b = points.size() > 1 ? points[1] : points.front();
        // The two points may come in any order: a drag from (50, 80) to (10, 20) gives left 10,
        // top 20, right 50, bottom 80. Points after the second are ignored.
        ZQRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        const bool click = std::abs(a.x - b.x) < 1e-8 && std::abs(a.y - b.y) < 1e-8;
        if (click) {
            // A click carries no size, so a picture gets one unit per pixel: a 300 by 200 picture
            // clicked at (100, 50) takes the rectangle 100, 50, 400, 250. Text takes the fixed
            // frame size.
            const ZQPoint size = fItem.kind == kPlaceKindPicture
                                     ? ZQPoint{static_cast<ZQReal>(fItem.pixelWidth), static_cast<ZQReal>(fItem.pixelHeight)}
                                     : kPlacedTextFrameSize;
            rect = ZQRect{a.x, a.y, a.x + size.x, a.y + size.y};
        }
        // An empty graphic frame under the pointer takes a picture.
        UIDRef frame = UIDRef::gNull;
        InterfacePtr<IHierarchy> targetTree(target, IID_IHIERARCHY);
        if (target && targetTree && fItem.kind == kPlaceKindPicture && target->GetKind() == kPlaceKindGraphicFrame &&
            targetTree->GetChildCount() == 0)
            frame = ::GetUIDRef(targetTree.get());
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPlaceItemCmdBoss));
        InterfacePtr<IPlaceItemCmdData> data(command.get(), IID_IPLACEITEMCMDDATA);
        if (!command || !data) return UIDList();
        data->Set(fItem, parent, rect, frame);
        if (CmdUtils::ProcessCommand(command.get()) != kSuccess) return UIDList();
        // The list is copied into the return value before the InterfacePtr lets go of the command
        // that owns it.
        return *command->GetItemList();
    }
    bool16 TakesContent() const override { return 0; }
    int32 GetKind() const override { return fItem.kind; }
    int32 AcceptsContent(IHierarchy*, const UIDRef&) override { return 1; }
    // A loaded item is content, not a container, so there is nothing to fill; frames do this in
    // FramePlaceBehavior.
    UID Fill(const UIDRef&, const UIDRef&, bool16, int32* placeResult, bool16) override {
        if (placeResult) *placeResult = 0;
        return kInvalidUID;
    }

private:
    PlaceGunItem fItem;
    // Starts at one: that reference belongs to whoever asked QueryPlaceBehavior for the object.
    std::atomic<uint32_t> fCount{1};
};

// Defined down here because it needs the complete LoadedItemBehavior. The caller must release the
// result; it is null for a UID the gun does not hold.
IPlaceBehavior* PlaceGun::QueryPlaceBehavior(UID uid) {
    const PlaceGunItem* item = FindItem(uid);
    return item ? new LoadedItemBehavior(*item) : nullptr;
}

class PlaceGunUtils final : public CZQUnknown<IPlaceGunUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 AdvanceGun(IPlaceGun* gun, bool16 alternate) override { return Advance(gun, alternate); }
    int32 AdvanceGunText(IPlaceGun* gun, bool16 alternate) override { return Advance(gun, alternate); }

private:
    // Both public calls end here. With alternate the item goes to the back, so a loaded gun never
    // reaches zero and the tool stays active; without it, using up the last item gives the earlier
    // tool back.
    static int32 Advance(IPlaceGun* gun, bool16 alternate) {
        if (!gun) return 0;
        const int32 left = gun->Advance(alternate);
        if (left == 0) LeavePlaceGunTool();
        return left;
    }
};

// The placing interface of graphic and text frames: they take content.
class FramePlaceBehavior final : public CZQUnknown<IPlaceBehavior>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    UIDList ProcessPlace(IPlaceBehavior*, const UIDRef&, const std::vector<ZQPoint>&, int32, int32, const UIDRef&,
                         int32* placeResult, bool16) override {
        // A frame is no loaded item: it places nothing of its own.
        if (placeResult) *placeResult = 0;
        return UIDList();
    }
    bool16 TakesContent() const override { return 1; }
    int32 GetKind() const override {
        InterfacePtr<IPageItemData> data(fBoss, IID_IPAGEITEMDATA);
        const std::string kind = data ? data->GetKind() : std::string();
        // These are the same kind names that PlaceItemCmd gives to new items. Anything else
        // becomes kPlaceKindOther, which Fill refuses.
        return kind == "image" ? kPlaceKindGraphicFrame : kind == "text" ? kPlaceKindTextFrame : kPlaceKindOther;
    }
    int32 AcceptsContent(IHierarchy*, const UIDRef&) override {
        InterfacePtr<IPageItemData> data(fBoss, IID_IPAGEITEMDATA);
        // Zero means the frame accepts content. A locked frame, or one without item data, answers
        // 1, as a loaded item does.
        return data && !data->IsLocked() ? 0 : 1;
    }
    // Puts a loaded item into an existing frame and returns the frame's UID, or kInvalidUID when
    // nothing was placed. The item stays in the gun.
    UID Fill(const UIDRef& item, const UIDRef& target, bool16, int32* placeResult, bool16) override {
        if (placeResult) *placeResult = 0;
        const UIDRef self = target.GetDataBase() ? target : ::GetUIDRef(this);
        // The gun is looked up through the frame's database, so the item must be loaded in the
        // same document as the frame.
        InterfacePtr<IPlaceGun> gun(QueryGun(self.GetDataBase()));
        const PlaceGunItem* loaded = gun ? gun->FindItem(item.GetUID()) : nullptr;
        if (!loaded) return kInvalidUID;
        const int32 kind = GetKind();
        // Pictures go into graphic frames and text into text frames; a mixed pair is refused
        // before any command is made.
        const bool fits = (kind == kPlaceKindGraphicFrame && loaded->kind == kPlaceKindPicture) ||
                          (kind == kPlaceKindTextFrame && loaded->kind == kPlaceKindText);
        if (!fits) return kInvalidUID;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPlaceItemCmdBoss));
        InterfacePtr<IPlaceItemCmdData> data(command.get(), IID_IPLACEITEMCMDDATA);
        if (!command || !data) return kInvalidUID;
        // Parent and rectangle stay empty because a command with a frame does not use them. Set
        // copies the item, so the command does not depend on the pointer into the gun.
        data->Set(*loaded, UIDRef::gNull, ZQRect{}, self);
        if (CmdUtils::ProcessCommand(command.get()) != kSuccess) return kInvalidUID;
        return self.GetUID();
    }
};

// Carries one of two requests: with a frame the command fills it; without one it makes a new item
// under the parent in the rectangle.
class PlaceItemCmdData final : public CZQUnknown<IPlaceItemCmdData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const PlaceGunItem& item, const UIDRef& parent, const ZQRect& rect, const UIDRef& frame) override {
        fItem = item;
        fParent = parent;
        fRect = rect;
        fFrame = frame;
    }
    const PlaceGunItem& GetItem() const override { return fItem; }
    UIDRef GetParent() const override { return fParent; }
    ZQRect GetRect() const override { return fRect; }
    UIDRef GetFrame() const override { return fFrame; }

private:
    PlaceGunItem fItem;
    UIDRef fParent = UIDRef::gNull, fFrame = UIDRef::gNull;
    ZQRect fRect{};
};

class PlaceItemCmd final : public Command {
public:
    using Command::Command;
    // Asks for the frame before the parent, in the same order as Do, so that the database named
    // here is the one Do changes.
    IDataBase* GetTargetDataBase() const override {
        InterfacePtr<IPlaceItemCmdData> data(fBoss, IID_IPLACEITEMCMDDATA);
        if (data && data->GetFrame().GetDataBase()) return data->GetFrame().GetDataBase();
        if (data && data->GetParent().GetDataBase()) return data->GetParent().GetDataBase();
        return Command::GetTargetDataBase();
    }

protected:
    // Each failure records the global error and returns at once, before the item list is set.
    void Do() override {
        InterfacePtr<IPlaceItemCmdData> data(this, IID_IPLACEITEMCMDDATA);
        if (!data) return Fail("no data");
        const PlaceGunItem& item = data->GetItem();
        const UIDRef frame = data->GetFrame();
        // A frame wins over parent and rectangle, which are then ignored.
        if (frame.GetDataBase()) return FillFrame(frame, item);
        IDataBase* db = data->GetParent().GetDataBase();
        InterfacePtr<IDocument> doc(DocumentOf(db));
        if (!doc) return Fail("the parent is not in a document");
        qvh::model::ItemSpec spec;
        spec.bounds = data->GetRect();
        if (item.kind == kPlaceKindPicture) {
            spec.kind = "image";
            spec.image = item.path;
        } else {
            spec.kind = "text";
            // The story has to exist before the frame, since the spec that AddItem receives refers
            // to it. The text is the one read at loading; the file is not opened again.
            spec.story = qvh::model::AddStory(doc.get(), item.text);
        }
        // The file is read again as it is placed: a picture that has gone or
        // changed since it was loaded is not placed as a missing link.
        std::string problem;
        // Set for pictures only; for text the string stays empty and the check below lets it pass.
        if (item.kind == kPlaceKindPicture) spec.imageProblem = &problem;
        const UID uid = qvh::model::AddItem(doc.get(), data->GetParent().GetUID(), spec);
        if (uid == kInvalidUID) return Fail("the host could not make the frame");
        if (!problem.empty()) return Fail(item.name + ": " + problem);
        SetItemList(UIDList(db, uid));
        fAdded = true;
    }
    void DoNotify() override {
        SetCommandState(kDone);
        // A new item changes the hierarchy, while a filled frame changes only its look. The second
        // notice uses the protocol's own number as its message.
        if (fAdded) qvh::TellPageItemChange(this, kItemsAddedMsg, kPageItemHierarchyProtocol);
        else qvh::TellPageItemChange(this, ClassID{kPageItemGraphicsProtocol.Get()}, kPageItemGraphicsProtocol);
    }
    std::string CreateName() override { return "Place"; }

private:
    // Records the error and nothing more; leaving the method is up to the caller, hence the
    // "return Fail(...)" form.
    static void Fail(const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Place: " + why); }

    // Replaces what the frame's first child holds. Every check comes before the change, so a
    // failure leaves the old picture or text in place.
    void FillFrame(const UIDRef& frame, const PlaceGunItem& item) {
        IDataBase* db = frame.GetDataBase();
        InterfacePtr<IHierarchy> tree(static_cast<IHierarchy*>(db->Instantiate(frame.GetUID(), IID_IHIERARCHY)));
        const UID child = tree && tree->GetChildCount() > 0 ? tree->GetChildUID(0) : kInvalidUID;
        if (item.kind == kPlaceKindPicture) {
            InterfacePtr<IPlacedImage> image(static_cast<IPlacedImage*>(db->Instantiate(child, IID_IPLACEDIMAGE)));
            if (!image) return Fail("the frame holds no picture to replace");
            int32_t width = 0, height = 0;
            std::string problem;
            // The size is read from the file now, not taken from the loaded item, so that the link
            // matches the file as it stands.
            if (!qvh::model::ReadPNGSize(item.path, &width, &height, &problem)) return Fail(item.name + ": " + problem);
            image->SetLink(item.path, width, height, 1);
        } else {
            InterfacePtr<IMultiColumnTextFrame> columns(
                static_cast<IMultiColumnTextFrame*>(db->Instantiate(child, IID_IMULTICOLUMNTEXTFRAME)));
            // The text is reached in two steps: the frame's child knows the UID of its story, and
            // the story lives under that UID in the same database.
            InterfacePtr<ITextStory> story(
                columns ? static_cast<ITextStory*>(db->Instantiate(columns->GetStoryUID(), IID_ITEXTSTORY)) : nullptr);
            if (!story) return Fail("the frame holds no story");
            story->SetText(item.text);
        }
        // Lists the frame, not the child whose content changed.
        SetItemList(UIDList(db, frame.GetUID()));
    }

    // Tells DoNotify whether Do made a new item or filled an existing frame.
    bool fAdded = false;
};

// Adds no behaviour to CTool; its boss class is what marks the gun as in use, and
// LeavePlaceGunTool compares against it.
class PlaceGunTool final : public CTool {
public:
    explicit PlaceGunTool(IZQUnknown* boss) : CTool(boss, kToolKindPlain, 1) {}
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<PlaceGun>(kPlaceGunImpl);
    RegisterHostImplementation<PlaceGunUtils>(kPlaceGunUtilsImpl);
    RegisterHostImplementation<FramePlaceBehavior>(kFramePlaceBehaviorImpl);
    RegisterHostImplementation<PlaceItemCmd>(kPlaceItemCmdImpl);
    RegisterHostImplementation<PlaceItemCmdData>(kPlaceItemCmdDataImpl);
    RegisterHostImplementation<PlaceGunTool>(kPlaceGunToolImpl);
    // On the document boss, which is where QueryGun and LoadPlaceGun ask for it.
    all.addIns.push_back({kDocBoss, {{IID_IPLACEGUN, kPlaceGunImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_IPLACEGUNUTILS, kPlaceGunUtilsImpl}}});
    all.addIns.push_back({kImageFrameBoss, {{IID_IPLACEBEHAVIOR, kFramePlaceBehaviorImpl}}});
    all.addIns.push_back({kTextFrameBoss, {{IID_IPLACEBEHAVIOR, kFramePlaceBehaviorImpl}}});
    all.bosses.push_back({kPlaceItemCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kPlaceItemCmdImpl}, {IID_IPLACEITEMCMDDATA, kPlaceItemCmdDataImpl}},
                          "PlaceItemCmd"});
    all.bosses.push_back({kPlaceGunToolBoss, std::nullopt, {{IID_ITOOL, kPlaceGunToolImpl}}, "PlaceGunTool"});
}
HostBossContributorRegistrar gPlaceGun(&Contribute);

} // namespace

namespace qvh {

// Judges a file by its content, not its extension: a picture if it begins with the PNG signature,
// otherwise text if it is valid as such. The item is written on success only and the reason on
// failure only; either pointer may be null.
bool ReadPlaceableFile(const std::string& path, PlaceGunItem* item, std::string* reason) {
    std::string why;
    size_t size = 0;
    const int fd = detail::OpenRegularFile(path, &why, &size);
    if (fd < 0) {
        if (reason) *reason = why;
        return false;
    }
    unsigned char head[8] = {};
    // A file shorter than the signature, or a failed read, gives a count other than 8 and goes on
    // to the text branch.
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    // Tested after the descriptor is closed, so this return does not leak it. The shift turns
    // bytes into whole megabytes: 5242880 >> 20 is 5.
    if (size > kMaxPlacedFileBytes) {
        if (reason) *reason = "the file is larger than " + std::to_string(kMaxPlacedFileBytes >> 20) + " MB";
        return false;
    }
    std::error_code ec;
    // A picture is opened again when it is placed, by which time a relative path could mean
    // another file if the working directory has changed.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    PlaceGunItem loaded;
    // Normalising works on the text of the path alone: /a/b/../c.png becomes /a/c.png without
    // following links. If no absolute path can be made, the path is kept as given.
    loaded.path = ec ? path : absolute.lexically_normal().string();
    loaded.name = std::filesystem::path(path).filename().string();
    static const unsigned char kPNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got == 8 && std::memcmp(head, kPNG, 8) == 0) {
        int32_t width = 0, height = 0;
        // A file with the signature that fails this check is refused outright; it is not tried as
        // text.
        if (!detail::CheckPNGFile(path, GetReadLimits().maxImagePixels, &width, &height, &why)) {
            if (reason) *reason = why;
            return false;
        }
        loaded.kind = kPlaceKindPicture;
        loaded.pixelWidth = width;
        loaded.pixelHeight = height;
    } else {
        std::string text;
        if (!detail::ReadRegularFile(path, kMaxPlacedFileBytes, &text, &why)) {
            if (reason) *reason = why;
            return false;
        }
        if (!IsUTF8Text(text)) {
            if (reason) *reason = "it is neither a PNG picture nor UTF-8 text";
            return false;
        }
        loaded.kind = kPlaceKindText;
        // Text is kept whole in the item, whereas a picture keeps just its path and size.
        loaded.text = std::move(text);
    }
    if (item) *item = std::move(loaded);
    return true;
}

// Reads the files in the order given and appends the good ones behind whatever the gun already
// holds. One bad file does not stop the rest; it is listed in refused with its reason.
PlaceGunLoad LoadPlaceGun(IDocument* document, const std::vector<std::string>& paths) {
    PlaceGunLoad result;
    InterfacePtr<IPlaceGun> gun(document ? static_cast<IPlaceGun*>(document->QueryInterface(IID_IPLACEGUN)) : nullptr);
    std::vector<PlaceGunItem> items;
    for (const std::string& path : paths) {
        PlaceGunItem item;
        std::string reason;
        if (ReadPlaceableFile(path, &item, &reason)) items.push_back(std::move(item));
        else result.refused.emplace_back(path, reason);
    }
    if (!gun) {
        // Without a gun nothing can be loaded, so the files that read well are reported as refused
        // too.
        for (const auto& item : items) result.refused.emplace_back(item.path, "the document has no place gun");
        return result;
    }
    gun->Append(items);
    result.loaded = static_cast<int32>(items.size());
    // When every file was refused the active tool stays as it was.
    if (result.loaded > 0) ActivateTool(kPlaceGunToolBoss);
    return result;
}

std::string DescribePlaceGunLoad(IDocument* document, const PlaceGunLoad& load) {
    InterfacePtr<IPlaceGun> gun(document ? static_cast<IPlaceGun*>(document->QueryInterface(IID_IPLACEGUN)) : nullptr);
    // Counts what the gun holds now, including items from earlier loads, so it can be higher than
    // load.loaded.
    const int32 count = gun ? gun->CountItems() : 0;
    std::string text = std::to_string(count) + (count == 1 ? " item" : " items");
    // The count guards front(), which needs a non-empty list. With two items and one refusal the
    // text reads like "2 items, current a.png; refused b.bin: reason".
    if (count > 0) text += ", current " + EscapeForMessage(gun->GetItems().front().name, 4096);
    for (const auto& [file, why] : load.refused) text += "; refused " + EscapeForMessage(file, 4096) + ": " + why;
    return text;
}

} // namespace qvh
