// The lock tracker: the unlock cursor while the button is down; at the
// release the view's first selected item is handed to the unlock utility
// when it is a page item that can carry the lock; the unlock is one step.
#include <gtest/gtest.h>

#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "cmd/undo_history.h"
#include "doc/page_item.h"
#include "doc/unlock_utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "testkit/boss_builder.h"
#include "testkit/doc_builder.h"
#include "widgets/input_services.h"
#include "tracking/tracking.h"
#include "testkit/host_hooks.h"

namespace {

constexpr ClassID kTestLockTrackerBoss{0xF0E7E1};

class LockTrackerTest : public open_window_test::OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        fBosses.Define({qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kMoveTrackerBoss)
                            .As(kTestLockTrackerBoss)
                            .Swap({{IID_ITRACKER, kLockTrackerImpl}})});
        qvh::test::DocBuilder builder("Locks");
        builder.Layer("Layer 1").Spread(1).Rect({10, 10, 50, 50}, &rect).Rect({60, 10, 100, 50}, &other);
        doc = builder.Build();
        ASSERT_TRUE(doc);
        window = Open(doc);
        ASSERT_TRUE(window);
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
    }
    void Select(UID item) {
        InterfacePtr<ISelectionManager> manager(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
        InterfacePtr<ILayoutSelectionSuite> suite(manager.get(), IID_ILAYOUTSELECTIONSUITE);
        ASSERT_TRUE(suite);
        suite->SelectPageItems(UIDList(::GetDataBase(doc), item), Selection::kReplace, Selection::kDontScroll);
    }
    InterfacePtr<IPageItemData> Data(UID item) const {
        return InterfacePtr<IPageItemData>(UIDRef(::GetDataBase(doc), item), IID_IPAGEITEMDATA);
    }
    // A click: the press, a move past the drag distance, the release. The
    // tracker belongs to the tracking machinery once it began.
    void Click() {
        auto* tracker = static_cast<ITracker*>(CreateObject(kTestLockTrackerBoss, IID_ITRACKER));
        ASSERT_TRUE(tracker);
        tracker->SetupTracker(view, nullptr, nullptr);
        qvh::test::TrackerDriver driver(tracker);
        if (!driver.Begin({100, 100})) {
            tracker->Release();
            FAIL() << "the lock tracker did not begin";
        }
        EXPECT_EQ(qvh::GetViewCursor(view), 389);
        driver.MoveTo({110, 108});
        driver.End({110, 108});
    }

    IDocument* doc = nullptr;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    UID rect{0}, other{0};
};

TEST_F(LockTrackerTest, AClickShowsTheUnlockCursorAndLeavesWhatIsNotLockedAsItIs) {
    const int32 cursorBefore = qvh::GetViewCursor(view);
    Select(rect);
    Click();
    EXPECT_EQ(qvh::GetViewCursor(view), cursorBefore);
    // The selected item was not locked: nothing changed, nothing recorded.
    EXPECT_FALSE(Data(rect)->IsLocked());
    EXPECT_TRUE(qvh::UndoHistory(::GetDataBase(doc)).StepNames().empty() ||
                qvh::UndoHistory(::GetDataBase(doc)).StepNames().back() != "Unlock");
    // Nothing selected: nothing happens either.
    Click();
    EXPECT_FALSE(Data(other)->IsLocked());
}

TEST_F(LockTrackerTest, TheUnlockOfALockedItemIsOneStepThatUndoes) {
    Data(rect)->SetLocked(1);
    Utils<IUnlockItemUtils> unlock;
    ASSERT_TRUE(unlock);
    qvh::UndoHistory history(::GetDataBase(doc));
    const size_t before = history.StepNames().size();
    EXPECT_TRUE(unlock->UnlockItem(UIDRef(::GetDataBase(doc), rect)));
    EXPECT_FALSE(Data(rect)->IsLocked());
    ASSERT_EQ(history.StepNames().size(), before + 1);
    EXPECT_EQ(history.StepNames().back(), "Unlock");
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(Data(rect)->IsLocked());
    ASSERT_TRUE(history.Redo());
    EXPECT_FALSE(Data(rect)->IsLocked());
    // An item that is not locked, and what is not a page item, stay as they are.
    EXPECT_FALSE(unlock->UnlockItem(UIDRef(::GetDataBase(doc), other)));
    EXPECT_FALSE(unlock->UnlockItem(UIDRef(::GetDataBase(doc), ::GetDataBase(doc)->GetRootUID())));
    EXPECT_EQ(history.StepNames().size(), before + 1);
}

} // namespace
