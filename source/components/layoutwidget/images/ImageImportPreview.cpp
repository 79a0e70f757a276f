/*
 * Draws an image file, scaled and centred, into a caller's 24-bit buffer. Two formats are first
 * offered to the image utility, which may fill the buffer by itself; otherwise the size attributes
 * go through Place and the reader delivers the rows straight into the buffer. The utility's
 * FinishPreview then completes the picture, so the row path fails without that utility.
 */
#include "images/ImageImportPreview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "imaging/image_import.h"
#include "om/utils.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(ImageImportPreview, kImageImportPreviewImpl)

namespace {

// Format classes the image utility can preview without the row reader.
constexpr ClassID kDirectPreviewFormatA{37377};
constexpr ClassID kDirectPreviewFormatB{10753};
constexpr uint32_t kAttrImageWidth = 100;
constexpr uint32_t kAttrImageHeight = 101;
constexpr uint32_t kAttrPreviewable = 137;
constexpr ZQReal kTolerance = 1e-8;

} // namespace

ImageImportPreview::Placement ImageImportPreview::Place(int32_t width, int32_t height, uint32_t imageWidth,
                                                        uint32_t imageHeight) {
    Placement p;
    if (width <= 0 || height <= 0 || imageWidth == 0 || imageHeight == 0) return p;
    ZQReal sx = static_cast<ZQReal>(width) / imageWidth;
    ZQReal sy = static_cast<ZQReal>(height) / imageHeight;
    ZQReal scale = sx < sy - kTolerance ? sx : sy;
    if (scale > 1.0 + kTolerance) scale = 1.0;
    p.width = static_cast<int32_t>(std::trunc(scale * imageWidth));
    p.height = static_cast<int32_t>(std::trunc(scale * imageHeight));
    int64_t rowBytes = static_cast<int64_t>(width) * 3;
    p.offset = ((height - p.height + 1) >> 1) * rowBytes + ((width - p.width + 1) >> 1) * 3;
    return p;
}

int32_t ImageImportPreview::Create24bitRGBPreview(uint8_t* buffer, int32_t width, int32_t height,
                                                  const std::string& file) {
    if (!buffer || width <= 0 || height <= 0) return 1;
    // Once the reader is open, each way out calls Close before returning.
    InterfacePtr<IImageImportReader> reader(qvh::OpenImageImportReader(file));
    if (!reader) return 1;
    ZQReal resolution = reader->GetResolution(1);
    // Written as a negated comparison so that NaN falls back to 72 as well.
    if (!(resolution > 0)) resolution = 72;

    ClassID format = reader->GetFormatClass();
    Utils<IImageUtils> imageUtils;
    if ((format == kDirectPreviewFormatA || format == kDirectPreviewFormatB) && imageUtils &&
        imageUtils->Create24bitRGBPreviewDirectly(buffer, width, height, file)) {
        reader->Close();
        return 0;
    }

    InterfacePtr<IImageAttributes> attributes(reader.get(), IID_IIMAGEATTRIBUTES);
    uint32_t value = 0;
    // Only an attribute that is present and reads 0 refuses the file; when it cannot be read, the
    // row path is still tried.
    if (format == kDirectPreviewFormatA && attributes && attributes->GetAttribute(kAttrPreviewable, &value) &&
        value == 0) {
        reader->Close();
        return 1;
    }
    uint32_t imageWidth = 0, imageHeight = 0;
    if (!attributes || !attributes->GetAttribute(kAttrImageWidth, &imageWidth) ||
        !attributes->GetAttribute(kAttrImageHeight, &imageHeight)) {
        reader->Close();
        return 1;
    }
    Placement place = Place(width, height, imageWidth, imageHeight);
    if (place.width > width || place.height > height)
        QV_ASSERT_FAIL("About to overwrite buffer in ImageImportPreview::Create24bitRGBPreview()");
    // Besides guarding the buffer, this turns away images so thin that one side truncates to
    // nothing: 10000 x 1 in a 100 x 100 buffer scales by 0.01 and gets height 0.
    if (place.width <= 0 || place.height <= 0 || place.width > width || place.height > height) {
        reader->Close();
        return 1;
    }

    ImagePreviewDestination destination;
    destination.bitsPerChannel = 8;
    destination.channels = 3;
    // The destination takes the resolution as 16.16 fixed point: 72 becomes 4718592.
    destination.resolution = static_cast<int32_t>(std::lround(resolution * 65536.0));
    destination.width = place.width;
    destination.height = place.height;
    const int64_t rowBytes = static_cast<int64_t>(width) * 3;
    bool ok = reader->SetDestination(destination) != 0;
    // Rows advance by the row bytes of the whole buffer, not of the placed image, which keeps them
    // aligned under each other. The first failed row ends the loop.
    for (int32_t row = 0; ok && row < place.height; ++row)
        ok = reader->ReadRow(row, buffer + place.offset + row * rowBytes) != 0;
    reader->Close();
    if (!ok) return 1;
    return imageUtils && imageUtils->FinishPreview(buffer, width, height, static_cast<int32_t>(rowBytes), 3) ? 0 : 1;
}
