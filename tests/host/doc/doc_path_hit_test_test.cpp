// The stroke and fill hit tests of a page item's paths against rectangles in
// view units: the answers through the index of a long path's edges are those
// of the plain pass over every edge, under any view matrix; and they, with
// the item's bounds, follow the points when a command changes them and when
// the change is undone.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "cmd/path_commands.h"
#include "cmd/undo_history.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "gfx/view_port.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Each test gets a port of its own, which carries the view matrix to the hit tests, and builds its
// page items through AddItem. Ask then puts one rectangle to both tests of a path under one
// matrix. The documents are the host's, so doc is a plain pointer that goes stale once
// CloseAllDocuments has run.
class PathHitTestTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        port.reset(qvh::gfx::CreateNonMarkingPort());
        // A null port gives a null graphicsPort, so the assertion below reports the failure
        // instead of a call being made through null.
        graphicsPort.reset(static_cast<IGraphicsPort*>(port ? port->QueryInterface(IID_IGRAPHICSPORT) : nullptr));
        ASSERT_TRUE(graphicsPort);
    }
    void TearDown() override {
        // The queried interface is given up before the port it came from, and both before the host
        // is taken down.
        graphicsPort.reset();
        port.reset();
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }

    // A document with one item of `spec` on its page.
    UIDRef AddItem(const qvh::model::ItemSpec& spec) {
        doc = qvh::model::NewDocument("paths");
        qvh::model::BuildingScope building(doc);
        const UID layer = qvh::model::AddLayer(doc, "Layer 1");
        const UID spread = qvh::model::AddSpread(doc, {});
        qvh::model::PageSpec page;
        page.size = {1000, 1000};
        qvh::model::AddPage(doc, spread, page);
        return UIDRef(doc->GetDataBase(),
                      qvh::model::AddItem(doc, qvh::model::SpreadLayerFor(doc, spread, layer, false), spec));
    }

    // The stroke's answer comes first: {0, 1} is a rectangle inside the shape but clear of its
    // outline. The defaulted comparison lets one assertion check both answers.
    struct Answer {
        bool16 stroke, fill;
        friend bool operator==(const Answer&, const Answer&) = default;
    };
    // The hit tests take no matrix of their own but work with the port's current one, so it is set
    // again on every call and nothing carries over from the question before.
    Answer Ask(IPathHitTest* path, const ZQMatrix& m, const ZQRect& rect) {
        graphicsPort->SetCurrentMatrix(m);
        return {path->StrokeHitTest(graphicsPort.get(), rect), path->PaintedFillHitTest(graphicsPort.get(), rect)};
    }

    IDocument* doc = nullptr;
    InterfacePtr<IViewPort> port;
    InterfacePtr<IGraphicsPort> graphicsPort;
};

// A star of `n` corners round (500, 500), the radius going in and out.
std::vector<ZQPathPoint> Star(int n, double inner, double outer) {
    std::vector<ZQPathPoint> points;
    for (int i = 0; i < n; ++i) {
        // Even corners lie at the outer radius and odd ones at the inner, so n has to be even for
        // the last corner and the first to differ too. With 150 and 200, corner 0 is (700, 500)
        // and corner 1 lies 150 from the centre.
        const double a = 2 * M_PI * i / n, r = i % 2 ? inner : outer;
        points.push_back(ZQPathPoint::Corner({500 + r * std::cos(a), 500 + r * std::sin(a)}));
    }
    return points;
}

TEST_F(PathHitTestTest, TheIndexedTestsAnswerAsThePlainPassOverEveryEdge) {
    struct Case {
        const char* name;
        bool closed;
        ZQMatrix innerToView;
    };
    const double c = std::cos(0.5), s = std::sin(0.5);
    const Case cases[] = {
        {"closed, as it is", true, ZQMatrix{}},
        {"closed, zoomed out and moved", true, ZQMatrix{0.25, 0, 0, 0.25, 40, -12}},
        {"closed, zoomed in", true, ZQMatrix{3, 0, 0, 3, -900, -700}},
        {"closed, turned", true, ZQMatrix{c, s, -s, c, 200, -100}},
        {"closed, mirrored and slanted", true, ZQMatrix{-1, 0, 0.4, 1, 1200, 0}},
        {"open, as it is", false, ZQMatrix{}},
        {"open, turned", false, ZQMatrix{c, -s, s, c, -150, 300}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        qvh::model::ItemSpec spec;
        spec.kind = k.closed ? "polygon" : "path";
        spec.closed = k.closed;
        spec.points = Star(3000, 150, 200);
        spec.fill = ItemColor::RGB(0xcc6633);
        spec.stroke = ItemColor::RGB(0);
        spec.strokeWeight = 2;
        const UIDRef item = AddItem(spec);
        InterfacePtr<IPathHitTest> path(item, IID_IPATHHITTEST);
        ASSERT_TRUE(path);
        // Points all over the star's view box and a little past it, from a
        // point to rectangles of several edges.
        const ZQRect box = k.innerToView.Transform(ZQRect{280, 280, 720, 720});
        // The fixed seed starts again for each case, so a rectangle that fails comes up again on
        // the next run.
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(box.left, box.right), y(box.top, box.bottom), size(0, 6);
        int hits = 0, misses = 0;
        for (int q = 0; q < 300; ++q) {
            // Every fourth query has no width or height, which makes 75 of the 300 rectangles
            // single points.
            const double w = q % 4 == 0 ? 0 : size(random), h = q % 4 == 0 ? 0 : size(random);
            const ZQPoint p{x(random), y(random)};
            const ZQRect rect{p.x, p.y, p.x + w, p.y + h};
            const Answer indexed = Ask(path.get(), k.innerToView, rect);
            Answer plain{};
            {
                // The plain pass holds only while this object lives. The indexed answer is
                // therefore taken before the block, and the block ends before the next query.
                qvh::test::ScopedPlainPathEdges everyEdge;
                plain = Ask(path.get(), k.innerToView, rect);
            }
            // The first difference ends the test, with the rectangle that caused it in the
            // message.
            ASSERT_EQ(indexed, plain) << "rect " << rect.left << ", " << rect.top << ", " << rect.right << ", "
                                      << rect.bottom;
            (indexed.stroke || indexed.fill ? hits : misses)++;
        }
        // The table means something only when both answers come up.
        EXPECT_GT(hits, 30);
        EXPECT_GT(misses, 30);
        // Every case builds a document of its own, so this one is closed before the next is made.
        qvh::CloseAllDocuments();
    }
}

TEST_F(PathHitTestTest, AnswersAndBoundsFollowThePointsThroughACommandAndItsUndo) {
    qvh::model::ItemSpec spec;
    spec.kind = "polygon";
    spec.closed = true;
    spec.points = Star(2000, 150, 200);
    spec.fill = ItemColor::RGB(0xcc6633);
    spec.stroke = ItemColor::RGB(0);
    spec.strokeWeight = 1;
    const UIDRef item = AddItem(spec);
    InterfacePtr<IPathHitTest> path(item, IID_IPATHHITTEST);
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    ASSERT_TRUE(path && geometry);
    // Measured from the centre, the first rectangle lies about 181 out, between the radii 150 and
    // 200 where the edges run. The second is at the centre, far from any edge. The third lies
    // about 50 out: deep inside the large star, but at the inner corners of the small one.
    const ZQRect onTheRing{680, 499, 682, 501}, inTheMiddle{499, 499, 501, 501}, inTheSmallStar{549, 499, 551, 501};
    const ZQRect before = geometry->GetPathBoundingBox();
    EXPECT_EQ(Ask(path.get(), ZQMatrix{}, onTheRing), (Answer{1, 1}));
    EXPECT_EQ(Ask(path.get(), ZQMatrix{}, inTheMiddle), (Answer{0, 1}));

    // The points replaced by a star a third of the size.
    InterfacePtr<ICommand> replace(CmdUtils::CreateCommand(kReplacePathPointsCmdBoss));
    ASSERT_TRUE(replace);
    replace->SetItemList(UIDList(item.GetDataBase(), item.GetUID()));
    InterfacePtr<IPathCmdData> data(replace.get(), IID_IPATHCMDDATA);
    ASSERT_TRUE(data);
    data->Set(0, 0, 0);
    data->SetPoints(Star(2000, 50, 66), 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(replace.get()), kSuccess);
    // The same path and geometry pointers are asked before and after the command, so anything they
    // remember about the old points would show here. The small star ends at 66, well short of 180.
    EXPECT_EQ(Ask(path.get(), ZQMatrix{}, onTheRing), (Answer{0, 0}));
    EXPECT_EQ(Ask(path.get(), ZQMatrix{}, inTheSmallStar), (Answer{1, 1}));
    const ZQRect after = geometry->GetPathBoundingBox();
    // The star is 400 wide at first (500 plus and minus 200) and 132 after the command (500 plus
    // and minus 66), which is under the limit of 200.
    EXPECT_LT(after.Width(), before.Width() / 2);

    qvh::UndoHistory history(item.GetDataBase());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Ask(path.get(), ZQMatrix{}, onTheRing), (Answer{1, 1}));
    // With the large star back, this place is inside the fill again but no longer near an edge.
    EXPECT_EQ(Ask(path.get(), ZQMatrix{}, inTheSmallStar), (Answer{0, 1}));
    // The boxes are compared exactly, so undo has to bring back the same coordinates and not
    // merely close ones.
    EXPECT_EQ(geometry->GetPathBoundingBox(), before);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Ask(path.get(), ZQMatrix{}, inTheSmallStar), (Answer{1, 1}));
    EXPECT_EQ(geometry->GetPathBoundingBox(), after);
}

} // namespace
