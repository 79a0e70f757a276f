// Plain-text layout of stories through their column frames: words are kept
// whole where they fit, lines break at spaces and at line feeds, a word
// wider than its column is broken between characters.
#include <algorithm>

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

void FlowParagraph(Flow& flow, const std::string& paragraph) {
    std::string line;
    auto fits = [&](const std::string& text) { return MeasureText(text, kTextSize) <= flow.Width() + 1e-6; };
    for (const std::string& word : SplitWords(paragraph)) {
        if (flow.Full()) return;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(candidate)) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            flow.PutLine(line);
            line.clear();
            if (flow.Full()) return;
        }
        if (fits(word)) {
            line = word;
            continue;
        }
        // Wider than a column: as many characters as fit on each line (at
        // least one, so that the text always moves on).
        for (const std::string& ch : SplitCharacters(word)) {
            if (flow.Full()) return;
            if (!line.empty() && !fits(line + ch)) {
                flow.PutLine(line);
                line.clear();
            }
            line += ch;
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
    const std::string text = story->GetText();
    size_t start = 0;
    while (start <= text.size() && !flow.Full()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        FlowParagraph(flow, text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace qvh::gfx::detail
