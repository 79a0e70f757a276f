#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Image import and the images made from it.
//
// - IImageReadSource: an image file opened for reading; its row reader
//   (IImageRowReader) reads rows of the image into a row buffer.
// - IProcessedImage: the image being produced from a source, read row by row
//   into its own pixel buffer and then finished. It stands in for the imaging
//   library's image object, which the host's imaging stand-in does not model:
//   host-chosen IID, host pixel format (32 bits per pixel, cairo's ARGB32,
//   premultiplied, native endian).
// - IImageCache (IID_IIMAGECACHE, on the session workspace): finished images per page
//   item and request key.
// - IImageImportReader with IImageAttributes on the same
//   object: a file opened for a scaled 8-bit preview, row by row.
// - IImageUtils (IID_IIMAGEUTILS, on the utilities boss): direct previews and the
//   colour step that finishes a preview.
//
//
// - Only PNG files are read (through cairo's PNG reader, which decodes the
//   whole file the first time rows are asked for). A file that cannot be read
//   is reported once (an assertion naming the file and cairo's status) and
//   every read of it fails.
// - The size value of a processed image is its pixel count (width x height).
// - The import objects here are plain counted objects, not bosses: they are
//   made by the Create/Open functions below with one reference for the
//   caller and answer QueryInterface for their own interfaces.
// - Main thread only.
#include <cstdint>
#include <string>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IIMAGEREADSOURCE{5938};
constexpr ZQIID IID_IIMAGECACHE{6089};
constexpr ZQIID IID_IIMAGEIMPORTREADER{5942};
constexpr ZQIID IID_IIMAGEATTRIBUTES{5895};
constexpr ZQIID IID_IIMAGEUTILS{5959};
// Host-chosen (the image-import block 0xF0B800-0xF0B8FF).
constexpr ZQIID IID_IIMAGEROWREADER{0xF0B801};
constexpr ZQIID IID_IPROCESSEDIMAGE{0xF0B802};
// The format class of PNG files.
constexpr ClassID kPNGImageFormatClass{0xF0B810};

// Where rows go: `rows` rows of `width` pixels from image row `firstRow` and
// column `left`, the first of them at `baseAddress`, each `rowBytes` after
// the previous one. `channels` is 4 for the host pixel format, 3 for 8-bit
// RGB.
struct ImageRowBufferDescription {
    uint8_t* baseAddress = nullptr;
    int32_t firstRow = 0;
    int32_t left = 0;
    int32_t width = 0;
    int32_t rows = 0;
    int32_t rowBytes = 0;
    int32_t channels = 4;
};

struct ImageBounds {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const ImageBounds&, const ImageBounds&) = default;
};

class IImageRowReader : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGEROWREADER;
    // Reads the rows the description names; answers false when the file
    // cannot be read or the rows or columns lie outside the image (nothing
    // is written then). Zero rows or columns read nothing and succeed.
    virtual bool16 ReadRows(const ImageRowBufferDescription& into) = 0;
    // How many ReadRows calls were made (also the failed ones).
    virtual int32_t GetReadCount() const = 0;
};

class IImageReadSource : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGEREADSOURCE;
    // The source's row reader, a reference added.
    virtual IImageRowReader* QueryRowReader() = 0;
    virtual std::string GetPath() const = 0;
};

class IProcessedImage : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPROCESSEDIMAGE;
    static constexpr uint32_t kHostPixelFormat = 0x41524742;  // 'ARGB'

    virtual uint32_t GetSizeValue() const = 0;
    virtual ImageBounds GetBounds() const = 0;
    // The row buffer: base address of the top row, the bounds' rows and
    // columns, 4 channels. A zero-sized image has no buffer (nil address).
    virtual ImageRowBufferDescription GetRowBufferDescription() const = 0;
    virtual uint32_t GetFormat() const = 0;
    virtual void* GetBuffer() const = 0;
    // Makes the image final; the values must be its own (a mismatch is
    // reported and the image stays unfinished). `ticks` is the time the
    // reading took, in ticks of 1/60 s.
    virtual bool16 Finish(uint32_t sizeValue, uint32_t format, void* buffer, uint32_t ticks,
                          const ZQMatrix& matrix) = 0;
    virtual bool16 IsFinished() const = 0;
    virtual uint32_t GetFinishTicks() const = 0;
    // A pixel as 0xAARRGGBB (0 outside the image).
    virtual uint32_t GetPixel(int32_t x, int32_t y) const = 0;
};

class IImageCache : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGECACHE;
    // With an entry for (item, key): answers whether its size value is at
    // least *sizeValue (within 1e-8) and sets *sizeValue to it. Without one:
    // answers false and leaves *sizeValue.
    virtual bool16 Lookup(const UIDRef& item, uint32_t key, ZQReal* sizeValue) = 0;
    // Keeps `image` (a reference added) for (item, key), replacing an entry.
    virtual void Store(const UIDRef& item, uint32_t key, IProcessedImage* image) = 0;
    // The entry's image, a reference added; nil when none.
    virtual IProcessedImage* QueryImage(const UIDRef& item, uint32_t key) const = 0;
    virtual int32_t GetCount() const = 0;
    virtual void Clear() = 0;
};

// The destination of a preview: 8 bits per channel, `channels` channels,
// `resolution` as 16.16 fixed point, `width` x `height` pixels (the image is
// scaled to it).
struct ImagePreviewDestination {
    int32_t bitsPerChannel = 8;
    int32_t channels = 3;
    int32_t resolution = 72 << 16;
    int32_t width = 0;
    int32_t height = 0;
};

class IImageImportReader : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGEIMPORTREADER;
    // The resolution the file gives (asked with 1); 0 when it gives none.
    virtual ZQReal GetResolution(int32_t which) const = 0;
    virtual ClassID GetFormatClass() const = 0;
    // Answers false for a destination other than 8 bits, 3 channels, or
    // with a zero or negative size.
    virtual bool16 SetDestination(const ImagePreviewDestination& destination) = 0;
    // Destination row `row` (nearest pixel of the scaled image) into `into`
    // (destination width x channels bytes); false before SetDestination,
    // past the last row, or after Close.
    virtual bool16 ReadRow(int32_t row, uint8_t* into) = 0;
    virtual void Close() = 0;
};

class IImageAttributes : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGEATTRIBUTES;
    // Attributes kept: 100 image width, 101 image height (pixels), 103 colour
    // kind (1 grey, 2 RGB). Answers false for one the image lacks.
    virtual bool16 GetAttribute(uint32_t attribute, uint32_t* value) const = 0;
};

class IImageUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGEUTILS;
    // Makes a preview without the row reader. The host has no
    // such direct path and answers false.
    virtual bool16 Create24bitRGBPreviewDirectly(uint8_t* buffer, int32_t width, int32_t height,
                                                 const std::string& file) = 0;
    // The colour step of a finished preview. Device RGB, no
    // conversion: answers true for a buffer of `channels` 3, false otherwise.
    virtual bool16 FinishPreview(uint8_t* buffer, int32_t width, int32_t height, int32_t rowBytes,
                                 int32_t channels) = 0;
};

namespace qvh {
// A source for the image file at `path` (one reference for the caller). The
// file is not opened until its rows are read.
IImageReadSource* CreateImageReadSource(const std::string& path);
// A new, unfinished image of `width` x `height` pixels at (0, 0), cleared
// to transparent (one reference for the caller). Zero sizes are allowed.
IProcessedImage* CreateProcessedImage(int32_t width, int32_t height);
// The image file at `path` opened for a preview (one reference), nil when it
// cannot be read.
IImageImportReader* OpenImageImportReader(const std::string& path);
} // namespace qvh
QVHOST_PUBLIC_END
