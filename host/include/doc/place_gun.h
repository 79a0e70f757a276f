#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The place gun: what a document holds loaded for placing, and how loaded
// items become page items.
//
// - Every document has one gun (IPlaceGun on the document boss): an ordered
//   list of items loaded from files, the first of them the current one, the
//   one the next placement places. Loading is no edit of the document: it
//   records no undo step and leaves the document's modified state alone.
// - Loading (LoadPlaceGun) follows the rules of every file the host reads:
//   regular files only (a folder, a named pipe, a device or a link that
//   leads nowhere is refused before a byte is read), at most
//   kMaxPlacedFileBytes, a PNG checked whole (checksums, all its data, at
//   most the host's pixel limit), anything else taken as text only when it is
//   UTF-8 without NUL bytes. A refused file is named with the reason and not
//   loaded; the others load. Loading something makes the place-gun tool
//   active; once the gun is empty the tool that was active before comes back.
// - The gun's items and the frames that take content carry the placing
//   interface (IPlaceBehavior): an item places itself into a new frame
//   or into a target, a frame takes an item's content (fill). Each placement
//   is a command (kPlaceItemCmdBoss, "Place"), recorded like any other.
// - The place-gun utility (IPlaceGunUtils, on the utilities boss)
//   moves the gun past its current item.
// - Main thread only.
#include <string>
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDocument;
class IHierarchy;

constexpr ZQIID IID_IPLACEGUN{29442};
constexpr ZQIID IID_IPLACEGUNUTILS{29462};
constexpr ZQIID IID_IPLACEBEHAVIOR{11294};
constexpr ZQIID IID_IPLACEITEMCMDDATA{29982};
// The place command: makes the frame of a loaded item (its data IID_IPLACEITEMCMDDATA).
constexpr ClassID kPlaceItemCmdBoss{1747};
// Host-chosen: the place-gun tool (the layout registers its tracker for
// presses with it).
constexpr ClassID kPlaceGunToolBoss{0xF0F800};

// File > Place...: loads the files the user chooses into the front
// document's gun. Headless, the files are the values a played menu line
// gives (menu File "Place..." FILE...); without any, the choice is
// cancelled. Enabled while a layout window is in front.
constexpr ActionID kPlaceFileAction{0xF11020};
constexpr ClassID kPlaceFileActionComponentBoss{0xF11021};

// The largest file the gun loads.
constexpr size_t kMaxPlacedFileBytes = size_t{64} << 20;
// The size of a new text frame placed with a click (a picture's frame has
// the picture's own size, a pixel a point).
constexpr ZQPoint kPlacedTextFrameSize{240, 120};

// What IPlaceBehavior::GetKind answers.
enum PlaceKind : int32 {
    kPlaceKindOther = 0,         // takes no content
    kPlaceKindGraphicFrame = 1,  // a graphic frame (holds a picture)
    kPlaceKindPicture = 2,       // a loaded picture
    kPlaceKindText = 3,          // loaded text
    kPlaceKindTextFrame = 4,     // a text frame (holds a story)
};

// IID_IPLACEBEHAVIOR: placing. A loaded item is the source of a placement; a frame under
// the pointer may be its target.
class IPlaceBehavior : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPLACEBEHAVIOR;
    // Places the item (a loaded one) under `parent`: into `target` when
    // given and it takes the item (a graphic frame without a picture takes a
    // picture), else into a new frame: for a click (two equal points) at
    // its natural size with its top left at the point, for a drag over the
    // rectangle of the two points (parent coordinates). `placeResult` is set
    // to 0. Answers the items made or filled (the frame first); empty when
    // nothing was placed (the global error then says why).
    virtual UIDList ProcessPlace(IPlaceBehavior* target, const UIDRef& parent, const std::vector<ZQPoint>& points,
                                 int32 modifiers, int32 beginModifiers, const UIDRef& spread, int32* placeResult,
                                 bool16 modeFlag) = 0;
    // Whether the object takes loaded content (graphic and text frames).
    virtual bool16 TakesContent() const = 0;
    // What it is (PlaceKind).
    virtual int32 GetKind() const = 0;
    // 0 when the frame accepts content placed into it at `hierarchy` on
    // `spread`; non-zero when it does not (a locked frame).
    virtual int32 AcceptsContent(IHierarchy* hierarchy, const UIDRef& spread) = 0;
    // A frame takes the content of the loaded item `item` (its database
    // the frame's, its UID the gun's), in place of what it holds; `target`
    // names the frame itself (nil: this one). Answers the frame's UID, 0 when
    // it cannot take it (a picture into a text frame).
    virtual UID Fill(const UIDRef& item, const UIDRef& target, bool16 flag, int32* placeResult, bool16 modeFlag) = 0;
};

// One loaded item.
struct PlaceGunItem {
    UID uid{0};                // the gun's name for it (never a page item's)
    std::string path;          // the file it came from (absolute)
    std::string name;          // the file's name
    int32 kind = kPlaceKindPicture;
    int32 pixelWidth = 0, pixelHeight = 0;  // pictures
    std::string text;                       // text
};

// IID_IPLACEGUN on the document boss.
class IPlaceGun : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPLACEGUN;
    // The current item's UID, kInvalidUID when the gun is empty.
    virtual UID GetFirstPlaceItem() const = 0;
    // Whether the gun holds anything.
    virtual bool16 IsLoaded() const = 0;
    // How many items it holds.
    virtual int32 CountItems() const = 0;
    // The items, the current one first.
    virtual const std::vector<PlaceGunItem>& GetItems() const = 0;
    // The item of `uid`; nil when the gun does not hold it.
    virtual const PlaceGunItem* FindItem(UID uid) const = 0;
    // The placing interface of the item `uid`, with a reference; nil
    // when the gun does not hold it.
    virtual IPlaceBehavior* QueryPlaceBehavior(UID uid) = 0;
    // Appends items (LoadPlaceGun checks the files first).
    virtual void Append(const std::vector<PlaceGunItem>& items) = 0;
    // Takes the current item out, or (`toEnd`) puts it last; answers the
    // count left.
    virtual int32 Advance(bool16 toEnd) = 0;
    virtual void Clear() = 0;
};

// IID_IPLACEGUNUTILS on the utilities boss: moves a gun past its current item. The
// first operation is for pictures, the second for text (a story placed
// whole); `alternate` keeps the item, putting it last. Each answers the
// count of items left. When the gun becomes empty the place-gun tool gives
// way to the tool that was active before it.
class IPlaceGunUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPLACEGUNUTILS;
    virtual int32 AdvanceGun(IPlaceGun* gun, bool16 alternate) = 0;
    virtual int32 AdvanceGunText(IPlaceGun* gun, bool16 alternate) = 0;
};

// IID_IPLACEITEMCMDDATA on the place command: the loaded item and where it goes.
class IPlaceItemCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPLACEITEMCMDDATA;
    // `frame`: the frame to fill (its picture replaced or given), or a null
    // reference for a new frame over `rect` (parent coordinates) under
    // `parent`.
    virtual void Set(const PlaceGunItem& item, const UIDRef& parent, const ZQRect& rect, const UIDRef& frame) = 0;
    virtual const PlaceGunItem& GetItem() const = 0;
    virtual UIDRef GetParent() const = 0;
    virtual ZQRect GetRect() const = 0;
    virtual UIDRef GetFrame() const = 0;
};

namespace qvh {

// What loading files into a gun did.
struct PlaceGunLoad {
    int32 loaded = 0;
    // The files refused, each with why ("it is a folder").
    std::vector<std::pair<std::string, std::string>> refused;
};

// Checks a file as the gun loads it: true and the item (its uid not yet
// given), else false and why.
bool ReadPlaceableFile(const std::string& path, PlaceGunItem* item, std::string* reason);

// Loads the files into the document's gun, in order, after the items it
// holds; refused files are left out (see above).
PlaceGunLoad LoadPlaceGun(IDocument* document, const std::vector<std::string>& paths);

// What a load left in the gun, as the user reads it: "2 items, current
// sunrise.png", then each file refused and why ("; refused x.bin: ...").
std::string DescribePlaceGunLoad(IDocument* document, const PlaceGunLoad& load);

} // namespace qvh
QVHOST_PUBLIC_END
