// The path hit tests (IID_IPATHHITTESTUTILS): anchors and segments of page items' paths
// under a press, segments meeting a rectangle, the rotation cursor.
#include "doc/path_hit_test_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc_objects.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "path_edges.h"
#include "sel/layout_target.h"
#include "sel/concrete_selection.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "win/view_at_point.h"

namespace qvh::detail {
namespace {

using Edge = PathEdgeIndex::Edge;

// How closely a curve is followed by the chords that stand for it, in the
// units it is measured in (window pixels for presses).
constexpr ZQReal kFlatness = 0.05;
constexpr int kMaxChords = 1024;

ZQReal Distance(const ZQPoint& a, const ZQPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

ZQReal SegmentDistance(const ZQPoint& p, const ZQPoint& a, const ZQPoint& b) {
    const ZQReal dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    ZQReal t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

bool IsStraight(const Edge& e) { return e.fromOut == e.from && e.toIn == e.to; }

ZQPoint CubicAt(const ZQPoint& p0, const ZQPoint& p1, const ZQPoint& p2, const ZQPoint& p3, ZQReal t) {
    const ZQReal u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

// The number of chords that follow the cubic within `flatness`: a chord of
// a 1/n-th of the curve strays at most |B''| / (8 n^2), and |B''| is at most
// six times the larger second difference of the control points.
int ChordCount(const ZQPoint& p0, const ZQPoint& p1, const ZQPoint& p2, const ZQPoint& p3, ZQReal flatness) {
    const ZQReal d1 = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    const ZQReal d2 = std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y);
    const ZQReal m = 6 * std::max(d1, d2);
    if (!(m > 0)) return 1;
    const ZQReal n = std::ceil(std::sqrt(m / (8 * flatness)));
    return std::isfinite(n) ? std::clamp(static_cast<int>(n), 1, kMaxChords) : kMaxChords;
}

// The chords of one edge taken to view units by `m`.
std::vector<ZQPoint> EdgePolyline(const Edge& e, const ZQMatrix& m, ZQReal flatness) {
    const ZQPoint p0 = m.Transform(e.from), p3 = m.Transform(e.to);
    if (IsStraight(e)) return {p0, p3};
    const ZQPoint p1 = m.Transform(e.fromOut), p2 = m.Transform(e.toIn);
    const int n = ChordCount(p0, p1, p2, p3, flatness);
    std::vector<ZQPoint> out;
    out.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) out.push_back(CubicAt(p0, p1, p2, p3, static_cast<ZQReal>(i) / n));
    return out;
}

ZQReal EdgeDistance(const Edge& e, const ZQMatrix& m, const ZQPoint& p) {
    const std::vector<ZQPoint> line = EdgePolyline(e, m, kFlatness);
    ZQReal best = std::numeric_limits<ZQReal>::infinity();
    for (size_t i = 0; i + 1 < line.size(); ++i) best = std::min(best, SegmentDistance(p, line[i], line[i + 1]));
    return best;
}

// The edges of a geometry: the host's own index when it has one, else
// built here (another implementation of the geometry).
class Edges {
public:
    explicit Edges(IPathGeometry* geometry) : fIndex(PathEdgesOf(geometry)) {
        if (fIndex) return;
        std::vector<std::vector<ZQPathPoint>> paths;
        std::vector<bool16> open;
        for (int32_t p = 0; p < geometry->GetNumPaths(); ++p) {
            paths.emplace_back();
            for (int32_t i = 0; i < geometry->GetNumPoints(p); ++i) paths.back().push_back(geometry->GetPathPoint(p, i));
            open.push_back(geometry->IsPathOpen(p));
        }
        fIndex = std::make_shared<const PathEdgeIndex>(paths, open);
    }
    // Visits the edges that may come within the area (view units), or every
    // edge while the tests run the plain pass.
    void Near(const ZQMatrix& innerToView, const ZQRect& area, const std::function<bool(size_t)>& visit) const {
        if (PlainPathEdgesOnly()) {
            for (size_t i = 0; i < fIndex->EdgeCount(); ++i)
                if (visit(i)) return;
            return;
        }
        fIndex->VisitEdgesNear(innerToView, area, visit);
    }
    Edge Get(size_t i) const { return fIndex->GetEdge(i); }

private:
    std::shared_ptr<const PathEdgeIndex> fIndex;
};

ZQRect Around(const ZQPoint& p, ZQReal reach) { return {p.x - reach, p.y - reach, p.x + reach, p.y + reach}; }

// What a press at `window` (window pixels) finds on one item.
struct Found {
    ZQReal distance = std::numeric_limits<ZQReal>::infinity();
    int32 path = -1, index = -1;
};

// The nearest anchor whose handle square grown by `tolerance` holds the
// point; on a tie the later path and point.
Found NearestAnchor(IPathGeometry* geometry, const ZQMatrix& innerToWindow, const ZQPoint& window, ZQReal tolerance) {
    Found found;
    const ZQReal reach = kHandleSize / 2 + tolerance;
    const Edges edges(geometry);
    auto consider = [&](const ZQPoint& inner, int32 path, int32 index) {
        const ZQPoint a = innerToWindow.Transform(inner);
        if (std::fabs(a.x - window.x) > reach || std::fabs(a.y - window.y) > reach) return;
        const ZQReal d = Distance(a, window);
        if (d < found.distance ||
            (d == found.distance && (path > found.path || (path == found.path && index > found.index))))
            found = {d, path, index};
    };
    // Every anchor begins an edge (a lone point its own closing edge).
    edges.Near(innerToWindow, Around(window, reach), [&](size_t i) {
        const Edge e = edges.Get(i);
        consider(e.from, e.path, e.segment);
        return false;
    });
    return found;
}

// The nearest drawn segment within `tolerance` of the point.
Found NearestSegment(IPathGeometry* geometry, const ZQMatrix& innerToWindow, const ZQPoint& window, ZQReal tolerance) {
    Found found;
    const Edges edges(geometry);
    edges.Near(innerToWindow, Around(window, tolerance), [&](size_t i) {
        const Edge e = edges.Get(i);
        if (e.openClosing) return false;
        const ZQReal d = EdgeDistance(e, innerToWindow, window);
        if (d <= tolerance && d < found.distance) found = {d, e.path, e.segment};
        return false;
    });
    return found;
}

ZQMatrix InnerToPasteboardOf(IZQUnknown* item) {
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    return transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
}

// The view of the item's document under the screen point, and the point in
// its window.
InterfacePtr<IControlView> ViewUnder(const POINT& global, IDataBase* database, ZQPoint* window) {
    Utils<IViewAtPointUtils> views;
    InterfacePtr<IControlView> view(views ? views->QueryViewAtGlobalPoint(global, database, nullptr) : nullptr);
    if (view && window) *window = view->GlobalToWindow(ZQPoint{static_cast<ZQReal>(global.x),
                                                               static_cast<ZQReal>(global.y)});
    return view;
}

// The selection's items that carry paths, the last selected first.
std::vector<UIDRef> SelectedPathItems(IControlView* view) {
    std::vector<UIDRef> out;
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<IConcreteSelection> csb(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                 : nullptr);
    InterfacePtr<ILayoutTarget> target(csb.get(), IID_ILAYOUTTARGET);
    if (!target) return out;
    const UIDList items = target->GetItemList();
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        InterfacePtr<IPathGeometry> geometry(items.GetRef(i), IID_IPATHGEOMETRY);
        if (geometry) out.push_back(items.GetRef(i));
    }
    return out;
}

// Whether the cubic (or line) meets the rectangle: its control box must;
// an end inside does; a nearly flat piece is tested as its chord; any
// other piece is halved.
bool LineMeetsRect(const ZQPoint& a, const ZQPoint& b, const ZQRect& r) {
    ZQReal t0 = 0, t1 = 1;
    const ZQReal dx = b.x - a.x, dy = b.y - a.y;
    const ZQReal p[4] = {-dx, dx, -dy, dy};
    const ZQReal q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const ZQReal t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

bool CubicMeetsRect(const ZQPoint& p0, const ZQPoint& p1, const ZQPoint& p2, const ZQPoint& p3, const ZQRect& r,
                    ZQReal flatness, int depth) {
    const ZQReal left = std::min({p0.x, p1.x, p2.x, p3.x}), right = std::max({p0.x, p1.x, p2.x, p3.x});
    const ZQReal top = std::min({p0.y, p1.y, p2.y, p3.y}), bottom = std::max({p0.y, p1.y, p2.y, p3.y});
    if (right < r.left || left > r.right || bottom < r.top || top > r.bottom) return false;
    auto inside = [&](const ZQPoint& p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; };
    if (inside(p0) || inside(p3)) return true;
    const bool flat = SegmentDistance(p1, p0, p3) <= flatness && SegmentDistance(p2, p0, p3) <= flatness;
    if (flat || depth >= 24) return LineMeetsRect(p0, p3, r);
    auto mid = [](const ZQPoint& a, const ZQPoint& b) { return ZQPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const ZQPoint a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3), ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
    return CubicMeetsRect(p0, a, ab, m, r, flatness, depth + 1) || CubicMeetsRect(m, bc, c, p3, r, flatness, depth + 1);
}

// The non-zero winding number of one subpath (closed by a line when open)
// round `p`, its curves followed by chords.
int Winding(IPathGeometry* geometry, int32 path, const ZQPoint& p, ZQReal flatness) {
    const int32 n = geometry->GetNumPoints(path);
    int winding = 0;
    for (int32 i = 0; i < n; ++i) {
        const ZQPathPoint a = geometry->GetPathPoint(path, i), b = geometry->GetPathPoint(path, (i + 1) % n);
        const bool closingOfOpen = i + 1 == n && geometry->IsPathOpen(path);
        const Edge e{path, i, a.anchor, closingOfOpen ? a.anchor : a.right, closingOfOpen ? b.anchor : b.left,
                     b.anchor, false};
        const std::vector<ZQPoint> line = EdgePolyline(e, ZQMatrix{}, flatness);
        for (size_t k = 0; k + 1 < line.size(); ++k) winding += EdgeWinding({line[k], line[k + 1]}, p.x, p.y);
    }
    return winding;
}

class PathHitTestUtils final : public CZQUnknown<IPathHitTestUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    bool16 HitTestSelectedPoint(const POINT& global, int32, UIDRef* item, int32* path, int32* point, int32 tolerance,
                                bool16, int32) override {
        ZQPoint window;
        InterfacePtr<IControlView> view = ViewUnder(global, nullptr, &window);
        if (!view) return 0;
        return BestOfSelection(view.get(), window, tolerance, false, item, path, point);
    }

    bool16 HitTestSelectedSegment(const POINT& global, int32, UIDRef* item, int32* path, int32* segment, int32,
                                  int32 tolerance, bool16, int32) override {
        ZQPoint window;
        InterfacePtr<IControlView> view = ViewUnder(global, nullptr, &window);
        if (!view) return 0;
        return BestOfSelection(view.get(), window, tolerance, true, item, path, segment);
    }

    bool16 HitTestAnchorPoint(const POINT& global, IZQUnknown* item, PointSelector* point) override {
        const Found found = OnItem(global, item, [](IPathGeometry* geometry, const ZQMatrix& m, const ZQPoint& w) {
            return NearestAnchor(geometry, m, w, kPathPressTolerance);
        });
        if (found.path < 0) return 0;
        if (point) *point = {found.path, found.index, PointSelector::kAnchorPoint, point->extra};
        return 1;
    }

    bool16 HitTestSegment(const POINT& global, IZQUnknown* item, int32* path, int32* segment, int32,
                          int32 tolerance) override {
        const Found found = OnItem(global, item, [&](IPathGeometry* geometry, const ZQMatrix& m, const ZQPoint& w) {
            return NearestSegment(geometry, m, w, std::max(0, tolerance));
        });
        if (found.path < 0) return 0;
        if (path) *path = found.path;
        if (segment) *segment = found.index;
        return 1;
    }

    bool16 FindPathAtPoint(const ZQPoint& pasteboardPoint, IZQUnknown* item, int32* path) override {
        InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
        if (!geometry) return 0;
        const ZQMatrix toPasteboard = InnerToPasteboardOf(item);
        if (toPasteboard.Determinant() == 0) return 0;
        const ZQPoint inner = toPasteboard.Inverse().Transform(pasteboardPoint);
        // Curves are followed to a hundredth of a pasteboard unit, whatever
        // the item's own scale.
        const ZQReal scale = std::sqrt(std::fabs(toPasteboard.Determinant()));
        const ZQReal flatness = 0.01 / (scale > 0 ? scale : 1);
        for (int32 p = geometry->GetNumPaths() - 1; p >= 0; --p)
            if (geometry->GetNumPoints(p) > 0 && Winding(geometry.get(), p, inner, flatness) != 0) {
                if (path) *path = p;
                return 1;
            }
        return 0;
    }

    bool16 SegmentMeetsRect(IPathGeometry* geometry, const ZQMatrix& m, const PointSelector& start,
                            const PointSelector& end, const PointSelector& segment, const ZQRect& rect) override {
        if (!geometry || segment.kind != PointSelector::kSegment) return 0;
        const int32 p = segment.path;
        if (p < 0 || p >= geometry->GetNumPaths()) return 0;
        const int32 n = geometry->GetNumPoints(p);
        const int32 s = segment.point;
        const int32 last = geometry->IsPathOpen(p) ? n - 2 : n - 1;
        if (s < 0 || s > last || start.path != p || end.path != p || start.point != s || end.point != (s + 1) % n)
            return 0;
        const ZQPathPoint a = geometry->GetPathPoint(p, s), b = geometry->GetPathPoint(p, (s + 1) % n);
        const ZQPoint p0 = m.Transform(a.anchor), p1 = m.Transform(a.right), p2 = m.Transform(b.left),
                      p3 = m.Transform(b.anchor);
        // Followed to a millionth of the rectangle's size.
        const ZQReal flatness = 1e-6 * std::max({1.0, rect.Width(), rect.Height()});
        return CubicMeetsRect(p0, p1, p2, p3, rect, flatness, 0) ? 1 : 0;
    }

    bool16 HitTestPath(IControlView* view, IZQUnknown* item, const ZQPoint& pasteboardPoint,
                       int32 tolerance) override {
        if (!view || !item) return 0;
        const ZQMatrix m = InnerToPasteboardOf(item) * view->GetContentToWindowMatrix();
        const ZQPoint window = view->GetContentToWindowMatrix().Transform(pasteboardPoint);
        const ZQReal reach = std::max(0, tolerance);
        InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
        if (geometry) return NearestSegment(geometry.get(), m, window, reach).path >= 0 ? 1 : 0;
        InterfacePtr<IGeometry> bounds(item, IID_IGEOMETRY);
        if (!bounds) return 0;
        const ZQRect box = bounds->GetPathBoundingBox();
        const ZQPoint c[4] = {m.Transform(ZQPoint{box.left, box.top}), m.Transform(ZQPoint{box.right, box.top}),
                              m.Transform(ZQPoint{box.right, box.bottom}), m.Transform(ZQPoint{box.left, box.bottom})};
        for (int i = 0; i < 4; ++i)
            if (SegmentDistance(window, c[i], c[(i + 1) % 4]) <= reach) return 1;
        return 0;
    }

    int32 GetRotationCursor(const ZQPoint& point, const ZQPoint& center) override {
        return point == center ? 0 : kRotateCursor;
    }

private:
    // What `find` finds on the item's paths (inner coordinates to window
    // pixels, the press in window pixels) in its document's view under the
    // screen point; nothing without paths or view.
    template <typename Find>
    static Found OnItem(const POINT& global, IZQUnknown* item, Find&& find) {
        InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
        if (!geometry) return {};
        ZQPoint window;
        InterfacePtr<IControlView> view = ViewUnder(global, ::GetUIDRef(item).GetDataBase(), &window);
        if (!view) return {};
        return find(geometry.get(), InnerToPasteboardOf(item) * view->GetContentToWindowMatrix(), window);
    }
    bool16 BestOfSelection(IControlView* view, const ZQPoint& window, int32 tolerance, bool segments, UIDRef* item,
                           int32* path, int32* index) {
        const ZQReal reach = std::max(0, tolerance);
        std::optional<std::pair<UIDRef, Found>> best;
        for (const UIDRef& ref : SelectedPathItems(view)) {
            InterfacePtr<IPathGeometry> geometry(ref, IID_IPATHGEOMETRY);
            const ZQMatrix m = InnerToPasteboardOf(geometry.get()) * view->GetContentToWindowMatrix();
            const Found found = segments ? NearestSegment(geometry.get(), m, window, reach)
                                         : NearestAnchor(geometry.get(), m, window, reach);
            // The last selected item comes first and keeps a tie.
            if (found.path >= 0 && (!best || found.distance < best->second.distance)) best.emplace(ref, found);
        }
        if (!best) return 0;
        if (item) *item = best->first;
        if (path) *path = best->second.path;
        if (index) *index = best->second.index;
        return 1;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<PathHitTestUtils>(kPathHitTestUtilsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_IPATHHITTESTUTILS, kPathHitTestUtilsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
