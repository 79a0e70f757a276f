// Inval handlers and their cookies, second-phase actions, and what closing a
// document does to both.
#include "cmd_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

constexpr InvalHandlerID kTestHandlerID{2051};

class InvalTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        d = SmallDoc::Make();
    }
    RecordingHandler* Attach(const std::string& name) {
        auto* handler = new RecordingHandler(name, kTestHandlerID, &log);
        DBUtils::AttachInvalHandler(d.db, handler, kTestHandlerID);
        return handler;
    }
    InterfacePtr<ISecondPhaseUndoRegistry> Registry() {
        return InterfacePtr<ISecondPhaseUndoRegistry>(d.db->GetUndoSupport(), IID_ISECONDPHASEUNDOREGISTRY);
    }
    // A command during which `handler` collects.
    class CollectingMove {
    public:
        CollectingMove(SmallDoc& d, RecordingHandler* handler, ZQPoint offset) {
            SequencePtr sequence;
            EXPECT_TRUE(handler->Start(d.db));
            MoveItem(d.db, d.rect1, offset);
        }
    };
    SmallDoc d;
    EventLog log;
};

TEST_F(InvalTest, CollectingStartsOnlyWhileAStepIsRecorded) {
    RecordingHandler* handler = Attach("screen");
    EXPECT_FALSE(handler->Start(d.db)) << "no command is being recorded";
    EXPECT_EQ(DBUtils::GetInvalHandler(d.db, kTestHandlerID), handler);
    EXPECT_EQ(DBUtils::GetInvalHandler(d.db, InvalHandlerID{1}), nullptr);
    {
        SequencePtr sequence;
        EXPECT_TRUE(handler->Start(d.db));
        EXPECT_TRUE(handler->Start(d.db)) << "starting twice is starting once";
        MoveItem(d.db, d.rect1, {1, 0});
        EXPECT_EQ(log.Count("end screen"), 1u) << "each command's end collects from the handlers that started";
        MoveItem(d.db, d.rect1, {1, 0});
        EXPECT_EQ(log.Count("end screen"), 1u) << "a handler that did not start again is not asked";
    }
    EXPECT_EQ(log.Count("end screen"), 1u);
    DBUtils::DetachInvalHandler(d.db, handler);
    delete handler;
}

TEST_F(InvalTest, CookiesOfOneHandlerInOneStepMergeIntoTheFirst) {
    RecordingHandler* handler = Attach("screen");
    {
        SequencePtr sequence;
        handler->Start(d.db);
        MoveItem(d.db, d.rect1, {1, 0});
        handler->Start(d.db);
        MoveItem(d.db, d.rect2, {1, 0});
        handler->Start(d.db);  // collected when the sequence ends
    }
    EXPECT_TRUE(log.Has("merge screen#1 <- screen#2"));
    EXPECT_TRUE(log.Has("merge screen#1 <- screen#3"));
    EXPECT_TRUE(log.Has("~screen#2"));
    EXPECT_FALSE(log.Has("~screen#1")) << "the first cookie stays with the step";
    log.events.clear();
    qvh::UndoHistory(d.db).Undo();
    EXPECT_EQ(log.events, (std::vector<std::string>{"beforeUndo screen#1", "afterUndo screen#1"}));
    DBUtils::DetachInvalHandler(d.db, handler);
    delete handler;
}

// The layout state handler's pattern: the cookie's AfterUndo schedules a
// second-phase action, which runs once the document is restored.
class SchedulingCookie : public IInvalCookie {
public:
    SchedulingCookie(IDataBase* db, EventLog* log, UID item) : fDb(db), fLog(log), fItem(item) {}
    void Merge(IInvalCookie*) override {}
    void BeforeUndo() override { fLog->Add("beforeUndo x=" + X()); }
    void AfterUndo() override {
        fLog->Add("afterUndo x=" + X());
        InterfacePtr<ISecondPhaseUndoRegistry> registry(fDb->GetUndoSupport(), IID_ISECONDPHASEUNDOREGISTRY);
        registry->RegisterSecondPhaseAction(this, boost::shared_ptr<ISecondPhaseUndoRedo>(new RecordingAction("scroll", fLog)));
    }
    void BeforeRedo() override { fLog->Add("beforeRedo x=" + X()); }
    void AfterRedo() override { AfterUndo(); }

private:
    std::string X() {
        return std::to_string(static_cast<int>(MatrixOf(fDb, fItem).tx));
    }
    IDataBase* fDb;
    EventLog* fLog;
    UID fItem;
};

class SchedulingHandler : public IInvalHandler {
public:
    SchedulingHandler(IDataBase* db, EventLog* log, UID item) : fDb(db), fLog(log), fItem(item) {}
    IInvalCookie* EndCollectingInvals() override {
        if (!fCollecting) return nullptr;
        fCollecting = false;
        return new SchedulingCookie(fDb, fLog, fItem);
    }
    InvalHandlerID GetInvalHandlerID() const override { return InvalHandlerID{2049}; }
    void BeforeChange() override {}
    void AfterChange() override {}
    bool fCollecting = false;

private:
    IDataBase* fDb;
    EventLog* fLog;
    UID fItem;
};

TEST_F(InvalTest, UndoTellsCookiesAroundTheRestoreThenRunsSecondPhaseActions) {
    auto* handler = new SchedulingHandler(d.db, &log, d.rect1);
    DBUtils::AttachInvalHandler(d.db, handler, InvalHandlerID{2049});
    {
        SequencePtr sequence;
        handler->fCollecting = DBUtils::StartCollectingInvals(d.db, handler);
        MoveItem(d.db, d.rect1, {7, 0});
    }
    ASSERT_TRUE(qvh::UndoHistory(d.db).Undo());
    EXPECT_EQ(log.events, (std::vector<std::string>{"beforeUndo x=7", "afterUndo x=0", "run scroll", "~action scroll"}));
    log.events.clear();
    ASSERT_TRUE(qvh::UndoHistory(d.db).Redo());
    EXPECT_EQ(log.events, (std::vector<std::string>{"beforeRedo x=0", "afterUndo x=7", "run scroll", "~action scroll"}));
    EXPECT_EQ(Registry()->CountPendingActions(), 0);
    DBUtils::DetachInvalHandler(d.db, handler);
    delete handler;
}

TEST_F(InvalTest, SecondPhaseActionsAreOnePerKeyAndCanBeDropped) {
    MoveItem(d.db, d.rect1, {1, 0});
    int key = 0, other = 0;
    Registry()->RegisterSecondPhaseAction(&key, boost::shared_ptr<ISecondPhaseUndoRedo>(new RecordingAction("first", &log)));
    Registry()->RegisterSecondPhaseAction(&key, boost::shared_ptr<ISecondPhaseUndoRedo>(new RecordingAction("second", &log)));
    Registry()->RegisterSecondPhaseAction(&other, boost::shared_ptr<ISecondPhaseUndoRedo>(new RecordingAction("other", &log)));
    EXPECT_TRUE(log.Has("~action first")) << "the later registration under a key replaces the earlier";
    EXPECT_EQ(Registry()->CountPendingActions(), 2);
    Registry()->DropSecondPhaseActions(&other);
    EXPECT_TRUE(log.Has("~action other"));
    qvh::UndoHistory(d.db).Undo();
    EXPECT_TRUE(log.Has("run second"));
    EXPECT_FALSE(log.Has("run other"));
    EXPECT_EQ(Registry()->CountPendingActions(), 0);
}

TEST_F(InvalTest, CommandsOfASecondPhaseActionAreNotRecorded) {
    struct MovingAction : ISecondPhaseUndoRedo {
        SmallDoc* d;
        explicit MovingAction(SmallDoc* doc) : d(doc) {}
        void Run() override { EXPECT_EQ(MoveItem(d->db, d->rect2, {0, 50}), kSuccess); }
    };
    MoveItem(d.db, d.rect1, {1, 0});
    MoveItem(d.db, d.rect1, {1, 0});
    int key = 0;
    Registry()->RegisterSecondPhaseAction(&key, boost::shared_ptr<ISecondPhaseUndoRedo>(new MovingAction(&d)));
    ASSERT_TRUE(qvh::UndoHistory(d.db).Undo());
    EXPECT_EQ(MatrixOf(d.db, d.rect2), ZQMatrix::Translation(0, 50));
    EXPECT_TRUE(qvh::UndoHistory(d.db).CanRedo()) << "the action's command did not end what can be redone";
    EXPECT_EQ(qvh::UndoHistory(d.db).StepNames().size(), 1u);
}

TEST_F(InvalTest, DetachingAHandlerThatStartedIsReportedAndItsCookiesGo) {
    RecordingHandler* handler = Attach("view");
    CollectingMove(d, handler, {1, 0});
    EXPECT_FALSE(log.Has("~view#1"));
    {
        SequencePtr sequence;
        handler->Start(d.db);
        DBUtils::DetachInvalHandler(d.db, handler);
        EXPECT_EQ(qvh::AssertionLog::Count("Unbalanced inval handler Start/End recording"), 1);
        MoveItem(d.db, d.rect1, {1, 0});
    }
    EXPECT_TRUE(log.Has("~view#1")) << "the cookies of a detached handler point at what is leaving";
    EXPECT_EQ(log.Count("end view"), 1u) << "a detached handler is not asked again";
    EXPECT_EQ(DBUtils::GetInvalHandler(d.db, kTestHandlerID), nullptr);
    log.events.clear();
    qvh::UndoHistory(d.db).Undo();
    qvh::UndoHistory(d.db).Undo();
    EXPECT_TRUE(log.events.empty());
    delete handler;
    qvh::AssertionLog::Clear();
}

// A view that goes away before its document: its cookies and actions must
// not touch it; closing the document drops the whole history first.
TEST_F(InvalTest, ClosingADocumentDropsItsHistoryCookiesHandlersAndActions) {
    struct View {
        int redraws = 0;
    };
    struct ViewCookie : IInvalCookie {
        View* view;
        EventLog* log;
        ViewCookie(View* v, EventLog* l) : view(v), log(l) {}
        ~ViewCookie() override { log->Add("~cookie"); }
        void Merge(IInvalCookie*) override {}
        void BeforeUndo() override {}
        void AfterUndo() override { ++view->redraws; }
        void BeforeRedo() override {}
        void AfterRedo() override { ++view->redraws; }
    };
    struct ViewHandler : IInvalHandler {
        View* view;
        EventLog* log;
        ViewHandler(View* v, EventLog* l) : view(v), log(l) {}
        ~ViewHandler() override { log->Add("~handler"); }
        IInvalCookie* EndCollectingInvals() override { return new ViewCookie(view, log); }
        InvalHandlerID GetInvalHandlerID() const override { return InvalHandlerID{2051}; }
        void BeforeChange() override {}
        void AfterChange() override {}
    };
    auto view = std::make_unique<View>();
    auto* handler = new ViewHandler(view.get(), &log);
    DBUtils::AttachInvalHandler(d.db, handler, InvalHandlerID{2051});
    {
        SequencePtr sequence;
        DBUtils::StartCollectingInvals(d.db, handler);
        MoveItem(d.db, d.rect1, {1, 0});
    }
    int key = 0;
    Registry()->RegisterSecondPhaseAction(&key, boost::shared_ptr<ISecondPhaseUndoRedo>(new RecordingAction("late", &log)));
    qvh::CloseDocument(d.doc);
    EXPECT_EQ(log.events, (std::vector<std::string>{"~cookie", "~action late", "~handler"}));
    EXPECT_TRUE(qvh::OpenDocuments().empty());
    view.reset();  // nothing the document kept can reach it now
    // Detaching from the closed document later changes nothing.
    DBUtils::DetachInvalHandler(d.db, handler);
    EXPECT_EQ(DBUtils::GetInvalHandler(d.db, InvalHandlerID{2051}), nullptr);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

} // namespace
