#pragma once
// The offscreen of one layout view (on the layout widget's boss): one bitmap
// at the view's size and effective scale factor, fitted again on every
// request, dropped when its bitmap fails or when memory is purged while
// nobody uses it.
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "runtime/alloc.h"

class QLLayoutOffscreenViewPortCache : public CZQUnknown<IQLOffscreenViewPortCache>, public qvh::HostAllocated {
public:
    // Registers with the session's purge notification (310).
    explicit QLLayoutOffscreenViewPortCache(IZQUnknown* boss);
    // Releases the offscreen; unregisters while the session runs.
    ~QLLayoutOffscreenViewPortCache() override;
    QLLayoutOffscreenViewPortCache(const QLLayoutOffscreenViewPortCache&) = delete;
    QLLayoutOffscreenViewPortCache& operator=(const QLLayoutOffscreenViewPortCache&) = delete;

    IOffscreen* GetOffscreen(IControlView* view) override;
    IOffscreen* GetOffscreenOfViewOf(const IGraphicsContext* context) override;
    // The session's cache's operations of the same names (nil without one).
    IOffscreen* ForwardToSessionA(IControlView* view) override;
    IOffscreen* ForwardToSessionB(IControlView* view) override;
    void SetContentToken(uint64_t token) override;
    uint64_t GetContentToken() const override { return fContentToken; }
    uint32 GetGeneration() const override { return fGeneration; }
    // Code 5: drops the offscreen unless it is in use or must be kept.
    void HandleSessionNotification(int32 code) override;

    // While non-zero, GetOffscreen is refitting the existing offscreen.
    uint32 GetInUseCount() const { return fInUse; }

private:
    static void PurgeProc(int32_t level, void* data);
    // A new offscreen boss on a new platform offscreen; nil when the
    // platform offscreen fails.
    IOffscreen* CreateOffscreen(const RECT& bounds, ZQReal scale, bool16 layoutView) const;
    IOffscreen* Current() const;
    void Drop();

    IOffscreen* fOffscreen = nullptr;  // one reference
    uint64_t fContentToken = 0;
    uint32 fGeneration = 0;
    uint32 fInUse = 0;
};
