#pragma once
// The eyedropper's part of the layout selection. A pick reads the paint of
// the item under the click (the first item of the suite's target) into the
// tool's store: its fill and stroke colours and tints, its stroke weight
// and, as the dimension preferences ask, its size and its offset from the
// page it lies on; over a placed picture the colour of the pixel under the
// click instead (EyeDropperImageSampling.cpp). It then hands what it
// picked to the items the tool had selected. An apply puts what the store
// holds onto the target's items (EyeDropperApplying.cpp), carrying swatches
// into the target's document when the pick came from another one.
//
// What the store holds after a pick is exactly what the pick found: values
// an earlier source gave and this one does not are taken out, so that an
// apply never mixes two sources.
#include <string>

#include "doc/image_pixels.h"
#include "doc/item_paint.h"
#include "doc/uid.h"
#include "runtime/alloc.h"
#include "sel/eyedropper.h"

class EyeDropperSuiteLayout : public CZQUnknown<IEyeDropperSuite>, public qvh::HostAllocated {
public:
    explicit EyeDropperSuiteLayout(IZQUnknown* boss);
    ~EyeDropperSuiteLayout() override;

    bool16 CanPickAttributes() override;
    bool16 IsTargetModifiable() override;
    bool16 CanApplyAttributes() override { return 1; }
    bool16 CanSampleColors() override { return 1; }
    ErrorCode PickAttributes(IEyeDropperData* store, int32 proxyFlag, const ZQPoint& point, int32 unused,
                             IEyeDropperModeSource* mode) override;
    ErrorCode ApplyAttributes(IEyeDropperData* store, int32 proxyFlag, const ZQPoint& point, int32 unused,
                              IEyeDropperModeSource* mode) override;
    bool16 IsTextTarget() override { return 0; }
    bool16 KeepsPickAcrossDocuments() override { return 1; }
    void BeginPick() override {}
    void EndPick() override {}
    bool16 ShowPickWarning(int32 unused, IEyeDropperData* store) override;
    void ResetPick() override {}
    // Drops the pixel reader kept for the last sampled picture.
    void ReleaseImageCache();

    // The colour-space codes of sampled colours.
    static constexpr int32 kGrayCode = 3, kRGBCode = 5, kCMYKCode = 6, kLabCode = 7;
    // The warning kinds of a pick.
    static constexpr int32 kNoWarning = 0, kMissingHiResWarning = 1, kRGBProxyWarning = 2;

private:
    UIDList Targets() const;
    // The colour of the picture's pixel under the pick point, written into
    // the store; false when none could be read.
    bool SampleImageColor(IEyeDropperData* store, const UIDRef& frame);

    ZQPoint fPickPoint{0, 0};
    int32 fWarningKind = kNoWarning;
    // The reader of the last sampled picture and the picture it reads.
    InterfacePtr<IImagePixelReader> fReader;
    UIDRef fReaderImage;
    std::string fReaderFiles;
    ZQReal fSampledTint = 100.0;
};
