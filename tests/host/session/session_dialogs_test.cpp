// The application's dialog manager: dialogs made from a module's view
// resources, opened and closed, and kept while they are open.
#include <gtest/gtest.h>

#include "session/application.h"
#include "session/dialogs.h"
#include "session_test_support.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/view_resource.h"
#include "widgets/widget_data.h"
#include "session/alerts.h"
#include "subj/subject.h"
#include "win/document_window.h"
#include "testkit/subject_spy.h"
#include "testkit/host_hooks.h"

namespace {

using namespace session_test;

// Tests dialogs that the application's manager builds from view resources registered under a
// plugin ID: a plain panel, and a question with a message and three buttons. A dialog exists
// before it is open; Open puts it on the manager's list, which holds it until Close. Answers come
// from AlertScript, where an entry pairs a question's text with a button number, and Shown()
// records what was pressed. Script and assertion log are shared state, so the tests that use them
// clear them first.
constexpr PluginID kPlugin{4242};

class DialogsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        qvh::ViewResource dialog;
        dialog.id = RsrcID{2001};
        dialog.root.classID = kHostPanelWidgetBoss;
        dialog.root.widget = WidgetID{77};
        dialog.root.frame = {0, 0, 300, 200};
        // A question: a message over OK, Cancel and a button of its own.
        qvh::ViewResource question;
        question.id = RsrcID{2100};
        question.root.classID = kHostDialogPanelBoss;
        question.root.frame = {0, 0, 300, 120};
        auto widget = [](ClassID c, uint32_t id, const std::string& text) {
            qvh::ViewNode node;
            node.classID = c;
            node.widget = WidgetID{id};
            node.text = text;
            return node;
        };
        // The order of the children counts: buttons are numbered from 1 in this order, so a
        // scripted 1 is OK, 2 is Cancel and 3 is Later.
        question.root.children = {widget(kHostStaticTextWidgetBoss, 0, "Sure?"),
                                  widget(kHostButtonWidgetBoss, 1538, "OK"),
                                  widget(kHostButtonWidgetBoss, 1539, "Cancel"),
                                  widget(kHostButtonWidgetBoss, 90, "Later")};
        qvh::RegisterViewResources(kPlugin, {dialog, question});
        // Starts with no build problems on record, so one found later comes from the test itself.
        qvh::ClearViewBuildProblems();
    }
    void TearDown() override {
        // Undoes the registration, because the next SetUp registers the same resource IDs under
        // the same plugin again.
        qvh::ForgetViewResources(kPlugin);
        SessionTest::TearDown();
    }
    InterfacePtr<IDialogMgr> Manager() {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        // The dialog manager is an interface on the application's object, so no separate object
        // has to be made or kept.
        return InterfacePtr<IDialogMgr>(application.get(), IID_IDIALOGMGR);
    }
    static RsrcSpec Spec(uint32_t id) { return RsrcSpec{65536, kPlugin, kViewRsrcType, RsrcID{id}, 1}; }
};

TEST_F(DialogsTest, ADialogIsBuiltFromItsViewResourceAndListedWhileOpen) {
    InterfacePtr<IDialogMgr> manager = Manager();
    ASSERT_TRUE(manager);
    InterfacePtr<IDialog> dialog(manager->CreateNewDialog(Spec(2001), IDialogMgr::kMovableModal, 1, 1, 0));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetResource().id, RsrcID{2001});
    ASSERT_TRUE(dialog->GetDialogPanel());
    EXPECT_EQ(dialog->GetDialogPanel()->GetWidgetID(), WidgetID{77});
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_TRUE(qvh::Dialogs::Open().empty());

    dialog->Open(nullptr, 1);
    // Opening an open dialog does not list it again: the count below is 1, and one Close brings it
    // to 0.
    dialog->Open(nullptr, 1);  // once only
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(manager->CountOpenDialogs(), 1);
    EXPECT_EQ(qvh::Dialogs::Open(), std::vector<IDialog*>{dialog.get()});

    dialog->Close();
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(manager->CountOpenDialogs(), 0);
    EXPECT_TRUE(qvh::Dialogs::Open().empty());
}

TEST_F(DialogsTest, AnOpenDialogOutlivesItsCallersReferenceUntilItCloses) {
    IDialog* dialog = nullptr;
    {
        InterfacePtr<IDialog> made(Manager()->CreateNewDialog(Spec(2001), IDialogMgr::kMovableModal));
        ASSERT_TRUE(made);
        made->Open(nullptr, 1);
        // A raw pointer holds no reference. When made goes out of scope, only the manager's list
        // keeps the dialog alive.
        dialog = made.get();
    }
    // The caller let go: the manager keeps it open.
    ASSERT_EQ(qvh::Dialogs::Open(), std::vector<IDialog*>{dialog});
    EXPECT_TRUE(dialog->IsOpen());
    // This may destroy the dialog, so the check after it looks at the list and no longer at the
    // pointer.
    dialog->Close();  // and with that it goes
    EXPECT_TRUE(qvh::Dialogs::Open().empty());
}

TEST_F(DialogsTest, AResourceThatDoesNotExistMakesNoDialog) {
    InterfacePtr<IDialog> none(Manager()->CreateNewDialog(Spec(2002), IDialogMgr::kMovableModal));
    EXPECT_FALSE(none);
    // The null result gives no reason; the reason is left in the list of build problems.
    EXPECT_FALSE(qvh::ViewBuildProblems().empty());
    EXPECT_TRUE(qvh::Dialogs::Open().empty());
}

TEST_F(DialogsTest, WaitingForAModalDialogPressesTheScriptsAnswersUntilItCloses) {
    // One row of the table: the script given, and what the wait should record, press and report
    // with it.
    struct Case {
        const char* name;
        std::vector<qvh::AlertAnswer> script;
        std::vector<int16> answers;  // recorded, in order (0: unscripted)
        int ownPresses;              // heard on the own button
        int unscripted;              // reported
    };
    const Case cases[] = {
        {"OK", {{"Sure?", 1}}, {1}, 0, 0},
        {"Cancel", {{"", 2}}, {2}, 0, 0},
        // The own button leaves the dialog open (nothing here closes it):
        // the next answer is pressed.
        {"own, then OK", {{"Sure?", 3}, {"Sure?", 1}}, {3, 1}, 1, 0},
        {"own, then nothing", {{"Sure?", 3}}, {3, 0}, 1, 1},
        {"none", {}, {0}, 0, 1},
        {"an answer for another question", {{"Other?", 1}}, {0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to drop the records of the previous case as well, since Shown() is expected to be
        // empty before the dialog opens.
        qvh::AlertScript::Clear();
        qvh::AlertScript::Set(c.script);
        qvh::AssertionLog::Clear();
        InterfacePtr<IDialog> dialog(Manager()->CreateNewDialog(Spec(2100), IDialogMgr::kMovableModal));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(qvh::Dialogs::Message(dialog.get()), "Sure?");
        const auto buttons = qvh::Dialogs::Buttons(dialog.get());
        // Three of the four children: the message is a text widget and is not counted as a button.
        ASSERT_EQ(buttons.size(), 3u);
        InterfacePtr<ISubject> own(buttons[2], IID_ISUBJECT);
        ASSERT_TRUE(own);
        qvh::test::RecordingObserver heard;
        // Listens on the third button only, so ownPresses counts the presses of Later and not
        // those of OK or Cancel.
        own->AttachObserver(&heard, IID_IBOOLEANCONTROLDATA, IID_IOBSERVER);
        dialog->WaitForDialog(0);  // not open: at once
        EXPECT_TRUE(qvh::AlertScript::Shown().empty());
        dialog->Open(nullptr, 1);
        EXPECT_TRUE(Manager()->IsModalDialogOpen());
        // For "own, then nothing" the 3 presses Later, which the observer hears and which leaves
        // the dialog open. The script is then used up, so the wait records 0, reports once and
        // still closes the dialog, giving {3, 0}. A wait never leaves the dialog open here.
        dialog->WaitForDialog(0);
        EXPECT_FALSE(dialog->IsOpen());
        EXPECT_FALSE(Manager()->IsModalDialogOpen());
        // heard belongs to this round of the loop, so it is detached before the round ends. The
        // subject is still valid because dialog holds the closed dialog.
        own->DetachObserver(&heard, IID_IBOOLEANCONTROLDATA, IID_IOBSERVER);
        EXPECT_EQ(static_cast<int>(heard.ImmediateCount()), c.ownPresses);
        for (const auto& told : heard.Received()) EXPECT_EQ(told.message, kButtonPressedMessage);
        std::vector<int16> answers;
        for (const qvh::AlertRecord& r : qvh::AlertScript::Shown()) {
            EXPECT_EQ(r.dialog, 2100u);
            EXPECT_EQ(r.text, "Sure?");
            EXPECT_EQ(r.buttons, (std::vector<std::string>{"OK", "Cancel", "Later"}));
            // An unscripted end is recorded with answer 0, so the list has one entry more than
            // there were presses in those cases.
            answers.push_back(r.answer);
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(qvh::AssertionLog::Count("unscripted dialog: \"Sure?\""), c.unscripted);
    }
    qvh::AlertScript::Clear();
}

TEST_F(DialogsTest, AModalDialogNobodyWaitsForTakesOnlyAnAnswerMeantForIt) {
    qvh::AlertScript::Clear();
    // Both dialogs come from the same resource and show the same question, so only the kind given
    // here tells them apart.
    InterfacePtr<IDialog> modeless(Manager()->CreateNewDialog(Spec(2100), IDialogMgr::kModeless));
    InterfacePtr<IDialog> modal(Manager()->CreateNewDialog(Spec(2100), IDialogMgr::kMovableModal));
    ASSERT_TRUE(modeless && modal);
    modeless->Open(nullptr, 1);
    EXPECT_FALSE(Manager()->IsModalDialogOpen());
    modal->Open(nullptr, 1);
    EXPECT_TRUE(Manager()->IsModalDialogOpen());
    // Nothing meant for it: it stays open, unreported (a person reads it).
    qvh::AssertionLog::Clear();
    qvh::AlertScript::Set({{"Other?", 1}});
    // Returns how many dialogs were answered. Unlike WaitForDialog, it neither closes nor reports
    // a dialog for which the script has no match.
    EXPECT_EQ(qvh::Dialogs::AnswerOpenDialogs(), 0);
    EXPECT_TRUE(modal->IsOpen());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
    qvh::AlertScript::Set({{"Sure?", 2}});
    // Two open dialogs ask "Sure?", yet the count is 1: only the modal one takes the answer.
    EXPECT_EQ(qvh::Dialogs::AnswerOpenDialogs(), 1);
    EXPECT_FALSE(modal->IsOpen());
    EXPECT_TRUE(modeless->IsOpen());  // a modeless one is no one's question
    // The OK button exists in this dialog, so the refusal comes from its being closed and not from
    // the ID.
    EXPECT_FALSE(qvh::Dialogs::PressButton(modal.get(), WidgetID{1538}));  // closed
    EXPECT_FALSE(qvh::Dialogs::PressButton(modeless.get(), WidgetID{4}));  // no such button
    // A direct press works on a modeless dialog too, and OK closes it without any script.
    EXPECT_TRUE(qvh::Dialogs::PressButton(modeless.get(), WidgetID{1538}));
    EXPECT_FALSE(modeless->IsOpen());
    qvh::AlertScript::Clear();
}

TEST_F(DialogsTest, TheFrontDocumentWindowIsNoneWithoutWindows) {
    // With no window the query gives a null pointer, which callers have to test before use.
    InterfacePtr<IWindow> front(Manager()->QueryFrontDocumentWindow());
    EXPECT_FALSE(front);
}

TEST_F(DialogsTest, ADialogPanelKeepsAWidgetIDAndTextsTravelThroughTheResourceFile) {
    const qvh::ViewResource* question = qvh::FindViewResource(kPlugin, RsrcID{2100});
    ASSERT_TRUE(question);
    std::string error;
    // Writes the registered resource to JSON and reads it back, so both directions have to agree
    // on the form of a node and its text.
    const auto back = qvh::ReadViewResourcesJson(qvh::WriteViewResourcesJson({*question}), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->at(0).root.children.size(), 4u);
    EXPECT_EQ(back->at(0).root.children[3].text, "Later");
    // The root was given no text and comes back with an empty one, so leaving text out is not an
    // error.
    EXPECT_EQ(back->at(0).root.text, "");
    // Text has to be a string: the number 3 makes the whole read fail, and the error names the
    // field.
    EXPECT_FALSE(qvh::ReadViewResourcesJson(R"([{"id": 1, "root": {"class": 5, "text": 3}}])", &error));
    EXPECT_NE(error.find("text"), std::string::npos) << error;

    InterfacePtr<IDialog> dialog(Manager()->CreateNewDialog(Spec(2100), IDialogMgr::kMovableModal));
    ASSERT_TRUE(dialog);
    // The ID store is an interface on the dialog's panel, so it lasts as long as the dialog that
    // holds the panel.
    InterfacePtr<IWidgetIDData> kept(dialog->GetDialogPanel(), IID_IWIDGETIDDATA);
    ASSERT_TRUE(kept);
    // Starts at 0 and then keeps whatever is set, here the ID of the Cancel button.
    EXPECT_EQ(kept->Get(), WidgetID{0});
    kept->Set(WidgetID{1539});
    EXPECT_EQ(kept->Get(), WidgetID{1539});
}

} // namespace
