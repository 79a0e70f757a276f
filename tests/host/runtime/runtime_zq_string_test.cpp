// The host's UI strings: keys and their translation, parameters, inserting.
#include <gtest/gtest.h>

#include "runtime/zq_string.h"
#include "testkit/host_hooks.h"

namespace {

// Reads strings back as UTF-8 to follow them from key to shown text. A string set as a key shows
// the key until Translate swaps in the table's text, and a pattern such as "^1 @ ^2%" can then
// have its parameters filled in. Plain text passes through translation unchanged, and edits to a
// string happen in place.
std::string Text(const ZQString& s) { return s.GetUTF8String(); }

TEST(ZQStringTest, AKeyReadsAsItselfUntilTranslatedThenAsTheTablesText) {
    ZQString title;
    title.SetKey("(DocName at zoom)");
    EXPECT_TRUE(title.IsTranslatable());
    EXPECT_FALSE(title.HasBeenTranslated());
    EXPECT_EQ(Text(title), "(DocName at zoom)");
    title.Translate();
    EXPECT_TRUE(title.HasBeenTranslated());
    EXPECT_EQ(Text(title), "^1 @ ^2%");
    // Translating again changes nothing.
    title.Translate();
    EXPECT_EQ(Text(title), "^1 @ ^2%");
}

TEST(ZQStringTest, UnknownKeysAndPlainTextTranslateToThemselves) {
    ZQString status;
    status.SetKey("^1 [Read-Only]");
    status.Translate();
    EXPECT_EQ(Text(status), "^1 [Read-Only]");
    // The same text is a key in the table, as the next test shows, but this string was not set as
    // a key and so is not looked up.
    ZQString plain("GPUPrvTitle");  // plain text, not a key
    plain.Translate();
    EXPECT_EQ(Text(plain), "GPUPrvTitle");
}

TEST(ZQStringTest, ATestTranslationHoldsWhileItsScopeLives) {
    {
        // Overrides the table's text for this key until the block ends, after which a new lookup
        // finds the table's own text again.
        qvh::test::ScopedTranslation french("GPUPrvTitle", " (aperçu GPU)");
        ZQString mark;
        mark.SetKey("GPUPrvTitle");
        mark.Translate();
        EXPECT_EQ(Text(mark), " (aperçu GPU)");
    }
    ZQString mark;
    mark.SetKey("GPUPrvTitle");
    mark.Translate();
    EXPECT_EQ(Text(mark), " (GPU Preview)");
}

TEST(ZQStringTest, ParametersAreReplacedInOnePass) {
    struct Case {
        const char* text;
        const char* p1;
        const char* p2;
        const char* p3;
        const char* expected;
    } cases[] = {
        {"^1 @ ^2%", "Doc", "100", "", "Doc @ 100%"},
        {"^1:^3 @ ^2%", "Doc", "50", "2", "Doc:2 @ 50%"},
        {"^1 ^1", "a", "", "", "a a"},
        {"^1", "^2", "x", "", "^2"},           // a parameter's text is not searched again
        {"^4 ^ ^", "a", "", "", "^4 ^ ^"},      // anything but ^1..^3 stays
        {"^2^", "", "b", "", "b^"},
    };
    for (const Case& c : cases) {
        ZQString s(c.text);
        // Replacement text is not scanned, so "^1" filled with "^2" stays "^2" even though a
        // second parameter is given.
        StringUtils::ReplaceStringParameters(&s, ZQString(c.p1), ZQString(c.p2), ZQString(c.p3));
        EXPECT_EQ(Text(s), c.expected) << c.text;
    }
    StringUtils::ReplaceStringParameters(nullptr);  // nothing to do
}

TEST(ZQStringTest, InsertDefaultsToTheStartAndClampsItsPlace) {
    ZQString s("Doc");
    s.Insert("*");
    EXPECT_EQ(Text(s), "*Doc");
    // A place past the end becomes the end, and a negative one becomes the start.
    s.Insert("!", 99);
    EXPECT_EQ(Text(s), "*Doc!");
    // The last argument limits how many characters are inserted, here "xy" out of "xyz".
    s.Insert("xyz", 1, 2);
    EXPECT_EQ(Text(s), "*xyDoc!");
    s.Insert("-", -5);
    EXPECT_EQ(Text(s), "-*xyDoc!");
}

TEST(ZQStringTest, NumbersAppendAsDecimalDigits) {
    ZQString s("n=");
    s.AppendNumber(-42);
    // No separator is added, so -42 followed by 7 reads -427.
    s.AppendNumber(7);
    EXPECT_EQ(Text(s), "n=-427");
}

} // namespace
