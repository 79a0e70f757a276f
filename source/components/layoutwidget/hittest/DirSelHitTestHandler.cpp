// The direct selection's handlers: the host's walk down to the leaf items,
// with the master, locked-layer, guide and spline variants.
#include "hittest/HitTestHandlers.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"

QV_REGISTER_IMPLEMENTATION(DirSelHitTestHandlerImpl, kDirSelHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelOMPHitTestHandlerImpl, kDirSelOMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelMPHitTestHandlerImpl, kDirSelMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelMPLLHitTestHandlerImpl, kDirSelMPLLHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelNoGuidesHitTestHandler, kDirSelNoGuidesHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelGroupHitTestHandlerImpl, kDirSelGroupHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(GroupHitTestHandlerImpl, kGroupHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelExceptSplinesHitTestHandler, kDirSelExceptSplinesHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelExceptSplinesLLHitTestHandler, kDirSelExceptSplinesLLHitTestHandlerImpl)

// The text on path as the pointer handler tests it.
bool16 DirSelHitTestHandlerImpl::HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InitAssociatedData();
    IShape* saved = SavedShapeOrAssert();
    // The assertion does not end the call, so a missing shape is still turned away here, together
    // with a shape that has no text on path.
    if (!saved || TextOnPathOf(saved) == kInvalidUID) return 0;
    // A collecting walk leaves out this visit and rests on the direct test below; in other walks a
    // hit inside the visited item ends the matter.
    if (!(visitor && visitor->IsCollectAll()) && WalkTextOnPath(saved, visitor)) return 1;
    return HitTestTextOnPath(saved, 1, fGraphicsData, fHitRect) ? 1 : 0;
}

bool16 DirSelOMPHitTestHandlerImpl::HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return HandleSpreadOMP(helper, visitor);
}
bool16 DirSelOMPHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsOnMastersOnlyAlt, kLockedLayersSkipped);
}

// Opens master items to the walk while locked layers stay closed; the MPLL variant below differs
// in the layer argument.
bool16 DirSelMPHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsHit, kLockedLayersSkipped);
}

// Locked layers and locked items are separate treatments: this override lets the walk into the
// layer, and HandleSplineItem below admits the locked spline itself. Changing one leaves the other
// as it is.
bool16 DirSelMPLLHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsHit, kLockedLayersHit);
}
bool16 DirSelMPLLHitTestHandlerImpl::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSplineItem(helper, visitor, kLockedItemsHit);
}

// Answers zero without a test, so a guide neither stops the walk nor enters the hit list.
bool16 DirSelNoGuidesHitTestHandler::HandleGuideItem(IVisitorHelper*, IBaseVisitor*) { return 0; }

bool16 DirSelExceptSplinesHitTestHandler::DoHandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor,
                                                             int32 lockedItemTreatment) {
    // The lock treatment only turns off Guard's lock check; an item the dispatcher filters out is
    // dropped either way.
    InterfacePtr<IShape> shape = Guard(helper, lockedItemTreatment == kLockedItemsHit);
    if (!shape || QuickReject(shape.get())) return 0;
    InitAssociatedData();
    const UIDRef item = helper->GetNodeRef();
    // Has to come before the path tests, which need the port in the item's coordinates. Its
    // destructor puts the port back on each of the returns below.
    PortScope port(this, shape.get());
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        // This early hit gives way to an entry already recorded unless the walk collects
        // everything; the later hits append unconditionally.
        RecordItemIfFirst(item, visitor);
        return 1;
    }
    const SplineFacts facts = ReadSplineFacts(helper);
    if (StrokeTest(facts)) {
        RecordItem(item);
        return 1;
    }
    // Containers get no special treatment: the child hit stays recorded.
    if (facts.childCount > 0 && facts.hasContent && visitor && visitor->WalkChildren(helper)) return 1;
    // The filled area counts only when the frame wants a fill, but the painted fill is tried
    // either way. With fillWanted false, SecondPathTest alone decides.
    if ((facts.fillWanted && FillTest(facts)) || SecondPathTest(facts)) {
        RecordItem(item);
        return 1;
    }
    if (HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor)) {
        RecordItem(item);
        return 1;
    }
    return 0;
}

bool16 DirSelExceptSplinesLLHitTestHandler::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsNotHit, kLockedLayersHit);
}
// The treatment travels through DoHandleSplineItem to Guard, which then lets locked splines
// through.
bool16 DirSelExceptSplinesLLHitTestHandler::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSplineItem(helper, visitor, kLockedItemsHit);
}
