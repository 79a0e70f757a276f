// qvhost open on documents whose images are not what they claim: the window
// opens and draws without them, says once on stderr which and why, and
// neither blocks nor lets the drawing libraries complain. Files made to cost
// too much (a chunk claiming gigabytes, large pictures in a few hundred
// kilobytes, a word of thousands of accents, a window too large) open, draw
// or are refused at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <zlib.h>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

using qvh::test::ProgramRun;

// Runs the program through the shared test helper and hands back its exit status, standard output
// and standard error. The folder argument is unnamed and ignored, so callers put full paths into
// the arguments themselves.
ProgramRun Qvhost(const std::string& arguments, const fs::path&) { return qvh::test::RunQvhost(arguments); }

class QvhostHostileFiles : public qvhost_e2e::FolderTest {
protected:
    QvhostHostileFiles() : FolderTest("qv-hostile-e2e") {}
    void SetUp() override {
        // The base set-up goes first, because the copy below needs fFolder to be an existing
        // directory. A copy that fails throws, which ends the test before its body runs.
        FolderTest::SetUp();
        fs::copy_file(fs::path(QV_TEST_HOST_FIXTURES_DIR) / "swatch.png",
                      fFolder / "swatch.png");
    }

    // A document of image items, one per (link, transform).
    fs::path Write(const std::vector<std::pair<std::string, std::string>>& images) {
        // Link and transform are pasted into the JSON without escaping: a link must hold no quote
        // or backslash, and a transform must already be a JSON array of six numbers.
        std::string items;
        for (auto& [link, transform] : images)
            items += (items.empty() ? "" : ",\n") + std::string(R"({"kind": "image", "bounds": [0, 0, 100, 100], )") +
                     "\"transform\": " + transform + ", \"image\": \"" + link + "\"}";
        // The name is fixed, so a second call in one test replaces the first document. The zoom
        // test also looks for "images" in the window's title.
        fs::path doc = fFolder / "images.qvdoc.json";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the program reads the file.
        std::ofstream(doc) << R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
)" << items << "]}]}\n";
        return doc;
    }
};

TEST_F(QvhostHostileFiles, AnImageNamingAPipeNeitherBlocksNorStopsTheDocumentOpening) {
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait without
    // end.
    ASSERT_EQ(::mkfifo((fFolder / "pipe.png").c_str(), 0644), 0);
    fs::path doc = Write({{"pipe.png", "[1, 0, 0, 1, 0, 0]"}, {"pipe.png", "[1, 0, 0, 1, 200, 0]"},
                          {"swatch.png", "[1, 0, 0, 1, 0, 200]"}});
    ProgramRun run = Qvhost("open " + doc.string() + " --out " + (fFolder / "out.png").string(), fFolder);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The whole of stderr is compared, so a second line for the other pipe item, or a complaint
    // about the usable swatch, fails the test too.
    EXPECT_EQ(run.err, doc.string() + ":3:89: /spreads/0/items/0/image: the image \"pipe.png\" is not used: "
                                      "it is not a regular file (a device, a pipe or a socket)\n")
        << "said once, for the first of its items";
    EXPECT_TRUE(fs::exists(fFolder / "out.png"));
}

TEST_F(QvhostHostileFiles, ImagesScaledUpOrToAlmostNothingOpenUnmodifiedAndDrawQuietly) {
    // The item is 100 units wide. At 4000 percent the first transform makes it 100 x 10 x 40 =
    // 40000 pixels wide, and at 5 percent the second leaves 0.00005 of a pixel. The last stretches
    // one axis while it flattens the other.
    struct Case {
        const char* transform;
    } cases[] = {{"[10, 0, 0, 10, 0, 0]"}, {"[1e-5, 0, 0, 1e-5, 0, 0]"}, {"[1e-6, 0, 0, 1e-6, 100, 100]"},
                 {"[1000, 0, 0, 1e-6, 0, 0]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        fs::path doc = Write({{"swatch.png", c.transform}});
        for (const char* zoom : {"100", "5", "4000"}) {
            SCOPED_TRACE(zoom);
            ProgramRun run = Qvhost("open " + doc.string() + " --zoom " + zoom + " --out " +
                                        (fFolder / "out.png").string(),
                                    fFolder);
            EXPECT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_EQ(run.err, "");
            // The window's title marks a modified document with "*".
            EXPECT_NE(run.out.find("window: \"images @ "), std::string::npos) << run.out;
        }
    }
}

// Most significant byte first, as PNG stores its numbers: 4000 becomes 00 00 0f a0. The braces
// build a string of exactly four characters, so zero bytes are kept.
std::string BE(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers the type and the data. With empty
// data, as for IEND, the length is 0 and the checksum is that of the four letters.
std::string Chunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    return BE(static_cast<uint32_t>(data.size())) + typed +
           BE(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// The explicit length 5 keeps the trailing zero bytes, at which the literal would otherwise end.
// Two sizes of 4 bytes and these 5 make the 13 bytes IHDR must have.
std::string Header(uint32_t w, uint32_t h) { return Chunk("IHDR", BE(w) + BE(h) + std::string("\x08\x02\0\0\0", 5)); }

const std::string kSignature = "\x89PNG\r\n\x1a\n";

// An RGB picture of one colour: `width` x `height` pixels in a few hundred
// kilobytes.
std::string FlatPNG(uint32_t width, uint32_t height, const std::string& rgb) {
    // Every PNG row starts with a filter byte, here 0 for unfiltered. With three bytes a pixel, a
    // row of 4000 pixels is 12001 bytes, and the same row serves for the whole height.
    std::string row(1, '\0');
    for (uint32_t x = 0; x < width; ++x) row += rgb;
    z_stream z{};
    deflateInit(&z, 9);
    std::string data;
    std::vector<unsigned char> out(1 << 16);
    // One pass more than there are rows: the last one brings no input and tells zlib to finish the
    // stream.
    for (uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A full output buffer may mean that zlib holds more, so the same step is repeated until
        // some room is left. Stopping earlier would lose compressed bytes.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return kSignature + Header(width, height) + Chunk("IDAT", data) + Chunk("IEND", "");
}

TEST_F(QvhostHostileFiles, AChunkClaimingGigabytesIsNotReadAndTheDocumentOpensAtOnce) {
    // 41 bytes: a header and a text chunk that claims 2 GB before the file ends.
    const std::string claim = kSignature + Header(1, 1) + BE(0x7fffffff) + "tEXt";
    // 8 bytes of signature, 25 of header chunk (4 + 4 + 13 + 4), 4 of length and 4 of type. The
    // claimed data and its checksum are absent.
    ASSERT_EQ(claim.size(), 41u);
    std::ofstream(fFolder / "claim.png", std::ios::binary) << claim;
    fs::path doc = Write({{"claim.png", "[1, 0, 0, 1, 0, 0]"}, {"claim.png", "[1, 0, 0, 1, 110, 0]"},
                          {"claim.png", "[1, 0, 0, 1, 220, 0]"}, {"claim.png", "[1, 0, 0, 1, 330, 0]"}});
    ProgramRun run = Qvhost("open " + doc.string() + " --out " + (fFolder / "out.png").string(), fFolder);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, doc.string() + ":3:89: /spreads/0/items/0/image: the image \"claim.png\" is not used: "
                                      "it is not a usable PNG file (the file ends before the image does)\n")
        << "said once, for the first of its four items";
    EXPECT_TRUE(fs::exists(fFolder / "out.png"));
}

TEST_F(QvhostHostileFiles, LargePicturesOfSmallFilesOpenAndDrawAtTheSizeShown) {
    // Six pictures of 4000 x 4000 pixels (64 MB each decoded whole, more
    // than the decoded pictures' budget together) in 50 KB files, each shown
    // 50 pixels wide.
    const char* colours[] = {"\xff\0\0", "\0\xff\0", "\0\0\xff", "\xff\xff\0", "\0\xff\xff", "\xff\0\xff"};
    std::vector<std::pair<std::string, std::string>> images;
    // A grid of three columns and two rows: picture 4 has its origin at (-50, 400). Each is 4000 x
    // 0.025 = 100 units wide, so steps of 120 and 110 keep them from covering one another, and
    // zoom 50 halves that to 50 pixels.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "large" + std::to_string(i) + ".png";
        // The length 3 is needed because most of these colours contain zero bytes.
        std::ofstream(fFolder / name, std::ios::binary) << FlatPNG(4000, 4000, std::string(colours[i], 3));
        // Within what the window shows of the page.
        images.push_back({name, "[0.025, 0, 0, 0.025, " + std::to_string(-170 + 120 * (i % 3)) + ", " +
                                    std::to_string(290 + 110 * (i / 3)) + "]"});
    }
    EXPECT_LT(fs::file_size(fFolder / "large0.png"), 100000u);
    // Built here and not by Write, whose bounds are fixed at 100 x 100.
    std::string items;
    for (auto& [link, transform] : images)
        items += (items.empty() ? "" : ",\n") + std::string(R"({"kind": "image", "bounds": [0, 0, 4000, 4000], )") +
                 "\"transform\": " + transform + ", \"image\": \"" + link + "\"}";
    fs::path doc = fFolder / "large.qvdoc.json";
    std::ofstream(doc) << R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
)" << items << "]}]}\n";
    ProgramRun run =
        Qvhost("open " + doc.string() + " --zoom 50 --size 800x600 --out " + (fFolder / "out.png").string(), fFolder);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // A picture refused for its size would be named here, so silence means that all six were
    // accepted.
    EXPECT_EQ(run.err, "");
    qvh::test::Picture shown((fFolder / "out.png").string());
    ASSERT_TRUE(shown.Ok());
    // Every picture's colour is on the screen.
    for (uint32_t rgb : {0xff0000u, 0x00ff00u, 0x0000ffu, 0xffff00u, 0x00ffffu, 0xff00ffu})
        EXPECT_TRUE(shown.HasColor(0, 0, shown.Width(), shown.Height(), rgb)) << std::hex << rgb;
}

TEST_F(QvhostHostileFiles, AWordOfFortyThousandAccentsInANarrowColumnOpensAtOnce) {
    // A letter and 40,000 combining accents in a column narrower than the
    // letter: every accent was once measured with all those before it.
    std::string text = "W";
    // Two bytes of UTF-8 for one combining acute accent. The column set below runs from 36 to 40,
    // 4 units wide.
    for (int i = 0; i < 40000; ++i) text += "\xcc\x81";
    fs::path doc = fFolder / "accents.qvdoc.json";
    std::ofstream(doc) << R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "stories": [{"uid": 40, "text": ")" << text << R"("}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
    {"uid": 200, "kind": "text", "bounds": [36, 36, 40, 700], "story": 40}]}]})";
    ProgramRun run = Qvhost("open " + doc.string() + " --out " + (fFolder / "out.png").string(), fFolder);
    // The time limit shows up as an exit status, so this line also catches a layout that takes too
    // long.
    EXPECT_EQ(run.status, 0) << "(124: stopped after a minute) " << run.err;
    EXPECT_EQ(run.err, "");
}

TEST_F(QvhostHostileFiles, AWindowOfMoreDevicePixelsThanTheBoundIsRefused) {
    fs::path doc = Write({{"swatch.png", "[1, 0, 0, 1, 0, 0]"}});
    // The scale counts on both sides: 8000x6000 alone is 48000000 pixels and within the bound, but
    // at 1.5 it is 12000 x 9000 = 108000000. The second case gives the scale first, and the
    // message still names the size first.
    struct Case {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"--size 16000x16000 --scale 2",
         "--size 16000x16000 at scale 2: the window would have 1024000000 device pixels, more than the 67108864 a "
         "window may have (8192x8192)"},
        {"--scale 1.5 --size 8000x6000",
         "--size 8000x6000 at scale 1.5: the window would have 108000000 device pixels, more than the 67108864 a "
         "window may have (8192x8192)"},
        {"--size 9000x8000",
         "--size 9000x8000 at scale 1: the window would have 72000000 device pixels, more than the 67108864 a window "
         "may have (8192x8192)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ProgramRun run = Qvhost("open " + doc.string() + " " + c.arguments, fFolder);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string("qvhost: ") + c.error + "\n");
        EXPECT_EQ(run.out, "") << "refused before anything opens";
    }
}

TEST_F(QvhostHostileFiles, AFrameDraggedFarPastThePasteboardSavesAFileThatOpens) {
    // A rectangle from (-206, 100) to (-6, 200) on the pasteboard, dragged
    // by its middle to a point no file holds an item at.
    fs::path doc = fFolder / "far.qvdoc.json";
    std::ofstream(doc) << R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
    {"uid": 110, "kind": "rect", "layer": 10, "bounds": [100, 100, 300, 200], "fill": "#d03020"}]}]})";
    // The press is at the rectangle's middle, (-206 - 6) / 2 = -106 and (100 + 200) / 2 = 150. A
    // short move comes before the far one, and the release repeats the far point.
    std::ofstream(fFolder / "drag.txt") << "down pasteboard -106,150\nwait 600\nmove pasteboard -50,150\n"
                                           "move pasteboard 1000000,0\nup pasteboard 1000000,0\n";
    const fs::path saved = fFolder / "saved.qvdoc.json";
    ProgramRun run = Qvhost("open " + doc.string() + " --play " + (fFolder / "drag.txt").string() + " --save " +
                                saved.string(),
                            fFolder);
    // Without a successful first run there may be no saved file, and the second run would then say
    // nothing about its contents.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("qvhost: saved " + saved.string() + "\n"), std::string::npos) << run.out;
    // Where the rectangle ended up is not checked, just that the program accepts its own file
    // without a message.
    ProgramRun again = Qvhost("open " + saved.string(), fFolder);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "") << "the file the program wrote opens again";
}

} // namespace
