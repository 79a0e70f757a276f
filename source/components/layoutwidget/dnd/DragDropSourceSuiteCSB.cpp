/*
 * Answers whether the page-item selection can be dragged and fills in the content of such a drag.
 * Both answers come from DraggableItems, so they agree as long as selection and locks stay the
 * same between the calls.
 */
#include "dnd/DragDropSourceSuiteCSB.h"

#include "dnd/DragSupport.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/layout_target.h"

QV_REGISTER_IMPLEMENTATION(DragDropSourceSuiteCSB, kDragDropSourceSuiteCSBImpl)

UIDList DragDropSourceSuiteCSB::DraggableItems() const {
    InterfacePtr<ILayoutTarget> target(GetBoss(), IID_ILAYOUTTARGET);
    // The loop below runs backwards because a removal shifts later items down: with locked items
    // at 0 and 1, a forward loop would remove the first and step over the second.
    UIDList items = target ? target->GetItemList(0, 0) : UIDList();
    // A selection of locked items alone is no drag: nothing to carry.
    for (int32 i = items.Length() - 1; i >= 0; --i)
        if (dnd::IsItemLocked(items.GetRef(i))) items.Remove(i);
    return items;
}

bool16 DragDropSourceSuiteCSB::CanDrag() { return DraggableItems().IsEmpty() ? 0 : 1; }

ErrorCode DragDropSourceSuiteCSB::AddDragContent(DragPageItemContent* content, ZQRect& bounds) {
    if (!content) return kSuccess;
    *content = DragPageItemContent{};
    content->items = DraggableItems();
    // The content was reset above, so an empty selection leaves it empty; `bounds` keeps the
    // caller's value.
    if (content->items.IsEmpty()) return kSuccess;
    bounds = dnd::ItemsBounds(content->items);
    content->bounds = bounds;
    dnd::LayerFacts(content->items, content->layerNames, content->layerIndexes, content->layerFlag);
    return kSuccess;
}
