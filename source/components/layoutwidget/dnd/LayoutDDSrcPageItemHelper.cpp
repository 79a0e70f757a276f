/*
 * Serves the source end of a page-item drag by passing the questions of content on to the
 * selection suite of the view. DoAddDragContent has to run first: it stores the bounds in
 * fDragBounds, from which DoMakeDragOutlineRegion later builds the frame. The item list it fills
 * stays with the controller, where ProcessDragDropCommand finds it again once a drop has taken the
 * content.
 */
#include "dnd/LayoutDDSrcPageItemHelper.h"

#include <algorithm>
#include <cmath>

#include "cmd/command_data.h"
#include "om/utils.h"
#include "sel/scrap.h"
#include "sel/selection.h"
#include "tracking/move_tracker_data.h"
#include "widgets/control_view.h"

namespace {

// The host cursors of a drag.
constexpr int32 kCopyCursor = 275;
constexpr int32 kMoveCursor = 276;
constexpr int32 kNoCursorOfItsOwn = -99;

// Answers null when the utilities, the view or its selection manager is missing, so callers test
// the suite alone.
IDragDropSourceSuite* QuerySourceSuite(IControlView* view) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    if (!manager) return nullptr;
    return static_cast<IDragDropSourceSuite*>(utils->QuerySuite(IID_IDRAGDROPSOURCESUITE, manager.get()));
}

// A coordinate kept to what a 16-bit screen coordinate holds.
ZQReal Clamp16(ZQReal value) {
    // NaN is the one value unequal to itself. It becomes 0 here because both range tests below
    // would let it through to the cast to LONG.
    if (!(value == value)) return 0;
    if (value > 32767.00000001) return 32767;
    if (value < -32768.00000001) return -32768;
    return value;
}

// The external flavors a drag of page items also offers, with their flags.
struct ExternalFlavor {
    PMFlavor flavor;
    int32 flags;
};
constexpr ExternalFlavor kExternalFlavors[] = {{kPDFExternalFlavor, 0},
                                               {kPageItemXMLSnippetExternalFlavor, 1},
                                               {kDesktopExternalFlavor, 0},
                                               {kChromiumExternalFlavor, 0}};

} // namespace

bool16 LayoutDDSrcPageItemHelper::WillDrag(IControlView* view) const {
    InterfacePtr<IDragDropSourceSuite> suite(QuerySourceSuite(view));
    return suite ? suite->CanDrag() : 0;
}

CursorSpec LayoutDDSrcPageItemHelper::GetDragCursor(int32 response, bool16 drawsFeedback) {
    if (drawsFeedback && response == DragDrop::kDropWillCopy) return CursorSpec{kCopyCursor, 0};
    if (drawsFeedback && response == DragDrop::kDropWillMove) return CursorSpec{kMoveCursor, 0};
    return CursorSpec{kNoCursorOfItsOwn, 0};
}

bool16 LayoutDDSrcPageItemHelper::DoAddDragContent(IControlView* view, IDragDropController* controller) {
    DragPageItemContent* content = controller ? controller->GetContent(kPageItemFlavor) : nullptr;
    if (!content) return 0;
    // Cleared before the suite is asked, so that a missing suite leaves empty bounds and not those
    // of an earlier drag.
    fDragBounds = ZQRect{0, 0, 0, 0};
    InterfacePtr<IDragDropSourceSuite> suite(QuerySourceSuite(view));
    if (!suite) return 0;
    suite->AddDragContent(content, fDragBounds);
    if (content->items.IsEmpty()) return 0;
    InterfacePtr<IMoveTrackerData> data(view, IID_IMOVETRACKERDATA);
    // Without tracker data the start falls on the top left of the bounds, which makes the grab
    // offset zero.
    const ZQPoint start = data ? data->GetStartPoint() : ZQPoint{fDragBounds.left, fDragBounds.top};
    content->hasPoint = true;
    content->point = start;
    content->hasOffset = true;
    // A press at (130, 60) on bounds starting at (100, 50) gives the offset (30, 10).
    content->offset = ZQPoint{start.x - fDragBounds.left, start.y - fDragBounds.top};
    controller->PromiseFlavor(kPageItemFlavor, 1);
    for (const ExternalFlavor& external : kExternalFlavors) controller->PromiseFlavor(external.flavor, external.flags);
    return 1;
}

RECT LayoutDDSrcPageItemHelper::DoMakeDragOutlineRegion(IControlView* view) const {
    // Written as negated comparisons so that bounds with a NaN edge count as empty too.
    const bool empty = !(fDragBounds.right > fDragBounds.left) || !(fDragBounds.bottom > fDragBounds.top);
    if (empty || !view) return RECT{0, 0, 0, 0};
    ZQPoint corners[2] = {{fDragBounds.left, fDragBounds.top}, {fDragBounds.right, fDragBounds.bottom}};
    for (ZQPoint& corner : corners) {
        view->ContentToWindowTransform(corner);
        corner = view->WindowToGlobal(ZQPoint{Clamp16(corner.x), Clamp16(corner.y)});
        // Clamped a second time because the step from window to global coordinates can carry a
        // value out of the 16-bit range again.
        corner = ZQPoint{Clamp16(corner.x), Clamp16(corner.y)};
    }
    // Floor rounds left and up on both sides of zero: -0.5 becomes -1, where a bare cast would
    // give 0.
    return RECT{static_cast<LONG>(std::floor(corners[0].x)), static_cast<LONG>(std::floor(corners[0].y)),
                static_cast<LONG>(std::floor(corners[1].x)), static_cast<LONG>(std::floor(corners[1].y))};
}

ErrorCode LayoutDDSrcPageItemHelper::ProcessDragDropCommand(IDragDropController* controller, int32 command) {
    if (command != DragDrop::kSourceContentTaken || !controller) return kFailure;
    DragPageItemContent* content = controller->GetContent(kPageItemFlavor);
    if (!content || content->items.IsEmpty()) return kFailure;
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
    InterfacePtr<IIntData> flag(remove.get(), IID_IINTDATA);
    if (!remove) return kFailure;
    if (flag) flag->Set(1);
    remove->SetItemList(content->items);
    return CmdUtils::ProcessCommand(remove.get());
}
