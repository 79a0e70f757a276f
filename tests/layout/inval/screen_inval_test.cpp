// The screen invalidation handler and its cookie: what a command invalidated
// is invalidated again on undo and redo, and nothing reaches a closed view.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "inval/QLScreenInvalHandler.h"
#include "cmd/command_data.h"
#include "ids/host_class_ids.h"
#include "../view/layout_view_test_support.h"
#include "cmd/command.h"
#include "cmd/undo_history.h"
#include "runtime/assert.h"
#include "subj/subject.h"
#include "testkit/subject_spy.h"
#include "public/ids/LayoutUIInvalHandlerIDs.h"
#include "testkit/host_hooks.h"

namespace {

using namespace layout_view_test;

constexpr RECT kView{0, 0, 400, 300};
constexpr ZQRect kBounds{0, 0, 400, 300};
constexpr ZQRect kZoomed{0, 0, 200, 150};

class ScreenInvalTest : public LayoutViewTest {
protected:
    // A cookie of `view`'s controller, as the handler builds it.
    static std::unique_ptr<QLScreenInvalCookie> Cookie(const LayoutView& view, RECT content, RECT overlay,
                                                       ZQRect before = kBounds, ZQRect after = kBounds) {
        return std::make_unique<QLScreenInvalCookie>(content, overlay, before, after,
                                                     view.impl->GetScreenInvalTarget());
    }
};

TEST_F(ScreenInvalTest, UndoInvalidatesTheRecordedContentBoxAgainWithoutPendingCopies) {
    LayoutView v;
    v.view->SetContentBounds(kBounds);
    auto cookie = Cookie(v, {100, 100, 200, 150}, {});
    cookie->BeforeUndo();
    EXPECT_TRUE(v.view->Invalidations().empty());
    cookie->AfterUndo();
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), (std::vector<RECT>{{100, 100, 200, 150}}));
    EXPECT_TRUE(TakeRects(v->CopyOverlayRegion()).empty());  // an all-zero box is ignored
    EXPECT_EQ(Requests(v.view), std::vector<Request>{Redraw({{100, 100, 200, 150}})});
    EXPECT_TRUE(TakeRects(v->TakePendingContentRegion()).empty());
    EXPECT_TRUE(TakeRects(v->TakePendingOverlayRegion()).empty());
}

TEST_F(ScreenInvalTest, RedoComparesAgainstTheBoundsAfter) {
    LayoutView v;
    v.view->SetContentBounds(kZoomed);
    auto cookie = Cookie(v, {10, 10, 20, 20}, {30, 30, 40, 40}, kBounds, kZoomed);
    cookie->BeforeRedo();
    cookie->AfterRedo();  // the view shows what it showed after the command: the boxes
    EXPECT_EQ(Requests(v.view), (std::vector<Request>{Redraw({{10, 10, 20, 20}}), Redraw({{30, 30, 40, 40}})}));
    v.view->ClearInvalidations();
    cookie->AfterUndo();  // but not what it showed before: the whole view
    EXPECT_EQ(Requests(v.view), (std::vector<Request>{Redraw({kView}), Redraw({kView})}));
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), std::vector<RECT>{kView});
    EXPECT_EQ(TakeRects(v->CopyOverlayRegion()), std::vector<RECT>{kView});
}

TEST_F(ScreenInvalTest, BoundsWithinTheToleranceCountAsUnchanged) {
    LayoutView v;
    v.view->SetContentBounds({0, 0, 400 + 1e-9, 300});
    auto cookie = Cookie(v, {1, 1, 2, 2}, {});
    cookie->AfterUndo();
    EXPECT_EQ(Requests(v.view), std::vector<Request>{Redraw({{1, 1, 2, 2}})});
}

TEST_F(ScreenInvalTest, MergedCookiesUniteTheBoxesAndKeepTheFirstBeforeAndTheLastAfter) {
    LayoutView v;
    ZQRect middle{50, 50, 450, 350};
    auto first = Cookie(v, {10, 10, 20, 20}, {}, kBounds, middle);
    auto later = Cookie(v, {100, 100, 110, 110}, {5, 5, 6, 6}, middle, kZoomed);
    first->Merge(later.get());
    EXPECT_EQ(first->GetContentBox(), (RECT{10, 10, 110, 110}));
    EXPECT_EQ(first->GetOverlayBox(), (RECT{5, 5, 6, 6}));
    EXPECT_EQ(first->GetBoundsBefore(), kBounds);
    EXPECT_EQ(first->GetBoundsAfter(), kZoomed);
    v.view->SetContentBounds(kBounds);
    first->AfterUndo();
    EXPECT_EQ(Requests(v.view), (std::vector<Request>{Redraw({{10, 10, 110, 110}}), Redraw({{5, 5, 6, 6}})}));
}

TEST_F(ScreenInvalTest, AfterChangeInvalidatesTheWholeViewAndBeforeChangeNothing) {
    LayoutView v;
    QLScreenInvalHandler handler(v.impl->GetScreenInvalTarget(), nullptr);
    EXPECT_EQ(handler.GetInvalHandlerID(), InvalHandlerID{2051});
    handler.BeforeChange();
    EXPECT_TRUE(v.view->Invalidations().empty());
    handler.AfterChange();
    EXPECT_EQ(Requests(v.view), (std::vector<Request>{Redraw({kView}), Redraw({kView})}));
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), std::vector<RECT>{kView});
    EXPECT_EQ(TakeRects(v->CopyOverlayRegion()), std::vector<RECT>{kView});
    EXPECT_TRUE(TakeRects(v->TakePendingContentRegion()).empty());
}

TEST_F(ScreenInvalTest, EndingWithoutAStartAnswersNilAndReportsTheImbalance) {
    LayoutView v;
    QLScreenInvalHandler handler(v.impl->GetScreenInvalTarget(), nullptr);
    EXPECT_EQ(handler.EndCollectingInvals(), nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("Unbalanced inval handler Start/End recording"), 1);
    EXPECT_EQ(handler.GetStartBounds(), ZQRect{});
}


// A second window on a document closes while the document, and the undo steps
// that recorded cookies for that window, stay.
TEST_F(ScreenInvalTest, CookiesOfAClosedViewDoNothing) {
    std::unique_ptr<QLScreenInvalCookie> cookie;
    std::unique_ptr<QLScreenInvalHandler> handler;
    {
        LayoutView v;
        cookie = Cookie(v, {100, 100, 200, 150}, {1, 1, 2, 2});
        handler = std::make_unique<QLScreenInvalHandler>(v.impl->GetScreenInvalTarget(), nullptr);
    }
    cookie->AfterUndo();
    cookie->AfterRedo();
    handler->AfterChange();
    EXPECT_EQ(handler->EndCollectingInvals(), nullptr);
    // Merging and destroying still work on what the cookie holds.
    LayoutView other;
    auto later = Cookie(other, {0, 0, 5, 5}, {});
    cookie->Merge(later.get());
    EXPECT_EQ(cookie->GetContentBox(), (RECT{0, 0, 200, 150}));
    cookie.reset();
    handler.reset();
    EXPECT_TRUE(other.view->Invalidations().empty());
}

// Through the host's database and commands: a layout view on a document.

// What the layout's page-item observers do when a command moves an item: the
// item's old and new window areas go to the view's controller. The stand-in
// invalidates fixed areas for every move of the document.
class MoveInvalidator {
public:
    MoveInvalidator(IDocument* document, ILayoutController* controller, ZQRect content, ZQRect overlay)
        : fSubject(document, IID_ISUBJECT) {
        fObserver.onNotification = [=](const qvh::test::ReceivedNotification& n) {
            if (n.lazy || n.message != kMoveCmdBoss) return;
            controller->InvalidateContentRect(&content, true);
            controller->InvalidateOverlayRect(&overlay, true);
        };
        if (fSubject) fSubject->AttachObserver(&fObserver, IID_ITRANSFORM, IID_IOBSERVER, kImmediateAttachment);
    }
    ~MoveInvalidator() {
        if (fSubject) fSubject->DetachObserver(&fObserver, IID_ITRANSFORM, IID_IOBSERVER, kImmediateAttachment);
    }

private:
    InterfacePtr<ISubject> fSubject;
    qvh::test::RecordingObserver fObserver;
};

class ScreenInvalUndoTest : public LayoutViewTest {
protected:
    void SetUp() override {
        LayoutViewTest::SetUp();
        fDocument = OpenOneSpreadDocument();
        ASSERT_NE(fDocument, nullptr);
    }

    static IDataBase* DB(IDocument* document) { return document->GetDataBase(); }
    UIDRef Spread() const { return UIDRef(DB(fDocument), kDocSpread); }

    // A view showing the document, its drawing up to date.
    DocumentView Shown() {
        DocumentView v;
        EXPECT_TRUE(v.data);
        v.Show(Spread());
        v.Painted();
        return v;
    }

    ErrorCode Move(const ZQPoint& offset) {
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        if (!move) return kFailure;
        move->SetItemList(UIDList(DB(fDocument), kDocRect));
        InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set(offset, 0);
        return CmdUtils::ProcessCommand(move.get());
    }

    qvh::UndoHistory History() { return qvh::UndoHistory(DB(fDocument)); }

    IDocument* fDocument = nullptr;
};

const ZQRect kMovedContent{100, 100, 200, 150};
const ZQRect kMovedOverlay{90, 90, 210, 160};

TEST_F(ScreenInvalUndoTest, AViewShowingADocumentWithUndoHasItsHandlerAttached) {
    DocumentView v = Shown();
    ASSERT_NE(v.impl, nullptr);
    QLScreenInvalHandler* handler = v.impl->GetScreenInvalHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(fDocument), kScreenInvalHandlerID), handler);
    EXPECT_EQ(handler->GetDataBase(), DB(fDocument));
    // Losing the document detaches (and destroys) it.
    v.Close();
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(fDocument), kScreenInvalHandlerID), nullptr);
}

TEST_F(ScreenInvalUndoTest, ADatabaseWithoutUndoGetsNoHandler) {
    qvh::DocumentOptions noUndo;
    noUndo.keepsUndo = false;
    IDocument* document = OpenOneSpreadDocument(noUndo);
    ASSERT_NE(document, nullptr);
    DocumentView v;
    v.Show(UIDRef(DB(document), kDocSpread));
    EXPECT_EQ(v.impl->GetScreenInvalHandler(), nullptr);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(document), kScreenInvalHandlerID), nullptr);
    v.Close();
}

TEST_F(ScreenInvalUndoTest, UndoAndRedoInvalidateTheCommandsAreasAgain) {
    DocumentView v = Shown();
    MoveInvalidator observer(fDocument, v.controller.get(), kMovedContent, kMovedOverlay);
    ASSERT_EQ(Move({10, 0}), kSuccess);
    // The command's invalidations were drawn at once, and its end took the pending copies.
    EXPECT_EQ(Requests(v.view),
              (std::vector<Request>{Redraw({{100, 100, 200, 150}}), Redraw({{90, 90, 210, 160}})}));
    EXPECT_FALSE(v.impl->GetScreenInvalHandler()->IsCollecting());
    EXPECT_TRUE(TakeRects(v.controller->TakePendingContentRegion()).empty());
    EXPECT_TRUE(TakeRects(v.controller->TakePendingOverlayRegion()).empty());

    for (bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        v.Painted();
        ASSERT_TRUE(undo ? History().Undo() : History().Redo());
        EXPECT_EQ(Requests(v.view),
                  (std::vector<Request>{Redraw({{100, 100, 200, 150}}), Redraw({{90, 90, 210, 160}})}));
        EXPECT_EQ(TakeRects(v.controller->CopyContentRegion()), (std::vector<RECT>{{100, 100, 200, 150}}));
        EXPECT_EQ(TakeRects(v.controller->CopyOverlayRegion()), (std::vector<RECT>{{90, 90, 210, 160}}));
        // Undo and redo feed nothing into the next command's areas.
        EXPECT_TRUE(TakeRects(v.controller->TakePendingContentRegion()).empty());
        EXPECT_TRUE(TakeRects(v.controller->TakePendingOverlayRegion()).empty());
    }
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ScreenInvalUndoTest, UndoAfterTheViewScrolledInvalidatesTheWholeView) {
    DocumentView v = Shown();
    MoveInvalidator observer(fDocument, v.controller.get(), kMovedContent, kMovedOverlay);
    ASSERT_EQ(Move({10, 0}), kSuccess);
    v.Painted();
    ZQRect bounds = v.view->GetContentBounds_();
    v.view->SetContentBounds({bounds.left + 50, bounds.top, bounds.right + 50, bounds.bottom});
    ASSERT_TRUE(History().Undo());
    RECT whole = v.view->GetBBox();
    EXPECT_EQ(Requests(v.view), (std::vector<Request>{Redraw({whole}), Redraw({whole})}));
    v.Close();
}

TEST_F(ScreenInvalUndoTest, InvalidationsBetweenCommandsJoinTheNextCommandsAreas) {
    DocumentView v = Shown();
    // Outside any command the handler cannot collect; the pending copy keeps the area.
    ZQRect between{300, 10, 320, 20};
    v.controller->InvalidateContentRect(&between, true);
    EXPECT_FALSE(v.impl->GetScreenInvalHandler()->IsCollecting());
    MoveInvalidator observer(fDocument, v.controller.get(), kMovedContent, kMovedOverlay);
    ASSERT_EQ(Move({10, 0}), kSuccess);
    v.Painted();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Requests(v.view),
              (std::vector<Request>{Redraw({{100, 10, 320, 150}}), Redraw({{90, 90, 210, 160}})}));
    v.Close();
}

// A second window on the document closes; the document and its undo steps stay.
TEST_F(ScreenInvalUndoTest, UndoAfterTheViewClosedReachesNoView) {
    DocumentView stays = Shown();
    for (bool closedProperly : {true, false}) {
        SCOPED_TRACE(closedProperly ? "closed" : "dropped");
        {
            DocumentView second = Shown();
            MoveInvalidator observer(fDocument, second.controller.get(), kMovedContent, kMovedOverlay);
            ASSERT_EQ(Move({10, 0}), kSuccess);
            // A window closes by leaving its document; a boss may also simply go.
            if (closedProperly) second.Close();
        }
        stays.Painted();
        ASSERT_TRUE(History().Undo());  // the cookie of the closed view does nothing
        ASSERT_TRUE(History().Redo());
        EXPECT_TRUE(stays.view->Invalidations().empty());
        EXPECT_EQ(DBUtils::GetInvalHandler(DB(fDocument), kScreenInvalHandlerID),
                  stays.impl->GetScreenInvalHandler());
    }
    stays.Close();
}

// The view stops showing the document, which stays open: the cookies its
// handler recorded belong to the old showing and stay silent.
TEST_F(ScreenInvalUndoTest, CookiesOfAnEarlierShowingStaySilent) {
    DocumentView v = Shown();
    {
        MoveInvalidator observer(fDocument, v.controller.get(), kMovedContent, kMovedOverlay);
        ASSERT_EQ(Move({10, 0}), kSuccess);
    }
    v.data->DetachFromDocument();
    EXPECT_EQ(v.impl->GetScreenInvalHandler(), nullptr);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(fDocument), kScreenInvalHandlerID), nullptr);
    v.Painted();
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(v.view->Invalidations().empty());
    EXPECT_TRUE(TakeRects(v.controller->CopyInvalidRegion()).empty());
    v.Close();
}

// The document closes first: its database destroys the handler; the view
// must not reach it afterwards.
TEST_F(ScreenInvalUndoTest, TheDocumentClosingFirstLeavesTheViewWithoutAHandler) {
    DocumentView v = Shown();
    ASSERT_NE(v.impl->GetScreenInvalHandler(), nullptr);
    qvh::CloseDocument(fDocument);
    EXPECT_EQ(v.impl->GetScreenInvalHandler(), nullptr);
    ZQRect r{1, 1, 2, 2};
    v.controller->InvalidateContentRect(&r, true);  // no handler to start
    v.controller->AttachToDocument();                // nothing to detach
    v.controller.reset();
    v.data.reset();
}

} // namespace
