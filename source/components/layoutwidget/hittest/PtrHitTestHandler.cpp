// The selection tool's handlers: the pointer handler, its master-spread
// variant and the solid group.
#include "hittest/HitTestHandlers.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/page_item.h"

// Finds the item under the hit rectangle and puts it on the hit list. A spline is tried in a fixed
// order: adornments drawn before it, stroke, children, fill, second path, adornments drawn after
// it. The first of these that hits settles the answer. Groups and some containers drop what their
// children recorded and put one entry of their own in its place. Text on path is tested on the
// saved shape, not on the helper's node. The solid group tries its painted bounds before its
// members.
QV_REGISTER_IMPLEMENTATION(PtrHitTestHandlerImpl, kPtrHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(PtrOMPHitTestHandlerImpl, kPtrOMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidGroupHitTestHandlerImpl, kSolidGroupHitTestHandlerImpl)

bool16 PtrHitTestHandlerImpl::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape || QuickReject(shape.get())) return 0;
    InitAssociatedData();
    const UIDRef item = helper->GetNodeRef();
    PortScope port(this, shape.get());
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        RecordItemIfFirst(item, visitor);
        return 1;
    }
    bool16 result = 0;
    const SplineFacts facts = ReadSplineFacts(helper);
    if (facts.path) {
        if (StrokeTest(facts)) {
            RecordItem(item);
            return 1;
        }
        // With none of the three facts set the children are not visited and the fill test below
        // decides. Once this block is entered it always returns, so a miss by the children skips
        // the fill, the second path and the later adornments.
        if (facts.childCount > 0 && (facts.hasContent || facts.containerHitClass || facts.contentHitIsItemHit)) {
            // Copied before the walk, because the children may record themselves. If the list
            // holds 5 and the children add 8 and 9, container 7 leaves 5 and 7.
            const UIDList kept = CopyHitList(item.GetDataBase());
            const bool16 childHit = visitor ? visitor->WalkChildren(helper) : 0;
            InitAssociatedData();
            if (childHit && (facts.containerHitClass || facts.contentHitIsItemHit)) {
                // The container stands in the place of its children.
                UIDList list = kept;
                list.Append(item.GetUID());
                ReplaceHitList(list);
                return 1;
            }
            return childHit;
        }
        if ((facts.fillWanted || facts.contentHitIsItemHit) && FillTest(facts)) {
            RecordItem(item);
            return 1;
        }
        if (SecondPathTest(facts)) {
            RecordItem(item);
            return 1;
        }
    }
    if (HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor)) {
        RecordItem(item);
        result = 1;
    }
    return result;
}

bool16 PtrHitTestHandlerImpl::HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return StandardPageItemHandler(helper, visitor);
}

bool16 PtrHitTestHandlerImpl::HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return PointerGroupTest(helper, visitor);
}

bool16 PtrHitTestHandlerImpl::PointerGroupTest(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape) return 0;
    InitAssociatedData();
    const UIDRef group = helper->GetNodeRef();
    PortScope port(this, shape.get());
    UIDList membersHit;
    // The group is recorded by what is in membersHit, not by the result, which is handed back as
    // the walk gave it.
    const bool16 result = WalkChildrenInto(helper, visitor, &membersHit);
    if (!membersHit.IsEmpty()) {
        // The members' own entries are dropped; the group stands for them.
        UIDList list = CopyHitList(group.GetDataBase());
        list.Append(group.GetUID());
        ReplaceHitList(list);
    }
    return result;
}

bool16 PtrHitTestHandlerImpl::HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return PointerTOPTest(helper, visitor, false);
}

bool16 PtrHitTestHandlerImpl::PointerTOPTest(IVisitorHelper* helper, IBaseVisitor* visitor, bool recordTOP) {
    InitAssociatedData();
    IShape* saved = SavedShapeOrAssert();
    if (!saved) return 0;
    const UID top = TextOnPathOf(saved);
    if (top == kInvalidUID) return 0;
    // A walk that collects all hits skips the text and goes straight to the direct test. A null
    // visitor counts as not collecting.
    if (!(visitor && visitor->IsCollectAll()) && WalkTextOnPath(saved, visitor)) return 1;
    if (HitTestTextOnPath(saved, 1, fGraphicsData, fHitRect)) {
        if (recordTOP) RecordItem(UIDRef(GetUIDRef(saved).GetDataBase(), top));
        return 1;
    }
    return 0;
}

bool16 PtrOMPHitTestHandlerImpl::HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return HandleSpreadOMP(helper, visitor);
}

bool16 PtrOMPHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsOnMastersOnlyAlt, kLockedLayersSkipped);
}

bool16 SolidGroupHitTestHandlerImpl::HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape) return 0;
    InitAssociatedData();
    // A press in a gap between members still hits the group here, without any member being asked.
    if (PaintedWindowBounds(shape.get()).Intersects(fHitRect)) {
        RecordItem(helper->GetNodeRef());
        return 1;
    }
    return PointerGroupTest(helper, visitor);
}
