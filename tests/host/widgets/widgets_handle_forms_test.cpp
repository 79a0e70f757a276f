// The two handle forms of a page item: the area the rectangle form paints
// lies inside the path form's under any view matrix, which is what lets a
// selection change mark the path form alone for both; the test of that
// answers for the host's own forms of one item only.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/text_wrap.h"
#include "testkit/testkit.h"
#include "widgets/handle_shape.h"
#include "testkit/host_hooks.h"

namespace {

// Builds page items of several shapes and compares the areas their two handle forms report as
// painted, first by geometry and then through the predicate that says whether one form covers the
// other. The fixture makes one document with a single layer, spread and page, and Add puts items
// into the spread layer kept in fParent. The first test asks the predicate for a yes and then
// checks under a set of matrices that the yes is true. The second feeds it pairs that must be
// refused.
ZQPathPoint Smooth(ZQPoint anchor, ZQPoint left, ZQPoint right) { return {anchor, left, right, 1}; }

class HandleFormsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        fDocument = qvh::model::NewDocument("forms");
        // Changes to the model are made inside a building scope. This one lasts to the end of
        // SetUp, and Add opens its own for each item.
        qvh::model::BuildingScope building(fDocument);
        const UID layer = qvh::model::AddLayer(fDocument, "Layer 1");
        const UID spread = qvh::model::AddSpread(fDocument, {});
        qvh::model::PageSpec page;
        page.size = {600, 600};
        qvh::model::AddPage(fDocument, spread, page);
        fParent = qvh::model::SpreadLayerFor(fDocument, spread, layer, false);
    }
    void TearDown() override {
        // The fixture holds only a plain pointer to the document, which must not be used after
        // this. Closing comes before the base teardown, while the host is still there.
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }
    // The returned reference pairs the database with the new item's UID, which is what the tests
    // need to query the item's interfaces.
    UIDRef Add(const qvh::model::ItemSpec& spec) {
        qvh::model::BuildingScope building(fDocument);
        return UIDRef(fDocument->GetDataBase(), qvh::model::AddItem(fDocument, fParent, spec));
    }

    IDocument* fDocument = nullptr;
    UID fParent{0};
};

TEST_F(HandleFormsTest, TheRectangleFormPaintsInsideThePathFormWhateverTheMatrix) {
    std::vector<std::pair<std::string, UIDRef>> items;
    qvh::model::ItemSpec rect;
    rect.kind = "rect";
    rect.bounds = {40, 40, 140, 90};
    items.emplace_back("rectangle", Add(rect));
    // The same spec is added again, turned by 0.5 radians and moved, so only the transform differs
    // from the plain rectangle.
    rect.transform = {std::cos(0.5), std::sin(0.5), -std::sin(0.5), std::cos(0.5), 200, 30};
    items.emplace_back("turned rectangle", Add(rect));
    qvh::model::ItemSpec oval;
    oval.kind = "ellipse";
    oval.bounds = {300, 300, 420, 360};
    items.emplace_back("ellipse", Add(oval));
    // Direction points far outside the anchors' box.
    qvh::model::ItemSpec curve;
    curve.kind = "path";
    curve.closed = false;
    // The anchors span y 400 to 420, while the direction points lie at y 250 and 560. The check at
    // the end of this test relies on that distance.
    curve.points = {Smooth({100, 400}, {100, 400}, {20, 250}), Smooth({250, 420}, {330, 560}, {250, 420})};
    items.emplace_back("open curve", Add(curve));
    qvh::model::ItemSpec text;
    text.kind = "text";
    text.bounds = {50, 450, 250, 560};
    const UIDRef frame = Add(text);
    {
        qvh::model::BuildingScope building(fDocument);
        // Wrap distances and an inset give this item geometry beyond its plain bounds, so the
        // containment is also tried on a frame that has both.
        InterfacePtr<IStandOffData>(frame, IID_ISTANDOFFDATA)->Set(1, {12, 4, 30, 8});
        InterfacePtr<IInsetData>(frame, IID_IINSETDATA)->SetInset(6);
    }
    items.emplace_back("wrapped text frame", frame);

    // Besides the identity, these scale down with a fractional offset, scale up, turn and mirror.
    // Mirroring swaps left and right, so bounds carried over edge by edge without reordering would
    // come out inverted.
    const ZQMatrix matrices[] = {
        ZQMatrix{},
        ZQMatrix::Scaling(0.72, 0.72) * ZQMatrix::Translation(13.5, -7.25),
        ZQMatrix::Scaling(3, 3),
        {std::cos(1.1), std::sin(1.1), -std::sin(1.1), std::cos(1.1), 400, 10},
        ZQMatrix::Scaling(-1, 1) * ZQMatrix::Translation(700, 0),
    };
    for (const auto& [name, item] : items) {
        InterfacePtr<IHandleShape> rectForm(item, IID_IHANDLESHAPE), pathForm(item, IID_IPATHHANDLESHAPE);
        ASSERT_TRUE(rectForm && pathForm) << name;
        // The predicate must say yes before the loop below tests what that yes promises: that
        // marking the path form's area is enough for both.
        EXPECT_TRUE(qvh::PathFormCoversRectForm(rectForm.get(), pathForm.get())) << name;
        for (const ZQMatrix& m : matrices) {
            const ZQRect r = rectForm->GetPaintedHandleBounds(m), p = pathForm->GetPaintedHandleBounds(m);
            // An empty rectangle would make the comparisons below meaningless.
            ASSERT_FALSE(r.IsEmpty()) << name;
            // Equal edges are allowed on all four sides, since the path form has to contain the
            // other and need not be larger.
            EXPECT_LE(p.left, r.left) << name;
            EXPECT_LE(p.top, r.top) << name;
            EXPECT_GE(p.right, r.right) << name;
            EXPECT_GE(p.bottom, r.bottom) << name;
        }
    }
    // The curve's direction points reach beyond its box: there the path
    // form paints more.
    InterfacePtr<IHandleShape> curveRect(items[3].second, IID_IHANDLESHAPE), curvePath(items[3].second, IID_IPATHHANDLESHAPE);
    // Index 3 is the open curve, so the order in which items were added matters here. Its first
    // direction point lies 150 above the higher anchor, which makes the path form's top strictly
    // smaller.
    EXPECT_LT(curvePath->GetPaintedHandleBounds(ZQMatrix{}).top, curveRect->GetPaintedHandleBounds(ZQMatrix{}).top);
}

TEST_F(HandleFormsTest, OnlyTheTwoFormsOfOneItemCoverEachOther) {
    qvh::model::ItemSpec rect;
    rect.kind = "rect";
    rect.bounds = {40, 40, 140, 90};
    // Both items come from one spec and have the same bounds, so a predicate that compared only
    // geometry would wrongly accept the pair of two items.
    const UIDRef a = Add(rect), b = Add(rect);
    qvh::model::ItemSpec guide;
    guide.kind = "guide";
    guide.position = 100;
    const UIDRef g = Add(guide);
    InterfacePtr<IHandleShape> aRect(a, IID_IHANDLESHAPE), aPath(a, IID_IPATHHANDLESHAPE), bPath(b, IID_IPATHHANDLESHAPE);
    InterfacePtr<IHandleShape> wrap(a, IID_ISTANDOFFHANDLESHAPE), guideRect(g, IID_IHANDLESHAPE);
    ASSERT_TRUE(aRect && aPath && bPath && guideRect);
    // The cases hold plain pointers. The InterfacePtrs above own the references and must outlive
    // the loop.
    struct Case {
        const char* name;
        IHandleShape* rectForm;
        IHandleShape* pathForm;
        bool covers;
    };
    // The first argument has to be the rectangle form and the second the path form of the same
    // item. The swapped pair breaks only the order, and a null on either side is answered with
    // false.
    const Case cases[] = {
        {"one item", aRect.get(), aPath.get(), true},
        {"two items", aRect.get(), bPath.get(), false},
        {"the forms swapped", aPath.get(), aRect.get(), false},
        {"the wrap's shape", aRect.get(), wrap.get(), false},
        {"a guide's rectangle against an item's path", guideRect.get(), aPath.get(), false},
        {"no path form", aRect.get(), nullptr, false},
        {"no rectangle form", nullptr, aPath.get(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(qvh::PathFormCoversRectForm(c.rectForm, c.pathForm), c.covers) << c.name;
}

} // namespace
