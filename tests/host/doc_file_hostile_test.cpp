// Files made to break the reader: each is refused with one line that names
// the file and the place, nothing opens, and nothing crashes or hangs.
#include <sys/stat.h>

#include <algorithm>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc_test_support.h"
#include "runtime/message_text.h"

namespace {

using qvh::test::DocTest;

// A valid document whose spread holds `items` (a JSON array's elements).
std::string WithItems(const std::string& items) {
    // The line break inside the literal puts the items on the text's second line, starting at
    // column 63, and the columns expected below count on it. In the rectangle with -1e999 that
    // number is the 39th character, hence :2:101:. Changing the text before the items shifts all
    // these places.
    return R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [)" +
           items + "]}]}";
}

// Groups nested `depth` deep around one rectangle.
std::string NestedGroups(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        // Each group adds two levels of nesting, its object and its items array, so 200 groups
        // already make 400 levels.
        open += R"({"kind": "group", "items": [)";
        close += "]}";
    }
    return WithItems(open + R"({"kind": "rect", "bounds": [0, 0, 10, 10]})" + close);
}

bool OneLine(const std::string& text) {
    // The cast matters where char is signed: the bytes of UTF-8 characters would otherwise be
    // negative and count as control characters.
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

class HostileFileTest : public DocTest {
protected:
    // Opens `text` as a document: it must be refused with `place` (the
    // ":line:col: /pointer: " after the file name) and a sentence holding
    // `sentence`.
    std::string Refused(const std::string& text, const std::string& place, const std::string& sentence) {
        auto path = fFolder / "hostile.qvdoc.json";
        qvh::test::WriteText(path, text);
        return RefusedFile(path.string(), place, sentence);
    }
    std::string RefusedFile(const std::string& path, const std::string& place, const std::string& sentence) {
        std::string error;
        EXPECT_EQ(qvh::OpenDocument(path, &error), nullptr);
        EXPECT_TRUE(qvh::OpenDocuments().empty());
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message begins with the escaped path and the place.
        EXPECT_EQ(error.rfind(qvh::EscapeForMessage(path, 1024) + place, 0), 0u) << error;
        EXPECT_NE(error.find(sentence), std::string::npos) << error;
        EXPECT_TRUE(OneLine(error)) << error;
        // The bound holds for the ten-million-character values too, so a message cannot grow with
        // the file's content.
        EXPECT_LT(error.size(), 1500u);
        return error;
    }
};

TEST_F(HostileFileTest, EachHostileTextIsRefusedWithOneLineNamingThePlace) {
    const std::string huge(10'000'000, 'x');
    struct Case {
        const char* what;
        std::string text;
        const char* place;
        const char* sentence;
    };
    // For an unknown or duplicate key the column is that of the key's value, not of the key.
    // Brackets alone fail at column 257, the first one past 256 levels.
    const Case cases[] = {
        {"a number no double holds", "1e400", ":1:1: ", "the number 1e400 is too large"},
        {"a number too large inside a document", WithItems(R"({"kind": "rect", "bounds": [0, 0, 10, -1e999]})"),
         ":2:101: ", "the number -1e999 is too large"},
        {"arrays nested 20,000 deep", std::string(20000, '['), ":1:257: ",
         "nests arrays and objects deeper than 256 levels"},
        {"objects nested deep", [] {
             std::string t;
             // Each object takes five characters, so the 257th opens at column 256 * 5 + 1 = 1281.
             for (int i = 0; i < 5000; ++i) t += "{\"a\":";
             return t;
         }(),
         ":1:1281: ", "deeper than 256 levels"},
        {"groups nested beyond the limit", NestedGroups(200), ":2:", "deeper than 256 levels"},
        {"a key with a newline", WithItems(R"({"kind": "rect", "bounds": [0, 0, 1, 1], "a\nb": 1})"),
         ":2:112: /spreads/0/items/0/a\\nb: ", R"(unknown key "a\nb" for a rect item)"},
        {"an escape sequence in a value", R"({"format": "\u001b[2J\u009b31m", "version": 1})", ":1:12: /format: ",
         R"(not a Quorvane document (format "\u001b[2J\u009b31m"))"},
        {"a ten-million-character value", R"({"format": ")" + huge + R"(", "version": 1})", ":1:12: /format: ",
         "(format \"xxxxxxxx"},
        {"a ten-million-character key", "{\"" + huge + "\": 1, \"format\": \"quorvane-document\", \"version\": 1}",
         ":1:", "unknown key \"xxx"},
        {"bytes that are not UTF-8", "{\"format\": \"caf\xe9\"}", ":1:", "not JSON: "},
        {"a duplicate key deep in the file",
         WithItems(R"({"kind": "group", "items": [{"kind": "rect", "bounds": [0, 0, 1, 1], "bounds": [0, 0, 2, 2]}]})"),
         ":2:142: /spreads/0/items/0/items/0/bounds: ", "duplicate key \"bounds\""},
        {"masters based on each other in a long circle", [] {
             std::string masters;
             // Master i is based on master i + 1, and the remainder leads the last one, 3999, back
             // to 1000. The circle closes only after all 3000 steps.
             for (int i = 0; i < 3000; ++i)
                 masters += (i ? "," : "") + std::string(R"({"uid": )") + std::to_string(1000 + i) +
                            R"(, "name": "M)" + std::to_string(i) + R"(", "basedOn": )" +
                            std::to_string(1000 + (i + 1) % 3000) + R"(, "pages": [{}]})";
             return R"({"format": "quorvane-document", "version": 1, "layers": [{"name": "L"}], "masters": [)" +
                    masters + R"(], "spreads": [{"pages": [{}]}]})";
         }(),
         ":1:", "masters based on each other in a circle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error = Refused(c.text, c.place, c.sentence);
        // What the file holds is shown escaped and cut short.
        EXPECT_EQ(error.find('\x1b'), std::string::npos);
        EXPECT_EQ(error.find('\xe9'), std::string::npos);
    }
    // A refusal has to arrive as an error message alone; none of the texts may trip an assertion
    // on the way.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(HostileFileTest, GroupsNestedThousandsDeepOpenWhenTheLimitAllowsThem) {
    qvh::ReadLimits limits;
    // The 5000 groups make 10000 levels, and the document around them and the rectangle inside add
    // six more, so the limit of 256 would refuse the file and 30000 leaves room.
    limits.maxNestingDepth = 30000;
    qvh::SetReadLimits(limits);
    auto path = fFolder / "deep.qvdoc.json";
    qvh::test::WriteText(path, NestedGroups(5000));
    std::string error;
    IDocument* doc = qvh::OpenDocument(path.string(), &error);
    ASSERT_TRUE(doc) << error;
    // The outermost group's bounds are the rectangle's, found through every level.
    InterfacePtr<ISpread> spread(UIDRef(doc->GetDataBase(), UID{100}), IID_ISPREAD);
    ASSERT_TRUE(spread);
    InterfacePtr<IHierarchy> layer(UIDRef(doc->GetDataBase(), spread->GetSpreadLayerUID(UID{10}, false)), IID_IHIERARCHY);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->GetChildCount(), 1);
    InterfacePtr<IGeometry> outer(UIDRef(doc->GetDataBase(), layer->GetChildUID(0)), IID_IGEOMETRY);
    EXPECT_EQ(outer->GetPathBoundingBox(), (ZQRect{0, 0, 10, 10}));
    // SetReadLimits is not tied to a document, so the defaults are put back for whatever is read
    // next.
    qvh::SetReadLimits({});
}

TEST_F(HostileFileTest, AFileNameThatIsNotUTF8GivesANameTheDocumentCanBeSavedWith) {
    auto path = fFolder / "caf\xe9.qvdoc.json";
    qvh::test::WriteText(path, WithItems(""));
    std::string error;
    IDocument* doc = qvh::OpenDocument(path.string(), &error);
    ASSERT_TRUE(doc) << error;
    // The lone byte E9 becomes U+FFFD, written as EF BF BD, and the .qvdoc.json ending is dropped.
    // Only the name changes: the save below still goes to the path with the raw byte.
    EXPECT_EQ(doc->GetName(), "caf\xEF\xBF\xBD");
    EXPECT_TRUE(qvh::SaveDocument(doc, path.string(), &error)) << error;
}

TEST_F(HostileFileTest, TextTheFileCannotHoldIsTheWritersErrorAndWritesNothing) {
    auto path = fFolder / "doc.qvdoc.json";
    qvh::test::WriteText(path, WithItems(""));
    std::string error;
    IDocument* doc = qvh::OpenDocument(path.string(), &error);
    ASSERT_TRUE(doc) << error;
    // FF and FE occur nowhere in UTF-8. The text is added through the model, so it is the writer
    // that meets it first.
    qvh::model::AddStory(doc, "not UTF-8: \xff\xfe");
    std::string before = qvh::test::ReadText(path);
    EXPECT_FALSE(qvh::SaveDocument(doc, path.string(), &error));
    EXPECT_EQ(error, "cannot save " + path.string() + ": the document holds text that is not valid UTF-8");
    // The failed save has to leave the earlier file as it was, byte for byte.
    EXPECT_EQ(qvh::test::ReadText(path), before);
    size_t files = std::distance(std::filesystem::directory_iterator(fFolder), std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST(MessageTextTest, ValuesAreEscapedAndCutBetweenCharacters) {
    struct Case {
        std::string value;
        size_t max;
        std::string shown;
    } cases[] = {
        {"plain", 200, "plain"},
        {"a\nb\t\"c\"\\", 200, "a\\nb\\t\\\"c\\\"\\\\"},
        {"\x1b[31m\x7f", 200, "\\u001b[31m\\u007f"},
        {"\xc2\x9b" "1m", 200, "\\u009b1m"},
        {"caf\xe9", 200, "caf\\xe9"},
        {"\xed\xa0\x80", 200, "\\xed\\xa0\\x80"},  // a surrogate is not UTF-8
        {"abcdef", 3, "abc..."},
        {"ab\xc3\xa9z", 3, "ab..."},                 // é would cross the limit
        {"ab\xc3\xa9z", 4, "ab\xc3\xa9..."},
        {"\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(qvh::EscapeForMessage(c.value, c.max), c.shown);
    }
    EXPECT_EQ(qvh::QuoteForMessage("x\n"), "\"x\\n\"");
    // The size is made up of the two quotes, the bytes kept and the three dots of the cut.
    EXPECT_EQ(qvh::QuoteForMessage(std::string(1000, 'y')).size(), 2 + qvh::kMessageValueBytes + 3);
    // Here the bad byte is replaced by U+FFFD instead of being spelled out. The literals are split
    // because b is a hex digit and would be read as part of the escape before it.
    EXPECT_EQ(qvh::ValidUTF8("a\xe9" "b\xc3\xa9"), "a\xEF\xBF\xBD" "b\xc3\xa9");
}

} // namespace
