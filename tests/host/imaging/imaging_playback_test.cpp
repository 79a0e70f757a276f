// The library's images, ports and render options, and the playback of
// recorded graphics: what a drawing port plays into an image is, byte for
// byte, what the host's raster port draws directly for the same drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/past_sides.h"
#include "imaging/imaging_host.h"
#include "imaging_playback_support.h"
#include "imaging_support.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

using namespace playback_test;

// Fixture for comparing recorded playback with direct drawing. Play records a list of ops and
// plays it through a drawing port onto a Canvas; ExpectSamePixels draws the same list with Direct
// as well and compares the two canvases. SetUp stores the number of live library objects and
// TearDown expects the same number again, so a test has to give back each count it takes.
class ImagingPlaybackTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs and
        // then compares against an fLive of 0.
        ASSERT_NE(GRUser::Instance()->GetAddrProc(), nullptr) << "the imaging library did not load";
        ASSERT_NE(qvh::imaging::Recording(), nullptr);
        // Taken after the library is loaded and the base class is set up, so objects that those
        // steps keep alive belong to the baseline and are not reported as leaks.
        fLive = qvh::test::ImagingLiveObjectCount();
    }
    void TearDown() override {
        // The locals of the test body are already destroyed when this runs, so what remains are
        // counts the body took by hand. An ASSERT that ends a test early also skips its releases,
        // so a leak reported next to another failure may only follow from it.
        EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), fLive) << "library objects leaked";
        HostTest::TearDown();
    }

    // The scene drawn directly, and recorded and played back (into one area
    // or the given bands), on canvases of the same size: the same pixels,
    // byte for byte (images too: both go through the host's one sampler).
    void ExpectSamePixels(const std::vector<Op>& ops, const Drawing& drawing, std::vector<int> bandHeights = {},
                          const std::string& what = "") {
        // The scenes are laid out for 110 by 90 units. At scale 2 only the part up to (55, 45)
        // fits, so the larger scales also test drawing that runs off the canvas.
        Canvas direct(110, 90), played(110, 90);
        {
            // A failed ASSERT returns from this helper only; the loops that call it go on with
            // their next case.
            Direct port(direct, drawing);
            ASSERT_TRUE(port.Ok());
            port.Draw(ops);
        }
        Play(ops, drawing, bandHeights, played);
        // Two empty canvases would compare equal, so the direct drawing has to paint something. A
        // scene used with this helper must therefore leave a mark at each scale it is drawn at.
        EXPECT_GT(direct.Painted(), 0u) << what;
        EXPECT_EQ(FirstDifference(played, direct), "none")
            << what << " at scale " << drawing.scale << ", greeking size " << drawing.greekSize;
    }

    // Recorded and played back into `canvas`, as one area or in bands.
    void Play(const std::vector<Op>& ops, const Drawing& drawing, std::vector<int> bandHeights, Canvas& canvas) {
        // The caller owns the recorded root, and one recording serves all the bands below. It is
        // released only after the target is gone.
        TYVObjectPtr root = Recorder().Record(ops);
        ASSERT_NE(root, nullptr);
        {
            // One target takes the bands in turn, so each band adds to the pixels the earlier ones
            // left.
            Target target(canvas);
            ASSERT_TRUE(target.Ok());
            // Without heights the canvas is one area. Given heights are followed by a band for the
            // remaining rows: {45} on 90 rows gives 0 to 45 and 45 to 90. The answer 1 means the
            // area meets the image and is to be drawn.
            for (const auto& band : Bands(canvas, bandHeights))
                EXPECT_EQ(PlayInto(target.Raster(), root, drawing, band.data()), 1);
        }
        p.release(root);
    }

    // The device boxes (with what the filters reach) of the images drawn under other
    // matrices than whole-pixel moves.

    static std::string FirstDifference(const Canvas& a, const Canvas& b) {
        // Scans row by row, so the pixel reported is the topmost one and the leftmost in its row.
        // Both loops run to the size of a, so the canvases must be equally large.
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.At(x, y) != b.At(x, y)) {
                    // The longest text is two 11-character integers, two 8-digit values and 17
                    // fixed characters, 55 in all, so 96 bytes hold it with its terminator.
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d): %08x, directly %08x", x, y, a.At(x, y), b.At(x, y));
                    return text;
                }
        return "none";
    }

    const Procs& p = Procs::Get();
    int64_t fLive = 0;
};

// Leaves kind at the default of Op, so that default has to stay a fill. The matrix keeps its
// default too; scenes that need another one set it on the finished op.
Op FillOf(Path path, Color color, bool evenOdd = false) {
    Op op;
    op.path = std::move(path);
    op.color = color;
    op.evenOdd = evenOdd;
    return op;
}

// Starts from FillOf and then changes the kind, so what FillOf sets for colour and path holds for
// strokes too.
Op StrokeOf(Path path, Color color, double width, std::vector<double> dashes = {}, double phase = 0) {
    Op op = FillOf(std::move(path), color);
    op.kind = Op::kStroke;
    op.width = width;
    op.dashes = std::move(dashes);
    op.phase = phase;
    return op;
}

// Two matrices take part: imageToUser lays the image out in user space and the op's matrix then
// places that. Keeping them apart lets a scene put a rotation or scale in either one. The pixels
// are shared, so several ops can draw one image.
Op ImageOf(std::shared_ptr<TestImage> image, ZQMatrix userMatrix, ZQMatrix imageToUser, double alpha) {
    Op op;
    op.kind = Op::kImage;
    op.image = std::move(image);
    op.matrix = userMatrix;
    op.imageToUser = imageToUser;
    op.alpha = alpha;
    return op;
}

// Turns and scales about the origin, then moves the origin to (tx, ty). Rotation(30, 1.5, 10, 0)
// gives about {1.299, 0.75, -0.75, 1.299, 10, 0}, so the point (1, 0) goes to (11.299, 0.75).
ZQMatrix Rotation(double degrees, double scale, double tx, double ty) {
    const double r = degrees * M_PI / 180;
    return {scale * std::cos(r), scale * std::sin(r), -scale * std::sin(r), scale * std::cos(r), tx, ty};
}

struct SceneCase {
    const char* name;
    std::vector<Op> ops;
};

// Builds the scenes anew on each call. The names end up in the failure messages, which is how a
// failing scene is told from the others.
std::vector<SceneCase> Scenes() {
    std::vector<SceneCase> scenes;
    // A ring (outer and inner subpath the same way round) and a star: the
    // fill rule decides what is inside.
    Path ring;
    // Rect takes two corners, not a corner and a size: this is the square from (20, 20) to (40,
    // 40), wholly inside the curve. The winding rule counts it twice and fills it; the even-odd
    // rule leaves it as a hole.
    ring.Move(10, 10).Curve(40, 0, 60, 20, 55, 50).Line(12, 48).Close().Rect(20, 20, 40, 40);
    Path star;
    star.Move(70, 5).Line(90, 60).Line(50, 22).Line(100, 22).Line(60, 60).Close();
    scenes.push_back({"fills",
                      {FillOf(ring, {0.8, 0.1, 0.2, 1}), FillOf(star, {0.1, 0.3, 0.9, 0.6}),
                       FillOf(ring, {0.1, 0.7, 0.2, 0.5}, true), FillOf(star, {0.9, 0.8, 0.1, 1}, true)}});
    // The matrices are set by index, so an op inserted further up would shift them onto the wrong
    // shapes. These two are the even-odd copies, moved so that they do not just cover the first
    // pair.
    scenes.back().ops[2].matrix = ZQMatrix{1, 0, 0, 1, 45, 35};
    // The star spans x 50 to 100 and y 5 to 60, so this puts it at x 27.25 to 52.25 and y 58 to
    // 85.5. Edges between whole pixels test partial coverage.
    scenes.back().ops[3].matrix = ZQMatrix{0.5, 0, 0, 0.5, 2.25, 55.5};

    Path zigzag;
    zigzag.Move(5, 10).Line(30, 40).Line(55, 8).Line(80, 45).Line(104, 12);
    Path arc;
    arc.Move(8, 80).Curve(30, 50, 70, 95, 100, 60);
    // Covers a line thinner than a pixel, a wide dashed one, uneven dashes, and width 0 both
    // dashed and on a closed rectangle. With dashes {7, 3} and phase 2 the first dash has 5 units
    // left, then come a gap of 3 and a full dash of 7.
    scenes.push_back({"strokes",
                      {StrokeOf(zigzag, {0, 0, 0, 1}, 0.5), StrokeOf(zigzag, {0.9, 0.3, 0, 0.7}, 4.25, {7, 3}, 2),
                       StrokeOf(arc, {0.2, 0.4, 0.9, 1}, 2, {1, 2, 5, 2}), StrokeOf(arc, {0, 0.5, 0, 1}, 0, {4, 2}),
                       StrokeOf(Path().Rect(15.5, 55.25, 45.75, 70), {0.5, 0, 0.5, 1}, 0)}});
    // Moves the dashed line of width 0 away from the wider stroke along the same arc, which would
    // otherwise lie under it.
    scenes.back().ops[3].matrix = ZQMatrix{1, 0, 0, 1, 0, -12};

    auto image = std::make_shared<TestImage>(20, 14);
    // The first matrix enlarges the 20 by 14 image to 50 by 35. The next two rotate it, once
    // through imageToUser and once through the op's matrix. The last two are plain moves, to
    // (70.3, 55.6) and to (84, 70); the latter is on whole pixels at scale 1 but not at 1.25,
    // where 70 becomes 87.5.
    scenes.push_back({"images",
                      {ImageOf(image, ZQMatrix{}, ZQMatrix{2.5, 0, 0, 2.5, 3, 4}, 1),
                       ImageOf(image, ZQMatrix{1, 0, 0, 1, 60, 5}, Rotation(30, 1.5, 10, 0), 0.5),
                       ImageOf(image, Rotation(-20, 1, 20, 50), ZQMatrix{0.6, 0, 0, 0.6, 0, 0}, 0.9),
                       ImageOf(image, ZQMatrix{1, 0, 0, 1, 70.3, 55.6}, ZQMatrix{1, 0, 0, 1, 0, 0}, 1),
                       ImageOf(image, ZQMatrix{1, 0, 0, 1, 84, 70}, ZQMatrix{1, 0, 0, 1, 0, 0}, 0.7)}});

    Op outer;
    outer.kind = Op::kClip;
    outer.path.Move(10, 10).Curve(40, -5, 90, 15, 100, 50).Line(60, 85).Line(5, 70).Close();
    Op inner;
    inner.kind = Op::kClip;
    inner.path.Rect(20.5, 15.25, 75.75, 60.5);
    // The inner clip is a rotated rectangle, so its edges run across the pixel grid and cut
    // through the curved outer clip.
    inner.matrix = Rotation(12, 1, 8, -3);
    inner.children = {FillOf(Path().Rect(0, 0, 110, 90), {0.9, 0.5, 0.1, 0.8}),
                      StrokeOf(zigzag, {0, 0, 0.4, 1}, 3)};
    // The inner clip is copied into the list here, so its path, matrix and children must be
    // complete before this line. The translucent fills around it make a change in drawing order
    // visible.
    outer.children = {FillOf(Path().Rect(0, 0, 110, 90), {0.2, 0.2, 0.7, 0.4}), inner,
                      FillOf(star, {0.3, 0.8, 0.3, 1})};
    // The red rectangle comes after the clip, and its corner at (105, 88) lies outside the outer
    // path. A clip that stayed in force after its children would cut it off.
    scenes.push_back({"nested clips", {outer, FillOf(Path().Rect(80, 70, 105, 88), {1, 0, 0, 1})}});

    Op hairline;
    hairline.kind = Op::kHairline;
    hairline.path = zigzag;
    hairline.matrix = ZQMatrix{1, 0, 0, 1, 0, 0.3};
    Op frame;
    frame.kind = Op::kFrame;
    // The sides are left, top, right and bottom, and at scale 1 none of them is on a pixel edge.
    // Playback and direct drawing have to settle on the same pixels for them.
    frame.rect[0] = 3.2, frame.rect[1] = 4.4, frame.rect[2] = 70.1, frame.rect[3] = 60.6;
    Op rotatedFrame = frame;
    rotatedFrame.matrix = Rotation(15, 1, 40, 20);
    rotatedFrame.rect[0] = 0, rotatedFrame.rect[1] = 0, rotatedFrame.rect[2] = 40, rotatedFrame.rect[3] = 30;
    Op across;
    across.kind = Op::kGuide;
    // The line holds two end points, x before y. This one runs level at 41.3 and the next stands
    // upright at 66.66, both between pixel edges at scale 1.
    across.line[0] = 0, across.line[1] = 41.3, across.line[2] = 110, across.line[3] = 41.3;
    across.color = {0.29, 0.62, 0.98, 1};
    Op down = across;
    down.line[0] = 66.66, down.line[1] = 0, down.line[2] = 66.66, down.line[3] = 90;
    Op slanted = across;
    slanted.line[0] = 10, slanted.line[1] = 85, slanted.line[2] = 100, slanted.line[3] = 70;
    // Tilted by its matrix, while the slanted guide is tilted by its own end points; the two ways
    // of leaving the axes are tested apart.
    Op rotatedGuide = across;
    rotatedGuide.matrix = Rotation(5, 1, 0, 0);
    scenes.push_back({"hairlines, frames and guides", {hairline, frame, rotatedFrame, across, down, slanted, rotatedGuide}});

    scenes.push_back({"everything", EverythingScene()});
    return scenes;
}

TEST_F(ImagingPlaybackTest, PlaybackGivesTheDirectDrawingsPixels) {
    // The temporary list lives as long as the loop, so the scenes are built once. Six scenes at
    // four scales and two greeking sizes make 48 comparisons.
    for (const SceneCase& scene : Scenes())
        for (double scale : {1.0, 1.25, 1.5, 2.0})
            for (int32_t greekSize : {0, 12}) {
                Drawing drawing;
                drawing.scale = scale;
                drawing.greekSize = greekSize;
                ExpectSamePixels(scene.ops, drawing, {}, scene.name);
            }
}

TEST_F(ImagingPlaybackTest, GreekingDrawsTheBoxesInTheGreekingColourBelowTheSize) {
    // Text 9 units high: greeked at scales where it is under 12 device pixels.
    std::vector<Op> ops = EverythingScene();
    Drawing drawing;
    // The text is 9, 11.25, 13.5 and 18 device pixels high at the four scales, so with a size of
    // 12 the first two are greeked and the last two are drawn as text.
    drawing.greekSize = 12;
    drawing.greekColor = {0.1, 0.7, 0.3, 1};
    for (double scale : {1.0, 1.25, 1.5, 2.0}) {
        drawing.scale = scale;
        ExpectSamePixels(ops, drawing, {}, "greeking");
    }
    // The boxes are in the greeking colour, not the colour they were recorded in.
    Canvas played(110, 90);
    TYVObjectPtr root = Recorder().Record(ops);
    {
        Target target(played);
        const int32_t area[4] = {0, 0, 110, 90};
        // The loop leaves the scale at 2, where the text is 18 pixels high and not greeked. It has
        // to go back to 1 for boxes to appear.
        drawing.scale = 1;
        ASSERT_EQ(PlayInto(target.Raster(), root, drawing, area), 1);
    }
    p.release(root);
    // This pixel lies inside a greeked box of the scene, so moving the text in EverythingScene
    // means choosing another point here.
    const uint32_t box = played.At(20, 57);
    EXPECT_EQ(box >> 24, 0xFFu);
    // Pixels hold alpha, red, green and blue from the top byte down. The greeking colour is about
    // 26, 179 and 77 in red, green and blue, so green must be the largest; comparing the order
    // leaves room for rounding.
    EXPECT_GT((box >> 8) & 0xFF, (box >> 16) & 0xFF) << std::hex << box;
    EXPECT_GT((box >> 8) & 0xFF, box & 0xFF) << std::hex << box;
}

TEST_F(ImagingPlaybackTest, BandsGiveThePixelsOfOneWholeArea) {
    const std::vector<Op> ops = EverythingScene();
    // Each list leaves out the last band, which takes the remaining rows: 7 + 13 + 1 + 20 + 9 is
    // 50 and leaves 40, eight times 11 leaves 2, and 89 leaves 1. Bands of a single row are there
    // on purpose, in the middle and at the end.
    const std::vector<std::vector<int>> splits = {{45}, {7, 13, 1, 20, 9}, {11, 11, 11, 11, 11, 11, 11, 11}, {89}};
    for (double scale : {1.0, 1.25, 1.5, 2.0})
        for (int32_t greekSize : {0, 12}) {
            Drawing drawing;
            drawing.scale = scale;
            drawing.greekSize = greekSize;
            Canvas whole(110, 90);
            Play(ops, drawing, {}, whole);
            // Without this check, bands that paint nothing would match a whole area that paints
            // nothing.
            ASSERT_GT(whole.Painted(), 0u);
            for (const auto& split : splits) {
                Canvas banded(110, 90);
                Play(ops, drawing, split, banded);
                EXPECT_EQ(banded.pixels, whole.pixels) << "scale " << scale << ", " << split.size() + 1 << " bands, "
                                                       << FirstDifference(banded, whole);
            }
        }
}

// Strips and tiles narrower than the image (as after a sideways scroll) give
// the pixels of one whole area too, and leave the pixels beside them alone.
TEST_F(ImagingPlaybackTest, StripsAndTilesGiveThePixelsOfOneWholeArea) {
    const std::vector<Op> ops = EverythingScene();
    // Areas are left, top, right and bottom, with right and bottom outside the area, so neighbours
    // share an edge value without overlapping. The third layout plays a strip one pixel wide
    // before the areas on either side of it.
    const std::vector<std::vector<std::array<int32_t, 4>>> layouts = {
        {{0, 0, 37, 90}, {37, 0, 71, 90}, {71, 0, 110, 90}},
        {{0, 0, 55, 45}, {55, 0, 110, 45}, {0, 45, 55, 90}, {55, 45, 110, 90}},
        {{13, 0, 14, 90}, {0, 0, 13, 90}, {14, 0, 110, 90}},
    };
    for (double scale : {1.0, 1.25, 1.5, 2.0}) {
        Drawing drawing;
        drawing.scale = scale;
        Canvas whole(110, 90);
        Play(ops, drawing, {}, whole);
        // One recording is played for each piece of each layout, so playing it must not change it.
        TYVObjectPtr root = Recorder().Record(ops);
        for (const auto& layout : layouts) {
            Canvas pieces(110, 90);
            Target target(pieces);
            for (const auto& area : layout) {
                EXPECT_EQ(PlayInto(target.Raster(), root, drawing, area.data()), 1);
                // Nothing outside the areas drawn so far has changed.
                for (int y = 0; y < pieces.height; ++y)
                    for (int x = 0; x < pieces.width; ++x) {
                        bool drawn = false;
                        for (const auto& a : layout) {
                            if (x >= a[0] && x < a[2] && y >= a[1] && y < a[3]) drawn = true;
                            // Stops after the area just played, so areas still to come do not
                            // count as drawn. Comparing addresses works because both loops bind
                            // references to elements of the same layout; with copies the test
                            // would not match and later areas would be let through.
                            if (&a == &area) break;
                        }
                        // Relies on a new canvas being all zero: a pixel outside the areas played
                        // so far that is not zero was painted by mistake.
                        if (!drawn && pieces.At(x, y) != 0) {
                            ADD_FAILURE() << "(" << x << ", " << y << ") drawn outside the areas";
                            // Ends the outer loop together with the break, so a stray area gives
                            // one failure and not one for each pixel.
                            y = pieces.height;
                            break;
                        }
                    }
            }
            EXPECT_EQ(pieces.pixels, whole.pixels) << "scale " << scale << ", " << layout.size() << " pieces, "
                                                   << FirstDifference(pieces, whole);
        }
        p.release(root);
    }
}

// Paths thousands of pixels wider than a strip that crosses them are painted
// past the strip's sides through bands of a few rows at a time (a wide path,
// few rows a band), one after another and each over what the one before left
// in the band's pixels: the strip still gets, byte for byte, the pixels of
// an area wide enough to hold every path whole (where nothing is painted
// past a side).
TEST_F(ImagingPlaybackTest, StripsAcrossPathsFarWiderThanThemGiveTheWholeAreasPixels) {
    Path wave;
    wave.Move(20, 30).Curve(2000, -10, 4000, 70, 6180, 12).Line(6150, 38).Curve(3000, 10, 1500, 60, 40, 36).Close();
    Path arc;
    arc.Move(10, 5).Curve(2500, 60, 3800, -20, 6190, 35);
    Path narrow;
    // Lies between x 2950 and 3150, so it meets the three strips from 3000 to 3061 and misses
    // those at 100 and 6100. A strip is thus crossed by both kinds of path, or by the wide ones
    // alone.
    narrow.Move(2950, 4).Curve(3050, 0, 3150, 40, 3090, 39).Line(2960, 30).Close();
    const std::vector<Op> ops = {FillOf(wave, {0.2, 0.5, 0.9, 0.7}), StrokeOf(arc, {0.8, 0.1, 0.2, 1}, 3.5),
                                 FillOf(narrow, {0.1, 0.7, 0.3, 0.6}), StrokeOf(wave, {0, 0, 0, 1}, 1.25)};
    // Wide enough to hold the paths whole: the furthest point is at 6190, and half the stroke of
    // 3.5 takes it to about 6192. Longer paths need a wider canvas, or the reference drawing is
    // cut at its side as well.
    const int width = 6200, height = 40;
    Canvas whole(width, height);
    Play(ops, Drawing{}, {}, whole);
    ASSERT_GT(whole.Painted(), 0u);
    TYVObjectPtr root = Recorder().Record(ops);
    // The strips are 13, 1, 47, 48 and 60 pixels wide. The first three adjoin, so an error at a
    // shared side would show.
    const std::vector<std::array<int32_t, 4>> strips = {
        {3000, 0, 3013, 40}, {3013, 0, 3014, 40}, {3014, 0, 3061, 40}, {100, 0, 148, 40}, {6100, 0, 6160, 40}};
    Canvas pieces(width, height);
    {
        Target target(pieces);
        for (const auto& strip : strips) EXPECT_EQ(PlayInto(target.Raster(), root, Drawing{}, strip.data()), 1);
    }
    // Only the strips are painted on this canvas, so the canvases cannot be compared whole.
    // Differences are counted and checked once, which keeps a failure to one message.
    size_t differing = 0, drawn = 0;
    for (const auto& strip : strips)
        for (int y = strip[1]; y < strip[3]; ++y)
            for (int x = strip[0]; x < strip[2]; ++x) {
                differing += pieces.At(x, y) != whole.At(x, y);
                drawn += pieces.At(x, y) != 0;
            }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(drawn, 0u);
    p.release(root);
}

// A sideways scroll moves the view by whole pixels and draws the strip it
// uncovered; the strips of consecutive steps cross the same paths, whose
// coverage is kept from one strip to the next. Each strip still gets, byte
// for byte, the pixels of an area wide enough to hold every path whole, for
// opaque, nearly opaque and translucent colours, fills of either rule and
// strokes (mitred, dashed), at whole-pixel steps that also move up and down,
// and at a step of part of a pixel.
TEST_F(ImagingPlaybackTest, AScrollsStripsCrossingTheSamePathsGiveTheWholeAreasPixels) {
    Path blob;
    blob.Move(40, 20).Curve(200, -10, 420, 30, 460, 60).Curve(380, 110, 160, 90, 30, 70).Close();
    Path star;
    star.Move(60, 100).Line(520, 10).Line(300, 115).Line(240, 5).Line(580, 90).Close();
    Path zigzag;
    zigzag.Move(20, 50).Line(140, 10).Line(260, 95).Line(380, 15).Line(500, 80).Line(610, 30);
    Path arc;
    arc.Move(90, 110).Curve(250, -40, 450, 160, 640, 20);
    Path ring;
    ring.Move(200, 15).Curve(300, 0, 420, 40, 400, 70).Curve(380, 110, 220, 100, 190, 60).Close();
    ring.Rect(260, 40, 330, 70);
    // The alpha of 0.998 is about 254.5 of 255, close enough to opaque to be mistaken for it. The
    // scene is ordered so that translucent and opaque shapes overlap.
    std::vector<Op> scene = {FillOf(blob, {0.2, 0.5, 0.9, 1}),
                             FillOf(star, {0.9, 0.3, 0.1, 0.55}, true),
                             FillOf(ring, {0.1, 0.6, 0.2, 0.998}),
                             StrokeOf(zigzag, {0, 0, 0, 1}, 3.5),
                             StrokeOf(arc, {0.6, 0.1, 0.6, 0.7}, 2.25, {9, 4, 2, 4}, 3),
                             StrokeOf(blob, {0.1, 0.1, 0.1, 1}, 1.25)};
    // The scene reaches to x 640 and starts at device column 1300, so at scale 2 it ends near 1300
    // + 1280 = 2580. A width of 2800 therefore holds it whole at both scales.
    const int width = 2800, height = 120, stripWidth = 47;
    // The view's right-hand strip: device columns [1353, 1400).
    const int32_t strip[4] = {1400 - stripWidth, 0, 1400, height};
    struct Step {
        double dx, dy;   // device pixels
    };
    // The steps add up. From device column 1300 the scene goes to 1253, 1206, 1159, 1112 and 1065,
    // then to 1064.5, 1017.5 and 970.5. After the half-pixel step the last two keep the same
    // fraction of a pixel, so coverage made at that step can serve them.
    const std::vector<Step> steps = {{0, 0},   {-47, 0}, {-47, 0}, {-47, 3}, {-47, -3},
                                     {-47, 0}, {-0.5, 0}, {-47, 0}, {-47, 0}};
    for (double scale : {1.0, 2.0}) {
        Drawing drawing;
        drawing.scale = scale;
        // The scene starts right of the strip and moves left through it.
        double x = 1300 / scale, y = 0;
        // The counters are running totals that include earlier drawing, so only the difference
        // over one scale means anything.
        const qvh::gfx::KeptCoverageCounts before = qvh::gfx::KeptCoverageCountsSoFar();
        for (size_t i = 0; i < steps.size(); ++i) {
            // The steps are in device pixels and the matrix is in user units, hence the division:
            // at scale 2 a step of 47 pixels is 23.5 units.
            x += steps[i].dx / scale, y += steps[i].dy / scale;
            // Each step starts from the unmoved scene and sets the whole accumulated move, so the
            // matrices replace one another and do not pile up. This works because the scene's ops
            // have no matrix or children of their own.
            std::vector<Op> moved = scene;
            for (Op& op : moved) op.matrix = ZQMatrix::Translation(x, y);
            Canvas whole(width, height);
            Play(moved, drawing, {}, whole);
            Canvas strips(width, height);
            TYVObjectPtr root = Recorder().Record(moved);
            {
                Target target(strips);
                EXPECT_EQ(PlayInto(target.Raster(), root, drawing, strip), 1);
            }
            p.release(root);
            size_t differing = 0, drawn = 0;
            for (int row = 0; row < height; ++row)
                for (int column = strip[0]; column < strip[2]; ++column) {
                    differing += strips.At(column, row) != whole.At(column, row);
                    drawn += strips.At(column, row) != 0;
                }
            EXPECT_EQ(differing, 0u) << "scale " << scale << ", step " << i;
            EXPECT_GT(drawn, 0u) << "scale " << scale << ", step " << i;
        }
        // Seven of the nine steps keep the pixel fraction of the step before. With six ops that
        // makes 42 places where a strip can find kept coverage, and more than 24 are asked for.
        const qvh::gfx::KeptCoverageCounts after = qvh::gfx::KeptCoverageCountsSoFar();
        // Every strip after the first and the one after the part-pixel
        // step finds most of its paths' coverage kept.
        EXPECT_GT(after.kept - before.kept, long(scene.size()) * 4) << "scale " << scale;
        EXPECT_GT(after.made - before.made, 0) << "scale " << scale;
    }
}

TEST_F(ImagingPlaybackTest, AnAreaPartlyOrWhollyOffTheImageDrawsOnlyOnTheImage) {
    TYVObjectPtr root = Recorder().Record({FillOf(Path().Rect(-50, -50, 500, 500), {0, 0, 1, 1})});
    Canvas canvas(40, 30);
    {
        Target target(canvas);
        // Begins at row 30, the first row past the image, and the next area ends at column 0. Both
        // touch the image without sharing a pixel, so the answer must be 0 and nothing may be
        // painted.
        const int32_t below[4] = {0, 30, 40, 60};
        const int32_t left[4] = {-100, 0, 0, 30};
        EXPECT_EQ(PlayInto(target.Raster(), root, Drawing{}, below), 0);
        EXPECT_EQ(PlayInto(target.Raster(), root, Drawing{}, left), 0);
        EXPECT_EQ(canvas.Painted(), 0u);
        // Cut to the 40 by 30 image this leaves columns 30 to 39 and rows 0 to 9, which is 100
        // pixels.
        const int32_t overlapping[4] = {30, -10, 60, 10};
        EXPECT_EQ(PlayInto(target.Raster(), root, Drawing{}, overlapping), 1);
    }
    p.release(root);
    EXPECT_EQ(canvas.Painted(), 10u * 10u) << "only the part of the area on the image";
    EXPECT_EQ(canvas.At(30, 0), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(39, 9), 0xFF0000FFu);
    // One pixel to the left of the area and, next, one below it: the fill covers both places, so
    // only the area keeps them empty.
    EXPECT_EQ(canvas.At(29, 0), 0u);
    EXPECT_EQ(canvas.At(30, 10), 0u);
}

TEST_F(ImagingPlaybackTest, DeviceCoordinatesAreTheImagesBounds) {
    // An image whose first row is device row 40: a fill at device rows 45..50
    // lands on its rows 5..10.
    TYVObjectPtr root = Recorder().Record({FillOf(Path().Rect(2, 45, 8, 50), {1, 0, 0, 1})});
    Canvas canvas(10, 20);
    {
        Target target(canvas, 40);
        // Larger than the image on purpose; the playback has to cut it to device rows 40 to 59.
        const int32_t area[4] = {0, 0, 100, 100};
        EXPECT_EQ(PlayInto(target.Raster(), root, Drawing{}, area), 1);
    }
    p.release(root);
    // The fill covers columns 2 to 7 and device rows 45 to 49 entirely, with no partly covered
    // edge pixels. The two pixels checked next are its opposite corners, at image rows 5 and 9.
    EXPECT_EQ(canvas.Painted(), 6u * 5u);
    EXPECT_EQ(canvas.At(2, 5), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(7, 9), 0xFFFF0000u);
}

TEST_F(ImagingPlaybackTest, HiddenGraphicsAreLeftOutWithTheirChildren) {
    Op clip;
    clip.kind = Op::kClip;
    clip.path.Rect(0, 0, 50, 50);
    // The child is not hidden itself, so it stays away only if hiding the clip reaches its
    // children.
    clip.children = {FillOf(Path().Rect(0, 0, 50, 50), {1, 0, 0, 1})};
    clip.hidden = true;
    Op hiddenFill = FillOf(Path().Rect(60, 0, 100, 40), {0, 1, 0, 1});
    hiddenFill.hidden = true;
    // The blue fill is visible so that the direct drawing is not empty, which ExpectSamePixels
    // would report as a failure.
    ExpectSamePixels({clip, hiddenFill, FillOf(Path().Rect(20, 60, 90, 80), {0, 0, 1, 1})}, Drawing{}, {}, "hidden");

    // A visibility value other than 0x4020 is drawn; 0x4020 on the root hides all.
    TYVObjectPtr root = Recorder().Record({FillOf(Path().Rect(0, 0, 10, 10), {0, 0, 1, 1})});
    Canvas canvas(10, 10);
    Target target(canvas);
    const int32_t area[4] = {0, 0, 10, 10};
    // The order matters: the hiding value is played first, on an empty canvas. The other way
    // round, the 100 pixels of the visible playback would still be there when 0 are expected.
    for (int16_t value : {int16_t(0x4020), int16_t(1)}) {
        TYVSharedBufferPtr buffer = VisibilityBuffer(value);
        ASSERT_EQ(p.setVisibility(root, buffer), nullptr);
        p.bufferRelease(buffer);
        // The answer is 1 even when the root is hidden: it tells whether the area meets the image,
        // not whether something gets painted.
        EXPECT_EQ(PlayInto(target.Raster(), root, Drawing{}, area), 1);
        EXPECT_EQ(canvas.Painted(), value == 0x4020 ? 0u : 100u) << std::hex << value;
    }
    p.release(root);
}

// The error a call answered, its message taken (and its count given back).
std::string Message(TYVErrorPtr error) {
    // An empty result means the call succeeded, so the tests compare with an empty string to ask
    // for a failure. Taking the message uses up the caller's count, so an error may be passed here
    // only once.
    if (!error) return "";
    return imaging_test::TakeMessage(error);
}

TEST_F(ImagingPlaybackTest, DrawingCallsOutOfOrderOrWithBadArgumentsFailAndTheErrorIsKept) {
    Canvas canvas(20, 20);
    Target target(canvas);
    TYVObjectPtr root = Recorder().Record({FillOf(Path().Rect(0, 0, 20, 20), {1, 0, 0, 1})});
    TYVObjectPtr port = nullptr;
    ASSERT_EQ(p.newPort(&port, target.Raster()), nullptr);
    PortMethods m(port);
    ASSERT_NE(m.start, nullptr);
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    // The second row of the matrix is zero, so y is lost and the matrix cannot be inverted. The
    // next one has a NaN entry.
    const float flat[6] = {1, 0, 0, 0, 0, 0};
    const float nan[6] = {NAN, 0, 0, 1, 0, 0};
    const int32_t area[4] = {0, 0, 20, 20};
    // Neither 0 nor 1, so the 0 expected after a refused start shows that the call wrote the
    // answer.
    int8_t draw = 7;

    EXPECT_NE(Message(m.draw(port, root)), "") << "DrawGraphic before StartDrawing";
    EXPECT_NE(Message(m.end(port, 0)), "") << "EndDrawing without StartDrawing";
    // The port still holds an error after the messages of the failed calls were taken, so it keeps
    // a count of its own.
    TYVErrorPtr kept = m.getError(port);
    EXPECT_NE(Message(kept), "") << "the port keeps the error it met";
    EXPECT_NE(Message(m.start(port, flat, 8, area, 1, 20, nullptr, &draw)), "");
    EXPECT_EQ(draw, 0);
    EXPECT_NE(Message(m.start(port, nan, 8, area, 1, 20, nullptr, &draw)), "");
    EXPECT_NE(Message(m.start(port, identity, 8, nullptr, 1, 20, nullptr, &draw)), "");
    EXPECT_NE(Message(m.start(port, identity, 8, area, 1, 20, nullptr, nullptr)), "");
    EXPECT_NE(Message(m.start(port, identity, 8, area, 1, 20, target.Image(), &draw)), "") << "not render options";
    EXPECT_NE(Message(m.setMatrix(port, flat)), "");

    // From here on the port is drawing. The refused calls that follow must leave this drawing
    // open, because the draw and end further down belong to it.
    ASSERT_EQ(m.start(port, identity, 8, area, 1, 20, nullptr, &draw), nullptr);
    EXPECT_EQ(draw, 1);
    EXPECT_NE(Message(m.start(port, identity, 8, area, 1, 20, nullptr, &draw)), "") << "already drawing";
    EXPECT_NE(Message(m.draw(port, nullptr)), "") << "a nil graphic";
    EXPECT_NE(Message(m.draw(port, target.Image())), "") << "not a graphic";
    // Checked before the valid draw, so paint from the two refused graphics would not be hidden
    // under the red fill.
    EXPECT_EQ(canvas.Painted(), 0u);
    EXPECT_EQ(m.draw(port, root), nullptr);
    EXPECT_EQ(m.end(port, 0), nullptr);
    EXPECT_EQ(canvas.Painted(), 400u) << "the port still draws after the refused calls";

    // SetTYVError replaces the kept error; nil clears it.
    TYVErrorPtr mine = p.newError(7, 9, "mine");
    EXPECT_EQ(m.setError(port, mine), nullptr);
    // The message gives back the count that came with the answer, while the test's own count of
    // the error is released separately below.
    EXPECT_EQ(Message(m.getError(port)), "mine");
    EXPECT_EQ(m.setError(port, nullptr), nullptr);
    EXPECT_EQ(m.getError(port), nullptr);
    p.errorRelease(mine);

    // Not a drawing port.
    EXPECT_NE(Message(m.start(target.Raster(), identity, 8, area, 1, 20, nullptr, &draw)), "");
    EXPECT_NE(Message(m.draw(nullptr, root)), "");
    p.release(port);
    p.release(root);
}

TEST_F(ImagingPlaybackTest, ADrawingPortAnswersEveryMethodOfTheThreePortClasses) {
    Canvas canvas(4, 4);
    Target target(canvas);
    TYVObjectPtr port = nullptr;
    ASSERT_EQ(p.newPort(&port, target.Raster()), nullptr);
    for (const imaging_test::NamedTable& table : imaging_test::NamesFile()) {
        // Only these three classes are asked for; their methods must all resolve on one and the
        // same drawing port, by short and long name.
        if (table.name != "ZEBPort" && table.name != "ZEBGStatePort" && table.name != "ZEBGraphixPort") continue;
        for (const auto& [shortName, longName] : table.names) {
            TYVErrorPtr error = nullptr;
            void* method = imaging_test::ResolveMethod(port, shortName.c_str(), longName.c_str(), &error);
            EXPECT_NE(method, nullptr) << table.name << " " << longName;
            EXPECT_EQ(error, nullptr) << table.name << " " << longName;
            // Runs after a successful lookup too, when the error is nil, and keeps a failed lookup
            // from also being reported as a leak.
            p.errorRelease(error);
        }
    }
    // The raster port is no drawing port.
    TYVErrorPtr error = nullptr;
    EXPECT_EQ(imaging_test::ResolveMethod(target.Raster(), "StartDrawing", "ZEBGraphixPortStartDrawingProcV3", &error),
              nullptr);
    EXPECT_NE(Message(error), "");
    p.release(port);
}

TEST_F(ImagingPlaybackTest, PortOptionsAndColourConvertOptionsAreKept) {
    Canvas canvas(4, 4);
    Target target(canvas);
    TYVObjectPtr port = nullptr;
    ASSERT_EQ(p.newPort(&port, target.Raster()), nullptr);
    PortMethods m(port);
    // Starts at a value the port does not hold, so the 0 expected next must have been written by
    // the call.
    uint32_t previous = 99;
    EXPECT_EQ(m.portOptions(port, 1, 0x20000, &previous), nullptr);
    EXPECT_EQ(previous, 0u);
    EXPECT_EQ(m.portOptions(port, 1, 0x3, &previous), nullptr);
    EXPECT_EQ(previous, 0x20000u);
    // Operation 1 puts options in, 2 takes them out, and 0 is used to read them. After 0x20000 and
    // 0x3 were put in, taking out 0x20000 leaves the 0x3 read next. Operation 3 is refused.
    EXPECT_EQ(m.portOptions(port, 2, 0x20000, &previous), nullptr);
    EXPECT_EQ(m.portOptions(port, 0, 0, &previous), nullptr);
    EXPECT_EQ(previous, 0x3u);
    EXPECT_NE(Message(m.portOptions(port, 3, 0, nullptr)), "");

    TYVObjectPtr convert = nullptr;
    ASSERT_EQ(p.newBaseColorSpace(&convert, 1, 0), nullptr);   // any library object
    EXPECT_EQ(m.setConvert(port, convert), nullptr);
    // The test gives up its count before asking for the object again, so only the port's count
    // keeps it alive. The object that comes back carries a new count, released below.
    p.release(convert);
    TYVObjectPtr got = nullptr;
    EXPECT_EQ(m.getConvert(port, &got), nullptr);
    EXPECT_EQ(got, convert) << "the port keeps its own count";
    p.release(got);
    EXPECT_EQ(m.setConvert(port, nullptr), nullptr);
    EXPECT_EQ(m.getConvert(port, &got), nullptr);
    EXPECT_EQ(got, nullptr);
    p.release(port);
}

TEST_F(ImagingPlaybackTest, AnImageShowsTheBuffersPixelsAndKeepsTheBuffer) {
    // Four rows of 6 pixels at 4 bytes make 96 bytes, which matches the bounds of 6 by 4 and the
    // 24 bytes per row given to the image.
    std::vector<uint32_t>* pixels = new std::vector<uint32_t>(6 * 4, 0xFF112233u);
    static bool freed;
    // A static member of a local class cannot reach the function's automatic variables, so the
    // flag is static. It then keeps its value between runs of the test and has to be cleared each
    // time.
    freed = false;
    struct Free {
        // Only notes that the buffer was let go. The test still owns the pixels and deletes them
        // at its end.
        static void Proc(void*) { freed = true; }
    };
    TYVSharedBufferPtr buffer = p.newBuffer(pixels->size() * 4, pixels->data(), &Free::Proc, 0, nullptr);
    TYVObjectPtr space = nullptr, description = nullptr;
    ASSERT_EQ(p.newBaseColorSpace(&space, 0, 0), nullptr);
    ASSERT_EQ(p.newBaseColorSpace(&description, 1, 0), nullptr);
    const int32_t bounds[4] = {10, 20, 16, 24};
    // Only the addresses of these matter: the image must hand back the same pointers.
    int decode = 0, key = 0, matte = 0;
    TYVObjectPtr image = nullptr;
    ASSERT_EQ(p.newImage(&image, reinterpret_cast<TYVObjectPtr>(buffer), const_cast<int32_t*>(bounds), 1, space, 24,
                         256, &decode, &key, description, &matte),
              nullptr);
    p.bufferRelease(buffer);
    EXPECT_FALSE(freed) << "the image keeps a count of the buffer";

    int32_t got[4] = {};
    EXPECT_EQ(p.getBounds(image, got), nullptr);
    EXPECT_EQ(std::vector<int32_t>(got, got + 4), std::vector<int32_t>(bounds, bounds + 4));
    TYVObjectPtr gotSpace = nullptr;
    EXPECT_EQ(p.getColorSpace(image, &gotSpace), nullptr);
    EXPECT_EQ(gotSpace, space);
    // The colour space comes back with a count to release. The data description below is answered
    // directly and is not released.
    p.release(gotSpace);
    EXPECT_EQ(p.getBitsPerPixel(image), 32);
    EXPECT_EQ(p.getEncoding(image), 1);
    EXPECT_EQ(p.getByteWidth(image), 24);
    // The address is that of the test's own vector, so the image shows the buffer's memory and not
    // a copy.
    EXPECT_EQ(p.peekBaseAddr(image), pixels->data());
    EXPECT_EQ(p.getDecode(image), &decode);
    EXPECT_EQ(p.getChromaKey(image), &key);
    EXPECT_EQ(p.getMatteColor(image), &matte);
    EXPECT_EQ(p.getDataDescription(image), description);

    // A raster port on it, and through an image list.
    TYVErrorPtr error = nullptr;
    TYVObjectPtr raster = p.newImagePort(image, &error);
    ASSERT_NE(raster, nullptr);
    TYVObjectPtr fromPort = nullptr;
    EXPECT_EQ(p.getImage(raster, &fromPort), nullptr);
    EXPECT_EQ(fromPort, image);
    p.release(fromPort);
    p.release(raster);

    p.release(space);
    p.release(description);
    // The raster port and the image got from it were released before, so this drops the last count
    // of the image and with it the image's count of the buffer.
    p.release(image);
    EXPECT_TRUE(freed) << "the buffer goes with the image";
    delete pixels;
}

TEST_F(ImagingPlaybackTest, BadImagesAreRefused) {
    std::vector<uint32_t> pixels(8 * 4);
    TYVSharedBufferPtr buffer = p.newBuffer(pixels.size() * 4, pixels.data(), nullptr, 0, nullptr);
    TYVObjectPtr notBuffer = nullptr;
    ASSERT_EQ(p.newBaseColorSpace(&notBuffer, 1, 0), nullptr);
    struct Case {
        const char* what;
        TYVObjectPtr buffer;
        int32_t bounds[4];
        int32_t format;
        int32_t rowBytes;
    };
    auto* b = reinterpret_cast<TYVObjectPtr>(buffer);
    // Each case departs in one respect from what the 128-byte buffer can hold, 8 by 4 pixels at 32
    // bytes a row. Five rows would need 160 bytes, and 8 pixels do not fit in 28. In the third
    // case 7 pixels need only 28 bytes, so 30 is refused just for not being a multiple of 4.
    const Case cases[] = {
        {"rows beyond the buffer", b, {0, 0, 8, 5}, 1, 32},
        {"row bytes under the width", b, {0, 0, 8, 4}, 1, 28},
        {"row bytes not whole pixels", b, {0, 0, 7, 4}, 1, 30},
        {"another pixel format", b, {0, 0, 8, 4}, 2, 32},
        {"empty bounds", b, {0, 0, 0, 4}, 1, 32},
        {"no buffer", nullptr, {0, 0, 8, 4}, 1, 32},
        {"not a buffer", notBuffer, {0, 0, 8, 4}, 1, 32},
    };
    for (const Case& c : cases) {
        // Starts as a pointer that is not nil, so the check below shows that a refused call clears
        // it.
        TYVObjectPtr image = reinterpret_cast<TYVObjectPtr>(1);
        EXPECT_NE(Message(p.newImage(&image, c.buffer, const_cast<int32_t*>(c.bounds), c.format, nullptr, c.rowBytes,
                                     256, nullptr, nullptr, nullptr, nullptr)),
                  "")
            << c.what;
        EXPECT_EQ(image, nullptr) << c.what;
    }
    // Nil bounds need a call of their own, because Case holds its bounds by value.
    TYVObjectPtr image = nullptr;
    EXPECT_NE(Message(p.newImage(&image, b, nullptr, 1, nullptr, 32, 256, nullptr, nullptr, nullptr, nullptr)), "");
    p.release(notBuffer);
    p.bufferRelease(buffer);
}

TEST_F(ImagingPlaybackTest, AnAllocatedImageIsTransparentWithTheLeastRowBytes) {
    const int32_t bounds[4] = {0, 0, 5, 3};
    TYVObjectPtr image = nullptr;
    // With 0 given for the row bytes the library picks the least: 5 pixels of 4 bytes make 20, and
    // three rows make the 60 bytes checked below.
    ASSERT_EQ(p.newAlloc(&image, nullptr, const_cast<int32_t*>(bounds), 32, 1, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(p.getByteWidth(image), 20);
    const auto* bytes = static_cast<const uint8_t*>(p.peekBaseAddr(image));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 60), std::vector<uint8_t>(60, 0));

    // It can be drawn into like any image.
    TYVObjectPtr root = Recorder().Record({FillOf(Path().Rect(1, 1, 3, 2), {0, 1, 0, 1})});
    TYVErrorPtr error = nullptr;
    TYVObjectPtr raster = p.newImagePort(image, &error);
    const int32_t area[4] = {0, 0, 5, 3};
    EXPECT_EQ(PlayInto(raster, root, Drawing{}, area), 1);
    uint32_t pixel;
    // Skips one row of 20 bytes and one pixel of 4 to reach (1, 1), the first pixel of the fill.
    // Copying the bytes avoids reading them through a pointer of another type.
    std::memcpy(&pixel, bytes + 20 + 4, 4);
    EXPECT_EQ(pixel, 0xFF00FF00u);
    p.release(raster);
    p.release(root);

    TYVObjectPtr wider = nullptr;
    // At 8 bits a pixel, 5 bytes a row would do; the 12 asked for are kept as given. The 16
    // refused below are fewer than the 20 that 32-bit pixels need.
    ASSERT_EQ(p.newAlloc(&wider, nullptr, const_cast<int32_t*>(bounds), 8, 0, 12, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(p.getByteWidth(wider), 12);
    EXPECT_EQ(p.getBitsPerPixel(wider), 8);
    TYVObjectPtr bad = nullptr;
    EXPECT_NE(Message(p.newAlloc(&bad, nullptr, const_cast<int32_t*>(bounds), 32, 1, 16, nullptr, nullptr, nullptr,
                                 nullptr)),
              "")
        << "too few row bytes";
    EXPECT_EQ(bad, nullptr);
    p.release(wider);
    p.release(image);
}

TEST_F(ImagingPlaybackTest, ImageListsHoldTheirImagesInOrderAndPortsDrawIntoTheFirst) {
    TYVObjectPtr list = nullptr;
    ASSERT_EQ(p.newImageList(&list, nullptr), nullptr);
    TYVErrorPtr error = nullptr;
    // A port needs a first image to draw into, so an empty list gives no port but an error, which
    // has to be taken.
    EXPECT_EQ(p.newImagePort(list, &error), nullptr);
    EXPECT_NE(Message(error), "") << "an empty list";

    const int32_t bounds[4] = {0, 0, 2, 2};
    TYVObjectPtr images[2] = {};
    // Iterates by reference to fill the array. The pointers stay good for the comparisons below
    // after the release, because the list holds the images until its own release.
    for (TYVObjectPtr& image : images) {
        ASSERT_EQ(p.newAlloc(&image, nullptr, const_cast<int32_t*>(bounds), 32, 1, 0, nullptr, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(p.addImage(list, image), nullptr);
        p.release(image);   // the list keeps its own
    }
    EXPECT_EQ(p.getNumImages(list), 2);
    TYVObjectPtr second = nullptr;
    // Positions count from 0, so 1 is the second image, and 2 is the first position past the end
    // of this list.
    EXPECT_EQ(p.getNthImage(list, 1, &second), nullptr);
    EXPECT_EQ(second, images[1]);
    p.release(second);
    TYVObjectPtr none = reinterpret_cast<TYVObjectPtr>(1);
    EXPECT_NE(Message(p.getNthImage(list, 2, &none)), "");
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(Message(p.addImage(list, list)), "") << "not an image";

    TYVObjectPtr raster = p.newImagePort(list, &error);
    ASSERT_NE(raster, nullptr);
    TYVObjectPtr first = nullptr;
    EXPECT_EQ(p.getImage(raster, &first), nullptr);
    EXPECT_EQ(first, images[0]);
    p.release(first);
    p.release(raster);
    p.release(list);
}

TEST_F(ImagingPlaybackTest, ColourSpacesAreGreyOrRGBOrCalibrated) {
    // Family 0 is grey and 1 is RGB; the 2 tried below is refused and must leave a nil space
    // behind.
    for (int32_t family : {0, 1}) {
        TYVObjectPtr space = nullptr;
        EXPECT_EQ(p.newBaseColorSpace(&space, family, 0x1E), nullptr) << family;
        EXPECT_NE(space, nullptr);
        p.release(space);
    }
    TYVObjectPtr space = reinterpret_cast<TYVObjectPtr>(1);
    EXPECT_NE(Message(p.newBaseColorSpace(&space, 2, 0)), "");
    EXPECT_EQ(space, nullptr);

    TYVObjectPtr profile = nullptr, calibrated = nullptr;
    ASSERT_EQ(p.newBaseColorSpace(&profile, 1, 0), nullptr);
    EXPECT_EQ(p.newCalColorSpace(&calibrated, profile, 0), nullptr);
    // One count is the test's and one belongs to the calibrated space, so releasing that space
    // must bring it back to 1.
    EXPECT_EQ(*p.refCount(profile), 2u) << "the space keeps a count of its profile";
    p.release(calibrated);
    EXPECT_EQ(*p.refCount(profile), 1u);
    p.release(profile);
}

TEST_F(ImagingPlaybackTest, RenderOptionsKeepTheirValues) {
    TYVObjectPtr options = nullptr;
    ASSERT_EQ(p.newRenderOptions(&options, 0), nullptr);
    EXPECT_EQ(p.getGreekSize(options), 0);
    EXPECT_EQ(p.setMask(options, 0xFFFFFFFCu), nullptr);
    EXPECT_EQ(p.getMask(options), 0xFFFFFFFCu);
    EXPECT_EQ(p.setGreekInfo(options, 7), nullptr);
    EXPECT_EQ(p.getGreekSize(options), 7);
    EXPECT_NE(Message(p.setGreekInfo(options, -1)), "");
    // The refused negative size must leave the 7 set before in place.
    EXPECT_EQ(p.getGreekSize(options), 7);

    TYVObjectPtr grey = nullptr;
    ASSERT_EQ(p.newBaseColorSpace(&grey, 0, 0), nullptr);
    const float level = 0.4f;
    EXPECT_EQ(p.setGreekColor(options, grey, &level, 1), nullptr);
    float rgb[3] = {};
    EXPECT_EQ(p.getGreekColor(options, rgb), nullptr);
    // A grey level of 0.4 comes back as three equal parts. The floats can be compared exactly
    // because the expected value is the same 0.4f that went in.
    EXPECT_EQ(std::vector<float>(rgb, rgb + 3), std::vector<float>(3, 0.4f));
    const float two[2] = {0, 0};
    // A grey colour has one component, so a count of two is refused, and so is a nil list of
    // components.
    EXPECT_NE(Message(p.setGreekColor(options, grey, two, 2)), "");
    EXPECT_NE(Message(p.setGreekColor(options, grey, nullptr, 1)), "");

    EXPECT_EQ(p.setGamma(options, 1.8f), nullptr);
    EXPECT_FLOAT_EQ(p.getGamma(options), 1.8f);
    EXPECT_NE(Message(p.setGamma(options, 0)), "");

    EXPECT_EQ(p.setConvert(options, grey), nullptr);
    TYVObjectPtr convert = nullptr;
    EXPECT_EQ(p.getConvert(options, &convert), nullptr);
    EXPECT_EQ(convert, grey);
    // The options hand out the object with a new count, apart from the test's own count of grey
    // that is released at the end.
    p.release(convert);

    const int16_t values[2] = {1, 0x4020};
    EXPECT_EQ(p.setOptionsVisibility(options, values, 2), nullptr);
    EXPECT_NE(Message(p.setOptionsVisibility(options, nullptr, 2)), "");
    uint32_t previous = 1;
    EXPECT_EQ(p.renderPortOptions(options, 1, 0x20000, &previous), nullptr);
    EXPECT_EQ(previous, 0u);
    EXPECT_EQ(p.renderPortOptions(options, 0, 0, &previous), nullptr);
    // The first call put 0x20000 in and answered the 0 from before; this one shows that the
    // options kept it.
    EXPECT_EQ(previous, 0x20000u);

    p.release(grey);
    p.release(options);
}

} // namespace
