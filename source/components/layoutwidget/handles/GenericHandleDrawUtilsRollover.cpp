// The rollover feedback of the items under the pointer, drawn into and
// erased from the view's foreground, and the questions that decide whether
// it is wanted now.
#include <algorithm>
#include <cmath>
#include <memory>

#include "handles/GenericHandleDrawUtils.h"
#include "handles/HandleDrawing.h"
#include "handles/RolloverSupport.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "utils/LayoutRectConversions.h"
#include "doc/database.h"
#include "doc/frame_content_utils.h"
#include "doc/page_item.h"
#include "doc/item_shape.h"
#include "cmd/command_data.h"
#include "om/object_model.h"
#include "public/includes/ZQRealHelpers.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "gfx/offscreen.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/application.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "widgets/input_state.h"
#include "widgets/rollover_state.h"
#include "session/color_utils.h"
#include "widgets/tools.h"

using namespace rollover;
using handles::kTolerance;

namespace {

constexpr int32 kRestoreRolloverMode = 16;
constexpr const char* kRestoreRolloverLabel = "GenericHandleDrawUtils:::DrawItemRollover";
constexpr uint32 kHandleFeedback = 0xD;
constexpr uint32 kContentFeedback = 0x2;
constexpr ClassID kTextRolloverToolBoss{119806};
constexpr int32 kGrabZoneStrokeColorIndex = 8;

bool IsNilRef(const UIDRef& r) { return !r.GetDataBase() && r.GetUID() == kInvalidUID; }

ZQRect PaintedHandleBounds(IControlView* view, const UIDRef& item) {
    Utils<IPathUtils> paths;
    InterfacePtr<IHandleShape> shape(paths ? paths->QueryHandleShape(1, item) : nullptr);
    return shape ? shape->GetPaintedHandleBounds(view->GetContentToWindowMatrix()) : ZQRect{};
}

std::array<ZQReal, 3> FeedbackColor(const UIDRef& item, IZQUnknown* shape) {
    std::array<ZQReal, 3> color = handles::ItemLayerColor(item).value_or(std::array<ZQReal, 3>{0, 0, 0});
    Utils<IPageItemTypeUtils> types;
    if (types && types->IsSplineItem(shape)) {
        // Shown over the item's own colours: the layer colour's opposite.
        for (ZQReal& c : color) c = 1 - c;
    }
    return color;
}

void DrawPathPart(GraphicsData* gd, const RolloverItem& record) {
    Utils<IPathUtils> paths;
    InterfacePtr<IHandleShape> shape(paths ? paths->QueryHandleShape(1, record.item) : nullptr);
    if (!shape || !gd->graphicsPort) return;
    IGraphicsPort* port = gd->graphicsPort;
    handles::PortStateSaver state(port);
    if (record.flags & 0x8) {
        // The handle shape's own rollover is drawn by the host's
        // frame-content utility.
        Utils<IFrameContentUtils> content;
        InterfacePtr<IHierarchy> hierarchy(record.item, IID_IHIERARCHY);
        const UID layer = hierarchy ? hierarchy->GetLayerUID() : kInvalidUID;
        InterfacePtr<IHierarchy> spreadLayer(
            layer != kInvalidUID ? static_cast<IHierarchy*>(record.item.GetDataBase()->Instantiate(layer, IID_IHIERARCHY))
                                 : nullptr);
        if (content) content->DrawHandleShapeRollover(gd->context, record.item, static_cast<int32>(record.flags),
                                                      shape.get(), spreadLayer.get());
        return;
    }
    shape->DrawControlPointPath(gd, 0x800);
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IPathGeometry> geometry(shape.get(), IID_IPATHGEOMETRY);
    if (!layout || !layout->GetPathSelectionMode() || !geometry) return;
    Utils<IHandleDrawingUtils> drawing;
    if (!drawing) return;
    const auto color = FeedbackColor(record.item, shape.get());
    port->SetLineWidth(0);
    port->NewPath();
    port->SetRGBColor(color[0], color[1], color[2]);
    // Markers in window pixels, at the anchors under the item's matrix.
    const ZQMatrix toWindow = InnerToPasteboardOf(shape.get()) * port->GetCurrentMatrix();
    const ZQMatrix saved = port->GetCurrentMatrix();
    port->SetCurrentMatrix(ZQMatrix{});
    int32 count = 0;
    auto flush = [&] {
        port->Save();
        port->SetRGBColor(1, 1, 1);
        port->Fill();
        port->Restore();
        port->Stroke();
        port->NewPath();
        count = 0;
    };
    for (int32_t p = geometry->GetNumPaths() - 1; p >= 0; --p)
        for (int32_t i = geometry->GetNumPoints(p) - 1; i >= 0; --i) {
            drawing->AddHandle(port, toWindow.Transform(geometry->GetPathPoint(p, i).GetAnchorPoint()), kMarkerSize);
            if (++count > kMarkerFlushCount) flush();
        }
    flush();
    port->SetCurrentMatrix(saved);
}

void DrawEdgePart(GraphicsData* gd, const RolloverItem& record) {
    Utils<IPathUtils> paths;
    InterfacePtr<IHandleShape> shape(paths ? paths->QueryHandleShape(1, record.item) : nullptr);
    InterfacePtr<IGeometry> geometry(record.item, IID_IGEOMETRY);
    if (!shape || !geometry || !gd->graphicsPort) return;
    IGraphicsPort* port = gd->graphicsPort;
    InterfacePtr<IPathGeometry> path(record.item, IID_IPATHGEOMETRY);
    handles::PortStateSaver state(port);
    const auto color = FeedbackColor(record.item, shape.get());
    port->SetRGBColor(color[0], color[1], color[2]);
    const ZQReal scale = MatrixXScale(port->GetCurrentMatrix());
    port->SetLineWidth(scale > kTolerance ? kEdgeHighlightWidth / scale : kEdgeHighlightWidth);
    port->NewPath();
    port->Concat(InnerToPasteboardOf(geometry.get()));
    InterfacePtr<IPathHitTest> outline(record.item, IID_IPATHHITTEST);
    if (!path || path->GetNumPaths() == 0 || !outline) port->RectanglePath(geometry->GetPathBoundingBox());
    else outline->PutPathIntoPort(port);
    // The width was set in the port's units before the item's matrix: keep
    // it device-true under a scaled item too.
    const ZQReal itemScale = MatrixXScale(port->GetCurrentMatrix());
    if (itemScale > kTolerance) port->SetLineWidth(kEdgeHighlightWidth / itemScale);
    port->Stroke();
}

void DrawGrabZonePart(GraphicsData* gd, const RolloverItem& record) {
    InterfacePtr<IGeometry> frame(record.item, IID_IGEOMETRY);
    IControlView* view = gd->controlView;
    if (!frame || !view || !gd->graphicsPort) return;
    Utils<IGenericHandleDrawUtils> utils;
    if (!utils) return;
    const ZQPolygon4 polygon = utils->GetContentRolloverPolygon(view, frame.get());
    if (polygon.IsEmpty()) return;
    IGraphicsPort* port = gd->graphicsPort;
    handles::PortStateSaver state(port);
    const ZQMatrix saved = port->GetCurrentMatrix();
    port->SetCurrentMatrix(ZQMatrix{});
    const ZQMatrix V = view->GetContentToWindowMatrix();
    ZQRect outer{1e300, 1e300, -1e300, -1e300};
    for (const ZQPoint& p : polygon.p) {
        const ZQPoint w = V.Transform(p);
        outer = {std::min(outer.left, w.x), std::min(outer.top, w.y), std::max(outer.right, w.x),
                 std::max(outer.bottom, w.y)};
    }
    // The outer square, then the inner one (40 % of it).
    for (int pass = 0; pass < 2; ++pass) {
        const ZQRect R = pass == 0 ? outer : outer.Inset(0.3 * outer.Width(), 0.3 * outer.Height());
        port->NewPath();
        port->SetOpacity(pass == 0 ? 0.3 : 0.15, 0);
        if (pass == 0) port->SetRGBColor(1, 1, 1);
        else port->SetRGBColor(0, 0, 0);
        port->RectanglePath(R);
        port->Fill();
        port->NewPath();
        port->SetLineWidth(1.0);
        port->SetOpacity(pass == 0 ? 0.7 : 0.6, 0);
        Utils<IColorUtils> colors;
        const auto stroke = colors ? colors->GetThemeUIColorRGB(kGrabZoneStrokeColorIndex) : std::array<ZQReal, 3>{};
        port->SetRGBColor(stroke[0], stroke[1], stroke[2]);
        port->RectanglePath(R);
        port->Stroke();
    }
    port->SetCurrentMatrix(saved);
}

void DrawRolloverFeedback(GraphicsData* gd, const RolloverItem& record) {
    if (record.flags & (0x1 | 0x8)) DrawPathPart(gd, record);
    if (record.flags & 0x4) DrawEdgePart(gd, record);
    if (record.flags & 0x2) DrawGrabZonePart(gd, record);
}

void PaintRecords(IGraphicsContext* context, const std::vector<RolloverItem>& records) {
    if (!context) return;
    handles::ScopedGraphicsData gd(context);
    for (const RolloverItem& record : records) DrawRolloverFeedback(gd.get(), record);
}

} // namespace

namespace rollover {

RolloverSelection SelectRecordsToDraw(IControlView* view, const std::vector<RolloverItem>& items) {
    RolloverSelection out;
    Utils<IInterfacePrefsUtils> prefs;
    const bool handlesOn = prefs && prefs->IsHandleRolloverEnabled();
    const bool contentOn = prefs && prefs->GetContentRollover() == 1;
    if (!view || (!handlesOn && !contentOn)) return out;
    const ZQMatrix V = view->GetContentToWindowMatrix();
    for (const RolloverItem& record : items) {
        if (IsNilRef(record.item)) continue;
        InterfacePtr<IShape> shape(record.item, IID_ISHAPE);
        InterfacePtr<IHierarchy> hierarchy(record.item, IID_IHIERARCHY);
        if (!shape || !hierarchy || hierarchy->GetLayerUID() == kInvalidUID) continue;
        // A record stays with all its flags when any one of them is on: the
        // edge highlight is never switched off. Each switch gates its own
        // feedback in the painter (HandleSwitchAllows).
        const bool keep = ((record.flags & (0x1 | 0x8)) && handlesOn) || ((record.flags & 0x2) && contentOn) ||
                          (record.flags & 0x4);
        if (!keep) continue;
        if ((record.flags & 0xF) == kContentFeedback) {
            InterfacePtr<IGeometry> frame(record.item, IID_IGEOMETRY);
            Utils<IGenericHandleDrawUtils> utils;
            InterfacePtr<IGeometry> content(utils && frame ? utils->QueryRolloverContent(frame.get()) : nullptr);
            // No grab zone over a frame whose content is selected.
            if (content && IsSelectedInView(view, content.get())) continue;
        }
        RolloverItem kept = record;
        // A switch that is off removes its own feedback from a record kept
        // for another (a path rollover is not drawn with handle rollover off).
        if (!handlesOn) kept.flags &= ~(0x1u | 0x8u);
        if (!contentOn) kept.flags &= ~0x2u;
        out.records.push_back(kept);
        if (kept.flags & kHandleFeedback) out.area = out.area.Union(PaintedHandleBounds(view, kept.item));
        if (kept.flags & kContentFeedback) {
            InterfacePtr<IGeometry> geometry(kept.item, IID_IGEOMETRY);
            if (geometry)
                out.area = out.area.Union((InnerToPasteboardOf(geometry.get()) * V)
                                              .Transform(geometry->GetStrokeBoundingBox())
                                              .Inset(-kFeedbackGrowth, -kFeedbackGrowth));
        }
    }
    return out;
}

ZQRect EraseArea(IControlView* view, const std::vector<RolloverItem>& items) {
    ZQRect U{};
    if (!view) return U;
    const ZQMatrix V = view->GetContentToWindowMatrix();
    Utils<IGenericHandleDrawUtils> utils;
    for (const RolloverItem& record : items) {
        if (!IsLive(record.item)) continue;
        InterfacePtr<IGeometry> geometry(record.item, IID_IGEOMETRY);
        if (!geometry) continue;
        if (record.flags & kHandleFeedback) U = U.Union(PaintedHandleBounds(view, record.item));
        if ((record.flags & kContentFeedback) && utils) {
            const ZQPolygon4 polygon = utils->GetContentRolloverPolygon(view, geometry.get());
            if (polygon.IsEmpty()) continue;
            ZQRect r{1e300, 1e300, -1e300, -1e300};
            for (const ZQPoint& p : polygon.p) {
                const ZQPoint w = V.Transform(p);
                r = {std::min(r.left, w.x), std::min(r.top, w.y), std::max(r.right, w.x), std::max(r.bottom, w.y)};
            }
            U = U.Union(r.Inset(-kFeedbackGrowth, -kFeedbackGrowth));
        }
    }
    return U;
}

} // namespace rollover

void GenericHandleDrawUtils::DrawItemRollover(IControlView* view, const std::vector<RolloverItem>& items) {
    if (!view) return;
    Utils<IInterfacePrefsUtils> prefs;
    if (!prefs || (!prefs->IsHandleRolloverEnabled() && prefs->GetContentRollover() != 1)) return;
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    if (!controller) return;
    // A content redraw pending: the feedback comes with it.
    if (HRGN pending = controller->CopyContentRegion()) {
        RECT box{};
        GetRgnBox(pending, &box);
        handles::DeleteRegion(pending);
        if (box.left < box.right && box.top < box.bottom) return;
    }
    const RolloverSelection chosen = SelectRecordsToDraw(view, items);
    if (chosen.records.empty()) return;
    ForegroundPainter painter;
    painter.restoreMode = kRestoreRolloverMode;
    painter.restoreLabel = kRestoreRolloverLabel;
    painter.missingForegroundMessage = "GenericHandleDrawUtils::DrawItemRollover foreground offscreen is nil!";
    // The GPU painter keeps its own copy of the records.
    auto records = std::make_shared<std::vector<RolloverItem>>(chosen.records);
    painter.paint = [records](IGraphicsContext* context, IViewPort*) { PaintRecords(context, *records); };
    RedrawForeground(view, handles::Intersection(chosen.area, ToZQRect(view->GetBBox())), painter);
}

void GenericHandleDrawUtils::EraseItemRollover(IControlView* view, const std::vector<RolloverItem>& items,
                                               bool16 deferred) {
    const ZQRect U = EraseArea(view, items);
    if (U.IsEmpty()) return;
    InvalidateForegroundArea(view, U, deferred);
}

bool16 GenericHandleDrawUtils::IsRolloverSuppressed() {
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    if (!application) return 0;
    // While offscreens may not be made, neither may the feedback that lives in one.
    if (!application->AllowsOffscreens()) return 1;
    if (IsMouseButtonDown()) return 1;
    return 0;
}

bool16 GenericHandleDrawUtils::IsRolloverToolActive(uint16 flags) {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    const ClassID K = tool ? ::GetClass(tool.get()) : ClassID{0};
    if (tool && tool->IsTextTool()) return K == kTextRolloverToolBoss ? 1 : 0;
    if (IsSpaceKeyPressed()) return 0;
    if (K == kPointerToolBoss || K == kDirectSelectToolBoss) return 1;
    InterfacePtr<ITool> last(toolbox ? toolbox->QueryLastSelectionTool() : nullptr);
    const ClassID L = last ? ::GetClass(last.get()) : ClassID{0};
    InterfacePtr<IToolCommandPermission> test(tool.get(), IID_ITOOLCOMMANDPERMISSION);
    const bool S = test && test->AllowsCommandOverride(static_cast<int16>(flags));
    return (L == kPointerToolBoss || L == kDirectSelectToolBoss) && (flags & 0x1) && S ? 1 : 0;
}
