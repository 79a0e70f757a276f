// Layout window titles: the windows of one document are titled with the
// document's name and their view's zoom, numbered in the host's list order
// when the document shows in several windows, with the document's status
// and modified marks; windows of other documents are left for the next call.
#include "layout_window_test_support.h"

#include "cmd/command_data.h"
#include "doc/document_model.h"
#include "doc/document_status.h"
#include "session/locale.h"
#include "session/service_registry.h"
#include "win/story_view_utils.h"
#include "win/window_title_provider.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "testkit/windows.h"
#include "testkit/host_hooks.h"

namespace layout_window_test {
namespace {

// Puts windows in a list, has the first of them title the leading run of windows that share its
// document, and compares the labels read back with exact strings. The base fixture makes two
// documents, so that a list can mix windows of both. Tests set zoom, status, locale or
// translations first and title afterwards, since the labels change when titling is run again. Two
// derived fixtures add a title provider and a story-view utility to the host's definitions for the
// length of one test, and share what these record through static lists that they clear themselves.
struct Titles {
    std::string shortTitle, menuTitle, fullTitle;
};

// The three out parameters are filled in the order short, menu, full, which is also the field
// order of Titles, so the braces must keep it. The strings are copied out before a, b and c go
// away.
Titles TitlesOf(IDocumentPresentation* window) {
    ZQString a, b, c;
    window->GetPresentationLabels(&a, &b, &c);
    return {a.GetUTF8String(), b.GetUTF8String(), c.GetUTF8String()};
}

class TitlesTest : public LayoutWindowTest {
protected:
    void SetUp() override {
        LayoutWindowTest::SetUp();
        doc = MakeSpreads("Brochure", {{0, 0}});
        other = MakeSpreads("Flyer", {{0, 0}});
    }
    void TearDown() override {
        // One test switches the locale; resetting it here covers that test even when it stops
        // early at a fatal assertion.
        qvh::SetLocale(ZQLocaleId{});
        LayoutWindowTest::TearDown();
    }
    // Titles the range starting at `first` as the host does for one group.
    static IDocumentPresentation::PresentationIterator Title(IDocumentPresentation::PresentationList& list) {
        // The receiver must be the window at the start of the range, and the list must not be
        // empty. The list comes in by reference because the call reorders it, and the returned
        // iterator points into it, so the list must outlive the result.
        return list.front()->SetTitlesOfSameContent(list.begin(), list.end());
    }
    // Changes the document through a command, so that it counts as modified.
    static void Modify(const SpreadFixture& f) {
        InterfacePtr<ILayerList> layers(f.document, IID_ILAYERLIST);
        // Declared outside the block because the move command needs the item after the building
        // scope has ended.
        UID item{0};
        {
            qvh::model::BuildingScope building(f.document);
            qvh::model::ItemSpec rect;
            rect.kind = "rect";
            rect.bounds = {10, 10, 20, 20};
            item = qvh::model::AddItem(
                f.document, qvh::model::SpreadLayerFor(f.document, f.spreads[0], layers->GetNthLayerUID(0), false), rect);
        }
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        move->SetItemList(UIDList(f.db(), item));
        InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set({5, 0}, 0);
        // A fatal assertion here returns from this helper and not from the calling test, which
        // would go on with an unmodified document.
        ASSERT_EQ(CmdUtils::ProcessCommand(move.get()), kSuccess);
        ASSERT_TRUE(f.document->IsModified());
    }
    static InterfacePtr<IDocumentStatus> Status(const SpreadFixture& f) {
        return InterfacePtr<IDocumentStatus>(f.document, IID_IDOCUMENTSTATUS);
    }

    SpreadFixture doc, other;
};

TEST_F(TitlesTest, OneWindowIsTitledWithNameAndZoomWithoutANumber) {
    LayoutWindow window(doc.document);
    ASSERT_TRUE(window.get());
    IDocumentPresentation::PresentationList list = {window.get()};
    // The returned end means that no window is left for a further call.
    EXPECT_EQ(Title(list), list.end());
    const Titles titles = TitlesOf(window.get());
    EXPECT_EQ(titles.shortTitle, "Brochure @ 100%");
    EXPECT_EQ(titles.menuTitle, "Brochure @ 100%");
    EXPECT_EQ(titles.fullTitle, "Brochure @ 100%");
    EXPECT_FALSE(window.get()->GetDocumentModifiedState());
}

TEST_F(TitlesTest, WindowsOfOneDocumentAreNumberedInListOrderOthersFollowUntouched) {
    LayoutWindow first(doc.document), flyer(other.document), second(doc.document);
    // A zoom of its own for the second window shows that the percentage is read per window and not
    // once per document.
    second.first.panorama->SetScaleFactors(1.5, 1.5);
    // Marker text: if titling touched the foreign window, "keep" would be gone.
    flyer.get()->SetPresentationLabels(ZQString("keep"), ZQString("keep"), ZQString("keep"));
    IDocumentPresentation::PresentationList list = {first.get(), flyer.get(), second.get()};
    const auto boundary = Title(list);
    // Both Brochure windows move to the front in their old relative order, so the flyer window
    // slides from index 1 to index 2 and the boundary points at it. The check is fatal because the
    // boundary starts the next range.
    ASSERT_EQ(boundary - list.begin(), 2);
    EXPECT_EQ(list, (IDocumentPresentation::PresentationList{first.get(), second.get(), flyer.get()}));
    EXPECT_EQ(TitlesOf(first.get()).fullTitle, "Brochure:1 @ 100%");
    EXPECT_EQ(TitlesOf(second.get()).fullTitle, "Brochure:2 @ 150%");
    EXPECT_EQ(TitlesOf(second.get()).shortTitle, "Brochure:2 @ 150%");
    EXPECT_EQ(TitlesOf(flyer.get()).fullTitle, "keep");
    // The caller goes on with the rest.
    IDocumentPresentation::PresentationList rest(boundary, list.end());
    // Flyer gets no number although the host listed three windows: the count covers windows of the
    // same document.
    EXPECT_EQ(Title(rest), rest.end());
    EXPECT_EQ(TitlesOf(flyer.get()).fullTitle, "Flyer @ 100%");
}

// Halves go up: 0.125 is exactly 12.5 percent and gives 13, where rounding to even would give 12.
// 0.333 gives 33.3 and so 33, and 40 shows that large zooms are not capped at this step.
TEST_F(TitlesTest, TheZoomPercentIsRoundedToTheNearestWholeNumber) {
    LayoutWindow window(doc.document);
    struct Case {
        ZQReal scale;
        const char* expected;
    } cases[] = {{0.333, "Brochure @ 33%"}, {0.125, "Brochure @ 13%"}, {0.12549, "Brochure @ 13%"}, {40, "Brochure @ 4000%"}};
    for (const Case& c : cases) {
        window.first.panorama->SetScaleFactors(c.scale, c.scale);
        IDocumentPresentation::PresentationList list = {window.get()};
        Title(list);
        EXPECT_EQ(TitlesOf(window.get()).fullTitle, c.expected) << c.scale;
    }
}

TEST_F(TitlesTest, WindowsWhoseZoomIsUnknownAreTitledWithThePlainNameWithoutNumber) {
    // Windows without a layout view: no control data, so no zoom.
    IDocumentPresentation* bare1 =
        DocumentPresentation::Helper_CreateNewPresentation(kLayoutPresentationBoss, doc.document, 0, nullptr, nullptr);
    IDocumentPresentation* bare2 =
        DocumentPresentation::Helper_CreateNewPresentation(kLayoutPresentationBoss, doc.document, 0, nullptr, nullptr);
    ASSERT_TRUE(bare1 && bare2);
    IDocumentPresentation::PresentationList list = {bare1, bare2};
    EXPECT_EQ(Title(list), list.end());
    EXPECT_EQ(TitlesOf(bare1).fullTitle, "Brochure");
    EXPECT_EQ(TitlesOf(bare2).shortTitle, "Brochure");
    // No LayoutWindow holds these two, so the test closes them itself, after the last look at
    // their labels.
    qvh::test::CloseWindow(bare1);
    qvh::test::CloseWindow(bare2);
}

// The asterisk goes on the short and the full title, the status text on the full title alone.
// Titling also passes the modified mark on to the window's own state.
TEST_F(TitlesTest, AModifiedReadOnlyDocumentMarksTheFullTitleAndBothWithTheModifiedMark) {
    LayoutWindow window(doc.document);
    Modify(doc);
    Status(doc)->SetReadOnly(1);
    IDocumentPresentation::PresentationList list = {window.get()};
    Title(list);
    const Titles titles = TitlesOf(window.get());
    EXPECT_EQ(titles.fullTitle, "*Brochure @ 100% [Read-Only]");
    EXPECT_EQ(titles.shortTitle, "*Brochure @ 100%");
    EXPECT_TRUE(window.get()->GetDocumentModifiedState());
}

// Converted wins over read-only: with both flags set the title ends in [Converted] and does not
// list both.
TEST_F(TitlesTest, StatusFormsInTheirOrderOfPrecedence) {
    LayoutWindow window(doc.document);
    struct Case {
        bool converted, readOnly;
        const char* expected;
    } cases[] = {
        {true, true, "Brochure @ 100% [Converted]"},
        {false, true, "Brochure @ 100% [Read-Only]"},
        {false, false, "Brochure @ 100%"},
    };
    for (const Case& c : cases) {
        // Both flags are written in each round, so nothing carries over from the round before.
        Status(doc)->SetConverted(c.converted);
        Status(doc)->SetReadOnly(c.readOnly);
        IDocumentPresentation::PresentationList list = {window.get()};
        Title(list);
        EXPECT_EQ(TitlesOf(window.get()).fullTitle, c.expected);
        EXPECT_EQ(TitlesOf(window.get()).shortTitle, "Brochure @ 100%");
    }
}

TEST_F(TitlesTest, LimitedFeatureSetsShowNoMarksUnlessTheDocumentSaysTheyApply) {
    LayoutWindow window(doc.document);
    Modify(doc);
    Status(doc)->SetReadOnly(1);
    // For both locale words a modified, read-only document is titled as if it were neither, until
    // its status says that the marks apply.
    for (uint16 word : {uint16{0xFF00}, uint16{0x0200}}) {
        qvh::SetLocale(ZQLocaleId{word});
        // Has to be set back explicitly, since the previous round left it at 1.
        Status(doc)->SetStatusMarksApply(0);
        IDocumentPresentation::PresentationList list = {window.get()};
        Title(list);
        EXPECT_EQ(TitlesOf(window.get()).fullTitle, "Brochure @ 100%") << word;
        EXPECT_EQ(TitlesOf(window.get()).shortTitle, "Brochure @ 100%") << word;
        EXPECT_FALSE(window.get()->GetDocumentModifiedState()) << word;
        Status(doc)->SetStatusMarksApply(1);
        Title(list);
        EXPECT_EQ(TitlesOf(window.get()).fullTitle, "*Brochure @ 100% [Read-Only]") << word;
        // The second titling left the modified state set; clearing it lets the next round's check
        // for false start from a cleared state.
        window.get()->ChangeDocumentModifiedState(0);
    }
}

// In the title templates ^1 stands for the document name, ^2 for the zoom and ^3 for the window
// number. In the read-only template ^1 is the whole title built so far. The scoped translations
// must stay alive until the last titling.
TEST_F(TitlesTest, TheTemplatesComeFromTheHostsTranslations) {
    qvh::test::ScopedTranslation single("(DocName at zoom)", "^1 (^2 %)");
    qvh::test::ScopedTranslation numbered("(DocName at zoom with no.)", "^1 #^3 (^2 %)");
    qvh::test::ScopedTranslation readOnly("^1 [Read-Only]", "^1 [lecture seule]");
    LayoutWindow one(doc.document);
    IDocumentPresentation::PresentationList list = {one.get()};
    Title(list);
    EXPECT_EQ(TitlesOf(one.get()).fullTitle, "Brochure (100 %)");
    LayoutWindow two(doc.document);
    Status(doc)->SetReadOnly(1);
    // The newer window is listed first and gets number 1, so numbers follow the list and not the
    // order of creation.
    IDocumentPresentation::PresentationList both = {two.get(), one.get()};
    Title(both);
    // Built in two steps: "Brochure #1 (100 %)" from the numbered template, then that text put for
    // ^1 in the read-only one.
    EXPECT_EQ(TitlesOf(two.get()).fullTitle, "Brochure #1 (100 %) [lecture seule]");
    EXPECT_EQ(TitlesOf(one.get()).shortTitle, "Brochure #2 (100 %)");
}

TEST_F(TitlesTest, AnEmptyRangeIsDoneAtOnceAndAForeignFirstWindowIsReported) {
    LayoutWindow window(doc.document), another(doc.document);
    IDocumentPresentation::PresentationList empty;
    // Called on the window directly, because the Title helper takes the front of the list and
    // needs at least one entry.
    EXPECT_EQ(window.get()->SetTitlesOfSameContent(empty.begin(), empty.end()), empty.end());
    IDocumentPresentation::PresentationList list = {another.get()};
    // The range begins with another window than the receiver, which breaks the precondition; it is
    // logged as one assertion and the call still returns.
    window.get()->SetTitlesOfSameContent(list.begin(), list.end());
    EXPECT_EQ(qvh::AssertionLog::Count("*begin == this"), 1);
}

// --- Window-title providers ---------------------------------------------------

constexpr PluginID kTitleTestPlugin{0xF0EF10};
// Plug-in, class and implementation IDs are separate types, so they may share a number. The
// implementation IDs among themselves must differ, including the story-view one further down.
constexpr ClassID kTitleProviderTestBoss{0xF0EF10};
constexpr ImplementationID kTitleProviderServiceTestImpl{0xF0EF10};
constexpr ImplementationID kTitleProviderTestImpl{0xF0EF11};

// Makes the test boss known as a window-title provider through its service ID. The work on the
// titles is done by the other implementation on the same boss.
class TitleService : public CServiceProvider {
public:
    using CServiceProvider::CServiceProvider;
    void GetName(std::string* name) override { *name = "title test provider"; }
    ServiceID GetServiceID() override { return kWindowTitleProviderService; }
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};

// Marks both titles; what it saw of them is kept.
class MarkingTitleProvider : public CZQUnknown<IWindowTitleProvider>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void AdjustTitles(IDocumentPresentation* window, ZQString& shortTitle, ZQString& fullTitle) override {
        // Recorded before the appends, as "short|full", so the entry holds what came in and not
        // what this provider made of it.
        Seen().push_back(shortTitle.GetUTF8String() + "|" + fullTitle.GetUTF8String());
        shortTitle.Append(" <s>");
        fullTitle.Append(" <f>");
    }
    // Static because the host creates the provider object and the tests have no pointer to it. The
    // list outlives a test, so the fixture's SetUp empties it.
    static std::vector<std::string>& Seen() {
        static std::vector<std::string> seen;
        return seen;
    }
};

template <typename T>
void RegisterTitleTestImplementation(IObjectModel*, ImplementationID id) {
    qvh::test::RegisterTestImplementation<T>(kTitleTestPlugin, id);
}

class TitleProviderTest : public TitlesTest {
protected:
    void SetUp() override {
        TitlesTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        // The implementations are registered before the boss definition that refers to their IDs.
        RegisterTitleTestImplementation<TitleService>(om.get(), kTitleProviderServiceTestImpl);
        RegisterTitleTestImplementation<MarkingTitleProvider>(om.get(), kTitleProviderTestImpl);
        std::string error;
        ASSERT_TRUE(qvh::BossDefinitions::Merge(
            "title-test-providers",
            {{kTitleProviderTestBoss,
              std::nullopt,
              {{IID_ISERVICEPROVIDER, kTitleProviderServiceTestImpl}, {IID_IWINDOWTITLEPROVIDER, kTitleProviderTestImpl}}}},
            {}, &error))
            << error;
        MarkingTitleProvider::Seen().clear();
    }
    void TearDown() override {
        // Must name the same module as the Merge in SetUp; otherwise the provider would stay
        // defined and mark the titles of later tests.
        qvh::BossDefinitions::ForgetModule("title-test-providers");
        TitlesTest::TearDown();
    }
};

TEST_F(TitleProviderTest, ProvidersSeeTheTitlesBeforeTheStatusMarksAndMayChangeThem) {
    LayoutWindow window(doc.document);
    Modify(doc);
    Status(doc)->SetConverted(1);
    IDocumentPresentation::PresentationList list = {window.get()};
    Title(list);
    // One entry for one window: the provider ran once, and saw neither the asterisk nor
    // [Converted]. Its " <f>" therefore ends up between the zoom and the status text.
    EXPECT_EQ(MarkingTitleProvider::Seen(), std::vector<std::string>{"Brochure @ 100%|Brochure @ 100%"});
    EXPECT_EQ(TitlesOf(window.get()).shortTitle, "*Brochure @ 100% <s>");
    EXPECT_EQ(TitlesOf(window.get()).fullTitle, "*Brochure @ 100% <f> [Converted]");
}

// --- Story views -----------------------------------------------------------------

constexpr ImplementationID kStoryViewUtilsTestImpl{0xF0EF12};

// Reports the windows it was told of as showing their story view.
class TestStoryViewUtils : public CZQUnknown<IStoryViewUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsStoryViewShowing(IZQUnknown* window) override { return Shows(window); }
    bool16 IsLayoutViewShowing(IZQUnknown* window) override { return !Shows(window); }
    void SwitchView(IZQUnknown*, int32) override {}
    // Plain pointers without a reference, used for comparing windows; the fixture empties the list
    // before and after each test.
    static std::vector<IZQUnknown*>& StoryWindows() {
        static std::vector<IZQUnknown*> windows;
        return windows;
    }

private:
    static bool16 Shows(IZQUnknown* window) {
        // One object can be reached through different interface pointers that do not compare
        // equal. Asking both sides for IID_IZQUNKNOWN gives one pointer per object, so a window
        // matches whichever interface the caller passed.
        InterfacePtr<IZQUnknown> boss(window, IID_IZQUNKNOWN);
        for (IZQUnknown* w : StoryWindows()) {
            InterfacePtr<IZQUnknown> other(w, IID_IZQUNKNOWN);
            if (other.get() == boss.get()) return 1;
        }
        return 0;
    }
};

class StoryViewTitlesTest : public TitlesTest {
protected:
    void SetUp() override {
        TitlesTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        RegisterTitleTestImplementation<TestStoryViewUtils>(om.get(), kStoryViewUtilsTestImpl);
        std::string error;
        // Defines no class of its own: the class list is empty and the interface is added to
        // kUtilsBoss.
        ASSERT_TRUE(qvh::BossDefinitions::Merge("title-test-story-views", {},
                                                {{kUtilsBoss, {{IID_ISTORYVIEWUTILS, kStoryViewUtilsTestImpl}}}}, &error))
            << error;
        TestStoryViewUtils::StoryWindows().clear();
    }
    void TearDown() override {
        TestStoryViewUtils::StoryWindows().clear();
        qvh::BossDefinitions::ForgetModule("title-test-story-views");
        TitlesTest::TearDown();
    }
};

// The story form replaces the zoom part but keeps the number, and story and layout windows share
// one numbering: 1 for the story window, 2 for the layout window.
TEST_F(StoryViewTitlesTest, AWindowShowingItsStoryViewIsTitledAsAStoryWithoutZoom) {
    LayoutWindow story(doc.document), layout(doc.document);
    TestStoryViewUtils::StoryWindows().push_back(story.get());
    IDocumentPresentation::PresentationList one = {story.get()};
    Title(one);
    EXPECT_EQ(TitlesOf(story.get()).fullTitle, "Brochure: Story");
    IDocumentPresentation::PresentationList both = {story.get(), layout.get()};
    Title(both);
    EXPECT_EQ(TitlesOf(story.get()).fullTitle, "Brochure:1: Story");
    EXPECT_EQ(TitlesOf(layout.get()).fullTitle, "Brochure:2 @ 100%");
}

} // namespace
} // namespace layout_window_test
