#pragma once
// Private: the hit tests of straight-edged paths against rectangles in view
// units, edge by edge, and an index of a path's edges that lets those tests
// look only at the edges near the rectangle.
//
// A path of many points (a traced outline, a polygon of thousands of
// corners) is hit-tested on every pointer move; going over all its edges
// each time costs milliseconds. The index keeps, in the path's own (inner)
// coordinates, the box of every run of consecutive edges in a packed R-tree
// (Boost.Geometry); a test asks the tree for the runs whose boxes meet the
// rectangle taken back into inner coordinates, and tests only their edges,
// exactly as it would test every edge. Whatever the tree leaves out cannot
// change the answer, so answers are the same as the full pass.
#include <functional>
#include <memory>
#include <vector>

#include "doc/page_item.h"

namespace qvh::detail {

// An edge's two ends in view units.
struct ViewEdge {
    ZQPoint a, b;
};

// The least distance from the segment a-b to the rectangle (zero when they
// meet).
ZQReal SegmentRectDistance(const ZQPoint& a, const ZQPoint& b, const ZQRect& r);

// Stroke test of one edge: within `half` of `rect`, the edge first rejected
// by its box grown by `half`.
bool EdgeNearRect(const ViewEdge& e, const ZQRect& rect, ZQReal half);
// Fill test of one edge: whether it meets `rect`.
bool EdgeMeetsRect(const ViewEdge& e, const ZQRect& rect);
// Its share of the non-zero winding number of (px, py).
int EdgeWinding(const ViewEdge& e, ZQReal px, ZQReal py);

class PathEdgeIndex {
public:
    // The edges of `paths` (the closing edge of each subpath kept, marked
    // for open ones).
    PathEdgeIndex(const std::vector<std::vector<ZQPathPoint>>& paths, const std::vector<bool16>& open);
    ~PathEdgeIndex();
    PathEdgeIndex(const PathEdgeIndex&) = delete;
    PathEdgeIndex& operator=(const PathEdgeIndex&) = delete;

    // Whether every edge a stroke draws is straight (the closing edges of
    // open subpaths are not drawn); and every edge a fill closes.
    bool StrokeIsStraight() const { return fStrokeStraight; }
    bool FillIsStraight() const { return fFillStraight; }

    // Stroke test: an edge the stroke draws, taken to view units by
    // `innerToView`, within `half` of `rect`. Only when StrokeIsStraight.
    bool StrokeHit(const ZQMatrix& innerToView, const ZQRect& rect, ZQReal half) const;
    // Fill test: an edge (closing edges included) meets `rect`, or the
    // rectangle's centre is inside by the non-zero winding rule. Only when
    // FillIsStraight.
    bool FillHit(const ZQMatrix& innerToView, const ZQRect& rect) const;

    // One edge as the path has it (inner coordinates): its path, its
    // segment (the index of its first anchor), its two anchors and their
    // direction points towards each other, and whether it is the closing
    // edge of an open subpath (which nothing draws).
    struct Edge {
        int32_t path = 0, segment = 0;
        ZQPoint from, fromOut, toIn, to;
        bool openClosing = false;
    };
    size_t EdgeCount() const { return fFrom.size(); }
    Edge GetEdge(size_t i) const {
        return {fPath[i], fSegment[i], fFrom[i], fFromOut[i], fToIn[i], fTo[i], fOpenClosing[i] != 0};
    }
    // Calls `visit(i)` for every edge whose run's box (the edges' anchors and
    // direction points, so curves too) meets `area` (view units) taken back
    // to inner coordinates by `innerToView`, until it answers true; true
    // then. Edges far from the area may be visited too, none near it is
    // left out.
    bool VisitEdgesNear(const ZQMatrix& innerToView, const ZQRect& area,
                        const std::function<bool(size_t)>& visit) const;

private:
    struct Tree;
    // Calls `visit(first, last)` for the runs of edges whose box meets the
    // view rectangle `area` taken to inner coordinates, until it answers
    // true; true then.
    template <typename Visit>
    bool ForRunsMeeting(const ZQMatrix& innerToView, const ZQRect& area, Visit&& visit) const;
    ViewEdge EdgeInView(const ZQMatrix& m, size_t i) const {
        return {m.Transform(fFrom[i]), m.Transform(fTo[i])};
    }

    std::vector<ZQPoint> fFrom, fTo;       // inner coordinates
    std::vector<ZQPoint> fFromOut, fToIn;  // the direction points between them
    std::vector<int32_t> fPath, fSegment;
    std::vector<bool> fOpenClosing;         // the closing edge of an open subpath
    std::vector<size_t> fRunStart;          // run r: edges [fRunStart[r], fRunStart[r + 1])
    std::unique_ptr<Tree> fTree;
    ZQRect fBox{1, 1, 0, 0};                // of all ends (left > right: no edges)
    bool fStrokeStraight = true;
    bool fFillStraight = true;
};

// Whether the path hit tests go over every edge rather than ask the index
// (qvh::test::ScopedPlainPathEdges).
bool PlainPathEdgesOnly();

} // namespace qvh::detail
