/*
 * Answers whether a stroke or fill touches a rectangle in view units while looking at few edges.
 * The constructor flattens the subpaths into parallel arrays, one entry per edge, cuts them into
 * runs and puts each run's box in an R-tree, all in inner coordinates. Queries pass through
 * ForRunsMeeting, which takes the rectangle back to inner coordinates and hands over candidate
 * runs; the hit tests then take those edges to view units and judge them with the free functions.
 * Boxes may be too large but must not be too small, or an edge would be missed.
 */
#include "path_edges.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>

namespace qvh::detail {

ZQReal SegmentRectDistance(const ZQPoint& a, const ZQPoint& b, const ZQRect& r) {
    // Zero when the segment meets the rectangle; else the least distance
    // from the segment to the rectangle's edges or from its ends to it.
    auto inside = [&](const ZQPoint& p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; };
    // Catches a segment lying wholly inside, which crosses no side; the border counts as inside.
    if (inside(a) || inside(b)) return 0;
    auto segDist = [](const ZQPoint& p, const ZQPoint& s0, const ZQPoint& s1) {
        const ZQReal dx = s1.x - s0.x, dy = s1.y - s0.y, len2 = dx * dx + dy * dy;
        // Projects p onto the segment and clamps to its ends: for p (5,3) and the segment
        // (0,0)-(4,0), t is 20/16, clamped to 1, so the distance is measured to (4,0). A segment
        // of zero length uses t = 0, its single point.
        ZQReal t = len2 > 0 ? ((p.x - s0.x) * dx + (p.y - s0.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(s0.x + t * dx - p.x, s0.y + t * dy - p.y);
    };
    auto cross = [](const ZQPoint& o, const ZQPoint& p, const ZQPoint& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const ZQPoint c[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    ZQReal best = 1e300;
    for (int i = 0; i < 4; ++i) {
        const ZQPoint& e0 = c[i];
        const ZQPoint& e1 = c[(i + 1) % 4];
        const ZQReal d1 = cross(a, b, e0), d2 = cross(a, b, e1), d3 = cross(e0, e1, a), d4 = cross(e0, e1, b);
        // The segment and a side cross when each has its ends on different sides of the other's
        // line. Mere touching may miss this test, but the distances below then come out as zero.
        if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0;
        // Where two segments do not cross, the shortest gap involves an end of one of them. Corner
        // e1 is left out because the next turn tests it as e0.
        best = std::min({best, segDist(e0, a, b), segDist(a, e0, e1), segDist(b, e0, e1)});
    }
    return best;
}

bool EdgeNearRect(const ViewEdge& e, const ZQRect& rect, ZQReal half) {
    const ZQRect reach{rect.left - half, rect.top - half, rect.right + half, rect.bottom + half};
    // Rejects only edges further than half away along one axis, so the answer stays the same: with
    // rect.right 10 and half 2, an edge starting at x = 13 goes here.
    if (std::max(e.a.x, e.b.x) < reach.left || std::min(e.a.x, e.b.x) > reach.right ||
        std::max(e.a.y, e.b.y) < reach.top || std::min(e.a.y, e.b.y) > reach.bottom)
        return false;
    return SegmentRectDistance(e.a, e.b, rect) <= half;
}

bool EdgeMeetsRect(const ViewEdge& e, const ZQRect& rect) {
    return !(std::max(e.a.x, e.b.x) < rect.left || std::min(e.a.x, e.b.x) > rect.right ||
             std::max(e.a.y, e.b.y) < rect.top || std::min(e.a.y, e.b.y) > rect.bottom) &&
           SegmentRectDistance(e.a, e.b, rect) <= 0;
}

int EdgeWinding(const ViewEdge& e, ZQReal px, ZQReal py) {
    const ZQPoint& a = e.a;
    const ZQPoint& b = e.b;
    const ZQReal side = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
    // Counts crossings of the row to the right of the point, by direction. For (2,5), the edge
    // (4,0)-(4,10) has side 20 and gives 1; reversed it gives -1. An end exactly on the row
    // belongs to one side only, so a corner shared by two edges is not counted twice, and level
    // edges give 0.
    if (a.y <= py) return b.y > py && side > 0 ? 1 : 0;
    return b.y <= py && side < 0 ? -1 : 0;
}

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::d2::point_xy<double>;
using BBox = bg::model::box<BPoint>;
using Run = std::pair<BBox, uint32_t>;

// Edges a run holds: few enough that a run near the rectangle is tested
// quickly, many enough that the tree stays small.
constexpr size_t kRunEdges = 16;

bool Finite(const ZQRect& r) {
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

ZQReal Magnitude(const ZQRect& r) {
    return std::max({std::fabs(r.left), std::fabs(r.top), std::fabs(r.right), std::fabs(r.bottom)});
}

} // namespace

// Defined here so that the header needs no Boost.Geometry.
struct PathEdgeIndex::Tree {
    bgi::rtree<Run, bgi::quadratic<16>> rtree;
};

PathEdgeIndex::PathEdgeIndex(const std::vector<std::vector<ZQPathPoint>>& paths, const std::vector<bool16>& open) {
    for (size_t p = 0; p < paths.size(); ++p) {
        const std::vector<ZQPathPoint>& points = paths[p];
        const size_t n = points.size();
        if (n == 0) continue;
        // A subpath without an entry in open counts as closed.
        const bool isOpen = p < open.size() && open[p] != 0;
        for (size_t i = 0; i < n; ++i) {
            const ZQPathPoint& prev = points[i];
            // The last point wraps to the first, so three points give edges 0-1, 1-2 and 2-0, and
            // a single point gives an edge to itself.
            const ZQPathPoint& next = points[(i + 1) % n];
            const bool closing = i + 1 == n;
            const bool straight = prev.right == prev.anchor && next.left == next.anchor;
            fFrom.push_back(prev.anchor);
            fTo.push_back(next.anchor);
            fFromOut.push_back(prev.right);
            fToIn.push_back(next.left);
            fPath.push_back(static_cast<int32_t>(p));
            fSegment.push_back(static_cast<int32_t>(i));
            fOpenClosing.push_back(closing && isOpen);
            if (!straight) {
                fFillStraight = false;
                // A curved closing edge of an open subpath spoils only the fill, since the stroke
                // does not draw it.
                if (!(closing && isOpen)) fStrokeStraight = false;
            }
        }
    }
    std::vector<Run> runs;
    // Runs ignore subpath borders: 40 edges give runs starting at 0, 16 and 32, the last one
    // holding 8.
    for (size_t first = 0; first < fFrom.size(); first += kRunEdges) {
        const size_t last = std::min(fFrom.size(), first + kRunEdges);
        ZQRect box{fFrom[first].x, fFrom[first].y, fFrom[first].x, fFrom[first].y};
        for (size_t i = first; i < last; ++i)
            for (const ZQPoint& q : {fFrom[i], fTo[i], fFromOut[i], fToIn[i]}) {
                box.left = std::min(box.left, q.x);
                box.top = std::min(box.top, q.y);
                box.right = std::max(box.right, q.x);
                box.bottom = std::max(box.bottom, q.y);
            }
        // The first run replaces fBox instead of joining it, because its initial value is an
        // inverted box.
        fBox = fRunStart.empty() ? box : fBox.Union(box);
        runs.emplace_back(BBox(BPoint(box.left, box.top), BPoint(box.right, box.bottom)),
                          static_cast<uint32_t>(fRunStart.size()));
        fRunStart.push_back(first);
    }
    // A closing entry, so that run r always ends at fRunStart[r + 1]. Without edges it is the only
    // entry and the run count is 0.
    fRunStart.push_back(fFrom.size());
    fTree = std::make_unique<Tree>(Tree{bgi::rtree<Run, bgi::quadratic<16>>(runs.begin(), runs.end())});
}

// Placed here because destroying fTree needs the complete Tree type.
PathEdgeIndex::~PathEdgeIndex() = default;

template <typename Visit>
bool PathEdgeIndex::ForRunsMeeting(const ZQMatrix& innerToView, const ZQRect& area, Visit&& visit) const {
    const size_t runs = fRunStart.size() - 1;
    const ZQReal det = innerToView.Determinant();
    const ZQMatrix toInner = innerToView.Inverse();
    ZQRect inner = toInner.Transform(area);
    if (det == 0 || !std::isfinite(det) || !Finite(area) || !Finite(inner)) {
        // No way back to inner coordinates: every run.
        for (size_t r = 0; r < runs; ++r)
            if (visit(fRunStart[r], fRunStart[r + 1])) return true;
        return false;
    }
    // Rounding on the way back must not leave out an edge that touches the
    // area: the box is grown by far more than it can be off.
    const ZQReal margin = 1e-9 * (1 + std::max(Magnitude(inner), Magnitude(fBox)));
    // The margin grows with the coordinates, as rounding does: around 1000 it is about 1e-6. The 1
    // in it keeps it above zero near the origin.
    inner = {inner.left - margin, inner.top - margin, inner.right + margin, inner.bottom + margin};
    const BBox query(BPoint(inner.left, inner.top), BPoint(inner.right, inner.bottom));
    // Runs come in the tree's order, not the path's, so a visitor must not rely on edge order.
    for (auto it = fTree->rtree.qbegin(bgi::intersects(query)); it != fTree->rtree.qend(); ++it)
        if (visit(fRunStart[it->second], fRunStart[it->second + 1])) return true;
    return false;
}

bool PathEdgeIndex::VisitEdgesNear(const ZQMatrix& innerToView, const ZQRect& area,
                                   const std::function<bool(size_t)>& visit) const {
    return ForRunsMeeting(innerToView, area, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
            if (visit(i)) return true;
        return false;
    });
}

bool PathEdgeIndex::StrokeHit(const ZQMatrix& m, const ZQRect& rect, ZQReal half) const {
    // An edge within `half` of the rectangle has a point in the rectangle
    // grown by `half`: its run's box meets that.
    const ZQRect reach{rect.left - half, rect.top - half, rect.right + half, rect.bottom + half};
    return ForRunsMeeting(m, reach, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
            if (!fOpenClosing[i] && EdgeNearRect(EdgeInView(m, i), rect, half)) return true;
        return false;
    });
}

bool PathEdgeIndex::FillHit(const ZQMatrix& m, const ZQRect& rect) const {
    if (fFrom.empty()) return false;
    const bool edgeMeets = ForRunsMeeting(m, rect, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
            if (EdgeMeetsRect(EdgeInView(m, i), rect)) return true;
        return false;
    });
    if (edgeMeets) return true;
    // Only an edge with an end on each side of the centre's row counts for
    // the winding number, and such an edge crosses that row within the
    // path's box: the runs meeting that line hold them all.
    const ZQReal px = (rect.left + rect.right) / 2, py = (rect.top + rect.bottom) / 2;
    // The row has no height and spans the path's whole width, so it reaches crossings on both
    // sides of the centre.
    const ZQRect box = m.Transform(fBox);
    const ZQReal margin = 1e-9 * (1 + Magnitude(box));
    const ZQRect row{box.left - margin, py, box.right + margin, py};
    int winding = 0;
    // The visitor returns false throughout, since stopping early would lose crossings. Extra edges
    // in a run add 0. Inside two nested outlines the sum is 2 when they turn the same way, and 0,
    // a hole, when they turn opposite ways.
    ForRunsMeeting(m, row, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) winding += EdgeWinding(EdgeInView(m, i), px, py);
        return false;
    });
    return winding != 0;
}

} // namespace qvh::detail
