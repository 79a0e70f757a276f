// Laying a story out through its column frames costs in proportion to its
// length: lines are the same as measuring every candidate line whole gives,
// for ordinary text and for a word of one letter and thousands of combining
// accents in a column narrower than the letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../doc/doc_test_support.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "src/gfx/draw_manager_internal.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::gfx::detail::kTextSize;
using qvh::gfx::detail::MeasureText;

// The lines of one paragraph in one column of `width`, each candidate line
// measured whole: the layout as it was, the oracle.
std::vector<std::string> MeasuredWhole(const std::string& paragraph, double width) {
    std::vector<std::string> lines, words;
    for (size_t start = 0; start <= paragraph.size();) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        if (end > start) words.push_back(paragraph.substr(start, end - start));
        start = end + 1;
    }
    auto fits = [&](const std::string& text) { return MeasureText(text, kTextSize) <= width + 1e-6; };
    std::string line;
    for (const std::string& word : words) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(candidate)) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line), line.clear();
        if (fits(word)) {
            line = word;
            continue;
        }
        for (size_t i = 0; i < word.size();) {
            const unsigned char lead = static_cast<unsigned char>(word[i]);
            const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
            const std::string ch = word.substr(i, n);
            i += n;
            if (!line.empty() && !fits(line + ch)) lines.push_back(line), line.clear();
            line += ch;
        }
    }
    lines.push_back(line);
    return lines;
}

class StoryLayoutTest : public qvh::test::DocTest {};

TEST_F(StoryLayoutTest, LinesAreTheSameAsMeasuringEachLineWholeGives) {
    std::string accents = "W";
    for (int i = 0; i < 2000; ++i) accents += "\xcc\x81";  // U+0301 COMBINING ACUTE ACCENT
    struct Case {
        const char* what;
        std::string text;
        double width;
    } cases[] = {
        {"words in a wide column", "Threaded text that runs through two frames, and on and on again.", 120},
        {"a word wider than its column", "Incomprehensibilities abound", 40},
        {"a letter and its accents in a column narrower than the letter", accents, 4},
        {"accents and emoji", "e\xcc\x81\xcc\x81\xcc\x81\xf0\x9f\x98\x80\xcc\x81 \xf0\x9f\x98\x80\xf0\x9f\x98\x80", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string escaped;
        for (char ch : c.text) escaped += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        const auto path = fFolder / "story.qvdoc.json";
        qvh::test::WriteText(path, R"({"format": "quorvane-document", "version": 1, "layers": [{"uid": 10, "name": "L"}],
  "stories": [{"uid": 40, "text": ")" + escaped + R"("}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
    {"uid": 200, "kind": "text", "bounds": [0, 0, )" + std::to_string(c.width) + R"(, 100000], "story": 40}]}]})");
        std::string error;
        IDocument* doc = qvh::OpenDocument(path.string(), &error);
        ASSERT_TRUE(doc) << error;
        const auto laid = qvh::gfx::detail::LayoutStory(doc->GetDataBase(), UID{40});
        ASSERT_EQ(laid.size(), 1u);
        std::vector<std::string> lines;
        for (const auto& line : laid.begin()->second) {
            lines.push_back(line.text);
            EXPECT_DOUBLE_EQ(line.width, MeasureText(line.text, kTextSize));
        }
        EXPECT_EQ(lines, MeasuredWhole(c.text, c.width));
        qvh::CloseAllDocuments();
    }
}

} // namespace
