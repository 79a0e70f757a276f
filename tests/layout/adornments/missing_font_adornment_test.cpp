// The missing-font warning of form fields: which fields have a missing
// font (from their own document), when the field is too small, where the
// icon goes, where it draws and is hit, and its tip.
#include "adornments_test_support.h"

#include <cmath>

#include "adornments/FormFieldMissingFontAdornment.h"
#include "runtime/assert.h"

namespace adornments_test {
namespace {

// Checks the missing-font warning first through the adornment's static functions, which take a
// shape or plain geometry, and then through the boss's own draw, hit and tip calls. Icon ties the
// two halves together: it builds the icon's window rectangle from the static functions, and the
// drawing and hit tests measure the adornment against that rectangle. The tests name items of the
// badges document that the base fixture provides, and some add a document or items of their own.
// What draws depends on the field's font and the drawing flags, while the tip depends on the
// active tool.
class MissingFontTest : public AdornmentTest<IAdornmentShape, FormFieldMissingFontAdornment> {
protected:
    MissingFontTest() : AdornmentTest(kFormFieldMissingFontAdornmentBoss) {}
    ZQRect Icon(UID item) {
        ZQReal offset = 0;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // After a failure the rectangle is still computed, from whatever offset holds then.
        EXPECT_TRUE(FormFieldMissingFontAdornment::GetIconOffset(Shape(item).get(), offset));
        return FormFieldMissingFontAdornment::IconRect(InnerBounds(item), InnerToWindow(item), offset,
                                                       Impl()->QueryArt()->GetBounds());
    }
};

TEST_F(MissingFontTest, AFieldMissesItsFontWhenItsDocumentCannotSetItsStyle) {
    struct Case {
        const char* name;
        UID item;
        bool missing;
    };
    const Case cases[] = {
        {"a style the machine lacks", kMissingBoldField, true},
        {"an installed style", kInstalledField, false},
        {"a face that cannot set text", kUnusableField, true},
        {"no form field", kLockedRect, false},
        {"a graphic frame", kCartFrame, false},
    };
    // The comparison with 0 turns the result into a bool, so that EXPECT_EQ compares two values of
    // one type.
    for (const Case& c : cases)
        EXPECT_EQ(FormFieldMissingFontAdornment::HasMissingFont(Shape(c.item).get()) != 0, c.missing) << c.name;
}

TEST_F(MissingFontTest, TheFontsAreTheFieldsOwnDocumentsNotTheFrontOnes) {
    // Another document in front, without the field's font families.
    IDocument* front = NewDocument("Front", 1);
    ASSERT_TRUE(Open(front));
    InterfacePtr<IDocument> frontNow(Utils<ILayoutUIUtils>()->QueryFrontDocument());
    // Without this check the test could pass with the badges document still in front, and would
    // then prove nothing about where the fonts are looked up.
    ASSERT_EQ(frontNow.get(), front);
    EXPECT_TRUE(FormFieldMissingFontAdornment::HasMissingFont(Shape(kMissingBoldField).get()));
    // This is the telling half: a lookup in the front document would not find the field's family
    // and would report the installed style as missing.
    EXPECT_FALSE(FormFieldMissingFontAdornment::HasMissingFont(Shape(kInstalledField).get()));
}

TEST_F(MissingFontTest, AFieldTooSmallOnScreenShowsNoWarning) {
    struct Case {
        const char* name;
        ZQReal scale;
        ZQRect bounds;
        bool tooSmall;
    };
    // The size limits apply after scaling: 60 by 10 at a half is 30 by 5 on screen, the smallest
    // size accepted here. The scale has a limit of its own, since 400 units at 0.2499 are still
    // about 100 wide and yet count as too small.
    const Case cases[] = {
        {"below a quarter", 0.2499, {0, 0, 400, 400}, true},
        {"at a quarter", 0.25, {0, 0, 400, 400}, false},
        {"29 units wide", 1, {0, 0, 29, 40}, true},
        {"30 by 5", 1, {0, 0, 30, 5}, false},
        {"4.9 high", 1, {0, 0, 300, 4.9}, true},
        {"60 by 10 at a half", 0.5, {0, 0, 60, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormFieldMissingFontAdornment::IsTooSmall(ZQMatrix::Scaling(c.scale, c.scale), c.bounds) != 0,
                  c.tooSmall)
            << c.name;
}

TEST_F(MissingFontTest, TheIconSitsAFifthIntoANarrowItemAndTwiceAsFarBeforeContent) {
    struct Case {
        const char* name;
        qvh::model::ItemSpec item;
        ZQReal offset;
    };
    auto Spec = [](const char* kind, ZQRect bounds) {
        qvh::model::ItemSpec s;
        s.kind = kind;
        s.bounds = bounds;
        return s;
    };
    // The inset is 15, so the narrow rule holds below a width of 30: 20 / 5 = 4, while a width of
    // 40 gives the full 15. Frames with content double that: 2 * 4 = 8 for the narrow text frame
    // and 2 * 15 = 30 for the wide ones.
    const Case cases[] = {
        // Drawn from their own outline: a fifth of the width below twice the
        // inset, the inset from there.
        {"a rectangle 20 wide", Spec("rect", {0, 0, 20, 40}), 4},
        {"a rectangle 40 wide", Spec("rect", {0, 0, 40, 40}), 15},
        // Text frames the same, and twice as far before their columns.
        {"a text frame 20 wide", Spec("text", {0, 0, 20, 40}), 8},
        {"a text frame 200 wide", Spec("text", {0, 0, 200, 40}), 30},
        // A graphic frame: twice, before its placed image.
        {"a graphic frame 300 wide", Spec("image", {0, 0, 300, 40}), 30},
    };
    // Each case is copied, because the story or the image is filled into its spec below and the
    // table is const.
    for (Case c : cases) {
        // The locked rectangle serves only to find a parent: the new item becomes its sibling.
        InterfacePtr<IHierarchy> root(Ref(kLockedRect), IID_IHIERARCHY);
        if (c.item.kind == "text") c.item.story = qvh::model::AddStory(badges, "x");
        if (c.item.kind == "image") c.item.image = "images/sunrise.png";
        const UID uid = qvh::model::AddItem(badges, root->GetParentUID(), c.item);
        ASSERT_NE(uid, kInvalidUID) << c.name;
        // No case expects -1, so an offset that was never written fails the comparison below.
        ZQReal offset = -1;
        EXPECT_TRUE(FormFieldMissingFontAdornment::GetIconOffset(Shape(uid).get(), offset)) << c.name;
        EXPECT_NEAR(offset, c.offset, 1e-9) << c.name;
    }
}

TEST_F(MissingFontTest, ItDrawsAndIsHitOnTheScreenOnlyCentredOnTheTopEdge) {
    struct Case {
        const char* name;
        UID item;
        int32 flags;
        size_t draws;
    };
    // The first three cases use the same field, so only the added flag, 0x200 or 0x1000, can take
    // the count from 1 to 0.
    const Case cases[] = {
        {"a missing style on screen", kMissingBoldField, 0x800, 1},
        {"in print", kMissingBoldField, 0x800 | 0x200, 0},
        {"in an export", kMissingBoldField, 0x800 | 0x1000, 0},
        {"an installed style", kInstalledField, 0x800, 0},
        {"an unusable face", kUnusableField, 0x800, 1},
    };
    for (const Case& c : cases) {
        InterfacePtr<IShape> shape = Shape(c.item);
        EXPECT_EQ(Drawn(c.item, [&](GraphicsData* gd) { adornment->DrawAdornment(shape.get(), 4096, gd, c.flags); }).size(),
                  c.draws)
            << c.name;
    }
    // The icon's centre lies on the top edge, its offset right of the left.
    const ZQRect icon = Icon(kMissingBoldField);
    // The inner bounds go through the same matrix that Icon uses, so edge and icon are compared in
    // window coordinates.
    const ZQRect window = InnerToWindow(kMissingBoldField).Transform(InnerBounds(kMissingBoldField));
    EXPECT_NEAR(Centre(icon).y, window.top, 1.0);
    EXPECT_GT(Centre(icon).x, window.left);
    InterfacePtr<IShape> shape = Shape(kMissingBoldField);
    const auto drawn =
        Drawn(kMissingBoldField, [&](GraphicsData* gd) { adornment->DrawAdornmentImmediate(shape.get(), 4096, gd, 0x800); });
    // Must hold before drawn[0] is read below. The immediate call is checked apart from
    // DrawAdornment and has to draw once as well.
    ASSERT_EQ(drawn.size(), 1u);
    // The position is the last two arguments of the recorded call, left before top, so it is
    // counted from the end.
    EXPECT_DOUBLE_EQ(drawn[0].args[drawn[0].args.size() - 2], icon.left);
    EXPECT_DOUBLE_EQ(drawn[0].args[drawn[0].args.size() - 1], icon.top);

    struct HitCase {
        const char* name;
        UID item;
        ZQReal dx, dy;
        bool hit;
    };
    const HitCase hits[] = {
        {"the icon's centre", kMissingBoldField, 0, 0, true},
        {"beside it", kMissingBoldField, 20, 0, false},
        {"an installed style's place", kInstalledField, 0, 0, false},
    };
    for (const HitCase& c : hits) {
        // Icon works for the installed style too, as its position does not depend on the font. The
        // miss at that place therefore comes from the font and not from a wrong point.
        const ZQPoint at = Centre(Icon(c.item));
        InterfacePtr<IShape> item = Shape(c.item);
        // dx and dy move the point away from the icon's centre in window units, so 20 to the right
        // has to miss the icon.
        EXPECT_EQ(adornment->HitTest(item.get(), 4096, view, Around({at.x + c.dx, at.y + c.dy})) != 0, c.hit) << c.name;
    }
}

TEST_F(MissingFontTest, TheTipSpeaksWhileASelectionToolIsActive) {
    Utils<IToolboxUtils> toolbox;
    struct Case {
        ClassID tool;
        const char* key;
    };
    const Case cases[] = {
        {kPointerToolBoss, "$$$/Tip/MissingFontToolTip"},
        {kDirectSelectToolBoss, "$$$/Tip/MissingFontToolTip"},
        {kScaleToolBoss, ""},
    };
    // The tip shares the warning's boss.
    InterfacePtr<ITip> onBoss(adornment.get(), IID_ITIP);
    ASSERT_TRUE(onBoss);
    for (const Case& c : cases) {
        // One tip object answers for the three tools in turn, so its text has to follow the tool
        // that is active at the time of the call.
        ASSERT_TRUE(toolbox->SetActiveTool(c.tool));
        const ZQString tip = onBoss->GetTipText();
        EXPECT_EQ(tip.GetKey(), c.key) << c.tool.Get();
        if (!*c.key) {
            EXPECT_TRUE(tip.GetUTF8String().empty());
        }
    }
}

} // namespace
} // namespace adornments_test
