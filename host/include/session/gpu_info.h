#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The session's GPU information (IID_IZEBGPUINFO on the session, added by
// the layout plug-in): whether a layout view may draw with the GPU, judged
// from the GPU sniffer's report, and what the report says about the
// graphics cards, for the plug-in and for the host's other components.
// Main thread.
#include <string>

#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"

constexpr ZQIID IID_IZEBGPUINFO{118887};

class IZEBGPUInfo : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IZEBGPUINFO;

    // Starts reading the report in the background (once, in the feature sets
    // that use the GPU).
    virtual void StartReading() = 0;
    // Whether the GPU may be used: only once the reading has started, never
    // while the host's cookie 20 is present, and only for a report judged
    // usable. Waits for a pending reading first.
    virtual bool16 IsGPUUsable() = 0;
    // Sends the report's usage event (group "GPU") when logging is on.
    virtual void LogGPUUsage() = 0;

    // The card texts answer from the records as they stand: they neither
    // wait for a pending reading nor read the report. A negative index is
    // outside the card list.
    virtual std::string GetOpenGLVendor(int32 index) = 0;
    virtual std::string GetCardName(int32 index) = 0;
    virtual ZQString GetDriverVersion(int32 index) = 0;
    virtual ZQString GetVideoMemoryText(int32 index) = 0;
    virtual int32 GetCardCount() = 0;
    virtual int32 GetVersion() = 0;
    virtual int32 GetCurrentCardIndex() = 0;
};
QVHOST_PUBLIC_END
