// Plain-text layout of stories through their column frames: words are kept
// whole where they fit, lines break at spaces and at line feeds, a word
// wider than its column is broken between characters.
#include <algorithm>
#include <unordered_map>

#include "doc/page_item.h"
#include "draw_manager_internal.h"

namespace qvh::gfx::detail {

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte stands alone
}

std::vector<std::string> SplitCharacters(const std::string& word) {
    std::vector<std::string> out;
    for (size_t i = 0; i < word.size();) {
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
        out.push_back(word.substr(i, n));
        i += n;
    }
    return out;
}

struct Column {
    UID frame;
    ZQRect bounds;
};

// Places lines one after another through the columns.
class Flow {
public:
    Flow(std::vector<Column> columns, std::map<UID, std::vector<TextLine>>& out)
        : fColumns(std::move(columns)), fOut(out) {
        FaceExtents(kTextSize, &fAscent, &fDescent);
        Start(0);
    }

    bool Full() const { return fColumn >= fColumns.size(); }
    ZQReal Width() const { return Full() ? 0 : fColumns[fColumn].bounds.Width(); }

    // Sets down `text` on the current line position and moves to the next.
    void PutLine(const std::string& text) {
        if (Full()) return;
        const Column& c = fColumns[fColumn];
        fOut[c.frame].push_back({text, {c.bounds.left, fBaseline}, MeasureText(text, kTextSize)});
        fBaseline += kTextLeading;
        if (fBaseline + fDescent > c.bounds.bottom) Start(fColumn + 1);
    }

private:
    // The first line position of column `index` that has room for a line.
    void Start(size_t index) {
        for (fColumn = index; fColumn < fColumns.size(); ++fColumn) {
            const ZQRect& b = fColumns[fColumn].bounds;
            fBaseline = b.top + fAscent;
            if (b.Width() > 0 && fBaseline + fDescent <= b.bottom) return;
        }
    }

    std::vector<Column> fColumns;
    std::map<UID, std::vector<TextLine>>& fOut;
    size_t fColumn = 0;
    ZQReal fBaseline = 0, fAscent = 0, fDescent = 0;
};

std::vector<std::string> SplitWords(const std::string& paragraph) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        if (end > start) words.push_back(paragraph.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The advances of characters, each distinct one measured once: a line's
// width is the sum of its characters' (the face is laid out without
// kerning), so that laying out a story costs in proportion to its length,
// however many characters a line or a word holds.
class Advances {
public:
    ZQReal Of(const std::string& character) {
        auto it = fKnown.find(character);
        if (it == fKnown.end()) it = fKnown.emplace(character, MeasureText(character, kTextSize)).first;
        return it->second;
    }
    ZQReal OfText(const std::string& text) {
        ZQReal width = 0;
        for (const std::string& character : SplitCharacters(text)) width += Of(character);
        return width;
    }

private:
    std::unordered_map<std::string, ZQReal> fKnown;
};

void FlowParagraph(Flow& flow, const std::string& paragraph, Advances& advances) {
    std::string line;
    ZQReal lineWidth = 0;
    const ZQReal space = advances.Of(" ");
    auto fits = [&](ZQReal width) { return width <= flow.Width() + 1e-6; };
    auto putLine = [&] {
        flow.PutLine(line);
        line.clear();
        lineWidth = 0;
    };
    for (const std::string& word : SplitWords(paragraph)) {
        if (flow.Full()) return;
        const ZQReal wordWidth = advances.OfText(word);
        const ZQReal candidate = line.empty() ? wordWidth : lineWidth + space + wordWidth;
        if (fits(candidate)) {
            if (!line.empty()) line += ' ';
            line += word;
            lineWidth = candidate;
            continue;
        }
        if (!line.empty()) {
            putLine();
            if (flow.Full()) return;
        }
        if (fits(wordWidth)) {
            line = word;
            lineWidth = wordWidth;
            continue;
        }
        // Wider than a column: as many characters as fit on each line (at
        // least one, so that the text always moves on).
        for (const std::string& ch : SplitCharacters(word)) {
            if (flow.Full()) return;
            const ZQReal width = advances.Of(ch);
            if (!line.empty() && !fits(lineWidth + width)) putLine();
            line += ch;
            lineWidth += width;
        }
    }
    if (!flow.Full()) flow.PutLine(line);  // also the empty line of an empty paragraph
}

} // namespace

std::map<UID, std::vector<TextLine>> LayoutStory(IDataBase* db, UID storyUID) {
    std::map<UID, std::vector<TextLine>> out;
    if (!db || storyUID == kInvalidUID) return out;
    InterfacePtr<ITextStory> story(static_cast<ITextStory*>(db->Instantiate(storyUID, IID_ITEXTSTORY)));
    InterfacePtr<IFrameList> frames(static_cast<IFrameList*>(db->Instantiate(storyUID, IID_IFRAMELIST)));
    if (!story || !frames) return out;
    std::vector<Column> columns;
    for (int32_t i = 0; i < frames->GetFrameCount(); ++i) {
        UID frame = frames->GetNthFrameUID(i);
        InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(db->Instantiate(frame, IID_IGEOMETRY)));
        if (geometry) columns.push_back({frame, geometry->GetPathBoundingBox()});
    }
    Flow flow(std::move(columns), out);
    Advances advances;
    const std::string text = story->GetText();
    size_t start = 0;
    while (start <= text.size() && !flow.Full()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        FlowParagraph(flow, text.substr(start, end - start), advances);
        start = end + 1;
    }
    return out;
}

} // namespace qvh::gfx::detail
