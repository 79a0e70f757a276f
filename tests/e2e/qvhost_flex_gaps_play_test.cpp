// qvhost open --play with flex containers: the drag of each of a selected
// container's insets and gaps, live with its read-out, never below 0, all
// four insets together when the container says so, along a turned
// container's own axis, undone in one step, with no children and with a
// thousand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::ProgramRun;

// A page whose left edge lies at pasteboard x -306 (file coordinates are
// the page's): a row container 200 at pasteboard (-206, 100, 94, 200) with
// three children 40 square, insets and gaps 10; a column container 300 at
// (-206, 300, -106, 600) the same way; container 400 turned a quarter
// (its x axis running down the pasteboard) at (84, 300, 144, 400) with one
// child.
std::string Document(const std::string& rowExtra = "") {
    // Writes `count` children with uids counting up from `first`. Their bounds all start at (0,
    // 0): the container places them, so their positions show up in the saved transforms.
    auto children = [](int first, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += std::string(i ? ", " : "") + "{\"uid\": " + std::to_string(first + i) +
                   ", \"kind\": \"rect\", \"bounds\": [0, 0, 40, 40], \"fill\": \"#c04040\"}";
        return out;
    };
    // rowExtra is pasted as raw JSON behind the gaps of container 200 only, so it has to begin
    // with a comma. Insets are listed top, right, bottom, left and gaps vertical, horizontal.
    return "{\"format\": \"quorvane-document\", \"version\": 1, \"name\": \"Flex\", \"pageSize\": [612, 792],"
           " \"layers\": [{\"uid\": 10, \"name\": \"L\"}], \"spreads\": [{\"uid\": 100, \"pages\": [{\"uid\": 101}],"
           " \"items\": ["
           "{\"uid\": 200, \"kind\": \"group\", \"fill\": \"#e0e0e0\", \"flex\": {\"frame\": [100, 100, 400, 200],"
           " \"insets\": [10, 10, 10, 10], \"gaps\": [10, 10]" + rowExtra + "}, \"items\": [" + children(201, 3) + "]},"
           "{\"uid\": 300, \"kind\": \"group\", \"flex\": {\"frame\": [100, 300, 200, 600], \"direction\": \"column\","
           " \"insets\": [10, 10, 10, 10], \"gaps\": [10, 10]}, \"items\": [" + children(301, 3) + "]},"
           "{\"uid\": 400, \"kind\": \"group\", \"transform\": [0, 1, -1, 0, 450, 300], \"flex\": {\"frame\": [0, 0, 100, 60],"
           " \"insets\": [10, 10, 10, 10], \"gaps\": [10, 10]}, \"items\": [{\"uid\": 401, \"kind\": \"rect\","
           " \"bounds\": [0, 0, 30, 30], \"fill\": \"#4060c0\"}]}"
           "]}]}";
}

// Each Play writes the document, runs qvhost and saves to the same saved.json, and Flex and
// ChildAt read that file. They therefore speak of the latest Play: check one run before starting
// the next.
class QvhostFlexGaps : public qvhost_e2e::FolderTest {
protected:
    QvhostFlexGaps() : FolderTest("qvhost-flex-gaps") {}
    ProgramRun Play(const std::string& document, const std::string& script) {
        // The unnamed stream is closed at the end of this statement, so the document is fully on
        // disk before qvhost opens it.
        std::ofstream(In("flex.qvdoc.json")) << document;
        return qvh::test::RunQvhost("open " + In("flex.qvdoc.json") + " --size 1000x900 --zoom 100 --play " +
                                    WriteScript(script) + " --save " + In("saved.json"));
    }
    // The saved container `uid`'s flex settings.
    nlohmann::json Flex(int uid) {
        const nlohmann::json doc = ReadJson(In("saved.json"));
        for (const auto& item : doc["spreads"][0]["items"])
            if (item["uid"] == uid) return item["flex"];
        // No container with that uid gives a null json, which equals none of the expected lists.
        return {};
    }
    // Where the saved child `index` of container `uid` lies (its transform's offset).
    std::pair<double, double> ChildAt(int uid, size_t index) {
        const nlohmann::json doc = ReadJson(In("saved.json"));
        for (const auto& item : doc["spreads"][0]["items"])
            if (item["uid"] == uid) {
                // The child's bounds begin at (0, 0), so the transform's offset, elements 4 and 5,
                // is its left top corner in page coordinates: pasteboard x plus 306.
                const auto& t = item["items"][index]["transform"];
                return {t[4].get<double>(), t[5].get<double>()};
            }
        return {-1, -1};
    }
    // Numbers count the script's lines from 1. For a script that begins with Drag, 2 is the press,
    // 3 the read-out at the press, 6 the one after the last move, 8 the one after the release and
    // 9 the history.
    static std::string Line(const ProgramRun& run, int number) { return qvhost_e2e::PlayedLine(run.out, number); }
};

// A drag from `from` by (dx, dy) pasteboard points, with the read-out
// asked at the press and in the middle of the drag.
std::string Drag(const std::string& select, double x, double y, double dx, double dy) {
    // The click on a child comes first because insets and gaps can be dragged only on a selected
    // container. The way is split into two moves, and the history must still show one step for
    // them.
    std::ostringstream s;
    s << "click pasteboard " << select << "\n"
      << "down pasteboard " << x << "," << y << "\nreadout\n"
      << "move pasteboard " << x + dx / 2 << "," << y + dy / 2 << "\n"
      << "move pasteboard " << x + dx << "," << y + dy << "\nreadout\n"
      << "up pasteboard " << x + dx << "," << y + dy << "\nreadout\nhistory\n";
    return s.str();
}

TEST_F(QvhostFlexGaps, EachInsetAndGapFollowsThePointerWithItsReadOut) {
    // A negative x in secondChild means there is no second child to check, as in the turned
    // container, which has one.
    struct Case {
        const char* name;
        std::string script;
        int uid;
        const char* insets;  // top, right, bottom, left
        const char* gaps;    // vertical, horizontal
        const char* readout;
        std::pair<double, double> secondChild;  // where the second child lies after it
    };
    // The middles of the first child in each container: the row's lies at page (110, 110, 150,
    // 150), so its middle (130, 130) is pasteboard (-176, 130).
    const std::string row = "-176,130", column = "-176,330";
    // Each drag starts in the middle of a 10-point strip, in the row mostly at y 175, below the
    // children. The left inset spans page x 100 to 110, so it is pressed at 105 - 306 = -201.
    // Widened to 20, it puts the second child at 100 + 20 + 40 + 10 = 170. For the turned
    // container a local (x, y) lies at page (450 - y, 300 + x), so 10 down the screen adds 10 to
    // its left inset.
    const Case cases[] = {
        {"the left inset, 10 right", Drag(row, -201, 175, 10, 0), 200, "[10,10,10,20]", "[10,10]",
         "\"20 pt\" horizontal, shown", {170, 110}},
        {"the right inset, 10 towards the centre widens it", Drag(row, 89, 175, -10, 0), 200, "[10,20,10,10]",
         "[10,10]", "\"20 pt\" horizontal, shown", {160, 110}},
        {"the top inset, 10 down", Drag(row, 0, 105, 0, 10), 200, "[20,10,10,10]", "[10,10]",
         "\"20 pt\" vertical, shown", {160, 120}},
        {"the bottom inset, 10 up", Drag(row, 0, 195, 0, -10), 200, "[10,10,20,10]", "[10,10]",
         "\"20 pt\" vertical, shown", {160, 110}},
        {"the gap between children in a row, 10 right", Drag(row, -151, 175, 10, 0), 200, "[10,10,10,10]", "[10,20]",
         "\"20 pt\" horizontal, shown", {170, 110}},
        {"the gap between children in a column, 10 down", Drag(column, -136, 355, 0, 10), 300, "[10,10,10,10]",
         "[20,10]", "\"20 pt\" vertical, shown", {110, 370}},
        {"never below 0", Drag(row, -201, 175, -30, 0), 200, "[10,10,10,0]", "[10,10]", "\"0 pt\" horizontal, shown",
         {150, 110}},
        {"a turned container's left inset runs down the screen", Drag("119,325", 114, 305, 0, 10), 400,
         "[10,10,10,20]", "[10,10]", "\"20 pt\" vertical, shown", {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = Play(Document(), c.script);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(Line(run, 2).find("FlexGapTracker"), std::string::npos) << run.out;
        EXPECT_EQ(Line(run, 3).substr(0, 9), "readout: ") << run.out;
        // Asked while the button is still down, so the read-out has to show the new value before
        // the release makes it a step.
        EXPECT_EQ(Line(run, 6), std::string("readout: ") + c.readout) << run.out;
        EXPECT_EQ(Line(run, 8), "readout: hidden");
        EXPECT_EQ(Line(run, 9), "history: undo \"Flex Settings\"; redo nothing");
        const nlohmann::json flex = Flex(c.uid);
        EXPECT_EQ(flex["insets"], nlohmann::json::parse(c.insets)) << flex.dump();
        EXPECT_EQ(flex["gaps"], nlohmann::json::parse(c.gaps)) << flex.dump();
        // The pairs of doubles are compared exactly, which holds here because the positions are
        // whole numbers.
        if (c.secondChild.first >= 0) EXPECT_EQ(ChildAt(c.uid, 1), c.secondChild);
    }
}

TEST_F(QvhostFlexGaps, InsetsTogetherMoveAsOneAndTheGapsNever) {
    // One drag of the left inset takes the four from 10 to 20. The second run drags the gap of the
    // same kind of container, and there the insets must stay at 10 and only the horizontal gap may
    // change.
    ProgramRun run = Play(Document(", \"insetsTogether\": true"), Drag("-176,130", -201, 175, 10, 0));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Flex(200)["insets"], nlohmann::json::parse("[20,20,20,20]"));
    EXPECT_EQ(Flex(200)["gaps"], nlohmann::json::parse("[10,10]"));
    ProgramRun gap = Play(Document(", \"insetsTogether\": true"), Drag("-176,130", -151, 175, 10, 0));
    ASSERT_EQ(gap.status, 0) << gap.out << gap.err;
    EXPECT_EQ(Flex(200)["insets"], nlohmann::json::parse("[10,10,10,10]"));
    EXPECT_EQ(Flex(200)["gaps"], nlohmann::json::parse("[10,20]"));
}

TEST_F(QvhostFlexGaps, UndoAndEscapePutTheSpacingBackAndAShortPressIsNoStep) {
    ProgramRun undone = Play(Document(), Drag("-176,130", -201, 175, 10, 0) + "key z command\nhistory\n");
    ASSERT_EQ(undone.status, 0) << undone.out << undone.err;
    EXPECT_EQ(Line(undone, 11), "history: undo nothing; redo \"Flex Settings\"");
    EXPECT_EQ(Flex(200)["insets"], nlohmann::json::parse("[10,10,10,10]"));
    EXPECT_EQ(ChildAt(200, 1), (std::pair<double, double>{160, 110}));

    // Escape comes while the button is down. The release after it must not bring the change back,
    // hence the history is asked after the `up`.
    ProgramRun escaped = Play(Document(), "click pasteboard -176,130\ndown pasteboard -201,175\n"
                                          "move pasteboard -191,175\nkey escape\nreadout\nup pasteboard -191,175\nhistory\n");
    ASSERT_EQ(escaped.status, 0) << escaped.out << escaped.err;
    EXPECT_EQ(Line(escaped, 5), "readout: hidden");
    EXPECT_EQ(Line(escaped, 7), "history: undo nothing; redo nothing");
    EXPECT_EQ(Flex(200)["insets"], nlohmann::json::parse("[10,10,10,10]"));

    // The pointer moves 3 points, from -201 to -198, which is too little to count as a drag; the
    // drags that do count here go 10 or more.
    ProgramRun shortPress = Play(Document(), "click pasteboard -176,130\ndown pasteboard -201,175\n"
                                             "move pasteboard -198,175\nup pasteboard -198,175\nhistory\n");
    ASSERT_EQ(shortPress.status, 0) << shortPress.out << shortPress.err;
    EXPECT_EQ(Line(shortPress, 5), "history: undo nothing; redo nothing");
}

TEST_F(QvhostFlexGaps, AnEmptyContainerAndAThousandChildrenAreDraggedAlike) {
    // No children: the container stands alone and its inset still drags.
    std::string empty = Document();
    const std::string kids = "\"items\": [{\"uid\": 301";
    // Cuts out the list of container 300's children. The first "]}" after its start is the list's
    // end, since the children's bounds close with "],"; the + 1 takes in the "]" and leaves the
    // container's "}". The searched text must match what Document writes, spaces included: if it
    // is not found, replace throws.
    empty.replace(empty.find(kids), empty.find("]}", empty.find(kids)) - empty.find(kids) + 1, "\"items\": []");
    // Nothing inside to click: Select All takes it, with the others.
    ProgramRun alone = Play(empty, "menu Edit \"Select All\"\ndown pasteboard -201,450\nmove pasteboard -191,450\n"
                                   "up pasteboard -191,450\nhistory\n");
    ASSERT_EQ(alone.status, 0) << alone.out << alone.err;
    EXPECT_EQ(Line(alone, 5), "history: undo \"Flex Settings\"; redo nothing") << alone.out;

    std::string many = "{\"format\": \"quorvane-document\", \"version\": 1, \"layers\": [{\"uid\": 10, \"name\": \"L\"}],"
                       " \"spreads\": [{\"pages\": [{}], \"items\": [{\"uid\": 200, \"kind\": \"group\", \"flex\":"
                       " {\"frame\": [100, 100, 400, 200], \"insets\": [10, 10, 10, 10], \"gaps\": [1, 1]}, \"items\": [";
    // A thousand children 2 wide with gaps of 1 take 3 points each, far more than the 300-point
    // frame holds. The click at pasteboard -195 is page x 111, inside the first child's 110 to
    // 112.
    for (int i = 0; i < 1000; ++i)
        many += std::string(i ? ", " : "") + "{\"kind\": \"rect\", \"bounds\": [0, 0, 2, 40], \"fill\": \"#808080\"}";
    many += "]}]}]}";
    ProgramRun crowd = Play(many, "click pasteboard -195,130\ndown pasteboard -201,175\nmove pasteboard -191,175\n"
                                  "up pasteboard -191,175\nhistory\n");
    ASSERT_EQ(crowd.status, 0) << crowd.out << crowd.err;
    EXPECT_EQ(Line(crowd, 5), "history: undo \"Flex Settings\"; redo nothing") << crowd.out;
    // The left inset went from 10 to 20, so the last child stands at 100 + 20 + 999 * 3 = 3117,
    // well past the frame's right edge at 400: the row neither wraps nor shrinks.
    EXPECT_EQ(ChildAt(200, 999), (std::pair<double, double>{100 + 20 + 999 * 3, 110}));
}

TEST_F(QvhostFlexGaps, ASavedFileRefusesSpacingThatCannotBe) {
    struct Case {
        const char* name;
        const char* flex;
        const char* says;
    };
    // The bad values fail for different reasons, and the message has to tell which. NaN has no
    // spelling in JSON, so the text itself is refused, while 1e300 is a proper JSON number and is
    // turned down for its size.
    const Case cases[] = {
        {"a negative inset", "\"insets\": [-1, 0, 0, 0]", "out of range"},
        {"an inset that is no number", "\"insets\": [NaN, 0, 0, 0]", "not JSON"},
        {"an inset out of range", "\"insets\": [1e300, 0, 0, 0]", "out of range"},
        {"a gap that is no number", "\"gaps\": [\"wide\", 0]", "expected a number"},
        {"an unknown direction", "\"direction\": \"diagonal\"", "unknown direction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(In("bad.qvdoc.json"))
            << "{\"format\": \"quorvane-document\", \"version\": 1, \"layers\": [{\"uid\": 10, \"name\": \"L\"}],"
               " \"spreads\": [{\"pages\": [{}], \"items\": [{\"kind\": \"group\", \"flex\": {\"frame\": [0, 0, 50, 50], "
            << c.flex << "}, \"items\": []}]}]}";
        ProgramRun run = qvh::test::RunQvhost("open " + In("bad.qvdoc.json"));
        EXPECT_NE(run.status, 0);
        // Output and errors are searched together, so the test does not care which of the two
        // carries the message.
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
    }
}

} // namespace
