/*
 * Recognises a cairo path made wholly of closed axis-aligned rectangles and gives the bounds and
 * turning sense of each. The walk over the path gathers one figure's corners, and each close
 * element tests them, records the rectangle and empties the list for the next figure. The first
 * element that does not fit ends the walk with false, when `rects` may already hold earlier finds,
 * so callers must go by the result.
 */
#include "gfx/path_rectangles.h"

#include <boost/container/static_vector.hpp>

#include <algorithm>
#include <utility>

namespace qvh::gfx {

bool PathRectangles(const cairo_path_t* path, std::vector<PathRectangle>* rects, bool straightCurves) {
    rects->clear();
    if (!path || path->status != CAIRO_STATUS_SUCCESS) return false;
    // A figure's corners so far: four and the move back to the start at most.
    boost::container::static_vector<std::pair<double, double>, 5> points;
    auto close = [&] {
        if (points.size() == 5 && points[4] == points[0]) points.pop_back();
        if (points.size() != 4) return false;
        const auto& p = points;
        const bool horizontalFirst = p[0].second == p[1].second && p[1].first == p[2].first &&
                                     p[2].second == p[3].second && p[3].first == p[0].first;
        const bool verticalFirst = p[0].first == p[1].first && p[1].second == p[2].second &&
                                   p[2].first == p[3].first && p[3].second == p[0].second;
        if (!horizontalFirst && !verticalFirst) return false;
        // One of the two products is nought (the sides are axis-aligned):
        // the sign of the other is exact.
        const double cross = (p[1].first - p[0].first) * (p[2].second - p[1].second) -
                             (p[1].second - p[0].second) * (p[2].first - p[1].first);
        // Corners (0,0), (10,0), (10,5), (0,5) give 10 * 5 - 0 = 50, sense 1; the reverse way
        // round gives -1. A rectangle without width or height is still recorded, with sense 0.
        rects->push_back({std::min(p[0].first, p[2].first), std::min(p[0].second, p[2].second),
                          std::max(p[0].first, p[2].first), std::max(p[0].second, p[2].second),
                          cross > 0 ? 1 : cross < 0 ? -1 : 0});
        points.clear();
        return true;
    };
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            if (points.size() > 1) return false;  // an open figure
            points.clear();
            points.emplace_back(path->data[i + 1].point.x, path->data[i + 1].point.y);
            break;
        case CAIRO_PATH_LINE_TO:
            if (points.size() == points.capacity()) return false;
            points.emplace_back(path->data[i + 1].point.x, path->data[i + 1].point.y);
            break;
        case CAIRO_PATH_CURVE_TO: {
            // A curve needs a start to be compared with, and room for its end in the fixed-size
            // list. It passes as a side only if both controls and the end share the start's x or
            // y.
            if (!straightCurves || points.empty() || points.size() == points.capacity()) return false;
            const auto& from = points.back();
            const cairo_path_data_t* q = &path->data[i + 1];
            const bool level = q[0].point.y == from.second && q[1].point.y == from.second && q[2].point.y == from.second;
            const bool upright = q[0].point.x == from.first && q[1].point.x == from.first && q[2].point.x == from.first;
            if (!level && !upright) return false;
            points.emplace_back(q[2].point.x, q[2].point.y);
            break;
        }
        case CAIRO_PATH_CLOSE_PATH:
            if (!close()) return false;
            break;
        default:
            return false;
        }
    }
    // cairo adds a move after each close, so one leftover point is normal; more mean an unclosed
    // figure.
    return points.size() <= 1 && !rects->empty();
}

} // namespace qvh::gfx
