// The library's own recognition of a batch of strokes. Every stroke is judged
// on its own (a line, a closed shape, a scribble, a wavy text stroke or plain
// ink); the wavy strokes of a batch then gather into one block of text when
// there are at least two. The rules work on shapes relative to their own
// size, so a gesture drawn at any zoom of the view gives the same answer.
#include "recognition/gesture_recognition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace GestureRecognition {
namespace {

struct Pt {
    double x = 0.0, y = 0.0;
};

double Dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Coordinates beyond this are no pen position on any pasteboard: such points
// (and infinite or NaN ones) are left out of a stroke.
constexpr double kFarthestCoordinate = 1.0e7;
// Points a stroke is resampled to, whatever it was drawn with: bounds the
// time one stroke takes, a million points or ten.
constexpr int kResampled = 96;
// A stroke whose bounds are smaller than this (in pasteboard units) is a dot.
constexpr double kDotSize = 0.5;

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    double Diagonal() const { return std::hypot(Width(), Height()); }
    Pt Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

Box BoxOf(const std::vector<Pt>& pts) {
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const Pt& p : pts) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

Box Union(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

Rect ToRect(const Box& b) {
    return Rect::FromEdges(static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right),
                           static_cast<float>(b.bottom));
}

double PathLength(const std::vector<Pt>& pts) {
    double length = 0;
    for (size_t i = 1; i < pts.size(); ++i) length += Dist(pts[i - 1], pts[i]);
    return length;
}

// `count` points evenly spaced along the path.
std::vector<Pt> Resample(const std::vector<Pt>& pts, int count) {
    const double length = PathLength(pts);
    if (pts.size() < 2 || length <= 0) return std::vector<Pt>(count, pts.front());
    const double step = length / (count - 1);
    std::vector<Pt> out;
    out.reserve(count);
    out.push_back(pts.front());
    double carried = 0;
    Pt previous = pts.front();
    for (size_t i = 1; i < pts.size() && static_cast<int>(out.size()) < count; ++i) {
        Pt current = pts[i];
        double segment = Dist(previous, current);
        while (segment > 0 && carried + segment >= step && static_cast<int>(out.size()) < count) {
            const double t = (step - carried) / segment;
            Pt at{previous.x + t * (current.x - previous.x), previous.y + t * (current.y - previous.y)};
            out.push_back(at);
            previous = at;
            segment = Dist(previous, current);
            carried = 0;
        }
        carried += segment;
        previous = current;
    }
    while (static_cast<int>(out.size()) < count) out.push_back(pts.back());
    return out;
}

// Turns back along a direction: a reversal counts once the path has come back
// by more than `hysteresis` from its farthest reach.
int Reversals(const std::vector<double>& values, double hysteresis) {
    int reversals = 0;
    int direction = 0;  // 0 until the path has moved by more than the hysteresis
    double highest = values.front(), lowest = values.front();
    for (double v : values) {
        if (direction >= 0) {
            highest = std::max(highest, v);
            if (highest - v > hysteresis) {
                if (direction > 0) ++reversals;
                direction = -1;
                lowest = v;
                continue;
            }
        }
        if (direction <= 0) {
            lowest = std::min(lowest, v);
            if (v - lowest > hysteresis) {
                if (direction < 0) ++reversals;
                direction = 1;
                highest = v;
            }
        }
    }
    return reversals;
}

// The unit direction along which the points spread most.
Pt PrincipalAxis(const std::vector<Pt>& pts) {
    double mx = 0, my = 0;
    for (const Pt& p : pts) mx += p.x, my += p.y;
    mx /= pts.size();
    my /= pts.size();
    double sxx = 0, syy = 0, sxy = 0;
    for (const Pt& p : pts) {
        sxx += (p.x - mx) * (p.x - mx);
        syy += (p.y - my) * (p.y - my);
        sxy += (p.x - mx) * (p.y - my);
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return {std::cos(angle), std::sin(angle)};
}

double DistanceToSegment(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0) return Dist(p, a);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return Dist(p, {a.x + t * dx, a.y + t * dy});
}

// Indices of the points that keep the path's form within `tolerance`
// (Douglas-Peucker, without recursion so a long stroke cannot exhaust the stack).
void Simplify(const std::vector<Pt>& pts, int first, int last, double tolerance, std::vector<int>& keep) {
    std::vector<std::pair<int, int>> pending{{first, last}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        double farthest = -1;
        int at = -1;
        for (int i = a + 1; i < b; ++i) {
            const double d = DistanceToSegment(pts[i], pts[a], pts[b]);
            if (d > farthest) farthest = d, at = i;
        }
        if (at >= 0 && farthest > tolerance) {
            keep.push_back(at);
            pending.push_back({a, at});
            pending.push_back({at, b});
        }
    }
}

// The corners of a closed path: simplified, then rid of corners where the path
// hardly turns and of corners crowded together.
std::vector<Pt> Corners(const std::vector<Pt>& loop, double size, double shortSide) {
    const int n = static_cast<int>(loop.size());
    // Split the loop at its start and at the point farthest from it.
    int far = 0;
    for (int i = 0; i < n; ++i)
        if (Dist(loop[i], loop[0]) > Dist(loop[far], loop[0])) far = i;
    std::vector<int> keep{0, far};
    // Within a share of the shape's size, and of its short side, so that a
    // narrow shape keeps the corners of its short sides.
    const double tolerance = std::min(0.07 * size, 0.15 * shortSide);
    Simplify(loop, 0, far, tolerance, keep);
    std::vector<Pt> closed(loop.begin() + far, loop.end());
    closed.push_back(loop[0]);
    std::vector<int> tail;
    Simplify(closed, 0, static_cast<int>(closed.size()) - 1, tolerance, tail);
    for (int i : tail) keep.push_back(far + i);
    std::sort(keep.begin(), keep.end());
    keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
    std::vector<Pt> corners;
    for (int i : keep) corners.push_back(loop[i]);
    // Drop the corners where the path hardly turns, the flattest first, then
    // of two corners crowded together the flatter one.
    const auto turnAt = [&corners](size_t i) {
        const size_t m = corners.size();
        const Pt prev = corners[(i + m - 1) % m], here = corners[i], next = corners[(i + 1) % m];
        const double a1 = std::atan2(here.y - prev.y, here.x - prev.x);
        const double a2 = std::atan2(next.y - here.y, next.x - here.x);
        double turn = std::fabs(a2 - a1);
        return turn > M_PI ? 2 * M_PI - turn : turn;
    };
    const double crowded = std::min(0.12 * size, 0.3 * shortSide);
    while (corners.size() > 3) {
        size_t flattest = 0;
        for (size_t i = 1; i < corners.size(); ++i)
            if (turnAt(i) < turnAt(flattest)) flattest = i;
        if (turnAt(flattest) < 25.0 * M_PI / 180.0) {
            corners.erase(corners.begin() + static_cast<long>(flattest));
            continue;
        }
        bool dropped = false;
        for (size_t i = 0; i < corners.size() && !dropped; ++i) {
            const size_t next = (i + 1) % corners.size();
            if (Dist(corners[i], corners[next]) < crowded) {
                corners.erase(corners.begin() + static_cast<long>(turnAt(i) < turnAt(next) ? i : next));
                dropped = true;
            }
        }
        if (!dropped) break;
    }
    return corners;
}

// Mean distance, relative to the radii, of the points from the ellipse that
// fills their bounds.
double EllipseError(const std::vector<Pt>& pts, const Box& box) {
    const double rx = box.Width() / 2, ry = box.Height() / 2;
    const Pt c = box.Centre();
    double error = 0;
    for (const Pt& p : pts) error += std::fabs(std::hypot((p.x - c.x) / rx, (p.y - c.y) / ry) - 1.0);
    return error / pts.size();
}

Box BoxOfCorners(const std::vector<Pt>& corners) { return BoxOf(corners); }

// A rectangle's sides: each at the mean of the points along the middle of
// that side, so neither a corner the pen rounded nor an overshoot where it
// closed the shape moves it.
Box RectangleSides(const std::vector<Pt>& pts, const Box& box) {
    const Pt c = box.Centre();
    const double w = box.Width(), h = box.Height();
    double sums[4] = {0, 0, 0, 0};
    int counts[4] = {0, 0, 0, 0};
    for (const Pt& p : pts) {
        if (std::fabs(p.y - c.y) < 0.3 * h) {
            const int side = p.x < c.x ? 0 : 2;
            sums[side] += p.x, ++counts[side];
        }
        if (std::fabs(p.x - c.x) < 0.3 * w) {
            const int side = p.y < c.y ? 1 : 3;
            sums[side] += p.y, ++counts[side];
        }
    }
    const double fallback[4] = {box.left, box.top, box.right, box.bottom};
    double edge[4];
    for (int i = 0; i < 4; ++i) edge[i] = counts[i] ? sums[i] / counts[i] : fallback[i];
    return {edge[0], edge[1], edge[2], edge[3]};
}

bool CornersNearBoxCorners(const std::vector<Pt>& corners, const Box& box) {
    const std::array<Pt, 4> boxCorners{{{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom},
                                        {box.left, box.bottom}}};
    // A hand's wobble grows with the shape's size: a long, narrow rectangle
    // keeps its corners within a share of its longer side too.
    const double reach = std::max(0.25 * std::min(box.Width(), box.Height()), 0.08 * std::max(box.Width(), box.Height()));
    std::array<bool, 4> taken{};
    for (const Pt& p : corners) {
        int best = -1;
        for (int i = 0; i < 4; ++i)
            if (!taken[i] && Dist(p, boxCorners[i]) <= reach && (best < 0 || Dist(p, boxCorners[i]) < Dist(p, boxCorners[best])))
                best = i;
        if (best < 0) return false;
        taken[best] = true;
    }
    return true;
}

// The triangle templates: three points of the box each, with the category and
// orientation they answer. Points: 0..3 the corners left-top, right-top,
// right-bottom, left-bottom; 4..7 the midpoints of the top, right, bottom and
// left edges.
struct TriangleTemplate {
    EnumToType category;
    int32_t orientation;
    std::array<int, 3> points;
};
constexpr TriangleTemplate kTriangleTemplates[] = {
    {EnumToType::kTriangle, kApexUp, {4, 3, 2}},
    {EnumToType::kTriangle, kApexDown, {0, 1, 6}},
    {EnumToType::kTriangle, kApexLeft, {7, 1, 2}},
    {EnumToType::kTriangle, kApexRight, {0, 3, 5}},
    {EnumToType::kRightTriangle, kRightAngleBottomLeft, {0, 3, 2}},
    {EnumToType::kRightTriangle, kRightAngleBottomRight, {1, 2, 3}},
    {EnumToType::kRightTriangle, kRightAngleTopLeft, {1, 0, 3}},
    {EnumToType::kRightTriangle, kRightAngleTopRight, {0, 1, 2}},
};

Pt BoxPoint(const Box& b, int index) {
    const Pt c = b.Centre();
    switch (index) {
        case 0: return {b.left, b.top};
        case 1: return {b.right, b.top};
        case 2: return {b.right, b.bottom};
        case 3: return {b.left, b.bottom};
        case 4: return {c.x, b.top};
        case 5: return {b.right, c.y};
        case 6: return {c.x, b.bottom};
        default: return {b.left, c.y};
    }
}

const TriangleTemplate& NearestTriangle(const std::vector<Pt>& corners, const Box& box) {
    const TriangleTemplate* best = &kTriangleTemplates[0];
    double bestCost = std::numeric_limits<double>::infinity();
    for (const TriangleTemplate& t : kTriangleTemplates) {
        double cost = 0;
        for (int index : t.points) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const Pt& p : corners) nearest = std::min(nearest, Dist(p, BoxPoint(box, index)));
            cost += nearest;
        }
        if (cost < bestCost) bestCost = cost, best = &t;
    }
    return *best;
}

// Makes a near square a square and a near circle a circle about its centre.
Box Regularized(const Box& box) {
    const double w = box.Width(), h = box.Height();
    if (std::fabs(w - h) > 0.1 * std::max(w, h)) return box;
    const double half = (w + h) / 4;
    const Pt c = box.Centre();
    return {c.x - half, c.y - half, c.x + half, c.y + half};
}

enum class Kind { kInk, kShape, kScribble, kTextStroke };

struct Judged {
    Kind kind = Kind::kInk;
    ShapeRecord record;
    Box box;
};

ShapeRecord Record(EnumToType category, int32_t type, const Box& box, int32_t extra1, int32_t id) {
    ShapeRecord r;
    r.category = static_cast<int32_t>(category);
    r.data.type = type;
    r.data.bounds = ToRect(box);
    r.data.extra1 = extra1;
    r.alignedBounds = r.data.bounds;
    r.strokeIDs = {id};
    return r;
}

Judged JudgeClosed(const std::vector<Pt>& pts, const Box& box, int32_t id, int32_t mode) {
    Judged j;
    j.box = box;
    const double size = (box.Width() + box.Height()) / 2;
    if (std::min(box.Width(), box.Height()) < 0.08 * std::max(box.Width(), box.Height())) return j;  // a thin loop
    const bool regular = mode & kRegularizeShapes;
    const double ellipseError = EllipseError(pts, box);
    std::vector<Pt> loop = pts;
    const std::vector<Pt> corners = Corners(loop, size, std::min(box.Width(), box.Height()));
    const size_t k = corners.size();
    if ((mode & kRecognizeEllipses) && ellipseError < 0.055) {
        j.kind = Kind::kShape;
        j.record = Record(EnumToType::kShape, kEllipse, regular ? Regularized(box) : box, 0, id);
    } else if (k == 3 && (mode & kRecognizeTriangles)) {
        const Box cornerBox = BoxOfCorners(corners);
        const TriangleTemplate& t = NearestTriangle(corners, cornerBox);
        j.kind = Kind::kShape;
        j.record = Record(t.category, kTriangle, cornerBox, t.orientation, id);
    } else if (k == 4 && CornersNearBoxCorners(corners, box) && (mode & kRecognizeRectangles)) {
        const Box sides = RectangleSides(pts, box);
        j.kind = Kind::kShape;
        j.record = Record(EnumToType::kShape, kRectangle, regular ? Regularized(sides) : sides, 0, id);
    } else if (k >= 4 && k <= 10 && (mode & kRecognizePolygons)) {
        j.kind = Kind::kShape;
        j.record = Record(EnumToType::kPolygon, kPolygon, BoxOfCorners(corners), static_cast<int32_t>(k), id);
    } else if ((mode & kRecognizeEllipses) && ellipseError < 0.12) {
        j.kind = Kind::kShape;
        j.record = Record(EnumToType::kShape, kEllipse, regular ? Regularized(box) : box, 0, id);
    }
    return j;
}

Judged JudgeStroke(const StrokeCopy& stroke, int32_t mode) {
    Judged j;
    std::vector<Pt> raw;
    raw.reserve(std::min<size_t>(stroke.points.size(), 1u << 20));
    for (const StrokePoint& p : stroke.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (std::fabs(p.x) > kFarthestCoordinate || std::fabs(p.y) > kFarthestCoordinate) continue;
        raw.push_back({p.x, p.y});
    }
    if (raw.size() < 2) return j;
    j.box = BoxOf(raw);
    const double diagonal = j.box.Diagonal();
    if (diagonal < kDotSize) return j;
    const std::vector<Pt> pts = Resample(raw, kResampled);
    const double length = PathLength(pts);
    const Pt first = pts.front(), last = pts.back();
    const double chord = Dist(first, last);

    // A line: every point close to the chord, the pen never turning back.
    if (chord >= 0.85 * length) {
        double deviation = 0;
        for (const Pt& p : pts) deviation = std::max(deviation, DistanceToSegment(p, first, last));
        if (deviation <= 0.06 * chord && (mode & kRecognizeLines)) {
            Pt a = first, b = last;
            if (mode & kRegularizeShapes) {
                const double angle = std::fabs(std::atan2(b.y - a.y, b.x - a.x)) * 180.0 / M_PI;
                if (angle < 4.0 || angle > 176.0) a.y = b.y = (a.y + b.y) / 2;
                if (std::fabs(angle - 90.0) < 4.0) a.x = b.x = (a.x + b.x) / 2;
            }
            j.kind = Kind::kShape;
            j.record = Record(EnumToType::kShape, kLine, {a.x, a.y, b.x, b.y}, 0, stroke.id);
            return j;
        }
    }

    // A scribble: back and forth along the direction it spreads most.
    const Pt axis = PrincipalAxis(pts);
    std::vector<double> along;
    along.reserve(pts.size());
    for (const Pt& p : pts) along.push_back(p.x * axis.x + p.y * axis.y);
    const auto [lowest, highest] = std::minmax_element(along.begin(), along.end());
    const int backAndForth = Reversals(along, 0.2 * (*highest - *lowest));
    // A scribble that drifts further than it is wide goes back and forth
    // across its main direction instead; a level stroke waving up and down is
    // writing, not that.
    std::vector<double> xs, ys;
    xs.reserve(pts.size());
    ys.reserve(pts.size());
    for (const Pt& p : pts) xs.push_back(p.x), ys.push_back(p.y);
    const bool levelStroke = j.box.Width() >= 1.2 * j.box.Height();
    const int across = levelStroke ? 0
                                   : std::max(Reversals(xs, 0.2 * j.box.Width()), Reversals(ys, 0.2 * j.box.Height()));
    if ((backAndForth >= 3 || across >= 3) && (mode & kRecognizeScribbles)) {
        j.kind = Kind::kScribble;
        j.record = Record(EnumToType::kShape, kScribble, j.box, 0, stroke.id);
        return j;
    }

    // A closed shape: the pen came back near where it started.
    if (chord <= 0.15 * length && chord <= 0.3 * diagonal) {
        Judged closed = JudgeClosed(pts, j.box, stroke.id, mode);
        if (closed.kind != Kind::kInk) return closed;
    }

    // A text stroke: wider than high, waving up and down as it goes along.
    std::vector<double> heights;
    heights.reserve(pts.size());
    for (const Pt& p : pts) heights.push_back(p.y);
    const bool level = j.box.Width() >= 1.2 * j.box.Height();
    if (level && Reversals(heights, 0.25 * j.box.Height()) >= 2 && (mode & kRecognizeText)) j.kind = Kind::kTextStroke;
    return j;
}

// The size kind of a block of text from the height of its lines: small
// writing, large writing, or a size taken from the box itself.
int32_t TextSizeKind(double lineHeight) {
    if (lineHeight < 20.0) return 1;
    if (lineHeight < 32.0) return 2;
    return 3;
}

// Gathers the text strokes into lines by their vertical overlap.
ShapeRecord TextBlock(std::vector<const Judged*> strokes) {
    std::sort(strokes.begin(), strokes.end(),
              [](const Judged* a, const Judged* b) { return a->box.Centre().y < b->box.Centre().y; });
    std::vector<Box> lines;
    for (const Judged* s : strokes) {
        if (!lines.empty()) {
            Box& line = lines.back();
            const double overlap = std::min(line.bottom, s->box.bottom) - std::max(line.top, s->box.top);
            if (overlap >= 0.3 * std::min(line.Height(), s->box.Height())) {
                line = Union(line, s->box);
                continue;
            }
        }
        lines.push_back(s->box);
    }
    Box all = lines.front();
    double heights = 0;
    for (const Box& line : lines) all = Union(all, line), heights += line.Height();
    ShapeRecord r = Record(EnumToType::kText, kText, all, TextSizeKind(heights / lines.size()), 0);
    r.data.extra2 = static_cast<int32_t>(lines.size());
    r.strokeIDs.clear();
    std::vector<const Judged*> inOrder = strokes;
    std::sort(inOrder.begin(), inOrder.end(),
              [](const Judged* a, const Judged* b) { return a->record.strokeIDs[0] < b->record.strokeIDs[0]; });
    for (const Judged* s : inOrder) r.strokeIDs.push_back(s->record.strokeIDs[0]);
    return r;
}

} // namespace

std::vector<ShapeRecord> RecognizeShapes(const std::vector<StrokeCopy>& strokes, int32_t mode) {
    std::vector<Judged> judged;
    judged.reserve(strokes.size());
    for (const StrokeCopy& stroke : strokes) {
        judged.push_back(JudgeStroke(stroke, mode));
        judged.back().record.strokeIDs = {stroke.id};
    }
    std::vector<ShapeRecord> shapes;
    std::vector<const Judged*> text;
    ShapeRecord ink;
    ink.category = static_cast<int32_t>(EnumToType::kInk);
    for (const Judged& j : judged) {
        if (j.kind == Kind::kShape || j.kind == Kind::kScribble) shapes.push_back(j.record);
        else if (j.kind == Kind::kTextStroke) text.push_back(&j);
        else ink.strokeIDs.push_back(j.record.strokeIDs[0]);
    }
    // One wavy stroke alone may be anything; several make a block of text.
    if (text.size() >= 2) {
        shapes.push_back(TextBlock(text));
    } else {
        for (const Judged* j : text) ink.strokeIDs.push_back(j->record.strokeIDs[0]);
    }
    if (!ink.strokeIDs.empty()) shapes.push_back(ink);
    return shapes;
}

} // namespace GestureRecognition
