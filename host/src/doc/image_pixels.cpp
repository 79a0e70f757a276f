// The pixels of placed pictures (doc/image_pixels.h): the pixel reader,
// the data link of a picture item, and the pixel data files.
#include "doc/image_pixels.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../files/png_file.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc_registration.h"
#include "files/document_file.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "runtime/alloc.h"

namespace qvh {
namespace {
// Counts successful opens over the whole run and is not lowered when a reader goes away. It is
// atomic so that readers on several threads can add to it.
std::atomic<int64_t> gReaderOpens{0};

// The decoded pixels of a picture, bytes per pixel as the reader answers them.
struct Pixels {
    int32_t width = 0, height = 0;
    int32_t space = 0;
    int32_t channels = 0;
    bool alpha = false;
    int32_t extra = 0;
    // Rows follow one another without padding, so the size is width times height times
    // PixelSize().
    std::vector<uint8_t> bytes;
    // Alpha follows the colour channels and extra channels come last. CMYK with alpha and two
    // extra channels takes 4 + 1 + 2 = 7 bytes.
    int32_t PixelSize() const { return channels + (alpha ? 1 : 0) + extra; }
};

std::string ResolvedFromDocument(IDataBase* db, const std::string& link) {
    if (!db || link.empty()) return {};
    InterfacePtr<IDocument> doc(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
    // A document without a file path has no folder to start from, so its links resolve to an empty
    // path.
    if (!doc || doc->GetFilePath().empty()) return {};
    const std::filesystem::path folder = std::filesystem::path(doc->GetFilePath()).parent_path();
    // A link "../img/p.dat" from a document in /jobs/a becomes /jobs/img/p.dat. An absolute link
    // replaces the folder altogether. The tidying works on the text alone and does not ask the
    // disk.
    return (folder / link).lexically_normal().string();
}

// The header of a pixel data file; false when it is not one.
bool ReadDataHeader(std::istream& in, Pixels* pixels) {
    // The header is text: the mark, the version, width, height, colour space name, alpha flag and
    // extra channel count, split by white space. The pixel bytes follow directly.
    std::string magic, version;
    if (!(in >> magic >> version) || magic != "QVPIXELS" || version != "1") return false;
    std::string space;
    int alpha = 0;
    if (!(in >> pixels->width >> pixels->height >> space >> alpha >> pixels->extra)) return false;
    // Negative sizes must be refused here, since the callers turn them into unsigned counts.
    if (pixels->width < 0 || pixels->height < 0 || pixels->extra < 0 || pixels->extra > 8 || (alpha != 0 && alpha != 1))
        return false;
    static const std::pair<const char*, std::pair<int32_t, int32_t>> kSpaces[] = {
        {"gray", {kImageGray, 1}}, {"rgb", {kImageRGB, 3}}, {"cmyk", {kImageCMYK, 4}}, {"lab", {kImageLab, 3}}};
    // Zero stands for an unknown space and remains if no name in the table matches.
    pixels->space = 0;
    for (const auto& [name, value] : kSpaces)
        if (space == name) std::tie(pixels->space, pixels->channels) = value;
    pixels->alpha = alpha == 1;
    // Exactly one byte is taken. Skipping white space in general could swallow pixel bytes whose
    // values happen to be those of blanks.
    in.get();  // the line's end
    // Unknown spaces are kept as read: the sampler says it cannot take them.
    if (pixels->space == 0) pixels->channels = 3;
    return true;
}

bool ReadDataFile(const std::string& path, Pixels* pixels) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(path) || !ReadDataHeader(in, pixels)) return false;
    // The factors are widened before multiplying: 100000 by 100000 pixels is 10,000,000,000, more
    // than 32 bits hold.
    const uint64_t count = static_cast<uint64_t>(pixels->width) * static_cast<uint64_t>(pixels->height);
    // The limit is tested before resize, so a header claiming an enormous picture does not cause
    // the allocation.
    if (count > GetReadLimits().maxImagePixels) return false;
    pixels->bytes.resize(count * static_cast<uint64_t>(pixels->PixelSize()));
    in.read(reinterpret_cast<char*>(pixels->bytes.data()), static_cast<std::streamsize>(pixels->bytes.size()));
    // A file with too few pixel bytes fails as a whole, while bytes beyond the expected number are
    // ignored.
    return static_cast<uint64_t>(in.gcount()) == pixels->bytes.size();
}

// The PNG's colour type from its header (0, 4 gray; 2, 6 RGB; 3 palette).
int PNGColorType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // In a PNG the 8-byte signature, the chunk's length and type (8), width and height (8) and the
    // bit depth (1) come first, so the colour type is byte 25 and 26 bytes are enough.
    unsigned char header[26] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return -1;
    return header[25];
}

// Gray samples are answered as ink (0 none, 255 full), as the data files
// hold them: a PNG's light pixels are little ink.
bool ReadPNG(const std::string& path, Pixels* pixels) {
    // The type is read from the file because the decoded surface holds gray and colour pictures
    // alike as 32-bit pixels.
    const int type = PNGColorType(path);
    if (type < 0) return false;
    std::string reason;
    cairo_surface_t* surface = detail::DecodePNGFile(path, GetReadLimits().maxImagePixels, &reason);
    if (!surface) return false;
    pixels->width = cairo_image_surface_get_width(surface);
    pixels->height = cairo_image_surface_get_height(surface);
    const bool gray = type == 0 || type == 4;
    pixels->space = gray ? kImageGray : kImageRGB;
    pixels->channels = gray ? 1 : 3;
    // Just types 4 and 6 carry an alpha channel of their own; a palette picture is answered as
    // three RGB channels without alpha.
    pixels->alpha = type == 4 || type == 6;
    pixels->extra = 0;
    // Cairo's rows may be longer than width times 4, so each row is found through the stride,
    // whereas the output is packed tightly.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pixels->bytes.resize(static_cast<size_t>(pixels->width) * pixels->height * pixels->PixelSize());
    uint8_t* out = pixels->bytes.data();
    for (int32_t y = 0; y < pixels->height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int32_t x = 0; x < pixels->width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Cairo stores colours multiplied by alpha, and this undoes it with rounding: c 64 at
            // a 128 gives (16320 + 64) / 128 = 128. Alpha 0 is handled apart to avoid a division
            // by zero.
            auto straight = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
            const uint8_t r = static_cast<uint8_t>(straight((p >> 16) & 0xFF));
            // In a gray picture the three colours are equal, so red alone is used. White 255
            // becomes ink 0 and black 0 becomes ink 255.
            if (gray) {
                *out++ = static_cast<uint8_t>(255 - r);
            } else {
                *out++ = r;
                *out++ = static_cast<uint8_t>(straight((p >> 8) & 0xFF));
                *out++ = static_cast<uint8_t>(straight(p & 0xFF));
            }
            if (pixels->alpha) *out++ = static_cast<uint8_t>(a);
        }
    }
    // The pixels have been copied out by now, and the surface belongs to this function.
    cairo_surface_destroy(surface);
    return true;
}

} // namespace

int64_t ImagePixelReaderOpens() { return gReaderOpens.load(); }

namespace model {

// A frame's picture is its first child, and just when that child is an image item. An empty frame,
// other content or an item of another class gives kInvalidUID.
UID PictureOfFrame(IDataBase* database, UID frame) {
    if (!database || frame == kInvalidUID || database->GetClass(frame) != kImageFrameBoss) return kInvalidUID;
    InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(database->Instantiate(frame, IID_IHIERARCHY)));
    if (!node || node->GetChildCount() < 1) return kInvalidUID;
    const UID picture = node->GetChildUID(0);
    return database->GetClass(picture) == kImageItemBoss ? picture : kInvalidUID;
}

namespace {
// The data file of a frame's picture ("" for none), resolved.
std::string DataFileOf(const UIDRef& frame, bool* named) {
    *named = false;
    IDataBase* db = frame.GetDataBase();
    const UID picture = PictureOfFrame(db, frame.GetUID());
    InterfacePtr<IImageDataLink> link(static_cast<IImageDataLink*>(picture != kInvalidUID ? db->Instantiate(picture, IID_IIMAGEDATALINK) : nullptr));
    // `named` stays false here. It tells a picture without a data link from one whose link cannot
    // be resolved, where `named` is true but the path is empty.
    if (!link || link->GetDataPath().empty()) return {};
    *named = true;
    return ResolvedFromDocument(db, link->GetDataPath());
}
} // namespace

bool HasFullImageData(const UIDRef& frame) {
    bool named = false;
    const std::string data = DataFileOf(frame, &named);
    // A named data file decides alone: if it cannot be read, the placed picture is not considered.
    // Reading just the header spares loading the pixels.
    if (named) {
        Pixels header;
        std::ifstream in(data, std::ios::binary);
        return !data.empty() && in && std::filesystem::is_regular_file(data) && ReadDataHeader(in, &header);
    }
    IDataBase* db = frame.GetDataBase();
    const UID picture = PictureOfFrame(db, frame.GetUID());
    InterfacePtr<IPlacedImage> image(static_cast<IPlacedImage*>(picture != kInvalidUID ? db->Instantiate(picture, IID_IPLACEDIMAGE) : nullptr));
    return image && image->IsLinkFound();
}

// Follows the same choice of source as HasFullImageData, and answers 0 when the source or its
// colour space is unknown.
int32_t FullImageColorSpace(const UIDRef& frame) {
    bool named = false;
    const std::string data = DataFileOf(frame, &named);
    if (named) {
        Pixels header;
        std::ifstream in(data, std::ios::binary);
        return in && ReadDataHeader(in, &header) ? header.space : 0;
    }
    IDataBase* db = frame.GetDataBase();
    const UID picture = PictureOfFrame(db, frame.GetUID());
    InterfacePtr<IPlacedImage> image(static_cast<IPlacedImage*>(picture != kInvalidUID ? db->Instantiate(picture, IID_IPLACEDIMAGE) : nullptr));
    if (!image || !image->IsLinkFound()) return 0;
    const int type = PNGColorType(image->GetResolvedPath());
    // Types 0 and 4 are gray, an unreadable file (-1) gives 0, and the rest, palette pictures
    // included, count as RGB, matching what ReadPNG produces.
    return type == 0 || type == 4 ? kImageGray : type < 0 ? 0 : kImageRGB;
}

} // namespace model

namespace detail {
namespace {

// Loads the whole picture in Open and serves pixels from memory. The order of calls is Open,
// BeginRead, any number of ReadPixel, then EndRead; ReadPixel answers 0 outside a read.
class ImagePixelReader final : public CZQUnknown<IImagePixelReader>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ErrorCode Open(const UIDRef& frame, bool16 ownData) override {
        // Everything from an earlier picture is cleared first, so a failed Open leaves a closed
        // reader and not the old picture. It also ends a read still in progress.
        fOpen = false;
        fReading = false;
        fPixels = Pixels{};
        fSpots.clear();
        IDataBase* db = frame.GetDataBase();
        const UID picture = model::PictureOfFrame(db, frame.GetUID());
        if (picture == kInvalidUID) return kFailure;
        InterfacePtr<IPlacedImage> image(static_cast<IPlacedImage*>(db->Instantiate(picture, IID_IPLACEDIMAGE)));
        InterfacePtr<IImageDataLink> link(static_cast<IImageDataLink*>(db->Instantiate(picture, IID_IIMAGEDATALINK)));
        bool read = false;
        if (ownData && link && !link->GetDataPath().empty()) {
            read = ReadDataFile(ResolvedFromDocument(db, link->GetDataPath()), &fPixels);
            // Spot colours belong to the data file's extra channels, so they are taken just when
            // that file was read; a PNG leaves the list empty.
            if (read) fSpots = link->GetSpotColors();
        }
        // The linked PNG is used when the data file was not asked for, is not named or could not
        // be read. The caller can tell from GetColorSpace and GetExtraChannelCount what it got.
        if (!read && image && image->IsLinkFound()) read = ReadPNG(image->GetResolvedPath(), &fPixels);
        if (!read) {
            // A failed read may have filled in the width, height or some bytes already, which the
            // getters would otherwise show.
            fPixels = Pixels{};
            return kFailure;
        }
        ++gReaderOpens;
        fOpen = true;
        return kSuccess;
    }
    bool16 IsOpen() const override { return fOpen; }
    int32_t GetWidth() const override { return fPixels.width; }
    int32_t GetHeight() const override { return fPixels.height; }
    int32_t GetColorSpace() const override { return fPixels.space; }
    int32_t GetChannelCount() const override { return fPixels.channels; }
    bool16 HasAlpha() const override { return fPixels.alpha; }
    int32_t GetExtraChannelCount() const override { return fPixels.extra; }
    std::vector<UID> GetSpotColors() const override { return fSpots; }
    bool16 BeginRead() override {
        // Reads do not nest: a second BeginRead before EndRead answers 0.
        if (!fOpen || fReading) return 0;
        fReading = true;
        return 1;
    }
    bool16 ReadPixel(int32_t row, int32_t column, uint8_t* out, int32_t size) override {
        // The buffer must hold a whole pixel; a smaller one is refused rather than filled in part.
        if (!fReading || !out || row < 0 || column < 0 || row >= fPixels.height || column >= fPixels.width ||
            size < fPixels.PixelSize())
            return 0;
        // With width 10 and three channels, row 2 and column 3 start at (20 + 3) * 3 = 69. The
        // cast makes the product size_t before it can overflow an int32.
        const size_t at = (static_cast<size_t>(row) * fPixels.width + column) * fPixels.PixelSize();
        std::memcpy(out, fPixels.bytes.data() + at, static_cast<size_t>(fPixels.PixelSize()));
        return 1;
    }
    // The picture stays open and in memory, so BeginRead can follow again without another Open.
    void EndRead() override { fReading = false; }
    bool16 IsReading() const override { return fReading; }

private:
    bool fOpen = false;
    bool fReading = false;
    Pixels fPixels;
    std::vector<UID> fSpots;
};

// Stores the path as it was given; it is resolved against the document's folder at each use, so
// the link still works when both are moved together.
class ImageDataLink final : public CPersistent<IImageDataLink>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string GetDataPath() const override { return fPath; }
    std::vector<UID> GetSpotColors() const override { return fSpots; }
    void Set(const std::string& dataPath, const std::vector<UID>& spots) override {
        PreDirty();
        fPath = dataPath;
        fSpots = spots;
    }
    // The path comes before the spot colours in the stored format, and the colours are streamed as
    // references since they are UIDs.
    void ReadWrite(IZQStream* s) {
        s->XferString(fPath);
        s->XferReferences(fSpots);
    }

private:
    std::string fPath;
    std::vector<UID> fSpots;
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<ImagePixelReader>(kImagePixelReaderImpl);
    RegisterPersistentHostImplementation<ImageDataLink>(kImageDataLinkImpl);
    // The reader is a boss of its own, so each one made has its own pixels and read state, while
    // the data link is part of the image item and is stored with it.
    all.bosses.push_back({kImagePixelReaderBoss, std::nullopt, {{IID_IIMAGEPIXELREADER, kImagePixelReaderImpl}}});
    all.addIns.push_back({kImageItemBoss, {{IID_IIMAGEDATALINK, kImageDataLinkImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace detail
} // namespace qvh
