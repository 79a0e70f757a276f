// A shape's bounds in its object's own coordinate space.
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/item_shape.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Builds a document in which both the spread and the item carry a transform, then asks the item's
// shape for its bounds in inner space and for its painted bounds. Placement leaking into the inner
// answer would show as a shifted rectangle.
class ItemShapeTest : public qvh::test::HostTest {};

TEST_F(ItemShapeTest, BoundsInTheInnerSpaceIgnoreTheItemsPlacement) {
    IDocument* doc = qvh::model::NewDocument("shape");
    UID item{0}, spread{0};
    {
        qvh::model::BuildingScope building(doc);
        const UID layer = qvh::model::AddLayer(doc, "Layer 1");
        qvh::model::SpreadSpec spreadSpec;
        spreadSpec.transform = ZQMatrix::Translation(0, 500);
        spread = qvh::model::AddSpread(doc, spreadSpec);
        qvh::model::PageSpec page;
        page.size = {200, 100};
        qvh::model::AddPage(doc, spread, page);
        qvh::model::ItemSpec rect;
        rect.kind = "rect";
        rect.bounds = {10, 10, 30, 20};
        rect.transform = ZQMatrix::Translation(100, 0);
        item = qvh::model::AddItem(doc, qvh::model::SpreadLayerFor(doc, spread, layer, false), rect);
    }
    InterfacePtr<IShape> shape(UIDRef(doc->GetDataBase(), item), IID_ISHAPE);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetBoundsInSpace(IShape::kInnerCoordinateSpace, ZQMatrix{}), (ZQRect{10, 10, 30, 20}));
    // The matrix passed in is applied on top of the inner box: scaling by 2 takes {10, 10, 30, 20}
    // to {20, 20, 60, 40}.
    EXPECT_EQ(shape->GetBoundsInSpace(IShape::kInnerCoordinateSpace, ZQMatrix::Scaling(2, 2)),
              (ZQRect{20, 20, 60, 40}));
    // Item and spread transforms add up: left is 10 + 100 = 110 and top is 10 + 500 = 510.
    EXPECT_EQ(shape->GetPaintedBounds(ZQMatrix{}), (ZQRect{110, 510, 130, 520})) << "placed on the pasteboard";
    EXPECT_TRUE(shape->GetBoundsInSpace(0, ZQMatrix{}).IsEmpty()) << "other spaces are not known yet";

    InterfacePtr<IShape> spreadShape(UIDRef(doc->GetDataBase(), spread), IID_ISHAPE);
    ASSERT_TRUE(spreadShape);
    const ZQRect spreadBounds = spreadShape->GetBoundsInSpace(IShape::kInnerCoordinateSpace, ZQMatrix{});
    // The spread's own transform is the 500 down, so its inner top lies that much above its
    // painted top.
    EXPECT_EQ(spreadBounds.top, spreadShape->GetPaintedBounds(ZQMatrix{}).top - 500);
}

} // namespace
