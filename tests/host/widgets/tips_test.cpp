// The windows' tips: where the box goes and how its text is set, and a
// widget's own tip shown after a rest in the window's overlay and taken away
// by the next move off it, a press or a key, leaving the pixels that were
// there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../toolkit/toolkit_test_support.h"
#include "host/host.h"
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "testkit/testkit.h"
#include "toolkit/window_input.h"
#include "widgets/tips.h"

namespace {

using namespace toolkit_test;
using qelui::ui::UI_Window;

class TipsTest : public ClockedToolkitTest {
protected:
    void SetUp() override {
        ClockedToolkitTest::SetUp();
        DefineTippedWidget(toolkitBosses);
    }
    // A 200 x 150 window: a plain panel with a widget of its own tip at
    // (20, 20)-(100, 60).
    struct Scene {
        std::unique_ptr<UI_Window> window;
        InterfacePtr<IControlView> panel, widget;
    };
    Scene MakeScene() {
        Scene scene;
        scene.window = std::make_unique<UI_Window>(200, 150);
        scene.panel = NewView(kRecordingPanelBoss);
        scene.widget = NewView(kTippedWidgetBoss);
        Add(scene.panel.get(), scene.widget.get(), {20, 20, 100, 60});
        scene.window->SetContentView(scene.panel.get());
        scene.window->Paint();
        return scene;
    }
    void Rest(int64_t ms) { host->GetEventLoop().RunFor(ms); }
};

TEST_F(TipsTest, TheBoxHangsBelowThePointerAndStaysInsideTheWindow) {
    struct Case {
        const char* name;
        ZQPoint pointer;
        RECT expected;
    };
    // A box of 60 x 22 in a window of 200 x 150.
    const Case cases[] = {
        {"room everywhere", {50, 40}, {50, 60, 110, 82}},
        {"a fraction of a unit", {50.7, 40.2}, {50, 60, 110, 82}},
        {"near the right side", {180, 40}, {138, 60, 198, 82}},
        {"near the bottom", {50, 140}, {50, 114, 110, 136}},
        {"the bottom right corner", {199, 149}, {138, 123, 198, 145}},
        {"beyond the left top", {-10, -30}, {2, 2, 62, 24}},
    };
    for (const Case& c : cases) {
        const RECT r = qvh::PlaceTip(c.pointer, 60, 22, 200, 150);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
}

TEST_F(TipsTest, TheTextIsSetInItsLinesAndCutAfterAWholeCharacter) {
    EXPECT_TRUE(qvh::LayoutTip(ZQString(""), 500).lines.empty());
    const qvh::TipLayout two = qvh::LayoutTip(ZQString("Alt-Click to edit Alt Text\nAlt Text: Harbour"), 500);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.lines[0].glyphs.size(), std::string("Alt-Click to edit Alt Text").size());
    EXPECT_EQ(two.lines[1].glyphs.size(), std::string("Alt Text: Harbour").size());
    EXPECT_GT(two.lines[1].origins[0].y, two.lines[0].origins[0].y);
    EXPECT_LE(two.width, 500);
    EXPECT_GT(two.height, 0);

    // A character outside the basic plane is one glyph; a line too long
    // for the room ends in an ellipsis and keeps within it.
    const ZQString wide("\xF0\x9F\x8C\x85 sunrise over the harbour, the boats at their moorings, the gulls");
    const qvh::TipLayout whole = qvh::LayoutTip(wide, 2000);
    ASSERT_EQ(whole.lines.size(), 1u);
    EXPECT_EQ(whole.lines[0].glyphs.size(), 1 + std::string(" sunrise over the harbour, the boats at their moorings, the gulls").size());
    const qvh::TipLayout cut = qvh::LayoutTip(wide, 120);
    ASSERT_EQ(cut.lines.size(), 1u);
    EXPECT_LT(cut.lines[0].glyphs.size(), whole.lines[0].glyphs.size());
    EXPECT_LE(cut.width, 120);
    EXPECT_EQ(cut.lines[0].glyphs[0], whole.lines[0].glyphs[0]) << "the first character is kept whole";
    EXPECT_NE(cut.lines[0].glyphs.back(), whole.lines[0].glyphs[cut.lines[0].glyphs.size() - 1]) << "an ellipsis ends it";
}

TEST_F(TipsTest, ARestShowsTheTipAndTheNextMoveOffItErasesItExactly) {
    Scene scene = MakeScene();
    UI_Window& window = *scene.window;
    qvh::WindowInput input(window);
    const std::vector<uint32_t> plain = Pixels(window);

    input.Move({40, 30}, {}, false, 0);
    Rest(qvh::kTipRestMs - 1);
    EXPECT_EQ(qvh::GetShownTip(window).text, "") << "not yet rested";
    Rest(1);
    const qvh::ShownTip shown = qvh::GetShownTip(window);
    EXPECT_EQ(shown.text, "Fit the page in the window");
    // Below the pointer, inside the window, and drawn there.
    EXPECT_EQ(shown.bounds.left, 40);
    EXPECT_EQ(shown.bounds.top, 50);
    EXPECT_LE(shown.bounds.right, 198);
    EXPECT_NE(Pixels(window), plain);
    EXPECT_NE(window.GetPixel(shown.bounds.left + 2, shown.bounds.top + 2), plain[(shown.bounds.top + 2) * 200 + shown.bounds.left + 2]);

    // A move over the same widget keeps it; one off the widget erases it.
    input.Move({45, 32}, {}, false, 0);
    EXPECT_EQ(qvh::GetShownTip(window).text, "Fit the page in the window");
    input.Move({150, 120}, {}, false, 0);
    EXPECT_EQ(qvh::GetShownTip(window).text, "");
    EXPECT_EQ(Pixels(window), plain);
    // Resting off the widget shows nothing.
    Rest(2 * qvh::kTipRestMs);
    EXPECT_EQ(qvh::GetShownTip(window).text, "");
    EXPECT_EQ(Pixels(window), plain);
}

TEST_F(TipsTest, APressOrAKeyTakesTheTipAwayAndAMoveBeforeTheRestStartsItAgain) {
    Scene scene = MakeScene();
    UI_Window& window = *scene.window;
    qvh::WindowInput input(window);
    const std::vector<uint32_t> plain = Pixels(window);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a press", [&] { input.Press(qvh::WindowInput::Button::kLeft, {40, 30}, {}, 0); input.Release(qvh::WindowInput::Button::kLeft, {40, 30}, {}, 0); }},
        {"a key", [&] { input.Key(true, 'A', u'a', {}, 0); input.Key(false, 'A', u'a', {}, 0); }},
        {"a wheel turn", [&] { input.Wheel({40, 30}, {}, {0, 1}, 0); }},
    };
    for (const Case& c : cases) {
        input.Move({40, 30}, {}, false, 0);
        Rest(qvh::kTipRestMs);
        ASSERT_NE(qvh::GetShownTip(window).text, "") << c.name;
        c.act();
        EXPECT_EQ(qvh::GetShownTip(window).text, "") << c.name;
        EXPECT_EQ(Pixels(window), plain) << c.name;
        // No rest is running until the pointer moves again.
        Rest(2 * qvh::kTipRestMs);
        EXPECT_EQ(qvh::GetShownTip(window).text, "") << c.name;
    }
    // Moves that come quicker than the rest never show it.
    for (int i = 0; i < 5; ++i) {
        input.Move({30.0 + i, 30}, {}, false, 0);
        Rest(qvh::kTipRestMs - 100);
        EXPECT_EQ(qvh::GetShownTip(window).text, "");
    }
    // A widget whose tip has nothing to say shows none.
    TippedWidgetText().clear();
    input.Move({60, 40}, {}, false, 0);
    Rest(qvh::kTipRestMs);
    EXPECT_EQ(qvh::GetShownTip(window).text, "");
    EXPECT_EQ(Pixels(window), plain);
}

TEST_F(TipsTest, ATipThatFollowsThePointerIsAskedAgainAndMovesWithIt) {
    TippedWidgetFollows() = true;
    Scene scene = MakeScene();
    UI_Window& window = *scene.window;
    qvh::WindowInput input(window);
    const std::vector<uint32_t> plain = Pixels(window);
    input.Move({40, 30}, {}, false, 0);
    Rest(qvh::kTipRestMs);
    ASSERT_EQ(qvh::GetShownTip(window).text, "Fit the page in the window");
    EXPECT_EQ(qvh::GetShownTip(window).bounds.left, 40);
    // It says what it says now, where the pointer is now.
    TippedWidgetText() = "Zoom 100%";
    input.Move({30, 35}, {}, false, 0);
    EXPECT_EQ(qvh::GetShownTip(window).text, "Zoom 100%");
    EXPECT_EQ(qvh::GetShownTip(window).bounds.left, 30);
    EXPECT_EQ(qvh::GetShownTip(window).bounds.top, 55);
    input.Move({150, 120}, {}, false, 0);
    EXPECT_EQ(qvh::GetShownTip(window).text, "");
    EXPECT_EQ(Pixels(window), plain);
}

} // namespace
