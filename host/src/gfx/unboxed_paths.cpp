/*
 * Appends a copied cairo path to a context, point by point in device units, and turns its first
 * line of non-zero length into a curve of the same shape. The result is therefore no longer made
 * of straight lines alone, though it covers the same points.
 */
#include "gfx/unboxed_paths.h"

namespace qvh::gfx {

void AppendUnboxed(cairo_t* c, const cairo_path_t* path) {
    if (!path || path->status != CAIRO_STATUS_SUCCESS) return;
    cairo_matrix_t m;
    cairo_get_matrix(c, &m);
    // With the identity matrix the path's points are taken as device coordinates; the caller's
    // matrix comes back at the end.
    cairo_identity_matrix(c);
    bool bent = false;
    double lastX = 0, lastY = 0;
    // The length counts the header and its points, so this step lands on the next header.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            lastX = path->data[i + 1].point.x, lastY = path->data[i + 1].point.y;
            cairo_move_to(c, lastX, lastY);
            break;
        case CAIRO_PATH_LINE_TO: {
            const double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
            // A zero-length line stays a line and leaves the curve to a later one. From (0,0) to
            // (9,3) the control points are (3,1) and (6,2).
            if (!bent && (x != lastX || y != lastY)) {
                // Control points on the segment, a third and two thirds along.
                cairo_curve_to(c, lastX + (x - lastX) / 3, lastY + (y - lastY) / 3, lastX + 2 * (x - lastX) / 3,
                               lastY + 2 * (y - lastY) / 3, x, y);
                bent = true;
            } else {
                cairo_line_to(c, x, y);
            }
            lastX = x, lastY = y;
            break;
        }
        case CAIRO_PATH_CURVE_TO:
            lastX = path->data[i + 3].point.x, lastY = path->data[i + 3].point.y;
            cairo_curve_to(c, path->data[i + 1].point.x, path->data[i + 1].point.y, path->data[i + 2].point.x,
                           path->data[i + 2].point.y, lastX, lastY);
            break;
        case CAIRO_PATH_CLOSE_PATH:
            cairo_close_path(c);
            // Closing moves the current point back to the start of the subpath, and a following
            // line is measured from there.
            cairo_get_current_point(c, &lastX, &lastY);
            break;
        }
    }
    cairo_set_matrix(c, &m);
}

} // namespace qvh::gfx
