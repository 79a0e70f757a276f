// The layout selection's text frame options and text variable suites, called
// as the host calls them on the text frame options sample: which selected
// items count as text frames, what reading and applying options do, and what
// each text variable operation forwards with and without a selected item's
// document.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "../window/layout_open_window_test_support.h"
#include "cmd/undo_history.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_status.h"
#include "doc/documents.h"
#include "doc/note_options.h"
#include "doc/text_frame_options.h"
#include "doc/text_variables.h"
#include "om/object_model.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "sel/selection_ids.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

// Holds the sample document open with both suites taken from one layout selection, so Select
// changes what the suites see without fetching them again.
class TextSuitesTest : public open_window_test::OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the steps below would run on a half-built window.
        if (HasFatalFailure()) return;
        std::string error;
        document = qvh::OpenDocument((fs::path(QV_TEST_SAMPLES_DIR) / "text-frame-options.qvdoc.json").string(), &error);
        ASSERT_TRUE(document) << error;
        db = document->GetDataBase();
        target = InterfacePtr<ILayoutTarget>(CreateObject2<ILayoutTarget>(kConcreteLayoutSelectionBoss));
        options = InterfacePtr<ITextFrameOptionsSuite>(target.get(), IID_ITEXTFRAMEOPTIONSSUITE);
        variables = InterfacePtr<ITextVariableSuite>(target.get(), IID_ITEXTVARIABLESUITE);
        ASSERT_TRUE(options && variables);
        // Messages logged while opening are dropped, so a test that searches the log finds its own
        // calls' messages.
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        // The interfaces are let go before the documents close, and the base fixture is taken down
        // last, the reverse of SetUp.
        options.reset();
        variables.reset();
        target.reset();
        qvh::CloseAllDocuments();
        qvh::AssertionLog::Clear();
        OpenWindowTest::TearDown();
    }
    // Replaces the selection and keeps the order given, which GetColumnInfo's results depend on.
    // An empty list selects nothing, which leaves the variable suite without a document.
    void Select(std::initializer_list<uint32_t> uids) {
        UIDList items(db);
        for (uint32_t uid : uids) items.Append(UID{uid});
        target->SetItemList(items);
    }
    InterfacePtr<ITextFrameOptionsData> NewData() const {
        return InterfacePtr<ITextFrameOptionsData>(CreateObject2<ITextFrameOptionsData>(kTextFrameOptionsDataBoss));
    }
    // Answers -1 for an item without text frame options, a value that no column count in these
    // tests can be mistaken for.
    int32 ColumnsOf(uint32_t uid) const {
        InterfacePtr<ITextFrameOptions> frame(UIDRef(db, UID{uid}), IID_ITEXTFRAMEOPTIONS);
        return frame ? frame->GetColumnCount() : -1;
    }
    // The table is reached through item 300 and not through the selection, so it can still be read
    // when nothing is selected.
    InterfacePtr<ITextVariableTable> Table() const {
        return InterfacePtr<ITextVariableTable>(
            static_cast<ITextVariableTable*>(qvh::QueryPreferences(IID_ITEXTVARIABLETABLE, UIDRef(db, UID{300}))));
    }

    // Plain pointers into the open document: a test that closes and reopens it must set both
    // again, since Select, ColumnsOf and Table go through db.
    IDocument* document = nullptr;
    IDataBase* db = nullptr;
    InterfacePtr<ILayoutTarget> target;
    InterfacePtr<ITextFrameOptionsSuite> options;
    InterfacePtr<ITextVariableSuite> variables;
};

// Item 302 is no text frame, so alone it gives nothing to read or apply. In {301, 302, 300} it is
// passed over, and the counts come as 3 for 301 and then 2 for 300.
TEST_F(TextSuitesTest, OnlyTheSelectedTextFramesCountInSelectionOrder) {
    Select({302});
    EXPECT_FALSE(options->CanApplyTextFrameOptions());
    auto data = NewData();
    EXPECT_FALSE(options->ReadOptions(data.get()));
    Select({301, 302, 300});
    EXPECT_TRUE(options->CanApplyTextFrameOptions());
    std::vector<int32> counts;
    std::vector<ZQReal> gutters;
    options->GetColumnInfo(&counts, &gutters);
    EXPECT_EQ(counts, (std::vector<int32>{3, 2}));
    EXPECT_EQ(gutters, (std::vector<ZQReal>{12, 12}));
}

TEST_F(TextSuitesTest, FramesThatDifferReadAsMixedAndAChangeGoesToEveryFrameAsOneStep) {
    Select({300, 301, 302});
    auto data = NewData();
    ASSERT_TRUE(options->ReadOptions(data.get()));
    // The frames have 2 and 3 columns, so the count is mixed; both have a gutter of 12, so that
    // value is read but stays untouched until someone sets it.
    EXPECT_EQ(data->GetState(kColumnCountOption), kOptionMixed);
    EXPECT_EQ(data->GetState(kGutterOption), kOptionUntouched);
    EXPECT_EQ(data->GetValue(kGutterOption), 12);
    // Untouched and mixed options are not applied: nothing changes.
    EXPECT_EQ(options->ApplyOptions(data.get()), kSuccess);
    EXPECT_EQ(ColumnsOf(300), 2);
    EXPECT_EQ(ColumnsOf(301), 3);
    EXPECT_FALSE(qvh::UndoHistory(db).CanUndo());

    // Setting a value is what makes an option count as changed: the same data object that applied
    // nothing above now alters both frames.
    data->SetValue(kColumnCountOption, 4);
    data->SetValue(kGutterOption, 6);
    EXPECT_EQ(options->ApplyOptions(data.get()), kSuccess);
    EXPECT_EQ(ColumnsOf(300), 4);
    EXPECT_EQ(ColumnsOf(301), 4);
    // Looks past the stored options to the frame's first child, which carries the columns
    // themselves, to see that the change reached the layout.
    InterfacePtr<IMultiColumnTextFrame> columns(UIDRef(db, InterfacePtr<IHierarchy>(UIDRef(db, UID{300}), IID_IHIERARCHY)->GetChildUID(0)),
                                                IID_IMULTICOLUMNTEXTFRAME);
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->GetColumnList().Length(), 4);
    EXPECT_EQ(columns->GetGutter(), 6);
    // Both options through the one column operation: one step.
    EXPECT_EQ(qvh::UndoHistory(db).StepNames(), (std::vector<std::string>{"Text Frame Options"}));
    // One undo must give the two frames back their differing counts, 2 and 3, not one shared
    // value.
    qvh::UndoHistory(db).Undo();
    EXPECT_EQ(ColumnsOf(300), 2);
    EXPECT_EQ(ColumnsOf(301), 3);
}

TEST_F(TextSuitesTest, AColumnCountOutOfRangeIsRefusedAndChangesNothing) {
    Select({300});
    auto data = NewData();
    ASSERT_TRUE(options->ReadOptions(data.get()));
    data->SetValue(kColumnCountOption, 0);
    EXPECT_NE(options->ApplyOptions(data.get()), kSuccess);
    // Puts the global error code back, so whatever the refusal left there does not carry over into
    // later commands.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(ColumnsOf(300), 2);
}

// The rows share one table, so their order matters. "Running" is made at index 0, read, then
// renamed to "Title" and given its text; "new" adds "Chapter" behind it and "delete" removes index
// 1, which leaves the single variable checked after the rows.
TEST_F(TextSuitesTest, EachTextVariableOperationForwardsWithTheDocumentsTableAndFailsWithoutOne) {
    struct Case {
        const char* name;
        std::function<int32(ITextVariableSuite*)> call;
        int32 withTable;     // what it answers with a selected item (after "Running" is made)
        bool looksForTable;  // whether it reports the missing table
    };
    const std::string chapter = "Chapter", title = "Title", text = "Gardens";
    std::string name;
    int32 index = -1;
    const Case cases[] = {
        {"update", [](ITextVariableSuite* s) { return s->UpdateInstances(); }, 0, true},
        {"name", [&](ITextVariableSuite* s) { return s->GetVariableName(0, &name); }, 0, true},
        {"rename", [&](ITextVariableSuite* s) { return s->RenameVariable(0, &title); }, 0, true},
        {"text", [&](ITextVariableSuite* s) { return s->SetVariableText(0, &text, 1, 0); }, 0, true},
        {"instances", [](ITextVariableSuite* s) { return s->CountInstances(0); }, 0, true},
        {"new", [&](ITextVariableSuite* s) { return s->NewVariable(&chapter, 0, &text, -1, &index); }, 0, true},
        {"delete", [](ITextVariableSuite* s) { return s->DeleteVariable(1); }, 0, true},
        {"check a name", [&](ITextVariableSuite* s) { return s->CheckVariableName(&chapter, 0); }, 0, false},
    };
    // The pass with a selection comes first and leaves "Title" in the table, so the pass without
    // one has a count and a name that a stray change would disturb.
    for (bool selected : {true, false}) {
        Select({});
        if (selected) {
            Select({300});
            const std::string running = "Running";
            ASSERT_EQ(variables->NewVariable(&running, 0, &text, -1, &index), 0);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (selected ? " with a table" : " without one"));
            // Cleared per row, so the search for "varTable" below judges this call alone.
            qvh::AssertionLog::Clear();
            const int32 before = Table()->GetCount();
            const std::string first = before > 0 ? Table()->GetName(0) : std::string();
            const int32 answer = c.call(variables.get());
            if (selected || !c.looksForTable) {
                EXPECT_EQ(answer, c.withTable);
            } else {
                EXPECT_EQ(answer, 1);  // failure: no table
                // Nothing reached the table.
                EXPECT_EQ(Table()->GetCount(), before);
                EXPECT_EQ(before > 0 ? Table()->GetName(0) : std::string(), first);
            }
            const bool reported = qvh::test::AssertionTexts().find("varTable") != std::string::npos;
            EXPECT_EQ(reported, !selected && c.looksForTable) << qvh::test::AssertionTexts();
        }
        if (selected) {
            // The name was read before the rename row ran, hence the old one here and the new one
            // in the table.
            EXPECT_EQ(name, "Running");
            ASSERT_EQ(Table()->GetCount(), 1);
            EXPECT_EQ(Table()->GetName(0), "Title");
            EXPECT_EQ(Table()->GetText(0), "Gardens");
        }
    }
    qvh::AssertionLog::Clear();
}

TEST_F(TextSuitesTest, TheDocumentFileKeepsItsVariables) {
    Select({300});
    const std::string chapter = "Chapter", text = "Gardens";
    int32 index = -1;
    ASSERT_EQ(variables->NewVariable(&chapter, 0, &text, -1, &index), 0);
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    const fs::path saved = fs::temp_directory_path() / ("text-variables-" + std::to_string(::getpid()) + ".qvdoc.json");
    std::string error;
    ASSERT_TRUE(qvh::SaveDocument(document, saved.string(), &error)) << error;
    // Closed before reopening, so the variables checked below come from the file and not from the
    // document still in memory.
    qvh::CloseAllDocuments();
    document = qvh::OpenDocument(saved.string(), &error);
    // Removed before the result is asserted, so a failed open leaves no file behind.
    fs::remove(saved);
    ASSERT_TRUE(document) << error;
    db = document->GetDataBase();
    ASSERT_EQ(Table()->GetCount(), 1);
    EXPECT_EQ(Table()->GetName(0), "Chapter");
    EXPECT_EQ(Table()->GetText(0), "Gardens");
}

// The missing "varTable" message with nothing selected shows that the refusal comes before any
// search for the table.
TEST_F(TextSuitesTest, InsertingAVariableIsReportedAndRefusedWhateverIsSelected) {
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        Select({});
        if (selected) Select({300});
        qvh::AssertionLog::Clear();
        EXPECT_NE(variables->InsertVariable(0, 0), 0);
        EXPECT_NE(qvh::test::AssertionTexts().find("InsertVariable called on LayoutCSB"), std::string::npos);
        EXPECT_EQ(qvh::test::AssertionTexts().find("varTable"), std::string::npos);
    }
    qvh::AssertionLog::Clear();
}

TEST_F(TextSuitesTest, VariablesCanChangeUnlessTheDocumentIsReadOnly) {
    Select({300});
    EXPECT_TRUE(variables->CanEditVariables());
    InterfacePtr<IDocumentStatus> status(document, IID_IDOCUMENTSTATUS);
    ASSERT_TRUE(status);
    status->SetReadOnly(1);
    EXPECT_FALSE(variables->CanEditVariables());
    // Lifted before the selection is emptied, so the next refusal can only come from the missing
    // document, which is also reported in the log.
    status->SetReadOnly(0);
    Select({});
    EXPECT_FALSE(variables->CanEditVariables());
    EXPECT_NE(qvh::test::AssertionTexts().find("document"), std::string::npos);
    qvh::AssertionLog::Clear();
}

} // namespace
