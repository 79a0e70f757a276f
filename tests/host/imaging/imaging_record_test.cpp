// Recording into graphic trees (imaging_record.h): what each kind of leaf
// and group adds to the bounds the players cull with, and the refusal of bad
// input without change.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "imaging/imaging_record.h"
#include "imaging/zeb_procs.h"
#include "imaging_support.h"
#include "runtime/assert.h"

namespace imaging_test {
namespace {

const QVImagingColor kBlack{0, 0, 0, 1};

// A path held with its arrays.
struct Path {
    // Segment codes and their coordinates lie in separate arrays. As the paths below use them, 0
    // starts a figure and 1 adds a line, each taking one x, y pair, and 3 closes the figure and
    // takes none.
    std::vector<uint8_t> ops;
    std::vector<double> coords;
    // The view borrows the vectors' storage, so the Path has to outlive it and stay unmodified.
    // That is why the tests keep each Path in a named local instead of calling View() on a
    // temporary.
    QVImagingPath View() const {
        return {ops.data(), int32_t(ops.size()), coords.data(), int32_t(coords.size())};
    }
};

// Four points for five codes: the closing 3 has no coordinates, so a rectangle carries 8 numbers.
// Sides are given as left, top, right, bottom, the order in which boxes are compared too.
Path Rect(double l, double t, double r, double b) { return {{0, 1, 1, 1, 3}, {l, t, r, t, r, b, l, b}}; }
Path Line(double x0, double y0, double x1, double y1) { return {{0, 1}, {x0, y0, x1, y1}}; }

// Adds to ImagingTest a fresh, empty root group per test and the recording procedures. Groups made
// inside root by clipGroup or greekable are not released by the tests, as root holds them; what
// newGroup returns carries a count the test must give back.
class ImagingRecordTest : public ImagingTest {
protected:
    void SetUp() override {
        // Runs first so that the live object count is taken before root exists. TearDown mirrors
        // this by releasing root before the base class compares the counts; in the other order
        // root would be reported as leaked.
        ImagingTest::SetUp();
        ASSERT_NE(qvh::imaging::Recording(), nullptr);
        ASSERT_NE(getBox, nullptr);
        // The log outlives a single test, so it is emptied here. Tests that expect no report, or
        // exactly one, would otherwise count entries left by an earlier test.
        qvh::AssertionLog::Clear();
        root = rec.newGroup(nullptr);
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override {
        base.release(root);
        ImagingTest::TearDown();
    }
    // What GetBoundingBox answers for a graphic, in its parent's space.
    std::vector<float> Box(TYVObjectPtr graphic) {
        // The fill of -1 differs from an empty group's answer of four zeros, so a call that writes
        // nothing can't pass for an empty box.
        float box[4] = {-1, -1, -1, -1};
        TYVErrorPtr error = getBox(graphic, box);
        EXPECT_EQ(error, nullptr);
        base.errorRelease(error);
        return {box[0], box[1], box[2], box[3]};
    }

    const qvh::imaging::RecordingProcs& rec = *qvh::imaging::Recording();
    ZEBGraphicGetBoundingBoxProc getBox =
        Bind<ZEBGraphicGetBoundingBoxProc>("ZEBGraphicInterface", "GetBoundingBox", "ZEBGraphicGetBoundingBox");
    TYVObjectPtr root = nullptr;
};

// Sides are compared as left, top, right, bottom. The tolerance absorbs the rounding of float
// results against double expectations. The size check guards the indexing below, and its failure
// leaves only this helper, not the calling test.
void ExpectBox(const std::vector<float>& box, const std::vector<double>& expected, double tolerance = 1e-3) {
    ASSERT_EQ(box.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], expected[i], tolerance) << "side " << i;
}

// Each kind of leaf, alone in a group, gives the group its bounds.
TEST_F(ImagingRecordTest, EachLeafKindBoundsWhatItCanPaint) {
    // Maps x to 2x + 10 and y to 2y + 20. The square's (10, 5) corner thus lands on (30, 30),
    // which gives the first case its right and bottom sides.
    const QVImagingMatrix scaled{2, 0, 0, 2, 10, 20};
    const QVImagingMatrix quarterTurn{0, 1, -1, 0, 0, 0};   // (x, y) -> (-y, x)
    const Path square = Rect(0, 0, 10, 5);
    const Path horizontal = Line(0, 0, 10, 0);
    const Path corner = {{0, 1, 1}, {0, 0, 10, 0, 10, 10}};
    // Left, top, right, bottom rather than a position with a size: under `scaled` the right side
    // is 2 * 3 + 10 = 16 and the bottom 2 * 4 + 20 = 28. Read as width and height, the same
    // numbers would end at 18 and 32.
    const double frame[4] = {1, 2, 3, 4};
    const uint32_t pixels[6] = {};
    struct Case {
        const char* name;
        std::function<int32_t(TYVObjectPtr)> record;
        std::vector<double> box;
    };
    // The lambdas capture the paths and matrices above by reference, which holds because the table
    // is used up within this test. Expected boxes are in the space of the group's parent; the
    // groups have no matrix of their own, so only the leaf's matrix moves them.
    const Case cases[] = {
        {"fill: the path's box, mapped",
         [&](TYVObjectPtr g) { auto p = square.View(); return rec.fill(g, &p, &scaled, &kBlack, 0); },
         {10, 20, 30, 30}},
        {"fill under a quarter turn",
         [&](TYVObjectPtr g) { auto p = square.View(); return rec.fill(g, &p, &quarterTurn, &kBlack, 1); },
         {-5, 0, 0, 10}},
        {"stroke: butt caps add nothing along the line, half the width across",
         [&](TYVObjectPtr g) {
             auto p = horizontal.View();
             // Width 4 leaves 2 on each side of the line. The matrix scales the width along with
             // the path, so 2 becomes 4 around y = 20, giving 16 to 24, while x stays at the
             // mapped ends 10 and 30.
             const QVImagingStroke s{4, nullptr, 0, 0};
             return rec.stroke(g, &p, &scaled, &kBlack, &s);
         },
         {10, 16, 30, 24}},
        {"stroke: a miter join reaches past the corner",
         [&](TYVObjectPtr g) {
             auto p = corner.View();
             // Half the width is 1, so the top moves to -1 and the right side to 11 around the
             // corner at (10, 0). The left and bottom sides stay at 0 and 10, where the open path
             // ends without a cap.
             const QVImagingStroke s{2, nullptr, 0, 0};
             return rec.stroke(g, &p, nullptr, &kBlack, &s);
         },
         {0, -1, 11, 10}},
        {"stroke one device pixel wide: the path's box",
         [&](TYVObjectPtr g) {
             auto p = corner.View();
             // Width 0 is accepted, unlike a negative one. It has no extent in the path's units,
             // so the bounds gain no margin.
             const QVImagingStroke s{0, nullptr, 0, 0};
             return rec.stroke(g, &p, nullptr, &kBlack, &s);
         },
         {0, 0, 10, 10}},
        {"hairline: the path's box, even without height",
         [&](TYVObjectPtr g) { auto p = horizontal.View(); return rec.hairline(g, &p, &scaled, &kBlack); },
         {10, 20, 30, 20}},
        {"hairline frame: the rectangle",
         [&](TYVObjectPtr g) { return rec.hairlineFrame(g, frame, &scaled, &kBlack); },
         {12, 24, 16, 28}},
        {"guide: the segment, ends in either order",
         [&](TYVObjectPtr g) { return rec.guide(g, 8, 3, 2, 3, &scaled, &kBlack); },
         {14, 26, 26, 26}},
        {"image: its pixel rectangle",
         [&](TYVObjectPtr g) { return rec.image(g, pixels, 3, 2, 12, &scaled, 0.5); },
         {10, 20, 16, 24}},
    };
    // A fresh group per case keeps the boxes apart; in a shared group each answer would be the
    // union with the cases before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TYVObjectPtr group = rec.newGroup(nullptr);
        ASSERT_EQ(c.record(group), 1);
        EXPECT_EQ(rec.leafCount(group), 1);
        ExpectBox(Box(group), c.box);
        base.release(group);
    }
    // Valid input must be recorded silently. Because the log was cleared in SetUp, one report from
    // any of the cases shows up here.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

TEST_F(ImagingRecordTest, GroupsGatherTheirChildrenUnderTheirMatrices) {
    const QVImagingMatrix shift{1, 0, 0, 1, 100, 0};
    TYVObjectPtr inner = rec.newGroup(&shift);
    const Path aPath = Rect(0, 0, 1, 1);
    const Path bPath = Rect(5, 5, 6, 7);
    auto a = aPath.View(), b = bPath.View();
    ASSERT_EQ(rec.fill(root, &a, nullptr, &kBlack, 0), 1);
    auto append = Bind<ZEBGraphicGroupAppendGraphicProc>("ZEBGraphicGroupInterface", "AppendGraphic",
                                                         "ZEBGraphicGroupAppendGraphic");
    ASSERT_EQ(append(root, inner), nullptr);
    // The test gives back its own count right after appending. `inner` is still used below, which
    // relies on root keeping it alive until TearDown releases root.
    base.release(inner);
    {
        // An empty group answers four zeros, but these must not be treated as a point. Mapped by
        // the shift, that point would be (100, 0) and would stretch root's box to a right side of
        // 100.
        SCOPED_TRACE("an empty child adds nothing");
        ExpectBox(Box(root), {0, 0, 1, 1});
    }
    // Recorded into the child after it was appended: the root grows too.
    ASSERT_EQ(rec.fill(inner, &b, nullptr, &kBlack, 0), 1);
    // The shift of 100 applies to x only, so 5 to 6 becomes 105 to 106. Root's box is then the
    // union of 0 to 1 and 105 to 106 across, and of 0 to 1 and 5 to 7 down.
    ExpectBox(Box(inner), {105, 5, 106, 7});
    ExpectBox(Box(root), {0, 0, 106, 7});
    // The count goes down into nested groups: one leaf sits directly in root and one in `inner`.
    EXPECT_EQ(rec.leafCount(root), 2);
}

TEST_F(ImagingRecordTest, AClipGroupPaintsNoMoreThanItsClip) {
    const QVImagingMatrix doubled{2, 0, 0, 2, 0, 0};
    const Path clipPathPath = Rect(0, 0, 5, 5);
    auto clipPath = clipPathPath.View();   // (0, 0)-(10, 10) in the group's space
    // The new group is already a child of root, so no append follows, and root's box reflects
    // whatever is recorded into it.
    TYVObjectPtr clip = rec.clipGroup(root, &clipPath, &doubled, 1);
    ASSERT_NE(clip, nullptr);
    {
        SCOPED_TRACE("nothing inside yet");
        ExpectBox(Box(clip), {0, 0, 0, 0});
    }
    const Path bigPath = Rect(-20, 4, 30, 6);
    auto big = bigPath.View();
    ASSERT_EQ(rec.fill(clip, &big, nullptr, &kBlack, 0), 1);
    // The fill is cut to the clip: -20 to 30 becomes 0 to 10, and 4 to 6 lies inside already. The
    // doubling matrix belongs to the clip path alone; applied to the contents too, it would have
    // moved the top from 4 to 8.
    ExpectBox(Box(clip), {0, 4, 10, 6});
    ExpectBox(Box(root), {0, 4, 10, 6});
    const Path outsidePath = Rect(50, 50, 60, 60);
    auto outside = outsidePath.View();
    TYVObjectPtr second = rec.clipGroup(root, &clipPath, nullptr, 0);
    ASSERT_EQ(rec.fill(second, &outside, nullptr, &kBlack, 0), 1);
    {
        SCOPED_TRACE("everything clipped away");
        ExpectBox(Box(second), {0, 0, 0, 0});
    }
    // The second clip covers 0 to 5 and its fill starts at 50, so nothing remains. Had its zero
    // box been merged into root, the top would have dropped from 4 to 0.
    ExpectBox(Box(root), {0, 4, 10, 6});
}

TEST_F(ImagingRecordTest, AGreekableGroupHoldsTheTextAndItsBoxes) {
    TYVObjectPtr text = nullptr, greek = nullptr;
    // Both outputs are groups owned by the tree: the test records into them but does not release
    // them.
    ASSERT_EQ(rec.greekable(root, 12, nullptr, &text, &greek), 1);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(greek, nullptr);
    EXPECT_NE(text, greek);
    const Path glyphPath = Rect(0, 0, 4, 10);
    const Path boxPath = Rect(0, 2, 20, 8);
    auto glyph = glyphPath.View(), box = boxPath.View();
    ASSERT_EQ(rec.fill(text, &glyph, nullptr, &kBlack, 0), 1);
    ASSERT_EQ(rec.fill(greek, &box, nullptr, &kBlack, 0), 1);
    {
        // The bounds have to cover both alternatives, as the choice between them isn't known here.
        // The height 0 to 10 comes from the glyph and the width 0 to 20 from the box.
        SCOPED_TRACE("either child may be drawn");
        ExpectBox(Box(root), {0, 0, 20, 10});
    }

    struct Seen {
        std::vector<int32_t> kinds;
        std::vector<TYVObjectPtr> graphics;
    } seen;
    auto iterate = Bind<ZEBGraphicGroupIterateGraphicsProc>("ZEBGraphicGroupInterface", "IterateGraphics",
                                                            "ZEBGraphicGroupIterateGraphics");
    // The callback captures nothing, so that it converts to a plain function pointer; `seen`
    // travels through the context argument instead. Returning 0 lets the walk go on.
    ASSERT_EQ(iterate(root,
                      [](int32_t kind, TYVObjectPtr g, void* c) -> int32_t {
                          static_cast<Seen*>(c)->kinds.push_back(kind);
                          static_cast<Seen*>(c)->graphics.push_back(g);
                          return 0;
                      },
                      &seen),
              nullptr);
    // Kind 1 marks a group and 0 a leaf, and a group is reported before its contents. After the
    // enclosing group come the text group with its fill, then the greek group with its fill.
    EXPECT_EQ(seen.kinds, (std::vector<int32_t>{1, 1, 0, 1, 0}));
    EXPECT_EQ(seen.graphics[1], text);
    EXPECT_EQ(seen.graphics[3], greek);
    EXPECT_EQ(rec.leafCount(root), 2);
}

TEST_F(ImagingRecordTest, FinishFinalisesEverythingUnder) {
    TYVObjectPtr text = nullptr, greek = nullptr;
    const Path clipPathPath = Rect(0, 0, 5, 5);
    auto clipPath = clipPathPath.View();
    TYVObjectPtr clip = rec.clipGroup(root, &clipPath, nullptr, 0);
    // Nesting the greekable group in the clip group puts text and greek several levels below root,
    // so finishing only root's direct children would not be enough.
    ASSERT_EQ(rec.greekable(clip, 10, nullptr, &text, &greek), 1);
    ASSERT_EQ(rec.finish(root), 1);
    auto isFinalized =
        Bind<ZEBGraphicGroupIsFinalizedProc>("ZEBGraphicGroupInterface", "IsFinalized", "ZEBGraphicGroupIsFinalized");
    for (TYVObjectPtr group : {root, clip, text, greek}) EXPECT_EQ(isFinalized(group), 1);
    const Path pPath = Rect(0, 0, 1, 1);
    auto p = pPath.View();
    // A finalised group refuses new leaves with 0 and one report, and the leaf count below stays
    // 0.
    EXPECT_EQ(rec.fill(text, &p, nullptr, &kBlack, 0), 0);
    EXPECT_EQ(qvh::AssertionLog::Count("finalised"), 1);
    EXPECT_EQ(rec.leafCount(root), 0);
}

// Every function refuses bad input, reports it and changes nothing.
TEST_F(ImagingRecordTest, BadInputIsReportedAndRefusedWithoutChange) {
    const Path good = Rect(0, 0, 1, 1);
    // Two codes that take a point each need 4 numbers; only 3 are there.
    const Path shortCoords{{0, 1}, {0, 0, 1}};
    const Path unknownOp{{0, 7}, {0, 0}};
    const Path nonFinite{{0, 1}, {0, 0, NAN, 1}};
    const QVImagingMatrix nanMatrix{1, 0, 0, 1, INFINITY, 0};
    const QVImagingColor nanColor{NAN, 0, 0, 1};
    const QVImagingStroke negative{-1, nullptr, 0, 0};
    // The first entry is valid, so checking only the start of the array would let this pattern
    // through.
    const double badDash[2] = {2, -1};
    const QVImagingStroke negativeDash{1, badDash, 2, 0};
    const QVImagingStroke nilDashes{1, nullptr, 2, 0};
    const uint32_t pixels[4] = {};
    const double nanRect[4] = {0, 0, NAN, 1};
    TYVObjectPtr finished = rec.newGroup(nullptr);
    rec.finish(finished);
    TYVObjectPtr dictionary = nullptr;
    // A dictionary is a real library object but not a group. It shows that recording checks the
    // object's class and not merely that the pointer is set.
    auto newDictionary =
        Bind<TYVErrorPtr (*)(TYVObjectPtr*)>("ZEBNewDictionaryInterface", "NewDictionary", "ZEBNewDictionaryProc");
    ASSERT_EQ(newDictionary(&dictionary), nullptr);

    // These two helpers fix the arguments a case doesn't vary, so that a refusal can be traced to
    // the single bad one.
    auto fill = [&](TYVObjectPtr g, const Path& p, const QVImagingMatrix* m, const QVImagingColor* c) {
        auto view = p.View();
        return rec.fill(g, &view, m, c, 0);
    };
    auto stroke = [&](const QVImagingStroke* s) {
        auto view = good.View();
        return rec.stroke(root, &view, nullptr, &kBlack, s);
    };
    struct Case {
        const char* name;
        std::function<int32_t()> call;
    };
    const Case cases[] = {
        {"nil group", [&] { return fill(nullptr, good, nullptr, &kBlack); }},
        {"not a group", [&] { return fill(dictionary, good, nullptr, &kBlack); }},
        {"finalised group", [&] { return fill(finished, good, nullptr, &kBlack); }},
        {"too few coordinates", [&] { return fill(root, shortCoords, nullptr, &kBlack); }},
        {"unknown segment", [&] { return fill(root, unknownOp, nullptr, &kBlack); }},
        {"non-finite coordinate", [&] { return fill(root, nonFinite, nullptr, &kBlack); }},
        {"non-finite matrix", [&] { return fill(root, good, &nanMatrix, &kBlack); }},
        {"non-finite colour", [&] { return fill(root, good, nullptr, &nanColor); }},
        {"nil colour", [&] { return fill(root, good, nullptr, nullptr); }},
        {"nil path", [&] { return rec.fill(root, nullptr, nullptr, &kBlack, 0); }},
        {"negative width", [&] { return stroke(&negative); }},
        {"negative dash", [&] { return stroke(&negativeDash); }},
        {"nil dashes with a count", [&] { return stroke(&nilDashes); }},
        {"nil stroke", [&] { return stroke(nullptr); }},
        {"image rows too short", [&] { return rec.image(root, pixels, 2, 2, 4, nullptr, 1); }},
        {"image without pixels", [&] { return rec.image(root, nullptr, 2, 2, 8, nullptr, 1); }},
        {"empty image", [&] { return rec.image(root, pixels, 0, 2, 8, nullptr, 1); }},
        {"image alpha", [&] { return rec.image(root, pixels, 2, 2, 8, nullptr, NAN); }},
        {"frame rectangle", [&] { return rec.hairlineFrame(root, nanRect, nullptr, &kBlack); }},
        {"nil frame rectangle", [&] { return rec.hairlineFrame(root, nullptr, nullptr, &kBlack); }},
        {"guide end", [&] { return rec.guide(root, 0, 0, INFINITY, 0, nullptr, &kBlack); }},
        {"hairline matrix",
         [&] {
             auto view = good.View();
             return rec.hairline(root, &view, &nanMatrix, &kBlack);
         }},
        {"clip group path",
         [&] {
             auto view = unknownOp.View();
             // A returned group counts as 1 and nil as 0, which lets pointer results share the
             // check for 0 with the other calls.
             return rec.clipGroup(root, &view, nullptr, 0) ? 1 : 0;
         }},
        {"clip group in a finalised group",
         [&] {
             auto view = good.View();
             return rec.clipGroup(finished, &view, nullptr, 0) ? 1 : 0;
         }},
        {"greekable size",
         [&] {
             TYVObjectPtr t = nullptr, g = nullptr;
             return rec.greekable(root, NAN, nullptr, &t, &g);
         }},
        {"greekable outputs", [&] { return rec.greekable(root, 10, nullptr, nullptr, nullptr); }},
        {"new group matrix", [&] { return rec.newGroup(&nanMatrix) ? 1 : 0; }},
        {"finish nil", [&] { return rec.finish(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each call so that a report has to come from this case. The checks in the
        // loop don't end the test, so one failure leaves the remaining cases running.
        qvh::AssertionLog::Clear();
        EXPECT_EQ(c.call(), 0);
        EXPECT_GE(qvh::AssertionLog::Size(), 1u) << "reported";
    }
    // Checked once after all cases: a single leaf or clip group left behind by a refused call
    // could show in root's count or bounds.
    EXPECT_EQ(rec.leafCount(root), 0);
    ExpectBox(Box(root), {0, 0, 0, 0});
    base.release(finished);
    base.release(dictionary);
}

} // namespace
} // namespace imaging_test
