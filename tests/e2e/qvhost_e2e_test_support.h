#pragma once
// What the end-to-end tests of qvhost share: a folder of each test's own for
// what qvhost reads and writes, and where two snapshots it wrote differ.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace qvhost_e2e {

// What qvhost printed for the played line `number` of its output `out`,
// without the "play: line N: " that starts it.
inline std::string PlayedLine(const std::string& out, int number) {
    const std::string prefix = "play: line " + std::to_string(number) + ": ";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return "(no line " + std::to_string(number) + ")";
}

// The saved item of `uid` in a saved document, searched through its
// spreads and their groups; null when none has it.
inline nlohmann::json SavedItem(const nlohmann::json& document, int uid) {
    std::function<nlohmann::json(const nlohmann::json&)> find = [&](const nlohmann::json& items) -> nlohmann::json {
        for (const auto& item : items) {
            if (item.value("uid", 0) == uid) return item;
            if (item.contains("items"))
                if (nlohmann::json found = find(item["items"]); !found.is_null()) return found;
        }
        return nullptr;
    };
    for (const auto& spread : document["spreads"])
        if (nlohmann::json found = find(spread["items"]); !found.is_null()) return found;
    return nullptr;
}

// The folder for scripts, saved documents and snapshots: made empty before
// the test and removed after it. Its name carries the process and the test,
// so that tests run side by side never share one.
class FolderTest : public ::testing::Test {
protected:
    // `prefix` starts the folder's name.
    explicit FolderTest(std::string prefix) : fPrefix(std::move(prefix)) {}
    void SetUp() override {
        fFolder = std::filesystem::temp_directory_path() /
                  (fPrefix + "-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(fFolder);
        std::filesystem::create_directories(fFolder);
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }
    // The path of the file `name` in the folder.
    std::string In(const std::string& name) const { return (fFolder / name).string(); }
    // Writes `text` as the folder's play script and answers its path.
    std::string WriteScript(const std::string& text) const {
        std::ofstream(In("play.txt")) << text;
        return In("play.txt");
    }
    // The JSON file at `path`; a discarded value when it does not parse.
    static nlohmann::json ReadJson(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in, nullptr, false);
    }

    std::filesystem::path fFolder;

private:
    std::string fPrefix;
};

// The box of the pixels in which two pictures of one size differ; empty
// when they are the same.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
inline Box DifferenceBox(const qvh::test::Picture& a, const qvh::test::Picture& b) {
    Box box{a.Width(), a.Height(), 0, 0};
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box.right > box.left ? box : Box{};
}

} // namespace qvhost_e2e
