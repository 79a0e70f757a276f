/*
 * Finds which children of a large group can reach an area, using a square grid of cells over their
 * boxes. Build measures the boxes, chooses the grid's size, then counts and files the children per
 * cell in one flat list. Candidates turns an area into a range of cells with the same arithmetic,
 * gathers their lists and corrects them for replaced children. A grid is not changed after Build,
 * so concurrent readers need no lock.
 */
#include "child_grid.h"

#include <algorithm>
#include <cmath>

#include "graphics_internal.h"

namespace qvi {
namespace {

// About this many children to a cell, and no more cells than this a side.
constexpr double kChildrenPerCell = 4;
constexpr int32_t kMostCellsASide = 512;
// A child meeting more cells than this share of the grid is listed apart.
constexpr double kLargeShare = 0.25;

// Edges that merely touch count as meeting: boxes spanning x 0 to 10 and 10 to 20 meet at 10. An
// extra candidate costs a visit, while a missed one would leave a child undrawn.
bool Meets(const Box& a, const Box& b) {
    return !IsNothing(a) && !IsNothing(b) && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
           b.top <= a.bottom;
}

} // namespace

std::shared_ptr<const ChildGrid> ChildGrid::Build(const Group& group) {
    const size_t count = group.children.size();
    if (count < kLeastChildren) return nullptr;
    std::vector<Box> boxes(count);
    Box extent = NothingBox();
    for (size_t i = 0; i < count; ++i) {
        boxes[i] = group.children[i] ? BoxInParent(*group.children[i]) : NothingBox();
        if (IsNothing(boxes[i])) continue;
        if (!(std::isfinite(boxes[i].left) && std::isfinite(boxes[i].top) && std::isfinite(boxes[i].right) &&
              std::isfinite(boxes[i].bottom)))
            return nullptr;   // a child beyond any grid: walked one by one
        extent = IsNothing(extent) ? boxes[i]
                                   : Box{std::fmin(extent.left, boxes[i].left), std::fmin(extent.top, boxes[i].top),
                                         std::fmax(extent.right, boxes[i].right),
                                         std::fmax(extent.bottom, boxes[i].bottom)};
    }
    if (IsNothing(extent)) return nullptr;
    auto grid = std::make_shared<ChildGrid>();
    grid->fExtent = extent;
    grid->fChildCount = static_cast<int32_t>(count);
    // For 1024 children this is sqrt(1024 / 4) = 16, so 16 x 16 cells with about four children to
    // a cell if they lie evenly.
    const double side = std::ceil(std::sqrt(static_cast<double>(count) / kChildrenPerCell));
    grid->fColumns = grid->fRows = static_cast<int32_t>(std::clamp(side, 1.0, double(kMostCellsASide)));
    // The lower limit keeps the divisions by cell size defined when the boxes all lie on one
    // vertical or horizontal line.
    grid->fCellWidth = std::max((extent.right - extent.left) / grid->fColumns, 1e-9);
    grid->fCellHeight = std::max((extent.bottom - extent.top) / grid->fRows, 1e-9);
    const int32_t cells = grid->fColumns * grid->fRows;

    struct Span {
        int32_t c0, r0, c1, r1;
    };
    // The clamp matters at the far edge: a box ending exactly at extent.right gives column
    // fColumns, one past the last.
    auto spanOf = [&](const Box& b) {
        auto column = [&](double x) {
            return std::clamp(static_cast<int32_t>(std::floor((x - extent.left) / grid->fCellWidth)), 0,
                              grid->fColumns - 1);
        };
        auto row = [&](double y) {
            return std::clamp(static_cast<int32_t>(std::floor((y - extent.top) / grid->fCellHeight)), 0,
                              grid->fRows - 1);
        };
        return Span{column(b.left), row(b.top), column(b.right), row(b.bottom)};
    };
    std::vector<Span> spans(count);
    std::vector<uint32_t> perCell(static_cast<size_t>(cells) + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        if (IsNothing(boxes[i])) {
            // A span whose start lies after its end makes the loops of both passes run zero times,
            // so the child is neither counted nor filed.
            spans[i] = {1, 1, 0, 0};   // paints nothing: in no cell
            continue;
        }
        spans[i] = spanOf(boxes[i]);
        const Span& s = spans[i];
        const double covered = double(s.c1 - s.c0 + 1) * double(s.r1 - s.r0 + 1);
        // With 256 children the grid has 8 x 8 = 64 cells, so a child covering more than 16 of
        // them goes to fLarge.
        if (covered > kLargeShare * cells && covered > 4) {
            grid->fLarge.push_back(static_cast<int32_t>(i));
            spans[i] = {1, 1, 0, 0};
            continue;
        }
        for (int32_t r = s.r0; r <= s.r1; ++r)
            for (int32_t c = s.c0; c <= s.c1; ++c) ++perCell[static_cast<size_t>(r * grid->fColumns + c) + 1];
    }
    // Counts were stored one place up, so the running sum leaves each cell's start at its own
    // index. Counts 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5: cell 1 is empty and cell
    // 2 owns entries 2 to 4.
    for (size_t c = 1; c < perCell.size(); ++c) perCell[c] += perCell[c - 1];
    grid->fEntries.resize(perCell.back());
    // A write position per cell, copied so that the starts in perCell stay intact for fCellStart.
    std::vector<uint32_t> next(perCell.begin(), perCell.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        const Span& s = spans[i];
        for (int32_t r = s.r0; r <= s.r1; ++r)
            for (int32_t c = s.c0; c <= s.c1; ++c)
                grid->fEntries[next[static_cast<size_t>(r * grid->fColumns + c)]++] = static_cast<int32_t>(i);
    }
    grid->fCellStart = std::move(perCell);
    return grid;
}

void ChildGrid::Candidates(const Box& area, const std::vector<Moved>& moved, std::vector<int32_t>* out) const {
    out->clear();
    out->insert(out->end(), fLarge.begin(), fLarge.end());
    if (Meets(area, fExtent)) {
        auto column = [&](double x) {
            return std::clamp(static_cast<int32_t>(std::floor((x - fExtent.left) / fCellWidth)), 0, fColumns - 1);
        };
        auto row = [&](double y) {
            return std::clamp(static_cast<int32_t>(std::floor((y - fExtent.top) / fCellHeight)), 0, fRows - 1);
        };
        const int32_t c0 = column(area.left), c1 = column(area.right), r0 = row(area.top), r1 = row(area.bottom);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) {
                const size_t cell = static_cast<size_t>(r * fColumns + c);
                out->insert(out->end(), fEntries.begin() + fCellStart[cell], fEntries.begin() + fCellStart[cell + 1]);
            }
    }
    // A child that spans several cells was gathered once from each. Sorting brings the repeats
    // together for unique and restores child order.
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
    if (moved.empty()) return;
    // A child put in place of another is where its own box says.
    out->erase(std::remove_if(out->begin(), out->end(),
                              [&](int32_t i) {
                                  return std::any_of(moved.begin(), moved.end(),
                                                     [&](const Moved& m) { return m.index == i; });
                              }),
               out->end());
    const size_t before = out->size();
    for (const Moved& m : moved)
        if (Meets(area, m.box)) out->push_back(m.index);
    if (out->size() != before) std::sort(out->begin(), out->end());
}

} // namespace qvi
