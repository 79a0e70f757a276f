#pragma once
// The layout's start-up and shutdown service: at start-up it attaches the
// session's reference-point observer, takes the GPU preview item out of the
// View menu when the GPU cannot be used, and places one action of the text
// menus; at shutdown it detaches the observer and stops the draw threads.
#include "om/startup.h"
#include "runtime/alloc.h"

class LayoutStartupService : public CZQUnknown<IStartupShutdownService>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Startup() override;
    void Shutdown() override;
};

// Starts reading the GPU sniffer's report in the background, as early in
// the start-up as it can run (before the layout's service judges the GPU).
class QVGPUSnifferStartupService : public CZQUnknown<IStartupShutdownService>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Startup() override;
    void Shutdown() override {}
};
