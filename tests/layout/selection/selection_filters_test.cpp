// The filters the layout selection suite runs, beyond the hidden, locked and
// cross-spread cases of the suite's table: the parent-child filter on items
// that have handles, a filter that sees what is deselected while it is still
// selected, and the concrete selection's observer that lets deleted items go.
#include "selection_test_support.h"

#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "om/implementation_procs.h"
#include "public/ids/LayoutUIServiceIDs.h"
#include "session/service_registry.h"
#include "testkit/host_hooks.h"

namespace {

using namespace selection_test;
using UIDs = std::vector<UID>;

// Plug-in, implementation and class IDs are separate types, so the same number can be used in
// several of them without a clash.
constexpr PluginID kFilterTestPlugin{0xF0C601};
constexpr ImplementationID kStandInHandleShapeImpl{0xF0C601};
constexpr ImplementationID kRecordingFilterImpl{0xF0C602};
constexpr ImplementationID kRecordingFilterServiceImpl{0xF0C603};
constexpr ClassID kRecordingFilterBoss{0xF0C601};
constexpr ZQIID kHandleShapeIID{5835};

// Stands in for an item's handle shape: the parent-child filter only asks
// whether an item has one.
class IStandInHandleShape : public IZQUnknown {};
// Has no behaviour of its own: being found on an item through the interface ID above is all that
// the tests need from it.
class StandInHandleShape : public CZQUnknown<IStandInHandleShape>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
};

// Records what the deselect filter sees.
struct Seen {
    // Holds copies of both lists as they were at the time of the call, since the selection goes on
    // changing afterwards.
    UIDs deselected, current;
};
// The object model creates the filter, so a test has no pointer to it and reads the records
// through this function. They outlive a single test, which is why they are cleared before use.
std::vector<Seen>& SeenByFilter() {
    static std::vector<Seen> seen;
    return seen;
}
class RecordingFilter : public CZQUnknown<ISelectionFilter>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void FilterSelectList(UIDList&, int32_t&, UIDList&, IConcreteSelection*) override {}
    // Both lists could be changed here, and that would change the deselection; the filter reads
    // them and leaves them as they are.
    void FilterDeselectList(UIDList& items, UIDList& current, IConcreteSelection*) override {
        SeenByFilter().push_back({items.Items(), current.Items()});
    }
};
class RecordingFilterService : public CServiceProvider {
public:
    using CServiceProvider::CServiceProvider;
    void GetName(std::string* name) override { *name = "recording"; }
    // Offers the filter under the service ID of the layout selection's filters, which is how the
    // suite comes to run it.
    ServiceID GetServiceID() override { return kLayoutSelectFilterService; }
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 1; }
};

// Makes a class known under an implementation ID, so that boss definitions can name it.
template <typename T>
void Register(ImplementationID id) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    if (qvh::FindImplementation(id)) return;
    om->RegisterImplementation(kFilterTestPlugin, id, &CreateImplementation<T>, &DestroyImplementation<T>,
                               &SizeOfImplementation<T>, nullptr, nullptr, nullptr);
}

class SelectionFiltersTest : public SelectionTest {};

TEST_F(SelectionFiltersTest, AddingAGroupOrAMemberTakesItsRelativesOut) {
    Register<StandInHandleShape>(kStandInHandleShapeImpl);
    // Gives rectangles and groups a handle shape for as long as this object lives.
    qvh::test::ScopedBossDefinitions handles({
        qvh::test::DefinitionWithSwaps(kRectangleItemBoss, {{kHandleShapeIID, kStandInHandleShapeImpl}}),
        qvh::test::DefinitionWithSwaps(kGroupItemBoss, {{kHandleShapeIID, kStandInHandleShapeImpl}}),
    });
    struct Case {
        const char* what;
        UIDs before, items;
        int32_t action;
        UIDs after;
        std::vector<Highlight> highlights;
    };
    // Group `c` has the members `g1` and `g2`. A highlight gives first what left and then what
    // came in: adding `c` to a selected `g1` yields {g1} and {c}. In the last row `g1` stays
    // selected beside its group, so `c` alone is highlighted.
    const Case cases[] = {
        {"the group of a selected member", {g1}, {c}, 1, {c}, {{{g1}, {c}}}},
        {"a member of the selected group", {a, c}, {g2}, 1, {a, g2}, {{{c}, {g2}}}},
        {"the group of both selected members", {g1, g2}, {c}, 1, {c}, {{{g1, g2}, {c}}}},
        {"replacing is not filtered so", {g1}, {g1, c}, 0, {g1, c}, {{{}, {c}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIDList before(db);
        for (UID uid : c.before) before.Append(uid);
        // Replacing makes the rows independent of one another; its highlights are dropped on the
        // next line.
        suite->SelectPageItems(before, Selection::kReplace, 0);
        recorder->highlights.clear();
        UIDList items(db);
        for (UID uid : c.items) items.Append(uid);
        suite->SelectPageItems(items, c.action, 0);
        EXPECT_EQ(Selected(), c.after);
        EXPECT_EQ(recorder->highlights, c.highlights);
    }
}

TEST_F(SelectionFiltersTest, AGroupWithoutHandlesOfItsOwnStillTakesEveryMemberOut) {
    Register<StandInHandleShape>(kStandInHandleShapeImpl);
    // Groups get no handle shape this time, which is the one difference from the definitions of
    // the test above.
    qvh::test::ScopedBossDefinitions handles({
        qvh::test::DefinitionWithSwaps(kRectangleItemBoss, {{kHandleShapeIID, kStandInHandleShapeImpl}}),
    });
    suite->SelectPageItems(List({g1, g2}), Selection::kReplace, 0);
    suite->SelectPageItems(List({c}), Selection::kAddTo, 0);
    // The walk does not end with the group itself here: its last member
    // is a real descendant and leaves as well.
    EXPECT_EQ(Selected(), UIDs{c});
}

TEST_F(SelectionFiltersTest, DeselectFiltersSeeTheSelectionBeforeAnythingLeavesIt) {
    Register<RecordingFilter>(kRecordingFilterImpl);
    Register<RecordingFilterService>(kRecordingFilterServiceImpl);
    // The filter takes part while this definition lives, so it is set up before the selections
    // below.
    qvh::test::ScopedBossDefinitions filter({{kRecordingFilterBoss,
                                              std::nullopt,
                                              {{IID_ISERVICEPROVIDER, kRecordingFilterServiceImpl},
                                               {IID_ISELECTIONFILTER, kRecordingFilterImpl}}}});
    suite->SelectPageItems(List({a, b, d}), Selection::kReplace, 0);
    // The selection just made may have run the filter too, and the records are read by index.
    SeenByFilter().clear();
    suite->DeselectPageItems(List({a}));
    suite->DeselectAllExcept(b);
    ASSERT_EQ(SeenByFilter().size(), 2u);
    // `a` is still listed although it is the item being deselected.
    EXPECT_EQ(SeenByFilter()[0].current, (UIDs{a, b, d}));
    EXPECT_EQ(SeenByFilter()[1].deselected, (UIDs{d}));
    // By the second call `a` has gone, whereas `d`, on its way out, is still there.
    EXPECT_EQ(SeenByFilter()[1].current, (UIDs{b, d}));
    suite->SelectPageItems(List({a, c}), Selection::kAddTo, 0);
    SeenByFilter().clear();
    // The group `c` is the one selected item without path geometry of its own.
    suite->DeselectItemsWithoutInterface(IID_IPATHGEOMETRY);
    ASSERT_EQ(SeenByFilter().size(), 1u);
    EXPECT_EQ(SeenByFilter()[0].deselected, (UIDs{c}));
    // Items added later stand behind `b`, so the order is that of selecting.
    EXPECT_EQ(SeenByFilter()[0].current, (UIDs{b, a, c}));
    EXPECT_EQ(Selected(), (UIDs{b, a}));
}

TEST_F(SelectionFiltersTest, DeletingSelectedItemsDeselectsThemAndTheGroupsTheyLeave) {
    suite->SelectPageItems(List({a, b, c}), Selection::kReplace, 0);
    recorder->highlights.clear();
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeletePageItemsCmdBoss));
    ASSERT_TRUE(remove);
    // The command is run directly, without the selection suite, so any deselection has to come
    // from the observer. Of the selected items only `a` is deleted; `g1` is a member of the
    // selected group `c`.
    remove->SetItemList(List({a, g1}));
    ASSERT_EQ(CmdUtils::ProcessCommand(remove.get()), kSuccess);
    EXPECT_EQ(Selected(), (UIDs{b}));
    // The two go in separate highlights: first the deleted `a`, then `c`, which lost a member.
    EXPECT_EQ(recorder->highlights, (std::vector<Highlight>{{{a}, {}}, {{c}, {}}}));
    // Handing the selection no classes to work with deselects everything.
    manager->SetConcreteSelectionClasses({});
    EXPECT_EQ(Selected(), UIDs{});
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

} // namespace
