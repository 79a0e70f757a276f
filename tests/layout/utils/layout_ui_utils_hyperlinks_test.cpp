// The layout utility service: kinds and lists of hyperlink destinations, and
// the last multi-column frame of a story that the layout views show.
#include "layout_ui_utils_test_support.h"

#include <map>

#include "doc/hyperlinks.h"
#include "session/usage_log.h"
#include "doc/page_item.h"
#include "widgets/widget_data.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {
namespace {

// The two flags come last with defaults, so a brace list may stop after the url. For example,
// {kPageDestinationBoss, "Page", "p", ""} leaves both of them false.
struct DestinationSpec {
    ClassID boss;
    std::string type, name, url;
    // The first flag is stored on the destination itself as the last argument of Set. The second
    // goes through a separate interface that the destination may lack.
    bool flag = false, excluded = false;
};

// Creates the destination object in the document's database, fills it and enters it in the
// destination set of the root object. The list test relies on destinations being listed in the
// order they were added here. When the class gives no IHyperlinkDestination the answer is
// kInvalidUID and nothing is entered in the set.
UID AddDestination(IDocument* document, const DestinationSpec& spec) {
    IDataBase* db = document->GetDataBase();
    InterfacePtr<IHyperlinkDestination> destination(CreateObject2<IHyperlinkDestination>(db, spec.boss));
    if (!destination) return kInvalidUID;
    destination->Set(spec.type, spec.name, spec.url, spec.flag ? 1 : 0);
    // Queried from the same object and allowed to be absent; the excluded flag of the spec then
    // has no effect.
    InterfacePtr<IHyperlinkDestinationExcluded> excluded(destination.get(), IID_IHYPERLINKDESTINATIONEXCLUDED);
    if (excluded) excluded->SetExcluded(spec.excluded ? 1 : 0);
    InterfacePtr<IHyperlinkDestinationSet> set(UIDRef(db, db->GetRootUID()), IID_IHYPERLINKDESTINATIONSET);
    const UID uid = GetUID(destination.get());
    set->AddDestination(uid);
    return uid;
}

class HyperlinksTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        qvh::DocumentOptions noUndo;
        // These tests change the document's objects directly, with no command or building scope
        // around the changes, so the document is made without undo.
        noUndo.keepsUndo = false;
        document = qvh::model::NewDocument("Links", noUndo);
    }
    IDocument* document = nullptr;
};

// Kinds as the table pins them: 1 a URL with no more special kind, 2 a file URL, 3 a plain mail
// recipient, 4 a text anchor, 5 a page here or in another document, 6 a URL whose flag is clear, 7
// an excluded text anchor, 8 unknown or null. An unrecognised type name gives 0.
TEST_F(HyperlinksTest, TheKindOfADestination) {
    struct Case {
        DestinationSpec spec;
        // The expected answers for 0 and 1 as the second argument. They differ in one row: the URL
        // with a clear flag is 1 when asked with 0 and 6 when asked with 1. The text anchor's flag
        // is clear too, yet it stays 4, so the argument matters for URLs and not for anchors.
        uint32 kindFlag0, kindFlag1;
    } cases[] = {
        {{kUnknownDestinationBoss, "Unknown", "u", ""}, 8, 8},
        {{kTextAnchorDestinationBoss, "Text anchor", "t", ""}, 4, 4},
        {{kTextAnchorDestinationBoss, "Text anchor", "t", "", false, true}, 7, 7},
        {{kPageDestinationBoss, "Page", "p", ""}, 5, 5},
        {{kExternalPageDestinationBoss, "External Page", "e", ""}, 5, 5},
        {{kURLDestinationBoss, "URL", "w", "https://example.org/a", true}, 1, 1},
        {{kURLDestinationBoss, "URL", "w", "https://example.org/a", false}, 1, 6},
        {{kURLDestinationBoss, "URL", "f", "file:///tmp/a.pdf", true}, 2, 2},
        {{kURLDestinationBoss, "URL", "m", "mailto:ann@example.org", true}, 3, 3},
        {{kURLDestinationBoss, "URL", "m", "MAILTO:Ann@Example.org?Subject=Hi", true}, 3, 3},
        {{kURLDestinationBoss, "URL", "m", "mailto:ann@example.org?subject=Hi&body=x", true}, 1, 1},
        {{kURLDestinationBoss, "URL", "m", "mailto:ann@example.org?cc=d", true}, 1, 1},
        {{kURLDestinationBoss, "URL", "x", "not a uri", true}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec.type + " " + c.spec.url);
        InterfacePtr<IHyperlinkDestination> d(UIDRef(document->GetDataBase(), AddDestination(document, c.spec)),
                                              IID_IHYPERLINKDESTINATION);
        // A null pointer is answered with 8, which the first row would accept as its expected
        // kind, so a failed query has to end the test here.
        ASSERT_TRUE(d);
        EXPECT_EQ(utils->GetHyperlinkDestinationKind(d.get(), 0), c.kindFlag0);
        EXPECT_EQ(utils->GetHyperlinkDestinationKind(d.get(), 1), c.kindFlag1);
    }
    // Checked before the odd type below, which is meant to assert.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    EXPECT_EQ(utils->GetHyperlinkDestinationKind(nullptr, 0), 8u);

    // The class is the same as in the table's first row and only the type name differs, yet the
    // answer is 0 instead of 8. So the type string decides here, and a string that is not
    // recognised also raises an assertion.
    InterfacePtr<IHyperlinkDestination> odd(
        UIDRef(document->GetDataBase(),
               AddDestination(document, {kUnknownDestinationBoss, "Bookmark", "b", ""})),
        IID_IHYPERLINKDESTINATION);
    EXPECT_EQ(utils->GetHyperlinkDestinationKind(odd.get(), 0), 0u);
    // The count is one for the whole test, so the null destination above was answered without an
    // assertion.
    EXPECT_EQ(qvh::AssertionLog::Count("kFalse"), 1);
}

// The text needs the mailto scheme, and its query may hold a subject and nothing else. An empty
// subject still counts as plain, while a second parameter after the subject makes it false. The
// kinds and the list modes depend on the same distinction: plain recipients are kind 3, other
// mailto URLs are kind 1.
TEST_F(HyperlinksTest, APlainMailRecipientHasNoQueryOrJustASubject) {
    struct Case {
        const char* text;
        bool plain;
    } cases[] = {
        {"mailto:ann@example.org", true},
        {"mailto:ann@example.org?subject=x", true},
        {"mailto:ann@example.org?subject=", true},
        {"mailto:ann@example.org?subject=x&body=y", false},
        {"mailto:ann@example.org?cc=d", false},
        {"mailto:ann@example.org?body=hello", false},
        {"https://example.org?subject=x", false},
        {"ann@example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainMailtoURI(c.text), c.plain) << c.text;
}

// A string list standing for the list control.
class ListControl : public CZQUnknown<IStringListData>, public qvh::HostAllocated {
public:
    // Built directly by the tests with no boss behind it, and handed to the service by address.
    ListControl() : CZQUnknown(nullptr) {}
    int32 Length() const override { return static_cast<int32>(strings.size()); }
    // An index outside the list gives an empty string instead of reading past the vector.
    std::string GetString(int32 i) const override { return i >= 0 && i < Length() ? strings[i] : ""; }
    // Compares whole strings, case included, and answers the first match. The service can use this
    // to find names that are already in the control.
    int32 FindString(const std::string& text) const override {
        auto it = std::find(strings.begin(), strings.end(), text);
        return it == strings.end() ? kNotFound : static_cast<int32>(it - strings.begin());
    }
    void AddString(const std::string& text, int32 position, int32, bool16) override {
        // The control does no sorting of its own and expects additions at the end, so a sorted
        // list has to arrive in its final order.
        EXPECT_EQ(position, kAtEnd);
        strings.push_back(text);
    }
    std::vector<std::string> strings;
};

TEST_F(HyperlinksTest, ListsOfDestinationsByMode) {
    // The positions are used as names in the tables below: d[0] is "Home", d[4] "Flagged", d[6]
    // "Hidden", d[8] "Mail with body". A destination put in the middle would shift the expected
    // UIDs. The excluded anchor d[6] appears in none of the expected lists.
    std::vector<UID> d;
    for (const DestinationSpec& s : std::vector<DestinationSpec>{
             {kURLDestinationBoss, "URL", "Home", "https://example.org"},
             {kURLDestinationBoss, "URL", "Mail", "mailto:ann@example.org"},
             {kURLDestinationBoss, "URL", "Mail again", "mailto:ann@example.org?subject=Hi"},
             {kURLDestinationBoss, "URL", "File", "file:///tmp/a.pdf"},
             {kURLDestinationBoss, "URL", "Flagged", "https://flagged.example", true},
             {kTextAnchorDestinationBoss, "Text anchor", "Anchor", ""},
             {kTextAnchorDestinationBoss, "Text anchor", "Hidden", "", false, true},
             {kPageDestinationBoss, "Page", "Page 2", "", true},
             {kURLDestinationBoss, "URL", "Mail with body", "mailto:bob@x.org?subject=a&body=b"},
         })
        d.push_back(AddDestination(document, s));
    IDataBase* db = document->GetDataBase();
    // Narrows a mode by the destination's class. With mode 2 it drops "Anchor" and "Page 2" and
    // keeps the six URL destinations.
    const ClassIDList urlsOnly{kURLDestinationBoss};
    struct Case {
        const char* what;
        // Modes 0, 1 and 2 select by flag (clear, set, either) and show the destination's name.
        // Modes 3, 4 and 5 select URLs by kind and show text taken from the URL. These also pass
        // over a set flag: "Flagged" is a web link but is missing from mode 3. The mail with a
        // body is not a plain recipient, so it is listed under mode 3 with its whole URL.
        uint32 mode;
        bool sort;
        const ClassIDList* filter;
        std::vector<std::string> names;
        std::vector<UID> uids;
    } cases[] = {
        {"flag clear", 0, false, nullptr,
         {"Home", "Mail", "Mail again", "File", "Anchor", "Mail with body"}, {d[0], d[1], d[2], d[3], d[5], d[8]}},
        {"flag clear, sorted", 0, true, nullptr,
         {"Anchor", "File", "Home", "Mail", "Mail again", "Mail with body"}, {d[5], d[3], d[0], d[1], d[2], d[8]}},
        {"flag set", 1, false, nullptr, {"Flagged", "Page 2"}, {d[4], d[7]}},
        {"all", 2, false, nullptr,
         {"Home", "Mail", "Mail again", "File", "Flagged", "Anchor", "Page 2", "Mail with body"},
         {d[0], d[1], d[2], d[3], d[4], d[5], d[7], d[8]}},
        {"all URL destinations", 2, false, &urlsOnly,
         {"Home", "Mail", "Mail again", "File", "Flagged", "Mail with body"}, {d[0], d[1], d[2], d[3], d[4], d[8]}},
        {"web links by their URL", 3, false, nullptr,
         {"https://example.org", "mailto:bob@x.org?subject=a&body=b"}, {d[0], d[8]}},
        {"mail recipients, each once", 4, false, nullptr, {"ann@example.org"}, {d[1]}},
        {"files by their path", 5, false, nullptr, {"/tmp/a.pdf"}, {d[3]}},
        {"an unknown mode", 6, false, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each row, because the call adds to what the control already holds.
        ListControl control;
        UIDList out(db);
        utils->FillHyperlinkDestinationList(&control, db, &out, c.filter, c.mode, c.sort ? 1 : 0);
        EXPECT_EQ(control.strings, c.names);
        EXPECT_EQ(out.Items(), c.uids);
    }
    // A name the control holds already is not added again in the URL modes.
    ListControl prefilled;
    // This is the URL of d[0], so that destination is skipped in both lists. The control ends with
    // two strings while the UID list holds d[8] alone.
    prefilled.strings = {"https://example.org"};
    UIDList out(db);
    utils->FillHyperlinkDestinationList(&prefilled, db, &out, nullptr, 3, 0);
    EXPECT_EQ(prefilled.strings, (std::vector<std::string>{"https://example.org", "mailto:bob@x.org?subject=a&body=b"}));
    EXPECT_EQ(out.Items(), (std::vector<UID>{d[8]}));
    // Nothing without a control, a database or a list.
    ListControl untouched;
    // The UID list still holds d[8] from the call before. Its length of 1 at the end shows that a
    // call without a control or a database neither adds to the list nor empties it.
    utils->FillHyperlinkDestinationList(nullptr, db, &out, nullptr, 2, 0);
    utils->FillHyperlinkDestinationList(&untouched, nullptr, &out, nullptr, 2, 0);
    utils->FillHyperlinkDestinationList(&untouched, db, nullptr, nullptr, 2, 0);
    EXPECT_TRUE(untouched.strings.empty());
    EXPECT_EQ(out.Length(), 1);
}

// --- Multi-column frames -------------------------------------------------

class MultiColumnTest : public LayoutUIUtilsTest {
protected:
    // Puts three spreads 200 apart, each with a two-column frame of the same story, and adds a
    // frame of another story to the last spread. The areas shown by the tests pick spreads by
    // their vertical range: 0 to 300 takes in the first two.
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        f = MakeSpreads("Story", {{0, 0}, {0, 200}, {0, 400}});
        // Stays open until the end of SetUp, so the stories and frames are all added inside it.
        qvh::model::BuildingScope building(f.document);
        layer = InterfacePtr<ILayerList>(f.document, IID_ILAYERLIST)->GetNthLayerUID(0);
        story = qvh::model::AddStory(f.document, "text");
        other = qvh::model::AddStory(f.document, "other");
        // The story flows through a frame on each spread, in order.
        for (int i = 0; i < 3; ++i) multiColumns.push_back(AddTextFrame(i, story));
        strangerOnS2 = AddTextFrame(2, other);
        frames = InterfacePtr<IFrameList>(f.Ref(story), IID_IFRAMELIST);
    }
    // A text frame on spread i; answers its multi-column item.
    UID AddTextFrame(int i, UID flowing) {
        qvh::model::ItemSpec spec;
        spec.kind = "text";
        spec.bounds = {10, 10, 90, 90};
        spec.story = flowing;
        // Two columns give a frame two entries in the story's frame list, so three frames make six
        // entries and frame i starts at index 2 * i.
        spec.columns = 2;
        UID frame = qvh::model::AddItem(f.document, qvh::model::SpreadLayerFor(f.document, f.spreads[i], layer, false),
                                        spec);
        // The multi-column item is the frame's first child. The service deals in that item, not in
        // the frame, so this is the UID the tests compare.
        InterfacePtr<IHierarchy> hierarchy(f.Ref(frame), IID_IHIERARCHY);
        return hierarchy ? hierarchy->GetChildUID(0) : kInvalidUID;
    }
    SpreadFixture f;
    UID layer{0}, story{0}, other{0}, strangerOnS2{0};
    // In story order, so multiColumns[i] lies on spread i and has a higher frame index than those
    // before it.
    std::vector<UID> multiColumns;
    InterfacePtr<IFrameList> frames;
};

TEST_F(MultiColumnTest, TheVisibleFrameOfTheStoryWithTheHighestIndex) {
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->GetFrameCount(), 6);  // two columns per frame
    View view(f.document, f.spreads[0]);
    struct Case {
        const char* what;
        ZQRect area;
        int expected;  // index into multiColumns, -1 for none
        // The index of the chosen frame's first column in the story's list: 0, 2 and 4 for the
        // frames on S0, S1 and S2.
        int32 maxIndex;
    } cases[] = {
        {"S0 alone", {0, 0, 100, 100}, 0, 0},
        {"S0 and S1", {0, 0, 100, 300}, 1, 2},
        {"S1 and S2, with another story's frame", {0, 200, 100, 500}, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.ShowArea(c.area);
        UIDList found(f.db());
        // A value that no row expects, so an output the call left untouched would fail the check.
        int32 maxIndex = -7;
        const UID frame = utils->GetVisibleMultiColumnFrames(view.view(), frames.get(), &found, &maxIndex);
        EXPECT_EQ(frame, multiColumns[c.expected]);
        EXPECT_EQ(maxIndex, c.maxIndex);
        // The other story's frame is dropped from the list.
        EXPECT_FALSE(found.Contains(strangerOnS2));
        EXPECT_TRUE(found.Contains(frame));
    }
    // Without a frame list nothing is chosen, but the frames are collected.
    view.ShowArea({0, 400, 100, 500});
    UIDList found(f.db());
    // Starts at a plausible index to show that the call resets it to -1 when there is nothing to
    // choose from.
    int32 maxIndex = 3;
    EXPECT_EQ(utils->GetVisibleMultiColumnFrames(view.view(), nullptr, &found, &maxIndex), kInvalidUID);
    EXPECT_EQ(maxIndex, -1);
    // Without a frame list there is no story to compare with, so the other story's frame stays in
    // the list this time.
    EXPECT_EQ(found.Items(), (std::vector<UID>{multiColumns[2], strangerOnS2}));
}

// Two windows show different spreads of one document. With no view passed, the frames seen in both
// are collected and the one furthest along the story wins: S1's frame has index 2 and beats S0's
// with 0.
TEST_F(MultiColumnTest, WithoutAViewEveryWindowOfTheDocumentCompetes) {
    View top(f.document, f.spreads[0]), middle(f.document, f.spreads[1]);
    top.ShowArea({0, 0, 100, 100});
    middle.ShowArea({0, 200, 100, 300});
    Window w1(f.document), w2(f.document);
    w1.AddPane(kDocStatusPanelWidgetID, top.view());
    w2.AddPane(kDocStatusPanelWidgetID, middle.view());
    UIDList found(f.db());
    EXPECT_EQ(utils->GetLastVisibleMultiColumnFrameUID(nullptr, frames.get(), &found), multiColumns[1]);
    EXPECT_EQ(found.Items(), (std::vector<UID>{multiColumns[0], multiColumns[1]}));
    // The windows still show frames, but without a frame list none of them can be ranked.
    EXPECT_EQ(utils->GetLastVisibleMultiColumnFrameUID(nullptr, nullptr, &found), kInvalidUID);
    // With a view only that view counts.
    EXPECT_EQ(utils->GetLastVisibleMultiColumnFrameUID(top.view(), frames.get(), nullptr), multiColumns[0]);
    // Leaving out the view, the frame list or the output list is accepted without an assertion.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

} // namespace
} // namespace layout_ui_utils_test

namespace layout_ui_utils_test {
namespace {

// The text-frame utility replaced by one that answers what a test says for
// each spread, so that a frame without a hierarchy can be among them.
std::map<UID, std::vector<UID>>& FramesOnSpread() {
    // Static because the service reaches the scripted utility through the object model, so a test
    // has no instance to hand its data to. The keys are spread UIDs.
    static std::map<UID, std::vector<UID>> frames;
    return frames;
}

class ScriptedTextFrameUtils : public CZQUnknown<ITextFrameUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void AppendMultiColumnFrames(const UIDRef& spread, UIDList* frames) const override {
        // Looking up a spread that was not scripted creates an empty entry, so such a spread
        // contributes no frames.
        for (UID uid : FramesOnSpread()[spread.GetUID()]) frames->Append(uid);
    }
    bool16 HasTextAfterColumns(const UIDList&) const override { return 0; }
};

class BrokenFrameTest : public MultiColumnTest {
protected:
    // A member of the fixture, so the replacement is in place before SetUp runs and lasts until
    // after TearDown.
    qvh::test::ScopedImplementationOverride fTextFrames{kTextFrameUtilsImpl,
                                                        &CreateImplementation<ScriptedTextFrameUtils>,
                                                        &DestroyImplementation<ScriptedTextFrameUtils>};
    void TearDown() override {
        // The script and the logging switch are static state that outlives the fixture. Left as
        // they are, they would reach later tests.
        FramesOnSpread().clear();
        qvh::UsageLog::SetLoggingOn(false);
        MultiColumnTest::TearDown();
    }
};

TEST_F(BrokenFrameTest, AFrameWithoutAHierarchyIsDroppedAndLoggedWhileLoggingIsOn) {
    // The story object stands for a frame that lost its hierarchy.
    FramesOnSpread()[f.spreads[0]] = {multiColumns[0], story};
    // The broken object comes first on this spread and last on the other, so dropping it is tested
    // at both ends of a list.
    FramesOnSpread()[f.spreads[1]] = {story, multiColumns[1]};
    View view(f.document, f.spreads[0]);
    view.ShowArea({0, 0, 100, 300});
    // The text carries the class and the UID of the broken object as numbers, so both are taken
    // from the story that stands in for it.
    const std::string logged = "IHierarchy interface query failed for MultiColumnTextFrame - BossType: " +
                               std::to_string(kTextStoryBoss.Get()) + ", UID: " + std::to_string(story.Get());
    // The frame, the index and the list must be the same in both passes; logging may change
    // nothing but the events.
    for (bool loggingOn : {true, false}) {
        SCOPED_TRACE(loggingOn ? "logging on" : "logging off");
        qvh::UsageLog::SetLoggingOn(loggingOn);
        // The first pass leaves two events behind, which would fail the check for none in the
        // second.
        qvh::UsageLog::ClearEvents();
        UIDList found(f.db());
        int32 maxIndex = -1;
        EXPECT_EQ(utils->GetVisibleMultiColumnFrames(view.view(), frames.get(), &found, &maxIndex), multiColumns[1]);
        EXPECT_EQ(maxIndex, 2);
        // Spreads are asked from the last to the first.
        EXPECT_EQ(found.Items(), (std::vector<UID>{multiColumns[1], multiColumns[0]}));
        std::vector<qvh::UsageLogEvent> events = qvh::UsageLog::Events();
        if (loggingOn) {
            // The story was scripted on two spreads, and each time it is met gives an event of its
            // own.
            ASSERT_EQ(events.size(), 2u);
            for (const auto& e : events) {
                EXPECT_EQ(e.group, "CrashReporter");
                EXPECT_EQ(e.name, "QV-4259419");
                EXPECT_EQ(e.value, logged);
            }
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
}

} // namespace
} // namespace layout_ui_utils_test
