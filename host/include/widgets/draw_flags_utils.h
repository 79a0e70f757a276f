#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's scroll and draw flags utility (IScrollDrawFlagsUtils, on the
// utilities boss): one object per session, its two flags words settable so
// that tests (and a host configuration) can choose the paths views take.
#include <functional>

#include "widgets/panorama.h"

// Scroll flags (GetScrollFlags).
constexpr uint32 kScrollFlagBlitScreen = 0x2;            // blit the screen, report the exposed area
constexpr uint32 kScrollFlagScrollOffscreen = 0x4;       // scroll the offscreen
constexpr uint32 kScrollFlagScrollOffscreenPending = 0x10;  // scroll it even while areas are pending
// Layout draw flags (GetLayoutDrawFlags).
constexpr uint32 kLayoutDrawFlagCachedPath = 0x1;        // the cached draw path is allowed
constexpr uint32 kLayoutDrawFlagMultiThreaded = 0x2;     // draw in bands on worker threads
constexpr uint32 kLayoutDrawFlagGPUPreview = 0x8;        // GPU preview

// The stand-in blits its headless surface and scrolls the
// offscreen; while areas wait to be drawn it takes the cautious path and
// draws the whole view again rather than moving the offscreen.
constexpr uint32 kDefaultScrollFlags = kScrollFlagBlitScreen | kScrollFlagScrollOffscreen;
// The cached path is allowed; drawing stays on the main thread
// (one order of drawing, as tests compare pictures) and there is no GPU.
constexpr uint32 kDefaultLayoutDrawFlags = kLayoutDrawFlagCachedPath;

class CScrollDrawFlagsUtils : public CZQUnknown<IScrollDrawFlagsUtils>, public qvh::HostAllocated {
public:
    explicit CScrollDrawFlagsUtils(IZQUnknown* boss);
    ~CScrollDrawFlagsUtils() override;

    uint32 GetScrollFlags() const override;
    uint32 GetLayoutDrawFlags() const override { return fLayoutDrawFlags; }

    // Any bits are kept and answered as given, known or not.
    void SetScrollFlags(uint32 flags) { fScrollFlags = flags; }
    void SetLayoutDrawFlags(uint32 flags) { fLayoutDrawFlags = flags; }
    // Called (when set) each time the scroll flags are read, before they are
    // answered: lets a test see the state its caller is in at that moment.
    void SetScrollFlagsReadHook(std::function<void()> hook) { fScrollFlagsReadHook = std::move(hook); }

private:
    uint32 fScrollFlags = kDefaultScrollFlags;
    uint32 fLayoutDrawFlags = kDefaultLayoutDrawFlags;
    std::function<void()> fScrollFlagsReadHook;
};

// The host's implementation on the utilities boss (host-chosen number).
constexpr ImplementationID kScrollDrawFlagsUtilsImpl{0xF09001};

QVHOST_PUBLIC_END
