// The frame-content utility (doc/frame_content_utils.h).
#include "doc/frame_content_utils.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/container_utils.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/handle_shape.h"

namespace qvh::detail {
namespace {

// Gives the item's container, or null when the utility, the item's hierarchy or a container is
// lacking. Callers read null as "not in a container" and leave the work to others.
InterfacePtr<IHierarchy> ContainerOf(IZQUnknown* item) {
    Utils<IContainerUtils> containers;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return InterfacePtr<IHierarchy>(containers && hierarchy ? containers->QueryContainer(hierarchy.get()) : nullptr);
}

// Whether `uid` lies inside `container` (below it, not the container).
bool LiesInside(IDataBase* db, UID uid, UID container) {
    InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
    // The climb starts at the parent, so the container does not lie inside itself. For a picture
    // in a frame in a group, the group is reached at the second step. QueryParent runs before
    // reset lets go of the current node, so the node is still held while it is asked.
    for (InterfacePtr<IHierarchy> up(node ? node->QueryParent() : nullptr); up; up.reset(up->QueryParent()))
        if (::GetUID(up.get()) == container) return true;
    return false;
}

// One item inside is enough; an empty selection gives false.
bool HoldsInside(const UIDList& selection, IDataBase* db, UID container) {
    for (int32 i = 0; i < selection.Length(); ++i)
        if (LiesInside(db, selection.At(i), container)) return true;
    return false;
}

// The child of the container whose bounds hold the point (pasteboard), the
// front-most (the last child) first.
UID ChildAt(IHierarchy* container, const ZQPoint& point) {
    IDataBase* db = ::GetDataBase(container);
    // Counting down finds the top child first where children overlap.
    for (int32 i = container->GetChildCount() - 1; i >= 0; --i) {
        const UIDRef child(db, container->GetChildUID(i));
        InterfacePtr<IGeometry> geometry(child, IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(child, IID_ITRANSFORM);
        if (!geometry) continue;
        // The point is in pasteboard coordinates, so the child's box has to be mapped there too,
        // through its parents and not just into the container.
        const ZQMatrix m = transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
        // The stroke box is tested, so a thick outline can be hit. It is a box and not the shape
        // itself: a point in the empty corner of an oval's box also counts.
        if (geometry->GetStrokeBoundingBox(m).PointIn(point)) return child.GetUID();
    }
    return kInvalidUID;
}

class FrameContentUtils final : public CZQUnknown<IFrameContentUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    // A click works in two stages. The first takes the whole container; once the container or
    // something in it is selected, the next click takes the child under the point. A result of 0
    // means the click was not handled and the selection is unchanged.
    bool16 HandleContainerClick(IGeometry* item, IEvent* event, IControlView*, const ZQPoint& point,
                                ILayoutSelectionSuite* suite, const UIDList& selection) override {
        if (!item || !suite) return 0;
        InterfacePtr<IHierarchy> container = ContainerOf(item);
        if (!container) return 0;
        IDataBase* db = ::GetDataBase(container.get());
        const UID containerUID = ::GetUID(container.get());
        UID take = containerUID;
        if (selection.Location(containerUID) >= 0 || HoldsInside(selection, db, containerUID)) {
            // A click between the children finds none, and the container itself is taken.
            const UID child = ChildAt(container.get(), point);
            if (child != kInvalidUID) take = child;
        }
        // Without an event the click counts as one without Shift and replaces the selection.
        const bool16 shift = event && event->ShiftKeyDown();
        suite->SelectPageItems(UIDList(db, take), shift ? Selection::kAddTo : Selection::kReplace,
                               Selection::kDontScroll);
        return 1;
    }

    void AppendContainerRolloverItems(IControlView*, IGeometry* frame, ISelectionManager*,
                                      ISelectionDataSuite* selected, UIDList* list) override {
        if (!frame || !list) return;
        InterfacePtr<IHierarchy> container = ContainerOf(frame);
        if (!container) return;
        IDataBase* db = ::GetDataBase(frame);
        // A list that has no database yet takes the frame's; one that already has a database is
        // kept and just added to.
        if (!list->GetDataBase() && list->IsEmpty()) *list = UIDList(db);
        auto add = [&](IZQUnknown* item) {
            // Items already selected get no rollover. With no selection suite given, nothing is
            // filtered out.
            if (selected && selected->IsItemSelected(item)) return;
            list->Append(::GetUID(item));
        };
        add(container.get());
        // When the frame is itself the container, it must not be listed twice.
        if (::GetUID(frame) != ::GetUID(container.get())) add(frame);
    }

    void DrawHandleShapeRollover(IGraphicsContext* context, const UIDRef&, int32, IHandleShape* shape,
                                 IZQUnknown*) override {
        if (!context || !shape) return;
        // The vector port is required, while the raster port may be null and is handed on as it
        // is.
        InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
        if (!port) return;
        InterfacePtr<IRasterPort> raster(context->GetViewPort(), IID_IRASTERPORT);
        // Filled with borrowed pointers, which hold for this call because `port` and `raster`
        // outlive the drawing.
        GraphicsData gd;
        gd.context = context;
        gd.graphicsPort = port.get();
        gd.rasterPort = raster.get();
        gd.controlView = context->GetView();
        gd.contentToWindow = context->GetContentToViewTransform();
        // Save and Restore bracket the shape's drawing, so a change it makes to the port's state
        // does not reach what is drawn next.
        port->Save();
        shape->DrawControlPointPath(&gd, 0x800);
        port->Restore();
    }

    // Answers 0 and leaves both output pointers untouched, so callers must not read them after
    // this result.
    bool16 SettleRolloverTarget(IControlView*, const ZQPoint&, const UIDList&, IGeometry**, IGeometry**) override {
        return 0;
    }

    IGeometry* QueryItemToDrag(IHierarchy* item, IControlView*, const ZQPoint&, const UIDList& selection,
                               IZQUnknown*) override {
        if (!item) return nullptr;
        InterfacePtr<IHierarchy> container = ContainerOf(item);
        if (!container) return nullptr;
        IDataBase* db = ::GetDataBase(item);
        // Unlike in HandleContainerClick, a selected container does not count here: dragging then
        // moves the whole container. Just when something inside it is selected is the item itself
        // dragged.
        const bool inside = HoldsInside(selection, db, ::GetUID(container.get()));
        // The cast gives both branches one type; the reference from QueryInterface passes to the
        // caller.
        return static_cast<IGeometry*>((inside ? static_cast<IZQUnknown*>(item) : container.get())
                                           ->QueryInterface(IID_IGEOMETRY));
    }

    IGeometry* QueryContentAtPoint(IControlView*, IGeometry* frame, const ZQPoint& point) override {
        if (!frame) return nullptr;
        IDataBase* db = ::GetDataBase(frame);
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        // The child count is checked before the first child is asked for, so an empty text frame
        // gives null.
        if (!db || !hierarchy || db->GetClass(::GetUID(frame)) != kTextFrameBoss || hierarchy->GetChildCount() == 0)
            return nullptr;
        InterfacePtr<IHierarchy> columns(hierarchy->QueryChild(0));
        // Columns hang one level down, under a multi-column item that is the frame's first child.
        // Any other first child means there is no column to find.
        if (!columns || db->GetClass(::GetUID(columns.get())) != kMultiColumnItemBoss) return nullptr;
        // The point must be in pasteboard coordinates, as ChildAt expects.
        const UID column = ChildAt(columns.get(), point);
        return column == kInvalidUID ? nullptr : static_cast<IGeometry*>(db->Instantiate(column, IID_IGEOMETRY));
    }
};

void Contribute(HostBossContribution& all) {
    // One stateless object on the utilities boss serves these calls; what it needs comes in as
    // arguments.
    RegisterHostImplementation<FrameContentUtils>(kFrameContentUtilsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_IFRAMECONTENTUTILS, kFrameContentUtilsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
