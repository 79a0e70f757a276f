#pragma once
// The GPU utilities (IID_IGPUUTILS on the utilities boss): the two GPU menu
// entries, the OpenGL probe and the classification of a vendor name.
#include <string>

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

// Vendor codes of the probe and of MatchVendorName.
constexpr int32 kGPUVendorAMD = 0;      // AMD or ATI
constexpr int32 kGPUVendorNVIDIA = 1;
constexpr int32 kGPUVendorIntel = 2;
constexpr int32 kGPUVendorUnknown = 4;  // not recognised, or the probe failed

class IGPUUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGPUUTILS;
    // Adds (1) or removes (any other value) the GPU preview item of the View
    // menu with its action and shortcut; nothing when already so.
    virtual void UpdateGPUPreviewMenu(bool16 add) = 0;
    // The same for the GPU performance item of the preferences menu.
    virtual void UpdateGPUPerformanceMenu(bool16 add) = 0;
    // Makes an OpenGL 4.6 core context for a moment and classifies its
    // vendor; kGPUVendorUnknown when the driver cannot give one.
    virtual int32 ProbeOpenGL() = 0;
    // Upper-cases `name` in place and classifies it.
    virtual int32 MatchVendorName(std::string& name) = 0;
};
