// Drawing, erasing and hit-testing of selection handles, the placement of
// adornment icons, and handle tips.
#include "handles/GenericHandleDrawUtils.h"

#include <cmath>
#include <memory>

#include "handles/AdornmentDrawing.h"
#include "handles/HandleDrawing.h"
#include "inval/QLLayoutController.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "utils/LayoutRectConversions.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "doc/database.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/offscreen.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_highlight.h"
#include "sel/selection_suites.h"
#include "session/application.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "widgets/rollover_state.h"
#include "widgets/widget_utils.h"
#include "doc/text_frame_state.h"
#include "utils/SelectionOfView.h"

QV_REGISTER_IMPLEMENTATION(GenericHandleDrawUtils, kGenericHandleDrawUtilsImpl)

namespace {

using handles::kTolerance;

// DrawItemSelectionHandles passes this mode and label on to the bitmap copy in RedrawForeground;
// the GPU path does not read them.
constexpr int32 kRestoreHandlesMode = 15;
constexpr const char* kRestoreHandlesLabel = "GenericHandleDrawUtils::DrawItemSelectionHandles";
// Hit squares: half-sizes around the window point.
constexpr ZQReal kHandleHitReach = 2.0;
// Serves twice in HitTestBoundingBoxEdge: as the reach to the outline and as the clearance kept
// from the handles.
constexpr ZQReal kEdgeReach = 6.0;
// Adornments: the base share of the icon, the heights below which an item
// carries none, and where the icon goes.
constexpr ZQReal kBaseIconFraction = 0.2;
constexpr ZQReal kMinZoomAtScreenResolution = 0.125;
// Both heights are compared with the item's height after scaling by the view, and they are also
// the numerators of the icon fraction.
constexpr ZQReal kMinAdornedHeight = 20.0;
constexpr ZQReal kMinAdornedTextHeight = 28.0;
constexpr ZQReal kScreenResolution = 72.0;

UIDRef RefOf(IZQUnknown* item) { return item ? GetUIDRef(item) : UIDRef{}; }

// Nil only when both halves are missing. A reference with a database and an invalid UID passes, so
// callers still have to check the interfaces they query from it.
bool IsNil(const UIDRef& item) { return !item.GetDataBase() && item.GetUID() == kInvalidUID; }

// Stricter than !IsNil: the database must also still know the UID, which rules out deleted items.
bool Exists(const UIDRef& item) {
    return item.GetDataBase() && item.GetUID() != kInvalidUID && item.GetDataBase()->IsValidUID(item.GetUID());
}

// An item without a transform gets a default matrix, so callers can multiply the result without a
// check.
ZQMatrix InnerToPasteboard(const UIDRef& item) {
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    return transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
}

// The item's box (stroke bounds, inner coordinates) and the matrix to window
// pixels of `view`.
ZQRect ItemBox(const UIDRef& item) {
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    return geometry ? geometry->GetStrokeBoundingBox() : ZQRect{};
}

// Goes from screen to content and then from content to window, the last step in place. The view's
// own conversions stand in when the layout utility is absent, and a nil view gives a default
// point.
ZQPoint GlobalToWindow(IControlView* view, const POINT& global) {
    if (!view) return {};
    Utils<ILayoutUIUtils> layout;
    ZQPoint content = layout ? layout->GlobalToContentPoint(global, view)
                             : view->GetWindowToContentMatrix().Transform(
                                   view->GlobalToWindow(ZQPoint{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)}));
    view->ContentToWindowTransform(content);
    return content;
}

ZQRect Square(const ZQPoint& p, ZQReal half) { return {p.x - half, p.y - half, p.x + half, p.y + half}; }

// The four corners of the box under m, in order round the box.
void Corners(const ZQRect& box, const ZQMatrix& m, ZQPoint out[4]) {
    out[0] = m.Transform(ZQPoint{box.left, box.top});
    out[1] = m.Transform(ZQPoint{box.right, box.top});
    out[2] = m.Transform(ZQPoint{box.right, box.bottom});
    out[3] = m.Transform(ZQPoint{box.left, box.bottom});
}

// Whether the quadrilateral q (convex, in order) contains p.
bool QuadContains(const ZQPoint q[4], const ZQPoint& p) {
    // The point is inside when it lies on the same side of each edge, whichever way round the
    // corners run. For the square (0,0) (10,0) (10,10) (0,10), the point (5,5) gives 50 four
    // times; (15,5) gives 50 and then -50, so it is outside.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const ZQPoint a = q[i], b = q[(i + 1) % 4];
        const ZQReal cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on the line of an edge has no side there, so that edge does not vote and the
        // boundary counts as inside.
        if (std::abs(cross) < kTolerance) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

ZQReal SegmentDistance(const ZQPoint& p, const ZQPoint& a, const ZQPoint& b) {
    const ZQReal dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a share of the segment, and an edge of no length uses
    // its start point. With a = (0,0) and b = (10,0), the point (5,3) gives t = 0.5 and distance
    // 3; (14,3) gives 1.4, clamped to 1, and distance 5.
    ZQReal t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// The fill test of the quadrilateral against a square of half-size `half`
// around p: the square and the filled area share a point.
bool FillHits(const ZQPoint q[4], const ZQPoint& p, ZQReal half) {
    if (QuadContains(q, p)) return true;
    const ZQRect r = Square(p, half);
    // The distance test below would miss a corner that sits in a corner of the square: with half =
    // 2, an offset of (1.9, 1.9) is inside the square but about 2.7 away from its centre.
    for (int i = 0; i < 4; ++i)
        if (r.PointIn(q[i])) return true;
    // An edge crossing the square: its distance to the square's centre
    // within the square's reach along both axes is enough at these sizes.
    for (int i = 0; i < 4; ++i)
        if (SegmentDistance(p, q[i], q[(i + 1) % 4]) <= half) return true;
    return false;
}

// The stroke test of the hairline outline against the square.
bool StrokeHits(const ZQPoint q[4], const ZQPoint& p, ZQReal half) {
    // Only nearness to an edge counts here, so a point deep inside the box misses, while FillHits
    // would accept it.
    for (int i = 0; i < 4; ++i)
        if (SegmentDistance(p, q[i], q[(i + 1) % 4]) <= half) return true;
    return false;
}

// With this fixed at 72, each D / kScreenResolution ratio below comes to 1 and the constants apply
// as written.
ZQReal ScreenResolution() {
    // The host's application reports no resolution of its own: the screen
    // counts at 72 units per inch.
    return kScreenResolution;
}

// An item without page item data counts as no text frame and so gets the lower height threshold.
bool IsTextFrame(const UIDRef& item) {
    InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
    return data && data->GetKind() == "text";
}

bool IsGroup(const UIDRef& item) {
    InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
    return data && data->GetKind() == "group";
}

// The layout selection suite of the view's selection, nil without one.
InterfacePtr<ILayoutSelectionSuite> LayoutSelectionSuite(IControlView* view) {
    InterfacePtr<ISelectionManager> manager = layoutselection::OfView(view);
    return InterfacePtr<ILayoutSelectionSuite>(manager.get(), IID_ILAYOUTSELECTIONSUITE);
}

} // namespace

// --- Drawing ----------------------------------------------------------------------------

bool GenericHandleDrawUtils::DrawItemHandles(IControlView* view, IViewPort* viewPort, IShape* shape) {
    // Paints straight onto the given port and restores nothing underneath, so the caller has to
    // prepare the area. The result tells whether painting took place: false comes back before the
    // port is touched when the item no longer exists, has no layer colour, or the view or port is
    // missing.
    const UIDRef item = RefOf(shape);
    if (!view || !viewPort || !Exists(item)) return false;
    const ZQRect box = ItemBox(item);
    const ZQMatrix innerToWindow = InnerToPasteboard(item) * view->GetContentToWindowMatrix();
    const auto color = handles::ItemLayerColor(item);
    if (!color) return false;
    InterfacePtr<IGraphicsPort> port(viewPort, IID_IGRAPHICSPORT);
    InterfacePtr<IRasterPort> raster(viewPort, IID_IRASTERPORT);
    if (!port) return false;

    port->SetRGBColor((*color)[0], (*color)[1], (*color)[2]);
    // The line width and matrix set below are meant for this drawing alone, so the port's state is
    // held for the rest of the function.
    handles::PortStateSaver state(port.get());
    port->SetLineWidth(0);
    // Everything below is in window pixels.
    port->SetCurrentMatrix(ZQMatrix{});
    // The outline through the box's four corners, each on a whole pixel.
    port->NewPath();
    ZQPoint corners[4];
    Corners(box, innerToWindow, corners);
    // Rounding goes down, also below zero: 10.7 becomes 10 and -0.3 becomes -1.
    port->MoveTo(std::floor(corners[0].x), std::floor(corners[0].y));
    for (int i = 1; i < 4; ++i) port->LineTo(std::floor(corners[i].x), std::floor(corners[i].y));
    port->ClosePath();
    port->Stroke();
    // The handle squares.
    port->NewPath();
    port->SetRGBColor((*color)[0], (*color)[1], (*color)[2]);
    // The port's matrix is the identity by now, so the transform has to be handed over for the
    // squares to land on the box. Without the drawing utility only the outline appears.
    if (Utils<IHandleDrawingUtils> drawing; drawing)
        drawing->AddRectHandles(raster.get(), port.get(), innerToWindow, box, handles::kItemHandleSize, 0);
    port->Fill();
    return true;
}

ZQRect GenericHandleDrawUtils::ItemHandlesArea(IControlView* view, const UIDRef& item) {
    if (!view) return {};
    const ZQMatrix innerToWindow = InnerToPasteboard(item) * view->GetContentToWindowMatrix();
    // The negative inset grows the transformed box, so that the squares reaching beyond its
    // outline are repainted as well. The result is cut to the view.
    const ZQRect area =
        innerToWindow.Transform(ItemBox(item)).Inset(-handles::kItemHandleGrowth, -handles::kItemHandleGrowth);
    return handles::Intersection(area, ToZQRect(view->GetBBox()));
}

void GenericHandleDrawUtils::DrawSelection(IGraphicsContext* context, HRGN region, bool16 force) {
    IControlView* view = context ? context->GetView() : nullptr;
    if (!view) {
        QV_ASSERT_FAIL("GenericHandleDrawUtils::_DrawSelection view is nil!");
        return;
    }
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> manager(selectionUtils ? selectionUtils->QueryViewSelectionManager(view) : nullptr);
    if (!manager) return;
    // Unless forced, a selection of either of these classes keeps the highlight from being drawn.
    // RedrawForeground forces it, because it has just replaced what stood in the area.
    if (!force && (manager->SelectionExists(ClassID{119557}, 2) || manager->SelectionExists(ClassID{66906}, 2)))
        return;
    InterfacePtr<ISelectionHighlightSuite> highlighter(manager.get(), IID_ISELECTIONHIGHLIGHTSUITE);
    if (!highlighter) return;
    ZQRect area = ToZQRect(view->GetBBox());
    if (region) {
        RECT box{};
        // The highlighter takes a rectangle, so an irregular region is widened to its bounding box
        // and then brought into content coordinates.
        GetRgnBox(region, &box);
        area = context->GetViewToContentTransform().Transform(ToZQRect(box));
    }
    highlighter->DrawSelection(context, area);
}

void GenericHandleDrawUtils::DrawSelectionHandles(IGraphicsContext* context, const UIDRef& item) {
    if (!context || IsNil(item)) return;
    InterfacePtr<IShape> shape(item, IID_ISHAPE);
    // The hierarchy is only a condition here: an item that lacks it, or a shape, gets no handles.
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!shape || !hierarchy) return;
    DrawItemHandles(context->GetView(), context->GetViewPort(), shape.get());
}

// Rebuilds the area A of the foreground from the bottom up: the content, the selection, the view's
// adornments, then the painter's own feedback. An active GPU renderer does this in its cache;
// otherwise it happens in the foreground bitmap, which is then copied to the window. A changed
// order would let a lower layer cover the feedback.
void GenericHandleDrawUtils::RedrawForeground(IControlView* view, const ZQRect& A, const ForegroundPainter& painter) {
    if (!view || !painter.paint) return;
    // This function owns R, so each way out from here on has to delete it.
    HRGN R = handles::RectRegion(A);
    if (!R) return;

    InterfacePtr<ILayoutRenderer> renderer(view, IID_ILAYOUTRENDERER);
    if (renderer && renderer->IsGPUActive()) {
        uint8_t fullWindow = 0;
        if (renderer->AddGfxCacheDirtyArea(R, &fullWindow)) {
            // When the renderer answers with the full window, nothing is painted here and only the
            // cache is switched on below.
            if (!fullWindow) {
                if (painter.drawTextOffscreen) renderer->DrawTextOffscreen(R);
                // The painter goes with the call (the renderer may keep it
                // until its frame is drawn).
                auto paint = painter.paint;
                // The callback may run after this function has returned, so it holds copies of the
                // painter's function and of A. R must stay out of it, since it is deleted below.
                renderer->DrawGfxCacheToPort(nullptr, [paint, A](IGraphicsContext* context) {
                    DrawSelection(context, nullptr, 1);
                    handles::DrawViewAdornments(context, A);
                    if (context) paint(context, context->GetViewPort());
                });
            }
            renderer->SetGfxCacheEnabled(1);
        }
        handles::DeleteRegion(R);
        return;
    }

    InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
    InterfacePtr<IOffscreen> foreground(cache ? cache->ForwardToSessionA(view) : nullptr);
    QLPlatformBitmap* FR = foreground ? foreground->QueryPlatformBitmap() : nullptr;
    // QueryPlatformBitmap hands out a reference that no smart pointer holds, so an unusable bitmap
    // is released here and a usable one at the end.
    if (!FR || FR->IsUnusable()) {
        QV_ASSERT_FAIL(painter.missingForegroundMessage);
        if (FR) FR->Release();
        handles::DeleteRegion(R);
        return;
    }
    InterfacePtr<IViewPort> foregroundPort(foreground->QueryViewPort());
    {
        // The context lives only to the end of this block. A painter with afterContext set runs on
        // the same port once the context has been destroyed.
        QLOffscreenGraphicsContext context(foregroundPort.get(), view->GetContentToWindowMatrix(), view, R);
        // The host has no text offscreen (the caret) to draw first.
        InterfacePtr<IOffscreen> content(cache->GetOffscreen(view));
        QLPlatformBitmap* contentBitmap = content ? content->QueryPlatformBitmap() : nullptr;
        // The copy from the content wipes earlier handles and feedback. Without a content bitmap
        // that step is skipped and the drawing goes over what the foreground already holds.
        if (contentBitmap) {
            const RECT a = ToSys(A);
            // Source and target are the same rectangle under an identity matrix, so pixels keep
            // their place, and R limits the copy to the area.
            contentBitmap->CopyToBitmap(FR, a, a, ZQMatrix{}, R, painter.restoreMode, painter.restoreLabel, 0);
            contentBitmap->Release();
        }
        DrawSelection(&context, R, 1);
        handles::DrawViewAdornments(&context, A);
        if (!painter.afterContext) painter.paint(&context, foregroundPort.get());
    }
    // The painter gets no context on this route and has to bring its own view.
    if (painter.afterContext) painter.paint(nullptr, foregroundPort.get());
    // The area goes onto the window as it now stands in the foreground, at
    // once: a repaint would draw the view from its background again and
    // lose what was just painted.
    Utils<IWidgetUtils> widgets;
    if (widgets) widgets->CopyOffscreenToWindow(view, ToSys(A), FR, ZQMatrix{}, 0);
    FR->Release();
    handles::DeleteRegion(R);
}

void GenericHandleDrawUtils::DrawItemSelectionHandles(IControlView* view, const UIDRef& item) {
    if (!view || IsNil(item)) return;
    InterfacePtr<IShape> shape(item, IID_ISHAPE);
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // An item on no layer is left alone before anything is redrawn.
    if (!shape || !hierarchy || hierarchy->GetLayerUID() == kInvalidUID) return;
    ForegroundPainter painter;
    painter.restoreMode = kRestoreHandlesMode;
    painter.restoreLabel = kRestoreHandlesLabel;
    painter.missingForegroundMessage = "GenericHandleDrawUtils::DrawItemSelectionHandles foreground offscreen is nil!";
    painter.drawTextOffscreen = true;
    // The handles go over everything the redraw restored: on the offscreen
    // path once its graphics context is gone.
    painter.afterContext = true;
    IShape* handled = shape.get();
    handled->AddRef();
    // The painter can outlive this call on the GPU path, so the shape is kept by a counted
    // reference. AddRef above pairs with the Release in the deleter, which runs when the last copy
    // of the painter goes.
    std::shared_ptr<IShape> held(handled, [](IShape* s) { s->Release(); });
    painter.paint = [view, held](IGraphicsContext* context, IViewPort* port) {
        // The view captured here is the fallback for the offscreen path, where the context is nil.
        DrawItemHandles(context ? context->GetView() : view, port, held.get());
    };
    RedrawForeground(view, ItemHandlesArea(view, item), painter);
}

// --- Erasing and invalidating --------------------------------------------------------

void GenericHandleDrawUtils::InvalidateForegroundArea(IControlView* view, const ZQRect& P, bool16 deferred) {
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    if (!controller) return;
    // The overlay is marked in both modes. A deferred call stops after this and leaves the repaint
    // to a later time.
    controller->InvalidateOverlayRect(&P, deferred != 0);
    if (deferred) return;
    // At once: the area is repainted before the caller goes on, so that
    // feedback drawn next (the rollover of the next item, which may overlap)
    // is not painted over by a repaint that comes after it.
    HRGN region = handles::RectRegion(P);
    if (!region) return;
    view->ForceRedraw(region, 1);
    handles::DeleteRegion(region);
}

void GenericHandleDrawUtils::EraseItemSelectionHandles(IControlView* view, const UIDRef& item, bool16 deferred,
                                                       bool16 kind) {
    if (!view || !Exists(item)) return;
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    Utils<IPathUtils> paths;
    if (!controller || !geometry || !paths) return;
    InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(kind, item));
    if (!shape) return;
    // Nothing is painted over to erase. The shape names the window area its handles take up, and
    // the repaint of that area brings back what belongs there.
    const ZQRect P = shape->GetPaintedHandleBounds(view->GetContentToWindowMatrix());
    InvalidateForegroundArea(view, P, deferred);
}

void GenericHandleDrawUtils::InvalItemHandles(IControlView* view, const UIDList& items, const ClassID& changeClass,
                                              int32 value, bool16 kind) {
    if (!view) return;
    NonMarkingZEBGraphicsContext context(view);
    handles::ScopedGraphicsData gd(context.GetContext());
    handles::OverlayInvalidation target(view);
    // The shapes receive only the graphics data, so the overlay target has to be attached before
    // the loop calls them.
    gd->invalidationTarget = &target;
    Utils<IPathUtils> paths;
    if (!paths) return;
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        const UIDRef ref = items.GetRef(i);
        // The list may still name deleted items; these are passed over and the rest are handled.
        if (!ref.GetDataBase() || !ref.GetDataBase()->IsValidUID(ref.GetUID())) continue;
        InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(kind, ref));
        if (shape) shape->Inval(gd.get(), changeClass, value);
    }
}

// Both act only while a text tool is active: its selection shows the
// frame's handles on demand, and the view's handles-shown flag says whether
// they are up.
void GenericHandleDrawUtils::HideItemSelectionHandles(IControlView* view, const UIDRef& item) {
    if (!view || !handles::TextToolActive()) return;
    InterfacePtr<IRolloverState> state(view, IID_IROLLOVERSTATE);
    // The flag makes a second call harmless: once the handles are down there is nothing to erase.
    if (!state || !state->GetHandlesShown()) return;
    // Erases at once, not deferred, so the area has been repainted by the time the flag says the
    // handles are gone.
    EraseItemSelectionHandles(view, item, 0, 0);
    state->SetHandlesShown(0);
}

void GenericHandleDrawUtils::ShowItemSelectionHandles(IControlView* view, const UIDRef& item) {
    if (!view || !handles::TextToolActive()) return;
    // Draws even when the flag is already set, so a repeated call refreshes the handles; only the
    // change of the flag is conditional.
    DrawItemSelectionHandles(view, item);
    InterfacePtr<IRolloverState> state(view, IID_IROLLOVERSTATE);
    if (state && !state->GetHandlesShown()) state->SetHandlesShown(1);
}

bool16 GenericHandleDrawUtils::AllItemsHaveHandleShape(const UIDList& items) {
    // An empty list answers no, although no item in it lacks a shape.
    if (items.Length() == 0 || !items.GetDataBase()) return 0;
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHandleShape> shape(items.GetRef(i), IID_IHANDLESHAPE);
        if (!shape) return 0;
    }
    return 1;
}

bool16 GenericHandleDrawUtils::IsDocumentOpen(const UIDRef& document) {
    if (!document.GetDataBase() || document.GetUID() == kInvalidUID) return 0;
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDocumentList> documents(application.get(), IID_IDOCUMENTLIST);
    if (!documents) return 0;
    for (int32 i = 0; i < documents->GetDocCount(); ++i) {
        IZQUnknown* open = documents->GetNthDoc(i);
        // Documents are compared by database and UID, not by pointer, so any interface of the open
        // document will do.
        if (open && GetUIDRef(open) == document) return 1;
    }
    return 0;
}

// --- Hit tests ----------------------------------------------------------------------

bool16 GenericHandleDrawUtils::HitTestItemHandles(const UIDRef& item, GraphicsData* gd, const POINT& global,
                                                  PointSelector* selector) {
    if (IsNil(item) || !gd) return 0;
    const ZQPoint w = GlobalToWindow(gd->controlView, global);
    InterfacePtr<IHandleShape> shape(item, IID_IHANDLESHAPE);
    if (!shape) return 0;
    // The square is four pixels wide: a click at (100, 50) tests 98 to 102 across and 48 to 52
    // down. The selector goes to the shape, which decides what to report in it.
    return shape->HitTest(gd, Square(w, kHandleHitReach), selector, 0);
}

bool16 GenericHandleDrawUtils::HitTestBoundingBoxEdge(const UIDRef& item, GraphicsData* gd, const POINT& global) {
    if (IsNil(item) || !gd) return 0;
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!geometry) return 0;
    const ZQPoint w = GlobalToWindow(gd->controlView, global);
    const ZQMatrix m = InnerToPasteboard(item) * gd->contentToWindow;
    const ZQRect box = geometry->GetStrokeBoundingBox();
    ZQPoint q[4];
    Corners(box, m, q);
    // Leaves a band just outside the box, more than 2 and up to 6 pixels from the outline. Beside
    // a right edge at x = 100, a point at 104 passes, 101 is refused because the fill test reaches
    // it, and 107 is too far away.
    if (!StrokeHits(q, w, kEdgeReach) || FillHits(q, w, kHandleHitReach)) return 0;
    // Not on a handle: a 6-pixel square on each handle point, within reach.
    for (int32 i = 0; i < 8; ++i) {
        const ZQPoint h = m.Transform(HandlePoints::GetPoint(box, HandlePoints::IndexToPointIndex(i)));
        const ZQRect handle{std::floor(h.x) - 3, std::floor(h.y) - 3, std::floor(h.x) + 3, std::floor(h.y) + 3};
        // Handles win over the edge. With a handle at (100, 50), the point (104, 57) is refused:
        // its square, 98 to 110 by 51 to 63, overlaps the handle's 97 to 103 by 47 to 53.
        if (handle.Intersects(Square(w, kEdgeReach))) return 0;
    }
    return 1;
}

bool16 GenericHandleDrawUtils::HitTestItemFrame(IControlView* view, const POINT& global, const UIDRef& item,
                                                const int32& tolerance) {
    if (!view || !Exists(item)) return 0;
    // The path is only required to exist; the test itself runs on the stroke bounding box.
    InterfacePtr<IPathGeometry> path(item, IID_IPATHGEOMETRY);
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!path || !geometry) return 0;
    const ZQPoint w = GlobalToWindow(view, global);
    NonMarkingZEBGraphicsContext context(view);
    const ZQMatrix m = InnerToPasteboard(item) * context.GetTransform();
    ZQPoint q[4];
    Corners(geometry->GetStrokeBoundingBox(), m, q);
    // The inside of the box counts as a hit, unlike in HitTestBoundingBoxEdge. The tolerance is in
    // window pixels and extends the box outward.
    return FillHits(q, w, static_cast<ZQReal>(tolerance)) ? 1 : 0;
}

// The answer is the point number itself, or 99 for anything else: path -1 with point 10 gives 10,
// path -12 with point 700 gives 700, and path 0 with point 1 gives 99.
int32 GenericHandleDrawUtils::GetSpecialHandleKind(const PointSelector& selector) {
    if (selector.path == -1 &&
        (selector.point == 0 || selector.point == 1 || selector.point == 10 || selector.point == 11))
        return selector.point;
    if (selector.path == -12 && selector.point == 700) return 700;
    return 99;
}

// --- Selecting ----------------------------------------------------------------------

void GenericHandleDrawUtils::SelectItems(IControlView* view, const UIDList& items, int32 action, int32 flags) {
    if (items.Length() == 0) return;
    InterfacePtr<ILayoutSelectionSuite> suite = LayoutSelectionSuite(view);
    if (!suite) return;
    suite->SelectPageItems(items, action, flags);
    // Only adding to a selection can leave an ancestor selected from before, so other actions end
    // here.
    if (action != Selection::kAddTo) return;
    // An item and the frame or group around it are never both selected.
    UIDList ancestors(items.GetDataBase());
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> hierarchy(items.GetRef(i), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
        // Climbs to the top of the hierarchy, because a selected ancestor may be several levels
        // up. Levels without a handle shape are passed over.
        while (parent) {
            const UIDRef ref = GetUIDRef(parent.get());
            InterfacePtr<IHandleShape> shape(ref, IID_IHANDLESHAPE);
            // Only a repeat of the last entry is dropped: two items placed directly in one
            // outermost group list that group once, while longer shared chains may be listed
            // again.
            if (shape && (ancestors.Length() == 0 || ancestors.At(ancestors.Length() - 1) != ref.GetUID()))
                ancestors.Append(ref.GetUID());
            parent = InterfacePtr<IHierarchy>(parent->QueryParent());
        }
    }
    if (ancestors.Length() > 0) suite->DeselectPageItems(ancestors);
}

// --- Adornment icons ----------------------------------------------------------------

bool16 GenericHandleDrawUtils::IsTooSmallForAdornments(IZQUnknown* item, const ZQMatrix& viewMatrix) {
    const ZQReal D = ScreenResolution();
    const ZQReal s = MatrixXScale(viewMatrix);
    // At 72 units per inch the limit is a horizontal scale of 0.125; the tolerance keeps a view at
    // exactly that zoom above it.
    if (s < D * kMinZoomAtScreenResolution / kScreenResolution - kTolerance) return 1;
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!geometry) return 1;
    const ZQReal T = IsTextFrame(RefOf(item)) ? kMinAdornedTextHeight : kMinAdornedHeight;
    const ZQReal H = geometry->GetPathBoundingBox().Height();
    // A text frame 40 high at scale 0.5 measures 20 on screen, under 28, and is too small. Another
    // kind of item of that height just meets its limit of 20 and keeps its adornments.
    return s * H < T - kTolerance ? 1 : 0;
}

ZQReal GenericHandleDrawUtils::GetAdornmentIconFraction(IZQUnknown* item, const ZQMatrix& viewMatrix) {
    const ZQReal D = ScreenResolution();
    ZQReal f = D * kBaseIconFraction / kScreenResolution;
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!geometry) return f;
    const ZQReal s = MatrixXScale(viewMatrix);
    const ZQReal T = IsTextFrame(RefOf(item)) ? kMinAdornedTextHeight : kMinAdornedHeight;
    const ZQRect box = geometry->GetPathBoundingBox();
    // An item of no height or width on screen (or a view of no scale) would
    // make the share unbounded: such a side keeps the base fraction.
    for (const ZQReal side : {box.Height(), box.Width()}) {
        const ZQReal extent = s * side;
        // Written as a negated comparison so that an extent that is not a number is skipped too.
        if (!(extent > kTolerance)) continue;
        const ZQReal v = T / extent;
        // The larger share wins, so the fraction grows as the item shrinks on screen. At scale 1,
        // a non-text item 50 high and 200 wide gives 20 / 50 = 0.4 and 20 / 200 = 0.1, and the
        // result is 0.4 instead of the base 0.2.
        if (v - kTolerance > f) f = v;
    }
    return f;
}

ZQRect GenericHandleDrawUtils::GetAdornmentIconBounds(IZQUnknown* item, const ZQMatrix& viewMatrix,
                                                      const ColorizedIcon* icon) {
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    const ZQRect B = geometry ? geometry->GetPathBoundingBox() : ZQRect{};
    ZQReal x = B.left, y = B.top;
    const ZQReal H = B.Height();
    if (!icon) return {};
    const int32 id = icon->GetRsrcID();
    // Only asserts: an icon with another id is still placed by the general rule below.
    if (id < 509 || id > 512) QV_ASSERT_FAIL("Unknown icon for adornment.");
    if (IsTooSmallForAdornments(item, viewMatrix)) return {};
    ZQReal o = 0.2 * H;
    // The drop from the top is a fifth of the height in inner units, replaced by a fixed 25 once
    // it exceeds 15: a height of 50 gives 10, 75 gives 15 and 100 gives 25. The small margin keeps
    // 75 on the near side despite rounding.
    if (o > 15.00000001) o = 25;
    y += o;
    // The outline of a rectangle's box meets the height y at its left edge,
    // which is where x already is; other shapes come with the path outlines.
    (void)IsGroup;
    ZQPoint p = viewMatrix.Transform(ZQPoint{x, y});
    // Rounded after the transform, so the icon starts on a whole window pixel at any zoom.
    p.x = std::floor(p.x);
    p.y = std::floor(p.y);
    const ZQRect I = icon->GetNonTransparentBounds({0, 0, 0});
    // Centres the icon across the left edge using its visible width: 17 pixels move it 8 to the
    // left. The top stays at the computed height.
    p.x -= std::floor(0.5 * I.Width());
    if (id == 511 || id == 512) {
        InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
        // The matrix has already been applied, so this shift is 25 window pixels at every zoom.
        if (data && data->IsLocked()) p.y += 25;
    }
    return {p.x, p.y, p.x + I.Width(), p.y + I.Height()};
}

ZQString GenericHandleDrawUtils::GetHandleTip(IZQUnknown* item, const PointSelector& selector) {
    // Only the overset handle has a tip, and only while its text is overset.
    if (selector.path != -1 || selector.point != 1 || !item) return ZQString{};
    Utils<ITextFrameStateUtils> text;
    uint32 flags = 0;
    // A failed state query counts the same as text that is not overset, and the empty string means
    // no tip.
    if (!text || !text->GetTextFrameState(item, &flags) || !(flags & kTextFrameOverset)) return ZQString{};
    ZQString tip;
    // The key has to be set first, since Translate replaces it with the text shown to the user.
    tip.SetKey("kTextOversetTip");
    tip.Translate();
    return tip;
}
