// The intersection of filled areas (see gfx/path_combination.h), on
// Boost.Geometry: each closed subpath becomes a polygon, curves flattened.
#include "gfx/path_combination.h"

#include <algorithm>
#include <cmath>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/page_item.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

// Points along a cubic segment, the end included, close enough to stay
// within `tolerance` of the curve (its control polygon's length decides).
void Flatten(const ZQPoint& p0, const ZQPoint& c1, const ZQPoint& c2, const ZQPoint& p3, double tolerance,
             std::vector<BPoint>& out) {
    // The step count grows with the square root of the control polygon's length over the
    // tolerance: length 100 at tolerance 0.25 gives sqrt(400) = 20 steps. The floor of 1e-3 avoids
    // a division by zero, and at least one step is taken, so even a zero-length segment emits its
    // end.
    const double length = std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                          std::hypot(p3.x - c2.x, p3.y - c2.y);
    const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(length / std::max(tolerance, 1e-3)))), 1, 64);
    // Starts at 1 because the caller's ring already holds p0.
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        out.emplace_back(u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                         u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y);
    }
}

// Fewer than three points give a polygon with an empty outer ring, which both callers test for.
// Otherwise the first point is repeated at the end and bg::correct turns the ring the way the
// polygon type expects, as Boost's set operations rely on that, whichever way round the path was
// drawn.
BPolygon PolygonOf(std::vector<BPoint> ring) {
    BPolygon polygon;
    if (ring.size() < 3) return polygon;
    ring.push_back(ring.front());
    bg::assign_points(polygon, ring);
    bg::correct(polygon);
    return polygon;
}

// AddPath and AddPolygon each hand one operand to Push, and Intersect needs at least two. The
// operands stay after Intersect, so Clear must come before an unrelated set is added.
class PathCombiner final : public CZQUnknown<IPathCombiner>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void AddPath(IPathGeometry* paths, int32) override {
        BMulti operand;
        for (int32_t p = 0; paths && p < paths->GetNumPaths(); ++p) {
            const int32_t n = paths->GetNumPoints(p);
            if (n < 2 || paths->IsPathOpen(p)) continue;
            std::vector<BPoint> ring;
            ring.reserve(static_cast<size_t>(n));
            ZQPathPoint prev = paths->GetPathPoint(p, 0);
            const ZQPathPoint first = prev;
            ring.emplace_back(first.anchor.x, first.anchor.y);
            // Runs to n, not n - 1, so that the last turn joins the last point back to the first.
            for (int32_t i = 1; i <= n; ++i) {
                const ZQPathPoint next = i == n ? first : paths->GetPathPoint(p, i);
                // Straight when neither handle leaves its anchor. The closing segment must not
                // leave the first anchor in the ring twice, since PolygonOf repeats it: a straight
                // one adds nothing, a curved one drops the end that Flatten emitted.
                if (prev.right == prev.anchor && next.left == next.anchor) {
                    if (i < n) ring.emplace_back(next.anchor.x, next.anchor.y);
                } else {
                    Flatten(prev.anchor, prev.right, next.left, next.anchor, fTolerance, ring);
                    if (i == n) ring.pop_back();
                }
                prev = next;
            }
            BPolygon polygon = PolygonOf(std::move(ring));
            if (!polygon.outer().empty()) operand.push_back(std::move(polygon));
        }
        // Pushed even when empty (nil, or open subpaths alone), so that it still counts towards
        // the two operands Intersect asks for.
        Push(std::move(operand));
    }

    void AddPolygon(const std::vector<ZQPoint>& corners) override {
        std::vector<BPoint> ring;
        for (const ZQPoint& c : corners) ring.emplace_back(c.x, c.y);
        BMulti operand;
        BPolygon polygon = PolygonOf(std::move(ring));
        if (!polygon.outer().empty()) operand.push_back(std::move(polygon));
        Push(std::move(operand));
    }

    int32 Intersect(std::vector<std::vector<ZQPoint>>* pieces, int32, int32, ZQReal tolerance) override {
        // Answers 1 with `pieces` untouched when it cannot run; 0 means it ran, even if no piece
        // came out.
        if (!pieces || fOperands < 2) return 1;
        if (tolerance > 0) fTolerance = tolerance;
        pieces->clear();
        // Each subpath of the first operand on its own: the pieces of one
        // subpath never merge with another's.
        for (const BPolygon& part : fFirst) {
            BMulti common;
            bg::intersection(part, fSecond, common);
            for (const BPolygon& piece : common) {
                std::vector<ZQPoint> outline;
                outline.reserve(piece.outer().size());
                for (const BPoint& q : piece.outer()) outline.push_back({q.x(), q.y()});
                if (outline.size() > 1) outline.pop_back();  // the closing repeat
                if (outline.size() >= 3) pieces->push_back(std::move(outline));
            }
        }
        return 0;
    }

    void Clear() override {
        fFirst.clear();
        fSecond.clear();
        fOperands = 0;
    }

private:
    void Push(BMulti operand) {
        // The first operand is kept apart because Intersect takes its subpaths singly; the
        // polygons of later ones are gathered in fSecond.
        if (fOperands == 0) fFirst = std::move(operand);
        else
            for (BPolygon& p : operand) fSecond.push_back(std::move(p));
        ++fOperands;
    }

    BMulti fFirst, fSecond;
    int fOperands = 0;
    double fTolerance = 0.25;
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<PathCombiner>(kPathCombinerImpl);
    all.bosses.push_back({kPathCombinerBoss, std::nullopt, {{IID_IPATHCOMBINER, kPathCombinerImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
