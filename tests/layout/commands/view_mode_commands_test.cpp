// The view-mode command: the mode goes to the document's (or the session's)
// preference and to the view, and the workspace and the view hear of it.
// The default reference point command: checks the position and tells the
// session workspace.
#include <gtest/gtest.h>

#include "commands/IMoveReferencePointCmdData.h"
#include "commands/SetDefaultRefPointPositionCmd.h"
#include "commands/SetPreviewPrefsCmd.h"
#include "../utils/layout_ui_utils_test_support.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "session/view_mode.h"
#include "session/workspace.h"
#include "subj/subject.h"
#include "testkit/subject_spy.h"
#include "view_commands_test_support.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "testkit/host_hooks.h"

namespace {

using view_commands_test::ItemsDocument;

// A layout widget that carries the host's view-mode setting.
constexpr ClassID kViewModeTestWidgetBoss{0xF0E771};

// The command as the plug-in's resources define it and the test's widget,
// for the test's time.
void DefineBosses(qvh::test::BossScopes& scopes) {
    // The widget needs IID_IPREVIEWPREFS in its list because ViewModeOf and the out-of-range test
    // reach the view's mode through it, and IID_ISUBJECT because the observers are attached there.
    scopes.Define({
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kSetPreviewPrefsCmdBoss),
        layout_ui_utils_test::LayoutWidgetAs(kViewModeTestWidgetBoss)
            .Only({IID_ICONTROLVIEW, IID_IWIDGETPARENT, IID_IPANORAMA, IID_ISUBJECT, IID_IPREVIEWPREFS,
                   IID_IVIEWUNDOSUPPORT, IID_ILAYOUTCONTROLLER, IID_ILAYOUTCONTROLDATA, IID_ILAYOUTCONTROLVIEWHELPER,
                   IID_ISNAPTOINVALHANDLERHELPER})
            .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl},
                   {IID_IPANORAMA, kHostPanoramaImpl},
                   {IID_IPREVIEWPREFS, kPreviewPrefsImpl}}),
    });
}

// The widget boss exists only after SetUp has run, so a Widget is built inside a test body. As a
// member of this fixture it would be constructed before SetUp and ask for a class not yet defined.
class ViewModeCommandsTest : public layout_ui_utils_test::LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        DefineBosses(fBosses);
        // Cleared last, so that nothing reported while the host and the bosses were set up counts
        // against a test that expects an empty log.
        qvh::AssertionLog::Clear();
    }
};

using view_commands_test::NewSetViewMode;

// Reads the mode back from the view itself, not from the command. -1 stands for a view without the
// preference; it equals none of the modes the tests expect, so a missing interface fails the
// comparison instead of passing unnoticed.
int16 ViewModeOf(ILayoutControlData* view) {
    InterfacePtr<IPreviewPrefs> prefs(view, IID_IPREVIEWPREFS);
    return prefs ? prefs->GetViewMode() : int16{-1};
}

struct Widget {
    InterfacePtr<ILayoutControlData> data{CreateObject2<ILayoutControlData>(kViewModeTestWidgetBoss)};
};

TEST_F(ViewModeCommandsTest, EachModeGoesToTheViewAndIsNamed) {
    ItemsDocument doc("ViewModes");
    Widget w;
    w.data->SetDocument(doc.document);
    // Each mode differs from the one before it, so from the second pass on a command that left the
    // view alone would fail the check: after 3 the view must read 1, then 2, then 0.
    for (int16 mode : {int16{3}, int16{1}, int16{2}, int16{0}}) {
        InterfacePtr<ICommand> command(NewSetViewMode(doc.document, w.data.get(), mode));
        ASSERT_TRUE(command);
        EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        EXPECT_EQ(ViewModeOf(w.data.get()), mode);
    }
    // This command is asked only for its name and is never processed, so the view stays at mode 0.
    InterfacePtr<ICommand> command(NewSetViewMode(nullptr, w.data.get(), 1));
    EXPECT_EQ(command->GetName(), "SetPreviewPrefsCmd");
    // The log has not been cleared since SetUp, so this covers all four commands of the loop as
    // well.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
    // The view lets go of the document while both still exist; the widget was declared after the
    // document and is destroyed before it.
    w.data->SetDocument(nullptr);
}

TEST_F(ViewModeCommandsTest, AModeOutOfRangeIsReportedAndChangesNothing) {
    Widget w;
    InterfacePtr<IPreviewPrefs> before(w.data.get(), IID_IPREVIEWPREFS);
    // Gives the view a known mode first, set directly and not through the command, so that a
    // refused value can be told from a written one.
    before->SetViewMode(IPreviewPrefs::kBleed);
    // The values lie on both sides of the range: 3 is accepted in the test above, so 4 is the
    // first one too high, and -1 is the first one too low.
    for (int16 mode : {int16{4}, int16{100}, int16{-1}}) {
        // Cleared in each pass, because the count below is for one command; otherwise the second
        // value would find two reports.
        qvh::AssertionLog::Clear();
        InterfacePtr<ICommand> command(NewSetViewMode(nullptr, w.data.get(), mode));
        // The result is not compared here. What the test holds the command to is the single report
        // and the unchanged mode.
        CmdUtils::ProcessCommand(command.get());
        EXPECT_EQ(qvh::AssertionLog::Count("Bad value for new preview setting, SetPreviewPrefsCmd::Do"), 1) << mode;
        EXPECT_EQ(ViewModeOf(w.data.get()), IPreviewPrefs::kBleed) << mode;
    }
}

TEST_F(ViewModeCommandsTest, WithoutADocumentTheSessionWorkspaceAndTheViewHearOfIt) {
    Widget w;
    ISession* session = GetExecutionContextSession();
    ASSERT_TRUE(session);
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    InterfacePtr<ISubject> workspaceSubject(workspace.get(), IID_ISUBJECT);
    InterfacePtr<ISubject> viewSubject(w.data.get(), IID_ISUBJECT);
    ASSERT_TRUE(workspaceSubject);
    ASSERT_TRUE(viewSubject);
    qvh::test::RecordingObserver onWorkspace, onView;
    // Both observers are attached before the command runs and listen on IID_IPREVIEWPREFS, so a
    // message sent under another protocol would not be counted.
    workspaceSubject->AttachObserver(&onWorkspace, IID_IPREVIEWPREFS, IID_IOBSERVER);
    viewSubject->AttachObserver(&onView, IID_IPREVIEWPREFS, IID_IOBSERVER);

    // With a null document the helper gives the command UIDRef::gNull as its target, which is the
    // case where the session workspace is the one to be told.
    InterfacePtr<ICommand> command(NewSetViewMode(nullptr, w.data.get(), IPreviewPrefs::kSlug));
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_EQ(ViewModeOf(w.data.get()), IPreviewPrefs::kSlug);

    // The workspace and the view must each send exactly one message. The sender is compared by
    // address, so it has to be the very ICommand pointer that was processed.
    for (qvh::test::RecordingObserver* observer : {&onWorkspace, &onView}) {
        ASSERT_EQ(observer->ImmediateCount(), 1u);
        EXPECT_EQ(observer->Received()[0].message, kSetPreviewPrefsMsg);
        EXPECT_EQ(observer->Received()[0].changedBy, static_cast<void*>(command.get()));
    }
    // The observers are locals, while the session's workspace does not belong to this test. They
    // are detached with the same protocol and observer IDs they were attached with.
    workspaceSubject->DetachObserver(&onWorkspace, IID_IPREVIEWPREFS, IID_IOBSERVER);
    viewSubject->DetachObserver(&onView, IID_IPREVIEWPREFS, IID_IOBSERVER);
}

// Here both the target reference and the view are null. The mode itself is in range, so the
// command must succeed and leave the log empty.
TEST_F(ViewModeCommandsTest, ACommandWithoutAViewStillSetsNothingElseAndDoesNotFail) {
    InterfacePtr<ICommand> command(NewSetViewMode(nullptr, nullptr, IPreviewPrefs::kPreview));
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

} // namespace

// ---- the default reference point

namespace {

constexpr ClassID kTestSetDefaultRefPointPositionCmdBoss{0xF0E773};

// Builds the command's boss by hand from two implementations, the command and its data, instead of
// taking it from the plug-in's resources as the fixture above does.
class DefaultRefPointCommandTest : public layout_ui_utils_test::LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        fBosses.Define({{kTestSetDefaultRefPointPositionCmdBoss,
                         std::nullopt,
                         {{IID_ICOMMAND, kSetDefaultRefPointPositionCmdImpl},
                          {IID_IMOVEREFERENCEPOINTCMDDATA, kMoveReferencePointCmdDataImpl}}}});
        qvh::AssertionLog::Clear();
    }
};

// A position out of range is handled differently from a view mode out of range: it is reported,
// yet the command still succeeds, stores the value and sends its message.
TEST_F(DefaultRefPointCommandTest, ReportsAPositionBeyondTheNinePointsAndTellsTheSessionWorkspace) {
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ISubject> subject(workspace.get(), IID_ISUBJECT);
    ASSERT_TRUE(subject);
    struct Case {
        uint32 position;
        int reports;
    };
    // 0 and 8 are the ends of the nine points, 9 is the first position past them and 0xFFFFFFFF
    // the largest a uint32 holds. The type is unsigned, so there is no negative case.
    for (const Case& c : {Case{0, 0}, Case{8, 0}, Case{9, 1}, Case{0xFFFFFFFFu, 1}}) {
        qvh::AssertionLog::Clear();
        // A new observer for each case keeps its count at one message; it is detached at the end
        // of the pass, before it goes out of scope.
        qvh::test::RecordingObserver observer;
        subject->AttachObserver(&observer, IID_IDEFAULTREFPOINTPOSITION, IID_IOBSERVER);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTestSetDefaultRefPointPositionCmdBoss));
        ASSERT_TRUE(command);
        InterfacePtr<IMoveReferencePointCmdData> data(command.get(), IID_IMOVEREFERENCEPOINTCMDDATA);
        // Only the position varies; the other arguments stay null or empty in every case.
        data->Set(nullptr, c.position, ZQPoint{}, ZQRect{});
        EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        EXPECT_EQ(qvh::AssertionLog::Count(
                      "Why are you setting default ref point to something other than one of the nine points?"),
                  c.reports)
            << c.position;
        // Stored whether or not it names one of the points.
        InterfacePtr<IDefaultRefPointPosition> preference(workspace.get(), IID_IDEFAULTREFPOINTPOSITION);
        // The preference is read from the session workspace, so the check shows that the value
        // left the command's own data.
        ASSERT_TRUE(preference);
        EXPECT_EQ(preference->GetPosition(), c.position);
        ASSERT_EQ(observer.ImmediateCount(), 1u) << c.position;
        EXPECT_EQ(observer.Received()[0].message, kSetDefaultRefPointPositionMsg);
        EXPECT_EQ(observer.Received()[0].changedBy, static_cast<void*>(command.get()));
        EXPECT_EQ(command->GetName(), "SetDefaultRefPointPositionCmd");
        subject->DetachObserver(&observer, IID_IDEFAULTREFPOINTPOSITION, IID_IOBSERVER);
    }
}

} // namespace
