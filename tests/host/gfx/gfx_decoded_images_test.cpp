// Pictures of placed images: decoded with the pixels cairo's own reader
// gives, for every kind of PNG; at a fraction of their size when drawn
// small; shared by everyone who draws them, within one memory budget; and
// no chunk a file claims is read into memory by its claim.
#include <gtest/gtest.h>
#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../doc/doc_test_support.h"
#include "files/document_file.h"
#include "src/files/png_file.h"
#include "src/gfx/decoded_images.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string BE(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    return BE(static_cast<uint32_t>(data.size())) + type + data + BE(Crc32(type + data));
}

// `raw` as a zlib stream of stored (uncompressed) blocks.
std::string Zlib(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return out + BE((b << 16) | a);
}

const std::string kSignature = "\x89PNG\r\n\x1a\n";

std::string Header(uint32_t w, uint32_t h, int depth, int colorType, int interlace = 0) {
    return Chunk("IHDR", BE(w) + BE(h) + std::string{static_cast<char>(depth), static_cast<char>(colorType), 0, 0,
                                                   static_cast<char>(interlace)});
}

// A PNG of the given header and filtered scanlines, with `extra` chunks
// before the image data.
std::string Png(const std::string& header, const std::string& scanlines, const std::string& extra = "") {
    return kSignature + header + extra + Chunk("IDAT", Zlib(scanlines)) + Chunk("IEND", "");
}

class DecodedImagesTest : public qvh::test::DocTest {
protected:
    void TearDown() override {
        qvh::detail::SetDecodedImageBudget(0);
        qvh::detail::ForgetDecodedImages();
        DocTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = fFolder / name;
        qvh::test::WriteText(path, bytes);
        return path.string();
    }
};

// Premultiplied 0xAARRGGBB of a decoded pixel; cairo's RGB24 counts as opaque.
uint32_t PixelOf(cairo_surface_t* s, int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? (row[x] | 0xFF000000u) : row[x];
}

TEST_F(DecodedImagesTest, EveryKindOfPNGDecodesToThePixelsCairosReaderGives) {
    auto bytes = [](std::initializer_list<int> values) {
        std::string s;
        for (int v : values) s += static_cast<char>(v);
        return s;
    };
    struct Case {
        const char* what;
        std::string png;
    } cases[] = {
        {"RGB", Png(Header(2, 2, 8, 2), bytes({0, 255, 0, 0, 0, 128, 255, 1, 10, 20, 30, 5, 5, 5}))},
        {"RGBA with every kind of alpha",
         Png(Header(3, 1, 8, 6), bytes({0, 200, 100, 50, 0, 200, 100, 50, 128, 200, 100, 50, 255}))},
        {"gray", Png(Header(2, 1, 8, 0), bytes({0, 0, 200}))},
        {"gray with alpha", Png(Header(2, 1, 8, 4), bytes({0, 90, 77, 250, 255}))},
        {"1-bit gray", Png(Header(8, 1, 1, 0), bytes({0, 0xA5}))},
        {"16-bit RGB", Png(Header(1, 1, 16, 2), bytes({0, 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x01}))},
        {"a palette of four with transparency",
         Png(Header(4, 1, 2, 3), bytes({0, 0x1B}),
             Chunk("PLTE", bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9})) + Chunk("tRNS", bytes({0, 128})))},
        {"RGB with a transparent colour",
         Png(Header(2, 1, 8, 2), bytes({0, 1, 2, 3, 4, 5, 6}), Chunk("tRNS", bytes({0, 1, 0, 2, 0, 3})))},
        // Adam7: (0,0) in the first pass, (1,0) in the sixth, the second row in the seventh.
        {"interlaced RGBA", Png(Header(2, 2, 8, 6, 1),
                                bytes({0, 10, 20, 30, 255, 0, 40, 50, 60, 100, 0, 70, 80, 90, 0, 1, 2, 3, 200}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("kind.png", c.png);
        std::string reason;
        cairo_surface_t* ours = qvh::detail::DecodePNGFile(path, 1000, &reason);
        ASSERT_TRUE(ours) << reason;
        cairo_surface_t* theirs = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(theirs), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_format(ours), CAIRO_FORMAT_ARGB32);
        ASSERT_EQ(cairo_image_surface_get_width(ours), cairo_image_surface_get_width(theirs));
        ASSERT_EQ(cairo_image_surface_get_height(ours), cairo_image_surface_get_height(theirs));
        for (int y = 0; y < cairo_image_surface_get_height(ours); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(ours); ++x)
                EXPECT_EQ(PixelOf(ours, x, y), PixelOf(theirs, x, y)) << x << "," << y;
        cairo_surface_destroy(ours);
        cairo_surface_destroy(theirs);
    }
}

TEST_F(DecodedImagesTest, AReducedPictureAveragesEachBlockOfPixels) {
    // 3 x 3 RGBA: blocks of 2 x 2, the last row and column blocks of one.
    std::string rows;
    for (int y = 0; y < 3; ++y) {
        rows += '\0';
        for (int x = 0; x < 3; ++x) rows += std::string{static_cast<char>(x * 100), static_cast<char>(y * 100), 0, '\xff'};
    }
    const std::string path = Write("blocks.png", Png(Header(3, 3, 8, 6), rows));
    std::string reason;
    cairo_surface_t* half = qvh::detail::DecodePNGFile(path, 1000, &reason, 2);
    ASSERT_TRUE(half) << reason;
    ASSERT_EQ(cairo_image_surface_get_width(half), 2);
    ASSERT_EQ(cairo_image_surface_get_height(half), 2);
    EXPECT_EQ(PixelOf(half, 0, 0), 0xFF323200u);  // (0, 100) x (0, 100): 50, 50
    EXPECT_EQ(PixelOf(half, 1, 0), 0xFFC83200u);  // x 200, y 0 and 100
    EXPECT_EQ(PixelOf(half, 0, 1), 0xFF32C800u);
    EXPECT_EQ(PixelOf(half, 1, 1), 0xFFC8C800u);
    cairo_surface_destroy(half);
    EXPECT_EQ(qvh::detail::ReductionFor(1, 1), 1);
    EXPECT_EQ(qvh::detail::ReductionFor(0.5, 0.5), 2);
    EXPECT_EQ(qvh::detail::ReductionFor(0.3, 0.1), 2) << "the larger scale decides";
    EXPECT_EQ(qvh::detail::ReductionFor(0.01, 0.01), 64);
    EXPECT_EQ(qvh::detail::ReductionFor(0, 1), 1);
}

TEST_F(DecodedImagesTest, PicturesAreSharedAndStayWithinOneBudget) {
    std::string rows;
    for (int y = 0; y < 64; ++y) rows += '\0' + std::string(64 * 4, '\x7f');
    const std::string png = Png(Header(64, 64, 8, 6), rows);
    const std::string a = Write("a.png", png), b = Write("b.png", png), c = Write("c.png", png);
    const size_t one = 64 * 64 * 4;
    qvh::detail::SetDecodedImageBudget(2 * one);
    auto first = qvh::detail::GetDecodedImage(a, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(qvh::detail::GetDecodedImage(a, 1), first) << "decoded once, shared";
    EXPECT_NE(qvh::detail::GetDecodedImage(a, 2), first) << "another size is another picture";
    EXPECT_EQ(qvh::detail::DecodedImageBytes(), one + one / 4);
    ASSERT_TRUE(qvh::detail::GetDecodedImage(b, 1));
    ASSERT_TRUE(qvh::detail::GetDecodedImage(c, 1));
    EXPECT_LE(qvh::detail::DecodedImageBytes(), 2 * one);
    EXPECT_LE(qvh::detail::DecodedImagePeakBytes(), 2 * one) << "the least recently drawn went first";
    EXPECT_EQ(cairo_image_surface_get_width(first->surface), 64) << "one still drawn stays alive";
    // A picture larger than the whole budget is drawn and not kept.
    qvh::detail::SetDecodedImageBudget(one / 2);
    EXPECT_TRUE(qvh::detail::GetDecodedImage(a, 1));
    EXPECT_LE(qvh::detail::DecodedImageBytes(), one / 2);
    // A file changed since is decoded again.
    qvh::detail::SetDecodedImageBudget(0);
    auto before = qvh::detail::GetDecodedImage(b, 1);
    std::string other;
    for (int y = 0; y < 32; ++y) other += '\0' + std::string(32 * 4, '\x10');
    Write("b.png", Png(Header(32, 32, 8, 6), other));
    fs::last_write_time(fFolder / "b.png", fs::last_write_time(fFolder / "b.png") + std::chrono::seconds(1));
    auto after = qvh::detail::GetDecodedImage(b, 1);
    ASSERT_TRUE(after);
    EXPECT_EQ(cairo_image_surface_get_width(after->surface), 32);
    EXPECT_GE(qvh::detail::DecodedImageBudget(), qvh::GetReadLimits().maxImagePixels * 4)
        << "an image at the pixel limit fits the default budget";
}

TEST_F(DecodedImagesTest, NoChunkIsReadIntoMemoryByTheSizeItClaims) {
    const std::string header = Header(1, 1, 8, 2);
    const std::string pixel = Chunk("IDAT", Zlib(std::string("\0\x10\x20\x30", 4))) + Chunk("IEND", "");
    const std::string big(2 << 20, 't');
    struct Case {
        const char* what;
        std::string png;
        bool used;
    } cases[] = {
        // 41 bytes: a text chunk claims 2 GB and the file ends.
        {"a text chunk claiming 2 GB", kSignature + header + BE(0x7fffffff) + "tEXt", false},
        {"a private chunk claiming 2 GB", kSignature + header + BE(0x7fffffff) + "prVt", false},
        {"a colour profile claiming 2 GB", kSignature + header + BE(0x7fffffff) + "iCCP", false},
        // Real chunks larger than the cap: skipped, the picture used.
        {"a text chunk of 2 MB", kSignature + header + Chunk("tEXt", "Comment" + std::string(1, '\0') + big) + pixel, true},
        {"a compressed text chunk of 2 MB", kSignature + header + Chunk("zTXt", "Comment" + std::string(2, '\0') + Zlib(big)) + pixel,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("chunk.png", c.png);
        int32_t w = 0, h = 0;
        std::string reason;
        EXPECT_EQ(qvh::detail::CheckPNGFile(path, 1000, &w, &h, &reason), c.used) << reason;
        cairo_surface_t* decoded = qvh::detail::DecodePNGFile(path, 1000, &reason);
        EXPECT_EQ(decoded != nullptr, c.used) << reason;
        if (!c.used) EXPECT_EQ(reason.rfind("it is not a usable PNG file (", 0), 0u) << reason;
        if (decoded) {
            EXPECT_EQ(PixelOf(decoded, 0, 0), 0xFF102030u);
            cairo_surface_destroy(decoded);
        }
    }
}

} // namespace

namespace {

// Within a reader's scope a picture read whole once is answered again from
// what was found; a file changed meanwhile (another size, another time) is
// read again, and a refusal stays a refusal with its reason. Outside a
// scope every check reads the file.
TEST_F(DecodedImagesTest, AFileCheckedOnceInAScopeIsCheckedAgainWhenItChanges) {
    auto rows = [](int w, int h) {
        std::string scanlines;
        for (int y = 0; y < h; ++y) scanlines += '\0' + std::string(size_t(w) * 4, '\x40');
        return scanlines;
    };
    const std::string path = Write("shared.png", Png(Header(16, 8, 8, 6), rows(16, 8)));
    const std::string broken = Write("broken.png", Png(Header(16, 8, 8, 6), rows(16, 8)).substr(0, 60));
    int32_t w = 0, h = 0;
    std::string reason;
    {
        qvh::detail::PNGCheckScope scope;
        for (int item = 0; item < 3; ++item) {
            w = h = 0;
            ASSERT_TRUE(qvh::detail::CheckPNGFile(path, 1000, &w, &h, &reason)) << reason;
            EXPECT_EQ(w, 16);
            EXPECT_EQ(h, 8);
            std::string why;
            EXPECT_FALSE(qvh::detail::CheckPNGFile(broken, 1000, &w, &h, &why));
            EXPECT_EQ(why.rfind("it is not a usable PNG file (", 0), 0u) << why;
        }
        // The limit is part of what was found: a lower one refuses the file.
        std::string why;
        EXPECT_FALSE(qvh::detail::CheckPNGFile(path, 100, &w, &h, &why));
        EXPECT_NE(why.find("more than the host's limit of 100 pixels"), std::string::npos) << why;
        // The picture replaced by a larger one while the scope lives.
        Write("shared.png", Png(Header(20, 10, 8, 6), rows(20, 10)));
        fs::last_write_time(fFolder / "shared.png", fs::last_write_time(fFolder / "shared.png") + std::chrono::seconds(1));
        ASSERT_TRUE(qvh::detail::CheckPNGFile(path, 1000, &w, &h, &reason)) << reason;
        EXPECT_EQ(w, 20);
        EXPECT_EQ(h, 10);
        // Cut short now: refused, not answered from the whole file before.
        Write("shared.png", Png(Header(20, 10, 8, 6), rows(20, 10)).substr(0, 70));
        fs::last_write_time(fFolder / "shared.png", fs::last_write_time(fFolder / "shared.png") + std::chrono::seconds(2));
        EXPECT_FALSE(qvh::detail::CheckPNGFile(path, 1000, &w, &h, &why));
    }
    // Past the scope nothing is remembered: the whole file is read again.
    Write("shared.png", Png(Header(12, 6, 8, 6), rows(12, 6)));
    ASSERT_TRUE(qvh::detail::CheckPNGFile(path, 1000, &w, &h, &reason)) << reason;
    EXPECT_EQ(w, 12);
}

} // namespace
