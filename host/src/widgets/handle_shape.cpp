// The handle shape bases, the host's rectangle and path forms on the page
// items, the path utilities (IID_IPATHUTILS) and the handle drawing utility (IID_IHANDLEDRAWINGUTILS).
#include "widgets/handle_shape.h"
#include "tracking/path_point_tracking.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "../doc/doc_objects.h"
#include "../gfx/dense_hairline.h"
#include "../gfx/raster_port_internal.h"
#include "doc/adornments.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/text_wrap.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "session/color_utils.h"
#include "widgets/adornment_handle_shape.h"
#include "widgets/control_view.h"
#include "sel/concrete_selection.h"
#include "sel/selection_ids.h"

ZQPoint HandlePoints::GetPoint(const ZQRect& r, PointIndex p) {
    const ZQReal mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    switch (p) {
    case kTopMiddle: return {mx, r.top};
    case kLeftMiddle: return {r.left, my};
    case kBottomMiddle: return {mx, r.bottom};
    case kRightMiddle: return {r.right, my};
    case kLeftTop: return {r.left, r.top};
    case kRightTop: return {r.right, r.top};
    case kRightBottom: return {r.right, r.bottom};
    case kLeftBottom: return {r.left, r.bottom};
    case kCenter: return {mx, my};
    }
    return {};
}

namespace {

// A port state saved for a scope.
class PortState {
public:
    explicit PortState(IGraphicsPort* port) : fPort(port) {
        if (fPort) fPort->Save();
    }
    ~PortState() {
        if (fPort) fPort->Restore();
    }
    PortState(const PortState&) = delete;
    PortState& operator=(const PortState&) = delete;

private:
    IGraphicsPort* fPort;
};

ZQRect RoundOut(const ZQRect& r) {
    return {std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom)};
}

// The squares of side `size` centred on the rounded-down window points.
void AddSquares(IGraphicsPort* port, const std::vector<ZQPoint>& windowPoints, ZQReal size) {
    for (const ZQPoint& p : windowPoints)
        port->AddRectToPath({std::floor(p.x) - size / 2, std::floor(p.y) - size / 2, std::floor(p.x) + size / 2,
                             std::floor(p.y) + size / 2});
}

} // namespace

void qvh::DrawAnchorSquares(IGraphicsPort* port, const std::vector<ZQPoint>& selected,
                            const std::vector<ZQPoint>& unselected) {
    if (!port) return;
    // Whole window pixels: the square round each rounded-down point, and
    // for an unselected one its inside a pixel in from the edge, white.
    auto add = [&](const std::vector<ZQPoint>& points, ZQReal half) {
        for (const ZQPoint& p : points)
            port->AddRectToPath(
                {std::floor(p.x) - half, std::floor(p.y) - half, std::floor(p.x) + half, std::floor(p.y) + half});
    };
    port->NewPath();
    add(selected, kAnchorHalfSize);
    add(unselected, kAnchorHalfSize);
    port->Fill();
    if (unselected.empty()) return;
    port->Save();
    port->SetRGBColor(1.0, 1.0, 1.0);
    port->NewPath();
    add(unselected, kAnchorHalfSize - 1);
    port->Fill();
    port->Restore();
}

namespace {

std::vector<ZQPoint> RectHandlePoints(const ZQRect& box) {
    std::vector<ZQPoint> points;
    for (int32 i = 0; i < 8; ++i) points.push_back(HandlePoints::GetPoint(box, HandlePoints::IndexToPointIndex(i)));
    return points;
}

} // namespace

// --- CHandleShape ---------------------------------------------------------------------

UIDRef CHandleShape::ItemRef() const { return GetUIDRef(fBoss); }

UID CHandleShape::LayerUID() const {
    InterfacePtr<IHierarchy> hierarchy(fBoss, IID_IHIERARCHY);
    return hierarchy ? hierarchy->GetLayerUID() : kInvalidUID;
}

ZQRect CHandleShape::InnerBounds() const {
    InterfacePtr<IGeometry> geometry(fBoss, IID_IGEOMETRY);
    return geometry ? geometry->GetPathBoundingBox() : ZQRect{};
}

ZQMatrix CHandleShape::InnerToPasteboard() const {
    InterfacePtr<ITransform> transform(fBoss, IID_ITRANSFORM);
    return transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
}

bool CHandleShape::TransformFromRoot(IGraphicsPort* port) const {
    InterfacePtr<ITransform> transform(fBoss, IID_ITRANSFORM);
    if (!transform || !port) return false;
    port->Concat(InnerToPasteboardMatrix(transform.get()));
    return true;
}

bool16 CHandleShape::HandlesDisabled(GraphicsData* gd, uint32) {
    if (!gd || !gd->graphicsPort) return 1;
    const UIDRef ref = ItemRef();
    return ref.GetDataBase() && ref.GetDataBase()->IsValidUID(ref.GetUID()) ? 0 : 1;
}

void CHandleShape::SetHandleColor(GraphicsData* gd, UID layer) {
    if (!gd || !gd->graphicsPort || layer == kInvalidUID) return;
    IDataBase* db = ItemRef().GetDataBase();
    InterfacePtr<ISpreadLayer> spreadLayer(db ? static_cast<ISpreadLayer*>(db->Instantiate(layer, IID_ISPREADLAYER))
                                              : nullptr);
    Utils<IColorUtils> colors;
    if (!spreadLayer || !colors) return;
    const auto rgb = colors->GetUIColorRGB(db, spreadLayer->GetUIColor());
    gd->graphicsPort->SetRGBColor(rgb[0], rgb[1], rgb[2]);
}

namespace {

// The item's badges that go with its handles, in the order they are drawn.
std::vector<InterfacePtr<IAdornmentHandleShape>> HandleBadges(IZQUnknown* item) {
    std::vector<InterfacePtr<IAdornmentHandleShape>> badges;
    InterfacePtr<IPageItemAdornmentList> list(item, IID_IPAGEITEMADORNMENTLIST);
    for (ClassID adornmentClass : list ? list->GetAdornments(kAdornmentOrderBeforeShape) : std::vector<ClassID>{})
        if (InterfacePtr<IAdornmentHandleShape> badge(
                static_cast<IAdornmentHandleShape*>(CreateObject(adornmentClass, IID_IADORNMENTHANDLESHAPE)));
            badge)
            badges.push_back(std::move(badge));
    return badges;
}

} // namespace

IAdornmentHandleShape* qvh::QueryHandleBadge(IZQUnknown* item, const PointSelector& selector) {
    if (selector.extra == 0) return nullptr;
    for (InterfacePtr<IAdornmentHandleShape>& badge : HandleBadges(item))
        if (static_cast<int32>(::GetClass(badge.get()).Get()) == selector.extra) return badge.forget();
    return nullptr;
}

void CHandleShape::DrawHandleShape(GraphicsData* gd, IZQUnknown* concreteSelection, IZQUnknown*, uint32 flags) {
    if (HandlesDisabled(gd, flags)) return;
    IGraphicsPort* port = gd->graphicsPort;
    PortState state(port);
    TransformFromRoot(port);
    SetHandleColor(gd, LayerUID());
    DrawPathImmediate(gd, flags);
    DrawHandlesImmediate(gd, concreteSelection, flags);
    // The item's badges that go with its handles, in the item's space.
    InterfacePtr<IConcreteSelection> selection(concreteSelection, IID_ICONCRETESELECTION);
    for (InterfacePtr<IAdornmentHandleShape>& badge : HandleBadges(fBoss))
        badge->DrawAdornmentHandleShape(this, kAdornmentOrderBeforeShape, gd, selection.get(), flags);
}

bool16 CHandleShape::HitTestBadges(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector) {
    if (!gd) return 0;
    std::vector<InterfacePtr<IAdornmentHandleShape>> badges = HandleBadges(fBoss);
    if (badges.empty()) return 0;
    // A badge is hit where it is drawn: in the item's space, as the handles'
    // drawing leaves the port for it.
    PortState state(gd->graphicsPort);
    if (gd->graphicsPort) gd->graphicsPort->SetCurrentMatrix(InnerToPasteboard() * gd->contentToWindow);
    // The badge drawn last lies on top.
    for (auto badge = badges.rbegin(); badge != badges.rend(); ++badge) {
        PointSelector hit = selector ? *selector : PointSelector{};
        if (!(*badge)->HitTest(this, kAdornmentOrderBeforeShape, gd, windowRect, &hit, 0)) continue;
        // A hit names its badge, so that the press and the tip find it again.
        hit.extra = static_cast<int32>(::GetClass(badge->get()).Get());
        if (selector) *selector = hit;
        return 1;
    }
    return 0;
}

void CHandleShape::DrawControlPointPath(GraphicsData* gd, uint32 flags) {
    if (HandlesDisabled(gd, flags)) return;
    PortState state(gd->graphicsPort);
    TransformFromRoot(gd->graphicsPort);
    SetHandleColor(gd, LayerUID());
    DrawPathImmediate(gd, flags);
}

void CHandleShape::CreateControlPath(GraphicsData* gd) {
    if (!gd || !gd->graphicsPort) return;
    const ZQRect box = InnerBounds();
    if (box.Width() < 0 || box.Height() < 0) return;
    gd->graphicsPort->AddRectToPath(box);
}

void CHandleShape::DrawPathImmediate(GraphicsData* gd, uint32) {
    if (!gd || !gd->graphicsPort) return;
    IGraphicsPort* port = gd->graphicsPort;
    port->SetLineWidth(0);
    port->NewPath();
    CreateControlPath(gd);
    port->Stroke();
}

std::vector<ZQPoint> CHandleShape::HandlePointsInner() const { return RectHandlePoints(InnerBounds()); }

void CHandleShape::DrawHandlesImmediate(GraphicsData* gd, IZQUnknown*, uint32) {
    if (!gd || !gd->graphicsPort) return;
    IGraphicsPort* port = gd->graphicsPort;
    // The squares are window pixels whatever the zoom: the points go through
    // the port's matrix, the squares are added under the identity.
    const ZQMatrix innerToWindow = port->GetCurrentMatrix();
    std::vector<ZQPoint> points = HandlePointsInner();
    for (ZQPoint& p : points) p = innerToWindow.Transform(p);
    PortState state(port);
    port->SetCurrentMatrix(ZQMatrix{});
    port->NewPath();
    AddSquares(port, points, kHandleSize);
    port->Fill();
}

ZQRect CHandleShape::GetPaintedHandleBounds(const ZQMatrix& pasteboardToWindow) {
    // Asked of every selected item at each select and deselect: the item's
    // geometry is found once, not again for its box.
    InterfacePtr<IGeometry> geometry(fBoss, IID_IGEOMETRY);
    if (!geometry) return {};
    const ZQRect box = (InnerToPasteboard() * pasteboardToWindow).Transform(geometry->GetPathBoundingBox());
    return RoundOut(box.Inset(-kHandleReach, -kHandleReach));
}

void CHandleShape::Inval(GraphicsData* gd, const ClassID&, int32) {
    if (!gd) return;
    const ZQRect area = GetPaintedHandleBounds(gd->contentToWindow);
    if (area.IsEmpty()) return;
    if (gd->invalidationTarget) {
        gd->invalidationTarget->InvalidateRect(&area, true);
    } else if (gd->controlView) {
        const RECT r{static_cast<LONG>(area.left), static_cast<LONG>(area.top), static_cast<LONG>(area.right),
                     static_cast<LONG>(area.bottom)};
        gd->controlView->InvalidateRect(&r);
    }
}

bool16 CHandleShape::HitTestHandlesImmediate(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector) {
    if (!gd) return 0;
    const ZQMatrix innerToWindow = InnerToPasteboard() * gd->contentToWindow;
    const std::vector<ZQPoint> points = HandlePointsInner();
    for (size_t i = 0; i < points.size(); ++i) {
        const ZQPoint p = innerToWindow.Transform(points[i]);
        const ZQRect square{std::floor(p.x) - kHandleSize / 2, std::floor(p.y) - kHandleSize / 2,
                            std::floor(p.x) + kHandleSize / 2, std::floor(p.y) + kHandleSize / 2};
        if (square.left <= windowRect.right && windowRect.left <= square.right && square.top <= windowRect.bottom &&
            windowRect.top <= square.bottom) {
            if (selector) *selector = {kBoxHandleKind, static_cast<int32>(i), 1, selector->extra};
            return 1;
        }
    }
    return 0;
}

bool16 CHandleShape::HitTestPathImmediate(GraphicsData* gd, const ZQRect& windowRect) {
    if (!gd) return 0;
    // The box's edges under the drawing's matrix, against the rectangle.
    const ZQMatrix innerToWindow = InnerToPasteboard() * gd->contentToWindow;
    const ZQRect box = InnerBounds();
    const ZQPoint c[4] = {innerToWindow.Transform(ZQPoint{box.left, box.top}),
                          innerToWindow.Transform(ZQPoint{box.right, box.top}),
                          innerToWindow.Transform(ZQPoint{box.right, box.bottom}),
                          innerToWindow.Transform(ZQPoint{box.left, box.bottom})};
    const ZQPoint centre = windowRect.GetCenter();
    const ZQReal reach = std::max(windowRect.Width(), windowRect.Height()) / 2;
    for (int i = 0; i < 4; ++i) {
        const ZQPoint a = c[i], b = c[(i + 1) % 4];
        const ZQReal dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        ZQReal t = len2 > 0 ? ((centre.x - a.x) * dx + (centre.y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const ZQReal ex = a.x + t * dx - centre.x, ey = a.y + t * dy - centre.y;
        if (std::sqrt(ex * ex + ey * ey) <= reach) return 1;
    }
    return 0;
}

ITracker* CHandleShape::QueryTracker(IControlView* view, const ZQPoint& point, int32 flags,
                                     const PointSelector& selector) {
    // A press on a badge starts the badge's own tracker, or none.
    if (InterfacePtr<IAdornmentHandleShape> badge(qvh::QueryHandleBadge(fBoss, selector)); badge)
        return badge->QueryTracker(this, kAdornmentOrderBeforeShape, view, point, flags, selector);
    InterfacePtr<IPathGeometry> geometry(fBoss, IID_IPATHGEOMETRY);
    if (CPathPointTracker::PressedAnchors(geometry.get(), selector).empty()) return nullptr;
    return CPathPointTracker::Create(view, ItemRef(), selector);
}

bool16 CHandleShape::HitTest(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector, bool16 pathOnly) {
    // Hit tests need no port: the data's matrix is enough.
    const UIDRef ref = ItemRef();
    if (!gd || !ref.GetDataBase() || !ref.GetDataBase()->IsValidUID(ref.GetUID())) return 0;
    if (!pathOnly && (HitTestBadges(gd, windowRect, selector) || HitTestHandlesImmediate(gd, windowRect, selector)))
        return 1;
    return HitTestPathImmediate(gd, windowRect);
}

// --- PathHandleShape ----------------------------------------------------------------

namespace {

PathHandleShape::Path RectPath(const ZQRect& r) {
    PathHandleShape::Path path;
    for (const ZQPoint& p : {ZQPoint{r.left, r.top}, ZQPoint{r.right, r.top}, ZQPoint{r.right, r.bottom},
                             ZQPoint{r.left, r.bottom}})
        path.points.push_back(ZQPathPoint::Corner(p));
    return path;
}

} // namespace

std::vector<PathHandleShape::Path> PathHandleShape::ControlPaths() const {
    std::vector<Path> result;
    if (fKind == kStandOffPath) {
        InterfacePtr<IStandOffData> standOff(fBoss, IID_ISTANDOFFDATA);
        const ZQRect box = standOff ? standOff->GetStandOffBounds() : ZQRect{};
        if (!box.IsEmpty()) result.push_back(RectPath(box));
        return result;
    }
    if (fKind == kTextInsetPath) {
        InterfacePtr<IInsetData> insets(fBoss, IID_IINSETDATA);
        InterfacePtr<ITextFrameInsetForm> form(fBoss, IID_ITEXTFRAMEINSETFORM);
        if (!insets) return result;
        ZQRect in{insets->GetInset(), insets->GetInset(), insets->GetInset(), insets->GetInset()};
        if (form && form->UsesInsetRect(0)) in = insets->GetInsetRect();
        const ZQRect box = InnerBounds();
        const ZQRect inner{box.left + in.left, box.top + in.top, box.right - in.right, box.bottom - in.bottom};
        if (!inner.IsEmpty()) result.push_back(RectPath(inner));
        return result;
    }
    InterfacePtr<IPathGeometry> paths(fBoss, IID_IPATHGEOMETRY);
    if (!paths || paths->GetNumPaths() == 0) {
        result.push_back(RectPath(InnerBounds()));
        return result;
    }
    for (int32 p = 0; p < paths->GetNumPaths(); ++p) {
        Path path;
        path.open = paths->IsPathOpen(p) != 0;
        for (int32 i = 0; i < paths->GetNumPoints(p); ++i) path.points.push_back(paths->GetPathPoint(p, i));
        result.push_back(std::move(path));
    }
    return result;
}

namespace {
// Adds a path of `n` points (`point(i)` the i-th) to the port's current path
// (inner coordinates).
template <typename PointAt>
void AddPointsToPort(IGraphicsPort* port, int32 n, bool open, PointAt point) {
    if (n <= 0) return;
    ZQPathPoint previous = point(0);
    port->MoveTo(previous.anchor.x, previous.anchor.y);
    const int32 segments = open ? n - 1 : n;
    for (int32 i = 1; i <= segments; ++i) {
        const ZQPathPoint next = point(i % n);
        if (previous.right == previous.anchor && next.left == next.anchor)
            port->LineTo(next.anchor.x, next.anchor.y);
        else
            port->CurveTo(previous.right.x, previous.right.y, next.left.x, next.left.y, next.anchor.x, next.anchor.y);
        previous = next;
    }
    if (!open) port->ClosePath();
}
// The same for one path.
void AddToPort(IGraphicsPort* port, const PathHandleShape::Path& path) {
    AddPointsToPort(port, static_cast<int32>(path.points.size()), path.open,
                    [&](int32 i) { return path.points[static_cast<size_t>(i)]; });
}
// Adds one path of `n` points (`point(i)` the i-th) to a dense outline.
template <typename PointAt>
void AddToOutline(qvh::gfx::detail::DenseHairline& out, int32 n, bool open, PointAt point) {
    if (n <= 0) return;
    ZQPathPoint previous = point(0);
    out.MoveTo(previous.anchor);
    const int32 segments = open ? n - 1 : n;
    for (int32 i = 1; i <= segments; ++i) {
        const ZQPathPoint next = point(i % n);
        if (previous.right == previous.anchor && next.left == next.anchor) out.LineTo(next.anchor);
        else out.CurveTo(previous.right, next.left, next.anchor);
        previous = next;
    }
    if (!open) out.ClosePath();
}
} // namespace

void PathHandleShape::CreateControlPath(GraphicsData* gd) {
    if (!gd || !gd->graphicsPort) return;
    // The item's own paths are read where they are: a selection of
    // thousands of items asks each for its outline on every paint.
    if (fKind == kItemPaths) {
        InterfacePtr<IPathGeometry> geometry(fBoss, IID_IPATHGEOMETRY);
        if (geometry && geometry->GetNumPaths() > 0) {
            for (int32 p = 0; p < geometry->GetNumPaths(); ++p)
                AddPointsToPort(gd->graphicsPort, geometry->GetNumPoints(p), geometry->IsPathOpen(p) != 0,
                                [&](int32 i) { return geometry->GetPathPoint(p, i); });
            return;
        }
    }
    for (const Path& path : ControlPaths()) AddToPort(gd->graphicsPort, path);
}

void PathHandleShape::DrawPathImmediate(GraphicsData* gd, uint32 flags) {
    if (!gd || !gd->graphicsPort) return;
    // The item's own paths are counted without copying their points: a
    // drawing put back (below) needs none of them.
    InterfacePtr<IPathGeometry> geometry(fBoss, IID_IPATHGEOMETRY);
    const bool ownPaths = fKind == kItemPaths && geometry && geometry->GetNumPaths() > 0;
    std::vector<Path> paths;
    size_t total = 0;
    if (ownPaths) {
        for (int32 p = 0; p < geometry->GetNumPaths(); ++p) total += static_cast<size_t>(geometry->GetNumPoints(p));
    } else {
        paths = ControlPaths();
        for (const Path& path : paths) total += path.points.size();
    }
    if (total <= kStrokeRun) {
        CHandleShape::DrawPathImmediate(gd, flags);
        return;
    }
    IGraphicsPort* port = gd->graphicsPort;
    port->SetLineWidth(0);
    // A raster port draws a hairline of this many segments itself, at the
    // device's resolution, in a fraction of what stroking it takes: the
    // outline goes to it whole.
    const bool whole =
        total > qvh::gfx::detail::kDenseHairlineSegments && qvh::gfx::detail::DrawsDenseHairlines(port);
    // The item's points are known by their geometry's generation.
    const uint64_t generation = ownPaths ? qvh::detail::PathGeometryGeneration(geometry.get()) : 0;
    auto strokeRuns = [&] {
        if (whole) {
            port->NewPath();
            const bool drawn = qvh::gfx::detail::StrokeDenseOutline(port, [&](qvh::gfx::detail::DenseHairline& out) {
                if (paths.empty()) {
                    // The item's own points, read where they are.
                    for (int32 p = 0; p < geometry->GetNumPaths(); ++p)
                        AddToOutline(out, geometry->GetNumPoints(p), geometry->IsPathOpen(p) != 0,
                                     [&](int32 i) { return geometry->GetPathPoint(p, i); });
                } else {
                    for (const Path& path : paths)
                        AddToOutline(out, static_cast<int32>(path.points.size()), path.open,
                                     [&](int32 i) { return path.points[static_cast<size_t>(i)]; });
                }
            }, paths.empty() ? generation : 0);
            if (drawn) return;
        }
        if (paths.empty()) paths = ControlPaths();
        for (const Path& path : paths) {
            const size_t n = path.points.size();
            if (n == 0) continue;
            const size_t segments = path.open ? n - 1 : n;
            for (size_t from = 0; from < segments || from == 0; from += kStrokeRun) {
                port->NewPath();
                port->MoveTo(path.points[from].anchor.x, path.points[from].anchor.y);
                const size_t to = std::min(segments, from + kStrokeRun);
                for (size_t i = from + 1; i <= to; ++i) {
                    const ZQPathPoint& previous = path.points[i - 1];
                    const ZQPathPoint& next = path.points[i % n];
                    if (previous.right == previous.anchor && next.left == next.anchor)
                        port->LineTo(next.anchor.x, next.anchor.y);
                    else
                        port->CurveTo(previous.right.x, previous.right.y, next.left.x, next.left.y, next.anchor.x,
                                      next.anchor.y);
                }
                port->Stroke();
                if (segments == 0) break;
            }
        }
    };
    // The outline of a path of this many points costs the rasterizer a
    // great deal (a second for 100,000 points), and a hover shows it again
    // each time the pointer comes back: the port puts its pixels back when
    // nothing it depends on changed; over other pixels, it composites again
    // the coverage it worked out for the same points under the same matrix.
    if (generation == 0) {
        strokeRuns();
        return;
    }
    qvh::gfx::detail::PaintRemembered(port, generation, qvh::detail::PathGeometryBounds(geometry.get()), strokeRuns);
}

std::vector<ZQPoint> PathHandleShape::HandlePointsInner() const {
    std::vector<ZQPoint> points;
    for (const Path& path : ControlPaths())
        for (const ZQPathPoint& p : path.points) points.push_back(p.anchor);
    return points;
}

namespace {
// Whether the selection drawing selects points rather than whole items.
bool InPathSelectionMode(IZQUnknown* concreteSelection) {
    InterfacePtr<IPathPointSelection> points(concreteSelection, IID_IPATHPOINTSELECTION);
    return points && points->GetPathSelectionMode();
}
} // namespace

void PathHandleShape::DrawHandlesImmediate(GraphicsData* gd, IZQUnknown* concreteSelection, uint32 flags) {
    (void)flags;
    // An item's own points show only while points, not whole items, are
    // selected; the points of its wrap and insets whenever they show.
    if (!gd || !gd->graphicsPort) return;
    if (fKind == kItemPaths && !InPathSelectionMode(concreteSelection)) return;
    IGraphicsPort* port = gd->graphicsPort;
    const ZQMatrix innerToWindow = port->GetCurrentMatrix();
    PortState state(port);
    port->SetCurrentMatrix(ZQMatrix{});
    if (fKind == kItemPaths) {
        // A selected anchor is a square filled in the layer's colour, any
        // other a white square outlined in it: the selection tells which.
        InterfacePtr<IPathPointSelection> selection(concreteSelection, IID_IPATHPOINTSELECTION);
        const UIDRef item = ItemRef();
        std::vector<ZQPoint> selected, unselected;
        const std::vector<Path> paths = ControlPaths();
        for (size_t path = 0; path < paths.size(); ++path)
            for (size_t i = 0; i < paths[path].points.size(); ++i) {
                const PointSelector anchor{static_cast<int32>(path), static_cast<int32>(i),
                                           PointSelector::kAnchorPoint, 0};
                const bool chosen = selection && selection->IsPointSelected(item, anchor);
                (chosen ? selected : unselected).push_back(innerToWindow.Transform(paths[path].points[i].anchor));
            }
        qvh::DrawAnchorSquares(port, selected, unselected);
    } else {
        std::vector<ZQPoint> points = HandlePointsInner();
        for (ZQPoint& p : points) p = innerToWindow.Transform(p);
        port->NewPath();
        AddSquares(port, points, kHandleSize - 1);
        port->Fill();
    }
    port->SetCurrentMatrix(innerToWindow);
    port->NewPath();
    CreateCenterAnchorPath(gd);
    port->Fill();
}

void PathHandleShape::CreateCenterAnchorPath(GraphicsData* gd) {
    if (!gd || !gd->graphicsPort) return;
    IGraphicsPort* port = gd->graphicsPort;
    const ZQPoint c = port->GetCurrentMatrix().Transform(InnerBounds().GetCenter());
    PortState state(port);
    port->SetCurrentMatrix(ZQMatrix{});
    port->AddRectToPath({std::floor(c.x) - 1.5, std::floor(c.y) - 1.5, std::floor(c.x) + 1.5, std::floor(c.y) + 1.5});
}

ZQRect PathHandleShape::GetPaintedHandleBounds(const ZQMatrix& pasteboardToWindow) {
    if (fKind != kItemPaths) {
        // A wrap's or an inset's handles cover their own points alone, and
        // most items have neither: their paths are asked for first.
        const std::vector<Path> paths = ControlPaths();
        if (paths.empty() || !InterfacePtr<IGeometry>(fBoss, IID_IGEOMETRY)) return {};
        const ZQMatrix m = InnerToPasteboard() * pasteboardToWindow;
        ZQRect box;
        bool any = false;
        for (const Path& path : paths)
            for (const ZQPathPoint& point : path.points)
                for (const ZQPoint& q : {point.anchor, point.left, point.right}) {
                    const ZQPoint w = m.Transform(q);
                    box = any ? ZQRect{std::min(box.left, w.x), std::min(box.top, w.y), std::max(box.right, w.x),
                                       std::max(box.bottom, w.y)}
                              : ZQRect{w.x, w.y, w.x, w.y};
                    any = true;
                }
        if (!any) return {};
        return RoundOut(box.Inset(-kHandleReach, -kHandleReach));
    }
    InterfacePtr<IGeometry> geometry(fBoss, IID_IGEOMETRY);
    if (!geometry) return {};
    const ZQMatrix m = InnerToPasteboard() * pasteboardToWindow;
    // Curves stay inside their control points; the centre point inside the box.
    ZQRect box = m.Transform(geometry->GetPathBoundingBox());
    // Without turning or slanting the box of the points is the box of the
    // points' box, to the last bit (each side maps on its own, in order):
    // the item's own points need not be gone over.
    InterfacePtr<IPathGeometry> paths(fBoss, IID_IPATHGEOMETRY);
    std::optional<ZQRect> points;
    if (fKind == kItemPaths && m.b == 0 && m.c == 0 && paths && paths->GetNumPaths() > 0 &&
        qvh::detail::PathGeometryControlBounds(paths.get(), &points)) {
        if (points) {
            const ZQRect dots = m.Transform(*points);
            box = {std::min(box.left, dots.left), std::min(box.top, dots.top), std::max(box.right, dots.right),
                   std::max(box.bottom, dots.bottom)};
        }
        return RoundOut(box.Inset(-kHandleReach, -kHandleReach));
    }
    for (const Path& path : ControlPaths())
        for (const ZQPathPoint& point : path.points)
            for (const ZQPoint& q : {point.anchor, point.left, point.right}) {
                const ZQPoint w = m.Transform(q);
                box = {std::min(box.left, w.x), std::min(box.top, w.y), std::max(box.right, w.x),
                       std::max(box.bottom, w.y)};
            }
    return RoundOut(box.Inset(-kHandleReach, -kHandleReach));
}

bool16 PathHandleShape::HitTestHandlesImmediate(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector) {
    if (fKind != kItemPaths) return CHandleShape::HitTestHandlesImmediate(gd, windowRect, selector);
    if (!gd) return 0;
    const ZQMatrix innerToWindow = InnerToPasteboard() * gd->contentToWindow;
    const std::vector<Path> paths = ControlPaths();
    for (size_t path = 0; path < paths.size(); ++path)
        for (size_t i = 0; i < paths[path].points.size(); ++i) {
            const ZQPoint p = innerToWindow.Transform(paths[path].points[i].anchor);
            const ZQRect square{std::floor(p.x) - kHandleSize / 2, std::floor(p.y) - kHandleSize / 2,
                                std::floor(p.x) + kHandleSize / 2, std::floor(p.y) + kHandleSize / 2};
            if (square.left <= windowRect.right && windowRect.left <= square.right &&
                square.top <= windowRect.bottom && windowRect.top <= square.bottom) {
                if (selector)
                    *selector = {static_cast<int32>(path), static_cast<int32>(i), PointSelector::kAnchorPoint,
                                 selector->extra};
                return 1;
            }
        }
    return 0;
}

ITracker* PathHandleShape::QueryTracker(IControlView* view, const ZQPoint& point, int32 flags,
                                        const PointSelector& selector) {
    // The wrap's and the insets' points are not the item's own.
    if (fKind != kItemPaths) return nullptr;
    return CHandleShape::QueryTracker(view, point, flags, selector);
}

namespace {

// The distance from `p` to the line piece from `a` to `b`.
ZQReal DistanceToPiece(const ZQPoint& p, const ZQPoint& a, const ZQPoint& b) {
    const ZQReal dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const ZQReal t = std::clamp(len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Whether the segment from `from` to `to` (a cubic curve through their
// direction points, a line when both are corners) passes within `reach` of
// `p`, all under `m`. Curves are followed in pieces of at most two window
// pixels.
bool SegmentWithin(const ZQPathPoint& from, const ZQPathPoint& to, const ZQMatrix& m, const ZQPoint& p,
                   ZQReal reach) {
    const ZQPoint p0 = m.Transform(from.anchor), p1 = m.Transform(from.right), p2 = m.Transform(to.left),
                  p3 = m.Transform(to.anchor);
    if (from.right == from.anchor && to.left == to.anchor) return DistanceToPiece(p, p0, p3) <= reach;
    // The curve lies inside the hull of its four points.
    const ZQReal hull = std::max({std::hypot(p1.x - p0.x, p1.y - p0.y), std::hypot(p2.x - p1.x, p2.y - p1.y),
                                  std::hypot(p3.x - p2.x, p3.y - p2.y)});
    if (DistanceToPiece(p, p0, p3) > reach + 3 * hull) return false;
    const int pieces = std::clamp(static_cast<int>(std::ceil(3 * hull / 2.0)), 1, 256);
    ZQPoint last = p0;
    for (int i = 1; i <= pieces; ++i) {
        const ZQReal t = static_cast<ZQReal>(i) / pieces, u = 1 - t;
        const ZQPoint q{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                        u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
        if (DistanceToPiece(p, last, q) <= reach) return true;
        last = q;
    }
    return false;
}

} // namespace

bool16 PathHandleShape::HitTestPathImmediate(GraphicsData* gd, const ZQRect& windowRect) {
    if (!gd) return 0;
    const ZQMatrix m = InnerToPasteboard() * gd->contentToWindow;
    const ZQPoint centre = windowRect.GetCenter();
    const ZQReal reach = std::max(windowRect.Width(), windowRect.Height()) / 2;
    for (const Path& path : ControlPaths()) {
        const size_t n = path.points.size();
        const size_t segments = path.open ? (n ? n - 1 : 0) : n;
        for (size_t i = 0; i < segments; ++i)
            if (SegmentWithin(path.points[i], path.points[(i + 1) % n], m, centre, reach)) return 1;
    }
    return 0;
}

namespace {

// The item's other handle shapes: its text wrap's and its text insets' on
// the item itself, and, while points are selected, the clipping paths of
// its content (the children's).
// `visit` is handed each of them in turn (the bounds of every selected item
// are asked at each select and deselect, and need no list of them).
template <typename Visit>
void ForEachOtherShape(IZQUnknown* item, bool withContent, Visit&& visit) {
    for (ZQIID iid : {IID_ISTANDOFFHANDLESHAPE, IID_ITEXTINSETHANDLESHAPE})
        if (InterfacePtr<IHandleShape> shape(item, iid); shape) visit(std::move(shape));
    if (!withContent) return;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    const int32 children = hierarchy ? hierarchy->GetChildCount() : 0;
    if (children == 0) return;
    IDataBase* db = ::GetDataBase(item);
    for (int32 i = 0; i < children; ++i)
        if (InterfacePtr<IHandleShape> clip(UIDRef(db, hierarchy->GetChildUID(i)), IID_ICLIPHANDLESHAPE); clip)
            visit(std::move(clip));
}

std::vector<InterfacePtr<IHandleShape>> OtherShapes(IZQUnknown* item, bool withContent) {
    std::vector<InterfacePtr<IHandleShape>> shapes;
    ForEachOtherShape(item, withContent, [&](InterfacePtr<IHandleShape>&& shape) { shapes.push_back(std::move(shape)); });
    return shapes;
}

// The item's own handles, then its other shapes' (over them).
template <typename Base>
class ItemHandleShape final : public Base, public qvh::HostAllocated {
public:
    explicit ItemHandleShape(IZQUnknown* boss) : Base(boss) {}
    IZQUnknown* Boss() const { return this->fBoss; }
    void DrawHandleShape(GraphicsData* gd, IZQUnknown* concreteSelection, IZQUnknown* pathPoints,
                         uint32 flags) override {
        Base::DrawHandleShape(gd, concreteSelection, pathPoints, flags);
        for (auto& shape : OtherShapes(this->fBoss, InPathSelectionMode(concreteSelection)))
            shape->DrawHandleShape(gd, concreteSelection, pathPoints, flags);
    }
    ZQRect GetPaintedHandleBounds(const ZQMatrix& pasteboardToWindow) override {
        ZQRect bounds = Base::GetPaintedHandleBounds(pasteboardToWindow);
        ForEachOtherShape(this->fBoss, true, [&](InterfacePtr<IHandleShape>&& shape) {
            bounds = bounds.Union(shape->GetPaintedHandleBounds(pasteboardToWindow));
        });
        return bounds;
    }
};
using RectItemHandleShape = ItemHandleShape<CRectHandleShape>;
using PathItemHandleShape = ItemHandleShape<PathHandleShape>;

} // namespace

bool qvh::PathFormCoversRectForm(IHandleShape* rectForm, IHandleShape* pathForm) {
    // The classes are final: a comparison of types tells them.
    if (!rectForm || !pathForm || typeid(*rectForm) != typeid(RectItemHandleShape) ||
        typeid(*pathForm) != typeid(PathItemHandleShape))
        return false;
    return static_cast<RectItemHandleShape*>(rectForm)->Boss() == static_cast<PathItemHandleShape*>(pathForm)->Boss();
}

namespace {

// --- The utilities -----------------------------------------------------------------

class PathUtils final : public CZQUnknown<IPathUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IHandleShape* QueryHandleShape(bool16 pathForm, const UIDRef& item) override {
        if (!item.GetDataBase() || item.GetUID() == kInvalidUID) return nullptr;
        if (pathForm)
            if (auto* shape = static_cast<IHandleShape*>(InstantiateRef(item, IID_IPATHHANDLESHAPE))) return shape;
        return static_cast<IHandleShape*>(InstantiateRef(item, IID_IHANDLESHAPE));
    }
    IHandleShape* QueryItemHandleShape(bool16 pathForm, IZQUnknown* item) override {
        return item ? QueryHandleShape(pathForm, ::GetUIDRef(item)) : nullptr;
    }
    int32 GetHandleCursorIndex(const PointSelector& selector, IZQUnknown* transform) override {
        if (selector.point < 0 || selector.point > 8) return -1;
        if (selector.point == 8 || !transform) return selector.point;
        InterfacePtr<ITransform> t(transform, IID_ITRANSFORM);
        if (!t) return selector.point;
        // The handles in the order they go round the box, turned by whole
        // octants of the item's rotation.
        static constexpr int32 kRound[8] = {4, 0, 5, 3, 6, 2, 7, 1};
        int32 at = 0;
        while (kRound[at] != selector.point) ++at;
        const ZQMatrix m = InnerToPasteboardMatrix(t.get());
        const ZQReal degrees = std::atan2(m.b, m.a) * 180.0 / M_PI;
        const int32 octants = static_cast<int32>(std::lround(degrees / 45.0));
        return kRound[((at + octants) % 8 + 8) % 8];
    }
    bool16 IsPointSelectable(const UIDRef& item) override {
        if (!item.GetDataBase() || item.GetUID() == kInvalidUID) return 0;
        if (item.GetDataBase()->GetClass(item.GetUID()) == kGuideItemBoss) return 0;
        InterfacePtr<IPathGeometry> geometry(static_cast<IPathGeometry*>(InstantiateRef(item, IID_IPATHGEOMETRY)));
        return geometry ? 1 : 0;
    }
    void NarrowPointItems(const UIDList&, UIDList* pointItems) override {
        if (!pointItems || !pointItems->GetDataBase()) return;
        for (int32 i = pointItems->Length() - 1; i >= 0; --i)
            if (!pointItems->GetDataBase()->IsValidUID(pointItems->At(i))) pointItems->Remove(i);
    }
    bool16 CoversWholeItem(IPathGeometry* geometry, const std::vector<PointSelector>& selectors) override {
        if (!geometry || geometry->GetNumPaths() == 0) return 0;
        for (int32 p = 0; p < geometry->GetNumPaths(); ++p)
            if (!CoversWholePath(geometry, p, selectors)) return 0;
        return 1;
    }
    bool16 CoversWholePath(IPathGeometry* geometry, int32 path, const std::vector<PointSelector>& selectors) override {
        if (!geometry || path < 0 || path >= geometry->GetNumPaths()) return 0;
        for (int32 i = 0; i < geometry->GetNumPoints(path); ++i) {
            const PointSelector anchor{path, i, PointSelector::kAnchorPoint, 0};
            bool found = false;
            for (const PointSelector& s : selectors)
                if (s.path == anchor.path && s.point == anchor.point && s.kind == anchor.kind) found = true;
            if (!found) return 0;
        }
        return 1;
    }
};

class HandleDrawingUtils final : public CZQUnknown<IHandleDrawingUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void AddHandle(IGraphicsPort* port, const ZQPoint& p, ZQReal halfSize) override {
        if (!port) return;
        port->AddRectToPath(
            {std::floor(p.x) - halfSize, std::floor(p.y) - halfSize, std::floor(p.x) + halfSize, std::floor(p.y) + halfSize});
    }
    void AddRectHandles(IRasterPort*, IGraphicsPort* port, const ZQMatrix& innerToWindow, const ZQRect& box,
                        ZQReal size, int32) override {
        if (!port) return;
        std::vector<ZQPoint> points = RectHandlePoints(box);
        for (ZQPoint& p : points) p = innerToWindow.Transform(p);
        AddSquares(port, points, size);
    }
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<RectItemHandleShape>(kRectHandleShapeImpl);
    qvh::detail::RegisterHostImplementation<PathItemHandleShape>(kPathHandleShapeImpl);
    qvh::detail::RegisterHostImplementation<PathUtils>(kPathUtilsImpl);
    qvh::detail::RegisterHostImplementation<HandleDrawingUtils>(kHandleDrawingUtilsImpl);
    contribution.addIns.push_back(
        {kUtilsBoss, {{IID_IPATHUTILS, kPathUtilsImpl}, {IID_IHANDLEDRAWINGUTILS, kHandleDrawingUtilsImpl}}});
    // Groups get theirs from the layout plug-in; guides have no path form.
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                      kTextFrameBoss})
        contribution.addIns.push_back(
            {c, {{IID_IHANDLESHAPE, kRectHandleShapeImpl}, {IID_IPATHHANDLESHAPE, kPathHandleShapeImpl}}});
    contribution.addIns.push_back({kGuideItemBoss, {{IID_IHANDLESHAPE, kRectHandleShapeImpl}}});
}
qvh::detail::HostBossContributorRegistrar gHandleShapes(&Contribute);

} // namespace
