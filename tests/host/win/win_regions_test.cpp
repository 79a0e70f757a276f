// GDI regions on the host's region table, and the rectangle helpers.
#include <gtest/gtest.h>

#include <vector>

#include "win/regions.h"
#include "testkit/host_hooks.h"

namespace {

// Deletes the regions a test made, on every path out of it.
class Regions {
public:
    // A Regions object is a local of the test body, so this runs before the fixture's TearDown
    // counts the live regions. Declared any later than that, its handles would show up as leaks.
    ~Regions() {
        for (HRGN r : fMade) DeleteObject(r);
    }
    HRGN Rect(int l, int t, int r, int b) { return Keep(CreateRectRgn(l, t, r, b)); }
    HRGN Empty() { return Rect(0, 0, 0, 0); }
    // Takes over the handle and returns it unchanged, so a region can be made, registered and
    // passed to a call in one expression. A handle that a test deletes itself stays out of this
    // list.
    HRGN Keep(HRGN r) {
        fMade.push_back(r);
        return r;
    }

private:
    std::vector<HRGN> fMade;
};

// The box starts at -1 on all edges, so a query that wrote nothing can't pass for the zero box of
// an empty region. The region's kind is dropped here; tests that care about it call GetRgnBox
// themselves.
RECT Box(HRGN region) {
    RECT box{-1, -1, -1, -1};
    GetRgnBox(region, &box);
    return box;
}

// EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns a
// value. After a failure the caller still gets whatever is in the list.
std::vector<RECT> Rects(HRGN region) {
    std::vector<RECT> out;
    EXPECT_TRUE(GetRegionRectData(region, out));
    return out;
}

class WinRegionsTest : public ::testing::Test {
protected:
    // The count is kept as a baseline and compared in TearDown, so a test fails if it leaks a
    // region or deletes one that it did not make.
    void SetUp() override { fLiveAtStart = qvh::test::LiveRegionCount(); }
    void TearDown() override { EXPECT_EQ(qvh::test::LiveRegionCount(), fLiveAtStart); }
    int fLiveAtStart = 0;
};

TEST_F(WinRegionsTest, ARectangleRegionHasItsBoxAndInvertedEdgesAreSwapped) {
    Regions r;
    HRGN a = r.Rect(10, 20, 30, 40);
    RECT box{};
    EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{10, 20, 30, 40}));
    EXPECT_EQ(Box(r.Rect(30, 40, 10, 20)), (RECT{10, 20, 30, 40}));
    // Only left and right are inverted here: each axis is put in order on its own, not just when
    // both are reversed.
    EXPECT_EQ(Box(r.Rect(30, 20, 10, 40)), (RECT{10, 20, 30, 40}));
    RECT indirect{-5, -5, 5, 5};
    EXPECT_EQ(Box(r.Keep(CreateRectRgnIndirect(&indirect))), indirect);
}

TEST_F(WinRegionsTest, ZeroWidthOrHeightMakesAnEmptyRegionWithAZeroBox) {
    Regions r;
    // Three ways to be empty: no extent at all, zero width (5 to 5), and zero height. Each still
    // gives a real handle that has to be deleted.
    for (HRGN e : {r.Empty(), r.Rect(5, 5, 5, 50), r.Rect(5, 5, 50, 5)}) {
        ASSERT_NE(e, nullptr);
        // Non-zero values show that the call writes the zero box and does not merely leave it
        // alone.
        RECT box{1, 1, 1, 1};
        EXPECT_EQ(GetRgnBox(e, &box), NULLREGION);
        EXPECT_EQ(box, RECT{});
        EXPECT_TRUE(Rects(e).empty());
    }
}

TEST_F(WinRegionsTest, CombineAnswersTheKindOfTheResult) {
    struct Case {
        const char* name;
        RECT a, b;
        int mode;
        int kind;
        RECT box;
        size_t rects;
    };
    // The rectangle count follows from cutting the result into horizontal bands. The first case
    // has x 0-10 for y 0-5, x 0-15 for y 5-10 and x 5-15 for y 10-15, so 3. The hole leaves a full
    // band above, two pieces beside it and a full band below, so 4. A result of one rectangle is
    // SIMPLEREGION, of more COMPLEXREGION, of none NULLREGION.
    const Case cases[] = {
        {"or of overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, 3},
        {"or of side by side", {0, 0, 10, 10}, {10, 0, 20, 10}, RGN_OR, SIMPLEREGION, {0, 0, 20, 10}, 1},
        {"and of overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, 1},
        {"and of disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, RGN_AND, NULLREGION, {0, 0, 0, 0}, 0},
        {"diff with a hole", {0, 0, 30, 30}, {10, 10, 20, 20}, RGN_DIFF, COMPLEXREGION, {0, 0, 30, 30}, 4},
        {"diff of everything", {10, 10, 20, 20}, {0, 0, 30, 30}, RGN_DIFF, NULLREGION, {0, 0, 0, 0}, 0},
        {"xor of overlapping", {0, 0, 10, 10}, {5, 0, 15, 10}, RGN_XOR, COMPLEXREGION, {0, 0, 15, 10}, 2},
        {"copy ignores the second", {1, 2, 3, 4}, {50, 50, 60, 60}, RGN_COPY, SIMPLEREGION, {1, 2, 3, 4}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Regions r;
        HRGN a = r.Keep(CreateRectRgnIndirect(&c.a));
        HRGN b = r.Keep(CreateRectRgnIndirect(&c.b));
        // CombineRgn writes into a region that already exists, so an empty one is made to receive
        // the result.
        HRGN dst = r.Empty();
        EXPECT_EQ(CombineRgn(dst, a, b, c.mode), c.kind);
        EXPECT_EQ(Box(dst), c.box);
        EXPECT_EQ(Rects(dst).size(), c.rects);
    }
}

TEST_F(WinRegionsTest, TheDestinationMayBeASource) {
    Regions r;
    HRGN a = r.Rect(0, 0, 10, 10);
    HRGN b = r.Rect(20, 0, 30, 10);
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(Rects(a), (std::vector<RECT>{{0, 0, 10, 10}, {20, 0, 30, 10}}));
    // By now a holds both squares, so a minus b leaves only the left one. Clearing b before
    // reading it would subtract nothing and give two rectangles, a COMPLEXREGION.
    EXPECT_EQ(CombineRgn(b, a, b, RGN_DIFF), SIMPLEREGION);
    EXPECT_EQ(Box(b), (RECT{0, 0, 10, 10}));
}

TEST_F(WinRegionsTest, UnknownHandlesAndModesAreErrorsThatLeaveTheDestination) {
    Regions r;
    HRGN a = r.Rect(0, 0, 10, 10);
    // Made outside the Regions helper because it is deleted at once; from here on it serves as a
    // stale handle.
    HRGN gone = CreateRectRgn(0, 0, 5, 5);
    ASSERT_TRUE(DeleteObject(gone));
    SetLastError(0);
    EXPECT_EQ(CombineRgn(a, a, gone, RGN_OR), ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CombineRgn(nullptr, a, a, RGN_OR), ERROR);
    // Clears the handle error left by the calls above, so the next check sees the code set for the
    // bad mode.
    SetLastError(0);
    EXPECT_EQ(CombineRgn(a, a, a, 9), ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The failed calls that named a as destination have left its pixels as they were.
    EXPECT_EQ(Box(a), (RECT{0, 0, 10, 10}));
    // Copy does not read the second source, so it need not exist.
    HRGN dst = r.Empty();
    EXPECT_EQ(CombineRgn(dst, a, nullptr, RGN_COPY), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(GetRgnBox(gone, &box), ERROR);
    EXPECT_EQ(OffsetRgn(gone, 1, 1), ERROR);
    EXPECT_FALSE(EqualRgn(a, gone));
}

TEST_F(WinRegionsTest, DeletingAnUnknownHandleAnswersFalseWithError6) {
    HRGN a = CreateRectRgn(0, 0, 1, 1);
    EXPECT_TRUE(DeleteObject(a));
    // A handle already deleted, a null one, and a value that no creation call returned here all
    // get the same answer.
    for (HGDIOBJ handle : {static_cast<HGDIOBJ>(a), static_cast<HGDIOBJ>(nullptr), reinterpret_cast<HGDIOBJ>(0x1234)}) {
        // Reset on each pass; otherwise the error of the previous handle would satisfy the check
        // for this one.
        SetLastError(0);
        EXPECT_FALSE(DeleteObject(handle));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

TEST_F(WinRegionsTest, HandlesAreNotReused) {
    HRGN a = CreateRectRgn(0, 0, 1, 1);
    DeleteObject(a);
    // Created right after the deletion, with the same shape, when a table that recycled its slots
    // would be most likely to hand out the old value again.
    HRGN b = CreateRectRgn(0, 0, 1, 1);
    EXPECT_NE(a, b);
    EXPECT_FALSE(DeleteObject(a));  // the stale handle does not delete the new region
    EXPECT_TRUE(DeleteObject(b));
}

TEST_F(WinRegionsTest, LiveRegionCountFollowsCreationAndDeletion) {
    int start = qvh::test::LiveRegionCount();
    HRGN a = CreateRectRgn(0, 0, 1, 1);
    // An empty region takes a place in the table like any other, so the count rises by two.
    HRGN b = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(qvh::test::LiveRegionCount(), start + 2);
    CombineRgn(a, a, b, RGN_OR);  // combining makes nothing new
    EXPECT_EQ(qvh::test::LiveRegionCount(), start + 2);
    DeleteObject(a);
    DeleteObject(b);
    EXPECT_EQ(qvh::test::LiveRegionCount(), start);
}

TEST_F(WinRegionsTest, OffsetMovesThePixels) {
    Regions r;
    HRGN a = r.Rect(0, 0, 10, 10);
    HRGN b = r.Rect(20, 0, 30, 10);
    CombineRgn(a, a, b, RGN_OR);
    // Each rectangle moves by the same amounts: {20, 0, 30, 10} shifted by -5 and 7 becomes {15,
    // 7, 25, 17}. The answer is the kind of the region, as with CombineRgn.
    EXPECT_EQ(OffsetRgn(a, -5, 7), COMPLEXREGION);
    EXPECT_EQ(Rects(a), (std::vector<RECT>{{-5, 7, 5, 17}, {15, 7, 25, 17}}));
    HRGN e = r.Empty();
    // An empty region has no pixels to move, so its box stays at zero instead of going to 100,
    // 100.
    EXPECT_EQ(OffsetRgn(e, 100, 100), NULLREGION);
    EXPECT_EQ(Box(e), RECT{});
}

TEST_F(WinRegionsTest, EqualityComparesPixelsAndEveryEmptyRegionIsEqual) {
    Regions r;
    HRGN whole = r.Rect(0, 0, 20, 10);
    HRGN halves = r.Rect(0, 0, 10, 10);
    // The two halves share the edge x = 10 and together cover the same pixels as whole, though
    // they were built in two steps.
    CombineRgn(halves, halves, r.Rect(10, 0, 20, 10), RGN_OR);
    EXPECT_TRUE(EqualRgn(whole, halves));
    EXPECT_FALSE(EqualRgn(whole, r.Rect(0, 0, 20, 11)));
    // Empty regions left in different places by different operations.
    HRGN e1 = r.Empty();
    HRGN e2 = r.Rect(50, 50, 60, 60);
    // The two squares are disjoint, so the intersection empties e2; below, e3 is emptied by
    // subtracting it from itself.
    CombineRgn(e2, e2, r.Rect(0, 0, 1, 1), RGN_AND);
    HRGN e3 = r.Rect(5, 5, 6, 6);
    CombineRgn(e3, e3, e3, RGN_DIFF);
    EXPECT_TRUE(EqualRgn(e1, e2));
    EXPECT_TRUE(EqualRgn(e2, e3));
    EXPECT_FALSE(EqualRgn(e1, whole));
}

TEST_F(WinRegionsTest, PointsInRegionsExcludeTheRightAndBottomEdges) {
    Regions r;
    HRGN a = r.Rect(0, 0, 10, 10);
    EXPECT_TRUE(PtInRegion(a, 0, 0));
    EXPECT_TRUE(PtInRegion(a, 9, 9));
    EXPECT_FALSE(PtInRegion(a, 10, 5));
    EXPECT_FALSE(PtInRegion(a, 5, 10));
}

TEST_F(WinRegionsTest, RegionDataListsTheRectanglesBehindAHeader) {
    Regions r;
    HRGN a = r.Rect(0, 0, 10, 10);
    CombineRgn(a, a, r.Rect(0, 20, 10, 30), RGN_OR);
    // With no buffer the call answers the number of bytes needed. The two squares are apart (y 10
    // to 20 is free), so that is the header plus two rectangles.
    DWORD needed = GetRegionData(a, 0, nullptr);
    EXPECT_EQ(needed, sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
    // One byte short is already too small: the call answers 0 and sets the error instead of
    // writing part of the list.
    std::vector<char> small(needed - 1);
    SetLastError(0);
    EXPECT_EQ(GetRegionData(a, needed - 1, reinterpret_cast<RGNDATA*>(small.data())), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<char> buffer(needed);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    EXPECT_EQ(GetRegionData(a, needed, data), needed);
    EXPECT_EQ(data->rdh.dwSize, sizeof(RGNDATAHEADER));
    EXPECT_EQ(data->rdh.iType, RDH_RECTANGLES);
    EXPECT_EQ(data->rdh.nCount, 2u);
    EXPECT_EQ(data->rdh.rcBound, (RECT{0, 0, 10, 30}));
    // The rectangles start directly after the header, in Buffer, with the upper one first.
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    EXPECT_EQ(rects[0], (RECT{0, 0, 10, 10}));
    EXPECT_EQ(rects[1], (RECT{0, 20, 10, 30}));
    // Starts with an entry to show that a failed call empties the list, so no old rectangles are
    // mistaken for an answer.
    std::vector<RECT> out{RECT{1, 1, 2, 2}};
    EXPECT_FALSE(GetRegionRectData(nullptr, out));
    EXPECT_TRUE(out.empty());
}

TEST(WinRects, IntersectAndUnionTreatEmptyRectanglesAsAbsent) {
    struct Case {
        RECT a, b, intersection, unionRect;
        BOOL intersects, unites;
    };
    // In the last case the intersection takes the larger left and top (-15, -20) and the smaller
    // right and bottom (-10, -12); the union does the reverse. In the fourth, {50, 50, 40, 60} is
    // empty because its right edge lies left of its left edge: these helpers don't swap edges as
    // CreateRectRgn does.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, TRUE, TRUE},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}, FALSE, TRUE},    // touching edges do not overlap
        {{0, 0, 10, 10}, {50, 50, 50, 60}, {}, {0, 0, 10, 10}, FALSE, TRUE},   // an empty one is left out
        {{7, 7, 7, 7}, {50, 50, 40, 60}, {}, {}, FALSE, FALSE},                // both empty
        {{-20, -20, -10, -10}, {-15, -30, 0, -12}, {-15, -20, -10, -12}, {-20, -30, 0, -10}, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        // Filled with 9s, so the cases that expect a zero rectangle prove that it was written even
        // when the answer is FALSE.
        RECT i{9, 9, 9, 9}, u{9, 9, 9, 9};
        EXPECT_EQ(IntersectRect(&i, &c.a, &c.b), c.intersects);
        EXPECT_EQ(i, c.intersection);
        EXPECT_EQ(UnionRect(&u, &c.a, &c.b), c.unites);
        EXPECT_EQ(u, c.unionRect);
    }
}

TEST(WinRects, SetInflateOffsetAndPointTests) {
    RECT r;
    EXPECT_TRUE(SetRect(&r, 10, 20, 30, 40));
    EXPECT_EQ(r, (RECT{10, 20, 30, 40}));
    // Each side moves outward by the amount given, so a negative one shrinks: left 10 - 2 = 8, top
    // 20 + 3 = 23, right 30 + 2 = 32, bottom 40 - 3 = 37.
    EXPECT_TRUE(InflateRect(&r, 2, -3));
    EXPECT_EQ(r, (RECT{8, 23, 32, 37}));
    EXPECT_TRUE(OffsetRect(&r, -8, 1));
    EXPECT_EQ(r, (RECT{0, 24, 24, 38}));
    EXPECT_TRUE(PtInRect(&r, POINT{0, 24}));
    // x = 24 is the right edge and, below, y = 38 the bottom one; both lie outside, while the top
    // left corner is inside.
    EXPECT_FALSE(PtInRect(&r, POINT{24, 30}));
    EXPECT_FALSE(PtInRect(&r, POINT{10, 38}));
    EXPECT_FALSE(IsRectEmpty(&r));
    EXPECT_TRUE(SetRectEmpty(&r));
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
}

} // namespace

TEST_F(WinRegionsTest, ARegionFromRectanglesIsTheirUnionWhateverTheirOrder) {
    // Overlapping, touching, far apart, unsorted, with empty ones among them.
    const std::vector<RECT> rects = {{20, 0, 30, 10}, {0, 0, 10, 10},  {5, 5, 25, 8},   {100, 100, 100, 120},
                                     {10, 0, 20, 4},  {40, 50, 45, 55}, {30, 30, 20, 40}, {0, 60, 3, 61}};
    Regions r;
    HRGN joined = r.Rect(0, 0, 0, 0);
    // Empty rectangles must be skipped here: CreateRectRgn would swap the edges of {30, 30, 20,
    // 40} and add a 10 by 10 square that the other way of building leaves out.
    for (const RECT& rect : rects)
        if (!IsRectEmpty(&rect)) CombineRgn(joined, joined, r.Rect(rect.left, rect.top, rect.right, rect.bottom), RGN_OR);
    HRGN atOnce = CreateRegionFromRectData(rects.data(), rects.size());
    ASSERT_TRUE(atOnce);
    EXPECT_TRUE(EqualRgn(atOnce, joined));
    // Stricter than EqualRgn: both ways must also cut the area into the same rectangles in the
    // same order.
    EXPECT_EQ(Rects(atOnce), Rects(joined));
    // This handle was not given to the Regions helper, so it is deleted by hand to keep the live
    // count even.
    DeleteObject(atOnce);
    // Nothing, or only empty rectangles: an empty region.
    HRGN none = CreateRegionFromRectData(nullptr, 0);
    ASSERT_TRUE(none);
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(none, &box), NULLREGION);
    DeleteObject(none);
}
