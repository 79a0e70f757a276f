// The badges of page items as a person meets them from a shell: the badges
// sample opened with `qvhost open --play`, a click on the lock of a locked
// rectangle unlocking it as one undo step, the document saved as qvhost
// saves it.
//
// The sample's one page lies on the pasteboard from (-306, 0); its locked
// rectangle 110 from (-270, 36) to (-30, 196) carries its lock on its left
// edge, 25 units down.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <regex>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Badges() { return (fs::path(QV_TEST_SAMPLES_DIR) / "badges.qvdoc.json").string(); }

class QvhostBadges : public ::testing::Test {
protected:
    void SetUp() override {
        fFolder = fs::temp_directory_path() / ("qvhost-badges-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }
    std::string In(const std::string& name) const { return (fFolder / name).string(); }
    ProgramRun Play(const std::string& lines, const std::string& saveAs) {
        std::ofstream(In("play.txt")) << lines;
        ProgramRun run = qvh::test::RunQvhost("open " + Badges() + " --play " + In("play.txt") + " --save " + In(saveAs));
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        return run;
    }
    static nlohmann::json Read(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool Locked(const nlohmann::json& doc, int uid) {
        for (const auto& item : doc["spreads"][0]["items"])
            if (item["uid"] == uid) return item.value("locked", false);
        ADD_FAILURE() << "no item " << uid;
        return false;
    }

    fs::path fFolder;
};

constexpr const char* kClickTheLock = "click pasteboard -270,64\n";

TEST_F(QvhostBadges, AClickOnALockUnlocksAndSelectsItsItem) {
    const ProgramRun run = Play(kClickTheLock, "unlocked.json");
    // No tracker takes the press: the lock's click is settled at once.
    EXPECT_NE(run.out.find("click pasteboard -270,64 (window "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("no tracker; selected 110\n"), std::string::npos) << run.out;
    const nlohmann::json saved = Read(In("unlocked.json"));
    ASSERT_TRUE(saved.is_object());
    EXPECT_FALSE(Locked(saved, 110));
    // The locked group and everything else are as they were.
    EXPECT_TRUE(Locked(saved, 111));
    EXPECT_EQ(saved["links"], Read(Badges())["links"]);
    EXPECT_EQ(saved["fonts"], Read(Badges())["fonts"]);
}

TEST_F(QvhostBadges, TheUnlockIsOneUndoStep) {
    Play("", "plain.json");
    const ProgramRun run = Play(std::string(kClickTheLock) + "menu Edit Undo\nmenu Edit Undo\nmenu Edit Redo\nmenu Edit Undo\n",
                                "undone.json");
    EXPECT_NE(run.out.find("menu \"Edit\" \"Undo\": done\nplay: line 3: menu \"Edit\" \"Undo\": not enabled"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("menu \"Edit\" \"Redo\": done"), std::string::npos) << run.out;
    // Undone, the document is the one that was opened.
    EXPECT_EQ(Text(In("undone.json")), Text(In("plain.json")));
    // A click beside the lock, on the locked rectangle itself, unlocks
    // nothing: a locked item is not hit.
    Play("click pasteboard -150,150\n", "beside.json");
    EXPECT_TRUE(Locked(Read(In("beside.json")), 110));
}

// The window point each press reports, in the order of the presses.
std::vector<std::pair<double, double>> WindowPoints(const std::string& out) {
    std::vector<std::pair<double, double>> points;
    std::regex press("\\(window (-?[0-9.]+),(-?[0-9.]+)\\)");
    for (std::sregex_iterator it(out.begin(), out.end(), press), end; it != end; ++it)
        points.emplace_back(std::stod((*it)[1].str()), std::stod((*it)[2].str()));
    return points;
}

TEST_F(QvhostBadges, TheSnapshotShowsTheCartOfTheOneSelectedFrame) {
    const ProgramRun run = Play("click pasteboard 0,0\n"
                                "click pasteboard -270,64\n"
                                "wait 600\n"
                                "snapshot " + In("unlocked.png") + "\n"
                                "click pasteboard -260,350\n"
                                "wait 600\n"
                                "snapshot " + In("cart.png") + "\n",
                                "saved.json");
    const auto points = WindowPoints(run.out);
    ASSERT_EQ(points.size(), 3u) << run.out;
    // Pasteboard to window: (0, 0) went to the first point; the second
    // click gives the scale.
    const double zoom = (points[1].first - points[0].first) / -270.0;
    ASSERT_GT(zoom, 0.1);
    auto Window = [&](double x, double y) {
        return std::pair<int, int>{static_cast<int>(points[0].first + zoom * x), static_cast<int>(points[0].second + zoom * y)};
    };
    qvh::test::Picture unlocked(In("unlocked.png")), cart(In("cart.png"));
    ASSERT_TRUE(unlocked.Ok() && cart.Ok());
    // The cart sits 15 pixels inside the top right corner of the one
    // selected frame of an asset not bought yet.
    const auto [fx, fy] = Window(-30, 340);
    EXPECT_TRUE(cart.HasInk(fx - 21, fy + 9, fx - 9, fy + 21));
    EXPECT_FALSE(unlocked.HasInk(fx - 21, fy + 9, fx - 9, fy + 21));
}

} // namespace
