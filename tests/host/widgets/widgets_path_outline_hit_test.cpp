// A press on the outline of a path's handle form is a hit where the path
// runs, curves followed as they are drawn: near the curve, not near the
// straight line between its anchors.
#include <gtest/gtest.h>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "gfx/graphics_data.h"
#include "testkit/testkit.h"
#include "widgets/handle_shape.h"
#include "testkit/host_hooks.h"

namespace {

class PathOutlineHitTest : public qvh::test::HostTest {
protected:
    void TearDown() override {
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }
    // An open path from (0, 100) bulging up to (100, 100), and a straight
    // one below it from (0, 200) to (100, 200).
    void SetUpPaths() {
        IDocument* doc = qvh::model::NewDocument("outline");
        qvh::model::BuildingScope building(doc);
        const UID layer = qvh::model::AddLayer(doc, "Layer 1");
        const UID spread = qvh::model::AddSpread(doc, {});
        qvh::model::PageSpec page;
        page.size = {400, 400};
        qvh::model::AddPage(doc, spread, page);
        const UID parent = qvh::model::SpreadLayerFor(doc, spread, layer, false);
        qvh::model::ItemSpec curve;
        curve.kind = "path";
        curve.closed = false;
        curve.points = {{{0, 100}, {0, 100}, {0, 20}, 0}, {{100, 100}, {100, 20}, {100, 100}, 0}};
        curved = UIDRef(doc->GetDataBase(), qvh::model::AddItem(doc, parent, curve));
        qvh::model::ItemSpec line;
        line.kind = "path";
        line.closed = false;
        line.points = {ZQPathPoint::Corner({0, 200}), ZQPathPoint::Corner({100, 200})};
        straight = UIDRef(doc->GetDataBase(), qvh::model::AddItem(doc, parent, line));
    }
    // Whether a press within two pixels of `at` (pasteboard, shown at 100%
    // with the pasteboard's origin at the window's) meets the outline.
    bool16 Hit(const UIDRef& item, ZQPoint at) {
        InterfacePtr<IHandleShape> shape(item, IID_IPATHHANDLESHAPE);
        EXPECT_TRUE(shape);
        if (!shape) return 0;
        GraphicsData gd;
        const ZQPoint w = InterfacePtr<ITransform>(item, IID_ITRANSFORM)->GetInnerToPasteboardMatrix().Transform(at);
        return shape->HitTestPathImmediate(&gd, ZQRect{w.x - 2, w.y - 2, w.x + 2, w.y + 2});
    }

    UIDRef curved, straight;
};

TEST_F(PathOutlineHitTest, TheCurveIsHitWhereItRunsAndTheChordIsNot) {
    SetUpPaths();
    // The curve's top: the middle of a cubic through (0, 20) and (100, 20)
    // lies at (50, 40).
    struct Case {
        const char* name;
        ZQPoint at;
        bool16 curve, line;
    };
    const Case cases[] = {
        {"the curve's top", {50, 40}, 1, 0},
        {"just off the curve's top, within reach", {50, 41.5}, 1, 0},
        {"below the curve's top, beyond reach", {50, 45}, 0, 0},
        {"the chord between the anchors", {50, 100}, 0, 0},
        {"an anchor", {0, 100}, 1, 0},
        {"on the straight path", {50, 200}, 0, 1},
        {"beside the straight path", {50, 204}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hit(curved, c.at), c.curve);
        EXPECT_EQ(Hit(straight, c.at), c.line);
    }
}

} // namespace
