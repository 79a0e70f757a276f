// The status area of a layout window, played as a person uses it: the four
// page buttons, the page box and the zoom box at the bottom left of the
// window, on the brochure (three spreads: page 1, pages 2-3, pages 4-5;
// masters A and B) and on documents made for the case (bound right to left,
// a skipped page, 2,000 pages). Each status line prints what the area
// shows; view lines where the view stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;
using qvhost_e2e::PlayedLine;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

// Where the status area's widgets sit in the default 1024 x 768 window.
constexpr const char* kZoomBox = "40,760";
constexpr const char* kFirst = "94,760";
constexpr const char* kPrevious = "110,760";
constexpr const char* kPageBox = "140,760";
constexpr const char* kNext = "176,760";
constexpr const char* kLast = "192,760";

std::string Click(const char* at, const std::string& modifiers = "") {
    return std::string("click ") + at + (modifiers.empty() ? "" : " " + modifiers) + "\nwait 600\n";
}
std::string Type(const char* box, const std::string& text) {
    return std::string("click ") + box + "\n" + (text.empty() ? "" : "type " + text + "\n") + "key return\nwait 600\n";
}

class QvhostStatusArea : public qvhost_e2e::FolderTest {
protected:
    QvhostStatusArea() : FolderTest("qvhost-status") {}
    ProgramRun Play(const std::string& document, const std::string& script, const std::string& options = "") {
        return qvh::test::RunQvhost("open " + document + " " + options + " --play " + WriteScript(script));
    }
    // A copy of the brochure changed by `change`.
    std::string BrochureWith(const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json document = ReadJson(Brochure());
        change(document);
        std::ofstream(In("changed.qvdoc.json")) << document.dump();
        return In("changed.qvdoc.json");
    }
    // The status and view lines the run printed, in order, one per line.
    static std::string Reports(const std::string& out) {
        std::string reports;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(": status: ");
            const size_t view = line.find(": view: ");
            if (at != std::string::npos) reports += line.substr(at + 2) + "\n";
            else if (view != std::string::npos) reports += line.substr(view + 2) + "\n";
        }
        return reports;
    }
};

// Fitted (the view starts fitting the page), each press steps by spread;
// the box shows the first page of the spread it went to, and the buttons
// follow: first and previous are off on the first page, next and last on
// the last spread's pages while a later page is there.
TEST_F(QvhostStatusArea, FittedTheButtonsStepBySpread) {
    const ProgramRun run = Play(Brochure(), "status\n" + Click(kNext) + "status\n" + Click(kNext) + "status\n" +
                                                Click(kPrevious) + "status\n" + Click(kLast) + "status\n" +
                                                Click(kFirst) + "status\n" + Click(kFirst) + "status\nview\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Reports(run.out),
              "status: page \"1\", first off, previous off, next on, last on; zoom \"93.06%\"\n"
              "status: page \"2\", first on, previous on, next on, last on; zoom \"93.06%\"\n"
              "status: page \"4\", first on, previous on, next on, last on; zoom \"93.06%\"\n"
              "status: page \"2\", first on, previous on, next on, last on; zoom \"93.06%\"\n"
              "status: page \"4\", first on, previous on, next on, last on; zoom \"93.06%\"\n"
              "status: page \"1\", first off, previous off, next on, last on; zoom \"93.06%\"\n"
              "status: page \"1\", first off, previous off, next on, last on; zoom \"93.06%\"\n"
              "view: zoom 93.1%, centre (0.0, 396.0)\n")
        << run.out;
}

// Zoomed in (the view no longer fits), each press steps by page; with the
// Command key, by spread again.
TEST_F(QvhostStatusArea, ZoomedInTheButtonsStepByPageAndByTheCommandKeyBySpread) {
    const ProgramRun run = Play(Brochure(), Type(kZoomBox, "200") + Click(kNext) + "status\n" + Click(kNext) +
                                                "status\nview\n" + Click(kNext) + "status\n" + Click(kLast) +
                                                "status\nview\n" + Click(kPrevious) + "status\n" +
                                                Click(kFirst, "command") + "status\n" + Click(kNext, "command") +
                                                "status\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Reports(run.out),
              "status: page \"2\", first on, previous on, next on, last on; zoom \"200%\"\n"
              "status: page \"3\", first on, previous on, next on, last on; zoom \"200%\"\n"
              "view: zoom 200.0%, centre (306.0, 1224.0)\n"
              "status: page \"4\", first on, previous on, next on, last on; zoom \"200%\"\n"
              "status: page \"5\", first on, previous on, next off, last off; zoom \"200%\"\n"
              "view: zoom 200.0%, centre (306.0, 2052.0)\n"
              "status: page \"4\", first on, previous on, next on, last on; zoom \"200%\"\n"
              "status: page \"1\", first off, previous off, next on, last on; zoom \"200%\"\n"
              "status: page \"2\", first on, previous on, next on, last on; zoom \"200%\"\n")
        << run.out;
}

// The page box takes a page's number or a master spread's name (any case);
// anything else leaves the view where it is and the box showing its page.
TEST_F(QvhostStatusArea, ThePageBoxGoesToATypedPageOrMasterAndRefusesTheRest) {
    std::string script = Type(kPageBox, "2") + "status\nview\n" + Type(kPageBox, "b") + "status\n" +
                         Type(kPageBox, "3") + "status\nview\n";
    for (const char* bad : {"0", "-5", "99999999999999", "abc", "1e308", ""}) script += Type(kPageBox, bad) + "status\n";
    script += "view\n";
    const ProgramRun run = Play(Brochure(), script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string page3 = "status: page \"3\", first on, previous on, next on, last on; zoom \"93.06%\"\n";
    std::string expected = "status: page \"2\", first on, previous on, next on, last on; zoom \"93.06%\"\n"
                           "view: zoom 93.1%, centre (-306.0, 1224.0)\n"
                           "status: page \"B\", first on, previous on, next off, last off; zoom \"93.06%\"\n" +
                           page3 + "view: zoom 93.1%, centre (306.0, 1224.0)\n";
    for (int i = 0; i < 6; ++i) expected += page3;
    expected += "view: zoom 93.1%, centre (306.0, 1224.0)\n";
    EXPECT_EQ(Reports(run.out), expected) << run.out;
}

// The zoom box zooms about the view's centre, keeps within 5 % and 4000 %,
// and shows the view's zoom again for text that is no number.
TEST_F(QvhostStatusArea, TheZoomBoxZoomsWithinItsLimits) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"100", "100%"}, {"0", "5%"}, {"-100", "5%"}, {"1e308", "4000%"},
                          {"nan", "4000%"}, {"250%", "250%"}, {"", "250%"}};
    std::string script;
    for (const Case& c : cases) script += Type(kZoomBox, c.typed) + "status\n";
    const ProgramRun run = Play(Brochure(), script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // What the zoom box shows after each entry (the page the view shows
    // follows the zoom about the centre).
    std::string shown, expected;
    std::istringstream reports(Reports(run.out));
    for (std::string line; std::getline(reports, line);) shown += line.substr(line.find("zoom ")) + "\n";
    for (const Case& c : cases) expected += std::string("zoom \"") + c.shown + "\"\n";
    EXPECT_EQ(shown, expected) << run.out;
}

// On a display of scale 1.5 the box counts device pixels as the title does:
// 100 % shows a point as one device pixel.
TEST_F(QvhostStatusArea, ATypedZoomCountsTheDisplaysScale) {
    for (const char* scale : {"1", "1.5"}) {
        const ProgramRun run = Play(Brochure(), Type(kZoomBox, "100") + "status\nview\n", std::string("--scale ") + scale);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(Reports(run.out).find("zoom \"100%\""), std::string::npos) << scale << run.out;
        EXPECT_NE(run.out.find("window \"Brochure @ 100%\""), std::string::npos) << scale << run.out;
    }
}

// Bound right to left, the buttons run in reverse: the first button goes to
// the last page and the next button to the page before; their enabling and
// tips change places with them.
TEST_F(QvhostStatusArea, RightToLeftTheButtonsRunInReverse) {
    const std::string document = BrochureWith([](nlohmann::json& d) { d["binding"] = "rightToLeft"; });
    const ProgramRun run =
        Play(document, "status\nmove " + std::string(kFirst) + "\nwait 700\n" + Type(kZoomBox, "200") + Click(kFirst) +
                           "status\n" + Click(kNext) + "status\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Reports(run.out),
              "status: page \"1\", first on, previous on, next off, last off; zoom \"93.06%\"\n"
              "status: page \"5\", first off, previous off, next on, last on; zoom \"200%\"\n"
              "status: page \"4\", first on, previous on, next on, last on; zoom \"200%\"\n")
        << run.out;
    EXPECT_NE(run.out.find("tip \"Last Spread\""), std::string::npos) << run.out;
}

// A skipped page is stepped over, and the first button does nothing while
// the first page is skipped; typed, the skipped page asks first.
TEST_F(QvhostStatusArea, SkippedPagesAreSteppedOver) {
    const std::string document = BrochureWith([](nlohmann::json& d) {
        d["spreads"][0]["pages"][0]["skipped"] = true;
        d["spreads"][1]["pages"][1]["skipped"] = true;
    });
    const ProgramRun run = Play(document, Type(kZoomBox, "200") + Type(kPageBox, "2") + "status\n" + Click(kNext) +
                                              "status\n" + Click(kFirst) + "status\n" + "answer 2\n" +
                                              Type(kPageBox, "3") + "status\n" + "answer 1\n" + Type(kPageBox, "3") +
                                              "status\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Reports(run.out),
              "status: page \"2\", first off, previous off, next on, last on; zoom \"200%\"\n"
              "status: page \"4\", first off, previous on, next on, last on; zoom \"200%\"\n"
              "status: page \"4\", first off, previous on, next on, last on; zoom \"200%\"\n"
              "status: page \"4\", first off, previous on, next on, last on; zoom \"200%\"\n"
              "status: page \"3\", first off, previous on, next on, last on; zoom \"200%\"\n")
        << run.out;
    EXPECT_NE(run.out.find("alert: \"The page is skipped. Go to it anyway?\" [Go To Page, Cancel]: answered 2"),
              std::string::npos)
        << run.out;
}

// A document of 2,000 pages lists a window around the visible page: the
// first and last page, the pages near it, then every tenth; the visible
// page's entry is selected.
TEST_F(QvhostStatusArea, TheListOfALongDocumentIsAWindowAroundThePage) {
    nlohmann::json document = {{"format", "quorvane-document"}, {"version", 1}, {"name", "Long"},
                               {"pageSize", {200, 200}}, {"layers", {{{"uid", 10}, {"name", "Layer 1"}}}}};
    nlohmann::json spreads = nlohmann::json::array();
    for (int i = 0; i < 2000; ++i) spreads.push_back({{"pages", {nlohmann::json::object()}}});
    document["spreads"] = spreads;
    std::ofstream(In("long.qvdoc.json")) << document.dump();
    const ProgramRun run = Play(In("long.qvdoc.json"), Type(kPageBox, "1000") + "status\ndropdown pagebox\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(Reports(run.out).find("status: page \"1000\""), std::string::npos) << run.out;
    const std::string list = run.out.substr(run.out.find("dropdown"));
    for (const char* entry : {"499 entries: \"1\", \"10\", \"20\", ",
                              "\"995\", \"996\", \"997\", \"998\", \"999\", \"1000\", \"1001\", \"1002\"",
                              "\"1980\", \"1990\", \"2000\"; selected "})
        EXPECT_NE(list.find(entry), std::string::npos) << entry << "\n" << list.substr(0, 400);
    EXPECT_EQ(list.find("\"1503\""), std::string::npos);
    // The selected entry is the visible page's.
    const size_t at = list.find("; selected ");
    ASSERT_NE(at, std::string::npos);
    const int selected = std::stoi(list.substr(at + 11));
    const std::string entries = list.substr(0, at);
    int index = -1;
    for (size_t from = entries.find("entries: ") + 9, k = 0; from < entries.size(); ++k) {
        const size_t end = entries.find(", ", from);
        if (entries.substr(from, end - from) == "\"1000\"") index = static_cast<int>(k);
        if (end == std::string::npos) break;
        from = end + 2;
    }
    EXPECT_EQ(selected, index);
}

} // namespace
