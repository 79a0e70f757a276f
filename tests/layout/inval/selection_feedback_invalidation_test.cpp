// The model observers of a layout view take the selection's feedback along
// with the items they invalidate: moved items, the items of a done command
// and changed page items mark what the selection box paints with them in the
// view's overlay; a change of the selection's look marks all the selection
// paints. Without a box (one item selected) or without a selection only the
// changed items' own handles are marked.
#include "../handles/handles_test_support.h"

#include "cmd/command.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "inval/LayoutObserverDrawingData.h"
#include "subj/observer.h"
#include "subj/subject.h"

namespace {

using namespace handles_test;

// The hierarchy observer's change for items moved by a command not yet done.
constexpr ClassID kItemsMovedChange{3843};
// A command's items changed in place.
constexpr ClassID kItemsChangedChange{3845};
// The page-item protocols that concern the selection's feedback.
constexpr ZQIID kHandlesChangedProtocol{118795};
constexpr ZQIID kSelectionLookProtocol{5130};

class SelectionFeedbackInvalidationTest : public HandlesTest {
protected:
    // Tells the view's observer `observerIID` that a command of `items`
    // made the change `change` under `protocol`.
    void Tell(ZQIID observerIID, ClassID change, ZQIID protocol, const UIDList& items, ICommand::CommandState state) {
        InterfacePtr<IObserver> observer(view, observerIID);
        InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveCmdBoss));
        ASSERT_TRUE(observer && subject && command);
        command->SetItemList(items);
        command->SetCommandState(state);
        observer->Update(change, subject.get(), protocol, command.get());
    }
    // What the selection box paints with `items` in the view; nil when the
    // box is not shown.
    HRGN BoxRegion(const UIDList& items) {
        LayoutObserverDrawingData drawing(view);
        InterfacePtr<ISelectionBoxHandleShapeSuite> box(
            static_cast<ISelectionBoxHandleShapeSuite*>(fManager->QuerySuite(IID_ISELECTIONBOXHANDLESHAPESUITE)));
        if (!box || !drawing.Get() || !box->IsSelectionBoxShown(drawing.Get())) return nullptr;
        return box->GetInvalRegionWithItems(drawing.Get(), items);
    }
    // All the selection paints in the view.
    HRGN SelectionRegion() {
        InterfacePtr<ISelectionDataSuite> data(
            static_cast<ISelectionDataSuite*>(fManager->QuerySuite(IID_ISELECTIONDATASUITE)));
        return data ? data->GetSelectionViewRegion(view) : nullptr;
    }
};

bool IsEmptyRegion(HRGN region) {
    std::vector<RECT> rects;
    return !region || !GetRegionRectData(region, rects) || rects.empty();
}

// Whether `outer` covers every pixel of `inner` (both kept).
bool Covers(HRGN outer, HRGN inner) {
    HRGN rest = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(rest, inner, outer, RGN_DIFF);
    const bool covered = IsEmptyRegion(rest);
    DeleteObject(rest);
    return covered;
}

TEST_F(SelectionFeedbackInvalidationTest, ChangedItemsMarkTheSelectionFeedbackInTheOverlay) {
    enum class Expect { kBox, kSelection, kNothing };
    struct Case {
        const char* name;
        ZQIID observer;
        ClassID change;
        ZQIID protocol;
        ICommand::CommandState state;
        bool twoSelected;  // else only the first item
        Expect expect;
    };
    const Case cases[] = {
        {"moved items", IID_ILAYOUTHIERARCHYOBSERVER, kItemsMovedChange, kPageItemHierarchyProtocol,
         ICommand::kNotDone, true, Expect::kBox},
        {"items changed in place", IID_ILAYOUTHIERARCHYOBSERVER, kItemsChangedChange, kPageItemHierarchyProtocol,
         ICommand::kDone, true, Expect::kNothing},
        {"moved items, no box", IID_ILAYOUTHIERARCHYOBSERVER, kItemsMovedChange, kPageItemHierarchyProtocol,
         ICommand::kNotDone, false, Expect::kNothing},
        {"transformed page items", IID_ILAYOUTPAGEITEMOBSERVER, kMoveCmdBoss, kPageItemTransformProtocol,
         ICommand::kDone, true, Expect::kBox},
        {"handles changed", IID_ILAYOUTPAGEITEMOBSERVER, kMoveCmdBoss, kHandlesChangedProtocol, ICommand::kDone, true,
         Expect::kBox},
        {"the selection's look", IID_ILAYOUTPAGEITEMOBSERVER, kMoveCmdBoss, kSelectionLookProtocol,
         ICommand::kDone, false, Expect::kSelection},
    };
    const UIDList moved = List({fItems.a});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.twoSelected ? List({fItems.a, fItems.b}) : List({fItems.a}));
        Paint();
        Settle();
        HRGN expected = c.expect == Expect::kBox         ? BoxRegion(moved)
                        : c.expect == Expect::kSelection ? SelectionRegion()
                                                         : nullptr;
        if (c.expect != Expect::kNothing) {
            ASSERT_FALSE(IsEmptyRegion(expected));
        }
        Tell(c.observer, c.change, c.protocol, moved, c.state);
        HRGN overlay = Overlay();
        if (c.expect == Expect::kNothing) {
            EXPECT_TRUE(IsEmptyRegion(overlay));
        } else {
            EXPECT_TRUE(Covers(overlay, expected));
        }
        DeleteObject(overlay);
        if (expected) DeleteObject(expected);
    }
    Select(UIDList(DB()));
}

TEST_F(SelectionFeedbackInvalidationTest, WithNothingSelectedOnlyChangedHandlesAreMarked) {
    Select(UIDList(DB()));
    Paint();
    Settle();
    // A change of the items' handles still marks theirs (they may have just
    // been let go of); the rest marks nothing.
    for (ZQIID protocol : {kPageItemTransformProtocol, kHandlesChangedProtocol, kSelectionLookProtocol}) {
        SCOPED_TRACE(protocol.Get());
        Tell(IID_ILAYOUTPAGEITEMOBSERVER, kMoveCmdBoss, protocol, List({fItems.a}), ICommand::kDone);
        HRGN overlay = Overlay();
        EXPECT_EQ(IsEmptyRegion(overlay), protocol != kHandlesChangedProtocol);
        DeleteObject(overlay);
        Settle();
    }
    Tell(IID_ILAYOUTHIERARCHYOBSERVER, kItemsMovedChange, kPageItemHierarchyProtocol, List({fItems.a}),
         ICommand::kNotDone);
    HRGN overlay = Overlay();
    EXPECT_TRUE(IsEmptyRegion(overlay));
    DeleteObject(overlay);
}

}  // namespace
