#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The pixels of placed pictures, one at a time, for those that sample them
// (the eyedropper).
//
// A picture (the IPlacedImage of a graphic frame's picture item) shows its
// linked PNG. Its full data may lie in another file, a pixel data file
// (`"imageData"` of the item in a document file): gray, RGB, CMYK or Lab
// samples of 8 bits, an alpha channel, and extra (spot) channels whose
// colours are swatches of the document. Without a data file the PNG is the
// picture's full data (gray or RGB, with alpha when it has one). A data
// file that is named but cannot be read leaves only the PNG: the proxy,
// RGB, that the layout shows.
//
// The pixel data file: the line "QVPIXELS 1", then one line
// "WIDTH HEIGHT SPACE ALPHA EXTRA" (SPACE gray, rgb, cmyk or lab; ALPHA 0
// or 1; EXTRA 0 to 8), then WIDTH x HEIGHT pixels of bytes row by row:
// the process channels, the alpha byte, the extra channels.
//
// - The reader (kImagePixelReaderBoss, IID_IIMAGEPIXELREADER) opens one
//   frame's picture, its full data or its proxy; reads answer one pixel's
//   bytes in that order (process, alpha, extra). Every read ends with
//   EndRead; a read while another is open is refused.
// - Opening counts (ImagePixelReaderOpens): the pixels are decoded when
//   the reader opens, so a reader kept open reads again at no cost.
// - Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"

constexpr ClassID kImagePixelReaderBoss{5952};
constexpr ZQIID IID_IIMAGEPIXELREADER{5954};
// Host-chosen (image pixels: 0xF17080-0xF1708F).
constexpr ImplementationID kImagePixelReaderImpl{0xF17080};
constexpr ZQIID IID_IIMAGEDATALINK{0xF17081};
constexpr ImplementationID kImageDataLinkImpl{0xF17082};

// The colour spaces of picture data (the image attribute's values).
enum ImageColorSpace : int32_t { kImageGray = 1, kImageRGB = 2, kImageCMYK = 4, kImageLab = 8 };

class IImagePixelReader : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGEPIXELREADER;
    // Opens the picture of the graphic frame `frame`: its full data with
    // `ownData`, else its proxy. kFailure (and nothing open) for a frame
    // without a readable picture.
    virtual ErrorCode Open(const UIDRef& frame, bool16 ownData) = 0;
    virtual bool16 IsOpen() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetColorSpace() const = 0;       // ImageColorSpace
    virtual int32_t GetChannelCount() const = 0;     // process channels: 1, 3 or 4
    virtual bool16 HasAlpha() const = 0;
    virtual int32_t GetExtraChannelCount() const = 0;
    // The swatches of the extra channels, in channel order (fewer when the
    // document names fewer).
    virtual std::vector<UID> GetSpotColors() const = 0;
    // Starts a read; false while one is open or nothing is.
    virtual bool16 BeginRead() = 0;
    // The bytes of the pixel at (row, column) into `out` (at least
    // `size` bytes, size >= the pixel's bytes); false outside the picture
    // or outside a read.
    virtual bool16 ReadPixel(int32_t row, int32_t column, uint8_t* out, int32_t size) = 0;
    virtual void EndRead() = 0;
    virtual bool16 IsReading() const = 0;
};

// On a picture item: the pixel data file that holds its full data and the
// swatches of its extra channels. Persistent; empty for a picture that is
// its PNG.
class IImageDataLink : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IIMAGEDATALINK;
    virtual std::string GetDataPath() const = 0;     // as the file gives it
    virtual std::vector<UID> GetSpotColors() const = 0;
    virtual void Set(const std::string& dataPath, const std::vector<UID>& spots) = 0;
};

namespace qvh {
// How many times a pixel reader opened a picture in this process.
int64_t ImagePixelReaderOpens();
namespace model {
// The picture item of a graphic frame, kInvalidUID for anything else.
UID PictureOfFrame(IDataBase* database, UID frame);
// Whether the picture's full data can be read: a PNG picture whose file was
// found, or a picture whose pixel data file can be read.
bool HasFullImageData(const UIDRef& frame);
// The colour space of the picture's full data (a data file's, else its
// PNG's), 0 when unknown.
int32_t FullImageColorSpace(const UIDRef& frame);
} // namespace model
} // namespace qvh
QVHOST_PUBLIC_END
