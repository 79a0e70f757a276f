// The layout's hit-test handlers: the one handler class whose policy says
// which test each kind of node gets, and the registration of every handler.
#include "hittest/HitTestHandlers.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "gfx/graphics_port.h"

QV_REGISTER_IMPLEMENTATION(PtrHitTestHandlerImpl, kPtrHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(PtrOMPHitTestHandlerImpl, kPtrOMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(SolidGroupHitTestHandlerImpl, kSolidGroupHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelHitTestHandlerImpl, kDirSelHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelOMPHitTestHandlerImpl, kDirSelOMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelMPHitTestHandlerImpl, kDirSelMPHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelMPLLHitTestHandlerImpl, kDirSelMPLLHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelNoGuidesHitTestHandler, kDirSelNoGuidesHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelGroupHitTestHandlerImpl, kDirSelGroupHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(GroupHitTestHandlerImpl, kGroupHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelExceptSplinesHitTestHandler, kDirSelExceptSplinesHitTestHandlerImpl)
QV_REGISTER_IMPLEMENTATION(DirSelExceptSplinesLLHitTestHandler, kDirSelExceptSplinesLLHitTestHandlerImpl)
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

// --- the walk over spreads and layers ------------------------------------------

bool16 PolicyHitTestHandler::HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // The flag decides only which spread walk runs; master items and locked layers are settled
    // layer by layer in HandleSpreadLayer.
    return Answer(fPolicy.spreadOfMastersOnly ? HandleSpreadOMP(helper, visitor)
                                              : BaseHitTestHandlerImpl::HandleSpread(helper, visitor));
}

bool16 PolicyHitTestHandler::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return Answer(DoHandleSpreadLayer(helper, visitor, fPolicy.masterItems, fPolicy.lockedLayers));
}

// --- splines -------------------------------------------------------------------

bool16 PolicyHitTestHandler::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // Asked before the switch, so a policy that hits locked items never reaches the pointer,
    // filled-area or outline test. With kPointer and lockedItemsHit both set, DoHandleSplineItem
    // runs.
    if (fPolicy.lockedItemsHit) return Answer(DoHandleSplineItem(helper, visitor, kLockedItemsHit));
    switch (fPolicy.spline) {
    case SplineHitTest::kPointer:
        return Answer(PointerSplineTest(helper, visitor));
    case SplineHitTest::kFilledArea:
        return Answer(FilledAreaTest(helper, visitor));
    case SplineHitTest::kOutlineOnly:
        return Answer(OutlineOnlyTest(helper, visitor));
    case SplineHitTest::kBase:
    case SplineHitTest::kExceptSplines:
        break;
    }
    // kBase and kExceptSplines both arrive here and are told apart inside DoHandleSplineItem, so a
    // direct call of that method makes the same choice.
    return Answer(DoHandleSplineItem(helper, visitor, kLockedItemsSkipped));
}

// Returns the raw result. HandleSplineItem puts it through Answer, so applying Answer here as well
// would do it twice on that path.
bool16 PolicyHitTestHandler::DoHandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor,
                                                int32 lockedItemTreatment) {
    if (fPolicy.spline == SplineHitTest::kExceptSplines) return ExceptSplinesTest(helper, visitor, lockedItemTreatment);
    return BaseHitTestHandlerImpl::DoHandleSplineItem(helper, visitor, lockedItemTreatment);
}

// Tries the adornments before the item, the stroke, the children, the fill, the painted fill and
// the adornments after the item, in that order. An item without a path goes from the first
// adornments straight to the last. Once children have been walked their answer is final, even a
// miss, so neither the item's fill nor its last adornments are tried.
bool16 PolicyHitTestHandler::PointerSplineTest(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape || QuickReject(shape.get())) return 0;
    InitAssociatedData();
    // The helper cannot be null here, because Guard finds a shape only through it.
    const UIDRef item = helper->GetNodeRef();
    // Opened after the quick reject, which compares window bounds and needs no port, and before
    // the first test that does. Every return below closes it.
    PortScope port(this, shape.get());
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        RecordItemIfFirst(item, visitor);
        return 1;
    }
    bool16 result = 0;
    const SplineFacts facts = ReadSplineFacts(helper);
    if (facts.path) {
        // Stands before the children, so a hit on the item's edge records the item and not the
        // content beneath it.
        if (StrokeTest(facts)) {
            RecordItem(item);
            return 1;
        }
        // Children alone are not enough: an item with children but none of these three facts keeps
        // them unwalked and is judged by its own fill.
        if (facts.childCount > 0 && (facts.hasContent || facts.containerHitClass || facts.contentHitIsItemHit)) {
            // Taken before the walk, because the children append to the same list and their
            // entries could not be told apart afterwards.
            const UIDList kept = CopyHitList(item.GetDataBase());
            const bool16 childHit = visitor ? visitor->WalkChildren(helper) : 0;
            InitAssociatedData();
            // With [A] recorded and a child B recorded inside this item C, kept is [A], the walk
            // leaves [A, B] and the list becomes [A, C]. With neither fact set, the children's own
            // entries stay.
            if (childHit && (facts.containerHitClass || facts.contentHitIsItemHit)) {
                // The container stands in the place of its children.
                UIDList list = kept;
                list.Append(item.GetUID());
                ReplaceHitList(list);
                return 1;
            }
            return childHit;
        }
        // contentHitIsItemHit matters here only for an item without children, since one with
        // children has already returned above.
        if ((facts.fillWanted || facts.contentHitIsItemHit) && FillTest(facts)) {
            RecordItem(item);
            return 1;
        }
        // Needs no wish for a fill: the painted fill is tried even when fillWanted is false.
        if (SecondPathTest(facts)) {
            RecordItem(item);
            return 1;
        }
    }
    // Reached when the path tests missed or the item has no path; a hit here always appends the
    // item.
    if (HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor)) {
        RecordItem(item);
        result = 1;
    }
    return result;
}

// Unlike the pointer's test, this one tries the fill whether or not the frame wants it, ignores
// the container facts and lets a miss among the children fall through to the item's own area.
bool16 PolicyHitTestHandler::FilledAreaTest(IVisitorHelper* helper, IBaseVisitor* visitor) {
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
        if (StrokeTest(facts)) {
            RecordItem(item);
            return 1;
        }
        if (facts.childCount > 0) {
            // Only a child hit ends the test. With two children, no content and a hit rectangle
            // inside the fill but off both children, the walk answers 0 and FillTest below then
            // records the item.
            if (const bool16 childHit = WalkChildrenInFill(helper, visitor, facts)) return childHit;
        }
        if (FillTest(facts) || SecondPathTest(facts)) {
            RecordItem(item);
            return 1;
        }
    }
    if (HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor)) {
        RecordItem(item);
        return 1;
    }
    return 0;
}

// Gathers a single yes or no from the steps and records in one place at the end. Neither fill is
// tested, so a point well inside an empty frame misses unless an adornment is hit.
bool16 PolicyHitTestHandler::OutlineOnlyTest(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape || QuickReject(shape.get())) return 0;
    InitAssociatedData();
    const UIDRef item = helper->GetNodeRef();
    PortScope port(this, shape.get());
    bool hit = HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor) != 0;
    const SplineFacts facts = ReadSplineFacts(helper);
    if (!hit) hit = StrokeTest(facts) != 0;
    // The children are walked into the shared list. If one of them records itself,
    // RecordItemIfFirst below adds this item only in a walk that collects every hit.
    if (!hit && facts.contentHitIsItemHit && facts.childCount > 0 && visitor) hit = visitor->WalkChildren(helper) != 0;
    if (!hit) hit = HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor) != 0;
    if (!hit) return 0;
    // Loaded again because the children's walk may have changed the list that RecordItemIfFirst
    // looks at.
    InitAssociatedData();
    RecordItemIfFirst(item, visitor);
    return 1;
}

// There is no check for a path as in PointerSplineTest: each path test answers 0 without one, so
// such an item can still be hit through its children or its last adornments.
bool16 PolicyHitTestHandler::ExceptSplinesTest(IVisitorHelper* helper, IBaseVisitor* visitor,
                                               int32 lockedItemTreatment) {
    // Only this treatment lifts the lock check; the filter applies to locked and unlocked items
    // alike.
    InterfacePtr<IShape> shape = Guard(helper, lockedItemTreatment == kLockedItemsHit);
    if (!shape || QuickReject(shape.get())) return 0;
    InitAssociatedData();
    const UIDRef item = helper->GetNodeRef();
    PortScope port(this, shape.get());
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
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
    // A childless item and one whose children all missed both come here, so a frame with content
    // can still be hit by its own fill.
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

// --- frames and groups -----------------------------------------------------------

bool16 PolicyHitTestHandler::HandleMultiColumnFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    if (!fPolicy.collectAll) return BaseHitTestHandlerImpl::HandleMultiColumnFrameItem(helper, visitor);
    // The leaf test runs only when the page-item test answers 0. The method answers 0 in both
    // cases, so a collecting walk carries on past the frame.
    if (!StandardPageItemHandler(helper, visitor)) StandardLeafNodeHandler(helper, visitor);
    return 0;
}

bool16 PolicyHitTestHandler::HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return Answer(BaseHitTestHandlerImpl::HandleFrameItem(helper, visitor));
}

bool16 PolicyHitTestHandler::HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    switch (fPolicy.group) {
    case GroupHitTest::kPointer:
        return Answer(PointerGroupTest(helper, visitor));
    case GroupHitTest::kSolid:
        return Answer(SolidGroupTest(helper, visitor));
    case GroupHitTest::kPageItem:
        break;
    }
    // Serves kPageItem, which leaves the group to the host's own test.
    return Answer(BaseHitTestHandlerImpl::HandleGroupItem(helper, visitor));
}

// The group is hit through its members alone. Its own bounds are not tested, so a point in a gap
// between members misses.
bool16 PolicyHitTestHandler::PointerGroupTest(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape) return 0;
    InitAssociatedData();
    const UIDRef group = helper->GetNodeRef();
    PortScope port(this, shape.get());
    UIDList membersHit;
    const bool16 result = WalkChildrenInto(helper, visitor, &membersHit);
    // Goes by the recorded entries, not by the walk's answer, because a walk that answers 0 can
    // still have collected members. With [A] recorded and members B and C hit, the list becomes A
    // followed by the group, which is appended once.
    if (!membersHit.IsEmpty()) {
        // The members' own entries are dropped; the group stands for them.
        UIDList list = CopyHitList(group.GetDataBase());
        list.Append(group.GetUID());
        ReplaceHitList(list);
    }
    return result;
}

bool16 PolicyHitTestHandler::SolidGroupTest(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape) return 0;
    InitAssociatedData();
    // The painted bounds are already in window coordinates like the hit rectangle, so this test
    // needs no PortScope.
    if (PaintedWindowBounds(shape.get()).Intersects(fHitRect)) {
        RecordItem(helper->GetNodeRef());
        return 1;
    }
    // A miss on the bounds is not final: the members are still walked and can put the group on the
    // list. The guard is asked a second time there.
    return PointerGroupTest(helper, visitor);
}

// --- text on path ------------------------------------------------------------------

bool16 PolicyHitTestHandler::HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // Collecting takes precedence over the textOnPath setting, which is then not looked at.
    if (fPolicy.collectAll) return CollectTOPTest(helper, visitor);
    switch (fPolicy.textOnPath) {
    case TextOnPathHitTest::kWhenPresent:
        return PointerTOPTest(helper, visitor, false);
    case TextOnPathHitTest::kAlways:
        // The last argument keeps the test going for a shape without a text on path and allows the
        // visit in a collecting walk too.
        return PointerTOPTest(helper, visitor, false, true);
    case TextOnPathHitTest::kPathOnly:
        return PathOnlyTOPTest();
    case TextOnPathHitTest::kNone:
        break;
    }
    return BaseHitTestHandlerImpl::HandleTOPItem(helper, visitor);
}

// With `always`, a shape without a text on path passes the first check, gets 0 from WalkTextOnPath
// and is still given to HitTestTextOnPath. Without it, such a shape ends at once with 0.
bool16 PolicyHitTestHandler::PointerTOPTest(IVisitorHelper* helper, IBaseVisitor* visitor, bool recordTOP,
                                            bool always) {
    InitAssociatedData();
    IShape* saved = SavedShapeOrAssert();
    if (!saved) return 0;
    const UID top = TextOnPathOf(saved);
    if (top == kInvalidUID && !always) return 0;
    // A null visitor counts as not collecting, but WalkTextOnPath answers 0 for it, so the direct
    // test below decides.
    if ((always || !(visitor && visitor->IsCollectAll())) && WalkTextOnPath(saved, visitor)) return 1;
    if (HitTestTextOnPath(saved, 1, fGraphicsData, fHitRect)) {
        // The text on path is recorded under the saved shape's database, the same one
        // WalkTextOnPath instantiates it from. The check on top matters when `always` let an
        // invalid UID through.
        if (recordTOP && top != kInvalidUID) RecordItem(UIDRef(GetUIDRef(saved).GetDataBase(), top));
        return 1;
    }
    return 0;
}

// The text on path: walked (its answer ignored), then tested; a hit records it.
bool16 PolicyHitTestHandler::CollectTOPTest(IVisitorHelper*, IBaseVisitor* visitor) {
    InitAssociatedData();
    IShape* saved = SavedShapeOrAssert();
    if (!saved) return 0;
    const UID top = TextOnPathOf(saved);
    if (top != kInvalidUID) WalkTextOnPath(saved, visitor);
    // The test runs even for a shape without a text on path, but then there is no UID to record
    // and the hit is dropped.
    if (HitTestTextOnPath(saved, 1, fGraphicsData, fHitRect) && top != kInvalidUID)
        RecordItem(UIDRef(GetUIDRef(saved).GetDataBase(), top));
    // Zero even after a hit, so the walk goes on and can collect further items.
    return 0;
}

// Tests the outline of the saved shape, not the text that runs along it, and records nothing. No
// PortScope is opened, so the port has to stand in the right coordinates when this is called.
bool16 PolicyHitTestHandler::PathOnlyTOPTest() {
    InitAssociatedData();
    IShape* saved = SavedShapeOrAssert();
    InterfacePtr<IPathHitTest> path(saved, IID_IPATHHITTEST);
    if (!saved || !path || !Port()) return 0;
    return path->StrokeHitTest(Port(), fHitRect);
}

// --- owned items and anchored elements ---------------------------------------------

bool16 PolicyHitTestHandler::HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    switch (fPolicy.ownedItems) {
    case OwnedItemHitTest::kNarrowed:
        return Answer(OwnedItemTest(helper, IID_IOWNEDITEM, true));
    case OwnedItemHitTest::kWhole:
        return Answer(OwnedItemTest(helper, IID_IOWNEDITEM, false));
    case OwnedItemHitTest::kNone:
        break;
    }
    return Answer(BaseHitTestHandlerImpl::HandleOwnedItem(helper, visitor));
}

bool16 PolicyHitTestHandler::HandleWaxAnchoredElementItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    if (fPolicy.anchoredElements) return Answer(OwnedItemTest(helper, IID_IANCHOREDELEMENT, false));
    return Answer(BaseHitTestHandlerImpl::HandleWaxAnchoredElementItem(helper, visitor));
}

bool16 PolicyHitTestHandler::OwnedItemTest(IVisitorHelper* helper, ZQIID ownerIID, bool narrowed) {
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

// --- the rest: the host's base tests, answered as the policy says --------------------

bool16 PolicyHitTestHandler::HandleGuideItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // Returns before the host's test runs, so a guide that is switched off leaves no entry in the
    // hit list.
    if (!fPolicy.guidesHit) return 0;
    return Answer(BaseHitTestHandlerImpl::HandleGuideItem(helper, visitor));
}

// Each use defines a complete method. A node kind that is to get a test of its own must first lose
// its line below, or the method would be defined twice.
#define QV_BASE_ANSWER(Operation)                                                                 \
    bool16 PolicyHitTestHandler::Operation(IVisitorHelper* helper, IBaseVisitor* visitor) {       \
        return Answer(BaseHitTestHandlerImpl::Operation(helper, visitor));                        \
    }
// The policy has no separate test for these kinds; it acts on them only through Answer, after the
// host has tested the node.
QV_BASE_ANSWER(HandleInlineItem)
QV_BASE_ANSWER(HandlePage)
QV_BASE_ANSWER(HandleImageItem)
QV_BASE_ANSWER(HandleHTMLItem)
QV_BASE_ANSWER(HandleEPSTextItem)
QV_BASE_ANSWER(HandleEPSItem)
QV_BASE_ANSWER(HandlePICTItem)
QV_BASE_ANSWER(HandleWMFItem)
QV_BASE_ANSWER(HandlePDFItem)
QV_BASE_ANSWER(HandleParcelItem)
QV_BASE_ANSWER(HandleUnknownItem)
#undef QV_BASE_ANSWER
