#pragma once
// The session's GPU information (IZEBGPUInfo): owns the report reader,
// starts its reading at start-up, judges the report and answers the card
// texts. Main thread only.
#include "gpu/GPUInfo.h"
#include "session/gpu_info.h"
#include "runtime/alloc.h"

class ZEBGPUInfo : public CZQUnknown<IZEBGPUInfo>, public qvh::HostAllocated {
public:
    explicit ZEBGPUInfo(IZQUnknown* boss);

    void StartReading() override;
    bool16 IsGPUUsable() override;
    void LogGPUUsage() override;
    std::string GetOpenGLVendor(int32 index) override;
    std::string GetCardName(int32 index) override;
    ZQString GetDriverVersion(int32 index) override;
    ZQString GetVideoMemoryText(int32 index) override;
    int32 GetCardCount() override;
    int32 GetVersion() override { return 3; }
    int32 GetCurrentCardIndex() override;

    GPUInfo& GetReader() { return fReader; }
    bool IsStarted() const { return fStarted; }
    // Arms the process's one re-judgement of a report whose monitor was not
    // supported (armed at load).
    static void ArmRejudgeOnce();

private:
    bool fStarted = false;
    GPUInfo fReader;
};

// The feature sets that use the GPU: the high byte of the locale's first
// field is 0x01 or 0xFF.
bool IsGPULocale();
// The usage text of a status ("GPUOK", ...; "" for 4 and unknown values).
const char* GPUStatusText(int32 status);
