// Selection requests addressed to a layout window: selecting script objects
// by action code, showing a text range, handing an object to the window's
// selection. The window's current selection is its first pane's, named in
// the window's context as the front view's selection.
#include "layout_window_test_support.h"

#include "doc/document_model.h"
#include "sel/context_selection.h"
#include "sel/text_target.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "testkit/host_hooks.h"

namespace layout_window_test {
namespace {

// The class and the implementation can share a number because their ID types differ. Class IDs
// must stay distinct from 0xF0EF01, the layout widget class of the support header.
constexpr ClassID kTextTargetTestBoss{0xF0EF02};
constexpr ImplementationID kTextTargetTestImpl{0xF0EF02};
// A window whose boss carries the presentation but no active context.
constexpr ClassID kContextlessWindowTestBoss{0xF0EF03};

// Answers from its public fields, so a test can turn the target empty or move it to another story
// between two requests. The object model creates it, which is why ShowTextTest has to cast its way
// back to the fields.
class TestTextTarget : public CZQUnknown<ITextTarget>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsEmpty() const override { return empty; }
    UIDRef GetStory() const override { return story; }
    TextRange GetRange() const override { return range; }

    bool16 empty = 0;
    UIDRef story;
    // Both numbers fit the nine characters of "Some text", the story that ShowTextTest adds.
    TextRange range{2, 5, 0};
};

void DefineSelectionTestBosses(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    // The registration is not undone here, so a later test finds the implementation already
    // present and must not register it again. The classes below are defined through the scopes
    // instead.
    if (!qvh::FindImplementation(kTextTargetTestImpl))
        om->RegisterImplementation(kLayoutUIPluginID, kTextTargetTestImpl, &CreateImplementation<TestTextTarget>,
                                   &DestroyImplementation<TestTextTarget>, &SizeOfImplementation<TestTextTarget>,
                                   nullptr, nullptr, nullptr);
    scopes.Define({{kTextTargetTestBoss, std::nullopt, {{IID_ITEXTTARGET, kTextTargetTestImpl}}},
                   {kContextlessWindowTestBoss, std::nullopt, {{IID_IDOCUMENTPRESENTATION, kLayoutPresentationImpl}}}});
}

// Packs four characters into one number, the first in the highest byte: "all " becomes 0x616C6C20.
// The array type admits just four characters and their terminator, so a shorter literal does not
// compile. The casts to unsigned char keep a character above 0x7F from spreading its sign into the
// higher bytes.
ScriptID Action(const char (&code)[5]) {
    return ScriptID{(static_cast<uint32>(static_cast<unsigned char>(code[0])) << 24) |
                    (static_cast<uint32>(static_cast<unsigned char>(code[1])) << 16) |
                    (static_cast<uint32>(static_cast<unsigned char>(code[2])) << 8) |
                    static_cast<uint32>(static_cast<unsigned char>(code[3]))};
}

// Sends requests to a window with two panes and reads their effect from the first pane's
// selection, which counts the select-all and deselect-all requests it receives.
class SelectionRequestTest : public LayoutWindowTest {
protected:
    void SetUp() override {
        LayoutWindowTest::SetUp();
        DefineSelectionTestBosses(fBosses);
        doc = MakeSpreads("Requests", {{0, 0}});
        window = std::make_unique<LayoutWindow>(doc.document, 2);
        ASSERT_TRUE(window->get());
        selection = window->first.Selection();
        ASSERT_TRUE(selection);
        // LayoutWindow names the front view and the document in the context but no selection.
        // Without this line the requests would find no current selection.
        window->Context()->SetContextInterface(IID_ICONTEXTSELECTION, selection.get());
        // Some script objects (any bosses: no selection of the host takes any).
        for (int i = 0; i < 2; ++i) objects.emplace_back(CreateObject(kHostControlViewBoss, IID_IZQUNKNOWN));
    }
    // Releases the objects and the selection before the window closes its panes, and closes the
    // window before the base fixture is torn down.
    void TearDown() override {
        objects.clear();
        selection = {};
        window.reset();
        LayoutWindowTest::TearDown();
    }
    // Made from the raw pointers; `objects` holds the references until TearDown.
    ScriptObjectList Objects() const {
        ScriptObjectList list;
        for (auto& o : objects) list.push_back(o.get());
        return list;
    }
    // The count runs through the whole test and is not reset between requests, so tests compare
    // totals.
    int32_t SelectAlls() const { return qvh::test::SelectAllRequests(selection.get()); }
    int32_t DeselectAlls() const { return qvh::test::DeselectAllRequests(selection.get()); }

    SpreadFixture doc;
    std::unique_ptr<LayoutWindow> window;
    InterfacePtr<ISelectionManager> selection;
    std::vector<InterfacePtr<IZQUnknown>> objects;
};

TEST_F(SelectionRequestTest, WithoutObjectsSelectAllAndTheDeselectingActionsReachTheCurrentSelection) {
    EXPECT_EQ(window->get()->SelectScriptObjects(Action("all "), {}, nullptr), kSuccess);
    EXPECT_EQ(SelectAlls(), 1);
    EXPECT_EQ(DeselectAlls(), 0);
    // Replacing the selection with an empty list amounts to deselecting, so this request and
    // "nada" bring the total to 2.
    EXPECT_EQ(window->get()->SelectScriptObjects(Action("erpl"), {}, nullptr), kSuccess);
    EXPECT_EQ(window->get()->SelectScriptObjects(Action("nada"), {}, nullptr), kSuccess);
    EXPECT_EQ(DeselectAlls(), 2);
    EXPECT_EQ(SelectAlls(), 1);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

TEST_F(SelectionRequestTest, WithoutObjectsTheActionsThatNeedObjectsAreReportedAndAnswerSuccess) {
    // "zzzz" stands for an unknown code. Without objects it is reported like the codes that need
    // them, and with objects, in the next test, like those that take none.
    for (const char* code : {"add2", "remF", "setk", "zzzz"}) {
        // Each code must produce exactly one report; without clearing, the second pass would count
        // 2.
        qvh::AssertionLog::Clear();
        // Action takes an array of five characters, which a pointer cannot supply.
        char c[5] = {code[0], code[1], code[2], code[3], 0};
        EXPECT_EQ(window->get()->SelectScriptObjects(Action(c), {}, nullptr), kSuccess) << code;
        EXPECT_EQ(qvh::AssertionLog::Count("missing objects for requested selection action"), 1) << code;
    }
    EXPECT_EQ(SelectAlls() + DeselectAlls(), 0);
}

TEST_F(SelectionRequestTest, WithObjectsTheActionsThatTakeNoneAreReportedAndAnswer1) {
    for (const char* code : {"all ", "nada", "zzzz"}) {
        qvh::AssertionLog::Clear();
        char c[5] = {code[0], code[1], code[2], code[3], 0};
        EXPECT_EQ(window->get()->SelectScriptObjects(Action(c), Objects(), nullptr), 1) << code;
        EXPECT_EQ(qvh::AssertionLog::Count("unexpected objects for requested selection action"), 1) << code;
    }
    EXPECT_EQ(SelectAlls() + DeselectAlls(), 0);
}

TEST_F(SelectionRequestTest, ObjectsThatNoSelectionTakesAnswer30477AndChangeNothing) {
    // These codes accept objects, so the refusal comes from the selection: it is answered with a
    // status and leaves the assertion log empty.
    for (const char* code : {"erpl", "add2", "remF", "setk"}) {
        char c[5] = {code[0], code[1], code[2], code[3], 0};
        EXPECT_EQ(window->get()->SelectScriptObjects(Action(c), Objects(), nullptr), 30477) << code;
    }
    // "erpl" must not deselect first and then find that nothing takes the objects: the old
    // selection stays.
    EXPECT_EQ(SelectAlls() + DeselectAlls(), 0);
    EXPECT_TRUE(qvh::test::ConcreteSelectionClassLists(selection.get()).empty());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

TEST_F(SelectionRequestTest, AWindowWithoutARegisteredLayoutViewIsReported) {
    // Both panes registered a view, and one left behind would still count as the window's layout
    // view.
    window->get()->UnregisterSelectableView(window->first.view.get());
    window->get()->UnregisterSelectableView(window->second.view.get());
    EXPECT_EQ(window->get()->SelectScriptObjects(Action("all "), {}, nullptr), kSuccess);
    EXPECT_EQ(qvh::AssertionLog::Count("The Layout selectable view was not registered."), 1);
    // The current selection is the context's, whatever the views.
    EXPECT_EQ(SelectAlls(), 1);
}

TEST_F(SelectionRequestTest, WithoutACurrentSelectionTheRequestsChangeNothing) {
    // Takes the selection out of the context only. The fixture keeps its own reference, through
    // which the counts below are read.
    window->Context()->SetContextInterface(IID_ICONTEXTSELECTION, nullptr);
    EXPECT_EQ(window->get()->SelectScriptObjects(Action("all "), {}, nullptr), kSuccess);
    EXPECT_EQ(window->get()->SelectScriptObjects(Action("add2"), Objects(), nullptr), 30477);
    EXPECT_EQ(SelectAlls() + DeselectAlls(), 0);
}

// --- Handing an object to the window's selection ---------------------------------

TEST_F(SelectionRequestTest, ApplyToWindowSelectionNeedsTheContextAndItsSelection) {
    EXPECT_TRUE(window->get()->ApplyToWindowSelection(objects[0].get()));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
    window->Context()->SetContextInterface(IID_ICONTEXTSELECTION, nullptr);
    // The answer is true with or without a selection, so the log alone tells the two cases apart.
    EXPECT_TRUE(window->get()->ApplyToWindowSelection(objects[0].get()));
    EXPECT_EQ(qvh::AssertionLog::Count("selection"), 1);

    // This class has no active context, so the request stops one step earlier than with a missing
    // selection, and the report names the context instead.
    InterfacePtr<IDocumentPresentation> contextless(
        static_cast<IDocumentPresentation*>(CreateObject(kContextlessWindowTestBoss, IID_IDOCUMENTPRESENTATION)));
    ASSERT_TRUE(contextless);
    qvh::AssertionLog::Clear();
    EXPECT_TRUE(contextless->ApplyToWindowSelection(objects[0].get()));
    EXPECT_EQ(qvh::AssertionLog::Count("myContext"), 1);
    ZQString name("unchanged");
    EXPECT_FALSE(contextless->ShowTextTarget(&name, objects[0].get()));
    // The log was not cleared after the previous request, hence 2: one report from each call.
    EXPECT_EQ(qvh::AssertionLog::Count("myContext"), 2);
}

// --- Showing a text range ------------------------------------------------------------

class ShowTextTest : public SelectionRequestTest {
protected:
    void SetUp() override {
        SelectionRequestTest::SetUp();
        {
            // The inner block ends the building scope before the target is created and used.
            qvh::model::BuildingScope building(doc.document);
            story = qvh::model::AddStory(doc.document, "Some text");
        }
        target.reset(CreateObject(kTextTargetTestBoss, IID_IZQUNKNOWN));
        // The temporary interface pointer is gone after this statement; `target` keeps the object
        // alive, so `text` is valid only as long as `target` is.
        text = dynamic_cast<TestTextTarget*>(InterfacePtr<ITextTarget>(target.get(), IID_ITEXTTARGET).get());
        ASSERT_TRUE(text);
        text->story = doc.Ref(story);
    }
    void TearDown() override {
        target = {};
        SelectionRequestTest::TearDown();
    }

    UID story{0};
    InterfacePtr<IZQUnknown> target;
    TestTextTarget* text = nullptr;
};

TEST_F(ShowTextTest, AskedForItsNameATextOfTheWindowsDocumentIsEditLayoutAndNothingChanges) {
    // The window starts with its first pane as the front view. Clearing it makes any change of
    // view by the request visible below.
    window->Context()->SetFrontView(nullptr);
    ZQString name;
    // Passing a string asks for the name alone: the request answers true and fills it, but neither
    // activates the window nor sets a front view.
    EXPECT_TRUE(window->get()->ShowTextTarget(&name, target.get()));
    EXPECT_EQ(name.GetUTF8String(), "Edit Layout");
    EXPECT_FALSE(window->get()->IsActive());
    InterfacePtr<IZQUnknown> front(window->Context()->QueryContextInterface(IID_ICONTROLVIEW));
    EXPECT_FALSE(front);
}

TEST_F(ShowTextTest, AnythingButANonEmptyTextOfTheWindowsDocumentAnswersFalseAndIsNotNamed) {
    // The second document gets a real story too, so that case differs from a valid one only in the
    // document it belongs to.
    SpreadFixture foreign = MakeSpreads("Foreign", {{0, 0}});
    UID foreignStory{0};
    {
        qvh::model::BuildingScope building(foreign.document);
        foreignStory = qvh::model::AddStory(foreign.document, "Elsewhere");
    }
    struct Case {
        const char* what;
        bool empty;
        UIDRef story;
        bool useTarget;
    } cases[] = {
        {"an empty text", true, doc.Ref(story), true},
        {"no story", false, UIDRef::gNull, true},
        {"a story of another document", false, foreign.Ref(foreignStory), true},
        {"a target without text", false, doc.Ref(story), false},
    };
    for (const Case& c : cases) {
        // Both fields are written on every pass, so nothing carries over from the case before.
        // Each case breaks a single condition and keeps the others valid.
        text->empty = c.empty;
        text->story = c.story;
        ZQString name("unchanged");
        // The last case passes a control view object, which offers no text target, although `text`
        // itself is valid.
        IZQUnknown* which = c.useTarget ? target.get() : objects[0].get();
        EXPECT_FALSE(window->get()->ShowTextTarget(&name, which)) << c.what;
        EXPECT_EQ(name.GetUTF8String(), "unchanged") << c.what;
        // Without a string the call asks to show the text, so the refusal is checked in both
        // modes, and the window must stay inactive.
        EXPECT_FALSE(window->get()->ShowTextTarget(nullptr, which)) << c.what;
        EXPECT_FALSE(window->get()->IsActive()) << c.what;
    }
    EXPECT_FALSE(window->get()->ShowTextTarget(nullptr, nullptr));
}

TEST_F(ShowTextTest, ShowingATextActivatesTheWindowAndItsLayoutView) {
    window->Context()->SetFrontView(nullptr);
    EXPECT_TRUE(window->get()->ShowTextTarget(nullptr, target.get()));
    EXPECT_TRUE(window->get()->IsActive());
    InterfacePtr<IZQUnknown> front(window->Context()->QueryContextInterface(IID_ICONTROLVIEW));
    // The two pointers may be different interfaces of one object, so their bosses are compared.
    // The first pane's view is expected although both panes are registered.
    EXPECT_EQ(BossOf(front.get()), BossOf(window->first.view.get()));
}

} // namespace
} // namespace layout_window_test
