#pragma once
// The GPU utilities (IGPUUtils on the utilities boss): the GPU menu entries,
// the OpenGL probe and the vendor classification. Stateless; main thread.
#include <optional>
#include <string>

#include "public/interfaces/IGPUUtils.h"
#include "gl/gl_context.h"
#include "runtime/alloc.h"

class CGPUUtils : public CZQUnknown<IGPUUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void UpdateGPUPreviewMenu(bool16 add) override;
    void UpdateGPUPerformanceMenu(bool16 add) override;
    int32 ProbeOpenGL() override;
    int32 MatchVendorName(std::string& name) override;
};

// The context the probe asks for: OpenGL 4.6, core profile.
inline constexpr qvh::gl::ContextRequest kGPUProbeRequest{4, 6, qvh::gl::Profile::kCore};
// The probe with the context it asks for given: the driver's vendor text,
// or nullopt when the driver cannot give that context. Every context it
// made is gone when it answers.
std::optional<std::string> ProbeOpenGLVendor(const qvh::gl::ContextRequest& request = kGPUProbeRequest);
// The vendor code of a vendor text, which is upper-cased in place.
int32 MatchGPUVendorName(std::string& name);
