#pragma once
// The layout view's drop target: every drag that comes over the view. It
// tells the view's subject when an accepted drag enters and leaves, and
// lets its page-item helper decide what is accepted and what a drop does.
// While the pointer moves slowly (less than 16 screen units between two
// looks) over a page item that takes the drag (a container), it hands the
// drag to that item's own target.
// Main thread only.
#include <map>
#include <memory>

#include "dnd/LayoutDDTargetPageItemFlavorHelper.h"
#include "dnd/PageItemDDTarget.h"
#include "dnd/drag_drop.h"

// Sent on the view's subject with the target as the changed-by data.
constexpr ClassID kLayoutDDTargetEnterMessage{118991};
constexpr ClassID kLayoutDDTargetLeaveMessage{118990};
constexpr ZQIID IID_ILAYOUTDDTARGETENTER{118827};
constexpr ZQIID IID_ILAYOUTDDTARGETLEAVE{118826};

class LayoutWidgetDDTarget : public CZQUnknown<IDragDropTarget> {
public:
    explicit LayoutWidgetDDTarget(IZQUnknown* boss);
    ~LayoutWidgetDDTarget() override;
    void PrepareTargetForDrag() override;
    DragDrop::TargetResponse CouldAcceptTypes(IDragDropController* controller) override;
    void DoDragEnter(IDragDropController* controller) override;
    void DoDragWithin(IDragDropController* controller, const POINT& global) override;
    void DoDragLeave(IDragDropController* controller) override;
    ErrorCode ProcessDragDropCommand(IDragDropController* controller, int32 command) override;
    // The view's frame grown by the drag's reach on every side.
    bool16 HitTest_OutsideBounds(const POINT& global) override;
    bool16 SameAsDragSource(IDragDropController* controller) override;
    IDragDropTarget* QueryInternalDropTarget(IDragDropController* controller, const POINT& global) override;

    const LayoutDDTargetPageItemFlavorHelper& PageItemHelper() const { return fPageItems; }

private:
    IControlView* View() const;
    void Tell(ClassID message, ZQIID protocol);
    LayoutDDTargetPageItemFlavorHelper fPageItems;
    bool fAccepted = false;
    // Where QueryInternalDropTarget last looked (global).
    POINT fLastQuery{0, 0};
    bool fHasLastQuery = false;
    // The targets of the page items handed a drag, by UID.
    std::map<uint32, std::unique_ptr<PageItemDDTarget>> fItemTargets;
};
