// The eyedropper carries an item's transparency, its drop shadow, its object
// style and, through the style, the fitting of a frame's picture: played
// into qvhost on the effects card, checked on what it saves and shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using qvhost_e2e::PlayedLine;

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }

// Pasteboard points inside the sample's items (its page's left top lies at
// (-306, 0)).
const std::string kSource = "pasteboard -190,96";  // 200: Blue at 50 % multiply, 80 % fill, a Shadow shadow, style "Card"
const std::string kGreen = "pasteboard 10,96";     // 201: plain
const std::string kEllipse = "pasteboard 200,96";  // 202: plain
const std::string kPhoto = "pasteboard -190,296";  // 210: style "Photo" (fill the frame), its picture fitted
const std::string kLoose = "pasteboard 10,296";    // 211: its picture at the frame's left top

json ItemOf(const json& document, int uid) {
    for (const auto& item : document["spreads"][0]["items"])
        if (item.value("uid", 0) == uid) return item;
    return json();
}

json StyleNamed(const json& document, const std::string& name) {
    for (const auto& style : document.value("objectStyles", json::array()))
        if (style["name"] == name) return style;
    return json();
}

int SwatchNamed(const json& document, const std::string& name) {
    for (const auto& swatch : document["swatches"])
        if (swatch["name"] == name) return swatch["uid"].get<int>();
    return 0;
}

class QvhostEyeDropperEffects : public qvhost_e2e::FolderTest {
protected:
    QvhostEyeDropperEffects() : FolderTest("qvhost-eyedropper-effects") {}
    void SetUp() override {
        FolderTest::SetUp();
        fs::copy(Samples() / "images", fFolder / "images");
        fs::copy_file(Samples() / "eyedropper-effects.qvdoc.json", fFolder / "card.qvdoc.json");
        fs::copy_file(Samples() / "eyedropper-second.qvdoc.json", fFolder / "second.qvdoc.json");
    }
    qvh::test::ProgramRun Play(const std::string& text) {
        return qvh::test::RunQvhost("open " + In("card.qvdoc.json") + " --zoom 100 --play " +
                                    WriteScript("tool EyedropperTool\n" + text) + " --save " + In("saved.qvdoc.json"));
    }
    json Saved(const std::string& name = "saved.qvdoc.json") const { return ReadJson(In(name)); }
};

TEST_F(QvhostEyeDropperEffects, TransparencyShadowAndStyleGoToEachTargetOneStepEach) {
    qvh::test::ProgramRun run = Play("click " + kSource + "\neyedropper\nwait 600\nclick " + kGreen +
                                     "\nwait 600\nclick " + kEllipse + "\nhistory\nsnapshot " + In("applied.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(PlayedLine(run.out, 3).find("object opacity 50% multiply, object shadow 6,6 60% swatch 26 \"Shadow\""),
              std::string::npos)
        << run.out;
    EXPECT_NE(PlayedLine(run.out, 3).find("fill opacity 80% normal"), std::string::npos) << run.out;
    EXPECT_EQ(PlayedLine(run.out, 8), "history: undo \"Eyedropper\", \"Eyedropper\"; redo nothing");
    const json saved = Saved();
    const json source = ItemOf(saved, 200);
    for (int uid : {201, 202}) {
        SCOPED_TRACE(uid);
        const json target = ItemOf(saved, uid);
        EXPECT_EQ(target["transparency"], source["transparency"]);
        EXPECT_EQ(target["style"], 30);
        EXPECT_EQ(target["fill"], source["fill"]);
        EXPECT_EQ(target["stroke"], source["stroke"]);
    }
    // What the window shows: the green frame now as see-through as the
    // source (window points of the clicks), its shadow beyond its lower
    // right corner, and nothing there before the shadow's offset.
    const qvh::test::Picture shown(In("applied.png"));
    ASSERT_TRUE(shown.Ok());
    EXPECT_TRUE(qvh::test::Near(shown.At(522, 84), shown.At(322, 84))) << std::hex << shown.At(522, 84);
    EXPECT_FALSE(qvh::test::Near(shown.At(522, 84), 0x1f4fd8)) << std::hex << shown.At(522, 84);
    EXPECT_NE(shown.At(605, 147), 0xffffffu);
    EXPECT_TRUE(qvh::test::Near(shown.At(605, 147), shown.At(405, 147))) << std::hex << shown.At(605, 147);
    EXPECT_EQ(shown.At(612, 147), 0xffffffu);
}

TEST_F(QvhostEyeDropperEffects, ThePreferencesOptionsDecideWhetherOpacityAndShadowsAreTaken) {
    qvh::test::ProgramRun run = Play("eyedropper prefs object-transparency off fill-effects off object-effects off\n"
                                     "click " + kSource + "\nwait 600\nclick " + kGreen + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const json green = ItemOf(Saved(), 201);
    // Only the fill's opacity: the object's basics and every shadow stay off.
    EXPECT_EQ(green["transparency"], json({{"fill", {{"opacity", 80}, {"blend", "normal"}}}})) << green.dump();
}

TEST_F(QvhostEyeDropperEffects, AStyleWithFittingRefitsTheTargetsPicture) {
    qvh::test::ProgramRun run = Play("click " + kPhoto + "\nwait 600\nclick " + kLoose + "\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 5), "history: undo \"Eyedropper\"; redo nothing");
    const json loose = ItemOf(Saved(), 211);
    EXPECT_EQ(loose["style"], 31);
    EXPECT_EQ(loose["fitting"], "fill");
    // A 64 x 40 picture filling a 160 x 120 frame: three times, centred across.
    EXPECT_EQ(loose["imageTransform"], json({3, 0, 0, 3, 220, 236})) << loose.dump();
}

TEST_F(QvhostEyeDropperEffects, IntoAnotherDocumentTheStyleAndTheShadowColourAreCopiedOnce) {
    qvh::test::ProgramRun run = Play("click " + kSource + "\nopen " + In("second.qvdoc.json") +
                                     "\nclick pasteboard -190,96\nwait 600\nclick pasteboard 10,96\n"
                                     "save " + In("second-saved.qvdoc.json") + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const json second = Saved("second-saved.qvdoc.json");
    ASSERT_EQ(second["objectStyles"].size(), 1u) << second.dump();
    const json card = StyleNamed(second, "Card");
    const int red = SwatchNamed(second, "Red"), shadow = SwatchNamed(second, "Shadow");
    ASSERT_NE(red, 0);
    ASSERT_NE(shadow, 0);
    EXPECT_EQ(card["stroke"], json({{"color", {{"swatch", red}}}, {"weight", 3}}));
    for (int uid : {100, 101}) {
        SCOPED_TRACE(uid);
        const json item = ItemOf(second, uid);
        EXPECT_EQ(item["style"], card["uid"]);
        EXPECT_EQ(item["transparency"]["object"]["shadow"]["color"], json({{"swatch", shadow}}));
    }
}

} // namespace
