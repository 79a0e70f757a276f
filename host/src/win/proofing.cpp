// The proofing setup of document windows: always off; brackets counted.
#include "win/proofing.h"

#include "../om/host_implementation.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"

namespace qvh::win {
namespace {

class HostProofing final : public CZQUnknown<IProofing>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void BeginProofing(IRasterPort*) override { ++fOpen; }
    void BeginProofingStep2() override { ++fOpenStep2; }
    void EndProofing(IRasterPort*) override { Close(fOpen, "IProofing::EndProofing without BeginProofing"); }
    void EndProofingStep2() override {
        Close(fOpenStep2, "IProofing::EndProofingStep2 without BeginProofingStep2");
    }
    bool16 IsProofingOn() const override { return 0; }
    void PreparingPort(IRasterPort*) override {}
    // The window's own rendering settings (the raster ports' defaults).
    IRenderingSettings* QueryRenderingSettings() override {
        return static_cast<IRenderingSettings*>(fBoss ? fBoss->QueryInterface(IID_IRENDERINGSETTINGS) : nullptr);
    }
    int32 GetOpenBrackets() const override { return fOpen + fOpenStep2; }

private:
    static void Close(int32& open, const char* message) {
        if (open <= 0) {
            QV_ASSERT_FAIL("%s", message);
            return;
        }
        --open;
    }
    int32 fOpen = 0;
    int32 fOpenStep2 = 0;
};

} // namespace

void RegisterProofing() { qvh::detail::RegisterHostImplementation<HostProofing>(kHostProofingImpl); }

} // namespace qvh::win
