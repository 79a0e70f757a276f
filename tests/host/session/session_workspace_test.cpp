// Preferences: the session workspace's, and a document's found through the
// workspace the document names.
#include <gtest/gtest.h>

#include <algorithm>

#include "ids/host_class_ids.h"
#include "om/registry.h"
#include "runtime/geometry.h"
#include "session/workspace.h"
#include "session_test_support.h"
#include "subj/subject.h"

namespace {

using namespace session_test;

// Checks where preferences come from: the session's workspace when no document is given, otherwise
// the workspace the document names. A test preference is added to the session workspace's boss
// class, and OneWorkspaceDatabase creates a second object of that class to serve as a document's
// workspace. DocumentNamingItsWorkspace supplies the UIDRef that leads there, so the two
// workspaces can be told apart by pointer and by value. The last test reads boss definitions
// instead, looking for the host's subject.
constexpr ZQIID IID_ITESTPREFS{0xF02E31};
constexpr ImplementationID kTestPrefsImpl{0xF02E31};

class ITestPrefs : public IZQUnknown {
public:
    // The typed queries in the tests pass no interface ID; this ties one to the type.
    static constexpr ZQIID kDefaultIID = IID_ITESTPREFS;
    virtual int32 Get() const = 0;
    virtual void Set(int32 value) = 0;
};

class TestPrefs : public CZQUnknown<ITestPrefs>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 Get() const override { return fValue; }
    void Set(int32 value) override { fValue = value; }
    // A new object starts at 1, so a 2 set in one workspace shows whether the other was touched.
    int32 fValue = 1;
};

// A database holding one object: a workspace boss under UID 5.
class OneWorkspaceDatabase : public IDataBase {
public:
    // The reference from CreateObject is owned here and given back in the destructor, so the
    // workspace lives at least as long as the database.
    OneWorkspaceDatabase() : fWorkspace(CreateObject(kSessionWorkspaceBoss, IID_IZQUNKNOWN)) {}
    ~OneWorkspaceDatabase() override { fWorkspace->Release(); }
    IZQUnknown* Instantiate(UID uid, ZQIID id) override {
        // A successful call hands out a reference of its own, which the caller has to release;
        // UIDs other than 5 give null.
        return uid == kWorkspaceUID ? fWorkspace->QueryInterface(id) : nullptr;
    }
    bool16 IsValidUID(UID uid) const override { return uid == kWorkspaceUID; }
    UID GetRootUID() const override { return UID{1}; }
    ClassID GetClass(UID uid) const override { return uid == kWorkspaceUID ? kSessionWorkspaceBoss : ClassID{0}; }
    bool16 KeepsUndo() const override { return 0; }
    IZQUnknown* GetUndoSupport() override { return nullptr; }
    IZQUnknown* NewObject(ClassID, ZQIID) override { return nullptr; }
    bool16 DeleteUID(UID) override { return 0; }
    int32_t CountObjects() const override { return 1; }

    static constexpr UID kWorkspaceUID{5};
    IZQUnknown* fWorkspace;
};

// A document that names its workspace, without a boss of its own.
class DocumentNamingItsWorkspace : public CZQUnknown<IDocument> {
public:
    explicit DocumentNamingItsWorkspace(UIDRef workspace) : CZQUnknown(nullptr), fWorkspace(workspace) {}
    UIDRef GetDocWorkSpace() const override { return fWorkspace; }
    std::string GetName() const override { return "doc"; }
    std::string GetFilePath() const override { return ""; }
    bool16 IsModified() const override { return 0; }
    bool16 HasMissingPlugIns() const override { return 0; }
    // The database is the one in the stored UIDRef, built from its address, so it must outlive
    // this document.
    IDataBase* GetDataBase() const override { return fWorkspace.GetDataBase(); }
    UIDRef fWorkspace;
};

class WorkspaceTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        RegisterTestImplementation<TestPrefs>(kTestPrefsImpl);
        // The list of new bosses is empty; the third argument adds the test preference to the
        // host's own workspace class. Both the session's workspace and the one the database
        // creates therefore carry it.
        ASSERT_TRUE(fBosses.Merge("workspace-tests", {}, {{kSessionWorkspaceBoss, {{IID_ITESTPREFS, kTestPrefsImpl}}}}));
    }
};

TEST_F(WorkspaceTest, TheSessionWorkspaceAnswersItsPreferencesAndCarriesASubject) {
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    ASSERT_TRUE(workspace);
    EXPECT_EQ(GetClass(workspace.get()), kSessionWorkspaceBoss);
    InterfacePtr<ISubject> subject(workspace.get(), IID_ISUBJECT);
    EXPECT_TRUE(subject);
    InterfacePtr<ITestPrefs> viaWorkspace(static_cast<ITestPrefs*>(workspace->QueryPreferences(IID_ITESTPREFS)));
    InterfacePtr<ITestPrefs> viaSession(QuerySessionPreferences<ITestPrefs>());
    // A null document is no error: the query falls back to the session's workspace and finds the
    // same object.
    InterfacePtr<ITestPrefs> viaNilDocument(QueryPreferences<ITestPrefs>(nullptr));
    ASSERT_TRUE(viaSession);
    EXPECT_EQ(viaWorkspace.get(), viaSession.get());
    EXPECT_EQ(viaNilDocument.get(), viaSession.get());
    EXPECT_EQ(QuerySessionPreferences(ZQIID{0xF02EEE}), nullptr);

    InterfacePtr<IPageSetupPrefs> pageSetup(QuerySessionPreferences<IPageSetupPrefs>());
    ASSERT_TRUE(pageSetup) << "the session workspace carries the page setup a document's does";
    EXPECT_EQ(pageSetup->GetPagesPerSpread(), 1);
}

TEST_F(WorkspaceTest, ADocumentsPreferencesComeFromTheWorkspaceItNames) {
    // Declared first and so destroyed last, after the documents that point at it and the
    // preferences taken from its workspace.
    OneWorkspaceDatabase database;
    DocumentNamingItsWorkspace document(UIDRef(&database, OneWorkspaceDatabase::kWorkspaceUID));
    InterfacePtr<ITestPrefs> documentPrefs(QueryPreferences<ITestPrefs>(&document));
    InterfacePtr<ITestPrefs> sessionPrefs(QuerySessionPreferences<ITestPrefs>());
    ASSERT_TRUE(documentPrefs);
    EXPECT_NE(documentPrefs.get(), sessionPrefs.get());
    documentPrefs->Set(2);
    // The 2 went to the document's object alone; the session's still has its starting 1.
    EXPECT_EQ(sessionPrefs->Get(), 1);

    // UID 0 names no workspace, and 9 is not in the database. Both give null rather than the
    // session's preferences, unlike a null document.
    DocumentNamingItsWorkspace withoutWorkspace(UIDRef(&database, UID{0}));
    EXPECT_EQ(QueryPreferences(IID_ITESTPREFS, &withoutWorkspace), nullptr);
    DocumentNamingItsWorkspace withUnknownWorkspace(UIDRef(&database, UID{9}));
    EXPECT_EQ(QueryPreferences(IID_ITESTPREFS, &withUnknownWorkspace), nullptr);
}

TEST_F(WorkspaceTest, TheDocumentAndItsWorkspaceBroadcastThroughTheHostSubject) {
    for (ClassID classID : {kDocBoss, kDocWorkspaceBoss, kSessionWorkspaceBoss}) {
        // Works on the definitions, so no document has to be created. It compares the
        // implementation as well as the interface, since a subject of another kind would also
        // answer a plain query.
        auto entries = qvh::BossDefinitions::Resolve(classID);
        bool hasSubject = std::any_of(entries.begin(), entries.end(), [](const qvh::InterfaceEntry& e) {
            return e.iid == IID_ISUBJECT && e.impl == kHostSubjectImpl;
        });
        EXPECT_TRUE(hasSubject) << classID.ToString();
    }
}

} // namespace
