// Per-view selections: each view's boss holds its own selection manager, the
// selection utilities find it from any interface of that boss, and a manager
// keeps the concrete-selection classes it is handed.
#include <gtest/gtest.h>

#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "testkit/testkit.h"
#include "widgets/widget_ids.h"
#include "testkit/host_hooks.h"

namespace {

using Classes = std::vector<ClassID>;
using qvh::test::ConcreteSelectionClassLists;

// These IDs are only stored in lists and read back; no object is created from them here.
constexpr ClassID kLayoutCSB{11362};
constexpr ClassID kSpreadCSB{118955};

// The query for the controlling interface holds a reference while the count is read, so one is
// taken off. An object without that interface answers 0.
uint32_t RefCountOf(IZQUnknown* object) {
    InterfacePtr<IControllingUnknown> boss(object, IID_ICONTROLLINGUNKNOWN);
    return boss ? boss->GetRefCount() - 1 : 0;  // less the query's own reference
}

class SelectionTest : public qvh::test::HostTest {
protected:
    // Creates a new boss on each call, so two views made here share no selection manager.
    static InterfacePtr<IZQUnknown> NewView() {
        return InterfacePtr<IZQUnknown>(CreateObject(kStandInLayoutWidgetBoss, IID_IZQUNKNOWN));
    }
    // The returned pointer takes over the reference from the query, so a caller holding it adds
    // one to the manager's count. The result is null when the view has no manager.
    static InterfacePtr<ISelectionManager> ManagerOf(IZQUnknown* view) {
        Utils<ISelectionUtils> utils;
        EXPECT_TRUE(utils);
        return InterfacePtr<ISelectionManager>(utils ? utils->QueryViewSelectionManager(view) : nullptr);
    }
};

TEST_F(SelectionTest, EachViewHasOneManagerFoundFromAnyOfItsInterfaces) {
    InterfacePtr<IZQUnknown> a = NewView(), b = NewView();
    ASSERT_TRUE(a && b);
    InterfacePtr<ISelectionManager> fromBoss = ManagerOf(a.get());
    ASSERT_TRUE(fromBoss);
    EXPECT_EQ(GetClass(fromBoss.get()), kAbstractSelectionBoss);

    InterfacePtr<IZQUnknown> subject(a.get(), IID_ISUBJECT);
    InterfacePtr<IViewSelection> viewSelection(a.get(), IID_IVIEWSELECTION);
    ASSERT_TRUE(subject && viewSelection);
    // Starting from another interface of the same boss must lead to the same manager object, not
    // to an equal one.
    EXPECT_EQ(ManagerOf(subject.get()).get(), fromBoss.get());
    EXPECT_EQ(InterfacePtr<ISelectionManager>(viewSelection->QuerySelectionManager()).get(), fromBoss.get());

    InterfacePtr<ISelectionManager> other = ManagerOf(b.get());
    ASSERT_TRUE(other);
    EXPECT_NE(other.get(), fromBoss.get());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(SelectionTest, AManagerKeepsEveryListItIsHandedInOrder) {
    InterfacePtr<IZQUnknown> view = NewView();
    InterfacePtr<ISelectionManager> manager = ManagerOf(view.get());
    ASSERT_TRUE(manager);
    EXPECT_TRUE(ConcreteSelectionClassLists(manager.get()).empty());

    // The empty list and the repeated class are there on purpose: lists are neither dropped,
    // merged nor stripped of duplicates.
    const std::vector<Classes> handed{{kLayoutCSB, kSpreadCSB}, {kLayoutCSB}, {}, {kSpreadCSB, kLayoutCSB, kSpreadCSB}};
    for (const Classes& classes : handed) manager->SetConcreteSelectionClasses(classes);
    EXPECT_EQ(ConcreteSelectionClassLists(manager.get()), handed);
    // Another view's manager was handed nothing.
    InterfacePtr<IZQUnknown> other = NewView();
    EXPECT_TRUE(ConcreteSelectionClassLists(ManagerOf(other.get()).get()).empty());
    // A null manager reads as having no lists.
    EXPECT_TRUE(ConcreteSelectionClassLists(nullptr).empty());
}

TEST_F(SelectionTest, AManagerKeepsOnlyTheLatestListsForALongLivedView) {
    InterfacePtr<IZQUnknown> view = NewView();
    InterfacePtr<ISelectionManager> manager = ManagerOf(view.get());
    ASSERT_TRUE(manager);
    // Of 70 lists only the latest 64 stay, so the first 6 are dropped and the oldest one left is
    // number 7.
    for (uint32_t n = 1; n <= 70; ++n) manager->SetConcreteSelectionClasses({ClassID{n}});
    auto lists = ConcreteSelectionClassLists(manager.get());
    ASSERT_EQ(lists.size(), 64u);
    EXPECT_EQ(lists.front(), Classes{ClassID{7}});
    EXPECT_EQ(lists.back(), Classes{ClassID{70}});
}

TEST_F(SelectionTest, TheManagerLivesWithItsViewAndWithTheReferencesHandedOut) {
    InterfacePtr<IZQUnknown> view = NewView();
    InterfacePtr<ISelectionManager> manager = ManagerOf(view.get());
    ASSERT_TRUE(manager);
    EXPECT_EQ(RefCountOf(manager.get()), 2u);  // the view's and ours
    // Releasing the view gives up its reference to the manager, so the count falls from 2 to 1.
    // The manager then lives on through the test's pointer and still accepts lists.
    view.reset();
    EXPECT_EQ(RefCountOf(manager.get()), 1u);
    manager->SetConcreteSelectionClasses({kLayoutCSB});
    EXPECT_EQ(ConcreteSelectionClassLists(manager.get()), std::vector<Classes>{{kLayoutCSB}});
}

TEST_F(SelectionTest, ABossWithoutAViewSelectionHasNoManagerAndANilViewIsReported) {
    // This boss exists but carries no view selection, which is an ordinary case: the answer is
    // null and no assertion is logged.
    InterfacePtr<IZQUnknown> plainView(CreateObject(kHostControlViewBoss, IID_IZQUNKNOWN));
    ASSERT_TRUE(plainView);
    EXPECT_FALSE(ManagerOf(plainView.get()));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();

    // A null view also gives a null manager, but it is treated as a caller's mistake and logged
    // once.
    EXPECT_FALSE(ManagerOf(nullptr));
    EXPECT_EQ(qvh::AssertionLog::Count("nil view"), 1);
}

} // namespace
