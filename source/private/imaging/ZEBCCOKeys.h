#pragma once
// The colour-conversion option keys, interned as string atoms for as long as
// the imaging glue is loaded. The plug-in itself never reads them; holding
// them keeps the atoms the graphics manager expects its clients to share.
#include <array>
#include <cstddef>

#include "private/imaging/TYVRef.h"
#include "private/imaging/TYVTerminate.h"

namespace TYV_NT_MT {

class ZEB_CCO_keys : public LazyTerminate {
public:
    static constexpr std::size_t kKeyCount = 28;
    static constexpr std::array<const char*, kKeyCount> kKeyTexts = {
        "ZEBCCODefaultGrayProfile",
        "ZEBCCODefaultLabProfile",
        "ZEBCCODefaultRGBProfile",
        "ZEBCCODefaultCMYKProfile",
        "ZEBCCOPromoteDeviceGrayToSeparationBlack",
        "ZEBCCOPromoteDeviceNUndefinedColorants",
        "ZEBCCOPromoteDeviceNUndefinedProcess",
        "ZEBCCOPromoteSpotOnlyToNChannel",
        "ZEBCCOPromoteNoneToSynthesizedSpot",
        "ZEBCCOUseNewellBlending",
        "ZEBCCOProfilePolicy",
        "ZEBCCODICProfilePolicy",
        "ZEBCCODisableSameCsColorConv",
        "ZEBCCOFastColorTransform",
        "ZEBCCOOPPMixingRenderIntent",
        "ZEBCCOOPPMixingBPC",
        "ZEBCCOPreserveBlack",
        "ZEBCCOInkList",
        "ZEBCCOPreservePrimariesK",
        "ZEBCCOPreservePrimariesCMYK",
        "ZEBCCOMapGrayToK",
        "ZEBCCOMelgoSpotPrintingSpecializations",
        "ZEBCCOBlendingGrayProfile",
        "ZEBCCOBlendingRGBProfile",
        "ZEBCCOBlendingCMYKProfile",
        "ZEBCCOXClrGrayProfile",
        "ZEBCCOXClrRGBProfile",
        "ZEBCCOXClrCMYKProfile",
    };

    // All keys empty; pushed at the head of the terminate list.
    ZEB_CCO_keys() = default;
    // Releases every key, the last first, and unlinks the node.
    ~ZEB_CCO_keys() override;

    // Interns every key, each holding exactly one count of its atom.
    bool Initialize() override;
    // Empties every key in order, giving back the count it held.
    void Terminate() override;
    // Empties every key without giving anything back.
    void Forget() override;

    const TYVStringAtomRef& Key(std::size_t index) const { return fKeys[index]; }

private:
    std::array<TYVStringAtomRef, kKeyCount> fKeys;
};

// The glue's keys node.
ZEB_CCO_keys& ZEBCCOKeys();

} // namespace TYV_NT_MT
