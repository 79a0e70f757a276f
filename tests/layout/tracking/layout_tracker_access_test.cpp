// A tracker reads the page items selected in its own view: the list and
// whether one item is in it; anything but a set-up tracker of that view is
// reported.
#include <gtest/gtest.h>

#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "public/interfaces/ILayoutTrackerAccess.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "testkit/doc_builder.h"
#include "tracking/tracking.h"
#include "testkit/host_hooks.h"

namespace {

// Each test gets a document with two rectangles, a and b, open in a window. The access interface
// is taken from the selection manager of that window's layout widget, so its answers are tied to
// that one view; the tests vary the tracker passed as caller and check both the answer and the
// assertions logged.
class LayoutTrackerAccessTest : public open_window_test::OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        qvh::test::DocBuilder builder("Access");
        builder.Layer("Layer 1").Spread(1).Rect({10, 10, 50, 50}, &a).Rect({60, 10, 100, 50}, &b);
        doc = builder.Build();
        ASSERT_TRUE(doc);
        window = Open(doc);
        ASSERT_TRUE(window);
        widget = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(widget);
        manager.reset(Utils<ISelectionUtils>()->QueryViewSelectionManager(widget));
        ASSERT_TRUE(manager);
        access = InterfacePtr<ILayoutTrackerAccess>(manager.get(), IID_ILAYOUTTRACKERACCESS);
        ASSERT_TRUE(access);
        tracker = NewTracker(widget);
        // Cleared last, so that the counts in a test leave out whatever opening the window and
        // making the tracker logged.
        qvh::AssertionLog::Clear();
    }
    // The held interfaces go before the base class tears down; left to the member destructors,
    // they would be released only after it.
    void TearDown() override {
        tracker.reset();
        access = InterfacePtr<ILayoutTrackerAccess>();
        manager.reset();
        OpenWindowTest::TearDown();
    }
    // With a null view the tracker is made but SetupTracker is skipped, which is how a test gets a
    // tracker without a control view.
    static InterfacePtr<ITracker> NewTracker(IControlView* view) {
        InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
        InterfacePtr<ITracker> t(factory ? factory->QueryTracker(kLayoutWidgetBoss, kPointerToolBoss) : nullptr);
        if (t && view) t->SetupTracker(view, nullptr, nullptr);
        return t;
    }
    // Replaces the selection rather than adding to it, so after Select({b}) only b is selected.
    void Select(std::initializer_list<UID> items) {
        InterfacePtr<ILayoutSelectionSuite> suite(manager.get(), IID_ILAYOUTSELECTIONSUITE);
        ASSERT_TRUE(suite);
        UIDList list(::GetDataBase(doc));
        for (UID uid : items) list.Append(uid);
        suite->SelectPageItems(list, Selection::kReplace, Selection::kDontScroll);
    }
    // GetUIDList takes the options by address, so they arrive here by value to give it variables
    // to point at.
    std::vector<UID> Listed(IZQUnknown* caller, int32 option1 = 0, int32 option2 = 0) {
        UIDList out;
        return access->GetUIDList(out, caller, &option1, &option2).Items();
    }

    IDocument* doc = nullptr;
    IDocumentPresentation* window = nullptr;
    IControlView* widget = nullptr;
    UID a{0}, b{0};
    InterfacePtr<ISelectionManager> manager;
    InterfacePtr<ILayoutTrackerAccess> access;
    InterfacePtr<ITracker> tracker;
};

TEST_F(LayoutTrackerAccessTest, ATrackerOfTheViewReadsItsSelection) {
    ASSERT_TRUE(tracker);
    EXPECT_TRUE(Listed(tracker.get()).empty());
    EXPECT_FALSE(access->IsSelected(tracker.get(), a));
    Select({a});
    EXPECT_EQ(Listed(tracker.get()), (std::vector<UID>{a}));
    // For one selected rectangle, a first option of 1 gives the same list as 0.
    EXPECT_EQ(Listed(tracker.get(), 1, 0), (std::vector<UID>{a}));
    EXPECT_TRUE(access->IsSelected(tracker.get(), a));
    EXPECT_FALSE(access->IsSelected(tracker.get(), b));
    EXPECT_EQ(qvh::AssertionLog::Count(""), 0) << qvh::test::AssertionTexts();
}

TEST_F(LayoutTrackerAccessTest, WhatIsNoSetUpTrackerIsReportedAndGetsNothing) {
    // With a selected, an empty list or a false below comes from the refused caller, not from an
    // empty selection.
    Select({a});
    struct Case {
        const char* name;
        IZQUnknown* caller;
        const char* listText;
        const char* selectedText;
    };
    // Held to the end of the test, because the table keeps only a plain pointer to it.
    InterfacePtr<ITracker> notSetUp(NewTracker(nullptr));
    const Case cases[] = {
        {"nil", nullptr, "GetUIDList, must pass an actual tracker!", "IsSelected, must pass an actual tracker!"},
        {"no tracker", widget, "GetUIDList, must pass an actual tracker!", "IsSelected, must pass an actual tracker!"},
        {"no view", notSetUp.get(), "forget to set up the control view?", "forget to set up the control view?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvh::AssertionLog::Clear();
        EXPECT_TRUE(Listed(c.caller).empty());
        EXPECT_EQ(qvh::AssertionLog::Count(c.listText), 1) << qvh::test::AssertionTexts();
        EXPECT_FALSE(access->IsSelected(c.caller, a));
        EXPECT_EQ(qvh::AssertionLog::Count(""), 2) << qvh::test::AssertionTexts();
        // At least one, not exactly one: in the "no view" row both calls share a text, so the
        // report from Listed is counted here too.
        EXPECT_GE(qvh::AssertionLog::Count(c.selectedText), 1);
    }
}

TEST_F(LayoutTrackerAccessTest, ATrackerOfAnotherViewIsReportedAndAnsweredWithThisViewsSelection) {
    Select({b});
    IDocumentPresentation* other = Open(doc);
    ASSERT_TRUE(other);
    IControlView* otherWidget = LayoutWidgetOf(other, kDocStatusPanelWidgetID);
    // The second window on the same document must have its own widget, or its tracker would not be
    // foreign to this view.
    ASSERT_TRUE(otherWidget && otherWidget != widget);
    InterfacePtr<ITracker> stranger(NewTracker(otherWidget));
    EXPECT_EQ(Listed(stranger.get()), (std::vector<UID>{b}));
    EXPECT_EQ(qvh::AssertionLog::Count("calling the selection from a another view's selection"), 1);
    EXPECT_TRUE(access->IsSelected(stranger.get(), b));
    // The log is not cleared between the two calls, so the count runs on: one from Listed, then
    // one from IsSelected.
    EXPECT_EQ(qvh::AssertionLog::Count("calling the selection from a another view's selection"), 2);
}

} // namespace
