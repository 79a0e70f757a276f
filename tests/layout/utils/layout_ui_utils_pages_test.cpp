// The layout utility service: the pages the user means, the page chosen or
// typed in a page box, and adding a page after a page.
//
// The fixture: spread S0 with pages p0 p1 p2 (x 0..300), spread S1 with page
// p3 below it, and master spread M with pages m0 m1; the document pages
// apply M.
#include "layout_ui_utils_test_support.h"

#include <cstdlib>
#include <limits>

#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "doc/page_item.h"
#include "files/document_file.h"
#include "subj/observer.h"
#include "subj/subject.h"
#include "widgets/widget_data.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {
namespace {

class PagesTest : public LayoutUIUtilsTest {
protected:
    // Builds the document described at the top. The master pages come first because the document
    // pages refer to the master spread, and the spreads are stacked once their pages exist.
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        document = qvh::model::NewDocument("Pages");
        qvh::model::BuildingScope building(document);
        qvh::model::AddLayer(document, "Layer 1");
        qvh::model::SpreadSpec masterSpec;
        masterSpec.master = true;
        masterSpec.masterName = "A";
        master = qvh::model::AddSpread(document, masterSpec);
        for (int i = 0; i < 2; ++i) masterPages.push_back(AddPage(master, kInvalidUID, 0));
        s0 = qvh::model::AddSpread(document, {});
        // The page index on the master alternates, so p0 and p2 use m0 and p1 uses m1. The single
        // page of S1 uses m0.
        for (int i = 0; i < 3; ++i) pages.push_back(AddPage(s0, master, i % 2));
        s1 = qvh::model::AddSpread(document, {});
        pages.push_back(AddPage(s1, master, 0));
        qvh::model::StackSpreads(document);
        // Opens on S0 but is not the front view. A test that needs a front view calls MakeFront
        // itself.
        view = std::make_unique<View>(document, s0);
    }
    void TearDown() override {
        // The view shows the document, so it goes before the base class tears the rest down.
        view.reset();
        // The error code is global, and one test ends with it set. A later test would find its
        // page commands refused.
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        LayoutUIUtilsTest::TearDown();
    }
    // Pages are 100 by 100. Passing kInvalidUID as the applied master makes a page without one, as
    // the master pages are.
    UID AddPage(UID spread, UID applied, int32 masterIndex) {
        qvh::model::PageSpec spec;
        spec.size = {100, 100};
        spec.master = applied;
        spec.masterPageIndex = masterIndex;
        return qvh::model::AddPage(document, spread, spec);
    }
    IDataBase* db() const { return document->GetDataBase(); }
    std::vector<UID> PagesOf(UID spread) const {
        InterfacePtr<ISpread> s(UIDRef(db(), spread), IID_ISPREAD);
        std::vector<UID> out;
        // A spread that cannot be queried gives an empty list, not a crash.
        for (int32 i = 0; s && i < s->GetNumPages(); ++i) out.push_back(s->GetNthPageUID(i));
        return out;
    }
    // Centres the view on a page.
    void CenterOnPage(int i) {
        InterfacePtr<IBoundsUtils> bounds(static_cast<IBoundsUtils*>(UtilsBoss::QueryUtils(IID_IBOUNDSUTILS)));
        // The bounds are asked in pasteboard space, which takes in where the spread lies, because
        // ShowArea works across spreads.
        ZQRect r = bounds->GetBounds(UIDRef(db(), pages[i]), kPasteboardSpace, ZQMatrix{}, 1);
        view->ShowArea(r);
    }

    IDocument* document = nullptr;
    UID master{0}, s0{0}, s1{0};
    std::vector<UID> pages, masterPages;
    std::unique_ptr<View> view;
};

// Covers the three switches of GetSelectedPages with a front view. The page filter works on pages
// alone: with expandSpreads on, excluding masters empties the list for a master spread, but with
// it off the master spread itself is still returned.
TEST_F(PagesTest, TheUserMeansTheFrontViewsCurrentPageOrSpread) {
    MakeFront(view->view(), document);
    CenterOnPage(1);
    struct Case {
        const char* what;
        UID current;
        // Passed on in this order. currentPageOnly asks for the page in view; expandSpreads turns
        // the current spread into its pages.
        bool includeMasters, currentPageOnly, expandSpreads;
        std::vector<UID> expected;
    } cases[] = {
        {"the visible page", s0, true, true, true, {pages[1]}},
        {"every page of the current spread", s0, true, false, true, {pages[0], pages[1], pages[2]}},
        {"the current spread itself", s0, true, false, false, {s0}},
        {"master pages left out", master, false, false, true, {}},
        {"master pages kept", master, true, false, true, {masterPages[0], masterPages[1]}},
        {"a master spread itself is not a master page", master, false, false, false, {master}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->data()->SetSpread(UIDRef(db(), c.current), 0, 0);
        // The first row depends on p1 being the page in view, so the view is centred again after
        // its spread was set.
        if (c.current == s0) CenterOnPage(1);
        UIDList list(db());
        utils->GetSelectedPages(list, c.includeMasters, c.currentPageOnly, c.expandSpreads);
        EXPECT_EQ(UIDsOf(list), c.expected);
    }
}

// The fixture's view exists but is not made the front one, so the service falls back to the
// current spread kept on the document's root object.
TEST_F(PagesTest, WithoutAFrontViewTheDocumentsCurrentSpreadCounts) {
    {
        qvh::model::BuildingScope building(document);
        InterfacePtr<ICurrentSpread> current(UIDRef(db(), db()->GetRootUID()), IID_ICURRENTSPREAD);
        current->SetCurrentSpreadUID(s0);
    }
    struct Case {
        bool currentPageOnly, expandSpreads;
        std::vector<UID> expected;
    } cases[] = {
        {true, true, {pages[0]}},  // the spread's first page
        {false, true, {pages[0], pages[1], pages[2]}},
        {false, false, {s0}},
    };
    for (const Case& c : cases) {
        UIDList list(db());
        // With no view there is no visible page, which is why asking for the current page gives p0
        // and not p1.
        utils->GetSelectedPages(list, true, c.currentPageOnly, c.expandSpreads);
        EXPECT_EQ(UIDsOf(list), c.expected);
    }
}

TEST_F(PagesTest, AListWithoutADatabaseIsLeftAsItIs) {
    UIDList list;
    // A UID means something only together with its database, so a list without one cannot take
    // pages. It is refused with one assertion.
    utils->GetSelectedPages(list, true, true, true);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(qvh::AssertionLog::Count("LayoutUIUtils::GetSelectedPages, pageUIDList's database is nil"), 1);
    // Pages of the front view's document never go into another document's list.
    MakeFront(view->view(), document);
    // The front view stays on the first document while the list belongs to this one. The UIDs of
    // one document would name unrelated objects in the other.
    SpreadFixture other = MakeSpreads("Other", {{0, 0}});
    UIDList foreign(other.db());
    utils->GetSelectedPages(foreign, true, true, true);
    EXPECT_TRUE(foreign.IsEmpty());
}

// The new page goes between p1, the page in view, and p2. Inserting it, applying the master and
// moving the view must show up as a single undo step.
TEST_F(PagesTest, AddingAPageAfterTheVisiblePageIsOneUndoableStep) {
    MakeFront(view->view(), document);
    CenterOnPage(1);
    qvh::UndoHistory history(db());
    const size_t stepsBefore = history.StepNames().size();

    utils->AddPagesByCommand();
    std::vector<UID> after = PagesOf(s0);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], pages[0]);
    EXPECT_EQ(after[1], pages[1]);
    EXPECT_EQ(after[3], pages[2]);
    // Index 2 follows directly from the neighbours checked above: p0, p1, the new page, p2.
    const UID added = after[2];
    InterfacePtr<IAppliedMaster> applied(UIDRef(db(), added), IID_IAPPLIEDMASTER);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->GetMasterSpreadUID(), master);
    EXPECT_EQ(view->data()->GetSpreadRef().GetUID(), s0);
    EXPECT_EQ(history.StepNames().size(), stepsBefore + 1);
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kSuccess);

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(PagesOf(s0), (std::vector<UID>{pages[0], pages[1], pages[2]}));
    // Undo removes the page object itself, not just its place in the spread, and redo brings it
    // back under the same UID.
    EXPECT_FALSE(db()->IsValidUID(added));
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(PagesOf(s0).size(), 4u);
    EXPECT_TRUE(db()->IsValidUID(added));
}

TEST_F(PagesTest, AddingAPageAfterAGivenPage) {
    MakeFront(view->view(), document);
    // The view is on S0, but the page passed in decides: the new page lands after p3 on S1 and S0
    // keeps its three pages.
    utils->AddPagesByCommandAlt(pages[3]);
    std::vector<UID> after = PagesOf(s1);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], pages[3]);
    EXPECT_EQ(PagesOf(s0).size(), 3u);
}

TEST_F(PagesTest, NoPageIsAddedWithoutAFrontDocumentOrWhileAnErrorIsSet) {
    // MakeFront has not been called yet, so neither call has a document to work on.
    utils->AddPagesByCommand();  // no front document
    utils->AddPagesByCommandAlt(pages[3]);
    EXPECT_EQ(PagesOf(s1).size(), 1u);

    MakeFront(view->view(), document);
    // With a front document in place, the error code is the one thing left that can stop the
    // command. TearDown clears it again.
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, "an earlier step failed");
    utils->AddPagesByCommandAlt(pages[3]);
    EXPECT_EQ(PagesOf(s1).size(), 1u);
}

// The classes of the commands the document's observers hear done, in order.
class ProcessedCommands : public CObserver {
public:
    // Listens from construction on, so it has to be created after the setup commands and before
    // the call under test.
    explicit ProcessedCommands(IDocument* document) : CObserver(nullptr, IID_IOBSERVER), fDocument(document) {
        InterfacePtr<ISubject>(fDocument, IID_ISUBJECT)->AttachObserver(this, IID_ICOMMAND, IID_IOBSERVER);
    }
    ~ProcessedCommands() override {
        // The observer is a local of the test, and the document outlives it. The arguments mirror
        // those of the attachment.
        InterfacePtr<ISubject>(fDocument, IID_ISUBJECT)->DetachObserver(this, IID_ICOMMAND, IID_IOBSERVER);
    }
    void Update(const ClassID& message, ISubject*, const ZQIID& protocol, void* changedBy) override {
        // The protocol is tested first because changedBy is an untyped pointer that is a command
        // only for IID_ICOMMAND. Commands that are not done are left out, so a failing command
        // does not appear in the list.
        if (protocol == IID_ICOMMAND && static_cast<ICommand*>(changedBy)->IsDone()) classes.push_back(message);
    }
    std::vector<ClassID> classes;

private:
    IDocument* fDocument;
};

// Adding pages where facing pages and masters meet: the fixture's document
// with `pagesPerSpread` and master A's second page placed `masterDrop` below
// its first.
class AddPageTest : public PagesTest {
protected:
    // Sets the page setup and moves m1 directly in the model. The tests take their snapshot and
    // step count after this call, so that its changes do not count as part of the step under test.
    void Arrange(int32 pagesPerSpread, ZQReal masterDrop) {
        qvh::model::BuildingScope building(document);
        InterfacePtr<IPageSetupPrefs>(document->GetDocWorkSpace(), IID_IPAGESETUPPREFS)
            ->SetPagesPerSpread(pagesPerSpread);
        // The 100 is the width of a page, which puts m1 right beside m0; masterDrop shifts it
        // down, or up when negative.
        InterfacePtr<ITransform>(UIDRef(db(), masterPages[1]), IID_ITRANSFORM)
            ->SetInnerToParentMatrix(ZQMatrix::Translation(100, masterDrop));
    }
    // Measured in spread space, so where S1 lies below S0 does not enter: p3 is {0, 0, 100, 100}.
    ZQRect SpreadBounds(UID object) const {
        Utils<IBoundsUtils> bounds;
        return bounds->GetBounds(UIDRef(db(), object), kSpreadSpace, ZQMatrix{}, 1);
    }
    // In the order of the document's master list, which the tests use to see where a new master
    // spread was inserted.
    std::vector<UID> Masters() const {
        InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
        std::vector<UID> out;
        for (int32 i = 0; i < masters->GetMasterSpreadCount(); ++i) out.push_back(masters->GetNthMasterSpreadUID(i));
        return out;
    }
};

TEST_F(AddPageTest, APageAddedBesideAFacingPageKeepsTheOffsetTheirMastersHave) {
    // p3, alone on S1, applies A's first page; the page added after it gets
    // A's second page, and p3 is its sibling.
    struct Case {
        const char* what;
        int32 pagesPerSpread;
        ZQReal masterDrop;
        // The expected top of the new page within its spread. With m1 at 50 below m0, the page
        // added beside p3 starts at 50 and covers {100, 50, 200, 150}. With one page per spread it
        // stays at 0 whatever the masters do.
        ZQReal top;
        // In the order they were done. The move comes after the insertion and is left out when
        // there is no offset to apply, instead of running with a zero distance.
        std::vector<ClassID> commands;
    } cases[] = {
        {"masters at different heights", 2, 50, 50, {kNewPageCmdBoss, kTransformPageItemsCmdBoss, kSetPageCmdBoss}},
        {"masters raised", 2, -20, -20, {kNewPageCmdBoss, kTransformPageItemsCmdBoss, kSetPageCmdBoss}},
        {"masters at the same height", 2, 0, 0, {kNewPageCmdBoss, kSetPageCmdBoss}},
        {"one page per spread", 1, 50, 0, {kNewPageCmdBoss, kSetPageCmdBoss}},
    };
    MakeFront(view->view(), document);
    qvh::UndoHistory history(db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(c.pagesPerSpread, c.masterDrop);
        // Taken after Arrange, so undo is compared with this row's starting state.
        const std::string before = qvh::DocumentToJSON(document);
        const size_t steps = history.StepNames().size();
        ProcessedCommands heard(document);
        utils->AddPagesByCommandAlt(pages[3]);
        EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kSuccess) << ErrorUtils::ZQGetErrorString();
        std::vector<UID> after = PagesOf(s1);
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(after[0], pages[3]);
        const UID added = after[1];
        EXPECT_EQ(SpreadBounds(added), (ZQRect{100, c.top, 200, c.top + 100}));
        // The new page is the one that moves; its sibling stays in place.
        EXPECT_EQ(SpreadBounds(pages[3]), (ZQRect{0, 0, 100, 100}));
        EXPECT_EQ(heard.classes, c.commands);
        EXPECT_EQ(view->data()->GetSpreadRef(), UIDRef(db(), s1));
        // One step, which takes the page and its move back.
        EXPECT_EQ(history.StepNames().size(), steps + 1);
        // Kept to check that redo restores the same state, including the page's offset.
        const std::string done = qvh::DocumentToJSON(document);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(qvh::DocumentToJSON(document), before);
        EXPECT_FALSE(db()->IsValidUID(added));
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(qvh::DocumentToJSON(document), done);
        // Takes the page out again, so that the next row also starts with p3 alone on S1.
        ASSERT_TRUE(history.Undo());
    }
}

// When the given page is a master page, the service adds a new master spread behind its spread and
// leaves that spread's pages as they are. No page command is involved.
TEST_F(AddPageTest, InAMasterSpreadAWholeMasterSpreadIsAddedAfterIt) {
    UID masterB{0};
    {
        qvh::model::BuildingScope building(document);
        qvh::model::SpreadSpec spec;
        spec.master = true;
        spec.masterName = "B";
        // With B behind A, the test can tell insertion after A from appending at the end. It also
        // takes the name "B", so the new spread becomes "C".
        masterB = qvh::model::AddSpread(document, spec);
        AddPage(masterB, kInvalidUID, 0);
    }
    // Two pages per spread is what gives the new master spread its two pages.
    Arrange(2, 0);
    MakeFront(view->view(), document);
    qvh::UndoHistory history(db());
    const std::string before = qvh::DocumentToJSON(document);
    const size_t steps = history.StepNames().size();
    ProcessedCommands heard(document);

    utils->AddPagesByCommandAlt(masterPages[1]);
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kSuccess) << ErrorUtils::ZQGetErrorString();
    std::vector<UID> masters = Masters();
    ASSERT_EQ(masters.size(), 3u);
    EXPECT_EQ(masters[0], master);
    EXPECT_EQ(masters[2], masterB);
    const UID added = masters[1];
    InterfacePtr<IMasterSpread> addedMaster(UIDRef(db(), added), IID_IMASTERSPREAD);
    ASSERT_TRUE(addedMaster);
    EXPECT_EQ(addedMaster->GetName(), "C");
    EXPECT_EQ(PagesOf(added).size(), 2u) << "as many pages as the document's spreads have";
    EXPECT_EQ(PagesOf(master), masterPages) << "the master spread itself is left alone";
    EXPECT_EQ(heard.classes, (std::vector<ClassID>{kNewMasterSpreadCmdBoss, kSetPageCmdBoss}));
    // The view moves on to the new master spread, although it showed S0 before.
    EXPECT_EQ(view->data()->GetSpreadRef(), UIDRef(db(), added));
    EXPECT_EQ(history.StepNames().size(), steps + 1);

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(qvh::DocumentToJSON(document), before);
    EXPECT_EQ(Masters(), (std::vector<UID>{master, masterB}));
    // The master spread's object goes with the step, just as a single page does.
    EXPECT_FALSE(db()->IsValidUID(added));
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Masters().size(), 3u);
}

TEST_F(AddPageTest, AFailingStepEndsTheRestAndTheSequenceTakesBackWhatWasDone) {
    // Master pages placed so far apart that the offset between them is out of
    // range make the move fail after the page was inserted; a page setup of
    // no pages per spread makes the master spread's insertion fail. Nothing
    // after the failing command runs, and the sequence leaves the document as
    // it was, with no step recorded.
    const ZQReal far = std::numeric_limits<ZQReal>::max() / 2 * 1.5;
    struct Case {
        const char* what;
        int32 pagesPerSpread;
        // In the first row the masters lie at -far and far. Each is three quarters of the largest
        // value and valid alone, but the distance between them is one and a half times the largest
        // value and overflows.
        ZQReal firstMasterDrop, masterDrop;
        UID after;
        // What observers heard before the failure. In the first row the page had been inserted
        // before the move failed; in the second the very first command fails, so nothing was done.
        std::vector<ClassID> done;
    } cases[] = {
        {"the move fails", 2, -far, far, pages[3], {kNewPageCmdBoss}},
        {"the master spread cannot be made", 0, 0, 0, masterPages[0], {}},
    };
    MakeFront(view->view(), document);
    qvh::UndoHistory history(db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(c.pagesPerSpread, c.masterDrop);
        {
            qvh::model::BuildingScope building(document);
            // Arrange places m1 only. This sets m0 as well, and brings it back to 0 for the second
            // row.
            InterfacePtr<ITransform>(UIDRef(db(), masterPages[0]), IID_ITRANSFORM)
                ->SetInnerToParentMatrix(ZQMatrix::Translation(0, c.firstMasterDrop));
        }
        const std::string before = qvh::DocumentToJSON(document);
        const size_t steps = history.StepNames().size();
        ProcessedCommands heard(document);
        utils->AddPagesByCommandAlt(c.after);
        EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kFailure);
        EXPECT_EQ(heard.classes, c.done);
        // The first row did insert a page, so finding p3 alone shows that the sequence removed it
        // again.
        EXPECT_EQ(PagesOf(s1), (std::vector<UID>{pages[3]}));
        EXPECT_EQ(Masters(), (std::vector<UID>{master}));
        EXPECT_EQ(history.StepNames().size(), steps);
        EXPECT_EQ(qvh::DocumentToJSON(document), before);
        EXPECT_EQ(view->data()->GetSpreadRef(), UIDRef(db(), s0)) << "the view stays where it was";
        // A global error that is still set makes the service refuse to add a page, so the second
        // row would not reach the failure it is about.
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    }
}

// --- The page box ---------------------------------------------------------

constexpr ClassID kTestPageBoxBoss{0xF0E711};
// The same box without IBoolData, for the case where the box cannot say which kind of page its
// number means.
constexpr ClassID kTestPageBoxWithoutFlagBoss{0xF0E712};
// The numbers repeat across class, implementation and plugin IDs; these are separate types.
constexpr ImplementationID kTestTextImpl{0xF0E711};
constexpr ImplementationID kTestStringListImpl{0xF0E712};
constexpr ImplementationID kTestSelectionImpl{0xF0E713};
constexpr ImplementationID kTestTextValueImpl{0xF0E714};
constexpr PluginID kPageBoxTestPlugin{0xF0E711};

class TestText : public CZQUnknown<ITextControlData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    std::string GetString() const override { return fText; }
    void SetString(const std::string& text) override { fText = text; }
    std::string fText;
};

// Unlike the list control of the hyperlink tests, this one honours the position it is given.
class TestStringList : public CZQUnknown<IStringListData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 Length() const override { return static_cast<int32>(fStrings.size()); }
    std::string GetString(int32 i) const override { return i >= 0 && i < Length() ? fStrings[i] : ""; }
    int32 FindString(const std::string& text) const override {
        auto it = std::find(fStrings.begin(), fStrings.end(), text);
        return it == fStrings.end() ? kNotFound : static_cast<int32>(it - fStrings.begin());
    }
    void AddString(const std::string& text, int32 position, int32, bool16) override {
        // A position that is negative or past the end means append: in a list of three, both -1
        // and 9 become 3.
        if (position < 0 || position > Length()) position = Length();
        fStrings.insert(fStrings.begin() + position, text);
    }
    std::vector<std::string> fStrings;
};

class TestSelection : public CZQUnknown<IListSelectionData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetSelected() const override { return fSelected; }
    // Takes an index without checking it against the list, which lets a test select entry 7 of
    // three.
    void Select(int32 index) override { fSelected = index; }
    int32 fSelected = kNoSelection;
};

// The number the box's text stands for, as a text widget reads it.
class TestTextValue : public CZQUnknown<ITextValueData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQReal GetTextAsValue(bool16* isBlank, bool16* isValid, int32) const override {
        // The text lives in another implementation on the same boss, so it is read through a query
        // each time and follows what SetString stored last.
        InterfacePtr<ITextControlData> text(fBoss, IID_ITEXTCONTROLDATA);
        const std::string s = text ? text->GetString() : "";
        char* end = nullptr;
        const double value = std::strtod(s.c_str(), &end);
        if (isBlank) *isBlank = s.empty();
        // The number must use up the whole text. "1.7" is valid, "abc" stops at its first letter,
        // and "2 " stops at the space. Empty text would pass the end test, as the end is its first
        // character, so it is ruled out separately.
        if (isValid) *isValid = !s.empty() && end && *end == '\0';
        return value;
    }
};

template <typename T>
void RegisterTestImpl(IObjectModel*, ImplementationID id) {
    qvh::test::RegisterTestImplementation<T>(kPageBoxTestPlugin, id);
}

// Has to run before a PageBox is made, because its constructor creates the object by these class
// IDs. The implementations are registered first, then the two classes that list them.
void DefinePageBoxes(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    RegisterTestImpl<TestText>(om.get(), kTestTextImpl);
    RegisterTestImpl<TestStringList>(om.get(), kTestStringListImpl);
    RegisterTestImpl<TestSelection>(om.get(), kTestSelectionImpl);
    RegisterTestImpl<TestTextValue>(om.get(), kTestTextValueImpl);
    // The text, list, selection and value parts are the test classes above; the control view and
    // the UID list use existing implementations.
    std::vector<qvh::InterfaceEntry> box = {{IID_ICONTROLVIEW, kHostControlViewImpl},
                                            {IID_ITEXTCONTROLDATA, kTestTextImpl},
                                            {IID_ISTRINGLISTDATA, kTestStringListImpl},
                                            {IID_ILISTSELECTIONDATA, kTestSelectionImpl},
                                            {IID_ITEXTVALUEDATA, kTestTextValueImpl},
                                            {IID_IUIDLISTDATA, kUIDListDataImpl}};
    std::vector<qvh::InterfaceEntry> withFlag = box;
    withFlag.push_back({IID_IBOOLDATA, kBoolDataImpl});
    scopes.Define({{kTestPageBoxBoss, std::nullopt, withFlag}, {kTestPageBoxWithoutFlagBoss, std::nullopt, box}});
}

// A page box listing "1", "2", "3" for the pages p2, p0, p1 (in that order,
// so that a chosen entry and a typed number give different pages).
struct PageBox {
    PageBox(IDataBase* db, const std::vector<UID>& uids, ClassID boss = kTestPageBoxBoss)
        : view(CreateObject2<IControlView>(boss)) {
        // The cast holds because both box classes map this interface to the implementation
        // registered as TestStringList. It gives direct access to the strings without going
        // through AddString.
        auto* list = static_cast<TestStringList*>(InterfacePtr<IStringListData>(view.get(), IID_ISTRINGLISTDATA).get());
        list->fStrings = {"1", "2", "3"};
        UIDList l(db);
        // Entry i of the strings belongs to UID i of this list, which is how a chosen entry leads
        // to a page.
        for (UID u : uids) l.Append(u);
        InterfacePtr<IUIDListData>(view.get(), IID_IUIDLISTDATA)->Set(l);
    }
    void Set(const std::string& text, int32 selected, int flag) {
        InterfacePtr<ITextControlData>(view.get(), IID_ITEXTCONTROLDATA)->SetString(text);
        InterfacePtr<IListSelectionData>(view.get(), IID_ILISTSELECTIONDATA)->Select(selected);
        InterfacePtr<IBoolData> documentPages(view.get(), IID_IBOOLDATA);
        // Skipped for the class without the flag, so the value passed for it does not matter
        // there.
        if (documentPages) documentPages->Set(static_cast<bool16>(flag));
    }
    InterfacePtr<IControlView> view;
};

// Text that matches the chosen entry, apart from white space around it, gives that entry's page.
// Other text is read as a number counted from 0, with its fraction cut, over the document's pages
// or its master spreads. What fits neither gives kInvalidUID without an assertion.
TEST_F(PagesTest, ThePageBoxAnswersTheChosenEntryOrATypedPageInRange) {
    DefinePageBoxes(fBosses);
    qvh::model::SpreadSpec secondMaster;
    secondMaster.master = true;
    secondMaster.masterName = "B";
    UID masterB{0};
    {
        qvh::model::BuildingScope building(document);
        // With B added there are two master spreads, so 1 names B and 2 is just out of range.
        masterB = qvh::model::AddSpread(document, secondMaster);
    }
    PageBox box(db(), {pages[2], pages[0], pages[1]});
    constexpr int kNoFlag = -1;
    struct Case {
        const char* what;
        std::string text;
        // Decides how the text is taken. "2" with entry 1 chosen matches that entry and gives p0,
        // where the number 2 would be p2. "1" with entry 2 chosen differs from its "3", so it is
        // read as a number and gives p1, though the entry named "1" stands for p2.
        int32 selected;
        // 1 counts document pages across the spreads, so "3" reaches p3 on S1; 0 counts master
        // spreads.
        int documentPages;
        UID expected;
    } cases[] = {
        {"the text of the chosen entry, though it is a number", "2", 1, 1, pages[0]},
        {"the chosen entry with white space around it", "  2 \t", 1, 1, pages[0]},
        {"a typed page number", "1", 2, 1, pages[1]},
        {"a typed fraction is cut", "1.7", 2, 1, pages[1]},
        {"the first page", "0", 2, 1, pages[0]},
        {"the last page", "3", 0, 1, pages[3]},
        {"a typed master number", "1", 2, 0, masterB},
        {"past the last page", "4", 0, 1, kInvalidUID},
        {"past the last master", "2", 0, 0, kInvalidUID},
        {"a negative number", "-1", 0, 1, kInvalidUID},
        {"a huge number", "1e12", 0, 1, kInvalidUID},
        {"not a number", "abc", 0, 1, kInvalidUID},
        {"nothing typed", "", 0, 1, kInvalidUID},
        {"nothing typed, nothing chosen", "", IListSelectionData::kNoSelection, 1, kInvalidUID},
        {"an entry beyond the page list", "", 7, 1, kInvalidUID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.Set(c.text, c.selected, c.documentPages);
        // Cleared for each row, so an assertion is reported under the row that caused it.
        qvh::AssertionLog::Clear();
        EXPECT_EQ(utils->GetPageUIDFromComboBox(box.view.get(), document), c.expected);
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    }
    // Without the flag the number names a document page.
    PageBox noFlag(db(), {pages[2], pages[0], pages[1]}, kTestPageBoxWithoutFlagBoss);
    // The same text and selection gave masterB above with the flag at 0. Here the answer is p1, so
    // a missing flag counts like 1.
    noFlag.Set("1", 2, kNoFlag);
    EXPECT_EQ(utils->GetPageUIDFromComboBox(noFlag.view.get(), document), pages[1]);
    EXPECT_EQ(utils->GetPageUIDFromComboBox(nullptr, document), kInvalidUID);
    EXPECT_EQ(utils->GetPageUIDFromComboBox(noFlag.view.get(), nullptr), kInvalidUID);
}

} // namespace
} // namespace layout_ui_utils_test
