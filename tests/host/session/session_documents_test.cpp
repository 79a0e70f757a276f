// Open documents as the session sees them: the application's document list,
// a document's preferences and its subject.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "runtime/geometry.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "files/document_file.h"
#include "session/application.h"
#include "session/workspace.h"
#include "subj/subject.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Checks documents opened from small files on disk against the session's document list,
// preferences and subjects. Each test writes its files into a folder of its own through Open,
// which hands back a raw pointer; the document stays open until the test closes it or TearDown
// closes the rest. DocumentList reaches the list through the session's application, so the tests
// compare what the application lists with what the opener returned.
class SessionDocumentsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The process ID and the test's name go into the path, so two tests or two runs at once
        // don't write over each other's files.
        fFolder = std::filesystem::temp_directory_path() /
                  ("qv-session-docs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(fFolder);
    }
    void TearDown() override {
        // Documents close while the host still exists, and the folder goes last, when no open
        // document is left that came from it.
        qvh::CloseAllDocuments();
        HostTest::TearDown();
        std::filesystem::remove_all(fFolder);
    }
    // The smallest document: one layer, one spread of one page.
    IDocument* Open(const std::string& name, int pagesPerSpread) {
        auto path = fFolder / (name + ".qvdoc");
        std::ofstream(path) << "{\"format\": \"" << qvh::kDocumentFormat << "\", \"version\": " << qvh::kDocumentFormatVersion
                            << ", \"pagesPerSpread\": " << pagesPerSpread
                            << ", \"layers\": [{\"uid\": 10, \"name\": \"Layer 1\"}],"
                               " \"spreads\": [{\"uid\": 20, \"pages\": [{\"uid\": 21}]}]}";
        std::string error;
        IDocument* document = qvh::OpenDocument(path.string(), &error);
        // A failed open prints its reason, yet Open still returns, so callers must check for null
        // before using the pointer.
        EXPECT_TRUE(document) << error;
        return document;
    }
    static InterfacePtr<IDocumentList> DocumentList() {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        return InterfacePtr<IDocumentList>(application.get(), IID_IDOCUMENTLIST);
    }

    std::filesystem::path fFolder;
};

TEST_F(SessionDocumentsTest, TheDocumentListFollowsOpeningAndClosing) {
    IDocument* first = Open("first", 1);
    IDocument* second = Open("second", 1);
    ASSERT_TRUE(first && second);
    auto list = DocumentList();
    ASSERT_EQ(list->GetDocCount(0), 2);
    InterfacePtr<IDocument> at0(list->GetNthDoc(0), IID_IDOCUMENT), at1(list->GetNthDoc(1), IID_IDOCUMENT);
    EXPECT_EQ(at0.get(), first);
    EXPECT_EQ(at1.get(), second);
    EXPECT_EQ(list->GetNthDoc(2), nullptr);
    // Drops the test's own reference before the close, so at0 holds nothing of a document that is
    // about to go.
    at0.reset();
    qvh::CloseDocument(first);
    ASSERT_EQ(list->GetDocCount(0), 1);
    // The second document moves from index 1 to 0: the list closes the gap.
    InterfacePtr<IDocument> remaining(list->GetNthDoc(0), IID_IDOCUMENT);
    EXPECT_EQ(remaining.get(), second);
}

TEST_F(SessionDocumentsTest, ADocumentHasItsOwnPreferencesAndASubject) {
    IDocument* document = Open("twoUp", 2);
    ASSERT_TRUE(document);
    InterfacePtr<IPageSetupPrefs> documentSetup(QueryPreferences<IPageSetupPrefs>(document));
    InterfacePtr<IPageSetupPrefs> sessionSetup(QuerySessionPreferences<IPageSetupPrefs>());
    ASSERT_TRUE(documentSetup && sessionSetup);
    EXPECT_EQ(documentSetup->GetPagesPerSpread(), 2);
    // The file's 2 stays with the document; the session's own setup keeps 1.
    EXPECT_EQ(sessionSetup->GetPagesPerSpread(), 1);

    InterfacePtr<ISubject> documentSubject(document, IID_ISUBJECT);
    EXPECT_TRUE(documentSubject);
    InterfacePtr<ISubject> workspaceSubject(document->GetDocWorkSpace(), IID_ISUBJECT);
    EXPECT_TRUE(workspaceSubject);
}

} // namespace
