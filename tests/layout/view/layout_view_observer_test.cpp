// A layout view's own view mode, the view-mode command with the host's
// scope, the floor colour of presentation mode, and the observer of the
// view's panorama.
#include <gtest/gtest.h>

#include <cmath>

#include "window/IPresentationModeFloorColor.h"
#include "view/LayoutViewObserver.h"
#include "cmd/undo_history.h"
#include "om/session.h"
#include "../window/presentation_test_support.h"
#include "runtime/assert.h"
#include "session/view_mode_scope.h"
#include "session/workspace.h"
#include "subj/lazy_notifications.h"
#include "testkit/subject_spy.h"
#include "win/document_window.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "testkit/host_hooks.h"

namespace {

using presentation_test::NewSetViewMode;
using presentation_test::RecordingDocumentUIStateCmd;
using presentation_test::TestView;
using view_commands_test::ItemsDocument;

// The recorded commands and the assertion log are shared by the whole process, so the fixture
// empties them around each test. The tests can then compare absolute counts instead of
// differences.
class ViewObserverTest : public layout_ui_utils_test::LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        presentation_test::DefinePresentationBosses(fBosses);
        RecordingDocumentUIStateCmd::Processed().clear();
        // Emptied last, so that anything reported while the bosses were being defined is not
        // counted by tests that expect an empty log.
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        // The recorded lists refer to items of a test's document, so they are dropped before the
        // base class takes its setup down.
        RecordingDocumentUIStateCmd::Processed().clear();
        LayoutUIUtilsTest::TearDown();
    }
};

// Returns -1 when the preference is missing. The tests expect modes from 0 to 3, so a missing
// interface fails the comparison instead of passing as the normal mode 0.
int16 SessionViewMode() {
    InterfacePtr<IPreviewPrefs> prefs(QuerySessionPreferences<IPreviewPrefs>());
    return prefs ? prefs->GetViewMode() : int16{-1};
}

int16 DocumentViewMode(IDocument* document) {
    InterfacePtr<IPreviewPrefs> prefs(QueryPreferences<IPreviewPrefs>(document));
    return prefs ? prefs->GetViewMode() : int16{-1};
}

// ---- the view's own mode

TEST_F(ViewObserverTest, AViewStartsNormalAndRedrawsOnlyWhenItsModeChanges) {
    TestView v;
    ASSERT_TRUE(v.prefs);
    EXPECT_EQ(v.Mode(), IPreviewPrefs::kNormal);
    EXPECT_FALSE(v.prefs->IsPreviewOn());
    struct Step {
        int16 mode;
        int redrawsAfter;
        bool previewOn;
    };
    // The redraw counts are running totals. Going from normal to 2 gives 1, a second 2 leaves it
    // at 1, 3 makes it 2, 0 makes it 3, a second 0 adds nothing, and 1 ends at 4.
    const Step steps[] = {{2, 1, true}, {2, 1, true}, {3, 2, true}, {0, 3, false}, {0, 3, false}, {1, 4, true}};
    for (const Step& s : steps) {
        v.prefs->SetViewMode(s.mode);
        EXPECT_EQ(v.Mode(), s.mode);
        EXPECT_EQ(v.Redraws(), s.redrawsAfter) << "mode " << s.mode;
        EXPECT_EQ(v.prefs->IsPreviewOn() != 0, s.previewOn) << "mode " << s.mode;
    }
}

// ---- the view-mode command and the host's scope

TEST_F(ViewObserverTest, TheScopeDecidesWhichPreferenceAndWhetherTheViewTakeTheMode) {
    // One row per scope. The command always sets the slug mode, which is 3 here, so a 3 marks a
    // place the command reached and a 0 one it left alone.
    struct Case {
        int32 scope;
        int16 documentMode;  // afterwards
        int16 sessionMode;
        int16 viewMode;
        int redraws;
    };
    const Case cases[] = {
        {0, 3, 0, 3, 1},  // the document's preference and the view, redrawn once
        {1, 0, 3, 3, 1},  // the session's preference and the view
        {2, 0, 3, 0, 0},  // the session's preference only: the view keeps its mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scope " << c.scope);
        InterfacePtr<IPreviewPrefs> session(QuerySessionPreferences<IPreviewPrefs>());
        ASSERT_TRUE(session);
        // The session's preference outlives each pass. Without this reset the 3 stored under scope
        // 1 would still be there under scope 2, and that row would pass even if the command did
        // nothing.
        session->SetViewMode(IPreviewPrefs::kNormal);
        qvh::test::SetViewModeScope(c.scope);
        ItemsDocument doc("Scope");
        TestView v;
        v.Show(doc.document, doc.spreads[0]);
        // Read after the view is shown, so redraws caused by showing it are not charged to the
        // command.
        const int before = v.Redraws();
        InterfacePtr<ICommand> command = NewSetViewMode(doc.document, v.data.get(), IPreviewPrefs::kSlug);
        ASSERT_TRUE(command);
        EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        EXPECT_EQ(DocumentViewMode(doc.document), c.documentMode);
        EXPECT_EQ(SessionViewMode(), c.sessionMode);
        EXPECT_EQ(v.Mode(), c.viewMode);
        EXPECT_EQ(v.Redraws() - before, c.redraws);
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    }
}

// With a null document there is no document preference to write, so the result matches the scope 1
// row above: the session and the view both take the mode.
TEST_F(ViewObserverTest, WithoutADocumentTheModeGoesToTheSessionsPreference) {
    TestView v;
    InterfacePtr<ICommand> command = NewSetViewMode(nullptr, v.data.get(), IPreviewPrefs::kBleed);
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_EQ(SessionViewMode(), IPreviewPrefs::kBleed);
    EXPECT_EQ(v.Mode(), IPreviewPrefs::kBleed);
}

TEST_F(ViewObserverTest, SettingTheModeAViewHasAlreadyDoesNotRedrawIt) {
    ItemsDocument doc("SameMode");
    TestView v;
    v.Show(doc.document, doc.spreads[0]);
    InterfacePtr<ICommand> first = NewSetViewMode(doc.document, v.data.get(), IPreviewPrefs::kPreview);
    ASSERT_EQ(CmdUtils::ProcessCommand(first.get()), kSuccess);
    // The first command really changes the mode and may redraw. The baseline is taken after it, so
    // the second command has to add exactly nothing.
    const int redraws = v.Redraws();
    InterfacePtr<ICommand> again = NewSetViewMode(doc.document, v.data.get(), IPreviewPrefs::kPreview);
    ASSERT_EQ(CmdUtils::ProcessCommand(again.get()), kSuccess);
    EXPECT_EQ(v.Redraws(), redraws);
    EXPECT_EQ(v.Mode(), IPreviewPrefs::kPreview);
}

// ---- the floor colour

TEST_F(ViewObserverTest, AFreshFloorColourAnswersEightAndKeepsWhatIsSet) {
    constexpr ClassID kFloorColorTestBoss{0xF0E9A3};
    // This boss carries the floor colour interface alone, so the value read first comes from the
    // implementation's own default and not from a view or a preference.
    fBosses.Define(
        {{kFloorColorTestBoss, std::nullopt, {{IID_IPRESENTATIONMODEFLOORCOLOR, kPresentationModeFloorColorImpl}}}});
    InterfacePtr<IPresentationModeFloorColor> floor(CreateObject2<IPresentationModeFloorColor>(kFloorColorTestBoss));
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->GetFloorColor(), 8u);
    // The repeated 36 covers setting the value already held, and the closing 8 shows that the
    // default can be set again after other colours.
    for (uint32 color : {7u, 36u, 36u, 8u}) {
        floor->SetFloorColor(color);
        EXPECT_EQ(floor->GetFloorColor(), color);
    }
}

// ---- the view observer

TEST_F(ViewObserverTest, AttachesToItsViewsPanoramaAndDetachesTheSame) {
    TestView v;
    ASSERT_TRUE(v.observer);
    InterfacePtr<ISubject> subject(v.data.get(), IID_ISUBJECT);
    qvh::test::SubjectSpy spy(subject.get());
    v.observer->AutoAttach();
    EXPECT_TRUE(spy.Has(v.observer.get(), IID_IPANORAMA, IID_ILAYOUTVIEWOBSERVER, kBothAttachment)) << spy.Describe();
    // A count of one rules out further attachments that the check for the expected one would not
    // notice.
    EXPECT_EQ(spy.Count(), 1u) << spy.Describe();
    v.observer->AutoDetach();
    // The spy is empty only if the detach matches the attach. A detach under another protocol or
    // interface would leave the entry behind.
    EXPECT_TRUE(spy.IsEmpty()) << spy.Describe();
}

TEST_F(ViewObserverTest, EachPanoramaChangeRecordsTheStateOfTheDocumentsWindows) {
    ItemsDocument doc("PanoramaChanges");
    TestView v;
    v.Show(doc.document, doc.spreads[0]);
    v.observer->AutoAttach();
    InterfacePtr<ISubject> subject(v.data.get(), IID_ISUBJECT);
    struct Case {
        uint32 message;
        bool records;
    };
    // The range is tested one step past both ends: 1949 to 1952 record one command each, while the
    // neighbours 1948 and 1953 record none.
    for (const Case& c : {Case{1948, false}, Case{1949, true}, Case{1950, true}, Case{1951, true}, Case{1952, true},
                          Case{1953, false}}) {
        RecordingDocumentUIStateCmd::Processed().clear();
        subject->Change(ClassID{c.message}, IID_IPANORAMA, nullptr);
        // This must stop the test on failure, because the block below reads the first recorded
        // entry.
        ASSERT_EQ(RecordingDocumentUIStateCmd::Processed().size(), c.records ? 1u : 0u) << c.message;
        if (c.records) {
            const UIDList& items = RecordingDocumentUIStateCmd::Processed()[0];
            ASSERT_EQ(items.Length(), 1) << c.message;
            EXPECT_EQ(items.GetRef(0), GetUIDRef(doc.document)) << c.message;
        }
    }
    // The same messages on another protocol are not the panorama's.
    RecordingDocumentUIStateCmd::Processed().clear();
    // 1950 was recorded above under the panorama's protocol, so here only the protocol can make
    // the difference.
    subject->Change(ClassID{1950}, IID_IPREVIEWPREFS, nullptr);
    EXPECT_TRUE(RecordingDocumentUIStateCmd::Processed().empty());
    // A real scroll of the view's panorama is one of them.
    v.panorama->ScrollViewCenterTo({100, 100});
    // The list was cleared before the foreign message, which added nothing, so this one entry
    // comes from the scroll alone.
    EXPECT_EQ(RecordingDocumentUIStateCmd::Processed().size(), 1u);
}

// The view is attached but never shown a document. The observer has to accept the message quietly,
// which is why the assertion log is checked as well.
TEST_F(ViewObserverTest, WithoutADocumentNothingIsRecorded) {
    TestView v;
    v.observer->AutoAttach();
    InterfacePtr<ISubject> subject(v.data.get(), IID_ISUBJECT);
    subject->Change(ClassID{1950}, IID_IPANORAMA, nullptr);
    EXPECT_TRUE(RecordingDocumentUIStateCmd::Processed().empty());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// Builds the command without running it. The document and view go into one data interface and the
// target point into another; the caller processes the command.
InterfacePtr<ICommand> NewScrollToPoint(IDocument* document, ILayoutControlData* view, const ZQPoint& point) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kScrollToPointCmdBoss));
    InterfacePtr<ILayoutCmdData> layout(command.get(), IID_ILAYOUTCMDDATA);
    layout->Set(GetUIDRef(document), view);
    InterfacePtr<IPointData> pointData(command.get(), IID_IPOINTDATA);
    pointData->Set(point);
    return command;
}

TEST_F(ViewObserverTest, AfterAScrollToAPointOnlyAViewThatKeepsAFitIsFittedAgain) {
    // Fit mode 2 (the spread) has a host command; without a fit mode the
    // view stays where the scroll put it.
    struct Case {
        uint32 fitMode;
        bool refitted;
    };
    for (const Case& c : {Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << "fit mode " << c.fitMode);
        ItemsDocument doc("Refit");
        TestView v;
        v.Show(doc.document, doc.spreads[0]);
        v.observer->AutoAttach();
        // A scale of 3 is the marker for refitting: a fit has to move the scale away from it,
        // while a plain scroll leaves it untouched. The scale that the fit chooses is not checked.
        v.panorama->SetScaleFactors(3.0, 3.0);
        v.data->SetViewFlags(c.fitMode);
        InterfacePtr<ICommand> scroll = NewScrollToPoint(doc.document, v.data.get(), {150, 250});
        ASSERT_TRUE(scroll);
        ASSERT_EQ(CmdUtils::ProcessCommand(scroll.get()), kSuccess);
        if (c.refitted) {
            EXPECT_GT(std::fabs(v.panorama->GetXScaleFactor() - 3.0), 1e-6);
        } else {
            EXPECT_DOUBLE_EQ(v.panorama->GetXScaleFactor(), 3.0);
            EXPECT_NEAR(v.panorama->GetViewCenter().x, 150, 1e-9);
            EXPECT_NEAR(v.panorama->GetViewCenter().y, 250, 1e-9);
        }
        // In both cases the fit mode itself must survive, so neither the scroll nor the refit may
        // switch it off.
        EXPECT_EQ(v.data->GetViewFlags(), c.fitMode);
        v.Close();
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ViewObserverTest, AZoomLetsTheDocumentWindowUtilityUpdateTheDocumentsWindowsLazily) {
    Utils<IDocumentWindowUtils> windows;
    ASSERT_TRUE(windows) << "the host has no document-window utility";
    ItemsDocument doc("LazyUpdate");
    TestView v;
    v.Show(doc.document, doc.spreads[0]);
    v.observer->AutoAttach();
    // Showing the view may have left notifications waiting. They are delivered now, so that they
    // cannot raise the count after the baseline is read.
    qvh::FlushLazyNotifications();
    const int32 before = windows->GetUpdateCount(doc.document);

    // A scroll only: no update.
    v.panorama->ScrollViewCenterTo({10, 20});
    // Without this flush an unchanged count would prove little, since an update could still be
    // waiting.
    qvh::FlushLazyNotifications();
    EXPECT_EQ(windows->GetUpdateCount(doc.document), before);

    // A zoom: one update once the lazy phase ran, not before.
    v.panorama->SetScaleFactors(2.0, 2.0);
    EXPECT_EQ(windows->GetUpdateCount(doc.document), before);
    qvh::FlushLazyNotifications();
    EXPECT_EQ(windows->GetUpdateCount(doc.document), before + 1);
}

TEST_F(ViewObserverTest, LazyNotificationsOfOtherKindsAreIgnored) {
    ItemsDocument doc("LazyOther");
    TestView v;
    v.Show(doc.document, doc.spreads[0]);
    // The test calls the observer's lazy update directly, so it needs the concrete class and no
    // attachment to the subject.
    auto* observer = dynamic_cast<LayoutViewObserver*>(v.observer.get());
    ASSERT_TRUE(observer);
    InterfacePtr<ISubject> subject(v.data.get(), IID_ISUBJECT);
    // Other protocols, other data and no data change nothing and report nothing.
    ListLazyNotificationData<int32> zoomed(1951);
    // Same number as above, but held as a UID, so the observer has to tell the payloads apart by
    // type and not by value.
    ListLazyNotificationData<UID> uids(UID{1951});
    ListLazyNotificationData<int32> added(1951, LazyChangeKind::kAdded);
    observer->LazyUpdate(subject.get(), IID_IPREVIEWPREFS, &zoomed);
    observer->LazyUpdate(subject.get(), IID_IPANORAMA, &uids);
    observer->LazyUpdate(subject.get(), IID_IPANORAMA, &added);
    observer->LazyUpdate(subject.get(), IID_IPANORAMA, nullptr);
    Utils<IDocumentWindowUtils> windows;
    // A host without the window utility skips only this count; the assertion check below still
    // runs.
    if (windows) { EXPECT_EQ(windows->GetUpdateCount(doc.document), 0); }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// ---- the lists of a lazy notification

TEST(LazyNotificationBreakout, SortsTheEntriesByWhatHappenedToThem) {
    // An entry given without a kind counts as changed, which is how 1 here and 5 below end up in
    // that list.
    ListLazyNotificationData<int32> data(1);
    data.Append(2, LazyChangeKind::kAdded);
    data.Append(3, LazyChangeKind::kDeleted);
    ListLazyNotificationData<int32> more(4, LazyChangeKind::kAdded);
    more.Append(5);
    // Merging keeps the kind of each entry, so 4 arrives as added and 5 as changed, behind the
    // entries already present.
    data.Merge(more);
    std::vector<int32> added, deleted, changed;
    data.BreakoutChanges(&added, &deleted, &changed);
    EXPECT_EQ(added, (std::vector<int32>{2, 4}));
    EXPECT_EQ(deleted, (std::vector<int32>{3}));
    EXPECT_EQ(changed, (std::vector<int32>{1, 5}));
    std::vector<int32> onlyChanged;
    // A null list means the caller does not want that kind. Its entries are left out and do not
    // spill into the list that was passed.
    data.BreakoutChanges(nullptr, nullptr, &onlyChanged);
    EXPECT_EQ(onlyChanged, (std::vector<int32>{1, 5}));
    // Sorting does not use up the data: after two calls all five entries remain in the order they
    // were added, including the deleted 3.
    EXPECT_EQ(data.Items(), (std::vector<int32>{1, 2, 3, 4, 5}));
}

} // namespace
