// The GPU sniffer starts while the library loads, so that its report is
// ready, or nearly, by the time the host's start-up services read it.
#include "gpu/GPUInfo.h"
#include "public/libs/publiclib/plugins/StaticInitOrder.h"

namespace {

struct GPUSnifferAtLoad {
    GPUSnifferAtLoad() { StartGPUSnifferAtLoad(); }
};
__attribute__((init_priority(kInitPriorityGPUSniffer))) GPUSnifferAtLoad gGPUSnifferAtLoad;

} // namespace
