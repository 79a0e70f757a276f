#pragma once
// How a container frame under the pointer takes page items dragged within
// its own document: which drags it refuses, the feedback while the pointer
// is over it (the container's drop bar, flex/FlexDDSprite.h), and the drop
// that puts the items into it (or copies of them, with Option/Alt held), as
// one undo step of the drag.
// Main thread only.
#include <string>

#include "dnd/drag_drop.h"
#include "om/unknown.h"
#include "widgets/sprite.h"

class IControlView;

class PageItemDDTargetFlexHelper {
public:
    // Why a drag onto `target` is refused (kTaken: it is not). `excluded`
    // are items that never take a drop (the copies a live drag shows).
    enum class Refusal {
        kTaken,
        kNothingDragged,
        kLocked,
        kOtherDocument,
        kExcludedItem,
        kOntoItself,
        kIntoItsOwnContent,
        kExcludedTarget,
        kNotAContainer,
    };
    static Refusal WhyRefused(const UIDRef& target, const UIDList& dragged, const UIDList& excluded);
    static const char* RefusalText(Refusal refusal);

    DragDrop::TargetResponse CouldAcceptTypes(const UIDRef& target, IDragDropController* controller,
                                              const UIDList& excluded);
    void DoDragEnter(IControlView* view, const UIDRef& target);
    // `where`: the pointer, pasteboard units.
    void DoDragWithin(IControlView* view, const ZQPoint& where);
    void DoDragLeave(IControlView* view);
    ErrorCode ProcessDragDropCommand(IControlView* view, const UIDRef& target, IDragDropController* controller);

private:
    void EndFeedback(IControlView* view);
    InterfacePtr<ISprite> fFeedback;
    bool fFeedbackShown = false;
};
