// The host's commands: what each changes, what it refuses, and that undo
// takes each back.
#include "cmd_test_support.h"

#include <functional>

#include "sel/group_suites.h"
#include "doc/doc_utils.h"
#include "om/utils.h"
#include "subj/observer.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

class HostCommandTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        d = SmallDoc::Make();
    }
    UIDRef DocRef() { return UIDRef(d.db, d.db->GetRootUID()); }
    SmallDoc d;
};

TEST_F(HostCommandTest, ShowActiveLayerMakesTheLayerTheDocumentsActiveLayer) {
    UID second = UID{0};
    {
        qvh::model::BuildingScope building(d.doc);
        second = qvh::model::AddLayer(d.doc, "Layer 2");
    }
    InterfacePtr<IActiveLayer> active(d.doc, IID_IACTIVELAYER);
    ASSERT_EQ(active->GetActiveLayerUID(), d.layer);
    auto command = MakeCommand(kShowActiveLayerCmdBoss);
    command->SetItemList(UIDList(d.db, second));
    InterfacePtr<ILayoutCmdData>(command.get(), IID_ILAYOUTCMDDATA)->Set(DocRef(), nullptr);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_EQ(active->GetActiveLayerUID(), second);
    EXPECT_EQ(qvh::UndoHistory(d.db).StepNames(), std::vector<std::string>{"Show Active Layer"});
    ASSERT_TRUE(qvh::UndoHistory(d.db).Undo());
    EXPECT_EQ(active->GetActiveLayerUID(), d.layer);
    // Showing the layer that is already active changes nothing and makes no step.
    auto again = MakeCommand(kShowActiveLayerCmdBoss);
    again->SetItemList(UIDList(d.db, d.layer));
    InterfacePtr<ILayoutCmdData>(again.get(), IID_ILAYOUTCMDDATA)->Set(DocRef(), nullptr);
    ASSERT_EQ(CmdUtils::ProcessCommand(again.get()), kSuccess);
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
}

TEST_F(HostCommandTest, CommandsRefuseObjectsThatAreNotWhatTheyNeed) {
    struct Case {
        const char* what;
        ClassID command;
        UID item;
        const char* error;
    } cases[] = {
        {"a spread as layer", kShowActiveLayerCmdBoss, d.spread1, "is not a layer of the document"},
        {"an item as spread", kSetSpreadCmdBoss, d.rect1, "is not a spread of the document"},
        {"a deleted UID as spread", kSetSpreadCmdBoss, UID{9999}, "is not a spread of the document"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto command = MakeCommand(c.command);
        command->SetItemList(UIDList(d.db, c.item));
        InterfacePtr<ILayoutCmdData>(command.get(), IID_ILAYOUTCMDDATA)->Set(DocRef(), nullptr);
        EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kFailure);
        EXPECT_NE(ErrorUtils::ZQGetErrorString().find(c.error), std::string::npos) << ErrorUtils::ZQGetErrorString();
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    }
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
}

TEST_F(HostCommandTest, SetPageMakesThePagesSpreadCurrentInDocumentAndView) {
    InterfacePtr<ITestView> view(static_cast<ITestView*>(CreateObject(kTestViewBoss, IID_ITESTVIEW)));
    InterfacePtr<IViewUndoSupport>(view.get(), IID_IVIEWUNDOSUPPORT)->BindToDataBase(d.db);
    InterfacePtr<ISpread> spread2(UIDRef(d.db, d.spread2), IID_ISPREAD);
    auto command = MakeCommand(kSetPageCmdBoss);
    command->SetItemList(UIDList(d.db, d.spread2));
    InterfacePtr<ILayoutCmdData>(command.get(), IID_ILAYOUTCMDDATA)->Set(DocRef(), view.get());
    InterfacePtr<IUIDData>(command.get(), IID_IUIDDATA)->Set(d.db, spread2->GetNthPageUID(1));
    InterfacePtr<IBoolData>(command.get(), IID_IBOOLDATA)->Set(0);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_EQ(InterfacePtr<ICurrentSpread>(d.doc, IID_ICURRENTSPREAD)->GetCurrentSpreadUID(), d.spread2);
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread2));
    // A page of another spread is refused.
    auto wrong = MakeCommand(kSetPageCmdBoss);
    wrong->SetItemList(UIDList(d.db, d.spread1));
    InterfacePtr<ILayoutCmdData>(wrong.get(), IID_ILAYOUTCMDDATA)->Set(DocRef(), view.get());
    InterfacePtr<IUIDData>(wrong.get(), IID_IUIDDATA)->Set(d.db, spread2->GetNthPageUID(0));
    EXPECT_EQ(CmdUtils::ProcessCommand(wrong.get()), kFailure);
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread2));
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    InterfacePtr<IViewUndoSupport>(view.get(), IID_IVIEWUNDOSUPPORT)->BindToDataBase(nullptr);
}

TEST_F(HostCommandTest, InsertPagesAddsPagesAfterAPageWithItsSizeAndMaster) {
    InterfacePtr<ISpread> spread(UIDRef(d.db, d.spread2), IID_ISPREAD);
    std::string before = qvh::DocumentToJSON(d.doc);
    InterfacePtr<IGeometry> spreadGeometry(spread.get(), IID_IGEOMETRY);
    ZQRect spreadBefore = spreadGeometry->GetPathBoundingBox();
    auto command = MakeCommand(kNewPageCmdBoss);
    InterfacePtr<INewPageCmdData>(command.get(), IID_INEWPAGECMDDATA)
        ->Set(UIDRef(d.db, d.spread2), 1, 1, 0, 0, kZQPageSizeNeighbor);
    InterfacePtr<IApplyMasterCmdData>(command.get(), IID_IAPPLYMASTERCMDDATA)->Set(UIDRef(d.db, d.master), 0);
    InterfacePtr<IPageLayoutPolicyCmdData>(command.get(), IID_IPAGELAYOUTPOLICYCMDDATA)->Set(3);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess) << ErrorUtils::ZQGetErrorString();
    ASSERT_EQ(command->GetItemList()->Length(), 1);
    UID page = command->GetItemList()->At(0);
    EXPECT_EQ(spread->GetNumPages(), 3);
    EXPECT_EQ(spread->GetPageIndex(page), 1);
    EXPECT_EQ(InterfacePtr<IHierarchy>(UIDRef(d.db, page), IID_IHIERARCHY)->GetParentUID(), d.spread2);
    EXPECT_EQ(InterfacePtr<IAppliedMaster>(UIDRef(d.db, page), IID_IAPPLIEDMASTER)->GetMasterSpreadUID(), d.master);
    EXPECT_EQ(InterfacePtr<IPageLayoutPolicy>(UIDRef(d.db, page), IID_IPAGELAYOUTPOLICY)->GetLayoutPolicy(), 3);
    // Left to right: the new page sits right of the first, the third moved on.
    EXPECT_EQ(MatrixOf(d.db, page), ZQMatrix::Translation(612, 0));
    EXPECT_EQ(MatrixOf(d.db, spread->GetNthPageUID(2)), ZQMatrix::Translation(1224, 0));
    EXPECT_EQ(spreadGeometry->GetPathBoundingBox().Width(), spreadBefore.Width() + 612);
    InterfacePtr<IPageList> pages(d.doc, IID_IPAGELIST);
    EXPECT_EQ(pages->GetPageCount(), 4);
    EXPECT_EQ(qvh::UndoHistory(d.db).StepNames(), std::vector<std::string>{"Insert Pages"});
    ASSERT_TRUE(qvh::UndoHistory(d.db).Undo());
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    EXPECT_FALSE(d.db->IsValidUID(page));
}

TEST_F(HostCommandTest, InsertPagesRefusesBadCountsAndMasters) {
    struct Case {
        const char* what;
        int32_t count;
        UID master;
        const char* error;
    } cases[] = {
        {"no pages", 0, UID{0}, "the number of pages must be 1 to 100"},
        {"too many pages", 101, UID{0}, "the number of pages must be 1 to 100"},
        {"a document spread as master", 1, UID{0}, "is not a master spread"},
    };
    cases[2].master = d.spread1;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto command = MakeCommand(kNewPageCmdBoss);
        InterfacePtr<INewPageCmdData>(command.get(), IID_INEWPAGECMDDATA)
            ->Set(UIDRef(d.db, d.spread2), c.count, 0, 0, 0, kZQPageSizeDefault);
        InterfacePtr<IApplyMasterCmdData>(command.get(), IID_IAPPLYMASTERCMDDATA)->Set(UIDRef(d.db, c.master), 0);
        EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kFailure);
        EXPECT_NE(ErrorUtils::ZQGetErrorString().find(c.error), std::string::npos) << ErrorUtils::ZQGetErrorString();
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    }
    EXPECT_EQ(InterfacePtr<ISpread>(UIDRef(d.db, d.spread2), IID_ISPREAD)->GetNumPages(), 2);
}

TEST_F(HostCommandTest, MoveTakesThePasteboardOffsetIntoEachItemsParent) {
    // The rectangle in a group scaled by 2: 10 pasteboard units are 5 of the group's.
    UID group{0}, inner{0};
    {
        qvh::model::BuildingScope building(d.doc);
        qvh::model::ItemSpec params;
        params.kind = "group";
        params.transform = ZQMatrix::Scaling(2, 2);
        group = qvh::model::AddItem(d.doc, qvh::model::SpreadLayerFor(d.doc, d.spread1, d.layer, false), params);
        params = {};
        params.kind = "rect";
        params.bounds = {0, 0, 10, 10};
        inner = qvh::model::AddItem(d.doc, group, params);
    }
    ASSERT_EQ(MoveItem(d.db, inner, {10, 4}), kSuccess);
    EXPECT_EQ(MatrixOf(d.db, inner), ZQMatrix::Translation(5, 2));
    InterfacePtr<ITransform> transform(UIDRef(d.db, inner), IID_ITRANSFORM);
    InterfacePtr<ITransform> spread(UIDRef(d.db, d.spread1), IID_ITRANSFORM);
    ZQPoint origin = transform->GetInnerToPasteboardMatrix().Transform(ZQPoint{0, 0});
    ZQPoint spreadOrigin = spread->GetInnerToPasteboardMatrix().Transform(ZQPoint{0, 0});
    EXPECT_EQ(origin - spreadOrigin, (ZQPoint{10, 4}));
    EXPECT_EQ(MoveItem(d.db, d.spread1, {1, 1}), kFailure) << "a spread is no page item";
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
}

TEST_F(HostCommandTest, SetFillColourTakesSwatchesOfTheDocumentOnly) {
    ASSERT_EQ(FillItem(d.db, d.rect1, ItemColor::RGB(0x102030)), kSuccess);
    EXPECT_EQ(FillOf(d.db, d.rect1), ItemColor::RGB(0x102030));
    EXPECT_EQ(FillItem(d.db, d.rect1, ItemColor::Swatch(d.rect2)), kFailure);
    EXPECT_EQ(FillOf(d.db, d.rect1), ItemColor::RGB(0x102030));
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
}

// Observers of the document hear each command before it runs (state 0),
// after it ran (state 2) and what it changed; undo and redo send their notice.
class CommandObserver : public CObserver {
public:
    using CObserver::CObserver;
    void Update(const ClassID& message, ISubject*, const ZQIID& protocol, void* changedBy) override {
        std::string state;
        if (protocol == IID_ICOMMAND) state = " state " + std::to_string(static_cast<ICommand*>(changedBy)->GetCommandState());
        heard.push_back(std::to_string(message.Get()) + " on " + std::to_string(protocol.Get()) + state);
    }
    std::vector<std::string> heard;
};

TEST_F(HostCommandTest, TheDocumentsObserversHearCommandsUndoAndRedo) {
    InterfacePtr<ISubject> subject(d.doc, IID_ISUBJECT);
    ASSERT_TRUE(subject);
    CommandObserver observer(nullptr, IID_IOBSERVER);
    for (ZQIID protocol : {IID_ICOMMAND, IID_ITRANSFORM, IID_IUNDOREDOPROTOCOL})
        subject->AttachObserver(&observer, protocol, IID_IOBSERVER);
    MoveItem(d.db, d.rect1, {1, 0});
    qvh::UndoHistory(d.db).Undo();
    qvh::UndoHistory(d.db).Redo();
    std::string move = std::to_string(kMoveCmdBoss.Get()), command = std::to_string(IID_ICOMMAND.Get());
    EXPECT_EQ(observer.heard, (std::vector<std::string>{
                                  move + " on " + command + " state 0",
                                  move + " on " + std::to_string(IID_ITRANSFORM.Get()),
                                  move + " on " + command + " state 2",
                                  std::to_string(kUndoMessage.Get()) + " on " + std::to_string(IID_IUNDOREDOPROTOCOL.Get()),
                                  std::to_string(kRedoMessage.Get()) + " on " + std::to_string(IID_IUNDOREDOPROTOCOL.Get()),
                              }));
    for (ZQIID protocol : {IID_ICOMMAND, IID_ITRANSFORM, IID_IUNDOREDOPROTOCOL})
        subject->DetachObserver(&observer, protocol, IID_IOBSERVER);
}

} // namespace

// An item's matrices to the pasteboard and to its spread are kept between
// changes: after each change of an ancestor (a move, its undo and redo, a
// move to another spread's layer and its undo) they must be what a walk up
// the parents gives now, not what was kept from before.
TEST_F(HostCommandTest, AnItemsMatricesFollowEveryChangeOfItsAncestors) {
    UID group{0}, inner{0};
    {
        qvh::model::BuildingScope building(d.doc);
        qvh::model::ItemSpec params;
        params.kind = "group";
        params.transform = ZQMatrix::Translation(100, 100);
        group = qvh::model::AddItem(d.doc, qvh::model::SpreadLayerFor(d.doc, d.spread1, d.layer, false), params);
        params = {};
        params.kind = "rect";
        params.bounds = {0, 0, 10, 10};
        inner = qvh::model::AddItem(d.doc, group, params);
    }
    const UID otherLayer = qvh::model::SpreadLayerFor(d.doc, d.spread2, d.layer, false);
    // The product of the parents' matrices, worked out afresh.
    auto walked = [&](bool toSpread) {
        ZQMatrix m;
        for (UID uid = inner; uid != kInvalidUID;) {
            if (toSpread && InterfacePtr<ISpread>(UIDRef(d.db, uid), IID_ISPREAD)) break;
            InterfacePtr<ITransform> transform(UIDRef(d.db, uid), IID_ITRANSFORM);
            if (!transform) break;
            m = m * transform->GetInnerToParentMatrix();
            uid = InterfacePtr<IHierarchy>(UIDRef(d.db, uid), IID_IHIERARCHY)->GetParentUID();
        }
        return m;
    };
    InterfacePtr<ITransform> transform(UIDRef(d.db, inner), IID_ITRANSFORM);
    auto moveToOtherSpread = [&] {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveToSpreadLayerCmdBoss));
        InterfacePtr<ITargetLayerData>(command.get(), IID_ITARGETLAYERDATA)->Set(otherLayer);
        command->SetItemList(UIDList(d.db, group));
        return CmdUtils::ProcessCommand(command.get()) == kSuccess;
    };
    const struct {
        const char* step;
        std::function<bool()> change;
    } steps[] = {
        {"move the group", [&] { return MoveItem(d.db, group, {10, 4}) == kSuccess; }},
        {"undo the move", [&] { return qvh::UndoHistory(d.db).Undo(); }},
        {"redo the move", [&] { return qvh::UndoHistory(d.db).Redo(); }},
        {"move the group to the other spread", moveToOtherSpread},
        {"undo that", [&] { return qvh::UndoHistory(d.db).Undo(); }},
    };
    ZQMatrix pasteboard = transform->GetInnerToPasteboardMatrix(), spread = transform->GetInnerToSpreadMatrix();
    ASSERT_EQ(pasteboard, walked(false));
    ASSERT_EQ(spread, walked(true));
    for (const auto& s : steps) {
        ASSERT_TRUE(s.change()) << s.step;
        const ZQMatrix nowPasteboard = transform->GetInnerToPasteboardMatrix();
        const ZQMatrix nowSpread = transform->GetInnerToSpreadMatrix();
        EXPECT_EQ(nowPasteboard, walked(false)) << s.step;
        EXPECT_EQ(nowSpread, walked(true)) << s.step;
        EXPECT_TRUE(nowPasteboard != pasteboard || nowSpread != spread) << s.step << " changed nothing";
        pasteboard = nowPasteboard;
        spread = nowSpread;
    }
}
