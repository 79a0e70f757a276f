// The stacking order of two items.
#include "doc/arranger.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Fixture with two spreads and two layers, made so that stacking order is the one thing that tells
// the items apart. Four items share the first spread, one of them inside a group, and a fifth lies
// on the second spread.
class ArrangerTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        doc = qvh::model::NewDocument("order");
        db = doc->GetDataBase();
        // The scope lasts to the end of SetUp, so everything below is built inside it.
        qvh::model::BuildingScope building(doc);
        const UID lower = qvh::model::AddLayer(doc, "Lower"), upper = qvh::model::AddLayer(doc, "Upper");
        // The pages are 200 high and the spreads start 400 apart, so they do not overlap.
        auto spreadAt = [&](ZQReal y) {
            qvh::model::SpreadSpec spec;
            spec.transform = ZQMatrix::Translation(0, y);
            const UID spread = qvh::model::AddSpread(doc, spec);
            qvh::model::PageSpec page;
            page.size = {200, 200};
            qvh::model::AddPage(doc, spread, page);
            return spread;
        };
        const UID spread = spreadAt(0), other = spreadAt(400);
        // All items get the same bounds within their parent. Some are locked, and the expected
        // order pays no regard to that.
        auto add = [&](UID parent, const char* kind, bool locked = false) {
            qvh::model::ItemSpec item;
            item.kind = kind;
            item.bounds = {10, 10, 50, 50};
            item.locked = locked;
            return qvh::model::AddItem(doc, parent, item);
        };
        // The order of these calls matters: the rectangle is added to the lower layer before the
        // group and is therefore drawn first.
        back = add(qvh::model::SpreadLayerFor(doc, spread, lower, false), "rect", true);
        group = add(qvh::model::SpreadLayerFor(doc, spread, lower, false), "group");
        member = add(group, "rect");
        front = add(qvh::model::SpreadLayerFor(doc, spread, upper, false), "rect", true);
        elsewhere = add(qvh::model::SpreadLayerFor(doc, other, upper, false), "rect");
    }

    IDocument* doc = nullptr;
    IDataBase* db = nullptr;
    UID back{0}, group{0}, member{0}, front{0}, elsewhere{0};
};

TEST_F(ArrangerTest, AnItemLiesBelowWhatIsDrawnAfterItOnItsSpread) {
    UIDList all(db);
    for (UID u : {back, group, member, front, elsewhere}) all.Append(u);
    const Arranger arranger(all, 0);
    struct Case {
        UID a, b;
        bool below;
    };
    const Case cases[] = {
        {back, group, true},      // the same layer, drawn first
        {group, back, false},
        {group, member, true},    // a group below what it holds
        {member, front, true},    // a lower layer below a higher one
        {front, back, false},
        {back, back, false},
        {back, elsewhere, false},  // another spread: neither
        {elsewhere, back, false},
    };
    // Pairs are asked in both directions, because a false answer does not mean above: an item and
    // itself, or items on two spreads, give false either way.
    for (const Case& c : cases)
        EXPECT_EQ(arranger.IsLessThan(c.a, c.b) != 0, c.below) << c.a.Get() << " below " << c.b.Get();
    // Only the items of its list are ordered.
    const Arranger two(UIDList(db, back), 0);
    // By their layers, back lies below front. The answer is still false, because front is missing
    // from the list this arranger was given.
    EXPECT_FALSE(two.IsLessThan(back, front));
}

} // namespace
