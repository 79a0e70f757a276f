#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Drag and drop between the host's own windows.
//
// A drag carries content from a drag source (a widget's IDragDropSource) to
// the drop targets (IDragDropTarget) of the widgets the pointer passes over.
// The session's drag-and-drop controller (IDragDropController, on the
// session boss) runs it:
//
// - StartDrag asks the source for its content (DoAddDragContent: the
//   source fills the page-item content of the drag and promises flavors),
//   opens the drop's command sequence and from then on takes every pointer
//   and key event of every window (its handler sits in front of every
//   widget's, as a running tracker's does). The drag runs on the event
//   loop: StartDrag answers at once, and the caller's `ended` is told when
//   the drag is over (dropped or not), after the drop's sequence ended.
// - Each move finds the widget under the pointer that carries a drop
//   target (in the window the event came into). A target met for the first
//   time is asked CouldAcceptTypes; one that accepts gets DoDragEnter, then
//   DoDragWithin for every move, DoDragLeave when the pointer leaves it. A
//   pointer over no target but within the current target's hot area
//   (HitTest_OutsideBounds, in the same window) stays with that target.
//   The widget's target is asked for a target inside it at each move
//   (QueryInternalDropTarget); one it answers takes the drag instead.
// - While a drag runs, the target under a pointer at rest is given
//   DoDragWithin again every kAutoScrollPeriod ms (tracking/
//   interaction_tunables.h), so that a pointer held near a view's edge
//   scrolls it.
// - The button-up over an accepting target drops: ProcessDragDropCommand
//   with the response's command, then DoDragLeave; the drop's sequence is
//   ended keeping what the target did (one undo step in every database it
//   touched, named as the target named the sequence) when the drop
//   answered kSuccess, aborted otherwise.
// - The button-up anywhere else (outside every window, over a widget that
//   takes no drag), Escape, or the target's window closing: DoDragLeave of
//   the target under the pointer, and the drop's sequence is aborted: the
//   documents are exactly as before the drag.
// - What a drop did is told to the drop listener (SetDropListener), as
//   "Move Item (3 items)": the sequence's name and the items it left
//   selected in the target's view, or "nothing dropped".
// - Flavors that would leave the program (PDF, XML snippets, desktop files,
//   browser content) are promised and recorded like the others; this host
//   hands nothing to a desktop.
// - Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/scrap.h"
#include "widgets/selection_box.h"
#include "win/windows.h"

class IControlView;
class IEvent;
class IDragDropController;
namespace qelui::ui {
class UI_Window;
}

constexpr ZQIID IID_IDRAGDROPCONTROLLER{29953};
constexpr ZQIID IID_IDRAGDROPSOURCE{29954};
constexpr ZQIID IID_IDRAGDROPTARGET{29955};

constexpr ZQIID IID_IDRAGDROPSOURCESUITE{417};

// Carries page items onto another spread of their document, each keeping
// its place on the pasteboard and its document layer (the spread's layer
// for it): IID_IUIDDATA (the spread); item list: the items. Items on that
// spread already stay as they are.
constexpr ClassID kMoveToSpreadCmdBoss{1345};

// Puts page items into a container (a group, or another item that holds
// page items), each keeping its place on the pasteboard, in front of the
// container's children: IID_IUIDDATA (the container); item list: the items
// (of the container's database). Fails, changing nothing, for a container
// that is one of the items or lies inside one.
constexpr ClassID kMoveIntoContainerCmdBoss{0xF1A010};

// Flavors of drag content besides page items (kPageItemFlavor, sel/scrap.h).
constexpr PMFlavor kZQTextFlavor = 0x74657874;                 // 'text'
constexpr PMFlavor kPDFExternalFlavor = 0x70646678;            // 'pdfx'
constexpr PMFlavor kPageItemXMLSnippetExternalFlavor = 0x786d6c78;  // 'xmlx'
constexpr PMFlavor kDesktopExternalFlavor = 0x64736b78;        // 'dskx'
constexpr PMFlavor kChromiumExternalFlavor = 0x63726d78;       // 'crmx'

// The cursor a drag shows is a CursorSpec (widgets/selection_box.h): a
// host cursor by number; -99 when the source shows none of its own.

namespace DragDrop {
// What a target answers for a drag: whether a drop would copy or move the
// content, whether the target draws its own feedback and sets the cursor.
enum ResponseKind : int32 { kWontAccept = 0, kDropWillCopy = 1, kDropWillMove = 2 };
struct FlavorRecord {
    PMFlavor flavor = 0;  // 0: not found
    int32 priority = 0;
};
struct TargetResponse {
    FlavorRecord record;
    int32 response = kWontAccept;
    bool16 drawsFeedback = 0;
    bool16 providesCursor = 0;
    int32 behaviour = 0;
    bool Accepts() const { return response != kWontAccept; }
};
// The command a drop hands the target: copy or move, as its response said;
// the source is handed kSourceContentTaken when a drop elsewhere moved its
// content away.
enum DropCommand : int32 { kSourceContentTaken = 0, kCopyDrop = 1, kMoveDrop = 2 };
} // namespace DragDrop

// The content of a drag for one flavor: what the source put into it and the
// target reads. Page items: the items (of the source's database), the names
// of the source document's layers, each item's layer index (-1: none) and
// one flag; the start point and the offset of the start point from the
// items' top left (pasteboard units).
struct DragPageItemContent {
    UIDList items;
    std::vector<std::string> layerNames;
    std::vector<int32> layerIndexes;
    bool16 layerFlag = 0;
    bool hasPoint = false, hasOffset = false;
    ZQPoint point{0, 0};
    ZQPoint offset{0, 0};
    ZQRect bounds{0, 0, 0, 0};
};

// The drag source suite of a selection (IID_IDRAGDROPSOURCESUITE): whether
// the selection can be dragged, and the page-item content of a drag of it.
class IDragDropSourceSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRAGDROPSOURCESUITE;
    virtual bool16 CanDrag() = 0;
    // Fills `content` and `bounds` (the union of the items' bounds); answers kSuccess.
    virtual ErrorCode AddDragContent(DragPageItemContent* content, ZQRect& bounds) = 0;
};

// The drag source of a widget (IID_IDRAGDROPSOURCE).
class IDragDropSource : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRAGDROPSOURCE;
    // Whether a drag may start from the press `event`.
    virtual bool16 WillDrag(IEvent* event) = 0;
    // Fills the drag's content through the controller (its page-item
    // content, the flavors promised); false: nothing to drag.
    virtual bool16 DoAddDragContent(IDragDropController* controller) = 0;
    // The cursor for the target's response (`drawsFeedback`: the target
    // draws its own feedback).
    virtual CursorSpec GetDragCursor(int32 response, bool16 drawsFeedback) = 0;
    // The frame that follows the pointer, in global pixels (empty: none).
    virtual RECT DoMakeDragOutlineRegion() = 0;
    // After the drop (DragDrop::DropCommand).
    virtual ErrorCode ProcessDragDropCommand(IDragDropController* controller, int32 command) = 0;
    // The database the content comes from (nil: none).
    virtual IDataBase* GetSourceDataBase() = 0;
};

// The drop target of a widget (IID_IDRAGDROPTARGET). Points are global
// (screen) points.
class IDragDropTarget : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRAGDROPTARGET;
    // Before each drag that may come over the target.
    virtual void PrepareTargetForDrag() = 0;
    virtual DragDrop::TargetResponse CouldAcceptTypes(IDragDropController* controller) = 0;
    virtual void DoDragEnter(IDragDropController* controller) = 0;
    virtual void DoDragWithin(IDragDropController* controller, const POINT& global) = 0;
    virtual void DoDragLeave(IDragDropController* controller) = 0;
    virtual ErrorCode ProcessDragDropCommand(IDragDropController* controller, int32 command) = 0;
    // Whether the global point lies in the target's hot area.
    virtual bool16 HitTest_OutsideBounds(const POINT& global) = 0;
    // Whether the target is the drag's source.
    virtual bool16 SameAsDragSource(IDragDropController* controller) = 0;
    // A target inside this one that takes the drag with the pointer at
    // `global` (a page item under it, say), with a reference added; nil:
    // this target takes it.
    virtual IDragDropTarget* QueryInternalDropTarget(IDragDropController* /*controller*/, const POINT& /*global*/) {
        return nullptr;
    }
};

class IDragDropController : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDRAGDROPCONTROLLER;
    using EndedCallback = std::function<void(bool dropped)>;

    // Starts a drag of `source`'s content from the press `event` (see the
    // top of this file); false when the source gives nothing or a drag
    // runs already. `flag` is kept for the source.
    virtual bool16 StartDrag(IDragDropSource* source, IEvent* event, bool16 flag, EndedCallback ended) = 0;
    virtual bool16 IsDragging() const = 0;
    // Ends a running drag without a drop, as Escape does.
    virtual void CancelDrag() = 0;
    // The pointer is at `global` over `window` (nil: over none), released
    // or not: what a tracker that handed its press to the drag is still
    // told passes on to the drag as the window's own events would.
    virtual void PointerAt(qelui::ui::UI_Window* window, const POINT& global, bool released) = 0;

    // The content for `flavor` (created empty on first use while a drag is
    // being filled); nil for a flavor the drag does not carry when read.
    virtual DragPageItemContent* GetContent(PMFlavor flavor) = 0;
    // A flavor the drag offers, with its flags; and every flavor offered.
    virtual void PromiseFlavor(PMFlavor flavor, int32 flags) = 0;
    virtual bool16 HasFlavor(PMFlavor flavor) const = 0;
    virtual std::vector<PMFlavor> GetPromisedFlavors() const = 0;

    // The source of the drag (nil: from outside the program) and the
    // target under the pointer (nil: none), without references.
    virtual IDragDropSource* GetSource() const = 0;
    virtual IDragDropTarget* GetTarget() const = 0;
    // Whether the drag started in this program (always, here), whether
    // the target may draw live feedback, whether the controller tracks the
    // drag itself (the target may change the document live), whether the
    // drag copies (Option/Alt held now) and whether a drop from elsewhere
    // places content at its grab point.
    virtual bool16 IsInternalDrag() const = 0;
    virtual bool16 IsLiveTracking() const = 0;
    virtual bool16 IsTrackingDrag() const = 0;
    virtual bool16 IsCopyDrag() const = 0;
    virtual bool16 IsPositioningDrag() const = 0;

    // The drop's command sequence (open from the start of the drag to its
    // end); nil when no drag runs.
    virtual IAbortableCmdSeq* GetDropSequence() const = 0;
    // The pointer now, global.
    virtual POINT GetGlobalMousePosition() const = 0;
    // The cursor the target asks for, and the one shown.
    virtual void SetDragCursor(const CursorSpec& cursor) = 0;
    virtual CursorSpec GetDragCursor() const = 0;
    // What the drop did, said by the target ("Move Item (3 items)").
    virtual void SetDropReport(const std::string& report) = 0;
};

namespace qvh {
// Told what each drop did (see above); empty: nobody listens.
void SetDropListener(std::function<void(const std::string& report)> listener);
} // namespace qvh
QVHOST_PUBLIC_END
QVHOST_PUBLIC_BEGIN
// Whether the press or move `event` has become a drag of the left button,
// as this host tells it: a move (or drag) with the left button held. A
// press alone is no drag yet (the host cannot know where the pointer will
// go): the in-window move tracker waits for the drag rule and asks again.
// `controllerFlag` is cleared; the cursor is the one the caller would show.
bool16 IsUserStartingDrag(IEvent* event, bool16& controllerFlag, const CursorSpec& cursor);

QVHOST_PUBLIC_END
