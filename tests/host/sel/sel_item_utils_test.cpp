// The selection's questions about page items over many items at once: the
// hidden and locked items taken out of a list answer as the questions of
// each item do, whatever parents and layers the items share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "sel/selection_item_utils.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Builds one document whose items differ in the ways an item can be hidden or locked: by its own
// setting, through a group above it, or through its layer. The tests pass lists of these items to
// the selection utilities and check which remain or may be selected. Answers for a whole list are
// also compared with the answers for its single items, so a shortcut over shared parents or layers
// cannot change the outcome. SetUp must run first, since the item IDs are filled in there.
class SelectionItemUtilsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        fDocument = qvh::model::NewDocument("items");
        db = fDocument->GetDataBase();
        qvh::model::BuildingScope building(fDocument);
        const UID shown = qvh::model::AddLayer(fDocument, "Shown");
        // The last two arguments are visible and locked, so this layer is hidden but not locked,
        // and the next is locked but visible.
        const UID hidden = qvh::model::AddLayer(fDocument, "Hidden", false, false);
        const UID locked = qvh::model::AddLayer(fDocument, "Locked", true, true);
        const UID spread = qvh::model::AddSpread(fDocument, {});
        qvh::model::PageSpec page;
        page.size = {600, 600};
        qvh::model::AddPage(fDocument, spread, page);
        const UID onShown = qvh::model::SpreadLayerFor(fDocument, spread, shown, false);
        const UID onHidden = qvh::model::SpreadLayerFor(fDocument, spread, hidden, false);
        const UID onLocked = qvh::model::SpreadLayerFor(fDocument, spread, locked, false);
        // Items share one set of bounds, because only their parent, visibility and lock matter to
        // these questions.
        auto add = [&](UID parent, const char* kind, bool visible = true, bool lockedItem = false) {
            qvh::model::ItemSpec spec;
            spec.kind = kind;
            spec.bounds = {10, 10, 50, 50};
            spec.visible = visible;
            spec.locked = lockedItem;
            return qvh::model::AddItem(fDocument, parent, spec);
        };
        plain = add(onShown, "rect");
        hiddenItem = add(onShown, "rect", false);
        lockedItem = add(onShown, "rect", true, true);
        plain2 = add(onShown, "ellipse");
        // The group alone is hidden. The items below it are visible by their own setting, so they
        // count as hidden only if the check climbs through the parents.
        const UID hiddenGroup = add(onShown, "group", false);
        inHiddenGroup = add(hiddenGroup, "rect");
        // A visible group inside the hidden one puts the next item two levels down, where looking
        // at the direct parent alone would miss the hidden ancestor.
        const UID innerGroup = add(hiddenGroup, "group");
        deepInHiddenGroup = add(innerGroup, "rect");
        const UID shownGroup = add(onShown, "group");
        inShownGroup = add(shownGroup, "rect");
        hiddenInShownGroup = add(shownGroup, "rect", false);
        onHiddenLayer = add(onHidden, "rect");
        // A second item on the hidden layer lets a list ask about the same layer twice, with an
        // item from elsewhere in between.
        onHiddenLayer2 = add(onHidden, "rect");
        onLockedLayer = add(onLocked, "rect");
    }
    void TearDown() override {
        // Documents are closed before the base class takes the host down.
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }
    // Keeps the given order, which the comparisons of the kept items rely on.
    UIDList List(const std::vector<UID>& uids) const {
        UIDList list(db);
        for (UID uid : uids) list.Append(uid);
        return list;
    }

    IDocument* fDocument = nullptr;
    IDataBase* db = nullptr;
    UID plain{0}, hiddenItem{0}, lockedItem{0}, plain2{0}, inHiddenGroup{0}, deepInHiddenGroup{0}, inShownGroup{0},
        hiddenInShownGroup{0}, onHiddenLayer{0}, onHiddenLayer2{0}, onLockedLayer{0};
};

TEST_F(SelectionItemUtilsTest, HiddenAndLockedItemsLeaveAListAsEachItemsQuestionsSay) {
    Utils<ISelectionItemUtils> utils;
    ASSERT_TRUE(utils);
    struct Case {
        const char* name;
        std::vector<UID> items, kept;
    };
    // The kept items stand in the order of the input. The last case guards against carrying a
    // hidden item's answer over to a visible sibling with the same parent.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"visible items of one parent", {plain, plain2}, {plain, plain2}},
        {"hidden and locked items among them", {hiddenItem, plain, lockedItem, plain2}, {plain, plain2}},
        {"members of a hidden group, however deep", {inHiddenGroup, plain, deepInHiddenGroup}, {plain}},
        {"a visible group's members, one hidden", {inShownGroup, hiddenInShownGroup, plain}, {inShownGroup, plain}},
        {"items on a hidden layer", {onHiddenLayer, plain, onHiddenLayer2}, {plain}},
        {"a locked layer is not this question", {onLockedLayer, plain}, {onLockedLayer, plain}},
        {"a hidden item before its visible sibling", {hiddenItem, plain, hiddenItem}, {plain}},
    };
    for (const Case& c : cases) {
        UIDList list = List(c.items);
        // The list is changed in place, so it is built afresh for each case.
        utils->RemoveLockedAndHidden(&list);
        EXPECT_EQ(list.Items(), List(c.kept).Items()) << c.name;
        // The same as each item's own questions.
        UIDList each(db);
        for (UID uid : c.items)
            if (!utils->IsLocked(UIDRef(db, uid)) && !utils->IsHidden(UIDRef(db, uid))) each.Append(uid);
        // The expected list above catches both ways being wrong together, while this comparison
        // catches them drifting apart.
        EXPECT_EQ(list.Items(), each.Items()) << c.name;
    }
}

TEST_F(SelectionItemUtilsTest, ItemsCanBeSelectedTogetherUnlessOneLiesOnALockedLayer) {
    Utils<ISelectionItemUtils> utils;
    ASSERT_TRUE(utils);
    // An empty list has nothing on a locked layer and so can be selected.
    EXPECT_TRUE(utils->CanSelectItems(List({})));
    // Being hidden, whether through a group or a layer, does not stop items from being selected
    // together here.
    EXPECT_TRUE(utils->CanSelectItems(List({plain, inShownGroup, deepInHiddenGroup, onHiddenLayer})));
    // One item on a locked layer is enough to refuse the whole list.
    EXPECT_FALSE(utils->CanSelectItems(List({plain, onLockedLayer})));
    EXPECT_FALSE(utils->CanSelectItems(List({onLockedLayer})));
    // An item locked itself is IsLocked's question, not its layer's.
    EXPECT_TRUE(utils->CanSelectItems(List({lockedItem})));
}

} // namespace
