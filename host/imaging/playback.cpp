// Playback of graphic trees into an image through a drawing port.
//
// Each drawing makes its own cairo surface over exactly the pixels of its
// area in the image, with a device offset so that device coordinates are the
// image's: nothing outside the area can be written, nothing is copied, and
// no cairo clip is needed for it (cairo composites antialiased edges
// slightly differently under a clip, and bands must give the pixels of one
// whole drawing). cairo's coverage next to a surface's first and last
// columns depends on where they are: a path that reaches past the surface's
// left or right side is painted through a band of its own (Paint), so that
// strips and bands show no seams. Nothing is shared between drawings but the
// graphics and the image's pixels: many threads may play one graphic into
// disjoint areas of one image at once.
//
// Leaves are painted with the very cairo calls the host's raster port makes
// for the same port calls, so that a drawing recorded and played back gives
// the pixels of the drawing made directly:
// - fills: the colour with its alpha as the source, the fill rule, cairo_fill;
// - strokes: the line width and dash in user units, cairo_stroke; a width of
//   0 strokes one device pixel, dashes in device pixels;
// - glyph runs: cairo's glyph drawing (gfx/glyph_text.h), as the raster
//   ports show text;
// - images: through the host's one image sampler (gfx/image_sampling.h), as
//   the raster ports paint them;
// - device-dependent leaves and greekable groups resolved under the device
//   matrix of this drawing, with the host's formulas (imaging_record.h).
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "child_grid.h"
#include "errors.h"
#include "gfx/glyph_text.h"
#include "gfx/image_sampling.h"
#include "gfx/past_sides.h"
#include "gfx/path_rectangles.h"
#include "gfx/unboxed_paths.h"
#include "ports.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

// `first`, then `then` (row vectors), with the host's own product so that
// the matrices come out as the host's ports compute them.
Matrix Then(const Matrix& first, const Matrix& then) {
    return {first.a * then.a + first.b * then.c,
            first.a * then.b + first.b * then.d,
            first.c * then.a + first.d * then.c,
            first.c * then.b + first.d * then.d,
            first.tx * then.a + first.ty * then.c + then.tx,
            first.tx * then.b + first.ty * then.d + then.ty};
}

double Determinant(const Matrix& m) { return m.a * m.d - m.b * m.c; }

cairo_matrix_t ToCairo(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// What cairo keeps as a transformation without going into an error state:
// finite, with a finite non-zero determinant and a finite inverse.
bool CairoAccepts(const Matrix& m) {
    if (!(std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
          std::isfinite(m.tx) && std::isfinite(m.ty)))
        return false;
    const double det = Determinant(m);
    if (!std::isfinite(det) || det == 0.0) return false;
    cairo_matrix_t c = ToCairo(m);
    if (cairo_matrix_invert(&c) != CAIRO_STATUS_SUCCESS) return false;
    return std::isfinite(c.xx) && std::isfinite(c.yx) && std::isfinite(c.xy) && std::isfinite(c.yy) &&
           std::isfinite(c.x0) && std::isfinite(c.y0);
}

Box Map(const Matrix& m, const Box& box) {
    const double xs[4] = {box.left, box.right, box.right, box.left};
    const double ys[4] = {box.top, box.top, box.bottom, box.bottom};
    Box out{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * xs[i] + m.c * ys[i] + m.tx, y = m.b * xs[i] + m.d * ys[i] + m.ty;
        out.left = std::fmin(out.left, x), out.right = std::fmax(out.right, x);
        out.top = std::fmin(out.top, y), out.bottom = std::fmax(out.bottom, y);
    }
    return out;
}

// One device pixel in the user space of `toDevice` (the host's hairline).
double Hairline(const Matrix& toDevice) {
    const double scale = std::sqrt(std::abs(Determinant(toDevice)));
    return scale > 0 ? 1 / scale : 1;
}

void AppendPath(cairo_t* cr, const PathData& path) {
    const std::vector<double>& c = path.coords;
    size_t k = 0;
    for (uint8_t op : path.ops) {
        switch (op) {
        case 0:
            if (k + 2 > c.size()) return;
            cairo_move_to(cr, c[k], c[k + 1]);
            k += 2;
            break;
        case 1:
            if (k + 2 > c.size()) return;
            cairo_line_to(cr, c[k], c[k + 1]);
            k += 2;
            break;
        case 2:
            if (k + 6 > c.size()) return;
            cairo_curve_to(cr, c[k], c[k + 1], c[k + 2], c[k + 3], c[k + 4], c[k + 5]);
            k += 6;
            break;
        case 3:
            cairo_close_path(cr);
            break;
        default:
            return;
        }
    }
}

// A dash cairo accepts: entries finite and not negative, not all zero.
bool UsableDash(const std::vector<double>& dashes, double phase) {
    if (!std::isfinite(phase)) return false;
    bool anyOn = false;
    for (double d : dashes) {
        if (!(std::isfinite(d) && d >= 0)) return false;
        anyOn = anyOn || d > 0;
    }
    return anyOn;
}

class Player {
    struct PathDeleter {
        void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
    };
    using PathPtr = std::unique_ptr<cairo_path_t, PathDeleter>;
    // A clip of the groups being drawn, in device space.
    struct Clip {
        PathPtr path;
        bool evenOdd = false;
    };
    struct PixelBox {
        int x0, y0, x1, y1;
    };

public:
    explicit Player(DrawingPort& port) : fPort(port), fCr(port.cr) {
        fArea = {double(port.area[0]), double(port.area[1]), double(port.area[2]), double(port.area[3])};
    }

    // `toDevice`: the space `graphic` is in (its parent's) to device pixels.
    void Draw(const Graphic& graphic, const Matrix& toDevice) {
        if (cairo_status(fCr) != CAIRO_STATUS_SUCCESS || IsHidden(graphic)) return;
        switch (graphic.kind) {
        case GraphicKind::kGroup:
            DrawGroup(static_cast<const Group&>(graphic), toDevice);
            break;
        case GraphicKind::kLeaf:
            DrawLeaf(static_cast<const Leaf&>(graphic), toDevice);
            break;
        case GraphicKind::kMetadata:
            break;   // marks, nothing to paint
        }
    }

private:
    void DrawChildren(const Group& group, const Matrix& toDevice) {
        // Of a group of many, only the children that may reach the area,
        // in their order: the others would each be culled.
        Box area;
        if (group.grid && AreaInGroup(toDevice, &area)) {
            std::vector<int32_t> candidates;
            group.grid->Candidates(area, group.moved, &candidates);
            for (int32_t i : candidates)
                if (const Graphic* child = group.children[static_cast<size_t>(i)]) Draw(*child, toDevice);
            return;
        }
        for (const Graphic* child : group.children)
            if (child) Draw(*child, toDevice);
    }

    // The area, with the cull's spare pixels and one more, in the space
    // `toDevice` maps from; false when that space cannot be had.
    bool AreaInGroup(const Matrix& toDevice, Box* area) const {
        if (!CairoAccepts(toDevice)) return false;
        cairo_matrix_t inverse = ToCairo(toDevice);
        if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return false;
        const Matrix back{inverse.xx, inverse.yx, inverse.xy, inverse.yy, inverse.x0, inverse.y0};
        constexpr double kSpare = 3;
        *area = Map(back, Box{fArea.left - kSpare, fArea.top - kSpare, fArea.right + kSpare, fArea.bottom + kSpare});
        return std::isfinite(area->left) && std::isfinite(area->top) && std::isfinite(area->right) &&
               std::isfinite(area->bottom);
    }

    void DrawGroup(const Group& group, const Matrix& parentToDevice) {
        const Matrix toDevice = Then(group.matrix, parentToDevice);
        // A group wholly off the area is passed over as its leaves would
        // be one by one (its bounds hold theirs): a small area of a large
        // recording walks only the groups that reach it.
        if (group.groupKind != GroupKind::kGreekable && (PaintsNothing(group.bounds) || Culled(group.bounds, toDevice)))
            return;
        switch (group.groupKind) {
        case GroupKind::kPlain:
            DrawChildren(group, toDevice);
            break;
        case GroupKind::kClip: {
            const Matrix pathToDevice = Then(group.clipMatrix, toDevice);
            if (!CairoAccepts(pathToDevice)) return;   // nothing stays visible
            cairo_save(fCr);
            const cairo_matrix_t m = ToCairo(pathToDevice);
            cairo_set_matrix(fCr, &m);
            cairo_new_path(fCr);
            AppendPath(fCr, group.clipPath);
            cairo_set_fill_rule(fCr, group.clipEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            // Kept in device space too, for the leaves painted past the
            // surface's sides (they are painted into a surface of their own).
            fClips.push_back({DevicePath(), group.clipEvenOdd});
            cairo_clip(fCr);
            DrawChildren(group, toDevice);
            fClips.pop_back();
            cairo_restore(fCr);
            break;
        }
        case GroupKind::kGreekable: {
            // The text when it is at least the greeking size on this device
            // (or nothing is greeked), else its boxes in the greeking colour.
            const double size = group.textSize * std::sqrt(std::abs(Determinant(Then(group.textMatrix, toDevice))));
            const int32_t greekSize = fPort.settings.greekSize;
            const bool text = greekSize == 0 || size >= greekSize;
            const size_t index = text ? 0 : 1;
            if (index >= group.children.size() || !group.children[index]) return;
            const bool wasGreek = fGreek;
            fGreek = fGreek || !text;
            Draw(*group.children[index], toDevice);
            fGreek = wasGreek;
            break;
        }
        }
    }

    static bool PaintsNothing(const Box& b) { return !(b.right >= b.left && b.bottom >= b.top); }

    // Off the area, with two device pixels to spare for antialiased edges.
    bool Culled(const Box& bounds, const Matrix& toDevice) const {
        const Box box = Map(toDevice, bounds);
        return !(box.right + 2 > fArea.left && box.left - 2 < fArea.right && box.bottom + 2 > fArea.top &&
                 box.top - 2 < fArea.bottom);
    }

    void SetColor(const Leaf& leaf) {
        if (fGreek) {
            const DrawingSettings& s = fPort.settings;
            cairo_set_source_rgba(fCr, s.greekRed, s.greekGreen, s.greekBlue, leaf.alpha);
        } else {
            cairo_set_source_rgba(fCr, leaf.red, leaf.green, leaf.blue, leaf.alpha);
        }
    }

    void SetMatrix(const Matrix& m) {
        const cairo_matrix_t c = ToCairo(m);
        cairo_set_matrix(fCr, &c);
    }

    void StrokeWith(const Leaf& leaf, double width) {
        SetColor(leaf);
        cairo_set_line_width(fCr, width);
        if (UsableDash(leaf.stroke.dashes, leaf.stroke.dashPhase))
            cairo_set_dash(fCr, leaf.stroke.dashes.data(), static_cast<int>(leaf.stroke.dashes.size()),
                           leaf.stroke.dashPhase);
        else
            cairo_set_dash(fCr, nullptr, 0, 0);
        cairo_set_fill_rule(fCr, CAIRO_FILL_RULE_WINDING);
        if (width > 0) {
            Paint(true);
            return;
        }
        // The thinnest line: one device pixel, dashes in device pixels too.
        cairo_save(fCr);
        cairo_identity_matrix(fCr);
        cairo_set_line_width(fCr, 1.0);
        Paint(true);
        cairo_restore(fCr);
    }

    void DrawLeaf(const Leaf& leaf, const Matrix& groupToDevice) {
        if (Culled(leaf.bounds, groupToDevice)) return;
        if (leaf.leafKind == LeafKind::kImage) {
            DrawImage(leaf, groupToDevice);
            return;
        }
        const Matrix toDevice = Then(leaf.matrix, groupToDevice);
        if (!CairoAccepts(toDevice)) return;   // the host's ports refuse such a matrix too
        SetMatrix(toDevice);
        cairo_new_path(fCr);
        switch (leaf.leafKind) {
        case LeafKind::kFill:
            AppendPath(fCr, leaf.path);
            SetColor(leaf);
            cairo_set_fill_rule(fCr, leaf.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            Paint(false);
            break;
        case LeafKind::kStroke:
            AppendPath(fCr, leaf.path);
            StrokeWith(leaf, leaf.stroke.width);
            break;
        case LeafKind::kHairline:
            AppendPath(fCr, leaf.path);
            StrokeSolid(leaf, Hairline(toDevice));
            break;
        case LeafKind::kHairlineFrame: {
            // The hairline stroke around the rectangle inset by half of it,
            // so that it lies one device pixel inside the edge.
            const double w = Hairline(toDevice);
            const double l = leaf.frame[0] + w / 2, t = leaf.frame[1] + w / 2;
            const double r = leaf.frame[2] - w / 2, b = leaf.frame[3] - w / 2;
            cairo_rectangle(fCr, l, t, r - l, b - t);
            StrokeSolid(leaf, w);
            break;
        }
        case LeafKind::kGuide: {
            double x0 = leaf.guide[0], y0 = leaf.guide[1], x1 = leaf.guide[2], y1 = leaf.guide[3];
            // On the middle of a device pixel row (or column), so that the
            // line is one crisp pixel wide, when the device is not rotated.
            const Matrix& m = toDevice;
            if (m.b == 0 && m.c == 0 && m.a != 0 && m.d != 0) {
                if (y0 == y1) {
                    const double y = std::floor(y0 * m.d + m.ty) + 0.5;
                    y0 = y1 = (y - m.ty) / m.d;
                } else if (x0 == x1) {
                    const double x = std::floor(x0 * m.a + m.tx) + 0.5;
                    x0 = x1 = (x - m.tx) / m.a;
                }
            }
            cairo_move_to(fCr, x0, y0);
            cairo_line_to(fCr, x1, y1);
            StrokeSolid(leaf, Hairline(toDevice));
            break;
        }
        case LeafKind::kGlyphs:
            if (leaf.glyphs) {
                SetColor(leaf);
                qvh::gfx::ShowGlyphRun(fCr, leaf.glyphs->face, leaf.glyphs->size, leaf.glyphs->glyphs.data(),
                                       static_cast<int>(leaf.glyphs->glyphs.size()));
            }
            break;
        case LeafKind::kImage:
            break;
        }
    }

    void StrokeSolid(const Leaf& leaf, double width) {
        SetColor(leaf);
        cairo_set_line_width(fCr, width);
        cairo_set_dash(fCr, nullptr, 0, 0);
        Paint(true);
    }

    // Whether the current path is made of horizontal and vertical lines only
    // (and, stroked, with mitred joins and flat or square caps).
    bool PaintsAsBoxes(bool stroke) {
        if (stroke && (cairo_get_line_join(fCr) != CAIRO_LINE_JOIN_MITER ||
                       cairo_get_line_cap(fCr) == CAIRO_LINE_CAP_ROUND))
            return false;
        const PathPtr path = DevicePath();
        if (!path || path->status != CAIRO_STATUS_SUCCESS) return false;
        double lastX = 0, lastY = 0, startX = 0, startY = 0;
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t& d = path->data[i];
            switch (d.header.type) {
            case CAIRO_PATH_MOVE_TO:
                startX = lastX = path->data[i + 1].point.x;
                startY = lastY = path->data[i + 1].point.y;
                break;
            case CAIRO_PATH_LINE_TO: {
                const double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
                if (x != lastX && y != lastY) return false;
                lastX = x, lastY = y;
                break;
            }
            case CAIRO_PATH_CLOSE_PATH:
                if (startX != lastX && startY != lastY) return false;
                lastX = startX, lastY = startY;
                break;
            default:
                return false;   // a curve
            }
        }
        return true;
    }

    // Whether a device path is one axis-aligned rectangle, and its left, top,
    // right and bottom.
    static bool Rectangle(const cairo_path_t* path, double r[4]) {
        std::vector<qvh::gfx::PathRectangle> rects;
        if (!qvh::gfx::PathRectangles(path, &rects) || rects.size() != 1) return false;
        r[0] = rects[0].x0, r[1] = rects[0].y0, r[2] = rects[0].x1, r[3] = rects[0].y1;
        return true;
    }

    // The current path, in device space (the matrix kept).
    PathPtr DevicePath() {
        cairo_matrix_t m;
        cairo_get_matrix(fCr, &m);
        cairo_identity_matrix(fCr);
        PathPtr path(cairo_copy_path(fCr));
        cairo_set_matrix(fCr, &m);
        return path;
    }

    // Fills or strokes the current path. cairo cuts a path at the sides of
    // the surface it paints into, and the cut changes the coverage of the
    // pixel rows it ends in: a path that reaches past the surface's left or
    // right side is painted through a surface of its own over its rows,
    // wide enough for the path (within gfx/past_sides.h's reach), seeded
    // with the surface's pixels and copied back, so that it gives the same
    // pixels wherever the surface lies.
    void Paint(bool stroke) {
        // Never as boxes, as the raster ports paint (gfx/unboxed_paths.h).
        // Most paths lie well inside the surface's columns: a bound of the
        // paint from the path's own extents (the stroke's widest miter
        // around it) says so without working out the stroke.
        if (qvh::gfx::PaintsPastSurfaceSides() && InsideSurfaceColumns(stroke)) {
            const PathPtr devicePath = DevicePath();
            cairo_new_path(fCr);
            qvh::gfx::AppendUnboxed(fCr, devicePath.get());
            stroke ? cairo_stroke(fCr) : cairo_fill(fCr);
            return;
        }
        // Whether it is made of horizontal and vertical lines is asked first.
        const bool rectilinear = fClips.empty() && PaintsAsBoxes(stroke);
        {
            const PathPtr devicePath = DevicePath();
            cairo_new_path(fCr);
            qvh::gfx::AppendUnboxed(fCr, devicePath.get());
        }
        cairo_surface_t* surface = fPort.surface;
        if (!qvh::gfx::PaintsPastSurfaceSides() || !surface ||
            cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
            stroke ? cairo_stroke(fCr) : cairo_fill(fCr);
            return;
        }
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(surface, &ox, &oy);
        const int surfaceLeft = static_cast<int>(-ox), surfaceTop = static_cast<int>(-oy);
        const int surfaceWidth = cairo_image_surface_get_width(surface);
        const int surfaceRows = cairo_image_surface_get_height(surface);
        const int surfaceRight = surfaceLeft + surfaceWidth;

        // The device pixels the paint can touch (one more on each side:
        // antialiasing reaches the pixel an edge starts in), from the same
        // bound of the paint as above: a band wider or taller than the
        // paint gives the same pixels, and working out the stroke's own
        // extents would cost a stroke.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        PaintBound(stroke, &x0, &y0, &x1, &y1);
        double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i) cairo_user_to_device(fCr, &xs[i], &ys[i]);
        auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        int left = clampInt(std::floor(*std::min_element(xs, xs + 4))) - 1;
        int right = clampInt(std::ceil(*std::max_element(xs, xs + 4))) + 1;
        const int pathTop = clampInt(std::floor(*std::min_element(ys, ys + 4))) - 1;
        const int pathBottom = clampInt(std::ceil(*std::max_element(ys, ys + 4))) + 1;
        const int top = std::max(surfaceTop, pathTop), bottom = std::min(surfaceTop + surfaceRows, pathBottom);
        // Nothing is painted outside the clips' columns: cairo limits the
        // paint to them wherever the surface's sides are, so that only a
        // paint that reaches past a side within them needs the band, and the
        // band need not reach beyond them.
        const int pathLeft = left, pathRight = right;
        int clipLeft = 0, clipRight = 0;
        if (ClipColumns(&clipLeft, &clipRight)) {
            left = std::max(left, clipLeft);
            right = std::min(right, clipRight);
            if (right <= left) {
                cairo_new_path(fCr);
                return;
            }
        }
        // A path of horizontal and vertical lines alone, under no clip,
        // gives the same pixels whatever cuts it at the surface's
        // whole-pixel sides: only other paths (curves, slanted edges, round
        // joins and caps, clips) need the band.
        if ((left >= surfaceLeft && right <= surfaceRight) || rectilinear) {
            stroke ? cairo_stroke(fCr) : cairo_fill(fCr);
            return;
        }
        if (bottom <= top || right <= surfaceLeft || left >= surfaceRight) {
            cairo_new_path(fCr);   // nothing of it on the surface
            return;
        }
        // The band holds the surface's columns and the path's.
        // The clips that are rectangles on whole device pixels limit which
        // of the band's pixels go back, as the raster ports' clips do; the
        // others clip the paint within.
        // A rectangle's edges on whole device pixels go to the box, its
        // other edges clip within (the rectangle with the whole edges moved
        // far out), as the raster ports split their clips.
        PixelBox keep{surfaceLeft, surfaceTop, surfaceRight, surfaceTop + surfaceRows};
        std::vector<Within> within;
        for (const Clip& clip : fClips) {
            double r[4];
            if (!clip.path || !Rectangle(clip.path.get(), r)) {
                within.push_back({&clip, {}});
                continue;
            }
            constexpr double kFar = 1e6;
            bool whole[4];
            for (int i = 0; i < 4; ++i) whole[i] = std::fabs(r[i] - std::round(r[i])) < 1e-9 && std::fabs(r[i]) < kFar;
            auto edge = [&](int i, int far) { return whole[i] ? static_cast<int>(std::lround(r[i])) : far; };
            keep = {std::max(keep.x0, edge(0, keep.x0)), std::max(keep.y0, edge(1, keep.y0)),
                    std::min(keep.x1, edge(2, keep.x1)), std::min(keep.y1, edge(3, keep.y1))};
            if (!whole[0] || !whole[1] || !whole[2] || !whole[3])
                within.push_back({nullptr, {whole[0] ? -kFar : r[0], whole[1] ? -kFar : r[1], whole[2] ? kFar : r[2],
                                            whole[3] ? kFar : r[3]}});
        }
        if (keep.x1 <= keep.x0 || keep.y1 <= keep.y0 || right <= keep.x0 || left >= keep.x1 || bottom <= keep.y0 ||
            top >= keep.y1) {
            cairo_new_path(fCr);   // nothing of it stays visible
            return;
        }
        const PathPtr path = DevicePath();
        cairo_new_path(fCr);   // the paint uses the path up
        if (!path || path->status != CAIRO_STATUS_SUCCESS) return;
        // An area of several rectangles: the band's pixels go back within
        // each of them alone, so that the pixels between them in the area's
        // box (moved there by a scroll) keep what they hold.
        if (fPort.areaRects.empty()) {
            PaintThroughBand(stroke, path.get(), keep, within, left, right, top, bottom, pathLeft, pathRight, pathTop,
                             pathBottom);
            return;
        }
        for (const auto& r : fPort.areaRects) {
            const PixelBox part{std::max(keep.x0, r[0]), std::max(keep.y0, r[1]), std::min(keep.x1, r[2]),
                                std::min(keep.y1, r[3])};
            PaintThroughBand(stroke, path.get(), part, within, left, right, top, bottom, pathLeft, pathRight,
                             pathTop, pathBottom);
        }
    }

    struct Within {
        const Clip* clip;   // nil: the rectangle
        double rect[4];
    };

    // Paints `path` through a band whose pixels go back within `keep`.
    void PaintThroughBand(bool stroke, const cairo_path_t* path, const PixelBox& keep, const std::vector<Within>& within,
                          int left, int right, int top, int bottom, int pathLeft, int pathRight, int pathTop,
                          int pathBottom) {
        cairo_surface_t* surface = fPort.surface;
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(surface, &ox, &oy);
        const int surfaceLeft = static_cast<int>(-ox), surfaceTop = static_cast<int>(-oy);
        if (keep.x1 <= keep.x0 || keep.y1 <= keep.y0 || right <= keep.x0 || left >= keep.x1 || bottom <= keep.y0 ||
            top >= keep.y1) {
            return;   // nothing of it stays visible here
        }
        // The band spans the path's columns (within the reach), a pixel
        // clear of it on each side: nothing cuts it there.
        const int bandLeft = std::max(left, keep.x0 - qvh::gfx::kPastSidesReach);
        const int bandRight = std::min(right, keep.x1 + qvh::gfx::kPastSidesReach);
        const int bandWidth = bandRight - bandLeft;
        cairo_matrix_t m;
        cairo_get_matrix(fCr, &m);
        // Bands of the rows the path reaches alone (a path painted as a
        // polygon gives the same pixels wherever a band's rows begin).
        const int rowsFrom = std::max(keep.y0, top), rowsTo = std::min(keep.y1, bottom);
        const int keepRows = rowsTo - rowsFrom;
        const int dashes = cairo_get_dash_count(fCr);
        std::vector<double> dash(static_cast<size_t>(std::max(0, dashes)));
        double phase = 0;
        if (dashes > 0) cairo_get_dash(fCr, dash.data(), &phase);
        // A path the band holds whole, under no clip off whole pixels: its
        // coverage is kept for the next strip that crosses it.
        // A rectangle clip around all the band holds changes none of its
        // pixels (cairo sets such a clip aside).
        const bool clipsAside = std::all_of(within.begin(), within.end(), [&](const Within& w) {
            return !w.clip && w.rect[0] <= bandLeft - 1 && w.rect[1] <= rowsFrom - 1 && w.rect[2] >= bandRight + 1 &&
                   w.rect[3] >= rowsTo + 1;
        });
        if (clipsAside && bandLeft == pathLeft && bandRight == pathRight) {
            qvh::gfx::PastSidesPaint paint;
            paint.path = path;
            paint.stroke = stroke;
            paint.strokeMatrix = m;
            paint.lineWidth = cairo_get_line_width(fCr);
            paint.dashes = dash.data();
            paint.dashCount = dashes;
            paint.dashOffset = phase;
            const qvh::gfx::PixelRect hit{std::max(left, keep.x0), rowsFrom, std::min(right, keep.x1), rowsTo};
            cairo_surface_flush(surface);
            if (qvh::gfx::PaintThroughKeptCoverage(fCr, paint, {bandLeft, pathTop, bandRight, pathBottom},
                                                   cairo_image_surface_get_data(surface),
                                                   cairo_image_surface_get_stride(surface), surfaceLeft, surfaceTop,
                                                   hit)) {
                cairo_surface_mark_dirty(surface);
                return;
            }
        }
        const int bandRows = std::max(1, std::min(keepRows, kBandPixels / std::max(1, bandWidth)));
        // The band's pixels are the drawing's scratch, kept from paint to
        // paint: only the columns seeded below are read back, and each pixel
        // is composited from its own value alone, so what the others hold
        // does not matter and nothing needs clearing.
        const int bandStride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bandWidth);
        if (bandStride <= 0) return;
        const size_t bandBytes = static_cast<size_t>(bandStride) * static_cast<size_t>(bandRows);
        if (fBandBytes < bandBytes) {
            fBand.reset(new (std::nothrow) unsigned char[bandBytes]);
            fBandBytes = fBand ? bandBytes : 0;
            if (!fBand) return;
        }
        cairo_surface_t* band =
            cairo_image_surface_create_for_data(fBand.get(), CAIRO_FORMAT_ARGB32, bandWidth, bandRows, bandStride);
        if (cairo_surface_status(band) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(band);
            return;
        }
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        unsigned char* bandData = fBand.get();
        // Only the pixels the paint can touch are seeded and go back.
        const int hitLeft = std::max(left, keep.x0), hitRight = std::min(right, keep.x1);
        const size_t column = static_cast<size_t>(hitLeft - bandLeft) * 4;
        const size_t surfaceColumn = static_cast<size_t>(hitLeft - surfaceLeft) * 4;
        const size_t rowBytes = static_cast<size_t>(hitRight - hitLeft) * 4;
        for (int row = rowsFrom; row < rowsTo; row += bandRows) {
            const int rows = std::min(bandRows, rowsTo - row);
            if (row + rows <= top || row >= bottom) continue;
            const int first = std::max(row, top) - row, last = std::min(row + rows, bottom) - row;
            cairo_surface_flush(band);
            for (int y = first; y < last; ++y)
                std::memcpy(bandData + size_t(y) * bandStride + column,
                            data + size_t(row - surfaceTop + y) * stride + surfaceColumn, rowBytes);
            cairo_surface_mark_dirty(band);
            cairo_surface_set_device_offset(band, -bandLeft, -row);
            cairo_t* c = cairo_create(band);
            for (const Within& w : within) {
                cairo_new_path(c);
                if (w.clip) {
                    cairo_append_path(c, w.clip->path.get());
                    cairo_set_fill_rule(c, w.clip->evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                } else {
                    cairo_rectangle(c, w.rect[0], w.rect[1], w.rect[2] - w.rect[0], w.rect[3] - w.rect[1]);
                    cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
                }
                cairo_clip(c);
            }
            qvh::gfx::CopyPaintAttributes(fCr, c);
            cairo_set_line_width(c, cairo_get_line_width(fCr));
            cairo_set_dash(c, dash.data(), dashes, phase);
            cairo_append_path(c, path);
            if (stroke) {
                // Widths and dashes are in the user space of the stroke.
                cairo_set_matrix(c, &m);
                cairo_stroke(c);
            } else {
                cairo_fill(c);
            }
            cairo_destroy(c);
            cairo_surface_flush(band);
            for (int y = first; y < last; ++y)
                std::memcpy(data + size_t(row - surfaceTop + y) * stride + surfaceColumn,
                            bandData + size_t(y) * bandStride + column, rowBytes);
        }
        cairo_surface_destroy(band);
        cairo_surface_mark_dirty(surface);
    }

    // A box of user space holding all that filling or stroking the current
    // path paints: the path's extents, for a stroke grown by half the line
    // width times the longest a join or cap can reach (a miter's length at
    // its limit, a square cap's corner).
    void PaintBound(bool stroke, double* x0, double* y0, double* x1, double* y1) const {
        cairo_path_extents(fCr, x0, y0, x1, y1);
        if (!stroke) return;
        const double pad = cairo_get_line_width(fCr) / 2 * std::max({cairo_get_miter_limit(fCr), 1.5, 1.0});
        *x0 -= pad, *y0 -= pad, *x1 += pad, *y1 += pad;
    }

    // Whether the paint of the current path surely stays inside the
    // surface's columns, a pixel clear of its sides.
    bool InsideSurfaceColumns(bool stroke) const {
        cairo_surface_t* surface = fPort.surface;
        if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(surface, &ox, &oy);
        const double surfaceLeft = -ox, surfaceRight = surfaceLeft + cairo_image_surface_get_width(surface);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        PaintBound(stroke, &x0, &y0, &x1, &y1);
        double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i) cairo_user_to_device(fCr, &xs[i], &ys[i]);
        const double lo = *std::min_element(xs, xs + 4), hi = *std::max_element(xs, xs + 4);
        return std::isfinite(lo) && std::isfinite(hi) && lo - 2 >= surfaceLeft && hi + 2 <= surfaceRight;
    }

    // The device columns the clips in force keep at most (the points of
    // their paths bound them), a pixel wider each side; false under no clip.
    bool ClipColumns(int* left, int* right) const {
        if (fClips.empty()) return false;
        double x0 = -1e9, x1 = 1e9;
        for (const Clip& clip : fClips) {
            if (!clip.path || clip.path->status != CAIRO_STATUS_SUCCESS) continue;
            double lo = 1e9, hi = -1e9;
            const cairo_path_t* path = clip.path.get();
            for (int i = 0; i < path->num_data; i += path->data[i].header.length)
                for (int j = 1; j < path->data[i].header.length; ++j) {
                    lo = std::min(lo, path->data[i + j].point.x);
                    hi = std::max(hi, path->data[i + j].point.x);
                }
            x0 = std::max(x0, lo), x1 = std::min(x1, hi);
        }
        *left = static_cast<int>(std::floor(std::clamp(x0, -1e9, 1e9))) - 1;
        *right = static_cast<int>(std::ceil(std::clamp(x1, -1e9, 1e9))) + 1;
        return true;
    }

    // Images go through the host's one sampler (gfx/image_sampling.h), as
    // the raster ports' do, so that a pixel comes out the same whatever area
    // or band it is drawn in and whichever path draws it.
    void DrawImage(const Leaf& leaf, const Matrix& groupToDevice) {
        const ImagePixels* pixels = leaf.image.get();
        if (!pixels || pixels->width <= 0 || pixels->height <= 0 || pixels->rowBytes % 4 != 0 ||
            pixels->rowBytes / 4 < pixels->width ||
            pixels->bytes.size() < size_t(pixels->rowBytes) * size_t(pixels->height) || !(leaf.alpha > 0))
            return;
        const Matrix toDevice = Then(leaf.matrix, groupToDevice);
        if (!CairoAccepts(toDevice)) return;
        qvh::gfx::PaintImageSampled(fCr, pixels->bytes.data(), pixels->width, pixels->height, pixels->rowBytes,
                                    ToCairo(toDevice), leaf.alpha, fArea.left, fArea.top, fArea.right,
                                    fArea.bottom);
    }

    // The rows of one band of a path painted past the surface's sides are
    // at most this many pixels: few enough that the band stays in the
    // processor's cache while the path is painted and copied back.
    static constexpr int kBandPixels = 1 << 16;

    DrawingPort& fPort;
    cairo_t* fCr;
    Box fArea;
    bool fGreek = false;   // inside greek boxes
    std::vector<Clip> fClips;
    std::unique_ptr<unsigned char[]> fBand;   // the pixels of the bands of paths painted past the sides
    size_t fBandBytes = 0;
};

TYVErrorPtr CairoError(const char* where, cairo_status_t status) {
    return NewCoreError(status == CAIRO_STATUS_NO_MEMORY ? kOutOfMemory : kGeneralError,
                        std::string(where) + ": " + cairo_status_to_string(status));
}

} // namespace

TYVErrorPtr PlaybackStart(DrawingPort& port, const int32_t area[4], const RenderOptions* options, int8_t* draw) {
    *draw = 0;
    const Image* image = port.rasterPort ? port.rasterPort->image : nullptr;
    if (!image || !image->base) return NewCoreError(kBadArgument, "StartDrawing: the port has no image");
    if (image->encoding != kHostPixelFormat || image->bitsPerPixel != 32 || image->rowBytes % 4 != 0)
        return NewCoreError(kBadArgument, "StartDrawing: the image is not in the host's pixel format");
    if (reinterpret_cast<uintptr_t>(image->base) % 4 != 0)
        return NewCoreError(kBadArgument, "StartDrawing: the image's pixels are not aligned");

    port.settings = DrawingSettings{};
    if (options) {
        port.settings.greekSize = options->greekSize;
        port.settings.greekRed = options->greekRed;
        port.settings.greekGreen = options->greekGreen;
        port.settings.greekBlue = options->greekBlue;
        port.settings.visibility = options->visibility;
    }

    // The area within the image.
    const int32_t left = std::max(area[0], image->bounds[0]), top = std::max(area[1], image->bounds[1]);
    const int32_t right = std::min(area[2], image->bounds[2]), bottom = std::min(area[3], image->bounds[3]);
    if (right <= left || bottom <= top) {
        port.state = DrawingPort::State::kStartedEmpty;
        return nullptr;
    }
    port.area[0] = left, port.area[1] = top, port.area[2] = right, port.area[3] = bottom;
    port.areaRects.clear();
    // The surface lies over exactly the area's pixels of the image, so that
    // nothing else can be written. A path that reaches past its left or
    // right side is painted through a band of its own (Paint), so that the
    // surface's sides cut nothing, and the area gives the pixels of any other
    // area over the same pixels.
    const size_t offset =
        size_t(top - image->bounds[1]) * size_t(image->rowBytes) + size_t(left - image->bounds[0]) * 4;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image->base + offset, CAIRO_FORMAT_ARGB32,
                                                                   right - left, bottom - top, image->rowBytes);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        TYVErrorPtr error = CairoError("StartDrawing", cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return error;
    }
    cairo_surface_set_device_offset(surface, -left, -top);
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        TYVErrorPtr error = CairoError("StartDrawing", cairo_status(cr));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return error;
    }
    port.surface = surface;
    port.cr = cr;
    port.state = DrawingPort::State::kDrawing;
    *draw = 1;
    return nullptr;
}

TYVErrorPtr PlaybackDraw(DrawingPort& port, const Graphic& graphic) {
    Matrix drawing;
    if (!MatrixFromFloats(port.drawingMatrix, &drawing))
        return NewCoreError(kBadArgument, "DrawGraphic: a drawing matrix that cannot be inverted");
    Player(port).Draw(graphic, drawing);
    const cairo_status_t status = cairo_status(port.cr);
    return status == CAIRO_STATUS_SUCCESS ? nullptr : CairoError("DrawGraphic", status);
}

void PlaybackClipToRects(DrawingPort& port, std::span<const std::array<int32_t, 4>> rects) {
    port.areaRects.clear();
    for (const auto& r : rects)
        if (r[2] > r[0] && r[3] > r[1]) port.areaRects.push_back(r);
    if (port.areaRects.size() < 2) port.areaRects.clear();
    if (!port.cr) return;
    cairo_new_path(port.cr);
    for (const auto& r : rects)
        if (r[2] > r[0] && r[3] > r[1]) cairo_rectangle(port.cr, r[0], r[1], r[2] - r[0], r[3] - r[1]);
    cairo_clip(port.cr);
}

void PlaybackEnd(DrawingPort& port) {
    if (port.cr) cairo_destroy(port.cr);
    if (port.surface) {
        cairo_surface_finish(port.surface);
        cairo_surface_destroy(port.surface);
    }
    port.cr = nullptr;
    port.surface = nullptr;
    port.state = DrawingPort::State::kIdle;
}

} // namespace qvi
