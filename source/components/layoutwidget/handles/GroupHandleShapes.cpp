/*
 * Draws the corner handles and the dashed outline of a group. When path selection mode is on, the
 * group paints nothing of its own and passes the call to the handle shape of each child. Otherwise
 * DrawControlPointPath prepares the port with transform and layer colour and then calls
 * DrawPathImmediate, which ends in DrawGroupOutline. That order matters, because the outline is
 * stroked in whatever colour and matrix the port holds. The two shape classes differ there in how
 * they choose the hairline.
 */
#include "handles/GroupHandleShapes.h"

#include <cmath>

#include "handles/HandleDrawing.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "widgets/control_view.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "session/color_utils.h"
#include "utils/SelectionOfView.h"

QV_REGISTER_IMPLEMENTATION(GroupHandleShape, kGroupHandleShapeImpl)
QV_REGISTER_IMPLEMENTATION(GroupRectHandleShape, kGroupRectHandleShapeImpl)

namespace {

// Items whose outline is drawn in the thick, even dash (and whose children's
// outlines take the complement of the layer colour).
constexpr uint32 kSpecialClasses[] = {83212, 83213, 83214, 83215, 83216, 83217, 83218, 83416};
constexpr ZQReal kCornerHandleHalfSize = 3.0;

// The nil test comes before the class lookup because DrawGroupOutline passes in a parent UID that
// may be invalid.
bool IsSpecial(const UIDRef& item) {
    if (!item.GetDataBase() || item.GetUID() == kInvalidUID) return false;
    const uint32 c = item.GetDataBase()->GetClass(item.GetUID()).Get();
    for (uint32 special : kSpecialClasses)
        if (c == special) return true;
    return false;
}

bool InPathMode(IZQUnknown* concreteSelection) {
    InterfacePtr<IPathPointSelection> points(concreteSelection, IID_IPATHPOINTSELECTION);
    return points && points->GetPathSelectionMode();
}

// The path-point selection of the view's layout selection.
InterfacePtr<IPathPointSelection> ViewPathPoints(IControlView* view) {
    // DrawControlPointPath is given no concrete selection, so it is fetched through the view. A
    // missing manager or selection gives a null result, which the caller treats as not being in
    // path mode.
    InterfacePtr<ISelectionManager> manager = layoutselection::OfView(view);
    InterfacePtr<IConcreteSelection> csb(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                 : nullptr);
    return InterfacePtr<IPathPointSelection>(csb.get(), IID_IPATHPOINTSELECTION);
}

} // namespace

void DrawGroupOutline(IZQUnknown* item, const ZQRect& box, GraphicsData* gd, bool hairline) {
    IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
    if (!port) return;
    const ZQReal sx = MatrixXScale(port->GetCurrentMatrix());
    // The scale is a divisor below. Written this way, the test also turns away a NaN.
    if (!(sx > 0)) return;
    // Set before the state saver, so the zero width stays on the port after this call; special
    // items override it further down.
    if (hairline) port->SetLineWidth(0);
    handles::PortStateSaver state(port);
    {
        // A solid white line goes underneath so that the gaps of the dash show up on any
        // background. Its own saver brings the caller's colour back for the dashed stroke.
        handles::PortStateSaver white(port);
        port->SetRGBColor(1.0, 1.0, 1.0);
        port->RectanglePath(box);
        port->Stroke();
    }
    // Dividing by the scale keeps the dash constant on screen: at a scale of 2 the lengths are 1
    // and 2 in inner units, which appear as 2 and 4.
    ZQReal dash[2] = {2.0 / sx, 4.0 / sx};
    const UIDRef ref = GetUIDRef(item);
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (IsSpecial(ref)) {
        dash[0] = dash[1] = 6.0 / sx;
        port->SetLineWidth(2.0 / sx);
    } else if (hierarchy && IsSpecial(UIDRef(ref.GetDataBase(), hierarchy->GetParentUID()))) {
        // A layer colour of (0.2, 0.5, 1) gives (0.8, 0.5, 0), which sets the child apart from its
        // special parent. Without a layer colour the port's current one stays.
        if (const auto color = handles::ItemLayerColor(ref))
            port->SetRGBColor(1 - (*color)[0], 1 - (*color)[1], 1 - (*color)[2]);
    }
    port->RectanglePath(box);
    port->SetDash(2, dash, 0);
    port->SetOpacity(1.0, 0);
    port->Stroke();
}

void GroupHandleShape::DrawHandlesImmediate(GraphicsData* gd, IZQUnknown* concreteSelection, uint32 flags) {
    InterfacePtr<IHierarchy> hierarchy(fBoss, IID_IHIERARCHY);
    IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
    if (!concreteSelection || !hierarchy || !port) return;
    handles::PortStateSaver state(port);
    if (InPathMode(concreteSelection)) {
        // Back to the pasteboard: each child places itself.
        port->Concat(InnerToPasteboard().Inverse());
        InterfacePtr<IPathPointSelection> points(concreteSelection, IID_IPATHPOINTSELECTION);
        Utils<IPathUtils> paths;
        const IDataBase* db = ItemRef().GetDataBase();
        for (int32 i = 0; paths && i < hierarchy->GetChildCount(); ++i) {
            // A child without a handle shape is skipped.
            InterfacePtr<IHandleShape> child(
                paths->QueryHandleShape(1, UIDRef(const_cast<IDataBase*>(db), hierarchy->GetChildUID(i))));
            if (child) child->DrawHandleShape(gd, concreteSelection, points.get(), flags);
        }
        return;
    }
    // Must be read before the port is reset to the identity matrix. The points are transformed by
    // hand instead, so the handles keep their size at any zoom.
    const ZQMatrix innerToWindow = port->GetCurrentMatrix();
    const ZQRect box = InnerBounds();
    port->NewPath();
    port->SetCurrentMatrix(ZQMatrix{});
    Utils<IHandleDrawingUtils> drawing;
    // The four handles are collected in one path and filled once at the end.
    for (int32 i = 4; drawing && i <= 7; ++i)
        drawing->AddHandle(port, innerToWindow.Transform(HandlePoints::GetPoint(box, HandlePoints::IndexToPointIndex(i))),
                           kCornerHandleHalfSize);
    port->Fill();
}

void GroupHandleShape::DrawControlPointPath(GraphicsData* gd, uint32 flags) {
    InterfacePtr<IHierarchy> hierarchy(fBoss, IID_IHIERARCHY);
    if (!gd || !hierarchy) return;
    InterfacePtr<IPathPointSelection> points = ViewPathPoints(gd->controlView);
    // Path mode is handled before HandlesDisabled is asked, so that check does not hold back the
    // children.
    if (points && points->GetPathSelectionMode()) {
        Utils<IPathUtils> paths;
        for (int32 i = 0; paths && i < hierarchy->GetChildCount(); ++i) {
            InterfacePtr<IHandleShape> child(
                paths->QueryHandleShape(1, UIDRef(ItemRef().GetDataBase(), hierarchy->GetChildUID(i))));
            if (child) child->DrawControlPointPath(gd, flags);
        }
        return;
    }
    if (HandlesDisabled(gd, flags)) return;
    const UID layer = LayerUID();
    // The layer supplies the handle colour; without one nothing is drawn.
    if (layer == kInvalidUID) return;
    handles::PortStateSaver state(gd->graphicsPort);
    if (!TransformFromRoot(gd->graphicsPort))
        QV_ASSERT_FAIL("TransformFromRoot failed.  OK to continue, but some handles may be positioned incorrectly.");
    SetHandleColor(gd, layer);
    DrawPathImmediate(gd, flags);
}

ZQRect GroupHandleShape::GetPaintedHandleBounds(const ZQMatrix& pasteboardToWindow) {
    InterfacePtr<IHandleShape> own(fBoss, IID_IHANDLESHAPE);
    return own ? own->GetPaintedHandleBounds(pasteboardToWindow) : ZQRect{};
}

void GroupHandleShape::DrawPathImmediate(GraphicsData* gd, uint32 flags) {
    // With bit 0x8 set the outline keeps the port's current line width; with it clear it is a
    // hairline.
    DrawGroupOutline(fBoss, InnerBounds(), gd, (flags & 0x8) == 0);
}

void GroupRectHandleShape::DrawPathImmediate(GraphicsData* gd, uint32) {
    // Draws a hairline whatever the flags say.
    DrawGroupOutline(fBoss, InnerBounds(), gd, true);
}
