/*
 * Paints the feedback of selected page items and, when the selection changes, works out which
 * overlay areas of a view must be repainted. Drawing reads the current items from the layout
 * target on the same boss and sends a begin and an end event around the handles, key outline and
 * selection box. A highlight message takes the other path: its deselected and selected lists are
 * merged with the target's current one, the shapes add their areas to one gathered region, and
 * that region goes to the layout controller in a single call. The target must already hold the new
 * selection when the message arrives.
 */
#include "selection/LayoutSelectionHighlighter.h"

#include <cmath>
#include <deque>
#include <memory>
#include <optional>

#include "handles/HandleDrawing.h"
#include "inval/QLLayoutController.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "utils/LayoutRectConversions.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "doc/container_utils.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/uid_set.h"
#include "doc/feedback_owners.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/draw_events.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "session/active_context.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "widgets/panorama.h"
#include "widgets/selection_box.h"

QV_REGISTER_IMPLEMENTATION(LayoutSelectionHighlighter, kLayoutSelectionHighlighterImpl)

namespace {

// What the marking of a container asks for: an adornment change.
constexpr int32 kAdornmentChangeFlags = 0x800;

// The feedback in a window other than the active one is dimmed.
constexpr ZQReal kInactiveViewOpacity = 0.3;

// Does nothing without a dispatcher, so callers need not test for one.
void SendDrawEvent(GraphicsData* gd, uint32 event, IZQUnknown* sender) {
    if (gd && gd->drawEventDispatcher) gd->drawEventDispatcher->SendEvent(event, sender, gd, 0);
}

// The view of the session's active context, without a reference.
IControlView* ActiveContextView() {
    IActiveContext* context = GetExecutionContextSession()->GetActiveContext();
    InterfacePtr<IControlView> view(context ? context->QueryContextInterface(IID_ICONTROLVIEW) : nullptr);
    return view.get();  // the context keeps it
}

} // namespace

// An item without a hierarchy, or a session without the type utilities, gives false, so the
// highlighter goes on to draw the feedback itself.
bool FeedbackDrawnByHolder(const UIDRef& item) {
    Utils<IPageItemTypeUtils> types;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!types || !hierarchy) return false;
    // An item anchored in a flow whose run at the anchor shows the item
    // itself.
    if (types->HasOwnRolloverTracker(hierarchy.get())) {
        // The flow holder is looked up on the root of the item's hierarchy, not on the item.
        InterfacePtr<IItemFlowHolder> holder(UIDRef(item.GetDataBase(), hierarchy->GetRootUID()),
                                             IID_IITEMFLOWHOLDER);
        InterfacePtr<IItemFlow> flow(holder ? holder->QueryFlow() : nullptr);
        std::unique_ptr<ItemFlowReader> reader(flow ? flow->NewReader(0) : nullptr);
        // A reader exists only if the holder gave a flow, so the holder needs no test of its own
        // before it is asked for the anchor position.
        ItemFlowRun* run = reader ? reader->RunAt(holder->GetAnchorPosition(), 0) : nullptr;
        if (run && run->HidesAnchoredItemFeedback()) return true;
    }
    // An item standing for content whose holder is gone, or draws the
    // item's feedback itself.
    if (types->IsRepresentedItem(hierarchy.get())) {
        Utils<IRepresentedItemUtils> represented;
        InterfacePtr<IItemRepresentation> representation(represented ? represented->QueryRepresentation(item)
                                                                      : nullptr);
        if (representation && representation->CountEntries() > 0) {
            // The first entry alone decides. An invalid UID there means the holder is gone; with
            // no entries at all the item keeps its own feedback.
            const UID holder = representation->GetEntryUID(0);
            if (holder == kInvalidUID || representation->DrawsItemFeedback(holder)) return true;
        }
    }
    return false;
}

// A boss without a path point selection counts as not being in path mode.
bool LayoutSelectionHighlighter::PathMode() const {
    InterfacePtr<IPathPointSelection> points(fBoss, IID_IPATHPOINTSELECTION);
    return points && points->GetPathSelectionMode();
}

// --- Drawing ------------------------------------------------------------------------

void LayoutSelectionHighlighter::Draw(IGraphicsContext* context, const ZQRect&) {
    if (!context) return;
    handles::ScopedGraphicsData gd(context);
    SendDrawEvent(gd.get(), kSelectionBeginDrawEvent, this);
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    UIDList items = target ? target->GetItemList(0, 0) : UIDList{};
    // This applies to a selection of exactly one item. The list is emptied but keeps its database,
    // so the begin and end events below are still sent although nothing is drawn between them.
    if (items.Length() == 1 && FeedbackDrawnByHolder(items.GetRef(0))) items = UIDList(items.GetDataBase());
    const bool pathMode = PathMode();
    // Without a port there is nothing to set the opacity on, so dimming is then skipped
    // altogether.
    const bool dim = gd->graphicsPort && ActiveContextView() != context->GetView();
    if (dim) gd->graphicsPort->SetOpacity(kInactiveViewOpacity, 0);
    if (!items.IsEmpty()) DrawFeedback(gd.get(), items, pathMode);
    // Full opacity must be back before the end event, or whatever its receivers draw on this port
    // would be dimmed as well.
    if (dim) gd->graphicsPort->SetOpacity(1.0, 0);
    SendDrawEvent(gd.get(), kSelectionEndDrawEvent, this);
}

// Paints in layers, later calls over earlier ones: the box outline, then the items' handles, then
// the key object's outline, and the selection box last.
void LayoutSelectionHighlighter::DrawFeedback(GraphicsData* gd, const UIDList& items, bool pathMode) {
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(this, IID_ISELECTIONBOXHANDLESHAPESUITE);
    InterfacePtr<IPathPointSelection> points(this, IID_IPATHPOINTSELECTION);
    InterfacePtr<IConcreteSelection> csb(this, IID_ICONCRETESELECTION);
    bool pathForm = pathMode;
    const bool boxShown = box && box->IsSelectionBoxShown(gd);
    if (boxShown) {
        // A visible selection box switches the items from their own handles to their path form,
        // even outside path mode. With pathMode false and the box shown, the query below therefore
        // asks for form 1 instead of 0.
        if (points) pathForm = true;
        box->DrawSelectionBoxOutline(gd, 0);
    }
    Utils<IPathUtils> paths;
    for (int32 i = 0; paths && i < items.Length(); ++i) {
        InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(pathForm ? 1 : 0, items.GetRef(i)));
        // The shape gets the concrete selection as its owner, or the plain boss if that interface
        // is missing.
        if (shape) shape->DrawHandleShape(gd, csb ? static_cast<IZQUnknown*>(csb.get()) : fBoss, points.get(), 0);
    }
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    const UIDRef key = target ? target->GetKeyObject() : UIDRef{};
    // UIDs mean something only within one database, so the databases are compared before the key's
    // UID is looked up in the list.
    if (key.GetDataBase() == items.GetDataBase() && items.Contains(key.GetUID())) DrawKeyObjectOutline(gd, key);
    if (boxShown) box->DrawSelectionBox(gd, 0);
}

void LayoutSelectionHighlighter::DrawKeyObjectOutline(GraphicsData* gd, const UIDRef& item) {
    IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
    if (!port) return;
    // The matrix, colour and line width set below belong to this outline alone; the saver keeps
    // them from reaching the selection box, which is drawn next on the same port.
    handles::PortStateSaver state(port);
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    if (transform) {
        port->Concat(InnerToPasteboardMatrix(transform.get()));
    } else {
        QV_ASSERT_FAIL("TransformFromRoot failed.  OK to continue, but some handles may be positioned incorrectly.");
    }
    // An item without a layer colour is stroked in whatever colour the port already has.
    if (const auto color = handles::ItemLayerColor(item)) port->SetRGBColor((*color)[0], (*color)[1], (*color)[2]);
    // 4 device units at any zoom.
    const ZQReal scale = MatrixXScale(port->GetCurrentMatrix());
    // The scale has to be read after the item's matrix was concatenated, so that it covers zoom
    // and item scaling together. At a scale of 2 the width is set to half the constant and the
    // matrix doubles it again. A scale of zero or less leaves the constant undivided.
    port->SetLineWidth(scale > 0 ? handles::kKeyObjectLineWidth / scale : handles::kKeyObjectLineWidth);
    port->NewPath();
    InterfacePtr<IPathGeometry> paths(item, IID_IPATHGEOMETRY);
    InterfacePtr<IHandleShape> pathShape(item, IID_IPATHHANDLESHAPE);
    // The outline follows the item's real path where there is one; otherwise it is the bounding
    // box of the path.
    if (paths && paths->GetNumPaths() > 0 && pathShape) {
        pathShape->CreateControlPath(gd);
    } else if (InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY); geometry) {
        port->RectanglePath(geometry->GetPathBoundingBox());
    }
    port->Stroke();
}

// --- Highlighting ---------------------------------------------------------------------

UIDList OrderByLayer(const UIDList& items) {
    // Two passes. The first runs backwards, notes each item's document layer and puts items
    // without a spread layer at the front, which keeps their order. The second goes through the
    // layers and appends their items, again backwards. For the input a, b, c, d with a and d on
    // the first layer, c on the second and b on none, the result is b, d, a, c: within one layer
    // the input order is reversed.
    IDataBase* db = items.GetDataBase();
    UIDList result(db);
    if (!db) return result;
    InterfacePtr<ILayerList> layers(UIDRef(db, db->GetRootUID()), IID_ILAYERLIST);
    const int32 n = items.Length();
    // Each item's document layer once (kInvalidUID: on no layer; dropped:
    // no hierarchy).
    std::vector<UID> layerOf(static_cast<size_t>(n), kInvalidUID);
    std::vector<char> taken(static_cast<size_t>(n), 0);
    std::deque<UID> ordered;
    // The document layer of each spread layer met (nullopt: no spread
    // layer): a handful of layers serve thousands of items.
    std::vector<std::pair<UID, std::optional<UID>>> docLayerOf;
    auto docLayer = [&](UID spreadLayerUID) -> std::optional<UID> {
        for (const auto& [known, layer] : docLayerOf)
            if (known == spreadLayerUID) return layer;
        InterfacePtr<ISpreadLayer> spreadLayer(UIDRef(db, spreadLayerUID), IID_ISPREADLAYER);
        const std::optional<UID> layer = spreadLayer ? std::optional<UID>(spreadLayer->GetDocLayerUID()) : std::nullopt;
        // Failed lookups are remembered as well, so a UID that is no spread layer is queried once.
        docLayerOf.emplace_back(spreadLayerUID, layer);
        return layer;
    };
    for (int32 i = n - 1; i >= 0; --i) {
        InterfacePtr<IHierarchy> hierarchy(items.GetRef(i), IID_IHIERARCHY);
        if (!hierarchy) {
            taken[static_cast<size_t>(i)] = 1;
            continue;
        }
        const std::optional<UID> layer = docLayer(hierarchy->GetLayerUID());
        if (!layer) {
            ordered.push_front(items.At(i));
            taken[static_cast<size_t>(i)] = 1;
            continue;
        }
        layerOf[static_cast<size_t>(i)] = *layer;
    }
    for (int32 l = 0; layers && l < layers->GetCount(); ++l) {
        const UID layer = layers->GetNthLayerUID(l);
        for (int32 i = n - 1; i >= 0; --i)
            if (!taken[static_cast<size_t>(i)] && layerOf[static_cast<size_t>(i)] == layer) {
                ordered.push_back(items.At(i));
                taken[static_cast<size_t>(i)] = 1;
            }
    }
    for (UID uid : ordered) result.Append(uid);
    return result;
}

// Turns one message into one overlay invalidation and, if asked, a scroll. A message with another
// kind of payload is ignored.
void LayoutSelectionHighlighter::Highlight(IControlView* view, const SelectionHighlightMessage* message) {
    const auto* payload =
        message ? dynamic_cast<const LayoutSelectionHighlightMessage*>(message->GetPayload()) : nullptr;
    if (!view || !payload) return;
    const UIDList& deselected = payload->GetDeselected();
    UIDList selected = payload->GetSelected();
    const bool pathMode = PathMode();
    NonMarkingZEBGraphicsContext context(view);
    handles::ScopedGraphicsData gd(context.GetContext());
    handles::GatheredInvalidation gathered;
    // From here on the shapes called with this graphics data report their areas to the gatherer,
    // so it must be set before Invalidate runs.
    gd->invalidationTarget = &gathered;
    // The payload's list stays as it is; the sorted list replaces the local copy.
    if (selected.GetDataBase() && !selected.IsEmpty()) selected = OrderByLayer(selected);
    if (!deselected.IsEmpty() || !selected.IsEmpty()) Invalidate(gd.get(), deselected, selected, pathMode, gathered);
    // Everything the change touched goes to the view's overlay at once.
    HRGN region = gathered.TakeRegion();
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    if (region && controller) controller->InvalidateOverlayRegion(region, true);
    // The region taken from the gatherer belongs to this method, so it is deleted here even if the
    // view has no controller to receive it.
    handles::DeleteRegion(region);
    // Scrolling comes last because the region was gathered for the view's position before the
    // scroll.
    if (payload->GetScrollChoice() != 0) Scroll(view, payload->GetScrollChoice());
}

// Marks the area of everything the change can have touched: the items of all three lists, the
// containers around them, and the selection box. The items still selected are included because
// their form can change with the others, as when a box appears around them.
void LayoutSelectionHighlighter::Invalidate(GraphicsData* gd, const UIDList& deselected, const UIDList& selected,
                                            bool pathMode, handles::GatheredInvalidation& gathered) {
    InterfacePtr<ILayoutTarget> layoutTarget(this, IID_ILAYOUTTARGET);
    const UIDList current = layoutTarget ? layoutTarget->GetItemList(0, 0) : UIDList{};
    // The first list that has a database supplies it for all three, since their UIDs are merged
    // into one list. With no database at all, the loops over items are skipped.
    IDataBase* db = deselected.GetDataBase() ? deselected.GetDataBase()
                                             : (selected.GetDataBase() ? selected.GetDataBase() : current.GetDataBase());
    UIDList all(db);
    UIDSet seen({&deselected, &selected, &current});
    for (const UIDList* list : {&deselected, &selected, &current})
        for (UID uid : list->Items())
            if (seen.Insert(uid)) all.Append(uid);
    // A change of an item inside a container shows on the container too:
    // the parents up to the container and the item's children are marked as
    // adornment changes.
    UIDList extra(db);
    UIDSet inExtra;
    Utils<IContainerUtils> containers;
    for (int32 i = 0; db && containers && i < all.Length(); ++i) {
        InterfacePtr<IHierarchy> hierarchy(all.GetRef(i), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> container(hierarchy ? containers->QueryContainer(hierarchy.get()) : nullptr);
        if (!container) continue;
        auto add = [&](UID uid) {
            // Items already in the change list are marked further down in their own right, and
            // inExtra keeps a parent shared by several items from being marked more than once.
            if (uid != kInvalidUID && !seen.Contains(uid) && inExtra.Insert(uid)) extra.Append(uid);
        };
        // An item that is itself the container has no parents to climb; only its children are
        // added. For an item X inside A inside the container B, the loop adds A and then B.
        InterfacePtr<IHierarchy> up(hierarchy.get() == container.get() ? nullptr : hierarchy->QueryParent());
        while (up) {
            InterfacePtr<IPageItemData> data(up.get(), IID_IPAGEITEMDATA);
            // A parent without page item data ends the climb, so nothing above the page items is
            // marked.
            if (!data) break;
            const UID uid = ::GetUID(up.get());
            add(uid);
            if (uid == ::GetUID(container.get())) break;
            up.reset(up->QueryParent());
        }
        for (int32 c = 0; c < hierarchy->GetChildCount(); ++c) add(hierarchy->GetChildUID(c));
    }
    for (int32 i = 0; i < extra.Length(); ++i) {
        InterfacePtr<IShape> shape(extra.GetRef(i), IID_ISHAPE);
        if (shape) shape->Invalidate(gd, ClassID{0}, kAdornmentChangeFlags);
    }
    Utils<IPathUtils> paths;
    for (int32 i = all.Length() - 1; db && paths && i >= 0; --i) {
        // A deselected item may have been deleted in the meantime, and its UID must not be used to
        // ask for a shape.
        if (!db->IsValidUID(all.At(i))) continue;
        // Both forms: whether an item showed its own handles or its outline
        // in a selection box, the area it painted is marked.
        InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(pathMode ? 1 : 0, all.GetRef(i)));
        // In path mode the shape asked for above is already the path form, so there is no second
        // form to mark.
        if (pathMode) {
            if (shape) shape->Inval(gd, ClassID{0}, 0);
            continue;
        }
        InterfacePtr<IHandleShape> pathShape(paths->QueryHandleShape(1, all.GetRef(i)));
        // The rectangle form of a host item paints inside its path form:
        // marking the path form alone marks the same area at half the cost.
        if (shape && !(pathShape && qvh::PathFormCoversRectForm(shape.get(), pathShape.get())))
            shape->Inval(gd, ClassID{0}, 0);
        if (pathShape && pathShape.get() != shape.get()) pathShape->Inval(gd, ClassID{0}, 0);
    }
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(this, IID_ISELECTIONBOXHANDLESHAPESUITE);
    if (!box) return;
    // The box's ring when the box shows now, or showed before the change:
    // the items before it were the current ones but the newly selected,
    // and the deselected.
    int32 before = deselected.Length();
    // The count rebuilds the old selection size. Removing B from A and B gives one deselected plus
    // one current, so 2: a box may have been showing and its ring is marked. Replacing A by B
    // gives one deselected, and B is not counted because it is new, so 1: no box to clear. This
    // works only if the target was changed before the message was handled.
    if (selected.IsEmpty()) {
        before += current.Length();
    } else {
        UIDSet newlySelected({&selected});
        for (UID uid : selected.Items()) newlySelected.Insert(uid);
        for (UID uid : current.Items())
            if (!newlySelected.Contains(uid)) ++before;
    }
    if (box->IsSelectionBoxShown(gd) || (!deselected.IsEmpty() && before >= 2)) {
        // The deselected items are passed along because the target no longer holds them, yet the
        // old ring enclosed them too.
        HRGN region = box->GetInvalRegionWithItems(gd, deselected);
        gathered.Add(region);
        handles::DeleteRegion(region);
    }
}

// Brings the selection into view in two steps: first the right spread, then the position. A choice
// of 1 centres only if no part of the selection is visible, 2 centres regardless, and another
// value changes at most the spread.
void LayoutSelectionHighlighter::Scroll(IControlView* view, int32 scrollChoice) {
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    if (!target || !target->HasItems()) return;
    const UIDList items = target->GetItemList(0, 0);
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    // The first item's spread becomes the view's spread.
    for (int32 i = 0; controlData && i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> hierarchy(items.GetRef(i), IID_IHIERARCHY);
        if (!hierarchy) continue;
        const UIDRef spread(items.GetDataBase(), hierarchy->GetSpreadUID());
        // The spread is set only when it differs, so selecting on the current spread leaves the
        // view's spread alone.
        if (!(spread == controlData->GetSpreadRef())) controlData->SetSpread(spread, 1, 0);
        break;
    }
    ZQRect bounds;
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IShape> shape(items.GetRef(i), IID_ISHAPE);
        if (shape) bounds = bounds.Union(shape->GetPaintedBounds(ZQMatrix{}));
    }
    // The window's box is converted to content coordinates so that it can be compared with the
    // bounds of the items.
    const ZQRect visible = view->GetWindowToContentMatrix().Transform(ToZQRect(view->GetBBox()));
    if (scrollChoice == 2 || (scrollChoice == 1 && !visible.Intersects(bounds))) {
        // Centred on the selection, the zoom unchanged.
        InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
        if (panorama) panorama->ScrollViewCenterTo(bounds.GetCenter());
    }
}
