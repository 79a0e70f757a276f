// The selection's handler: hits only what belongs to the view's selection.
#include "hittest/SelectionHitTestHandler.h"

#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"

// Runs the hit tests but lets most hits count only while gSelected is set. InitHandler gets the
// selection suite through the view's layout control data, and without a suite the walks end at
// once with 0. The page-item, leaf, spline and text-on-path operations follow one pattern: open a
// scope, test, record, close the scope. Because the flags belong to the file and not to a handler
// object, an item handled inside another sees what the outer one set. InitHandler has to run
// before a walk, and TerminateHandler lets the suite go after it.
QV_REGISTER_IMPLEMENTATION(SelectionHitTestHandler, kSelectionHitTestHandlerImpl)

namespace {

bool16 gActive = 0;
bool16 gSelected = 0;

// The side of the square a frame's content is tested with when the hit
// rectangle is wider.
constexpr ZQReal kContentSquare = 4.0;

} // namespace

bool16 SelectionHitTestHandler::IsActive() { return gActive; }
bool16 SelectionHitTestHandler::IsSelected() { return gSelected; }

SelectionHitTestHandler::~SelectionHitTestHandler() { DropSuite(); }

// Clearing the pointer makes a second call harmless: TerminateHandler and then the destructor both
// come here, but the reference is released once.
void SelectionHitTestHandler::DropSuite() {
    if (fSuite) fSuite->Release();
    fSuite = nullptr;
}

void SelectionHitTestHandler::InitHandler(GraphicsData* data, IShape* shape) {
    HitTestHandlerCommon::InitHandler(data, shape);
    // Dropped before the lookups, so that each early return below leaves no suite instead of the
    // one from an earlier view.
    DropSuite();
    IControlView* view = data ? data->controlView : nullptr;
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    Utils<ISelectionUtils> selectionUtils;
    if (!controlData || !selectionUtils) return;
    InterfacePtr<ISelectionManager> manager(selectionUtils->QueryViewSelectionManager(controlData.get()));
    if (!manager) return;
    // The queried reference is kept in a raw pointer, so DropSuite has to release it. The cast
    // relies on the interface ID and the type naming the same suite.
    fSuite = static_cast<ISelectionDataSuite*>(selectionUtils->QuerySuite(IID_ISELECTIONDATASUITE, manager.get()));
}

void SelectionHitTestHandler::TerminateHandler() {
    HitTestHandlerCommon::TerminateHandler();
    DropSuite();
}

bool16 SelectionHitTestHandler::IsItemSelected(IShape* shape) const {
    return fSuite && shape ? fSuite->IsItemSelected(shape) : 0;
}

// There are three cases. The outermost item sets both flags. An inner item with content may raise
// gSelected and remembers the old value. An inner item without content changes nothing and
// inherits the answer. For example, in an unselected group gSelected is 0; a selected content
// frame inside raises it to 1 for itself and its children, and closing its scope puts back 0.
void SelectionHitTestHandler::OpenScope(Scope& scope, IShape* shape) {
    scope = Scope{};
    InterfacePtr<IFrameData> frame(shape, IID_IFRAMEDATA);
    const bool hasContent = frame && frame->GetContentUID() != kInvalidUID;
    if (!gActive) {
        gActive = 1;
        scope.ownsActive = true;
        gSelected = IsItemSelected(shape);
    } else if (hasContent) {
        // A selected content frame inside an unselected parent counts.
        scope.saved = true;
        scope.savedSelected = gSelected;
        // The flag is only ever raised here: inside a selected parent it stays 1 and the suite is
        // not asked again.
        if (!gSelected) gSelected = IsItemSelected(shape);
    }
}

// Scopes must close in the reverse order of opening, since each one puts back the value it found.
// A scope never has both marks set, so the two steps do not disturb each other.
void SelectionHitTestHandler::CloseScope(const Scope& scope) {
    if (scope.saved) gSelected = scope.savedSelected;
    // The outermost scope closing ends what the flags say: both are clear
    // between walks, so that no later walk starts from this item's answer.
    if (scope.ownsActive) {
        gActive = 0;
        gSelected = 0;
    }
}

bool16 SelectionHitTestHandler::HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return fSuite ? HitTestHandlerCommon::HandleSpread(helper, visitor) : 0;
}
bool16 SelectionHitTestHandler::HandleSpreadOMP(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return fSuite ? HitTestHandlerCommon::HandleSpreadOMP(helper, visitor) : 0;
}
bool16 SelectionHitTestHandler::HandleInlineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return fSuite ? HitTestHandlerCommon::HandleInlineItem(helper, visitor) : 0;
}
bool16 SelectionHitTestHandler::DoHandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor,
                                                    int32 masterTreatment, int32 lockedLayerTreatment) {
    return fSuite ? HitTestHandlerCommon::DoHandleSpreadLayer(helper, visitor, masterTreatment, lockedLayerTreatment)
                  : 0;
}

bool16 SelectionHitTestHandler::StandardPageItemHandler(IVisitorHelper* helper, IBaseVisitor* visitor) {
    // Guard is asked only when there is a suite, so the one null test below covers both a missing
    // suite and a refused shape.
    InterfacePtr<IShape> shape = fSuite ? Guard(helper) : InterfacePtr<IShape>();
    if (!shape) return 0;
    InitAssociatedData();
    const UIDRef item = helper->GetNodeRef();
    PortScope port(this, shape.get());
    Scope scope;
    OpenScope(scope, shape.get());
    bool16 result = 0;
    // An adornment hit ends the test even when gSelected is 0: nothing is recorded, the answer is
    // 0 and the children are not walked.
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        if (gSelected) RecordItemIfFirst(item, visitor);
        result = gSelected;
    } else if ((result = visitor ? visitor->WalkChildren(helper) : 0) == 0) {
        if (HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor) && gSelected) {
            RecordItem(item);
            result = gSelected;
        }
    }
    // There is no return between OpenScope and this line, and none may be added. Leaving early
    // would keep gActive at 1, and the next walk would take its outermost item for an inner one
    // and not ask the suite about it unless it had content.
    CloseScope(scope);
    return result;
}

bool16 SelectionHitTestHandler::StandardLeafNodeHandler(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = fSuite ? Guard(helper) : InterfacePtr<IShape>();
    if (!shape) return 0;
    InitAssociatedData();
    const UIDRef item = helper->GetNodeRef();
    PortScope port(this, shape.get());
    Scope scope;
    OpenScope(scope, shape.get());
    bool16 result = 0;
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        if (gSelected) RecordItemIfFirst(item, visitor);
        result = gSelected;
    } else {
        // The item's area: its outline for a spline item with a path, else its bounds.
        bool16 areaHit = 0;
        Utils<IPageItemTypeUtils> types;
        InterfacePtr<IPathGeometry> geometry(shape.get(), IID_IPATHGEOMETRY);
        InterfacePtr<IPathHitTest> path(shape.get(), IID_IPATHHITTEST);
        IHitTestQuery* query = Query();
        // The outline is used only if all of these are present; if one is missing the test falls
        // back to the bounds, which can also hit outside the outline.
        if (types && types->IsSplineItem(shape.get()) && geometry && geometry->GetNumPaths() > 0 && path && query &&
            Port()) {
            // NewPath and PutPathIntoPort change the port's path, so Save and Restore enclose
            // them. The query has to run before Restore, while the path is still in the port.
            Port()->Save();
            Port()->NewPath();
            path->PutPathIntoPort(Port());
            areaHit = query->RectPathHitTest(fHitRect);
            Port()->Restore();
        } else {
            areaHit = GeometryBoundsTest(shape.get());
        }
        if (areaHit) {
            if (gSelected) RecordItem(item);
            result = gSelected;
        } else if (HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor) && gSelected) {
            RecordItem(item);
            result = gSelected;
        }
    }
    CloseScope(scope);
    return result;
}

bool16 SelectionHitTestHandler::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = fSuite ? Guard(helper) : InterfacePtr<IShape>();
    if (!shape) return 0;
    InitAssociatedData();
    // Rejected before OpenScope, so this return leaves the flags untouched.
    if (QuickReject(shape.get())) return 0;
    const UIDRef item = helper->GetNodeRef();
    PortScope port(this, shape.get());
    Scope scope;
    OpenScope(scope, shape.get());
    const SplineFacts facts = ReadSplineFacts(helper);
    bool16 result = 0;
    bool decided = false;
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        // A spline with content is recorded here even when gSelected is 0. The other places in
        // this method that record the item all need gSelected.
        if (gSelected || facts.hasContent) {
            RecordItemIfFirst(item, visitor);
            result = 1;
        }
        decided = true;
    } else if (facts.path && facts.childCount > 0) {
        IGraphicsPort* graphicsPort = Port();
        if (graphicsPort) graphicsPort->Save();
        bool16 childHit = 0;
        if (!facts.hasContent) {
            // Without content the children are reached only through the container's fill, so a
            // child part lying outside that fill is not hit.
            if (FillTest(facts)) {
                if (graphicsPort) graphicsPort->NewPath();
                childHit = visitor ? visitor->WalkChildren(helper) : 0;
            }
        } else {
            // The content is tested with a small square at the centre.
            InterfacePtr<IBaseSelectionHandlerData> data(fBoss, IID_IBASESELECTIONHANDLERDATA);
            const ZQRect kept = data ? data->GetHitRect() : fHitRect;
            // Only the width decides. A rectangle from (0, 0) to (10, 10) has its centre at (5, 5)
            // and becomes (3, 3) to (7, 7). One exactly 4 wide is left alone, and the small
            // tolerance keeps rounding from shrinking it.
            if (data && kept.Width() > kContentSquare + 1e-8) {
                const ZQReal cx = (kept.left + kept.right) / 2, cy = (kept.top + kept.bottom) / 2;
                const ZQReal half = kContentSquare / 2;
                data->SetHitRect({cx - half, cy - half, cx + half, cy + half});
            }
            childHit = visitor ? visitor->WalkChildren(helper) : 0;
            // Put back whether or not a child was hit; otherwise whatever reads this data next
            // would test with the small square. InitAssociatedData follows only after this.
            if (data) data->SetHitRect(kept);
        }
        if (graphicsPort) graphicsPort->Restore();
        InitAssociatedData();
        if (childHit) {
            result = childHit;
            decided = true;
        }
    }
    if (!decided && facts.path) {
        if (facts.fillWanted && FillTest(facts) && gSelected) {
            RecordItem(item);
            result = 1;
        } else if (SecondPathTest(facts) && gSelected) {
            RecordItem(item);
            result = gSelected;
        }
        // A fill or second-path hit on an unselected item leaves this false, so the later
        // adornments still get their turn.
        decided = result != 0;
    }
    if (!decided && HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor) && gSelected) {
        RecordItem(item);
        result = gSelected;
    }
    CloseScope(scope);
    return result;
}

bool16 SelectionHitTestHandler::HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InitAssociatedData();
    IShape* saved = SavedShapeOrAssert();
    if (!saved || !fSuite) return 0;
    Scope scope;
    OpenScope(scope, saved);
    bool16 result = 0;
    const UID top = TextOnPathOf(saved);
    // A hit from walking the text is taken without looking at gSelected, while the direct test in
    // the next branch needs it.
    if (top != kInvalidUID && !(visitor && visitor->IsCollectAll()) && WalkTextOnPath(saved, visitor)) {
        result = 1;
    } else if (HitTestTextOnPath(saved, 1, fGraphicsData, fHitRect) && gSelected) {
        InterfacePtr<IMainItemTOPData> topData(saved, IID_IMAINITEMTOPDATA);
        if (topData) RecordItem(UIDRef(GetUIDRef(saved).GetDataBase(), topData->GetTOPFrameUID()));
        result = 1;
    }
    CloseScope(scope);
    return result;
}

// Owned items and anchored elements: the host's items have neither
// interface (642, 610), so there is no owner to test.
bool16 SelectionHitTestHandler::HandleOwnedItem(IVisitorHelper*, IBaseVisitor*) { return 0; }
bool16 SelectionHitTestHandler::HandleWaxAnchoredElementItem(IVisitorHelper*, IBaseVisitor*) { return 0; }
