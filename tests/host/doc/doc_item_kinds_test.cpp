// Which page item a press takes with the item under it, and which flex
// items offer their gaps for dragging.
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "om/utils.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Asks the page item utilities about a fixed set of items on one page: loose ones, a chain of
// groups, and two flex layout items of which one is locked. SetUp builds them directly in the
// model and keeps their UIDs. The tests change nothing, they only look the items up by UID and
// compare the answers.
class ItemKindsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        doc = qvh::model::NewDocument("kinds");
        db = doc->GetDataBase();
        qvh::model::BuildingScope building(doc);
        const UID layer = qvh::model::AddLayer(doc, "Layer");
        qvh::model::SpreadSpec spec;
        const UID spread = qvh::model::AddSpread(doc, spec);
        qvh::model::PageSpec page;
        page.size = {200, 200};
        qvh::model::AddPage(doc, spread, page);
        // Every item gets the same bounds, so the answers can depend only on the parent, the kind,
        // the traits and the lock.
        auto add = [&](UID parent, const char* kind, std::vector<std::string> traits = {}, bool locked = false) {
            qvh::model::ItemSpec item;
            item.kind = kind;
            item.bounds = {10, 10, 50, 50};
            item.traits = std::move(traits);
            item.locked = locked;
            return qvh::model::AddItem(doc, parent, item);
        };
        const UID onLayer = qvh::model::SpreadLayerFor(doc, spread, layer, false);
        loose = add(onLayer, "rect");
        outer = add(onLayer, "group");
        // Starts a chain in which each item is the parent of the next: outer holds inner, and
        // inner holds member. Only outer sits on the layer.
        inner = add(outer, "group");
        member = add(inner, "rect");
        flex = add(onLayer, "rect", {"flexLayout"});
        lockedFlex = add(onLayer, "rect", {"flexLayout"}, true);
    }
    InterfacePtr<IHierarchy> Node(UID uid) {
        return InterfacePtr<IHierarchy>(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
    }

    IDocument* doc = nullptr;
    IDataBase* db = nullptr;
    UID loose{0}, outer{0}, inner{0}, member{0}, flex{0}, lockedFlex{0};
};

TEST_F(ItemKindsTest, AnItemInsideAnotherIsTakenWithTheOutermostItemHoldingIt) {
    Utils<IPageItemTypeUtils> types;
    Utils<IOwnerItemUtils> owners;
    ASSERT_TRUE(types && owners);
    // `moved` is the item a press should take. For member the way up is inner, then outer, and it
    // stops there because outer's parent is the layer.
    struct Case {
        const char* name;
        UID item;
        bool nested;
        UID moved;
    };
    const Case cases[] = {
        {"an item on its layer is its own", loose, false, loose},
        {"a group on its layer is its own", outer, false, outer},
        {"a group in a group: the outer group", inner, true, outer},
        {"a member two groups deep: the outer group", member, true, outer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<IHierarchy> node = Node(c.item);
        ASSERT_TRUE(node);
        EXPECT_EQ(types->IsNestedItem(node.get()), c.nested ? 1 : 0);
        InterfacePtr<IHierarchy> moved(owners->QueryItemToMove(node.get()));
        ASSERT_TRUE(moved);
        EXPECT_EQ(::GetUID(moved.get()), c.moved);
    }
    // With a nil item the answers are "not nested" and no item to move.
    EXPECT_FALSE(types->IsNestedItem(nullptr));
    EXPECT_EQ(owners->QueryItemToMove(nullptr), nullptr);
    // A layer is no item of a page: nothing holds it.
    InterfacePtr<IHierarchy> looseNode = Node(loose);
    // The parent of an item that lies loose on the spread is its layer node, which is passed on as
    // if it were an item.
    InterfacePtr<IHierarchy> layer(looseNode->QueryParent());
    EXPECT_FALSE(types->IsNestedItem(layer.get()));
}

TEST_F(ItemKindsTest, OnlyAnUnlockedFlexLayoutItemOffersItsGaps) {
    Utils<IPageItemTypeUtils> types;
    ASSERT_TRUE(types);
    EXPECT_TRUE(types->HasEditableFlexGaps(UIDRef(db, flex)));
    EXPECT_FALSE(types->HasEditableFlexGaps(UIDRef(db, lockedFlex)));
    // Shows that the locked item is still a flex layout item, so it is the lock that keeps its
    // gaps from being offered.
    EXPECT_TRUE(types->IsFlexLayoutItem(UIDRef(db, lockedFlex)));
    EXPECT_FALSE(types->HasEditableFlexGaps(UIDRef(db, loose)));
    // A reference without a database names no item and gets a plain no, although its UID is that
    // of the unlocked flex item.
    EXPECT_FALSE(types->HasEditableFlexGaps(UIDRef(nullptr, flex)));
}

} // namespace
