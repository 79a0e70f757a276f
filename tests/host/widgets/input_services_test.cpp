// What a press asks of the host besides trackers: scripted alerts, the
// context menus of the menu manager, the layer check and its command, touch mode, the
// input event sink, and cursors.
#include <gtest/gtest.h>

#include "cmd/command.h"
#include "cmd/undo_history.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/spread.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/action_manager.h"
#include "session/alerts.h"
#include "session/application.h"
#include "session/menu_manager.h"
#include "session/workspace.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "widgets/event_handler.h"
#include "widgets/input_services.h"
#include "testkit/host_hooks.h"

namespace {

class InputServicesTest : public qvh::test::HostTest {};

TEST_F(InputServicesTest, AlertsTakeTheirScriptedAnswersAndAnUnscriptedOneTakesTheDefaultAndIsReported) {
    // Entries are matched by text, not by position: "Other" passes over the first entry and takes
    // the one with empty text, leaving "Delete it?" for its own alert.
    qvh::AlertScript::Set({{"Delete it?", 2}, {"", 3}});
    EXPECT_EQ(CAlert::ModalAlert("Other", "OK", "Cancel", "Later", 1, 2), 3);  // the any-alert entry
    EXPECT_EQ(CAlert::ModalAlert("Delete it?", "OK", "Cancel", "", 1, 2), 2);
    EXPECT_TRUE(qvh::AlertScript::Pending().empty());
    EXPECT_EQ(qvh::AssertionLog::Count("unscripted alert"), 0);
    // Each entry answers once. The same alert again finds none, so it returns its default, the
    // fifth argument (1), and the assertion log names its text.
    EXPECT_EQ(CAlert::ModalAlert("Delete it?", "OK", "Cancel", "", 1, 2), 1);
    EXPECT_EQ(qvh::AssertionLog::Count("unscripted alert: \"Delete it?\""), 1);
    // An answer naming a missing button takes the default.
    qvh::AlertScript::Add({"Sure?", 3});
    // The third label is empty, so there is no button 3 to press and the scripted answer gives way
    // to the default, 2.
    EXPECT_EQ(CAlert::ModalAlert("Sure?", "OK", "Cancel", "", 2, 2), 2);
    const auto shown = qvh::AlertScript::Shown();
    ASSERT_EQ(shown.size(), 4u);
    // The empty third label is left out of the recorded buttons.
    EXPECT_EQ(shown[1].buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_TRUE(shown[1].scripted);
    EXPECT_FALSE(shown[2].scripted);
    // Alerts switched off answer their default, unrecorded.
    CAlert::SetShowAlerts(0);
    // The alert still needs an answer when switched off. It gets the default, 2, and the count of
    // shown alerts stays at 4.
    EXPECT_EQ(CAlert::ModalAlert("Quiet", "OK", "Cancel", "", 2, 2), 2);
    EXPECT_EQ(qvh::AlertScript::Shown().size(), 4u);
}

TEST_F(InputServicesTest, AWarningTheUserAsksNotToSeeAgainAnswersWhatWasKeptWithoutShowing) {
    constexpr int32 kID = 4711;
    ZQString message("Effects go.");
    // The 1 after the ID asks for a Cancel button, and the null strings leave the labels to the
    // defaults. Cancel answers 3 although it is the second button shown: the number names the
    // button's slot, not its place in the list.
    auto warn = [&](int32 remember) {
        return CAlert::WarningAlertWithDontShowAgain(message, kID, 1, remember, kNullString, kNullString, kNullString,
                                                     1);
    };
    InterfacePtr<IDontShowAgainPrefs> prefs(QuerySessionPreferences<IDontShowAgainPrefs>());
    ASSERT_TRUE(prefs);
    struct Case {
        int16 button;
        bool tick;
        int32 remember;
        bool kept;  // later warnings answer without showing
    };
    const Case cases[] = {
        {1, false, CAlert::kRememberFirstButton, false},
        {3, false, CAlert::kRememberFirstButton, false},
        {1, true, CAlert::kRememberFirstButton, true},
        // A ticked Cancel is not kept: the user could never go on again.
        {3, true, CAlert::kRememberFirstButton, false},
        {3, true, CAlert::kRememberAnyAnswer, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.tick ? " ticked" : "") + " remember " + std::to_string(c.remember));
        // All rows use the same ID. An answer kept by an earlier row would otherwise keep this
        // row's warning from being shown, and its script entry would go unused.
        prefs->Forget(kID);
        qvh::AlertScript::Clear();
        // The empty text matches whatever alert comes first, and the third value is the state of
        // the tick box.
        qvh::AlertScript::Add({"", c.button, c.tick});
        EXPECT_EQ(warn(c.remember), c.button);
        auto shown = qvh::AlertScript::Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Effects go.");
        EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
        EXPECT_TRUE(shown[0].dontShowAgainOffered);
        EXPECT_EQ(shown[0].dontShowAgain, c.tick);
        int16 kept = 0;
        // The return value says whether an answer is kept for this ID.
        EXPECT_EQ(prefs->GetRememberedAnswer(kID, &kept) != 0, c.kept);
        // The next warning: answered at once when kept, else asked again
        // (unscripted here: the default, reported).
        qvh::AssertionLog::Clear();
        // The last row answers 3 again with no second alert. The ticked Cancel before it was not
        // kept, so the warning is shown again and, with no script left, takes the default 1.
        EXPECT_EQ(warn(c.remember), c.kept ? c.button : 1);
        EXPECT_EQ(qvh::AlertScript::Shown().size(), c.kept ? 1u : 2u);
        EXPECT_EQ(qvh::AssertionLog::Count("unscripted alert"), c.kept ? 0 : 1);
    }
    // A key is translated; a warning without Cancel has OK alone, and a
    // script's tick on a plain alert means nothing.
    prefs->Forget(kID);
    // Drops the alerts the rows have shown, so the count of two below covers just the two that
    // follow.
    qvh::AlertScript::Clear();
    // The script is matched against the text as shown. The entry therefore says "Really?", and the
    // answer would not be found if the key were left untranslated.
    qvh::test::ScopedTranslation text("kSomeWarningKey", "Really?");
    ZQString key;
    key.SetKey("kSomeWarningKey");
    qvh::AlertScript::Set({{"Really?", 1}, {"Plain", 1, true}});
    EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain(key, kID, 0, CAlert::kRememberFirstButton, kNullString,
                                                    kNullString, kNullString, 1),
              1);
    CAlert::WarningAlert("Plain");
    const auto shown = qvh::AlertScript::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(shown[1].dontShowAgainOffered);
    EXPECT_FALSE(shown[1].dontShowAgain);
}

TEST_F(InputServicesTest, TheMenuManagerRecordsTheNamedContextMenusItShows) {
    InterfacePtr<IApplication> app(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> manager(app->QueryActionManager());
    // The menu manager is another interface on the action manager's object, so it is queried from
    // there and not from the application.
    InterfacePtr<IMenuManager> menus(manager.get(), IID_IMENUMANAGER);
    ASSERT_TRUE(menus);
    // A menu without a name is refused and leaves no record, which is why a single entry is
    // expected after two calls.
    EXPECT_FALSE(menus->ShowContextMenu("", POINT{1, 2}, POINT{1, 2}, 1, nullptr, nullptr));
    EXPECT_TRUE(menus->ShowContextMenu("RtMouseLayout", POINT{1, 2}, POINT{1, 2}, 1, nullptr, nullptr));
    const auto shown = qvh::Menus::ShownContextMenus();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "RtMouseLayout");
    EXPECT_EQ(shown[0].where.y, 2);
}

TEST_F(InputServicesTest, ALayerTakesNewItemsOnlyShownAndUnlockedAndTheCommandMakesItSoUndoably) {
    // The two flags are shown and locked, in that order. Each layer fails one condition alone: the
    // first is unlocked but hidden, the second shown but locked.
    UID hidden{0}, locked{0};
    IDocument* doc = qvh::test::DocBuilder("Layers")
                          .Layer("Hidden", &hidden, false, false)
                          .Layer("Locked", &locked, true, true)
                          .Spread(1)
                          .Build();
    ASSERT_TRUE(doc);
    Utils<ILayerInputUtils> utils;
    ASSERT_TRUE(utils);
    InterfacePtr<IDocumentLayer> h(UIDRef(doc->GetDataBase(), hidden), IID_IDOCUMENTLAYER);
    InterfacePtr<IDocumentLayer> l(UIDRef(doc->GetDataBase(), locked), IID_IDOCUMENTLAYER);
    EXPECT_FALSE(utils->CanTakeNewItems(h.get()));
    EXPECT_FALSE(utils->CanTakeNewItems(l.get()));
    EXPECT_FALSE(utils->CanTakeNewItems(nullptr));
    // A null layer yields a null command, so a caller has to check the result before processing
    // it.
    EXPECT_FALSE(utils->CreateShowAndUnlockLayerCmd(nullptr, 0));
    // Each layer gets its own command, processed on its own, so there are two undo steps with the
    // locked layer's on top.
    for (IDocumentLayer* layer : {h.get(), l.get()}) {
        InterfacePtr<ICommand> cmd(utils->CreateShowAndUnlockLayerCmd(layer, 0));
        ASSERT_TRUE(cmd);
        EXPECT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
        EXPECT_TRUE(utils->CanTakeNewItems(layer));
    }
    qvh::UndoHistory undo(doc->GetDataBase());
    // Undoes the newest step alone: the second layer is locked again, while the first stays shown.
    ASSERT_TRUE(undo.Undo());
    EXPECT_FALSE(utils->CanTakeNewItems(l.get()));  // locked again
    EXPECT_TRUE(utils->CanTakeNewItems(h.get()));
}

TEST_F(InputServicesTest, EventValuesTheInputSinkAndViewCursors) {
    Utils<IEventValueUtils> values;
    QLEvent e(IEvent::kLButtonDn, POINT{0, 0});
    e.command = 1;
    e.shift = 1;
    // Modifiers are combined as bits, so command and shift together give both flags in one value.
    // A null event gives 0.
    EXPECT_EQ(values->GetEventValue(&e), IEvent::kCommandModifier | IEvent::kShiftModifier);
    EXPECT_EQ(values->GetEventValue(nullptr), 0);
    InterfacePtr<IInputEventSink> sink(GetExecutionContextSession(), IID_IINPUTEVENTSINK);
    ASSERT_TRUE(sink);
    sink->ReportEvent({"dragEnded", 1, "QVSN", 0, nullptr});
    EXPECT_EQ(qvh::ReportedInputEvents(), (std::vector<qvh::ReportedInputEvent>{{"dragEnded", 1, "QVSN", 0, false}}));
    // The test passes this pointer on purely as a key to look up a cursor. No object lives at the
    // address, so the cursor functions must not follow it.
    const IControlView* a = reinterpret_cast<const IControlView*>(0x10);
    EXPECT_EQ(qvh::GetViewCursor(a), qvh::kArrowCursor);
    // Setting a view's cursor also makes it the current one, as the two checks that follow show.
    qvh::SetViewCursor(a, 275);
    EXPECT_EQ(qvh::GetViewCursor(a), 275);
    EXPECT_EQ(qvh::GetCurrentCursor(), 275);
    // With its entry gone the view answers the arrow again, the same as a view that had no cursor
    // set.
    qvh::ForgetViewCursor(a);
    EXPECT_EQ(qvh::GetViewCursor(a), qvh::kArrowCursor);
}

TEST_F(InputServicesTest, AModalCursorShowsWhatItIsGivenAndGivesTheCursorBeforeItBackWhenItGoes) {
    const IControlView* a = reinterpret_cast<const IControlView*>(0x10);
    qvh::SetViewCursor(a, 275);
    // The caller owns the returned object, and deleting it is what ends the modal cursor.
    // Acquiring it leaves the current cursor alone until the first ChangeCursor.
    ModalCursor* cursor = AcquireModalCursor(3);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->GetKind(), 3);
    EXPECT_EQ(qvh::GetCurrentCursor(), 275) << "made, it changes nothing yet";
    cursor->ChangeCursor(290);
    EXPECT_EQ(qvh::GetCurrentCursor(), 290);
    qvh::SetViewCursor(a, 300);  // the view sets its own meanwhile
    // The same number as before, yet it must take effect: the view has put 300 in between.
    // Skipping the call because 290 was the last value given would leave 300 showing.
    cursor->ChangeCursor(290);
    EXPECT_EQ(qvh::GetCurrentCursor(), 290);
    EXPECT_EQ(qvh::GetViewCursor(a), 300) << "the view's own cursor is its own";
    // What comes back is 275, the cursor from before the modal one took over, and not the 300 the
    // view set in the meantime.
    delete cursor;
    EXPECT_EQ(qvh::GetCurrentCursor(), 275);
    // Removes the entry so that a cursor stored under this address is not found by a later test
    // using the same one.
    qvh::ForgetViewCursor(a);
}

} // namespace
