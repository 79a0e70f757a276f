// Played input: what a script's lines read as, the one error a line that
// cannot be read gives, and what playing them does to a window: events
// through the window's dispatch with the host's input state kept, waits on
// the loop's clock, pasteboard points where the view stands, snapshots of
// what the window shows, and the trackers the presses started.
#include <gtest/gtest.h>

#include "session/alerts.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "om/implementation_procs.h"
#include "om/registry.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "runtime/timer.h"
#include "testkit/picture.h"
#include "toolkit/gesture_capture.h"
#include "toolkit/input_script.h"
#include "toolkit/window_input.h"
#include "toolkit_test_support.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "tracking/tracking.h"
#include "win/gestures.h"
#include "testkit/host_hooks.h"

namespace {

using namespace toolkit_test;
using qvh::InputScript;
using Action = InputScript::Action;
namespace fs = std::filesystem;

// Names every script play.txt, which is why the expected messages start that way. A caller that
// does not care about the error may leave it out; the parser then writes into a local string.
std::optional<InputScript> Parse(const std::string& text, std::string* error = nullptr) {
    std::string ignored;
    return InputScript::Parse(text, "play.txt", error ? error : &ignored);
}

TEST(InputScriptReadTest, EveryKindOfLineReadsAsWritten) {
    struct Case {
        const char* line;
        Action action;
        // The normal form, not an echo of the line: words in lower case, file and tool names
        // quoted, and modifiers in the order shift, command, option whatever order they were
        // written in. In the table alt reads as option, and cmd and ctrl as command.
        const char* described;  // as a report shows it
    };
    const Case cases[] = {
        {"down 20,25", Action::kDown, "down 20,25"},
        {"  move   -3,4000  shift ", Action::kMove, "move -3,4000 shift"},
        {"UP 30,30 Command", Action::kUp, "up 30,30 command"},
        {"click 1,2 option cmd shift", Action::kClick, "click 1,2 shift command option"},
        {"click 1,2 alt ctrl", Action::kClick, "click 1,2 command option"},
        {"double-click pasteboard 120.5,-30.25", Action::kDoubleClick, "double-click pasteboard 120.5,-30.25"},
        {"right-click Pasteboard -7,8 # a comment", Action::kRightClick, "right-click pasteboard -7,8"},
        {"key Escape", Action::kKey, "key escape"},
        {"key z command", Action::kKey, "key z command"},
        {"keydown space", Action::kKeyDown, "keydown space"},
        {"tool \"direct selection\"", Action::kTool, "tool \"direct selection\""},
        {"wait 0", Action::kWait, "wait 0"},
        {"wait 3600000", Action::kWait, "wait 3600000"},
        {"snapshot out/after.png", Action::kSnapshot, "snapshot \"out/after.png\""},
        {"snapshot \"my \\\"best\\\" view.png\"", Action::kSnapshot, "snapshot \"my \\\"best\\\" view.png\""},
        {"wheel 30,40 0,1", Action::kWheel, "wheel 30,40 0,1"},
        {"Wheel pasteboard 10.5,-3 -0.5,-2 option shift", Action::kWheel, "wheel pasteboard 10.5,-3 -0.5,-2 shift option"},
        {"wheel 1,1 100,-100 command", Action::kWheel, "wheel 1,1 100,-100 command"},
        {"answer 2", Action::kAnswer, "answer 2"},
        {"Answer 1 \"Delete the page?\"", Action::kAnswer, "answer 1 \"Delete the page?\""},
        {"answer 1 Dont-Show-Again", Action::kAnswer, "answer 1 dont-show-again"},
        {"answer 3 \"Ungroup?\" dont-show-again", Action::kAnswer, "answer 3 \"Ungroup?\" dont-show-again"},
        {"window New", Action::kWindow, "window new"},
        {"window 2", Action::kWindow, "window 2"},
        {"snapshot behind.png Window 1", Action::kSnapshot, "snapshot \"behind.png\" window 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        // What a button or key down needs around it: an up, a down before.
        const bool up = c.action == Action::kUp;
        const std::string text = std::string(up ? "down 0,0\n" : "") + c.line +
                                 (c.action == Action::kDown ? "\nup 0,0" : "") +
                                 (c.action == Action::kKeyDown ? "\nkeyup space" : "") + "\n";
        auto script = Parse(text, &error);
        ASSERT_TRUE(script) << c.line << ": " << error;
        ASSERT_GE(script->Lines().size(), up ? 2u : 1u) << c.line;
        const InputScript::Line& line = script->Lines()[up ? 1 : 0];
        EXPECT_EQ(line.number, up ? 2 : 1);
        EXPECT_EQ(line.action, c.action) << c.line;
        EXPECT_EQ(line.Describe(), c.described) << c.line;
    }
    // A gesture's phases, each with its value, between a begin and an end.
    auto gesture = Parse("gesture begin 10,10\ngesture rotate 11,10 -12.5\ngesture magnify pasteboard 5,5 0.25\n"
                         "gesture pan 20,30\ngesture directional 20,30 4\nGESTURE End 20,30\n");
    ASSERT_TRUE(gesture);
    // Each pair is a line's kind number and its description, in script order. The numbers do not
    // follow that order: pan is 6 and directional 5, while the closing end is 2.
    const std::pair<int32_t, const char*> phases[] = {
        {1, "gesture begin 10,10"},     {3, "gesture rotate 11,10 -12.5"},     {4, "gesture magnify pasteboard 5,5 0.25"},
        {6, "gesture pan 20,30"},       {5, "gesture directional 20,30 4"},    {2, "gesture end 20,30"}};
    ASSERT_EQ(gesture->Lines().size(), std::size(phases));
    for (size_t i = 0; i < std::size(phases); ++i) {
        EXPECT_EQ(gesture->Lines()[i].action, Action::kGesture);
        EXPECT_EQ(gesture->Lines()[i].gestureKind, phases[i].first);
        EXPECT_EQ(gesture->Lines()[i].Describe(), phases[i].second);
        // A gesture line carries a point like the mouse lines do, but it does not count as a
        // press.
        EXPECT_TRUE(gesture->Lines()[i].IsPointer() && !gesture->Lines()[i].Presses());
    }
    EXPECT_EQ(gesture->Lines()[1].value, -12.5);
    EXPECT_EQ(gesture->Lines()[4].value, 4);
    // Keys: the virtual key and the character typed (Shift, from the line
    // or held, types the shifted character).
    auto keys = Parse("key e\nkey e shift\nkey 2 shift\nkey return\nkeydown shift\nkey = \nkeyup shift\nkey f12\n");
    ASSERT_TRUE(keys);
    // Shift leaves the virtual key alone and changes the character: 69 gives e or E. The = line
    // has no modifier of its own and types + because the keydown before it still holds shift. Keys
    // that type nothing, such as shift and f12, have character 0.
    const std::vector<std::pair<int32_t, char16_t>> typed = {{69, u'e'},   {69, u'E'}, {'2', u'@'}, {0x0D, u'\r'},
                                                              {0x10, 0},    {0xBB, u'+'}, {0x10, 0},   {0x7B, 0}};
    ASSERT_EQ(keys->Lines().size(), typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(keys->Lines()[i].virtualKey, typed[i].first) << "line " << i + 1;
        EXPECT_EQ(keys->Lines()[i].character, typed[i].second) << "line " << i + 1;
    }
    // Blank lines, comments and CR LF ends are skipped but counted.
    auto spaced = Parse("# a script\r\n\r\n   \n\tclick 5,5\r\n");
    ASSERT_TRUE(spaced);
    ASSERT_EQ(spaced->Lines().size(), 1u);
    EXPECT_EQ(spaced->Lines()[0].number, 4);
    EXPECT_EQ(spaced->Lines()[0].point, (ZQPoint{5, 5}));
    // An empty text is a valid script and not an error.
    EXPECT_TRUE(Parse(""));
    // A UTF-8 byte-order mark before the first line is no part of it.
    for (const char* text : {"\xEF\xBB\xBF" "click 5,5\n", "\xEF\xBB\xBF" "# marked\nclick 5,5\n", "\xEF\xBB\xBF"}) {
        // The third text is the mark alone. It must read without error and has no lines, so the
        // inner loop has nothing to check there.
        std::string error;
        auto marked = Parse(text, &error);
        ASSERT_TRUE(marked) << error;
        for (const InputScript::Line& line : marked->Lines()) EXPECT_EQ(line.Describe(), "click 5,5");
    }
    std::string error;
    EXPECT_FALSE(Parse("click 5,5\n\xEF\xBB\xBF" "click 5,5\n", &error));
    EXPECT_EQ(error.rfind("play.txt:2: ", 0), 0u) << error;
}

TEST(InputScriptReadTest, ALineThatCannotBeReadIsOneErrorNamingTheScriptTheLineAndTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump 1,2", "play.txt:1: \"jump\" is not an input line: down, move, up, click, double-click, right-click, "
                     "wheel, gesture, key, keydown, keyup, tool, wait, snapshot, menu, selection, history, refpoint, readout, cursor, view, dialog, answer, window, place, eyedropper, open, save, "
                     "close, document, pages or drag-out"},
        {"answer", "play.txt:1: answer wants a button, 1 to 3"},
        {"pages all", "play.txt:1: pages wants nothing, or select and the pages' UIDs (then scroll 0, 1 or 2)"},
        {"pages select", "play.txt:1: pages wants nothing, or select and the pages' UIDs (then scroll 0, 1 or 2)"},
        {"pages select 12 x", "play.txt:1: pages select wants page UIDs, got \"x\""},
        {"pages select 12 scroll 3", "play.txt:1: pages select ends with scroll 0, 1 or 2"},
        {"pages select scroll 1", "play.txt:1: pages select wants at least one page UID"},
        {"answer 4 \"Delete?\"", "play.txt:1: answer wants a button, 1 to 3, got \"4\""},
        {"answer 1 \"Delete?\" again", "play.txt:1: unexpected \"again\" after answer \"Delete?\""},
        {"answer 1 \"Delete?\" dont-show-again x",
         "play.txt:1: unexpected \"dont-show-again\" after answer \"Delete?\""},
        {"selection now", "play.txt:1: unexpected \"now\" after selection"},
        {"menu Edit", "play.txt:1: menu wants a menu and one of its items, such as menu Edit Copy"},
        {"wheel 1,1", "play.txt:1: wheel wants the notches after the point: DX,DY, each -100 to 100"},
        {"wheel 1,1 0,101", "play.txt:1: wheel wants the notches after the point: DX,DY, each -100 to 100, got \"0,101\""},
        {"wheel 1,1 up", "play.txt:1: wheel wants the notches after the point: DX,DY, each -100 to 100, got \"up\""},
        {"wheel 1,1 0,1 hyper", "play.txt:1: \"hyper\" is not a modifier: shift, command or option"},
        {"gesture 1,1", "play.txt:1: gesture wants a phase: begin, end, pan, rotate, magnify or directional, got \"1,1\""},
        {"gesture begin", "play.txt:1: gesture begin wants a point: X,Y in window pixels or pasteboard X,Y"},
        {"gesture begin 1,1\ngesture rotate 1,1\ngesture end 1,1",
         "play.txt:2: gesture rotate wants degrees after the point, -360 to 360"},
        {"gesture begin 1,1\ngesture magnify 1,1 -1\ngesture end 1,1",
         "play.txt:2: gesture magnify wants the change after the point, above -1 and up to 100, got \"-1\""},
        {"gesture begin 1,1\ngesture directional 1,1 5\ngesture end 1,1",
         "play.txt:2: gesture directional wants a direction after the point, 1 to 4, got \"5\""},
        {"gesture begin 1,1\ngesture pan 1,1 3\ngesture end 1,1", "play.txt:2: unexpected \"3\" after gesture"},
        {"gesture pan 1,1", "play.txt:1: gesture pan outside a gesture: a gesture begin is missing"},
        {"gesture end 1,1", "play.txt:1: gesture end outside a gesture: a gesture begin is missing"},
        {"gesture begin 1,1\ngesture begin 2,2\ngesture end 1,1",
         "play.txt:2: gesture begin while the gesture of line 1 runs: its end is missing"},
        {"click 1,1\ngesture begin 1,1\ngesture pan 2,2",
         "play.txt:2: the script ends inside the gesture begun here: a gesture end is missing"},
        {"click 1,1\n\nclick", "play.txt:3: click wants a point: X,Y in window pixels or pasteboard X,Y"},
        {"click pasteboard", "play.txt:1: click wants a point: X,Y in window pixels or pasteboard X,Y"},
        {"move 1;2", "play.txt:1: \"1;2\" is not a point: X,Y in window pixels or pasteboard X,Y"},
        {"move 1,", "play.txt:1: \"1,\" is not a point: X,Y in window pixels or pasteboard X,Y"},
        {"move 1e3,2", "play.txt:1: \"1e3,2\" is not a point: X,Y in window pixels or pasteboard X,Y"},
        {"move +1,2", "play.txt:1: \"+1,2\" is not a point: X,Y in window pixels or pasteboard X,Y"},
        {"move 1.5,2", "play.txt:1: \"1.5,2\": window pixels are whole numbers (pasteboard X,Y takes fractions)"},
        {"move 100001,0", "play.txt:1: \"100001,0\": the point lies too far out (window pixels up to 100000 either way)"},
        {"move pasteboard 0,-10000001",
         "play.txt:1: \"0,-10000001\": the point lies too far out (pasteboard coordinates up to 10000000 either way)"},
        {"click 1,2 hyper", "play.txt:1: \"hyper\" is not a modifier: shift, command or option"},
        {"key", "play.txt:1: key wants a key: a letter, a digit, escape, return, space, ..."},
        {"key ab", "play.txt:1: \"ab\" is not a key: a letter, a digit, escape, return, tab, backspace, delete, space, "
                   "left, right, up, down, home, end, pageup, pagedown, f1 to f12, shift, command, option, or one of "
                   "= - , . / ; ' [ ] \\ `"},
        {"keydown a shift", "play.txt:1: unexpected \"shift\" after keydown \"a\""},
        {"wait", "play.txt:1: wait wants milliseconds, a whole number 0 to 3600000"},
        {"wait 1.5", "play.txt:1: wait wants milliseconds, a whole number 0 to 3600000, got \"1.5\""},
        {"wait -1", "play.txt:1: wait wants milliseconds, a whole number 0 to 3600000, got \"-1\""},
        {"wait 3600001", "play.txt:1: wait wants milliseconds, a whole number 0 to 3600000, got \"3600001\""},
        {"wait 10 20", "play.txt:1: unexpected \"20\" after wait"},
        {"tool", "play.txt:1: tool wants a tool's name"},
        {"tool a b", "play.txt:1: unexpected \"b\" after tool \"a\""},
        {"snapshot", "play.txt:1: snapshot wants the name of a PNG file"},
        {"snapshot \"\"", "play.txt:1: snapshot wants the name of a PNG file"},
        {"snapshot \"a.png", "play.txt:1: a quoted word that does not end"},
        {"snapshot \"a\\n.png\"", "play.txt:1: in a quoted word only \\\" and \\\\ may follow a backslash"},
        {"snapshot \"a\"b", "play.txt:1: a quoted word runs into \"b\""},
        {"click 1,2\x1b[2J", "play.txt:1: the line holds a control character"},
        {"tool \xff\xfe", "play.txt:1: the line is not UTF-8 text"},
        {"down 1,1\ndown 2,2\nup 2,2", "play.txt:2: down while the button is down since line 1: an up is missing"},
        {"down 1,1\nclick 2,2\nup 2,2", "play.txt:2: click while the button is down since line 1: an up is missing"},
        {"up 1,1", "play.txt:1: up while the button is not down: a down is missing"},
        {"keyup a", "play.txt:1: keyup a while it is not down: a keydown is missing"},
        {"keydown a\nkeydown A\nkeyup a", "play.txt:2: keydown a while it is down since line 1"},
        {"keydown shift\nkey shift\nkeyup shift", "play.txt:2: key shift while it is down since line 1"},
        {"click 1,1\ndown 5,5\nmove 6,6", "play.txt:2: the script ends with the button down: an up is missing"},
        {"keydown space\nclick 1,1", "play.txt:1: the script ends with space held down: a keyup is missing"},
        {"window", "play.txt:1: window wants new or a window's number, 1 to 1000"},
        {"window 0", "play.txt:1: window wants new or a window's number, 1 to 1000, got \"0\""},
        {"window old", "play.txt:1: window wants new or a window's number, 1 to 1000, got \"old\""},
        {"window new 2", "play.txt:1: unexpected \"2\" after window"},
        {"snapshot a.png window", "play.txt:1: snapshot FILE window wants a window's number, 1 to 1000"},
        {"snapshot a.png window 1001",
         "play.txt:1: snapshot FILE window wants a window's number, 1 to 1000, got \"1001\""},
        {"snapshot a.png 2", "play.txt:1: unexpected \"2\" after snapshot \"a.png\""},
        // A button held across a window line carries its drag there; a
        // drag-out needs a button held.
        {"click 1,1\ndrag-out", "play.txt:2: drag-out while the button is not down: a down is missing"},
        {"keydown shift\nwindow 1\nkeyup shift",
         "play.txt:2: window while shift is down since line 1: a keyup is missing"},
        {"gesture begin 1,1\nwindow 1\ngesture end 1,1",
         "play.txt:2: window inside the gesture begun on line 1: its end is missing"},
    };
    // The whole message is compared, so a change to the parser's wording, or to its lists of
    // commands and keys, has to be made in the table too.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // The script's name is shown escaped, so the message stays one line.
    std::string error;
    // The name holds a real line break; the message must show it as a backslash and an n.
    EXPECT_FALSE(InputScript::Parse("jump", "a\nb.txt", &error));
    EXPECT_EQ(error.rfind("a\\nb.txt:1: ", 0), 0u) << error;
}

TEST(InputScriptReadTest, AFileIsReadOnlyWhenItIsARegularFileOfAtMostTheLimit) {
    // The process ID in the folder name keeps test runs going on at the same time out of each
    // other's files. Everything is made under this folder and removed with it at the end.
    const fs::path folder = fs::temp_directory_path() / ("input-script-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path good = folder / "good.txt", big = folder / "big.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Read opens it.
    std::ofstream(good) << "click 1,1\nwait 5\n";
    // One byte over the limit. The text is a single long comment, which would read without
    // complaint, so size is the one reason left to refuse it.
    std::ofstream(big) << std::string(InputScript::kMaxBytes + 1, '#');
    std::string error;
    auto script = InputScript::Read(good.string(), &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->Name(), good.string());
    EXPECT_EQ(script->Lines().size(), 2u);
    struct Case {
        fs::path path;
        const char* reason;
    };
    // Each path fails for a different reason. /dev/zero has no end, so it has to be turned away by
    // its file type before its bytes are read; a reader that went by content would not finish.
    const Case cases[] = {{folder / "missing.txt", "No such file or directory"},
                          {folder, "it is a folder"},
                          {"/dev/zero", "not a regular file"},
                          {big, "larger than"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(InputScript::Read(c.path.string(), &error)) << c.path;
        // The message starts with the path and the reason follows. The reason is searched for and
        // not compared whole, so text around it may vary.
        EXPECT_EQ(error.rfind(c.path.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    fs::remove_all(folder);
}

// --- playing ------------------------------------------------------------------------

constexpr ImplementationID kPlayTrackerImpl{0xF0CE51};
// A boss with nothing but a tracker on it. The press test creates it from an event handler and
// expects this class ID, and the name given in SetUp, in the report of the line played.
constexpr ClassID kPlayTrackerBoss{0xF0CE51};

// A window (120 x 90) of a panel with the input widget at (10, 10)-(60, 50)
// and a blue one at (60, 40)-(110, 80), on a host with a manual clock.
class InputScriptPlayTest : public ::testing::Test {
protected:
    // The order matters. The host comes first, then the boss definitions, then the views made from
    // them, then the window that shows the views, and last the key focus. TearDown takes them
    // apart in roughly the opposite order.
    void SetUp() override {
        qvh::AssertionLog::Clear();
        qvh::HostConfig config;
        config.printAssertions = false;
        // The host reads time from this manual clock, so time stands still unless something moves
        // it, and the tests can expect exact milliseconds.
        config.clock = &clock;
        host = std::make_unique<qvh::Host>(config);
        DefineToolkitTestBosses(bosses);
        DefineInputWidget(bosses);
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        // TearDown does not unregister the implementation, so it may still be there from an
        // earlier test. The boss that uses it is scoped and is defined afresh each time.
        if (!qvh::FindImplementation(kPlayTrackerImpl))
            om->RegisterImplementation(kInputTestPlugin, kPlayTrackerImpl, &CreateImplementation<CTracker>,
                                       &DestroyImplementation<CTracker>, &SizeOfImplementation<CTracker>, nullptr,
                                       nullptr, nullptr);
        trackers = std::make_unique<qvh::test::ScopedBossDefinitions>(std::vector<qvh::BossDefinition>{
            {kPlayTrackerBoss, std::nullopt, {{IID_ITRACKER, kPlayTrackerImpl}}, "PlayTrackerBoss"}});
        // The log and the event callback are shared by all tests, so both are emptied before any
        // view exists.
        Log().clear();
        AllEventsHandler::onEvent = nullptr;
        panel = NewView(kHostToolkitPanelBoss);
        input = NewView(kInputWidgetBoss);
        blue = NewView(kPaintWidgetBoss);
        ASSERT_TRUE(panel && input && blue);
        // Blue, to tell this widget from the input widget in a picture.
        As<PaintWidget>(blue.get())->color = 0x0000FF;
        panel->SetFrame({0, 0, 120, 90}, 0);
        Add(panel.get(), input.get(), {10, 10, 60, 50});
        Add(panel.get(), blue.get(), {60, 40, 110, 80});
        window = std::make_unique<qelui::ui::UI_Window>(120, 90);
        window->SetContentView(panel.get());
        // Key lines are not aimed at a point; they go to whoever has the key focus. The input
        // widget needs it for its key events to appear in the log.
        InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
        InterfacePtr<IEventHandler> handler(input.get(), IID_IEVENTHANDLER);
        ASSERT_TRUE(focus && handler && focus->SetKeyFocus(handler.get(), 1));
        // Lets the loop finish what building the window has queued, so it does not mix with the
        // test's own events.
        host->GetEventLoop().RunUntilIdle();
    }
    void TearDown() override {
        // The callbacks capture locals of the test body by reference, and those are gone by now,
        // so the callback is dropped before closing the window can cause another event.
        AllEventsHandler::onEvent = nullptr;
        // The window goes before the views it shows, the views before the boss definitions they
        // were made from, and the host after everything that runs on it.
        window.reset();
        panel = InterfacePtr<IControlView>();
        blue = InterfacePtr<IControlView>();
        input = InterfacePtr<IControlView>();
        trackers.reset();
        bosses.Clear();
        host.reset();
    }
    // Turns a point in the window into a point on the screen, which is what events carry. Points
    // in the scripts count from the window's top left corner, where the panel's frame also starts.
    POINT Global(int x, int y) const {
        const POINT origin = As<AbstractControlView>(panel.get())->GetWindowScreenOrigin();
        return POINT{origin.x + x, origin.y + y};
    }
    // Plays `text`; fails the test when it does not read or play.
    std::vector<InputScript::Played> Play(const std::string& text, IControlView* view = nullptr) {
        std::string error;
        auto script = InputScript::Parse(text, "play.txt", &error);
        EXPECT_TRUE(script) << error;
        // The function returns a value, so it cannot use ASSERT; it records the failure and leaves
        // by hand before the empty script is touched.
        if (!script) return {};
        std::vector<InputScript::Played> played;
        auto failure = script->Play(*window, view, [&](const InputScript::Played& p) { played.push_back(p); });
        // The streamed text is evaluated just when the check fails, so failure is dereferenced
        // when it holds a message and not otherwise.
        EXPECT_FALSE(failure) << failure->message;
        return played;
    }

    // Starts at 1000, the base of the times the timer test expects. It is declared before the
    // host, which keeps a pointer to it, so it is also destroyed after the host.
    qvh::ManualClock clock{1000};
    std::unique_ptr<qvh::Host> host;
    qvh::test::BossScopes bosses;
    std::unique_ptr<qvh::test::ScopedBossDefinitions> trackers;
    InterfacePtr<IControlView> panel, input, blue;
    std::unique_ptr<qelui::ui::UI_Window> window;
};

TEST_F(InputScriptPlayTest, EachLineReachesTheWidgetAsEventsWithTheHostsInputStateKept) {
    // The 600 ms waits start new click series. Presses up to 500 ms apart at the same place join
    // up, so without the first wait the double-click at 40,20 would continue the click made there
    // just before, and its first press would not arrive as a plain button down.
    Play("down 20,25\n"
         "move 30,30 shift\n"
         "up 30,30\n"
         "click 40,20 command option\n"
         "move 70,50\n"  // over the blue widget: its handler hears it, not the input widget's
         "wait 600\n"
         "double-click 40,20\n"
         "wait 600\n"
         "right-click 15,15\n"
         "keydown space\n"
         "click 20,20\n"
         "keyup space\n"
         "key e shift\n"
         "keydown command\n"
         "move 21,21\n"
         "keyup command\n");
    struct Expected {
        IEvent::EventType type;
        int x, y;            // window point (keys: where the pointer was)
        const char* flags;   // the event's modifiers: s c o, and r for a release
        const char* held;    // the input state: s c o for the keys, _ for space, b for the button
    };
    // A line's modifiers go down as keys before its events and up after
    // them (each key's own event carries the modifiers before it is down,
    // and while it is).
    const Expected expected[] = {
        {IEvent::kLButtonDn, 20, 25, "", "b"},
        {IEvent::kKeyDown, 20, 25, "", "sb"},
        {IEvent::kMouseDrag, 30, 30, "s", "sb"},
        {IEvent::kKeyUp, 30, 30, "s", "b"},
        {IEvent::kLButtonUp, 30, 30, "r", ""},
        {IEvent::kKeyDown, 30, 30, "", "c"},
        {IEvent::kKeyDown, 30, 30, "c", "co"},
        {IEvent::kLButtonDn, 40, 20, "co", "cob"},
        {IEvent::kLButtonUp, 40, 20, "cor", "co"},
        {IEvent::kKeyUp, 40, 20, "co", "c"},
        {IEvent::kKeyUp, 40, 20, "c", ""},
        {IEvent::kLButtonDn, 40, 20, "", "b"},  // after the wait: a new series
        {IEvent::kLButtonUp, 40, 20, "r", ""},
        {IEvent::kButtonDblClk, 40, 20, "", "b"},
        {IEvent::kLButtonUp, 40, 20, "r", ""},
        {IEvent::kRButtonDn, 15, 15, "", "b"},
        {IEvent::kRButtonUp, 15, 15, "r", ""},
        {IEvent::kKeyDown, 15, 15, "", "_"},
        {IEvent::kLButtonDn, 20, 20, "", "_b"},
        {IEvent::kLButtonUp, 20, 20, "r", "_"},
        {IEvent::kKeyUp, 20, 20, "", ""},
        {IEvent::kKeyDown, 20, 20, "", "s"},
        {IEvent::kKeyDown, 20, 20, "s", "s"},
        {IEvent::kKeyUp, 20, 20, "s", "s"},
        {IEvent::kKeyUp, 20, 20, "s", ""},
        {IEvent::kKeyDown, 20, 20, "", "c"},
        {IEvent::kMouseMove, 21, 21, "c", "c"},
        {IEvent::kKeyUp, 21, 21, "c", ""},
    };
    // The 16 lines give 28 events. The move to 70,50 has no row, because the blue widget gets it;
    // a 29th event would mean it leaked to the input widget. The ASSERT also keeps the loop from
    // indexing past the log.
    ASSERT_EQ(Log().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("event " + std::to_string(i + 1));
        const Received& r = Log()[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.type, e.type);
        // The event's own point and the host's idea of where the mouse is must agree. For key
        // events this is where the pointer was last put, such as 20,25 for the shift pressed
        // before the drag.
        EXPECT_EQ(r.global, Global(e.x, e.y));
        EXPECT_EQ(r.mouse, Global(e.x, e.y));
        // Built in the fixed order s, c, o, r, the order the table uses. These are the modifiers
        // the event itself carries.
        std::string flags = std::string(r.shift ? "s" : "") + (r.command ? "c" : "") + (r.optionAlt ? "o" : "") +
                            (r.released ? "r" : "");
        EXPECT_EQ(flags, e.flags);
        // This is the host's input state, read while the event was handled. It runs ahead of the
        // flags on a key's own press: the shift press before the drag has empty flags but already
        // counts as held.
        std::string held = std::string(r.shiftHeld ? "s" : "") + (r.commandHeld ? "c" : "") +
                           (r.optionHeld ? "o" : "") + (r.spaceHeld ? "_" : "") + (r.buttonDown ? "b" : "");
        EXPECT_EQ(held, e.held);
    }
    // Index into the log from zero, then the virtual key. 0x10 is shift, 0x11 command and 0x12
    // option. For the click with both modifiers, command goes down before option and comes up
    // after it, so the releases at 9 and 10 run in reverse.
    const std::vector<std::pair<size_t, int32>> keys = {{1, 0x10}, {5, 0x11}, {6, 0x12}, {9, 0x12}, {10, 0x11},
                                                        {17, 0x20}, {21, 0x10}, {22, 69}, {25, 0x11}};
    for (const auto& [index, key] : keys) EXPECT_EQ(Log()[index].virtualKey, key) << "event " << index + 1;
    EXPECT_EQ(Log()[17].character, u' ');
    // The shift added by the line itself makes the key type a capital, as a held shift would.
    EXPECT_EQ(Log()[22].character, u'E');
    // Nothing is left held.
    EXPECT_FALSE(IsShiftKeyPressed() || IsCommandKeyPressed() || IsOptionAltKeyPressed() || IsSpaceKeyPressed() ||
                 IsMouseButtonDown());
    // Playing the script must not have raised any host assertion; SetUp emptied the log, so
    // whatever is in it comes from this test.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// A gesture capture that notes the steps it is given and what the gesture
// information of each step's message says.
class NotingCapture : public qelui::ui::GestureCapture {
public:
    using GestureCapture::GestureCapture;
    struct Step {
        int32_t kind;
        POINT global;       // the pointer event's screen point
        POINT information;  // the gesture information's point on the screen
    };
    bool DispatchCapturedEvent(qelui::ui::PointerEvent* event) override {
        // The point -1,-1 means that no gesture information was read. No expected point equals it,
        // so a step whose information cannot be read fails the comparison later.
        Step step{event->gestureKind, POINT{event->screenX, event->screenY}, POINT{-1, -1}};
        GESTUREINFO info;
        // The function is looked up by name at run time. If the lookup gives null, the step keeps
        // its -1,-1 mark instead of calling through a null pointer.
        auto read = reinterpret_cast<GetGestureInfoProc>(GetProcAddress(GetModuleHandleW(u"user32.dll"), "GetGestureInfo"));
        if (event->osMessage == WM_GESTURE && read && read(event->osLParam, &info)) {
            POINT origin{0, 0};
            ClientToScreen(event->osWindow, &origin);
            // The information's point is taken as relative to the window, so the window's client
            // origin is added to make it comparable with the event's screen point.
            step.information = POINT{info.ptsLocation.x + origin.x, info.ptsLocation.y + origin.y};
        }
        // Kept so that the test can try a handle again once its dispatch is over.
        handles.push_back(event->osLParam);
        steps.push_back(step);
        return true;
    }
    std::vector<Step> steps;
    std::vector<uint64_t> handles;
};

TEST_F(InputScriptPlayTest, WheelAndGestureLinesReachTheWidgetOrTheGesturesCapture) {
    Play("wheel 20,25 0,1 option\n"
         "wheel 30,30 -2,0.5 command shift\n"
         "gesture begin 20,20\n"
         "gesture pan 30,30\n"
         "gesture end 30,30\n");
    struct Expected {
        IEvent::EventType type;
        int x, y;
        ZQPoint wheel;
        const char* flags;
        int32 gesture;
    };
    // Rows hold the event type, the window point, the wheel notches, the modifiers and the gesture
    // kind, where 1 is begin, 6 pan and 2 end. Fractions of a notch, such as 0.5, must arrive
    // unrounded.
    const Expected expected[] = {
        {IEvent::kMouseWheel, 20, 25, {0, 1}, "o", 0},  {IEvent::kMouseWheel, 30, 30, {-2, 0.5}, "sc", 0},
        {IEvent::kGesture, 20, 20, {0, 0}, "", 1},       {IEvent::kGesture, 30, 30, {0, 0}, "", 6},
        {IEvent::kGesture, 30, 30, {0, 0}, "", 2},
    };
    // The modifiers on the wheel lines also arrive as key presses and releases. They are filtered
    // out here, since the previous test covers them.
    std::vector<Received> events;
    for (const Received& r : Log())
        if (r.type == IEvent::kMouseWheel || r.type == IEvent::kGesture) events.push_back(r);
    // Lists the types of all logged events, as text for the failure message if the count is wrong.
    std::string types;
    for (const Received& r : Log()) types += std::to_string(r.type) + " ";
    ASSERT_EQ(events.size(), std::size(expected)) << types;
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("event " + std::to_string(i + 1));
        EXPECT_EQ(events[i].type, expected[i].type);
        EXPECT_EQ(events[i].global, Global(expected[i].x, expected[i].y));
        EXPECT_EQ(events[i].wheel.x, expected[i].wheel.x);
        EXPECT_EQ(events[i].wheel.y, expected[i].wheel.y);
        EXPECT_EQ(std::string(events[i].shift ? "s" : "") + (events[i].command ? "c" : "") + (events[i].optionAlt ? "o" : ""),
                  expected[i].flags);
        EXPECT_EQ(events[i].gestureKind, expected[i].gesture);
    }

    // While a capture is held, every step goes to it wherever it happens,
    // and the step's gesture information is readable while it is handled.
    Log().clear();
    auto* capture = new NotingCapture(nullptr, nullptr);
    // From here the manager holds a reference of its own besides the test's, which is the count of
    // 2 checked below.
    qelui::ui::UI_NodeManager::Get(false)->BeginGestureCapture(capture);
    Play("gesture begin 20,20\ngesture rotate 70,50 15\ngesture end 100,80\n");
    EXPECT_TRUE(Log().empty()) << "the widgets hear nothing of a captured gesture";
    ASSERT_EQ(capture->steps.size(), 3u);
    // 70,50 lies on the blue widget and 100,80 at its lower edge, yet the capture gets every step.
    // The event's point and the point in the gesture information must both be the same screen
    // point.
    const std::pair<int32_t, POINT> steps[] = {{1, Global(20, 20)}, {3, Global(70, 50)}, {2, Global(100, 80)}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(capture->steps[i].kind, steps[i].first);
        EXPECT_EQ(capture->steps[i].global, steps[i].second);
        EXPECT_EQ(capture->steps[i].information, steps[i].second);
    }
    // The information lives as long as its event's dispatch.
    GESTUREINFO info;
    // Cleared first, so the error read afterwards must come from the call in between.
    SetLastError(0);
    EXPECT_FALSE(GetGestureInfo(capture->handles[0], &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Ending the capture lets go of the manager's reference.
    EXPECT_EQ(capture->GetRefCount(), 2);
    qelui::ui::UI_NodeManager::Get(false)->EndGestureCapture(false);
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get(false)->GetGestureCapture(), nullptr);
    EXPECT_TRUE(capture->HasEnded());
    EXPECT_EQ(capture->GetRefCount(), 1);
    // Gives back the reference the test got from new; the manager's went when the capture ended.
    capture->ReleaseObject();
}

TEST_F(InputScriptPlayTest, PressesCloseInTimeAndPlaceAreOneClickSeries) {
    struct Case {
        const char* script;
        std::vector<IEvent::EventType> presses;
    };
    using E = IEvent;
    // Pins the limits of a series. 500 ms apart still joins and 501 does not; 4 pixels off in x
    // and y still joins and 5 does not. A series ends at three, so a fourth press is a plain one
    // again. A right press in between does not break the left button's series: the click after it
    // is still a double-click.
    const Case cases[] = {
        {"click 20,20\nclick 20,20", {E::kLButtonDn, E::kButtonDblClk}},
        {"click 20,20\nclick 24,16\nclick 20,20\nclick 20,20", {E::kLButtonDn, E::kButtonDblClk, E::kButtonTrplClk, E::kLButtonDn}},
        {"click 20,20\nwait 500\nclick 20,20", {E::kLButtonDn, E::kButtonDblClk}},
        {"click 20,20\nwait 501\nclick 20,20", {E::kLButtonDn, E::kLButtonDn}},
        {"click 20,20\nclick 25,20", {E::kLButtonDn, E::kLButtonDn}},
        {"double-click 20,20\nclick 20,20", {E::kLButtonDn, E::kButtonDblClk, E::kButtonTrplClk}},
        {"click 20,20\nright-click 20,20\nclick 20,20", {E::kLButtonDn, E::kRButtonDn, E::kButtonDblClk}},
    };
    for (const Case& c : cases) {
        Log().clear();
        Play(std::string("wait 1000\n") + c.script);  // far from the previous case's presses
        std::vector<IEvent::EventType> presses;
        // The scripts have no moves or modifiers, so with the releases taken out the presses are
        // what remains.
        for (const Received& r : Log())
            if (r.type != E::kLButtonUp && r.type != E::kRButtonUp) presses.push_back(r.type);
        EXPECT_EQ(presses, c.presses) << c.script;
    }
}

// Counts its calls and the clock's time at each.
struct TimerProbe {
    // The timer hands back the probe as its context. After a return of 0 it keeps firing, as the
    // three calls in the test show. Time comes from the host's current clock, which here is the
    // fixture's manual one.
    static int32 Tick(void* context) {
        auto* probe = static_cast<TimerProbe*>(context);
        probe->calls.push_back(qvh::CurrentClock().NowMs());
        return 0;
    }
    std::vector<int64_t> calls;
};

TEST_F(InputScriptPlayTest, WaitsRunTheLoopsTimersOnItsClockAndEventsTakeNoTime) {
    // A press starts a 100 ms timer, as a tracker starts its mouse-steady one.
    TimerProbe probe;
    InterfacePtr<ITimer> timer(CreateObject2<ITimer>(kTimerBoss));
    ASSERT_TRUE(timer);
    // The press at 1000 makes the first call due at 1100. The release stops the timer, so the last
    // wait of 1000 ms must add no call.
    AllEventsHandler::onEvent = [&](const Received& r) {
        if (r.type == IEvent::kLButtonDn) timer->Start(&TimerProbe::Tick, 100, &probe);
        if (r.type == IEvent::kLButtonUp) timer->Stop();
    };
    std::vector<std::pair<size_t, int64_t>> afterEachLine;  // calls so far, clock
    std::string error;
    auto script = InputScript::Parse("down 20,20\nwait 99\nmove 21,21\nwait 1\nwait 250\nup 21,21\nwait 1000\n",
                                     "play.txt", &error);
    ASSERT_TRUE(script) << error;
    // Plays the script directly and not through the helper, because the number of calls and the
    // clock have to be read as each line ends.
    EXPECT_FALSE(script->Play(*window, nullptr, [&](const InputScript::Played&) {
        afterEachLine.emplace_back(probe.calls.size(), clock.NowMs());
    }));
    // One pair per line. The down takes no time (1000), the wait of 99 falls 1 ms short of the
    // timer (1099, no call), the move takes no time, and the wait of 1 reaches it (1100, one
    // call). The wait of 250 passes 1200 and 1300 and ends at 1350 with three.
    const std::vector<std::pair<size_t, int64_t>> expected = {{0, 1000}, {0, 1099}, {0, 1099}, {1, 1100},
                                                              {3, 1350}, {3, 1350}, {3, 2350}};
    EXPECT_EQ(afterEachLine, expected);
    // Both calls within the long wait see their own due time, not 1350: the wait moves the clock
    // from one timer to the next instead of jumping to its end.
    EXPECT_EQ(probe.calls, (std::vector<int64_t>{1100, 1200, 1300}));
}

TEST_F(InputScriptPlayTest, PasteboardPointsAreTakenWhereTheViewStandsWhenTheLinePlays) {
    auto* view = As<AbstractControlView>(input.get());
    // Puts pasteboard -100,-50 at the widget's corner, which is at 10,10 in the window. The bounds
    // are 50 by 40 like the widget, so there is no scaling: -95.5,-44 is 4.5,6 from the corner and
    // lands at 14.5,16.
    view->SetContentBounds({-100, -50, -50, -10});
    // A timer scrolls the view during the wait.
    struct Scroll {
        static int32 Run(void* context) {
            static_cast<AbstractControlView*>(context)->SetContentBounds({0, 0, 50, 40});
            return 0;
        }
    };
    InterfacePtr<ITimer> timer(CreateObject2<ITimer>(kTimerBoss));
    // Due 50 ms into the 60 ms wait, so it fires between the two clicks. With the origin then at
    // 0,0, the point 5,5 lands at 15,15. Placing both points before the play began would put the
    // second one far off the widget.
    timer->Start(&Scroll::Run, 50, view);
    const auto played = Play("click pasteboard -95.5,-44\nwait 60\nclick pasteboard 5,5\n", input.get());
    timer->Stop();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].windowPoint, (ZQPoint{14.5, 16}));
    EXPECT_EQ(played[2].windowPoint, (ZQPoint{15, 15}));
    // A press and a release for each click. The report keeps the fraction in 14.5, while the event
    // goes to the whole pixel 14.
    ASSERT_EQ(Log().size(), 4u);
    EXPECT_EQ(Log()[0].global, Global(14, 16));
    EXPECT_EQ(Log()[2].global, Global(15, 15));

    // Without a layout view the line cannot play.
    auto script = Parse("click 1,1\nclick pasteboard 5,5\n");
    ASSERT_TRUE(script);
    auto failure = script->Play(*window, nullptr);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 2);
    EXPECT_EQ(failure->message, "play.txt:2: a pasteboard point, but the window has no layout view");
    EXPECT_TRUE(failure->scriptFault);
}

TEST_F(InputScriptPlayTest, ASnapshotWritesWhatTheWindowShowsAtThatLine) {
    const fs::path folder = fs::temp_directory_path() / ("input-script-snap-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string before = (folder / "before.png").string(), after = (folder / "after.png").string();
    // The click paints the input widget green.
    AllEventsHandler::onEvent = [&](const Received& r) {
        // Changes the colour on the press alone, then marks the widget as needing paint; without
        // that the second snapshot could show the old colour.
        if (r.type != IEvent::kLButtonDn) return;
        As<PaintWidget>(input.get())->color = 0x00FF00;
        input->InvalidateRect(nullptr);
    };
    // A snapshot has the window's device pixels, so 120 by 90 at 1.5 becomes 180 by 135. Script
    // points are not scaled: the click at 20,20 and the pixel 30,30 read below are the same place
    // on the input widget.
    ASSERT_TRUE(window->SetScaleFactor(1.5f));
    const auto played = Play("snapshot \"" + before + "\"\nclick 20,20\nsnapshot \"" + after + "\"\n");
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[2].width, 180);
    EXPECT_EQ(played[2].height, 135);
    qvh::test::Picture first(before), second(after);
    ASSERT_TRUE(first.Ok() && second.Ok());
    ASSERT_EQ(second.Width(), window->GetPixelWidth());
    ASSERT_EQ(second.Height(), window->GetPixelHeight());
    // Red before the click and green after it, so each snapshot was taken when its line played and
    // not at the end.
    EXPECT_EQ(first.At(30, 30), 0xFF0000u);
    EXPECT_EQ(second.At(30, 30), 0x00FF00u);
    for (int y = 0; y < second.Height(); ++y)
        for (int x = 0; x < second.Width(); ++x)
            ASSERT_EQ(second.At(x, y), window->GetPixel(x, y) & 0xFFFFFF) << x << "," << y;

    // A file that cannot be written stops the play there; the system failed,
    // not the script.
    auto script = Parse("snapshot \"" + (folder / "missing" / "x.png").string() + "\"\nclick 1,1\n");
    ASSERT_TRUE(script);
    // Emptied so that the check below shows that the click after the failed snapshot was not
    // played.
    Log().clear();
    auto failure = script->Play(*window, nullptr);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "play.txt:1: snapshot " + (folder / "missing" / "x.png").string() +
                                    ": opening its folder " + (folder / "missing").string() +
                                    ": No such file or directory");
    EXPECT_FALSE(failure->scriptFault);
    EXPECT_TRUE(Log().empty());
    fs::remove_all(folder);
}

TEST_F(InputScriptPlayTest, AnAnswerLineAnswersTheAlertsThatComeAfterIt) {
    // Each click asks a question, as a command that confirms does.
    std::vector<int16> answers;
    AllEventsHandler::onEvent = [&](const Received& r) {
        // A second press within 500 ms at the same place would arrive as a double-click and ask
        // nothing. That is why the script waits 600 ms between its two clicks.
        if (r.type != IEvent::kLButtonDn) return;
        // The text is chosen before the answer is added, so the first press asks \"Delete the
        // page?\" and later ones \"Keep it?\". The value returned is the number of the button that
        // answered.
        answers.push_back(CAlert::ModalAlert(answers.empty() ? "Delete the page?" : "Keep it?", "Yes", "No", "", 1, 2));
    };
    // Answers and shown alerts are kept outside the fixture, so they are cleared before, between
    // and after the plays.
    qvh::AlertScript::Clear();
    // The second answer names the first question: it waits for its text.
    const auto played = Play("answer 1 \"Keep it?\"\nanswer 2 \"Delete the page?\"\nclick 20,20\nwait 600\n"
                             "click 20,20\n");
    ASSERT_EQ(played.size(), 5u);
    // The first question passes over the answer meant for \"Keep it?\" and takes 2; the second
    // question then takes the waiting 1. Both were answered from the script and none is left over.
    EXPECT_EQ(answers, (std::vector<int16>{2, 1}));
    EXPECT_TRUE(qvh::AlertScript::Pending().empty());
    ASSERT_EQ(qvh::AlertScript::Shown().size(), 2u);
    EXPECT_TRUE(qvh::AlertScript::Shown()[0].scripted);
    qvh::AlertScript::Clear();
    // An answer no alert takes stays pending with the line that gave it.
    answers.clear();
    // With answers empty again the click asks \"Delete the page?\". The first answer names another
    // question and is passed by; the second names none and fits any, so 2 is returned and the
    // first stays pending.
    Play("answer 1 \"Keep it?\"\nanswer 2\nclick 20,20\n");
    EXPECT_EQ(answers, (std::vector<int16>{2}));
    const std::vector<qvh::AlertAnswer> left = qvh::AlertScript::Pending();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].text, "Keep it?");
    EXPECT_EQ(left[0].scriptLine, 1);
    qvh::AlertScript::Clear();
}

TEST_F(InputScriptPlayTest, EachPressSaysWhichTrackersItStarted) {
    // A press on the input widget starts a tracker, as a layout view's event
    // handler does; the tracker then has the events until the button goes up.
    AllEventsHandler::onEvent = [&](const Received& r) {
        // The right button starts nothing, and the second press of a double-click counts as a
        // press of its own. That is why the double-click line reports two trackers and the
        // right-click line none.
        if (r.type != IEvent::kLButtonDn && r.type != IEvent::kButtonDblClk) return;
        ITracker* tracker = CreateObject2<ITracker>(kPlayTrackerBoss);
        QLEvent event(IEvent::kLButtonDn, r.global);
        // A tracker that refuses to begin is released here. One that has begun is left to the
        // tracking, so this handler must not release it.
        if (!tracker->BeginTracking(&event)) tracker->Release();
    };
    const auto played = Play("click 20,20\nright-click 20,20\ndown 70,50\nup 70,50\nwait 600\n"
                             "double-click 30,30\nmove 31,31\nkey a\n");
    ASSERT_EQ(played.size(), 8u);
    // One count per line, in script order: the click starts one tracker and the double-click two.
    // The down at 70,50 starts none because it lands on the blue widget, whose events do not come
    // to this handler.
    const std::vector<size_t> counts = {1, 0, 0, 0, 0, 2, 0, 0};
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].trackers.size(), counts[i]) << played[i].line->Describe();
        for (const auto& t : played[i].trackers) {
            EXPECT_EQ(t.trackerClass, kPlayTrackerBoss);
            EXPECT_EQ(t.className, "PlayTrackerBoss");
        }
    }
    // Each tracker ended when its button came up, so the move and the key after the double-click
    // found none running.
    EXPECT_FALSE(IsDragOrTrackInProgress());
}

TEST_F(InputScriptPlayTest, AToolTheToolboxDoesNotHaveStopsThePlayThere) {
    auto script = Parse("click 20,20\ntool \"no such tool\"\nclick 30,30\n");
    // Reading takes any tool name. Whether the toolbox has the tool is found out when the line
    // plays, so the click before it has already happened.
    ASSERT_TRUE(script);
    auto failure = script->Play(*window, nullptr);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 2);
    // The message names the tools there are, in the toolbox's order.
    const std::string start =
        "play.txt:2: no tool named \"no such tool\": the toolbox has \"PlaceGunTool\", \"TemporaryZoomTool\", ";
    // The first two names and one from further on are compared, not the whole list, so tools added
    // elsewhere do not break the test.
    EXPECT_EQ(failure->message.rfind(start, 0), 0u) << failure->message;
    EXPECT_NE(failure->message.find(", \"PageTool\", "), std::string::npos) << failure->message;
    EXPECT_TRUE(failure->scriptFault);
    EXPECT_EQ(Log().size(), 2u);  // the first click only
}

TEST_F(InputScriptPlayTest, APlayThatStopsLetsGoOfTheButtonAndTheKeysItHeld) {
    // The tool line fails while space and the button are both held, and the lines that would
    // release them are not played. Stopping therefore has to make the releases itself.
    auto script = Parse("keydown space\ndown 20,20\ntool nothing\nup 20,20\nkeyup space\n");
    ASSERT_TRUE(script);
    auto failure = script->Play(*window, nullptr);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 3);
    // Two events come from the script, space down and button down, and two from the stop. The
    // button is let go before the key, the reverse of the order in which they went down.
    ASSERT_EQ(Log().size(), 4u);
    EXPECT_EQ(Log()[2].type, IEvent::kLButtonUp);
    EXPECT_EQ(Log()[3].type, IEvent::kKeyUp);
    EXPECT_EQ(Log()[3].virtualKey, 0x20);
    // The host's input state must agree with the events; a key left down there would carry over
    // into whatever is played next.
    EXPECT_FALSE(IsSpaceKeyPressed() || IsMouseButtonDown());
}

} // namespace
