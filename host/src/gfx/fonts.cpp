// The session's font manager and its fonts over cairo and FreeType.
#include "gfx/fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <cmath>
#include <map>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "fonts_internal.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::gfx::detail {
namespace {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kDefaultFontName = "DejaVu Sans";

// The faces the session knows by name and the files they are read from:
// DejaVu for Latin, Greek and Cyrillic; for the writing systems DejaVu
// lacks, WenQuanYi Micro Hei (Han ideographs, Kana and Hangul) and Garuda
// (Thai), small free faces the project installs with DejaVu.
const std::map<std::string, std::string>& FaceFiles() {
    static const std::map<std::string, std::string> files = {
        {"DejaVu Sans", std::string(kDejaVuFolder) + "DejaVuSans.ttf"},
        {"DejaVu Sans Bold", std::string(kDejaVuFolder) + "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans Condensed", std::string(kDejaVuFolder) + "DejaVuSansCondensed.ttf"},
        {"DejaVu Sans Condensed Bold", std::string(kDejaVuFolder) + "DejaVuSansCondensed-Bold.ttf"},
        {"DejaVu Serif", std::string(kDejaVuFolder) + "DejaVuSerif.ttf"},
        {"DejaVu Sans Mono", std::string(kDejaVuFolder) + "DejaVuSansMono.ttf"},
        {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        {"Garuda", "/usr/share/fonts/truetype/tlwg/Garuda.ttf"},
    };
    return files;
}

// Faces read once and kept for the life of the process (nil: the file
// cannot be read, and the name makes no font).
cairo_font_face_t* FaceNamed(const std::string& name) {
    static std::map<std::string, cairo_font_face_t*> faces;
    static FT_Library library = nullptr;
    if (auto it = faces.find(name); it != faces.end()) return it->second;
    auto file = FaceFiles().find(name);
    if (file == FaceFiles().end()) return nullptr;
    cairo_font_face_t* face = nullptr;
    FT_Face ftFace = nullptr;
    if ((library || FT_Init_FreeType(&library) == 0) &&
        FT_New_Face(library, file->second.c_str(), 0, &ftFace) == 0) {
        face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            FT_Done_Face(ftFace);
            face = nullptr;
        }
    }
    faces[name] = face;
    return face;
}

class Font final : public IPMFont, public qvh::HostAllocated {
public:
    Font(std::string name, cairo_font_face_t* face, ZQReal size) : fName(std::move(name)), fFace(face), fSize(size) {
        cairo_matrix_t fontMatrix, ctm;
        cairo_matrix_init_scale(&fontMatrix, size, size);
        cairo_matrix_init_identity(&ctm);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        fScaled = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
        cairo_font_options_destroy(options);
    }
    ~Font() { cairo_scaled_font_destroy(fScaled); }

    IZQUnknown* QueryInterface(ZQIID id) override {
        if (id != IID_IPMFONT) return nullptr;
        AddRef();
        return this;
    }
    uint32_t AddRef() override { return ++fRefs; }
    uint32_t Release() override {
        const uint32_t left = --fRefs;
        if (left == 0) delete this;
        return left;
    }

    std::string GetFontName() const override { return fName; }
    ZQReal GetSize() const override { return fSize; }

    std::vector<uint32> GetGlyphIDs(const WideString& text) const override {
        std::vector<uint32> ids;
        ids.reserve(text.size());
        // One glyph a character: a surrogate pair is one character, a lone
        // surrogate none that the face has.
        for (size_t i = 0; i < text.size(); ++i) {
            uint32_t c = text[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                ids.push_back(0);
                continue;
            }
            ids.push_back(GlyphOf(c));
        }
        return ids;
    }

    void FillAdvances(GlyphRecord* records, int32 count) const override {
        for (int32 i = 0; records && i < count; ++i) {
            cairo_glyph_t glyph{records[i].glyphID, 0, 0};
            cairo_text_extents_t extents{};
            cairo_scaled_font_glyph_extents(fScaled, &glyph, 1, &extents);
            records[i].x = static_cast<float>(extents.x_advance);
            records[i].y = 0;
        }
    }

    ZQReal GetCapHeight() const override {
        cairo_glyph_t glyph{GlyphOf('H'), 0, 0};
        cairo_text_extents_t extents{};
        cairo_scaled_font_glyph_extents(fScaled, &glyph, 1, &extents);
        return extents.height;
    }

    int32 GetFontStatus() const override { return cairo_scaled_font_status(fScaled) == CAIRO_STATUS_SUCCESS ? 1 : 0; }

    cairo_font_face_t* Face() const { return fFace; }

private:
    uint32 GlyphOf(uint32_t codePoint) const {
        FT_Face ft = cairo_ft_scaled_font_lock_face(fScaled);
        const uint32 index = ft ? FT_Get_Char_Index(ft, codePoint) : 0;
        if (ft) cairo_ft_scaled_font_unlock_face(fScaled);
        return index;
    }

    std::string fName;
    cairo_font_face_t* fFace;
    ZQReal fSize;
    cairo_scaled_font_t* fScaled = nullptr;
    std::atomic<uint32_t> fRefs{1};
};

class FontMgr final : public CZQUnknown<IFontMgr>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQString GetDefaultFontName() const override { return ZQString(kDefaultFontName); }
    IPMFont* QueryFont(const ZQString& name, const ZQMatrix& matrix, uint32, int32, int32, int32, ZQReal) override {
        const std::string utf8 = name.GetUTF8String();
        cairo_font_face_t* face = FaceNamed(utf8);
        const ZQReal size = std::hypot(matrix.a, matrix.b);
        if (!face || !(size > 0) || !std::isfinite(size)) return nullptr;
        return new Font(utf8, face, size);
    }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<FontMgr>(kFontMgrImpl);
    all.addIns.push_back({kSessionBoss, {{IID_IFONTMGR, kFontMgrImpl}}});
}
qvh::detail::HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace

bool FontFaceOf(IPMFont* font, cairo_font_face_t** face, double* size) {
    auto* own = dynamic_cast<Font*>(font);
    if (!own || !own->Face()) return false;
    *face = own->Face();
    *size = own->GetSize();
    return true;
}

bool GlyphRunOf(IPMFont* font, const GlyphRecord* records, int32 count, GlyphRun* run) {
    if (!records || count < 0 || !FontFaceOf(font, &run->face, &run->size)) return false;
    run->glyphs.resize(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i) run->glyphs[i] = {records[i].glyphID, records[i].x, records[i].y};
    return true;
}

} // namespace qvh::gfx::detail

std::string qvh::TruncateUTF8(const std::string& utf8, size_t maxBytes) {
    if (utf8.size() <= maxBytes) return utf8;
    size_t end = maxBytes;
    // Back over continuation bytes to the start of the character that the
    // cut would split; that character is left out whole. (A character has
    // at most three of them; a longer run is not UTF-8 and is cut as bytes.)
    for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80; ++back) --end;
    if ((static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) end = maxBytes;
    return utf8.substr(0, end);
}
