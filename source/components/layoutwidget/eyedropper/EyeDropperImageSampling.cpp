// The colour of the pixel under a pick over a placed picture: read through
// a pixel reader the suite keeps open for the last picture, turned into a
// colour the way a person reads the pixel: a gray pixel as an amount of
// "Black", a spot channel as its spot colour, a process pixel as a new
// process colour, a transparent pixel as the frame's own fill.
#include <cmath>

#include "eyedropper/EyeDropperSuiteLayout.h"
#include "eyedropper/EyeDropperSupport.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "om/object_model.h"
#include "runtime/assert.h"

using namespace eyedropper;

namespace {

// The colour-space code and the process channel count kept for a
// picture's colour space; false for one the eyedropper cannot read.
struct SpaceRule {
    int32 imageSpace;
    int32 code;
    int32 channels;
};
constexpr SpaceRule kSpaceRules[] = {
    {kImageGray, EyeDropperSuiteLayout::kGrayCode, 1},
    {kImageRGB, EyeDropperSuiteLayout::kRGBCode, 3},
    {kImageCMYK, EyeDropperSuiteLayout::kCMYKCode, 4},
    {kImageLab, EyeDropperSuiteLayout::kLabCode, 3},
};

const SpaceRule* RuleFor(int32 imageSpace) {
    for (const SpaceRule& rule : kSpaceRules)
        if (rule.imageSpace == imageSpace) return &rule;
    return nullptr;
}

void StoreSwatch(IEyeDropperData* store, UID swatch, ZQReal tint) {
    const int32 kind = swatch != kInvalidUID ? ItemColor::kSwatch : ItemColor::kNone;
    const int32 value = static_cast<int32>(swatch.Get());
    store->SetData(&kind, kPickedFillKindKey, 4, 3, 1);
    store->SetData(&value, kPickedFillValueKey, 4, 3, 1);
    store->SetReal(tint, kFillTintAttr, 4);
    store->SetData(&value, kSampledColorKey, 4, 3, 1);
}

void StoreProcess(IEyeDropperData* store, int32 code, const ZQReal* components, int32 count) {
    const int32 kind = kSampledProcessColor;
    const int32 zero = 0;
    store->SetData(&kind, kPickedFillKindKey, 4, 3, 1);
    store->SetData(&zero, kPickedFillValueKey, 4, 3, 1);
    store->SetReal(100.0, kFillTintAttr, 4);
    store->SetData(&code, kSampledSpaceKey, 4, 3, 1);
    for (int32 i = 0; i < count; ++i) store->SetReal(components[i], kSampledComponentKey + static_cast<uint32_t>(i), 1);
    store->SetData(&zero, kSampledColorKey, 4, 3, 1);
}

// The frame's own fill colour (none: the document's default swatch).
UID FrameFillSwatch(const UIDRef& frame) {
    InterfacePtr<IPageItemData> data(frame, IID_IPAGEITEMDATA);
    if (data && data->GetFillColor().kind == ItemColor::kSwatch) return data->GetFillColor().swatch;
    return qvh::model::DefaultSwatch(frame.GetDataBase());
}

// The files a picture's pixels come from (its PNG, its data file).
std::string PictureFiles(IDataBase* db, UID picture) {
    InterfacePtr<IPlacedImage> image(UIDRef(db, picture), IID_IPLACEDIMAGE);
    InterfacePtr<IImageDataLink> data(UIDRef(db, picture), IID_IIMAGEDATALINK);
    return (image ? image->GetLinkPath() : std::string()) + "\n" + (data ? data->GetDataPath() : std::string());
}

// Ends the read it was given, on every way out.
class ReadScope {
public:
    explicit ReadScope(IImagePixelReader* reader) : fReader(reader), fReading(reader && reader->BeginRead()) {}
    ~ReadScope() {
        if (fReading) fReader->EndRead();
    }
    bool Reading() const { return fReading; }

private:
    IImagePixelReader* fReader;
    bool fReading;
};

} // namespace

bool EyeDropperSuiteLayout::SampleImageColor(IEyeDropperData* store, const UIDRef& frame) {
    uint8_t sampledFlag = 0;
    if (store->GetData(kImageColorSampledKey, &sampledFlag, 1) && sampledFlag) return true;
    fWarningKind = kNoWarning;
    IDataBase* db = frame.GetDataBase();
    const UID picture = qvh::model::PictureOfFrame(db, frame.GetUID());
    if (picture == kInvalidUID) return false;
    const bool fullData = qvh::model::HasFullImageData(frame);

    // The reader kept serves the same picture read from the same files.
    const std::string files = PictureFiles(db, picture);
    if (fReader && (fReaderImage != frame || fReaderFiles != files)) ReleaseImageCache();
    if (!fReader) {
        InterfacePtr<IImagePixelReader> reader(CreateObject2<IImagePixelReader>(kImagePixelReaderBoss));
        // Kept only once it opened: a failed open leaves nothing to reuse.
        if (!reader || reader->Open(frame, fullData ? 1 : 0) != kSuccess) return false;
        fReader = std::move(reader);
        fReaderImage = frame;
        fReaderFiles = files;
    }
    const SpaceRule* rule = RuleFor(fReader->GetColorSpace());
    if (!rule) {
        QV_ASSERT_FAIL("Unsupported colorspace");
        ReleaseImageCache();
        return false;
    }
    const int32 width = fReader->GetWidth(), height = fReader->GetHeight();
    InterfacePtr<ITransform> transform(UIDRef(db, picture), IID_ITRANSFORM);
    InterfacePtr<IGeometry> geometry(UIDRef(db, picture), IID_IGEOMETRY);
    if (!transform || !geometry) return false;
    const ZQRect bounds = geometry->GetPathBoundingBox();
    // A picture of no pixels, or shown at no size, has nothing to sample.
    if (width <= 0 || height <= 0 || !(bounds.Width() > 1e-8) || !(bounds.Height() > 1e-8)) return false;

    ReadScope read(fReader.get());
    if (!read.Reading()) return false;
    const ZQPoint floored{std::floor(fPickPoint.x), std::floor(fPickPoint.y)};
    const ZQPoint inner = transform->GetInnerToPasteboardMatrix().Inverse().Transform(floored);
    if (inner.x < bounds.left - 1e-8 || inner.y < bounds.top - 1e-8) return false;
    // Right of or below the picture: its last column or row.
    const int32 column = std::min(width - 1, static_cast<int32>(width * (inner.x - bounds.left) / bounds.Width()));
    const int32 row = std::min(height - 1, static_cast<int32>(height * (inner.y - bounds.top) / bounds.Height()));
    const int32 extra = fReader->GetExtraChannelCount();
    std::vector<uint8_t> pixel(static_cast<size_t>(extra + 5), 0);
    if (!fReader->ReadPixel(row, column, pixel.data(), static_cast<int32>(pixel.size()))) return false;

    const bool alpha = fReader->HasAlpha();
    if (rule->code == kGrayCode) {
        const uint8_t ink = pixel[0];
        if (ink == 0) StoreSwatch(store, qvh::model::DefaultSwatch(db), 100.0);
        else StoreSwatch(store, qvh::model::SwatchNamed(db, "Black"), ink / 2.55);
    } else if (alpha && pixel[static_cast<size_t>(rule->channels)] == 0) {
        // A pixel that shows nothing shows the frame behind it.
        StoreSwatch(store, FrameFillSwatch(frame), 100.0);
    } else {
        bool spot = false;
        const std::vector<UID> spots = fReader->GetSpotColors();
        const size_t first = static_cast<size_t>(rule->channels + (alpha ? 1 : 0));
        for (int32 e = extra - 1; e >= 0 && !spot; --e) {
            const uint8_t v = pixel[first + static_cast<size_t>(e)];
            if (v != 0 && static_cast<size_t>(e) < spots.size()) {
                StoreSwatch(store, spots[static_cast<size_t>(e)], v / 2.55);
                spot = true;
            }
        }
        if (!spot) {
            ZQReal components[4] = {0, 0, 0, 0};
            if (rule->code == kLabCode) {
                components[0] = pixel[0] * 100.0 / 255.0;
                components[1] = pixel[1] - 128.0;
                components[2] = pixel[2] - 128.0;
            } else {
                for (int32 i = 0; i < rule->channels; ++i) components[i] = pixel[static_cast<size_t>(i)] / 255.0;
            }
            // RGB read from the picture's proxy is not the picture's own colour.
            if (rule->code == kRGBCode && !fullData) fWarningKind = kRGBProxyWarning;
            StoreProcess(store, rule->code, components, rule->channels);
        }
    }
    const uint8_t sampled = 1;
    store->SetData(&sampled, kImageColorSampledKey, 1, 1, 1);
    return true;
}
