// The filled-area handlers: splines hit on their area, with the text-on-path,
// master, locked-layer and collect-all variants, and the outline-only handler.
#include "hittest/HitTestHandlers.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "gfx/graphics_port.h"

// Hits splines on stroke, children or filled area, and varies which masters, layers and locked
// items take part. Many of the variants only hand other treatment constants to
// DoHandleSpreadLayer, or send splines to DoHandleSplineItem so that locked items count. Text on
// path mostly goes through one PointerTOPTest, whose two switches say when to walk the text and
// whether to record it. The collect-all class runs the same tests but answers 0 each time, so its
// outcome is in the hit list and not in the return value. The last class tests outlines and leaves
// the fill out.
QV_REGISTER_IMPLEMENTATION(SolidHitTestHandlerImpl, kSolidHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidLLHitTestHandlerImpl, kSolidLLHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidTOPHitTestHandlerImpl, kSolidTOPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidTOPLLHitTestHandlerImpl, kSolidTOPLLHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidTOPMPHitTestHandlerImpl, kSolidTOPMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidMPHitTestHandlerImpl, kSolidMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidMPLLHitTestHandlerImpl, kSolidMPLLHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidMPDDHitTestHandlerImpl, kSolidMPDDHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(PtrSolidTOPOMPHitTestHandlerImpl, kPtrSolidTOPOMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidTOPOMPHitTestHandlerImpl, kSolidTOPOMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(TOPOnlyPathHitTestHandlerImpl, kTOPOnlyPathHitTestHandlerImpl)

namespace {

// The owned-item and anchored-element interfaces of the host.
constexpr ZQIID IID_IOWNEDITEM{642};
constexpr ZQIID IID_IANCHOREDELEMENT{610};
// The side of the square an owned item is tested with when the hit
// rectangle is wider.
constexpr ZQReal kOwnedItemSquare = 2.0;

} // namespace

// --- the filled-area spline test -------------------------------------------------

bool16 SolidHitTestHandlerImpl::FilledAreaTest(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape || QuickReject(shape.get())) return 0;
    InitAssociatedData();
    const UIDRef item = helper->GetNodeRef();
    PortScope port(this, shape.get());
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        RecordItemIfFirst(item, visitor);
        return 1;
    }
    const SplineFacts facts = ReadSplineFacts(helper);
    if (facts.path) {
        // The stroke comes before the children, so a press on a container's edge picks the
        // container even where a child lies under it.
        if (StrokeTest(facts)) {
            RecordItem(item);
            return 1;
        }
        if (facts.childCount > 0) {
            // A child's answer is passed up unchanged and the container is not recorded here. Only
            // when no child answers does the container's own fill get its turn.
            if (const bool16 childHit = WalkChildrenInFill(helper, visitor, facts)) return childHit;
        }
        // fillWanted is not asked here, unlike in the pointer handler's spline test, so the inside
        // of the spline is tested whatever that fact says.
        if (FillTest(facts) || SecondPathTest(facts)) {
            RecordItem(item);
            return 1;
        }
    }
    // A shape without a path skips all the tests above and can be hit only through its adornments.
    if (HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor)) {
        RecordItem(item);
        return 1;
    }
    return 0;
}

bool16 SolidHitTestHandlerImpl::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return FilledAreaTest(helper, visitor);
}
bool16 SolidHitTestHandlerImpl::HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return StandardPageItemHandler(helper, visitor);
}
bool16 SolidHitTestHandlerImpl::HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // Unlike the pointer handler's group test, this method does not itself swap the members'
    // entries for one of the group.
    return StandardPageItemHandler(helper, visitor);
}

// The pointer handler's text-on-path step; `always` walks and tests the text
// on path even when the walk collects every hit or the shape has none.
bool16 SolidHitTestHandlerImpl::PointerTOPTest(IVisitorHelper* helper, IBaseVisitor* visitor, bool always,
                                               bool recordTOP) {
    InitAssociatedData();
    IShape* saved = SavedShapeOrAssert();
    if (!saved) return 0;
    const UID top = TextOnPathOf(saved);
    // With `always` false, a shape without text on path stops here. With text, a collecting walk
    // skips WalkTextOnPath and goes to the direct test. With `always` true, both steps are tried
    // in every case, the direct test only if the walk missed.
    if (top == kInvalidUID && !always) return 0;
    if ((always || !(visitor && visitor->IsCollectAll())) && WalkTextOnPath(saved, visitor)) return 1;
    if (HitTestTextOnPath(saved, 1, fGraphicsData, fHitRect)) {
        // The UID is checked again because `always` lets an invalid one get this far. Such a hit
        // still answers 1 but puts no entry on the list.
        if (recordTOP && top != kInvalidUID) RecordItem(UIDRef(GetUIDRef(saved).GetDataBase(), top));
        return 1;
    }
    return 0;
}

bool16 SolidHitTestHandlerImpl::HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // With both switches off, a hit by the direct test answers 1 and this step records nothing for
    // it.
    return PointerTOPTest(helper, visitor, false, false);
}
bool16 SolidTOPHitTestHandlerImpl::HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return PointerTOPTest(helper, visitor, false, false);
}

// --- locked layers and masters ----------------------------------------------------

bool16 SolidLLHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // Locked layers are dealt with here and locked items in HandleSplineItem below. The two
    // choices are made at separate levels, so changing one does not change the other.
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsNotHit, kLockedLayersHit);
}
bool16 SolidLLHitTestHandlerImpl::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // The qualified name calls the base class version directly. Splines of this class therefore do
    // not start in FilledAreaTest, and a change to the order of tests there does not by itself
    // carry over to the locked-item variants.
    return BaseHitTestHandlerImpl::DoHandleSplineItem(helper, visitor, kLockedItemsHit);
}
bool16 SolidTOPLLHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsNotHit, kLockedLayersHit);
}
bool16 SolidTOPLLHitTestHandlerImpl::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return BaseHitTestHandlerImpl::DoHandleSplineItem(helper, visitor, kLockedItemsHit);
}
bool16 SolidTOPMPHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsHit, kLockedLayersSkipped);
}
bool16 SolidMPHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsHit, kLockedLayersSkipped);
}
bool16 SolidMPLLHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsHit, kLockedLayersHit);
}
bool16 SolidMPLLHitTestHandlerImpl::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return BaseHitTestHandlerImpl::DoHandleSplineItem(helper, visitor, kLockedItemsHit);
}
bool16 PtrSolidTOPOMPHitTestHandlerImpl::HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // The spread and its layers are overridden as a pair: this one picks the OMP walk, the next
    // one the master treatment that goes with it.
    return HandleSpreadOMP(helper, visitor);
}
bool16 PtrSolidTOPOMPHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // This is a different constant from the one PtrOMPHitTestHandlerImpl passes, whose name ends
    // in Alt. The two are not interchangeable by name alone.
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsOnMastersOnly, kLockedLayersSkipped);
}

// --- text on path, owned items and anchored elements of the SolidMP handlers -----

bool16 SolidMPHitTestHandlerImpl::HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // Passing true for `always` walks the text even when the visitor collects all hits, which the
    // plain solid handler does not do.
    return PointerTOPTest(helper, visitor, true, false);
}

bool16 SolidTOPMPHitTestHandlerImpl::OwnedItemTest(IVisitorHelper* helper, IBaseVisitor*, ZQIID ownerIID,
                                                   bool narrowed) {
    InterfacePtr<IZQUnknown> owner(helper ? helper->QueryInterface(ownerIID) : nullptr);
    InterfacePtr<ITransform> transform(owner.get(), IID_ITRANSFORM);
    if (!owner || !transform) return 0;
    InitAssociatedData();
    if (narrowed && fHitRect.Width() > kOwnedItemSquare + 1e-8) {
        const ZQReal cx = (fHitRect.left + fHitRect.right) / 2, cy = (fHitRect.top + fHitRect.bottom) / 2;
        const ZQReal half = kOwnedItemSquare / 2;
        fHitRect = {cx - half, cy - half, cx + half, cy + half};
    }
    // The owner's bounds and its candidates are the host's owned-item
    // operations, which no host item offers: nothing is hit.
    return 0;
}

bool16 SolidTOPMPHitTestHandlerImpl::HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return OwnedItemTest(helper, visitor, IID_IOWNEDITEM, true);
}
bool16 SolidMPHitTestHandlerImpl::HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return OwnedItemTest(helper, visitor, IID_IOWNEDITEM, false);
}
bool16 SolidMPHitTestHandlerImpl::HandleWaxAnchoredElementItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return OwnedItemTest(helper, visitor, IID_IANCHOREDELEMENT, false);
}

// --- collect-all ---------------------------------------------------------------------

#define QV_COLLECT(Operation, Body)                                                                  \
    bool16 SolidMPDDHitTestHandlerImpl::Operation(IVisitorHelper* helper, IBaseVisitor* visitor) { \
        Body;                                                                                        \
        return 0;                                                                                    \
    }
// Each use makes a method that runs its body, drops the answer and returns 0. A caller that stops
// at the first hit therefore keeps going: FilledAreaTest, told 0 by the children, goes on to the
// container's own fill, so child and container can both be recorded. The class names in the bodies
// matter, because a plain HandleSpread(helper, visitor) would be a virtual call back into the same
// method and never end.
QV_COLLECT(HandleSpread, BaseHitTestHandlerImpl::HandleSpread(helper, visitor))
QV_COLLECT(HandleSpreadLayer, DoHandleSpreadLayer(helper, visitor, kMasterItemsHit, kLockedLayersSkipped))
QV_COLLECT(HandleInlineItem, BaseHitTestHandlerImpl::HandleInlineItem(helper, visitor))
QV_COLLECT(HandleSplineItem, FilledAreaTest(helper, visitor))
QV_COLLECT(HandleMultiColumnFrameItem,
           if (!StandardPageItemHandler(helper, visitor)) StandardLeafNodeHandler(helper, visitor))
QV_COLLECT(HandleFrameItem, StandardPageItemHandler(helper, visitor))
QV_COLLECT(HandleGroupItem, StandardPageItemHandler(helper, visitor))
QV_COLLECT(HandleGuideItem, BaseHitTestHandlerImpl::HandleGuideItem(helper, visitor))
QV_COLLECT(HandlePage, BaseHitTestHandlerImpl::HandlePage(helper, visitor))
QV_COLLECT(HandleImageItem, BaseHitTestHandlerImpl::HandleImageItem(helper, visitor))
QV_COLLECT(HandleHTMLItem, BaseHitTestHandlerImpl::HandleHTMLItem(helper, visitor))
QV_COLLECT(HandleEPSTextItem, BaseHitTestHandlerImpl::HandleEPSTextItem(helper, visitor))
QV_COLLECT(HandleEPSItem, BaseHitTestHandlerImpl::HandleEPSItem(helper, visitor))
QV_COLLECT(HandlePICTItem, BaseHitTestHandlerImpl::HandlePICTItem(helper, visitor))
QV_COLLECT(HandleWMFItem, BaseHitTestHandlerImpl::HandleWMFItem(helper, visitor))
QV_COLLECT(HandlePDFItem, BaseHitTestHandlerImpl::HandlePDFItem(helper, visitor))
QV_COLLECT(HandleOwnedItem, SolidMPHitTestHandlerImpl::HandleOwnedItem(helper, visitor))
QV_COLLECT(HandleWaxAnchoredElementItem, SolidMPHitTestHandlerImpl::HandleWaxAnchoredElementItem(helper, visitor))
QV_COLLECT(HandleParcelItem, BaseHitTestHandlerImpl::HandleParcelItem(helper, visitor))
QV_COLLECT(HandleUnknownItem, BaseHitTestHandlerImpl::HandleUnknownItem(helper, visitor))
#undef QV_COLLECT

// The text on path: walked (its answer ignored), then tested; a hit records it.
bool16 SolidMPDDHitTestHandlerImpl::HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InitAssociatedData();
    IShape* saved = SavedShapeOrAssert();
    if (!saved) return 0;
    const UID top = TextOnPathOf(saved);
    // Unlike in PointerTOPTest, a hit in the walk does not end the step. Hits inside the text and
    // the text on path itself can both reach the list.
    if (top != kInvalidUID) WalkTextOnPath(saved, visitor);
    if (HitTestTextOnPath(saved, 1, fGraphicsData, fHitRect) && top != kInvalidUID)
        RecordItem(UIDRef(GetUIDRef(saved).GetDataBase(), top));
    // 0 is returned even when an entry was just recorded, as in the other collecting methods, so
    // callers have to look at the list.
    return 0;
}

// --- outline only ----------------------------------------------------------------------

bool16 TOPOnlyPathHitTestHandlerImpl::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape || QuickReject(shape.get())) return 0;
    InitAssociatedData();
    const UIDRef item = helper->GetNodeRef();
    PortScope port(this, shape.get());
    // `hit` carries the answer through the chain, and each later test runs only while it is still
    // false. The cheap way out comes after the last test, so one place does the recording for all
    // of them.
    bool hit = HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor) != 0;
    const SplineFacts facts = ReadSplineFacts(helper);
    if (!hit) hit = StrokeTest(facts) != 0;
    // Children are asked only when a hit on the content counts as a hit on the item. There is no
    // fill test, so a press inside the outline that touches neither stroke, such children nor
    // adornments is a miss.
    if (!hit && facts.contentHitIsItemHit && facts.childCount > 0 && visitor) hit = visitor->WalkChildren(helper) != 0;
    if (!hit) hit = HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor) != 0;
    if (!hit) return 0;
    // Set up again because the child walk may have run since the first call, and the item is about
    // to be recorded.
    InitAssociatedData();
    // The spline itself is offered for recording whichever test succeeded, also when it was a
    // child that was hit.
    RecordItemIfFirst(item, visitor);
    return 1;
}

bool16 TOPOnlyPathHitTestHandlerImpl::HandleTOPItem(IVisitorHelper*, IBaseVisitor*) {
    InitAssociatedData();
    IShape* saved = SavedShapeOrAssert();
    InterfacePtr<IPathHitTest> path(saved, IID_IPATHHITTEST);
    if (!saved || !path || !Port()) return 0;
    // The rectangle is tested against the stroke of the saved shape's own path. The text is not
    // walked, nothing is recorded, and the shape is not asked whether it has text on path.
    return path->StrokeHitTest(Port(), fHitRect);
}
