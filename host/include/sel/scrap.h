#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The scrap: copying page items out of a document into the session's scrap
// database and putting them back, into the same or another document; and
// the commands that delete, duplicate and copy page items.
//
// The session's clipboard controller (IClipboardController, on the session
// boss) owns the scrap: a database of its own (a document that is never
// opened in a window) with one spread and one spread layer, under which
// the copied items lie. Its page-item flavour handler carries the scrap
// data (IID_IPAGEITEMSCRAPDATA), which names that spread layer as the parent of copies.
//
// A layout selection's scrap suite (IScrapSuite, 278, on its concrete
// selection) derives from CScrapSuite_Extensible, which carries out Cut and
// Paste with the suite's own Copy and Clear.
//
// Commands (each recorded like any other: one undo step of its own outside
// a sequence):
//   kCopyToScrapCmdBoss  IID_ICOPYTOSCRAPCMDDATA (items, parent, scrap handler), 3848 (the
//       append flag); copies the items (with their children and the story
//       of a text frame) under the parent in the scrap. Without the append
//       flag the scrap is emptied first. Its item list holds the copies
//       afterwards. The scrap is not a document: nothing of it is undone.
//   kDeleteCmdBoss       IID_IINTDATA (1: delete; the host reads no other
//       value); item list: page items. Deletes them with their children.
//   kDuplicateCmdBoss    IID_ICOPYTOSCRAPCMDDATA (items, parent); IID_IDUPLICATEOFFSETDATA (the offset).
//       Copies the items under the parent, moved by the offset; afterwards
//       its item list holds the copies.
//   kStepAndRepeatCmdBoss IID_ISTEPANDREPEATCMDDATA; item list: page items. Makes count
//       copies (or a grid) of the items, each step moved by the offset;
//       afterwards its item list holds the copies.
//   kPasteFromScrapCmdBoss IID_ICOPYTOSCRAPCMDDATA (items of the scrap, the parent in a
//       document), IID_IDUPLICATEOFFSETDATA (the offset, in the parent's coordinates; none
//       unless set); copies the scrap's items under the parent, where they
//       lay on their spread moved by the offset; afterwards its item list
//       holds them.
//
// Main thread only.
#include <string>
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;
class IDataBase;

using PMFlavor = uint32_t;
// The flavour of page items on the scrap.
constexpr PMFlavor kPageItemFlavor = 0x70676974;  // 'pgit'

constexpr ZQIID IID_ISCRAPSUITE{278};
constexpr ZQIID IID_ICOPYTOSCRAPCMDDATA{3841};
constexpr ZQIID IID_IPAGEITEMSCRAPDATA{3843};
constexpr ZQIID IID_IDUPLICATEOFFSETDATA{3845};
constexpr ZQIID IID_ISCRAPAPPENDFLAGDATA{3848};
constexpr ZQIID IID_ISTEPANDREPEATCMDDATA{43521};
// Utilities reached with UtilsBoss::QueryUtils.
constexpr ZQIID IID_IITEMREMOVALUTILS{11377};
constexpr ZQIID IID_IDUPLICATECMDUTILS{11329};
constexpr ZQIID IID_ITRANSFORMRECORDUTILS{11353};
// Host-chosen: the clipboard controller and the data handler of a flavour.
constexpr ZQIID IID_ICLIPBOARDCONTROLLER{210500};
constexpr ZQIID IID_IDATAEXCHANGEHANDLER{210501};

constexpr ClassID kDeleteCmdBoss{3842};
constexpr ClassID kCopyToScrapCmdBoss{3844};
constexpr ClassID kDuplicateCmdBoss{3852};
constexpr ClassID kStepAndRepeatCmdBoss{43524};
// Host-chosen classes: the page-item flavour handler, the paste command.
constexpr ClassID kPageItemScrapHandlerBoss{210503};
constexpr ClassID kPasteFromScrapCmdBoss{210505};

// The handler of one flavour of data being exchanged (the scrap's page
// items): its database holds the data.
class IDataExchangeHandler : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDATAEXCHANGEHANDLER;
    virtual PMFlavor GetFlavor() const = 0;
    virtual IDataBase* GetDataBase() const = 0;
    // Told before the handler is filled (the argument is the caller's;
    // the host keeps nothing of it).
    virtual void PrepareForInternalize(int32_t argument) = 0;
    // Whether it holds data (page items under the scrap parent).
    virtual bool16 HasData() const = 0;
};

// IID_IPAGEITEMSCRAPDATA on the page-item flavour handler.
class IPageItemScrapData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGEITEMSCRAPDATA;
    // The parent under which copies are placed in the scrap.
    virtual void GetRootNode(UIDRef* parent) const = 0;
    // The items on the scrap, in the order they were copied.
    virtual UIDList GetItems() const = 0;
    // The transforms of a single copied item (host choice: kept and
    // answered, not used by paste).
    virtual void SetTransformEntries(const std::vector<ZQMatrix>& entries) = 0;
    virtual std::vector<ZQMatrix> GetTransformEntries() const = 0;
};

// What moves data in and out of the session (the clipboard, a drag).
class IDataExchangeController : public IZQUnknown {
public:
    // The handler of `flavor`, a reference added; nil for a flavour the
    // controller has no handler for.
    virtual IDataExchangeHandler* QueryHandler(PMFlavor flavor) = 0;
    // The active scrap handler (uncounted); nil before one is set.
    virtual IDataExchangeHandler* GetActiveScrapHandler() const = 0;
    // The handler about to be filled becomes the active one.
    virtual void SetActiveScrapHandler(IDataExchangeHandler* handler) = 0;
    // The scrap's database.
    virtual IDataBase* GetScrapDataBase() const = 0;
    // Whether the clipboard can take part now.
    virtual bool16 CanUseClipboard() const = 0;
};

// The session's clipboard (IID_ICLIPBOARDCONTROLLER on the session boss).
class IClipboardController : public IDataExchangeController {
public:
    static constexpr ZQIID kDefaultIID = IID_ICLIPBOARDCONTROLLER;
    virtual void BeginCopy() = 0;
    virtual void EndCopy() = 0;
    // How many copies were made (BeginCopy ... EndCopy brackets).
    virtual int32_t CountCopies() const = 0;
    // Host side: refuses the clipboard (the clipboard check answers false) while set.
    virtual void SetClipboardRefused(bool16 refused) = 0;
};

// IID_ICOPYTOSCRAPCMDDATA on kCopyToScrapCmdBoss, kDuplicateCmdBoss and kPasteFromScrapCmdBoss.
class ICopyToScrapCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOPYTOSCRAPCMDDATA;
    // The command takes over `items` (nil allowed: none).
    virtual void Set(ICommand* command, UIDList* items, const UIDRef& parent, IDataExchangeHandler* handler) = 0;
    virtual const UIDList* GetItems() const = 0;
    virtual UIDRef GetParent() const = 0;
    virtual IDataExchangeHandler* GetHandler() const = 0;
};

// IID_IDUPLICATEOFFSETDATA on kDuplicateCmdBoss: how far the copies move.
class IDuplicateOffsetData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDUPLICATEOFFSETDATA;
    virtual void SetOffset(const ZQPoint& offset) = 0;
    virtual ZQPoint GetOffset() const = 0;
};

// IID_ISTEPANDREPEATCMDDATA on kStepAndRepeatCmdBoss.
class IStepAndRepeatCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISTEPANDREPEATCMDDATA;
    // (count, grid count (-1: a row of `count` copies along the offset;
    // otherwise `count` rows down the vertical offset by `grid` columns along
    // the horizontal offset, the original first), the offset, a value kept
    // as given, a flag kept as given).
    virtual void Set(int32_t count, int32_t grid, const ZQReal* dx, const ZQReal* dy, int32_t value, int32_t flag) = 0;
    virtual int32_t GetCount() const = 0;
    virtual int32_t GetGridCount() const = 0;
    virtual ZQPoint GetOffset() const = 0;
};

// IID_IITEMREMOVALUTILS: removing and duplicating page items.
class IItemRemovalUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMREMOVALUTILS;
    // Whether every item of the list may be deleted (page items of a
    // document; not empty).
    virtual bool16 CanDelete(const UIDList& items) = 0;
    // Deletes the items with one kDeleteCmdBoss; an empty list deletes
    // nothing and succeeds.
    virtual ErrorCode DeleteItems(const UIDList& items) = 0;
    // Whether the items may be duplicated (page items of a document whose
    // parent is a spread layer or a group; not empty).
    virtual bool16 CanDuplicate(const UIDList& items) = 0;
};

class PathSelectionList;
struct PointSelector;
// IID_IDUPLICATECMDUTILS: the duplicate command.
class IDuplicateCmdUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDUPLICATECMDUTILS;
    // A new kDuplicateCmdBoss for the items (the caller processes and
    // releases it), moved by `*offset` (nil: the host's offset, 12 points
    // right and down); nil for an empty list.
    virtual ICommand* CreateDuplicateCommand(const UIDList& items, const ZQPoint* offset, const UIDRef& parent,
                                             int32_t flag) = 0;
    // The same for items with selected points: `points` receives, per
    // new item in order, the selectors the original had in `selection`.
    virtual ICommand* CreateDuplicatePointsCommand(const UIDList& items, const PathSelectionList& selection,
                                                   std::vector<std::vector<PointSelector>>* points,
                                                   const ZQPoint* offset, const UIDRef& parent, int32_t flag) = 0;
};

// IID_ITRANSFORMRECORDUTILS: what a copy records of its items' placement.
class ITransformRecordUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRANSFORMRECORDUTILS;
    // For each item, the angle (degrees, counter-clockwise as seen) its
    // inner-to-pasteboard matrix turns by; `reference` (a preference the
    // caller passes through) is kept as given.
    virtual void GetRotationAngles(const UIDList& items, int32_t reference, std::vector<ZQReal>* angles) = 0;
    // For each item, its inner-to-pasteboard matrix followed by `matrix`.
    virtual std::vector<ZQMatrix> GetTransformEntries(const UIDList& items, const ZQMatrix& matrix) = 0;
};

// 278 on a concrete selection: copy, cut, paste, duplicate and clear.
class IScrapSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISCRAPSUITE;
    virtual bool16 CanClear() = 0;
    virtual bool16 CanCopy(IClipboardController* controller) = 0;
    virtual bool16 CanCut(IClipboardController* controller) = 0;
    virtual bool16 CanPaste(IClipboardController* controller) = 0;
    virtual bool16 CanPasteInside(IClipboardController* controller, IControlView* view, const ZQPoint& point) = 0;
    virtual bool16 CanDuplicate() = 0;
    virtual bool16 TargetHoldsItems() = 0;
    virtual bool16 CanCopySelection() = 0;
    virtual bool16 TakesScrap() = 0;
    virtual bool16 HasItems() = 0;
    virtual bool16 CanPasteAtPoint(IControlView* view, const ZQPoint& point) = 0;
    virtual void PrepareFlavor(IDataExchangeController* controller, int32_t argument) = 0;
    virtual void BuildFlavorListForInternalize(IDataExchangeController* controller, std::vector<PMFlavor>* flavors) = 0;
    virtual ErrorCode Clear() = 0;
    virtual ErrorCode Copy(IClipboardController* controller) = 0;
    virtual ErrorCode Cut(IClipboardController* controller) = 0;
    virtual ErrorCode Paste(IClipboardController* controller, IControlView* view, bool16 flag) = 0;
    virtual ErrorCode Duplicate(const ZQPoint* offset, IControlView* view, bool16 scroll) = 0;
    virtual ErrorCode Deselect() = 0;
    virtual ErrorCode PasteInside(IClipboardController* controller, IControlView* view, const ZQPoint& point) = 0;
    virtual ErrorCode CopyToScrap(IClipboardController* controller) = 0;
    virtual ErrorCode PasteFromScrap(IDataExchangeController* controller, IControlView* view, bool16 flag) = 0;
    virtual ErrorCode PasteInsideFromScrap(IDataExchangeController* controller, IControlView* view,
                                           const ZQPoint& point) = 0;
};

// The host's base of scrap suites. Host choices:
// - CanCut: CanCopy and CanClear. Cut: one sequence "Cut": Copy, then Clear;
//   a failed Copy clears nothing.
// - CanPaste: the clipboard can take part and the scrap holds page items.
// - Paste (and PasteFromScrap): one sequence "Paste" that copies the scrap's
//   items onto the spread the view shows (the document's current spread,
//   else its first), on the document's active layer, and selects them
//   through the view's layout selection suite. `flag` asks for a paste in
//   place: the copies lie where they lay on the spread they were copied
//   from; without it they go where the view shows them (PasteOffset). The
//   step is named "Paste" or "Paste in Place".
// - Paste inside: not offered (false, 1).
class CScrapSuite_Extensible : public CZQUnknown<IScrapSuite>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 CanCut(IClipboardController* controller) override;
    bool16 CanPaste(IClipboardController* controller) override;
    bool16 CanPasteInside(IClipboardController*, IControlView*, const ZQPoint&) override { return 0; }
    void BuildFlavorListForInternalize(IDataExchangeController* controller, std::vector<PMFlavor>* flavors) override;
    ErrorCode Cut(IClipboardController* controller) override;
    ErrorCode Paste(IClipboardController* controller, IControlView* view, bool16 flag) override;
    ErrorCode PasteInside(IClipboardController*, IControlView*, const ZQPoint&) override { return kFailure; }
    ErrorCode PasteFromScrap(IDataExchangeController* controller, IControlView* view, bool16 flag) override;
    ErrorCode PasteInsideFromScrap(IDataExchangeController*, IControlView*, const ZQPoint&) override {
        return kFailure;
    }
    // The command that deletes whole items.
    virtual ClassID GetDeleteCommandClass() = 0;
};

namespace qvh::Scrap {
// How far apart the copies of repeated pastes at one place lie (points, in
// the spread's coordinates).
constexpr ZQPoint kPasteStep{12, 12};
// The offset a paste moves the scrap's items by, from where they lay on
// their spread (the copies' boxes there, `landing`, in the coordinates of
// the spread pasted into, which `spreadToPasteboard` takes to the
// pasteboard) into a view that shows `visible` of the pasteboard:
// - in place: none, the copies lie where their originals lay;
// - otherwise where the user sees them: at the same place when it lies
//   wholly in view, else centred in the view (on whole points); from there
//   one kPasteStep after another while a copy would lie exactly on an item
//   of the spread (`occupied`: the boxes of its items, same coordinates),
//   so that a copy pasted over its original, or over the last paste, shows
//   beside it.
ZQPoint PasteOffset(const std::vector<ZQRect>& landing, const ZQMatrix& spreadToPasteboard, const ZQRect& visible,
                    const std::vector<ZQRect>& occupied, bool inPlace);
// The session's clipboard controller, a reference added (nil without one).
IClipboardController* QueryClipboard();
// The items on the scrap now, in copy order.
UIDList Items();
// Empties the scrap.
void Clear();
} // namespace qvh::Scrap
QVHOST_PUBLIC_END
