// The place tracker on the hit-test fixture, pressed as the layout event
// handler presses it for the place-gun tool: an empty gun starts nothing, a
// contact sheet whose cell fails stops there (what it placed before stays,
// one undo step), and a picture that went away after loading is not placed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tools/tools_test_support.h"
#include "cmd/undo_history.h"
#include "doc/page_item.h"
#include "doc/place_gun.h"
#include "place/PlacePITracker.h"
#include "session/unit_prefs.h"
#include "testkit/picture.h"
#include "toolkit/ui_window.h"
#include "win/windows.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using hit_test_fixture::kSpread1;

class PlaceTrackerTest : public tools_test::ToolPressTest {
protected:
    void SetUp() override {
        ToolPressTest::SetUp();
        fFolder = fs::temp_directory_path() /
                  ("place-tracker-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        fGridBefore = PlacePITracker::SharedGrid();
    }
    void TearDown() override {
        PlacePITracker::SharedGrid() = fGridBefore;
        ToolPressTest::TearDown();
        fs::remove_all(fFolder);
    }
    std::string Picture(const std::string& name, int w, int h) {
        const std::string path = (fFolder / name).string();
        qvh::test::Picture(w, h, {0.8, 0.3, 0.1}).Save(path);
        return path;
    }
    IPlaceGun* Gun() {
        fGun.reset(static_cast<IPlaceGun*>(document->QueryInterface(IID_IPLACEGUN)));
        return fGun.get();
    }
    // The page items whose picture is `path`.
    int CountPictures(const std::string& path) {
        int count = 0;
        for (int32 uid = 1; uid < 100000; ++uid) {
            if (!db->IsValidUID(UID(uid))) continue;
            InterfacePtr<IPlacedImage> image(static_cast<IPlacedImage*>(db->Instantiate(UID(uid), IID_IPLACEDIMAGE)));
            if (image && image->GetLinkPath() == path) ++count;
        }
        return count;
    }
    // A drag of the running tracker to `inner`, released there.
    void DragTo(ZQPoint inner) {
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        ASSERT_TRUE(running);
        qvh::test::TrackerDriver driver(running.get());
        const POINT to = GlobalAt(kSpread1, inner);
        qvh::test::SetGlobalMouseLocation(to);
        driver.MoveTo(to);
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
        driver.End(to);
    }
    std::vector<std::string> Steps() const { return qvh::UndoHistory(db).StepNames(); }

    fs::path fFolder;
    place::Grid fGridBefore;
    InterfacePtr<IPlaceGun> fGun;
};

TEST_F(PlaceTrackerTest, AnEmptyGunStartsNoTrackingAndSaysSo) {
    ASSERT_TRUE(Gun() && !Gun()->IsLoaded());
    EXPECT_FALSE(Press({560, 300}, tools_test::kNone, kSpread1, kPlaceGunToolBoss));
    EXPECT_EQ(qvh::AssertionLog::Count("BeginTracking on PlaceTracker with empty gun?"), 1);
    EXPECT_FALSE(IsDragOrTrackInProgress());
    EXPECT_TRUE(Steps().empty());
}

TEST_F(PlaceTrackerTest, AFailedCellEndsTheSheetAndWhatWasPlacedBeforeItStaysAsOneStep) {
    const std::string first = Picture("first.png", 20, 10), second = Picture("second.png", 20, 10),
                      third = Picture("third.png", 20, 10);
    const qvh::PlaceGunLoad load = qvh::LoadPlaceGun(document, {first, second, third});
    ASSERT_EQ(load.loaded, 3);
    // The second picture goes away after it was loaded.
    fs::remove(second);
    PlacePITracker::SharedGrid() = place::Grid{1, 3, 9, 9};
    // Command and Shift at the press start a sheet at once.
    ASSERT_TRUE(Press({520, 260}, tools_test::kCommand | tools_test::kShift, kSpread1, kPlaceGunToolBoss));
    DragTo({590, 390});
    qvh::test::SetVirtualKeyPressed(kVirtualKeyShift, false);
    qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, false);

    EXPECT_EQ(CountPictures(first), 1);
    EXPECT_EQ(CountPictures(second), 0);
    // The third cell was never tried: no third picture, nothing taken back.
    EXPECT_EQ(CountPictures(third), 0);
    EXPECT_EQ(Steps(), std::vector<std::string>{"Place"});
    // The gun moved past the first only.
    ASSERT_EQ(Gun()->CountItems(), 2);
    EXPECT_EQ(Gun()->GetItems().front().name, "second.png");
    // No error is left behind for the next command.
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kSuccess);
    EXPECT_FALSE(qvh::IsCommandSequenceOpen(db));
}

// PageUp during a contact-sheet drag widens both gaps by the keyboard
// increment of the unit preferences; a negative increment is no step.
TEST_F(PlaceTrackerTest, PageUpWidensTheGapsByTheKeyboardIncrement) {
    const std::string first = Picture("first.png", 20, 10), second = Picture("second.png", 20, 10);
    ASSERT_EQ(qvh::LoadPlaceGun(document, {first, second}).loaded, 2);
    InterfacePtr<IUnitPrefs> units(qvh::QueryContextUnitPrefs());
    ASSERT_TRUE(units);
    EXPECT_EQ(units->GetKeyboardIncrement(), kDefaultKeyboardIncrement);
    InterfacePtr<IWindow> iwindow(window, IID_IWINDOW);
    qelui::ui::UI_Window* ui = iwindow ? iwindow->GetUIWindow() : nullptr;
    ASSERT_TRUE(ui);
    PlacePITracker::SharedGrid() = place::Grid{1, 2, 9, 9};
    ASSERT_TRUE(Press({520, 260}, tools_test::kCommand | tools_test::kShift, kSpread1, kPlaceGunToolBoss));
    qvh::test::SetVirtualKeyPressed(kVirtualKeyShift, false);
    qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, false);
    auto pageUp = [&] {
        QLEvent key(IEvent::kKeyDown, POINT{0, 0});
        key.virtualKey = place::kKeyPageUp;
        ui->DispatchEvent(&key);
    };
    struct Case {
        ZQReal increment;
        ZQReal gap;  // both gaps after one PageUp more
    };
    for (const Case& c : {Case{4, 13}, Case{0.5, 13.5}, Case{-3, 13.5}}) {
        SCOPED_TRACE(c.increment);
        units->SetKeyboardIncrement(c.increment);
        pageUp();
        EXPECT_EQ(PlacePITracker::SharedGrid().columnGap, c.gap);
        EXPECT_EQ(PlacePITracker::SharedGrid().rowGap, c.gap);
    }
    units->SetKeyboardIncrement(kDefaultKeyboardIncrement);
    DragTo({590, 390});
}

TEST_F(PlaceTrackerTest, APictureGoneSinceLoadingIsNotPlacedAndLeavesNoStep) {
    const std::string gone = Picture("gone.png", 20, 10);
    ASSERT_EQ(qvh::LoadPlaceGun(document, {gone}).loaded, 1);
    fs::remove(gone);
    ASSERT_TRUE(Press({560, 300}, tools_test::kNone, kSpread1, kPlaceGunToolBoss));
    DragTo({560, 300});
    EXPECT_EQ(CountPictures(gone), 0);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(Gun()->CountItems(), 1);
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kSuccess);
}

} // namespace
