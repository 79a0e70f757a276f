// The Scale dialog's width and height text values: percentages as typed,
// lengths turned into the percentage that gives the front selection that
// size, and what is refused.
#include "../refpoint/reference_point_test_support.h"

#include <optional>

#include "transformdialogs/TransformPercentageTextValue.h"

namespace refpoint_test {
namespace {

TEST_F(ReferencePointTest, PercentageFieldsReadPercentagesAndLengths) {
    const TransformPercentageWidthTextValue width;
    const TransformPercentageHeightTextValue height;
    struct Case {
        const char* name;
        std::vector<UID> selected;
        const CTransformPercentageTextValue* field;
        const char* text;
        std::optional<ZQReal> percent;  // none: not valid
    };
    // Frame a is 100 pt wide and 60 pt high; the guide has no height.
    const Case cases[] = {
        {"a plain number", {fItems.a}, &width, "50", 50},
        {"a percentage", {fItems.a}, &width, "150%", 150},
        {"the current width", {fItems.a}, &width, "100 pt", 100},
        {"a width in points", {fItems.a}, &width, "60 pt", 60},
        {"a width in inches", {fItems.a}, &width, "1in", 72},
        {"a height", {fItems.a}, &height, "30 pt", 50},
        {"two frames' width", {fItems.a, fItems.b}, &width, "100 pt", 50},
        {"an angle", {fItems.a}, &width, "30\xC2\xB0", std::nullopt},
        {"no number", {fItems.a}, &width, "abc", std::nullopt},
        {"a length with nothing selected", {}, &width, "60 pt", std::nullopt},
        {"a length where there is no extent", {fGuide}, &height, "10 pt", std::nullopt},
        {"a percentage with nothing selected", {}, &width, "80", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDList list(DB());
        for (UID u : c.selected) list.Append(u);
        Select(list);
        int16 state = -1;
        const ZQReal value = c.field->GetTextAsValue(c.text, &state);
        if (c.percent) {
            EXPECT_EQ(state, CTextValue::kValid);
            EXPECT_NEAR(value, *c.percent, 1e-9);
        } else {
            EXPECT_NE(state, CTextValue::kValid);
        }
    }
    EXPECT_EQ(width.FormatValue(62.5), "62.5%");
}

} // namespace
} // namespace refpoint_test
