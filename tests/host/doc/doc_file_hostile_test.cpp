// Files made to break the reader: each is refused with one line that names
// the file and the place, nothing opens, and nothing crashes or hangs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc_test_support.h"
#include "runtime/message_text.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::DocTest;

// A valid document whose spread holds `items` (a JSON array's elements).
std::string WithItems(const std::string& items) {
    return R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [)" +
           items + "]}]}";
}

// Groups nested `depth` deep around one rectangle.
std::string NestedGroups(int depth) {
    // Each group adds two levels, an object and its array, so 200 groups make 400 levels and pass
    // a limit of 256. All closing parts are alike, so the order in which they are appended does
    // not matter.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"kind": "group", "items": [)";
        close += "]}";
    }
    return WithItems(open + R"({"kind": "rect", "bounds": [0, 0, 10, 10]})" + close);
}

// The cast is needed where char is signed: a byte such as 0xC3 would be negative there and count
// as a control character. Empty text passes.
bool OneLine(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Fixture for texts that must not open. Refused writes the text to a file in the test's folder and
// hands its path to RefusedFile, which checks the message in one place and returns it for further
// checks.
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
    // Also takes paths that no test wrote, such as a device. A place of just a colon accepts any
    // position after the file name.
    std::string RefusedFile(const std::string& path, const std::string& place, const std::string& sentence) {
        std::string error;
        EXPECT_EQ(qvh::OpenDocument(path, &error), nullptr);
        EXPECT_TRUE(qvh::OpenDocuments().empty());
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the file's name and the place. The path is escaped here because
        // the message shows it escaped.
        EXPECT_EQ(error.rfind(qvh::EscapeForMessage(path, 1024) + place, 0), 0u) << error;
        EXPECT_NE(error.find(sentence), std::string::npos) << error;
        EXPECT_TRUE(OneLine(error)) << error;
        // The bound holds for values and keys of ten million characters too, so a message cannot
        // grow with the file.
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
    // The places follow from the texts. Of the open brackets, 256 are allowed and the one at
    // column 257 is refused. For an unknown or duplicate key the place is that of its value: the
    // second bounds of the rectangle in the group has its value at column 142, not its name.
    const Case cases[] = {
        {"a number no double holds", "1e400", ":1:1: ", "the number 1e400 is too large"},
        {"a number too large inside a document", WithItems(R"({"kind": "rect", "bounds": [0, 0, 10, -1e999]})"),
         ":2:101: ", "the number -1e999 is too large"},
        {"arrays nested 20,000 deep", std::string(20000, '['), ":1:257: ",
         "nests arrays and objects deeper than 256 levels"},
        {"objects nested deep", [] {
             std::string t;
             // Each object takes five characters, so 256 allowed levels end at column 1280 and the
             // brace that goes too deep stands at 1281.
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
             // Master i is based on the next one, and the remainder closes the circle: the last,
             // 3999, is based on 1000. The loop shows only after 3000 steps, so a check that looks
             // a few masters ahead would miss it.
             std::string masters;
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
        // The raw byte from the text that is not UTF-8 must not reach the message either.
        EXPECT_EQ(error.find('\xe9'), std::string::npos);
    }
    // A bad file is an ordinary error of the reader, so none of these cases may log an assertion.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(HostileFileTest, GroupsNestedThousandsDeepOpenWhenTheLimitAllowsThem) {
    qvh::ReadLimits limits;
    // 5000 groups need 10,000 levels and the document around them a few more, so 30,000 leaves
    // room.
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
    // Layer 10 and spread 100 are the fixed identifiers that WithItems writes.
    InterfacePtr<IHierarchy> layer(UIDRef(doc->GetDataBase(), spread->GetSpreadLayerUID(UID{10}, false)), IID_IHIERARCHY);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->GetChildCount(), 1);
    InterfacePtr<IGeometry> outer(UIDRef(doc->GetDataBase(), layer->GetChildUID(0)), IID_IGEOMETRY);
    // The inner rectangle is the only item with bounds of its own, so each of the 5000 groups has
    // to pass them outwards.
    EXPECT_EQ(outer->GetPathBoundingBox(), (ZQRect{0, 0, 10, 10}));
    // The limits belong to the host and not to the document, so they are put back to their
    // defaults for the tests that follow.
    qvh::SetReadLimits({});
}

TEST_F(HostileFileTest, AFileNameThatIsNotUTF8GivesANameTheDocumentCanBeSavedWith) {
    auto path = fFolder / "caf\xe9.qvdoc.json";
    qvh::test::WriteText(path, WithItems(""));
    std::string error;
    IDocument* doc = qvh::OpenDocument(path.string(), &error);
    ASSERT_TRUE(doc) << error;
    // The stray byte becomes U+FFFD, three bytes in UTF-8, in the name only. The file is still
    // saved under its own path, with the byte as it is.
    EXPECT_EQ(doc->GetName(), "caf\xEF\xBF\xBD");
    EXPECT_TRUE(qvh::SaveDocument(doc, path.string(), &error)) << error;
}

TEST_F(HostileFileTest, TextTheFileCannotHoldIsTheWritersErrorAndWritesNothing) {
    auto path = fFolder / "doc.qvdoc.json";
    qvh::test::WriteText(path, WithItems(""));
    std::string error;
    IDocument* doc = qvh::OpenDocument(path.string(), &error);
    ASSERT_TRUE(doc) << error;
    // The reader refuses such bytes, so they are put in through the model after the file has
    // opened.
    qvh::model::AddStory(doc, "not UTF-8: \xff\xfe");
    std::string before = qvh::test::ReadText(path);
    EXPECT_FALSE(qvh::SaveDocument(doc, path.string(), &error));
    EXPECT_EQ(error, "cannot save " + path.string() + ": the document holds text that is not valid UTF-8");
    // The failed save must leave the earlier file byte for byte as it was.
    EXPECT_EQ(qvh::test::ReadText(path), before);
    // The folder held nothing but the document, so a second entry could only come from the failed
    // save.
    size_t files = std::distance(std::filesystem::directory_iterator(fFolder), std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

// ---- files that are not what they claim

// PNG chunks carry a CRC-32 of their type and data.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // The subtraction turns the lowest bit into a mask: 0 stays 0, and 1 wraps to all ones, so
        // the polynomial is applied only when the bit shifted out was set. A value of 1, for
        // example, becomes 0 ^ 0xEDB88320.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // PNG stores the complement of the running value, which also began as all ones.
    return ~crc;
}

void PutBE(std::string& bytes, size_t at, uint32_t v) {
    // The highest byte goes first, as PNG wants it: 600 is 0x258 and becomes 0, 0, 2, 0x58. Four
    // bytes are overwritten in place, so the string must already reach past them.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// The fixture PNG (8 x 6) with its header saying `width` x `height`, the
// header's checksum made to match.
std::string WithHeaderSize(std::string png, uint32_t width, uint32_t height) {
    // The signature takes bytes 0 to 7 and the chunk's length 8 to 11. The type IHDR follows at
    // 12, then 13 bytes of data from 16, width first, and the checksum at 29.
    PutBE(png, 16, width);
    PutBE(png, 20, height);
    // This comes last because the checksum covers the new sizes: 4 bytes of type and 13 of data
    // from byte 12 on. With the old one the file would be refused for its checksum before its size
    // mattered.
    PutBE(png, 29, Crc32(png.substr(12, 17)));
    return png;
}

// Fixture for documents that open although their images may not. Document writes the text, Open
// saves it in the test's folder, next to the images a test puts there, and ImageOf finds the
// placed image that came of the link with a given index.
class HostileImageTest : public DocTest {
protected:
    // A document with one image item per link, in order.
    std::string Document(const std::vector<std::string>& links, const std::string& transform = "") {
        std::string items;
        for (const std::string& link : links)
            items += (items.empty() ? "" : ",\n") + std::string(R"(    {"kind": "image", "bounds": [0, 0, 100, 100], )") +
                     (transform.empty() ? "" : "\"transform\": " + transform + ", ") + "\"image\": \"" + link + "\"}";
        return R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
)" + items + "]}]}";
    }
    IDocument* Open(const std::string& text, std::string* error) {
        auto path = fFolder / "images.qvdoc.json";
        qvh::test::WriteText(path, text);
        return qvh::OpenDocument(path.string(), error);
    }
    // Walks from the spread to its layer, then to the frame at the index and to that frame's first
    // child, which carries the image. The index is that of the link, because Document keeps the
    // order.
    InterfacePtr<IPlacedImage> ImageOf(IDocument* doc, int index) {
        InterfacePtr<ISpread> spread(UIDRef(doc->GetDataBase(), UID{100}), IID_ISPREAD);
        InterfacePtr<IHierarchy> layer(UIDRef(doc->GetDataBase(), spread->GetSpreadLayerUID(UID{10}, false)), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> frame(UIDRef(doc->GetDataBase(), layer->GetChildUID(index)), IID_IHIERARCHY);
        return InterfacePtr<IPlacedImage>(UIDRef(doc->GetDataBase(), frame->GetChildUID(0)), IID_IPLACEDIMAGE);
    }
};

TEST_F(HostileImageTest, ImagesThatCannotBeUsedAreLeftOutAndNamedOnceInTheLoadReport) {
    const std::string png = qvh::test::ReadText(qvh::test::FixtureDir() / "swatch.png");
    // WithHeaderSize writes at fixed offsets, so the fixture must have its header where they
    // expect it.
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    std::string badChecksum = png;
    // The closing chunk has no data and takes 12 bytes, so the 13th byte from the end is the last
    // one of the checksum before it.
    badChecksum[badChecksum.size() - 13] ^= 0x55;  // the image data's checksum, before the closing chunk
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. The reader
    // has to find out what it is without waiting on it.
    ASSERT_EQ(::mkfifo((fFolder / "pipe.png").c_str(), 0644), 0);
    std::filesystem::create_directories(fFolder / "folder.png");
    qvh::test::WriteText(fFolder / "truncated.png", png.substr(0, png.size() / 2));
    qvh::test::WriteText(fFolder / "checksum.png", badChecksum);
    // The header is valid in itself, but it promises 600 rows where the data holds 6.
    qvh::test::WriteText(fFolder / "lying.png", WithHeaderSize(png, 8, 600));
    // 16000 x 16000 makes 256,000,000 pixels, far over the limit of 67,108,864, while the file
    // itself stays small. The header alone has to be enough to refuse it.
    qvh::test::WriteText(fFolder / "huge.png", WithHeaderSize(png, 16000, 16000));
    qvh::test::WriteText(fFolder / "text.png", "not an image\n");
    qvh::test::WriteText(fFolder / "good.png", png);
    struct Case {
        std::string link;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe.png", "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {"folder.png", "it is a folder"},
        {"/etc/passwd", "it is not a PNG file"},
        {"text.png", "it is not a PNG file"},
        {"truncated.png", "it is not a usable PNG file"},
        {"checksum.png", "it is not a usable PNG file (IDAT: CRC error)"},
        {"lying.png", "it is not a usable PNG file"},
        {"huge.png", "it is 16000 x 16000 pixels, more than the host's limit of 67108864 pixels"},
        {"missing.png", "No such file or directory"},
    };
    std::vector<std::string> links;
    // The links keep the order of the cases, so that one index serves the case, the item in the
    // file and the line of the report.
    for (const Case& c : cases) links.push_back(c.link);
    links.push_back("good.png");
    links.push_back("truncated.png");  // a second use of a bad file is not said again
    std::string error;
    IDocument* doc = Open(Document(links), &error);
    ASSERT_TRUE(doc) << error;
    // Images that are left out do not count as a change to the document.
    EXPECT_FALSE(doc->IsModified());
    std::vector<std::string> report = qvh::DocumentLoadReport(doc);
    // Twelve links give ten lines: the good image has nothing to report, and the second use of the
    // truncated one is not repeated.
    ASSERT_EQ(report.size(), std::size(cases));
    std::string file = (fFolder / "images.qvdoc.json").string();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].link);
        auto image = ImageOf(doc, static_cast<int>(i));
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->IsLinkFound());
        EXPECT_EQ(image->GetPixelWidth(), 0);
        std::string place = file + ":" + std::to_string(3 + i) + ":";
        EXPECT_EQ(report[i].rfind(place, 0), 0u) << report[i];
        EXPECT_NE(report[i].find(": /spreads/0/items/" + std::to_string(i) + "/image: the image \"" + cases[i].link +
                                 "\" is not used: " + cases[i].reason),
                  std::string::npos)
            << report[i];
        EXPECT_TRUE(OneLine(report[i])) << report[i];
    }
    // The good image was added right after the cases, so their number is its index. It shows that
    // the bad links before it do not keep it from loading.
    auto good = ImageOf(doc, static_cast<int>(std::size(cases)));
    EXPECT_TRUE(good->IsLinkFound());
    EXPECT_EQ(good->GetPixelWidth(), 8);
    EXPECT_EQ(good->GetPixelHeight(), 6);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(HostileImageTest, ThePixelLimitIsASetting) {
    qvh::test::WriteText(fFolder / "good.png", qvh::test::ReadText(qvh::test::FixtureDir() / "swatch.png"));
    qvh::ReadLimits limits;
    // One pixel under the image's 8 x 6 = 48, so the count itself is compared and not the sides.
    limits.maxImagePixels = 47;  // the image has 48
    qvh::SetReadLimits(limits);
    std::string error;
    IDocument* doc = Open(Document({"good.png"}), &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_FALSE(ImageOf(doc, 0)->IsLinkFound());
    ASSERT_EQ(qvh::DocumentLoadReport(doc).size(), 1u);
    EXPECT_NE(qvh::DocumentLoadReport(doc)[0].find("it is 8 x 6 pixels, more than the host's limit of 47 pixels"),
              std::string::npos);
    qvh::SetReadLimits({});
}

TEST_F(HostileImageTest, AnImageScaledByItsTransformOpensUnmodified) {
    qvh::test::WriteText(fFolder / "good.png", qvh::test::ReadText(qvh::test::FixtureDir() / "swatch.png"));
    std::string error;
    IDocument* doc = Open(Document({"good.png"}, "[10, 0, 0, 10, 0, 0]"), &error);
    ASSERT_TRUE(doc) << error;
    // Neither the tenfold scale nor its reading may be taken for a change or for something to
    // report.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(qvh::DocumentLoadReport(doc).empty());
}

// A suite of its own for the document file itself, with the same checks on the message.
class HostileDocumentFileTest : public HostileFileTest {};

TEST_F(HostileDocumentFileTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
    ASSERT_EQ(::mkfifo((fFolder / "pipe.qvdoc.json").c_str(), 0644), 0);
    std::filesystem::create_directories(fFolder / "folder.qvdoc.json");
    struct Case {
        std::string path;
        const char* sentence;
    };
    const Case cases[] = {
        {(fFolder / "pipe.qvdoc.json").string(), "cannot read the file: it is not a regular file (a device, a pipe or a socket)"},
        {"/dev/zero", "cannot read the file: it is not a regular file"},
        {(fFolder / "folder.qvdoc.json").string(), "cannot read the file: it is a folder"},
        {"/etc/passwd", "not JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // No line or column is asked for, since a file that cannot be read has none. The password
        // file is a regular one, so it is read and fails only as JSON.
        RefusedFile(c.path, ":", c.sentence);
    }
    qvh::ReadLimits limits;
    limits.maxDocumentBytes = 100;
    qvh::SetReadLimits(limits);
    // Even without items the text is longer than 100 bytes. The message has no position here:
    // after the file name comes the sentence.
    Refused(WithItems(""), ": ", "the file is larger than the host's limit of 100 bytes");
    qvh::SetReadLimits({});
}

TEST(MessageTextTest, ValuesAreEscapedAndCutBetweenCharacters) {
    // The limit counts bytes of the value, not of what is shown, and the dots come on top of it.
    // Some literals are split in two because a hex escape takes in every hex digit that follows
    // it, as the e of exe would be.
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
        // What reorders a line on a terminal or breaks it: every bidirectional
        // mark, embedding, override and isolate, and the separators.
        {"txt\xe2\x80\xae" "exe.doc", 200, "txt\\u202eexe.doc"},
        {"\xd8\x9c\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", 200,
         "\\u061c\\u200e\\u200f\\u202a\\u202b\\u202c\\u202d"},
        {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9\xe2\x80\xa8\xe2\x80\xa9", 200,
         "\\u2066\\u2067\\u2068\\u2069\\u2028\\u2029"},
        // Their neighbours are shown as they are.
        {"\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa", 200, "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(qvh::EscapeForMessage(c.value, c.max), c.shown);
    }
    EXPECT_EQ(qvh::QuoteForMessage("x\n"), "\"x\\n\"");
    // The two quotes and the three dots are added to the limit. The 1000 characters only have to
    // be more than it allows.
    EXPECT_EQ(qvh::QuoteForMessage(std::string(1000, 'y')).size(), 2 + qvh::kMessageValueBytes + 3);
    // Unlike the escaping above, this puts U+FFFD in place of the stray byte and leaves the valid
    // é alone.
    EXPECT_EQ(qvh::ValidUTF8("a\xe9" "b\xc3\xa9"), "a\xEF\xBF\xBD" "b\xc3\xa9");
}

} // namespace
