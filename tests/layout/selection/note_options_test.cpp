// Footnote and endnote options of the layout selection: each accessor goes
// to the options utility with the preferences of the first selected item's
// document, its arguments unchanged; with nothing selected nothing is read
// from or written to any document.
#include "editing_fixture.h"

#include "doc/note_options.h"
#include "testkit/host_hooks.h"

namespace {

using namespace editing_fixture;

class NoteOptionsTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        if (HasFatalFailure()) return;
        footnotes.reset(static_cast<IFootnoteOptionsSuite*>(csb->QueryInterface(IID_IFOOTNOTEOPTIONSSUITE)));
        endnotes.reset(static_cast<IEndnoteOptionsSuite*>(csb->QueryInterface(IID_IENDNOTEOPTIONSSUITE)));
        ASSERT_TRUE(footnotes && endnotes);
    }
    void TearDown() override {
        footnotes.reset();
        endnotes.reset();
        EditingTest::TearDown();
    }
    // The document's own preferences, read past the suites.
    std::map<NoteOptionKey, NoteOptionValue> Stored(ZQIID prefs) const {
        InterfacePtr<INoteOptionsPrefs> own(
            static_cast<INoteOptionsPrefs*>(qvh::QueryPreferences(prefs, UIDRef(db, kBlue))));
        return own ? own->All() : std::map<NoteOptionKey, NoteOptionValue>{};
    }
    InterfacePtr<IFootnoteOptionsSuite> footnotes;
    InterfacePtr<IEndnoteOptionsSuite> endnotes;
};

TEST_F(NoteOptionsTest, EachAccessorReachesItsUtilityCounterpartWithTheDocumentsPreferences) {
    Select({kBlue, kSecondSpreadRect});
    EXPECT_TRUE(footnotes->CanChangeOptions());
    EXPECT_TRUE(endnotes->CanChangeOptions());
    footnotes->SetNumberingStyle(7);
    footnotes->SetSpaceBefore(2.5);
    footnotes->SetAllowSplitting(1);
    footnotes->SetReferenceCharacterStyle(uint32{42});
    footnotes->SetPrefix(uint64_t{1} << 40);
    endnotes->SetTitle(u"Notes");
    endnotes->SetPrefix(uint64_t{99});
    EXPECT_EQ(footnotes->GetNumberingStyle(), 7);
    EXPECT_EQ(footnotes->GetSpaceBefore(), 2.5);
    EXPECT_EQ(footnotes->GetAllowSplitting(), 1);
    EXPECT_EQ(footnotes->GetReferenceCharacterStyle(), 42u);
    EXPECT_EQ(footnotes->GetPrefix(), uint64_t{1} << 40);
    EXPECT_EQ(endnotes->GetTitle(), u"Notes");
    EXPECT_EQ(endnotes->GetPrefix(), 99u);
    // The suite's SetOptionN wrote the option the utility's GetOption(N - 2) reads.
    const auto stored = Stored(IID_IFOOTNOTEOPTIONSPREFS);
    EXPECT_EQ(stored.at({3, 0}), NoteOptionValue(int64_t{7}));
    EXPECT_EQ(stored.at({23, 0}), NoteOptionValue(2.5));
    EXPECT_EQ(Stored(IID_IENDNOTEOPTIONSPREFS).at({3, 0}), NoteOptionValue(std::u16string(u"Notes")));
    // Any item of the document answers the same.
    Select({kGroup});
    EXPECT_EQ(footnotes->GetNumberingStyle(), 7);
    // Each set is one undo step.
    EXPECT_EQ(History().StepNames().back(), "Note Options");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(endnotes->GetPrefix(), 0u);
    EXPECT_EQ(endnotes->GetTitle(), u"Notes");
}

TEST_F(NoteOptionsTest, SelectorsComeFirstAndTheLastSettersHaveNoGetter) {
    Select({kBlue});
    footnotes->SetRuleWeight(2, 1.25);
    footnotes->SetRuleWeight(3, 4.5);
    footnotes->SetRuleOn(2, 1);
    EXPECT_EQ(footnotes->GetRuleWeight(2), 1.25);
    EXPECT_EQ(footnotes->GetRuleWeight(3), 4.5);
    EXPECT_EQ(footnotes->GetRuleOn(2), 1);
    EXPECT_EQ(footnotes->GetRuleOn(3), 0);
    footnotes->SetNumberingRange(5, 6, 7);
    endnotes->SetStory(8);
    const auto stored = Stored(IID_IFOOTNOTEOPTIONSPREFS);
    EXPECT_EQ(stored.at({39, 2}), NoteOptionValue(1.25));
    EXPECT_EQ(stored.at({39, 3}), NoteOptionValue(4.5));
    EXPECT_EQ(stored.at({61, 0}), NoteOptionValue(int64_t{5}));
    EXPECT_EQ(stored.at({61, 2}), NoteOptionValue(int64_t{7}));
    EXPECT_EQ(Stored(IID_IENDNOTEOPTIONSPREFS).at({31, 0}), NoteOptionValue(int64_t{8}));
}

TEST_F(NoteOptionsTest, WithNothingSelectedNothingIsReadOrWritten) {
    Select({kBlue});
    footnotes->SetNumberingStyle(3);
    Select({});
    const size_t steps = History().StepNames().size();
    EXPECT_FALSE(footnotes->CanChangeOptions());
    EXPECT_GE(qvh::AssertionLog::Count("document"), 1);
    EXPECT_EQ(footnotes->GetNumberingStyle(), 0);
    footnotes->SetNumberingStyle(9);
    endnotes->SetTitle(u"x");
    EXPECT_EQ(History().StepNames().size(), steps);
    Select({kBlue});
    EXPECT_EQ(footnotes->GetNumberingStyle(), 3);
}

// Asked through a selection extension for another selection's suite:
// records what it was asked and answers `answer` (nil: it has none).
class SuiteRequest : public CZQUnknown<ISelectionSuiteRequest>, public qvh::HostAllocated {
public:
    explicit SuiteRequest(IZQUnknown* answer) : CZQUnknown(nullptr), fAnswer(answer) {}
    IZQUnknown* QuerySuite(ZQIID& iid, int32 flag, void* data) override {
        asked.push_back({iid.Get(), flag, data});
        if (fAnswer) fAnswer->AddRef();
        return fAnswer;
    }
    struct Asked {
        uint32_t iid;
        int32 flag;
        void* data;
        bool operator==(const Asked&) const = default;
    };
    std::vector<Asked> asked;

private:
    IZQUnknown* fAnswer;
};

// Each options suite has its selection extension on the layout selection,
// under the extension ID of its own: the selection tells it of every change
// (the broadcast's data with it), and it reports a notification without data
// and a suite asked through it that is not there, naming its suite.
TEST_F(NoteOptionsTest, TheirSelectionExtensionsFollowTheSelectionAndReportWhatIsMissing) {
    struct Family {
        const char* name;
        ZQIID extensionIID, suiteIID;
        IZQUnknown* suite;
    } families[] = {
        {"FootnoteOptionsLayoutCSB", IID_IFOOTNOTEOPTIONSSUITEEXTENSION, IID_IFOOTNOTEOPTIONSSUITE, footnotes.get()},
        {"EndnoteOptionsLayoutCSB", IID_IENDNOTEOPTIONSSUITEEXTENSION, IID_IENDNOTEOPTIONSSUITE, endnotes.get()},
    };
    qvh::AssertionLog::Clear();
    // The selection's own notifications leave nothing to report.
    Select({kBlue});
    Select({kGroup, kSecondSpreadRect});
    Select({});
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        InterfacePtr<ISelectionExtension> extension(static_cast<ISelectionExtension*>(csb->QueryInterface(f.extensionIID)));
        ASSERT_TRUE(extension);
        qvh::AssertionLog::Clear();
        SelectionChangedData data;
        extension->SelectionAttributeChanged(&data);
        EXPECT_EQ(extension->SelectionChanged(), 0);
        extension->SelectionIdle();
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
        extension->SelectionAttributeChanged(nullptr);
        EXPECT_EQ(qvh::test::AssertionTexts(),
                  std::string(f.name) + "::SelectionAttributeChanged. broadcastData is nil\n");

        // Asked through for the suite: the suite's ID, 1 and the fourth
        // argument go to what answers it.
        int fourth = 0;
        for (IZQUnknown* answer : {f.suite, static_cast<IZQUnknown*>(nullptr)}) {
            qvh::AssertionLog::Clear();
            SuiteRequest request(answer);
            extension->HandleIntegratorSuiteMessage(nullptr, nullptr, nullptr, &fourth, nullptr, nullptr, &request);
            EXPECT_EQ(request.asked, (std::vector<SuiteRequest::Asked>{{f.suiteIID.Get(), 1, &fourth}}));
            EXPECT_EQ(qvh::AssertionLog::Count("nil suite in selection extention template."), answer ? 0 : 1);
        }
        extension->HandleIntegratorSuiteMessage(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(qvh::AssertionLog::Count("nil suite in selection extention template."), 2);
    }
}

} // namespace
