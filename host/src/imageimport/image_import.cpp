/*
 * Reads PNG files into counted objects that serve rows, scaled previews and finished pixel
 * buffers, and keeps finished images in a cache. A DecodedFile does the decoding once and is
 * shared through a shared_ptr by the readers on top of it. A read source decodes when rows are
 * first asked for, an import reader when it is opened. Objects from the three functions at the end
 * start with one reference that belongs to the caller. The cache and the utilities are instead
 * added to host bosses through Contribute.
 */
#include "imaging/image_import.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "../files/png_file.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"
#include "files/document_file.h"
#include "runtime/assert.h"
#include "runtime/message_text.h"

namespace {

using namespace qvh::detail;

// A counted object outside any boss: the first interface is its own.
template <typename Interface>
class Counted : public Interface, public qvh::HostAllocated {
public:
    // A successful query hands out a new reference that the caller must release. IDs not known
    // here go to QueryOther, which has to add its own reference.
    IZQUnknown* QueryInterface(ZQIID id) override {
        if (id == IID_IZQUNKNOWN || id == Interface::kDefaultIID) {
            AddRef();
            return static_cast<Interface*>(this);
        }
        return QueryOther(id);
    }
    uint32_t AddRef() override { return ++fCount; }
    uint32_t Release() override {
        // The new count is kept in a local because the object may be gone by the return.
        uint32_t left = --fCount;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual IZQUnknown* QueryOther(ZQIID) { return nullptr; }

private:
    // Starts at 1, so the creator owns a reference without calling AddRef.
    std::atomic<uint32_t> fCount{1};
};

// A decoded PNG file, shared by a source's reader and a preview reader.
class DecodedFile {
public:
    explicit DecodedFile(std::string path) : fPath(std::move(path)) {}
    ~DecodedFile() {
        if (fSurface) cairo_surface_destroy(fSurface);
    }
    // A copy would destroy the same surface twice.
    DecodedFile(const DecodedFile&) = delete;
    DecodedFile& operator=(const DecodedFile&) = delete;

    // Decodes on first use; false (reported once) when the file cannot be read.
    bool Load() {
        // Both outcomes are remembered: a failed file is not read again, and later calls return
        // false without another report.
        if (fTried) return fSurface != nullptr;
        fTried = true;
        // Only a regular file, of at most the host's pixel limit.
        std::string reason;
        cairo_surface_t* surface = DecodePNGFile(fPath, qvh::GetReadLimits().maxImagePixels, &reason);
        if (!surface) {
            QV_ASSERT_FAIL("The image file could not be read: %s (%s)", qvh::EscapeForMessage(fPath, 1024).c_str(),
                           reason.c_str());
            return false;
        }
        // cairo wants a flush before the pixel memory is read directly.
        cairo_surface_flush(surface);
        fSurface = surface;
        // In RGB24 the top byte of a pixel is undefined, so Pixel has to fill in full alpha
        // itself.
        fOpaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
        return true;
    }
    int32_t Width() const { return fSurface ? cairo_image_surface_get_width(fSurface) : 0; }
    int32_t Height() const { return fSurface ? cairo_image_surface_get_height(fSurface) : 0; }
    // Premultiplied 0xAARRGGBB.
    uint32_t Pixel(int32_t x, int32_t y) const {
        // Needs a successful Load and a position inside the image; callers check both. Rows are
        // found by the stride, which may exceed 4 bytes times the width.
        const uint8_t* row = cairo_image_surface_get_data(fSurface) + y * cairo_image_surface_get_stride(fSurface);
        uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        return fOpaque ? (p | 0xFF000000u) : p;
    }
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
    bool fTried = false;
    bool fOpaque = false;
    cairo_surface_t* fSurface = nullptr;
};

// Straight (not premultiplied) 8-bit RGB of a premultiplied pixel.
void ToRGB(uint32_t p, uint8_t* out) {
    uint32_t a = p >> 24;
    for (int i = 0; i < 3; ++i) {
        // Takes red, green and blue in turn, with shifts of 16, 8 and 0.
        uint32_t c = (p >> (16 - 8 * i)) & 0xFF;
        // Divides the alpha out with rounding: 0x80402010 has alpha 128, and its red 64 becomes
        // (64 * 255 + 64) / 128 = 128. Alpha 0 gives black and avoids a division by zero; the cap
        // covers a colour value larger than its alpha.
        out[i] = static_cast<uint8_t>(a == 0 ? 0 : a == 255 ? c : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    }
}

// Copies a rectangle of the decoded file into a buffer the caller describes and owns.
class RowReader final : public Counted<IImageRowReader> {
public:
    explicit RowReader(std::shared_ptr<DecodedFile> file) : fFile(std::move(file)) {}
    bool16 ReadRows(const ImageRowBufferDescription& d) override {
        // Counts each call, including those refused below.
        ++fReads;
        if (d.rows < 0 || d.width < 0) return 0;
        // An empty request succeeds before the buffer is looked at or the file decoded.
        if (d.rows == 0 || d.width == 0) return 1;
        if (!d.baseAddress || (d.channels != 3 && d.channels != 4)) return 0;
        if (!fFile->Load()) return 0;
        // A rectangle that leaves the image is refused whole, not clipped, so nothing has been
        // written when 0 comes back.
        if (d.firstRow < 0 || d.left < 0 || d.firstRow + d.rows > fFile->Height() || d.left + d.width > fFile->Width())
            return 0;
        for (int32_t r = 0; r < d.rows; ++r) {
            // The caller's rowBytes sets the distance between rows, so padded rows work.
            uint8_t* out = d.baseAddress + static_cast<ptrdiff_t>(r) * d.rowBytes;
            for (int32_t c = 0; c < d.width; ++c) {
                uint32_t p = fFile->Pixel(d.left + c, d.firstRow + r);
                // Four channels receive the premultiplied pixel as it is in memory; three receive
                // straight RGB bytes.
                if (d.channels == 4) std::memcpy(out + 4 * c, &p, 4);
                else ToRGB(p, out + 3 * c);
            }
        }
        return 1;
    }
    int32_t GetReadCount() const override { return fReads; }

private:
    std::shared_ptr<DecodedFile> fFile;
    int32_t fReads = 0;
};

class ReadSource final : public Counted<IImageReadSource> {
public:
    // Does not touch the file; a bad path first shows when a reader is asked for rows.
    explicit ReadSource(const std::string& path) : fFile(std::make_shared<DecodedFile>(path)) {}
    ~ReadSource() {
        if (fReader) fReader->Release();
    }
    IImageRowReader* QueryRowReader() override {
        // One reader is made on demand and returned by later calls too, so its read count covers
        // all users of the source. The source keeps one reference and the caller gets another. The
        // reader shares the decoded file and can outlive the source.
        if (!fReader) fReader = new (std::nothrow) RowReader(fFile);
        if (fReader) fReader->AddRef();
        return fReader;
    }
    std::string GetPath() const override { return fFile->Path(); }

private:
    std::shared_ptr<DecodedFile> fFile;
    RowReader* fReader = nullptr;  // one reference
};

// A zeroed pixel buffer that the caller fills and then marks as done with Finish. The vector is
// never resized, so the buffer address stays the same for the object's life.
class ProcessedImage final : public Counted<IProcessedImage> {
public:
    // Negative sizes become 0, which gives an empty image with a null buffer.
    ProcessedImage(int32_t width, int32_t height)
        : fWidth(std::max(0, width)), fHeight(std::max(0, height)),
          fPixels(static_cast<size_t>(fWidth) * static_cast<size_t>(fHeight), 0u) {}
    // The size value is the pixel count, 307200 for 640 by 480. ImageCache compares images by it.
    uint32_t GetSizeValue() const override { return static_cast<uint32_t>(fWidth) * static_cast<uint32_t>(fHeight); }
    ImageBounds GetBounds() const override { return {0, 0, fWidth, fHeight}; }
    ImageRowBufferDescription GetRowBufferDescription() const override {
        ImageRowBufferDescription d;
        // The cast lets callers write pixels through a description obtained from a const method.
        d.baseAddress = fPixels.empty() ? nullptr : reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(fPixels.data()));
        d.firstRow = 0;
        d.left = 0;
        d.width = fWidth;
        d.rows = fHeight;
        d.rowBytes = fWidth * 4;
        d.channels = 4;
        return d;
    }
    uint32_t GetFormat() const override { return kHostPixelFormat; }
    void* GetBuffer() const override { return GetRowBufferDescription().baseAddress; }
    // The caller must hand back this image's own size value, format and buffer; a mismatch is
    // reported and leaves the image unfinished. The matrix is ignored.
    bool16 Finish(uint32_t sizeValue, uint32_t format, void* buffer, uint32_t ticks, const ZQMatrix&) override {
        if (sizeValue != GetSizeValue() || format != GetFormat() || buffer != GetBuffer()) {
            QV_ASSERT_FAIL("ProcessedImage::Finish: the values are not the image's own");
            return 0;
        }
        fFinished = true;
        fTicks = ticks;
        return 1;
    }
    bool16 IsFinished() const override { return fFinished; }
    uint32_t GetFinishTicks() const override { return fTicks; }
    uint32_t GetPixel(int32_t x, int32_t y) const override {
        if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return 0;
        return fPixels[static_cast<size_t>(y) * fWidth + x];
    }

private:
    int32_t fWidth, fHeight;
    std::vector<uint32_t> fPixels;
    bool fFinished = false;
    uint32_t fTicks = 0;
};

// Gives a scaled RGB preview row by row and the image's attributes. Both interfaces live in one
// object, and the overrides below settle which base's counting functions are used.
class ImportReader final : public Counted<IImageImportReader>, public IImageAttributes {
public:
    explicit ImportReader(std::shared_ptr<DecodedFile> file) : fFile(std::move(file)) {}
    // IImageAttributes shares the object's count.
    IZQUnknown* QueryInterface(ZQIID id) override { return Counted<IImageImportReader>::QueryInterface(id); }
    uint32_t AddRef() override { return Counted<IImageImportReader>::AddRef(); }
    uint32_t Release() override { return Counted<IImageImportReader>::Release(); }

    ZQReal GetResolution(int32_t) const override { return 0; }  // PNG gives none the host reads
    ClassID GetFormatClass() const override { return kPNGImageFormatClass; }
    // Takes 8-bit RGB with a positive size only. A refused call leaves an earlier destination in
    // force; an accepted one replaces it.
    bool16 SetDestination(const ImagePreviewDestination& d) override {
        if (d.bitsPerChannel != 8 || d.channels != 3 || d.width <= 0 || d.height <= 0) return 0;
        fDestination = d;
        fHasDestination = true;
        return 1;
    }
    bool16 ReadRow(int32_t row, uint8_t* into) override {
        // Rows can be read in any order, but only after SetDestination and before Close.
        if (fClosed || !fHasDestination || !into || row < 0 || row >= fDestination.height) return 0;
        int32_t w = fFile->Width(), h = fFile->Height();
        if (w <= 0 || h <= 0) return 0;
        // Picks the source row under the middle of the target row, without blending. From 100 rows
        // to 50, row 0 reads 0.5 * 100 / 50 = 1 and row 49 reads 99. The 0.5 also makes the
        // product floating-point, so it cannot overflow an int.
        int32_t sy = std::min(h - 1, static_cast<int32_t>((row + 0.5) * h / fDestination.height));
        for (int32_t c = 0; c < fDestination.width; ++c) {
            int32_t sx = std::min(w - 1, static_cast<int32_t>((c + 0.5) * w / fDestination.width));
            ToRGB(fFile->Pixel(sx, sy), into + 3 * c);
        }
        return 1;
    }
    void Close() override { fClosed = true; }

    // Unknown attributes return 0 and leave the value untouched.
    bool16 GetAttribute(uint32_t attribute, uint32_t* value) const override {
        if (!value) return 0;
        switch (attribute) {
            case 100: *value = static_cast<uint32_t>(fFile->Width()); return 1;
            case 101: *value = static_cast<uint32_t>(fFile->Height()); return 1;
            case 103: *value = 2; return 1;
            default: return 0;
        }
    }

protected:
    IZQUnknown* QueryOther(ZQIID id) override {
        if (id != IID_IIMAGEATTRIBUTES) return nullptr;
        // QueryInterface passes this result straight on, so the reference is added here. The cast
        // matters because the second base has its own address within the object.
        AddRef();
        return static_cast<IImageAttributes*>(this);
    }

private:
    std::shared_ptr<DecodedFile> fFile;
    ImagePreviewDestination fDestination;
    bool fHasDestination = false;
    bool fClosed = false;
};

// The session workspace's cache of finished images.
class ImageCache final : public CZQUnknown<IImageCache>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~ImageCache() override { Clear(); }
    // Answers whether the cached image is at least as large as asked, and writes its size back
    // either way. With 5000 pixels cached, asking for 4000 gives 1 and asking for 6000 gives 0,
    // both leaving 5000. With no entry the size is left alone.
    bool16 Lookup(const UIDRef& item, uint32_t key, ZQReal* sizeValue) override {
        auto it = fEntries.find(Key(item, key));
        if (it == fEntries.end() || !sizeValue) return 0;
        ZQReal cached = it->second->GetSizeValue();
        // The small margin lets a requested size that is off by rounding still match.
        bool16 enough = cached >= *sizeValue - 1e-8;
        *sizeValue = cached;
        return enough;
    }
    void Store(const UIDRef& item, uint32_t key, IProcessedImage* image) override {
        if (!image) return;
        // The new reference is taken before the old one is dropped, so storing the same image
        // again cannot delete it on the way.
        image->AddRef();
        auto [it, added] = fEntries.emplace(Key(item, key), image);
        // emplace does not overwrite, so an existing entry is swapped by hand and its image
        // released.
        if (!added) {
            it->second->Release();
            it->second = image;
        }
    }
    // The caller receives its own reference, so the image survives a later Clear or replacement.
    IProcessedImage* QueryImage(const UIDRef& item, uint32_t key) const override {
        auto it = fEntries.find(Key(item, key));
        if (it == fEntries.end()) return nullptr;
        it->second->AddRef();
        return it->second;
    }
    int32_t GetCount() const override { return static_cast<int32_t>(fEntries.size()); }
    void Clear() override {
        for (auto& [k, image] : fEntries) image->Release();
        fEntries.clear();
    }

private:
    using EntryKey = std::tuple<IDataBase*, uint32_t, uint32_t>;
    // A UID is unique only within its database, so the database pointer is part of the key.
    static EntryKey Key(const UIDRef& item, uint32_t key) { return {item.GetDataBase(), item.GetUID().Get(), key}; }
    std::map<EntryKey, IProcessedImage*> fEntries;  // one reference each
};

class ImageUtils final : public CZQUnknown<IImageUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Not offered by this host: it returns 0 and leaves the buffer untouched.
    bool16 Create24bitRGBPreviewDirectly(uint8_t*, int32_t, int32_t, const std::string&) override { return 0; }
    // Changes nothing in the buffer; it just accepts a non-null one with three channels.
    bool16 FinishPreview(uint8_t* buffer, int32_t, int32_t, int32_t, int32_t channels) override {
        return buffer && channels == 3;
    }
};

constexpr ImplementationID kImageCacheImpl{0xF0B801};
constexpr ImplementationID kImageUtilsImpl{0xF0B802};

// The cache goes on the session workspace, so its images are released when that object is
// destroyed; the utilities go on the utilities boss.
void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<ImageCache>(kImageCacheImpl);
    RegisterHostImplementation<ImageUtils>(kImageUtilsImpl);
    all.addIns.push_back({kSessionWorkspaceBoss, {{IID_IIMAGECACHE, kImageCacheImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_IIMAGEUTILS, kImageUtilsImpl}}});
}
HostBossContributorRegistrar gImageImportContributor(&Contribute);

} // namespace

namespace qvh {

IImageReadSource* CreateImageReadSource(const std::string& path) { return new (std::nothrow) ReadSource(path); }

// The pixels start as transparent black.
IProcessedImage* CreateProcessedImage(int32_t width, int32_t height) {
    return new (std::nothrow) ProcessedImage(width, height);
}

// Decodes at once and returns null for an unreadable file, so an ImportReader can rely on having
// pixels.
IImageImportReader* OpenImageImportReader(const std::string& path) {
    auto file = std::make_shared<DecodedFile>(path);
    if (!file->Load()) return nullptr;
    return new (std::nothrow) ImportReader(std::move(file));
}

} // namespace qvh
