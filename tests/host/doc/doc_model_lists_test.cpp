// The lists the document answers from (spreads, master spreads, each
// spread's pages, the document's pages, an object's children) are kept
// between calls: they must give what a plain walk of the document gives
// after every kind of change, undo and redo included.
#include "../cmd/cmd_test_support.h"
#include "doc/document_model.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

class DocumentListsTest : public CmdTest {
protected:
    // The document's pages and indexes by a plain walk of its spreads, against the kept lists.
    void ExpectListsAgreeWithAWalk(IDocument* doc) {
        IDataBase* db = doc->GetDataBase();
        InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
        InterfacePtr<IPageList> pages(doc, IID_IPAGELIST);
        std::vector<UID> walked;
        for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) {
            UID uid = spreads->GetNthSpreadUID(i);
            EXPECT_EQ(spreads->GetSpreadIndex(uid), i);
            InterfacePtr<ISpread> spread(UIDRef(db, uid), IID_ISPREAD);
            for (int32_t p = 0; p < spread->GetNumPages(); ++p) {
                EXPECT_EQ(spread->GetPageIndex(spread->GetNthPageUID(p)), p);
                walked.push_back(spread->GetNthPageUID(p));
            }
            InterfacePtr<IHierarchy> hierarchy(UIDRef(db, uid), IID_IHIERARCHY);
            for (int32_t c = 0; c < hierarchy->GetChildCount(); ++c)
                EXPECT_EQ(hierarchy->GetChildIndex(hierarchy->GetChildUID(c)), c);
        }
        ASSERT_EQ(pages->GetPageCount(), static_cast<int32_t>(walked.size()));
        for (size_t i = 0; i < walked.size(); ++i) {
            EXPECT_EQ(pages->GetNthPageUID(static_cast<int32_t>(i)), walked[i]);
            EXPECT_EQ(pages->GetPageIndex(walked[i]), static_cast<int32_t>(i));
        }
        InterfacePtr<IMasterSpreadList> masters(doc, IID_IMASTERSPREADLIST);
        for (int32_t i = 0; i < masters->GetMasterSpreadCount(); ++i)
            EXPECT_EQ(masters->GetMasterSpreadIndex(masters->GetNthMasterSpreadUID(i)), i);
        EXPECT_EQ(pages->GetPageIndex(UID{999999}), -1);
        EXPECT_EQ(spreads->GetSpreadIndex(UID{999999}), -1);
    }
};

TEST_F(DocumentListsTest, ListsFollowInsertionsInTheMiddleRemovalsUndoAndRedo) {
    SmallDoc d = SmallDoc::Make();
    ExpectListsAgreeWithAWalk(d.doc);
    {
        qvh::model::BuildingScope building(d.doc);
        // Ask first, so that what is kept must follow what comes after.
        ExpectListsAgreeWithAWalk(d.doc);
        qvh::model::SpreadSpec first;
        first.index = 0;
        UID spread = qvh::model::AddSpread(d.doc, first);
        qvh::model::AddPage(d.doc, spread, {});
        ExpectListsAgreeWithAWalk(d.doc);
        qvh::model::PageSpec middle;
        middle.index = 1;
        qvh::model::AddPage(d.doc, d.spread2, middle);
        ExpectListsAgreeWithAWalk(d.doc);
        InterfacePtr<ISpread> two(UIDRef(d.db, d.spread2), IID_ISPREAD);
        two->RemovePage(two->GetNthPageUID(0));
        ExpectListsAgreeWithAWalk(d.doc);
        InterfacePtr<ISpreadList>(d.doc, IID_ISPREADLIST)->RemoveSpread(d.spread1);
        ExpectListsAgreeWithAWalk(d.doc);
        InterfacePtr<IHierarchy> layer(UIDRef(d.db, qvh::model::SpreadLayerFor(d.doc, d.spread1, d.layer, false)),
                                       IID_IHIERARCHY);
        layer->RemoveChild(d.rect1);
        EXPECT_EQ(layer->GetChildIndex(d.rect2), 0);
        layer->AddChild(d.rect1, 0);
        EXPECT_EQ(layer->GetChildIndex(d.rect1), 0);
        EXPECT_EQ(layer->GetChildIndex(d.rect2), 1);
    }

    // Master spreads inserted by a command, undone and redone.
    qvh::UndoHistory history(d.db);
    auto command = MakeCommand(kNewMasterSpreadCmdBoss);
    InterfacePtr<INewMasterSpreadCmdData>(command.get(), IID_INEWMASTERSPREADCMDDATA)
        ->Set(UIDRef(d.db, d.db->GetRootUID()), 2, 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess) << ErrorUtils::ZQGetErrorString();
    ExpectListsAgreeWithAWalk(d.doc);
    ASSERT_TRUE(history.Undo());
    ExpectListsAgreeWithAWalk(d.doc);
    ASSERT_TRUE(history.Redo());
    ExpectListsAgreeWithAWalk(d.doc);
}

} // namespace
