// A spread change that resets the selection hands the view's own selection
// manager the concrete selections that take part on the new spread: page
// items always, pages unless the view moves between two document spreads.
#include <gtest/gtest.h>

#include "view_state_test_support.h"

#include "om/utils.h"
#include "sel/selection.h"
#include "testkit/host_hooks.h"

namespace {

using namespace view_state_test;
using Classes = std::vector<ClassID>;
using Lists = std::vector<Classes>;

const Classes kItemsAndPages{ClassID{11362}, ClassID{118955}};
const Classes kItemsOnly{ClassID{11362}};

InterfacePtr<ISelectionManager> ManagerOf(const View& view) {
    Utils<ISelectionUtils> utils;
    return InterfacePtr<ISelectionManager>(utils ? utils->QueryViewSelectionManager(view.get()) : nullptr);
}

Lists HandedTo(const View& view) { return qvh::test::ConcreteSelectionClassLists(ManagerOf(view).get()); }

class LayoutControlDataSelectionTest : public ViewStateTest {};

TEST_F(LayoutControlDataSelectionTest, EachSpreadChangeHandsTheClassesForTheNewSpread) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    ASSERT_TRUE(ManagerOf(v));
    struct Case {
        UID to;
        bool16 mark;
        Classes handed;
    };
    const Case cases[] = {
        {kSpread1, 0, kItemsAndPages},  // the first spread
        {kSpread2, 0, kItemsOnly},      // document to document
        {kSpread3, 1, kItemsOnly},      // document to document, marked
        {kMasterA, 0, kItemsAndPages},  // document to master
        {kMasterC, 0, kItemsAndPages},  // master to master
        {kSpread1, 1, kItemsAndPages},  // master to document, marked
    };
    Lists expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.Get() << " mark " << c.mark);
        v->SetSpread(Ref(doc, c.to), 1, c.mark);
        expected.push_back(c.handed);
        EXPECT_EQ(HandedTo(v), expected);
    }
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutControlDataSelectionTest, WithoutResetOrWithoutAChangeNothingIsHanded) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    for (UID to : {kSpread1, kSpread2, kMasterA, kSpread1}) v->SetSpread(Ref(doc, to), 0, 0);
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread1));
    EXPECT_TRUE(HandedTo(v).empty());
    // The same spread again changes nothing, the selection included.
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    EXPECT_TRUE(HandedTo(v).empty());
    v.Close();
}

TEST_F(LayoutControlDataSelectionTest, OnlyTheSelectionOfTheViewWhoseSpreadChangesIsReset) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View first, second;
    first->SetSpread(Ref(doc, kSpread1), 1, 0);
    second->SetSpread(Ref(doc, kMasterA), 1, 0);
    first->SetSpread(Ref(doc, kSpread2), 1, 0);
    EXPECT_NE(ManagerOf(first).get(), ManagerOf(second).get());
    EXPECT_EQ(HandedTo(first), (Lists{kItemsAndPages, kItemsOnly}));
    EXPECT_EQ(HandedTo(second), (Lists{kItemsAndPages}));
    first.Close();
    second.Close();
}

} // namespace
