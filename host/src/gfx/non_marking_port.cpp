// The non-marking port: a raster port over a surface without pixels, so it
// keeps its whole state and its path and paints nothing; and its hit-test
// query, which tests the port's current path against rectangles.
//
// The path is read back from cairo flattened (curves become short lines,
// cairo's tolerance of a tenth of a view unit) in view units; the geometry
// of segments against rectangles is Boost.Geometry's.
#include <cairo.h>

#include <boost/geometry.hpp>
#include <cmath>
#include <memory>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "gfx/view_port.h"
#include "om/object_model.h"
#include "raster_port_internal.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"

namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Segment = bg::model::segment<Point>;
using Box = bg::model::box<Point>;

struct FlatPath {
    std::vector<Segment> segments;       // as stroked
    std::vector<Segment> closings;       // what filling adds to close open subpaths
};

// The current path of `cr` in view units (its matrix taken off for the read).
FlatPath ReadFlatPath(cairo_t* cr) {
    FlatPath flat;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)> path(cairo_copy_path_flat(cr), &cairo_path_destroy);
    cairo_set_matrix(cr, &m);
    if (!path || path->status != CAIRO_STATUS_SUCCESS) return flat;
    Point start(0, 0), at(0, 0);
    bool open = false;
    auto closeSubpath = [&](std::vector<Segment>& into) {
        if (open && (at.x() != start.x() || at.y() != start.y())) into.emplace_back(at, start);
    };
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            closeSubpath(flat.closings);
            start = at = Point(d[1].point.x, d[1].point.y);
            open = true;
            break;
        case CAIRO_PATH_LINE_TO: {
            Point next(d[1].point.x, d[1].point.y);
            flat.segments.emplace_back(at, next);
            at = next;
            break;
        }
        case CAIRO_PATH_CLOSE_PATH:
            closeSubpath(flat.segments);
            at = start;
            open = false;
            break;
        case CAIRO_PATH_CURVE_TO:  // not in a flattened path
            break;
        }
    }
    closeSubpath(flat.closings);
    return flat;
}

Box ToBox(const ZQRect& r) { return Box(Point(r.left, r.top), Point(r.right, r.bottom)); }

// A rectangle of no area (a point) still counts: it is a box of one point.
bool Usable(const ZQRect& r) {
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom) &&
           r.right >= r.left && r.bottom >= r.top;
}

class HitTestQuery final : public CZQUnknown<IHitTestQuery>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    ZQMatrix GetCurrentMatrix() const override {
        InterfacePtr<IGraphicsPort> port(fBoss, IID_IGRAPHICSPORT);
        return port ? port->GetCurrentMatrix() : ZQMatrix{};
    }

    bool16 FillHitTest(const ZQRect& rect) const override {
        cairo_t* cr = qvh::gfx::detail::RasterPortCairo(fBoss);
        if (!cr || !Usable(rect)) return 0;
        const FlatPath flat = ReadFlatPath(cr);
        if (flat.segments.empty() && flat.closings.empty()) return 0;
        const Box box = ToBox(rect);
        // The area meets the rectangle when an edge of the area crosses or
        // lies in it, or else when the rectangle lies wholly inside.
        for (const auto* list : {&flat.segments, &flat.closings})
            for (const Segment& s : *list)
                if (bg::intersects(s, box)) return 1;
        // Inside: the non-zero winding number of the rectangle's centre,
        // counted over the edges already read (one pass; asking cairo would
        // tessellate the whole path for one point).
        const double px = (rect.left + rect.right) / 2, py = (rect.top + rect.bottom) / 2;
        int winding = 0;
        for (const auto* list : {&flat.segments, &flat.closings})
            for (const Segment& s : *list) {
                const double x0 = s.first.x(), y0 = s.first.y(), x1 = s.second.x(), y1 = s.second.y();
                const double side = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
                if (y0 <= py) {
                    if (y1 > py && side > 0) ++winding;
                } else if (y1 <= py && side < 0) {
                    --winding;
                }
            }
        return winding != 0 ? 1 : 0;
    }

    bool16 RectPathHitTest(const ZQRect& rect) const override { return FillHitTest(rect); }

    bool16 StrokeHitTest(const ZQRect& rect, ZQReal lineWidth) const override {
        cairo_t* cr = qvh::gfx::detail::RasterPortCairo(fBoss);
        if (!cr || !Usable(rect) || !std::isfinite(lineWidth)) return 0;
        const ZQMatrix m = GetCurrentMatrix();
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        const double half = std::max(lineWidth * scale, 1.0) / 2;
        const FlatPath flat = ReadFlatPath(cr);
        const Box box = ToBox(rect);
        for (const Segment& s : flat.segments)
            if (bg::distance(s, box) <= half) return 1;
        return 0;
    }
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HitTestQuery>(kHitTestQueryImpl);
    contribution.bosses.push_back({kNonMarkingPortBoss,
                                   kRasterPortBoss,
                                   {{IID_IHITTESTQUERY, kHitTestQueryImpl}}});
}
qvh::detail::HostBossContributorRegistrar gContributor(&Contribute);

} // namespace

IViewPort* qvh::gfx::CreateNonMarkingPort() {
    InterfacePtr<IViewPort> viewPort(static_cast<IViewPort*>(CreateObject(kNonMarkingPortBoss, IID_IVIEWPORT)));
    if (!viewPort) {
        QV_ASSERT_FAIL("CreateNonMarkingPort: no non-marking port boss");
        return nullptr;
    }
    // A surface of no pixels: cairo keeps the path and the state, and
    // whatever is painted falls outside it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    cairo_t* cr = cairo_create(surface);
    qvh::gfx::detail::AttachRasterPort(viewPort.get(), cr, ZQMatrix{});
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return viewPort.forget();
}
