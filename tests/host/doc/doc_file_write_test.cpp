// Writing document files: round trips, deterministic output, atomic saves,
// and the data of plug-in implementations in "extensions".
#include <algorithm>
#include <cerrno>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../cmd/cmd_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// Round-trips documents through OpenDocument, DocumentToJSON and SaveDocument, and compares the
// resulting text rather than single fields. Saving also moves the document to the new path, so
// JSON taken before and after a save can differ in its link lines. Files are written into fFolder,
// which the failure cases also count to find leftovers. ExtensionsTest adds a plug-in
// implementation on top of this fixture: it has to be registered before a file is opened, and
// forgotten only once the documents are closed.
class DocumentWriteTest : public CmdTest {
protected:
    // Returns the path even when saving fails. The failure is recorded with the save's own error
    // text and the test goes on, because an ASSERT cannot be used in a function that returns a
    // value.
    std::string Save(IDocument* doc, const std::string& name) {
        std::string path = (fFolder / name).string(), error;
        EXPECT_TRUE(qvh::SaveDocument(doc, path, &error)) << error;
        return path;
    }
};

TEST_F(DocumentWriteTest, ReadWriteReadGivesTheSameFile) {
    // The two fixtures are listed by name, and every sample document found in the samples folder
    // joins them, so a new sample is covered without a change here.
    std::vector<std::string> files = {Fixture("small.qvdoc.json"), Fixture("minimal.qvdoc.json")};
    for (auto& entry : std::filesystem::directory_iterator(SamplesDir()))
        if (entry.path().string().ends_with(".qvdoc.json")) files.push_back(entry.path().string());
    // With two fixtures always in the list, this demands at least two samples. Without it, a
    // samples folder holding no documents would go unnoticed.
    ASSERT_GE(files.size(), 4u);
    for (auto& file : files) {
        SCOPED_TRACE(file);
        std::string error;
        IDocument* first = qvh::OpenDocument(file, &error);
        ASSERT_TRUE(first) << error;
        // Taken before the save, while links are still written from the original folder. The text
        // in `written` is taken after it, once the document has moved, and is what the saved file
        // must equal.
        const std::string before = qvh::DocumentToJSON(first);
        std::string saved = Save(first, "copy.qvdoc.json");
        std::string written = qvh::DocumentToJSON(first);
        EXPECT_EQ(ReadText(saved), written);
        // Saved into another folder, only the lines of picture links change
        // (the pictures, their pixel data files, the pills' icons).
        std::istringstream was(before), is(written);
        std::string a, b;
        // The loop ends with the shorter text, so surplus lines at the end of either one are not
        // seen here. The comparison of newline counts after it catches those.
        while (std::getline(was, a) && std::getline(is, b))
            if (a != b)
                EXPECT_TRUE(a.find("\"image\": ") != std::string::npos || a.find("\"icon\": ") != std::string::npos ||
                            a.find("\"file\": ") != std::string::npos)
                    << a;
        EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), std::count(written.begin(), written.end(), '\n'));
        IDocument* second = qvh::OpenDocument(saved, &error);
        ASSERT_TRUE(second) << error;
        EXPECT_EQ(qvh::DocumentToJSON(second), written);
        // Every round saves to the same copy.qvdoc.json, so both documents are closed before the
        // next round writes and opens that path again.
        qvh::CloseAllDocuments();
    }
}

// A spread shown turned is saved with its turns and opens turned, its items
// where they were on the pasteboard.
TEST_F(DocumentWriteTest, ATurnedSpreadIsSavedTurnedAndOpensAsItWasSaved) {
    std::string error;
    IDocument* doc = qvh::OpenDocument(Fixture("small.qvdoc.json"), &error);
    ASSERT_TRUE(doc) << error;
    IDataBase* db = doc->GetDataBase();
    InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
    ASSERT_GE(spreads->GetSpreadCount(), 2);
    const UID first = spreads->GetNthSpreadUID(0), second = spreads->GetNthSpreadUID(1);
    const UID page = InterfacePtr<ISpread>(spreads->QueryNthSpread(0))->GetNthPageUID(0);
    auto command = MakeCommand(kTransformPageItemsCmdBoss);
    // The command gets the spread itself as its item, not the items on it, so the whole spread
    // turns.
    command->SetItemList(UIDList(db, first));
    // The matrix is a single quarter turn with no offset. The file records it as quarterTurns 3,
    // since one quarter turn one way is the same as three the other way.
    InterfacePtr<ITransformCmdData>(command.get(), IID_ITRANSFORMCMDDATA)
        ->Set(Transform::PasteboardCoordinates(), {Transform::InnerCoordinates(), {0, 0}}, {{0, 1, -1, 0, 0, 0}}, 2);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess) << ErrorUtils::ZQGetErrorString();
    // Takes the database as a parameter so that one UID can be measured in the original and in the
    // reopened document. This works because UIDs are kept by the file.
    auto pasteboard = [](IDataBase* in, UID uid) {
        InterfacePtr<ITransform> transform(static_cast<ITransform*>(in->Instantiate(uid, IID_ITRANSFORM)));
        return transform->GetInnerToPasteboardMatrix();
    };
    // Measured after the turn, so the reopened document is held to the turned layout and not to
    // that of the fixture. The second spread is included because turning the first may move what
    // follows it.
    const ZQMatrix pageBefore = pasteboard(db, page), secondBefore = pasteboard(db, second);
    const std::string written = qvh::DocumentToJSON(doc);
    EXPECT_NE(written.find("\"quarterTurns\": 3"), std::string::npos) << written;
    IDocument* reopened = qvh::OpenDocument(Save(doc, "turned.qvdoc.json"), &error);
    ASSERT_TRUE(reopened) << error;
    IDataBase* again = reopened->GetDataBase();
    InterfacePtr<ISpreadViewRotation> rotation(
        static_cast<ISpreadViewRotation*>(again->Instantiate(first, IID_ISPREADVIEWROTATION)));
    ASSERT_TRUE(rotation);
    EXPECT_EQ(rotation->GetQuarterTurns(), 3);
    EXPECT_EQ(pasteboard(again, page), pageBefore) << "the turned spread's pages lie where they were saved";
    EXPECT_EQ(pasteboard(again, second), secondBefore) << "and the spreads after it too";
    // As saved (its picture now named from the new folder).
    EXPECT_EQ(qvh::DocumentToJSON(reopened), qvh::DocumentToJSON(doc));
    qvh::CloseAllDocuments();
}

// The spreads' pasteboard is a setting of the document: a file that does
// not give it opens with the default margins (and is written without it, as
// before), margins that were set are saved and open again as they were, and
// each spread's pasteboard is its pages grown by them.
TEST_F(DocumentWriteTest, ThePasteboardMarginsAreKeptAndAFileWithoutThemHasTheDefault) {
    std::string error;
    IDocument* doc = qvh::OpenDocument(Fixture("small.qvdoc.json"), &error);
    ASSERT_TRUE(doc) << error;
    // Guards the premise of the test: if the fixture gave its own margins, the check for the
    // defaults below would prove nothing.
    ASSERT_EQ(ReadText(Fixture("small.qvdoc.json")).find("\"pasteboard\""), std::string::npos);
    InterfacePtr<IPasteboardPrefs> prefs(doc->GetDocWorkSpace(), IID_IPASTEBOARDPREFS);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetMargins(), kDefaultPasteboardMargins);
    InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
    const UIDRef spread(doc->GetDataBase(), spreads->GetNthSpreadUID(0));
    InterfacePtr<IGeometry> geometry(spread, IID_IGEOMETRY);
    const ZQRect pages = geometry->GetPathBoundingBox();
    ASSERT_FALSE(pages.IsEmpty());
    // A negative inset grows the rectangle, here by 500 on each side, which is the size of the
    // default margins.
    EXPECT_EQ(SpreadPasteboardBounds(spread), pages.Inset(-500, -500));
    nlohmann::json written = nlohmann::json::parse(qvh::DocumentToJSON(doc));
    // Default margins leave no entry behind, so the preferences are written as an empty object.
    EXPECT_EQ(written["workspace"]["preferences"], nlohmann::json::object());

    // `set` is what is asked for and `kept` is what the preferences hold afterwards. Each
    // coordinate is limited on its own: {-5, 1e9} becomes {0, kMaxPasteboardMargin}. Zero is a
    // valid margin and must not be taken for "not set".
    struct Case {
        ZQPoint set, kept;
    } cases[] = {{{144, 36}, {144, 36}}, {{0, 0}, {0, 0}}, {{-5, 1e9}, {0, kMaxPasteboardMargin}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.x);
        {
            // The margins are set directly, without a command, so the write is wrapped in a
            // building scope. The inner block ends that scope before anything is checked or saved.
            qvh::model::BuildingScope building(doc);
            prefs->SetMargins(c.set);
        }
        EXPECT_EQ(prefs->GetMargins(), c.kept);
        EXPECT_EQ(SpreadPasteboardBounds(spread), pages.Inset(-c.kept.x, -c.kept.y));
        const std::string saved = Save(doc, "margins.qvdoc.json");
        written = nlohmann::json::parse(ReadText(saved));
        // The limited values are what reach the file, and {0, 0} is written out as [0, 0] because
        // it differs from the default.
        EXPECT_EQ(written["workspace"]["preferences"]["pasteboard"], nlohmann::json::array({c.kept.x, c.kept.y}));
        IDocument* reopened = qvh::OpenDocument(saved, &error);
        ASSERT_TRUE(reopened) << error;
        InterfacePtr<IPasteboardPrefs> again(reopened->GetDocWorkSpace(), IID_IPASTEBOARDPREFS);
        EXPECT_EQ(again->GetMargins(), c.kept);
        EXPECT_EQ(qvh::DocumentToJSON(reopened), ReadText(saved));
        // Only the reopened copy is closed. The document being edited stays open for the next
        // case, which saves over the same file.
        qvh::CloseDocument(reopened);
    }
    // Out-of-range margins are limited quietly, without an assertion.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    qvh::CloseAllDocuments();
}

TEST_F(DocumentWriteTest, TheOutputIsTheSameEveryTime) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    std::string once = ReadText(Save(doc, "a.qvdoc.json"));
    // The second save goes to another file name, so equal text also shows that neither the name of
    // the file nor the earlier save leaves a trace in the output.
    std::string twice = ReadText(Save(doc, "b.qvdoc.json"));
    EXPECT_EQ(once, twice);
    // Key order, integral numbers and one-line arrays.
    EXPECT_EQ(once.rfind("{\n  \"format\": \"quorvane-document\",\n  \"version\": 1,\n  \"name\": \"Small\",\n", 0), 0u);
    EXPECT_NE(once.find("\"bounds\": [36, 36, 300, 200]"), std::string::npos);
}

TEST_F(DocumentWriteTest, ASavedDocumentLivesAtItsNewPlace) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    std::string path = Save(doc, "elsewhere.qvdoc.json");
    // The document holds its path in normalized form, so the expected path is normalized too
    // before the two are compared.
    EXPECT_EQ(doc->GetFilePath(), std::filesystem::path(path).lexically_normal().string());
}

TEST_F(DocumentWriteTest, AFailedSaveLeavesTheOldFileAsItWasAndNamesTheSystemError) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    std::string path = (fFolder / "kept.qvdoc.json").string();
    // A file must already stand at the target, both to show that its text survives and because it
    // is the one entry the folder is expected to hold.
    WriteText(path, "the old file\n");
    // One case for each step of an atomic save, in the order the steps run: create, write, sync,
    // rename. The expected text joins the name of the step with the system's message for the
    // errno, worded as on Linux.
    struct Case {
        qvh::test::SaveStep step;
        int error;
        const char* text;
    } cases[] = {
        {qvh::test::SaveStep::kCreate, EACCES, "creating the temporary file: Permission denied"},
        {qvh::test::SaveStep::kWrite, ENOSPC, "writing: No space left on device"},
        {qvh::test::SaveStep::kSync, EIO, "flushing to the disk: Input/output error"},
        {qvh::test::SaveStep::kRename, EXDEV, "replacing the old file: Invalid cross-device link"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The fault lasts for one round of the loop and is lifted at the end of the scope, so the
        // next case starts without it.
        qvh::test::ScopedSaveFault fault(c.step, c.error);
        std::string error;
        EXPECT_FALSE(qvh::SaveDocument(doc, path, &error));
        EXPECT_EQ(error, "cannot save " + path + ": " + c.text);
        EXPECT_EQ(ReadText(path), "the old file\n");
        // Counts every entry in the folder. The result 1 is kept.qvdoc.json itself, so a temporary
        // file under any name would make it 2.
        size_t files = std::distance(std::filesystem::directory_iterator(fFolder), std::filesystem::directory_iterator{});
        EXPECT_EQ(files, 1u) << "no temporary file is left behind";
    }
    EXPECT_EQ(doc->GetFilePath(), Fixture("small.qvdoc.json")) << "a failed save does not move the document";
    // A real failure: the folder does not exist.
    std::string error;
    // No fault is set at this point, so the error comes from the file system. It is reported for
    // the step of opening the folder, which none of the cases above reach.
    EXPECT_FALSE(qvh::SaveDocument(doc, (fFolder / "missing" / "x.qvdoc.json").string(), &error));
    EXPECT_NE(error.find("opening its folder " + (fFolder / "missing").string() + ": No such file or directory"),
              std::string::npos)
        << error;
}

// A plug-in implementation on pages, streamed into the file's "extensions".
constexpr ZQIID IID_IPAGENOTE{0xF0A301};
// Extension keys in a file are implementation IDs in decimal: 0xF0A301 appears there as 15770369.
constexpr ImplementationID kPageNoteImpl{0xF0A301};
constexpr ImplementationID kUnloadedImpl{0xF0A3FF};

class IPageNote : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGENOTE;
    virtual std::string Note() const = 0;
    virtual int32_t Count() const = 0;
};

// Holds the two values that the tests compare with the file. They have no setters and change only
// through ReadWrite, when a document is read.
class PageNote : public CPersistent<IPageNote>, public qvh::HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string Note() const override { return fNote; }
    int32_t Count() const override { return fCount; }
    // One function serves both reading and writing, as the stream decides the direction of each
    // Xfer call. The order of the calls is the order of the array in the file, so ["keep this", 3]
    // is the string and then the count. Swapping the calls would change the format.
    static void ReadWrite(IZQUnknown* object, IZQStream* s, ImplementationID) {
        auto* note = static_cast<PageNote*>(object);
        s->XferString(note->fNote);
        s->XferInt32(note->fCount);
    }
    std::string fNote;
    int32_t fCount = 0;
};

class ExtensionsTest : public DocumentWriteTest {
protected:
    void SetUp() override {
        DocumentWriteTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        // The creating and the deleting function belong together: what one makes with new as a
        // PageNote, the other deletes as a PageNote.
        om->RegisterImplementation(
            PluginID{0xF0A301}, kPageNoteImpl, [](IZQUnknown* boss) -> IZQUnknown* { return new PageNote(boss); },
            [](IZQUnknown* object) { delete static_cast<PageNote*>(object); }, [] { return sizeof(PageNote); },
            &PageNote::ReadWrite, nullptr, nullptr);
        // Registering only makes the implementation known. This step puts it on the page boss
        // under IID_IPAGENOTE, and it has to happen before a test opens a document.
        ASSERT_TRUE(fBosses.Merge("page-notes", {}, {{kPageBoss, {{IID_IPAGENOTE, kPageNoteImpl}}}}));
    }
    void TearDown() override {
        // Documents go first, because their pages may hold PageNote objects that still need the
        // registered functions to be deleted.
        qvh::CloseAllDocuments();
        qvh::ForgetPluginRegistrations(PluginID{0xF0A301});
        DocumentWriteTest::TearDown();
    }
    // Builds a minimal document with one layer, one spread and one page, UID 21. The argument is
    // pasted in unquoted as the page's "extensions", so it must itself be the text of a JSON
    // value.
    std::string File(const std::string& extensions) {
        return R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
                   "spreads": [{"uid": 20, "pages": [{"uid": 21, "extensions": )" + extensions + "}]}]}";
    }
};

TEST_F(ExtensionsTest, APlugInsDataIsReadIntoItsImplementationAndWrittenBack) {
    auto path = fFolder / "notes.qvdoc.json";
    WriteText(path, File(R"({"15770369": ["keep this", 3]})"));
    std::string error;
    IDocument* doc = qvh::OpenDocument(path.string(), &error);
    ASSERT_TRUE(doc) << error;
    InterfacePtr<IPageNote> note(UIDRef(doc->GetDataBase(), UID{21}), IID_IPAGENOTE);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Note(), "keep this");
    EXPECT_EQ(note->Count(), 3);
    EXPECT_FALSE(doc->HasMissingPlugIns());
    // The expected text includes the line break and the indentation: the key sits on its own line
    // while its array stays on one line.
    EXPECT_NE(qvh::DocumentToJSON(doc).find("\"extensions\": {\n            \"15770369\": [\"keep this\", 3]"),
              std::string::npos)
        << qvh::DocumentToJSON(doc);
}

TEST_F(ExtensionsTest, TheDataOfAPlugInThatIsNotLoadedIsKeptAsItIs) {
    auto path = fFolder / "unloaded.qvdoc.json";
    // 15770623 is 0xF0A3FF, an ID the fixture does not register. The tokens mix whole numbers,
    // booleans, strings and fractions, and each must come back in the same form although nothing
    // has interpreted it.
    WriteText(path, File(R"({"15770623": [1, true, "x", 2.5]})"));
    std::string error;
    IDocument* doc = qvh::OpenDocument(path.string(), &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_TRUE(doc->HasMissingPlugIns());
    EXPECT_NE(qvh::DocumentToJSON(doc).find("\"15770623\": [1, true, \"x\", 2.5]"), std::string::npos);
}

TEST_F(ExtensionsTest, DataThatDoesNotMatchItsImplementationIsAnError) {
    // `pointer` is the JSON path the error must name and `sentence` a part of its text. With [3,
    // "swapped"] the string is read first and meets the 3, so the path ends in /0. With ["a", 1,
    // 2] both reads succeed and one token is left over, so the path names the whole array.
    struct Case {
        const char* extensions;
        const char* pointer;
        const char* sentence;
    } cases[] = {
        {R"({"15770369": [3, "swapped"]})", "/spreads/0/pages/0/extensions/15770369/0",
         "the data does not match what implementation 15770369 reads"},
        {R"({"15770369": ["a", 1, 2]})", "/spreads/0/pages/0/extensions/15770369",
         "implementation 15770369 left 1 of its tokens unread"},
        {R"({"page": []})", "/spreads/0/pages/0/extensions/page", "keyed by an implementation ID"},
        {R"({"15732800": []})", "/spreads/0/pages/0/extensions/15732800", "is the host's own"},
        {R"({"15770369": [{"nested": 1}]})", "/spreads/0/pages/0/extensions/15770369/0",
         "expected a number, true, false or a string, got object"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.extensions);
        auto path = fFolder / "bad.qvdoc.json";
        WriteText(path, File(c.extensions));
        std::string error;
        EXPECT_EQ(qvh::OpenDocument(path.string(), &error), nullptr);
        // The path is searched for with ": " on both sides, so it has to match in full:
        // .../15770369 is not found in an error that names .../15770369/0.
        EXPECT_NE(error.find(std::string(": ") + c.pointer + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.sentence), std::string::npos) << error;
        // A failed open must not leave a half-read document among the open ones.
        EXPECT_TRUE(qvh::OpenDocuments().empty());
    }
}

} // namespace
