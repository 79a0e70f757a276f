#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Fonts: the session's font manager (IID_IFONTMGR) makes fonts by typeface name;
// a font maps text to glyphs, measures them, and a port shows a run of them
// (IGraphicsPort::ShowGlyphs).
//
// The host's typefaces are the DejaVu families read from their files
// ("DejaVu Sans", "DejaVu Sans Bold", "DejaVu Sans Condensed", "DejaVu Sans
// Condensed Bold", "DejaVu Serif", "DejaVu Sans Mono"), and for the writing
// systems DejaVu lacks "WenQuanYi Micro Hei" (Han ideographs, Kana, Hangul)
// and "Garuda" (Thai); the default is "DejaVu Sans". A name the host does
// not have, or whose file the machine lacks, makes no font. Glyphs are
// measured unhinted, so a text measures the same at every scale.
//
// Text is UTF-16 (ZQString's text) or UTF-8; UTF-8 that is not well formed
// is never split inside a character: a broken sequence maps to one
// replacement glyph.
//
// Main thread only.
#include <string>
#include <vector>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"

constexpr ZQIID IID_IFONTMGR{15873};
// Host-chosen (fonts: 211100-211104).
constexpr ZQIID IID_IPMFONT{211100};
constexpr ImplementationID kFontMgrImpl{211101};

// One glyph of a run (12 bytes): its glyph ID and its origin in the run.
struct GlyphRecord {
    uint32 glyphID = 0;
    float x = 0;
    float y = 0;
};
static_assert(sizeof(GlyphRecord) == 12);

// A typeface at a size (the font matrix's x scale, in user units).
class IPMFont : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPMFONT;
    // The typeface name the font was made from.
    virtual std::string GetFontName() const = 0;
    // The glyph IDs of the text, one per character (0 for a character
    // the face lacks).
    virtual std::vector<uint32> GetGlyphIDs(const WideString& text) const = 0;
    // The size in user units.
    virtual ZQReal GetSize() const = 0;
    // Writes each record's advance (at the font's size) into its x and
    // 0 into its y.
    virtual void FillAdvances(GlyphRecord* records, int32 count) const = 0;
    // The height of the face's capital letters at the font's size (a
    // line of capitals centred on c has its baseline at c + height / 2).
    virtual ZQReal GetCapHeight() const = 0;
    // 1 when the font can be drawn.
    virtual int32 GetFontStatus() const = 0;
};

class IFontMgr : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFONTMGR;
    // The typeface name of the default font.
    virtual ZQString GetDefaultFontName() const = 0;
    // A font of the typeface `name` under `matrix` (its x scale is the
    // size), one reference for the caller; nil for a name the host does not
    // have. The further arguments are accepted as callers pass them
    // (0x40000000, 0, 0, 0, 0.7) and change nothing.
    virtual IPMFont* QueryFont(const ZQString& name, const ZQMatrix& matrix, uint32 flags, int32 a, int32 b,
                               int32 c, ZQReal d) = 0;
};

namespace qvh {
// The longest beginning of `utf8` of at most `maxBytes` bytes that ends on
// a character boundary (a character is never cut).
std::string TruncateUTF8(const std::string& utf8, size_t maxBytes);
} // namespace qvh
QVHOST_PUBLIC_END
