#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Offscreens: pixels a view draws into before they go to the screen.
//
// - QLPlatformOffscreen: the platform's offscreen bitmap, a reference-counted
//   ARGB32 cairo image surface covering a rectangle of window coordinates
//   (view units) at a scale factor (device pixels per view unit).
// - QLPlatformBitmap: what an offscreen hands out to copy its pixels (into
//   another bitmap, onto a drawer). A platform offscreen is its own bitmap.
// - The offscreen boss (class kOffscreenBoss, IOffscreen IID_IOFFSCREEN): holds one platform
//   offscreen, refits it to a view's bounds and scale, and carries the raster
//   port that draws into it.
// - IQLOffscreenViewPortCache: one offscreen per view (the plug-in's,
//   on its view bosses) and the session's shared one (the host's, on the
//   session).
//
//   InterfacePtr<IQLOffscreenViewPortCache> cache(viewBoss, IID_IQLOFFSCREENVIEWPORTCACHE);
//   InterfacePtr<IOffscreen> offscreen(cache->GetOffscreen(view));
//   InterfacePtr<IViewPort> port(offscreen ? offscreen->QueryViewPort() : nullptr);
//   QLOffscreenGraphicsContext context(port.get(), view->GetContentToWindowMatrix(), view, region);
//   ... draw ...
//   QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
//   if (bitmap && !bitmap->IsUnusable())
//       bitmap->CopyToDrawer(drawer, rs, rd, windowToDrawing, region, 5, "Caller::Name", 0);
//   if (bitmap) bitmap->Release();
//
// Coordinates: an offscreen covers its bounds, a RECT in view units (window
// coordinates); its left-top is its origin. A view unit is `scale` device
// pixels, so the pixels are ceil(width * scale) x ceil(height * scale) and
// the view point (x, y) lies at device pixel ((x - left) * scale,
// (y - top) * scale).
//
// Pixels: CAIRO_FORMAT_ARGB32, premultiplied, 32-bit words in native byte
// order, the one pixel format of the host; a new bitmap is transparent
// black (all zeros).
//
// Threads: everything here is for the main thread, except that the pixels
// an offscreen's bitmap info points at may be written by other threads
// (disjoint rows) while the main thread waits for them. Reference counts are
// atomic.
#include <atomic>
#include <string>
#include <vector>

#include "gfx/view_port.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/regions.h"
#include "win/windows.h"

class IControlView;
class IGraphicsContext;
namespace inkloom {
class Inkloom;
}

constexpr ClassID kOffscreenBoss{5640};
constexpr ZQIID IID_IOFFSCREEN{5674};
constexpr ZQIID IID_IQLOFFSCREENVIEWPORTCACHE{5675};
// 31774: on the offscreen boss the "keep" query (IOffscreenKeep); on raster
// port bosses the port's rendering settings (IRenderingSettings,
// gfx/color_management.h). The number means one or the other by the boss.
constexpr ZQIID IID_IOFFSCREENKEEP{31774};

// Host-chosen (offscreens: 0xF09600-0xF096FF).
constexpr ImplementationID kOffscreenImpl{0xF09601};
constexpr ImplementationID kOffscreenRasterPortImpl{0xF09602};
constexpr ImplementationID kOffscreenKeepImpl{0xF09603};
constexpr ImplementationID kSessionOffscreenViewPortCacheImpl{0xF09604};

// The pixel formats a bitmap reports (GetPlatformBitmapInfo).
enum : int32 {
    kPixelFormatNone = 0,
    // CAIRO_FORMAT_ARGB32, premultiplied.
    kPixelFormatARGB32Premultiplied = 1,
};

// OffscreenError() values.
enum : int32 {
    kOffscreenNoError = 0,
    // Bounds with a negative width or height, or a scale that is not finite
    // and above 0.
    kOffscreenErrorBadArguments = 1,
    // The pixels could not be had (too large for the platform: above 32767
    // device pixels on a side, or the allocation failed).
    kOffscreenErrorAllocation = 2,
};

// What an offscreen's pixels are.
struct PlatformBitmapInfo {
    void* baseAddress = nullptr;  // the first pixel of the first row; nil without pixels
    int32 rowBytes = 0;           // bytes from one row to the next
    // The pixels in device pixels: the bounds scaled by the scale factor
    // (left = round(bounds.left * scale), top likewise; width and height the
    // pixel counts). Rows are counted from `top`: row y starts at
    // baseAddress + (y - top) * rowBytes.
    RECT bounds{};
    int32 pixelFormat = kPixelFormatNone;
};

// Copy modes callers pass (every mode is a source copy; see Copy below).
enum : int32 {
    kOffscreenCopyBackgroundToForeground = 3,
    kOffscreenCopyForegroundToScreen = 4,
    kOffscreenCopyBackgroundToScreenFront = 5,
    kOffscreenCopyBackgroundToScreenOther = 6,
    kOffscreenCopyScroll = 13,
};

// The copying side of an offscreen, reference counted; handed out with a
// reference for the caller (IOffscreen::QueryPlatformBitmap).
//
// Both copies take (destination, source RECT, destination RECT, matrix,
// clip, mode, caller name, 0). For every mode: a source copy
// (the destination's pixels are replaced, alpha included) of the source
// rectangle (source view units), placed by `matrix` (source view units to
// the destination's coordinates) and then moved so that the mapped source
// rectangle's pixel box (its bounding box rounded outward) starts at the
// destination rectangle's left-top; drawn only inside the destination
// rectangle and, when `clip` is not nil, inside the clip region (source view
// units, placed like the pixels). An identity matrix with rectangles of
// different places (scrolling) thus moves pixels by the difference. The
// source and the destination may be the same bitmap. The mode and the
// caller name are recorded (qvh::gfx::test::OffscreenCopies) and change
// nothing else. Nothing is drawn, and the call is reported, when the
// destination is nil, either bitmap is unusable, the matrix cannot be
// inverted or holds a non-finite number; an empty source or destination
// rectangle draws nothing (not reported).
class QLPlatformBitmap {
public:
    virtual void AddRef() const = 0;
    virtual void Release() const = 0;

    // The bounds in view units (window coordinates), origin included.
    virtual RECT GetBounds() const = 0;
    // Non-zero when the bitmap cannot be drawn or copied: it has no pixels
    // (an allocation error, empty bounds).
    virtual int32 IsUnusable() const = 0;
    // The pixels (see PlatformBitmapInfo); all zero when there are none.
    virtual PlatformBitmapInfo GetPlatformBitmapInfo() const = 0;

    // Into another bitmap: `matrix` maps this bitmap's view units to the
    // destination's.
    virtual void CopyToBitmap(QLPlatformBitmap* destination, const RECT& sourceRect, const RECT& destinationRect,
                              const ZQMatrix& matrix, HRGN clip, int32 mode, const char* caller,
                              int32 reserved) const = 0;
    // Onto a drawer during its paint: `matrix` maps this bitmap's view units
    // to the drawer's current user space; the drawer's clip applies too and
    // its state is left as it was.
    virtual void CopyToDrawer(inkloom::Inkloom* destination, const RECT& sourceRect, const RECT& destinationRect,
                              const ZQMatrix& matrix, HRGN clip, int32 mode, const char* caller,
                              int32 reserved) const = 0;

protected:
    virtual ~QLPlatformBitmap() = default;
};

// The platform offscreen bitmap. Made with one reference (the maker's); the
// last Release deletes it.
class QLPlatformOffscreen final : public QLPlatformBitmap {
public:
    // `bounds` in view units, `scale` device pixels per view unit. Host
    // choice: `layoutView` (true for the offscreens of layout views) and
    // `reserved` are kept and change nothing. An error (OffscreenError) leaves
    // the offscreen without pixels.
    QLPlatformOffscreen(const RECT& bounds, ZQReal scale, bool16 layoutView, int32 reserved);
    QLPlatformOffscreen(const QLPlatformOffscreen&) = delete;
    QLPlatformOffscreen& operator=(const QLPlatformOffscreen&) = delete;

    void AddRef() const override;
    void Release() const override;
    int32 GetRefCount() const { return fRefCount.load(); }

    // Moves the bounds so that their left-top is (left, top); the pixels
    // stay as they are.
    void SetOrigin(int32 left, int32 top);
    RECT GetBounds() const override { return fBounds; }
    ZQReal GetScale() const { return fScale; }
    bool16 IsLayoutViewOffscreen() const { return fLayoutView; }
    // kOffscreenNoError, or the error of the construction.
    int32 OffscreenError() const { return fError; }
    int32 IsUnusable() const override;
    PlatformBitmapInfo GetPlatformBitmapInfo() const override;
    // The pixels as a cairo image surface (borrowed; nil without pixels).
    cairo_surface_t* GetSurface() const { return fSurface; }
    int32 GetPixelWidth() const { return fPixelWidth; }
    int32 GetPixelHeight() const { return fPixelHeight; }

    void CopyToBitmap(QLPlatformBitmap* destination, const RECT& sourceRect, const RECT& destinationRect,
                      const ZQMatrix& matrix, HRGN clip, int32 mode, const char* caller,
                      int32 reserved) const override;
    void CopyToDrawer(inkloom::Inkloom* destination, const RECT& sourceRect, const RECT& destinationRect,
                      const ZQMatrix& matrix, HRGN clip, int32 mode, const char* caller,
                      int32 reserved) const override;

    // View units of this offscreen to its device pixels.
    ZQMatrix ViewToDevice() const;

private:
    ~QLPlatformOffscreen() override;

    mutable std::atomic<int32> fRefCount{1};
    RECT fBounds{};
    ZQReal fScale = 1.0;
    bool16 fLayoutView = 0;
    int32 fError = kOffscreenNoError;
    int32 fPixelWidth = 0;
    int32 fPixelHeight = 0;
    cairo_surface_t* fSurface = nullptr;  // one reference
};

// IOffscreen on the offscreen boss (class kOffscreenBoss):
//   InterfacePtr<IOffscreen> offscreen(CreateObject2<IOffscreen>(kOffscreenBoss));
//   offscreen->AttachPlatformOffscreen(platform, 0);
//
// The boss also carries IRasterPort, relative to the offscreen (see
// below), and IOffscreenKeep.
class IOffscreen : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IOFFSCREEN;

    // Fits the offscreen to `bounds` and `scale`: when they differ from the
    // current ones (any edge of the bounds, or the scale), the bitmap is made
    // again (new, transparent pixels, a new port) and the answer is true;
    // otherwise nothing changes and the answer is false. A remade bitmap can
    // carry an error (OffscreenError); the answer is still true. Without a
    // platform offscreen one is made. Bad arguments (as the platform
    // offscreen's) are reported and answer false, nothing changed.
    virtual bool16 FitToBounds(const RECT& bounds, ZQReal scale) = 0;
    // Advances each time the bitmap is attached or remade, and only then.
    virtual uint32 GetGeneration() const = 0;
    // Takes a reference on `platform` (nil detaches) and releases the one it
    // had; the boss's port then draws into it. `flags` is kept
    // and changes nothing.
    virtual void AttachPlatformOffscreen(QLPlatformOffscreen* platform, int32 flags) = 0;
    // Borrowed; nil when none.
    virtual QLPlatformOffscreen* GetPlatformOffscreen() const = 0;
    // The same bitmap as QLPlatformBitmap, with a reference for the caller;
    // nil when none.
    virtual QLPlatformBitmap* QueryPlatformBitmap() const = 0;
    // The raster port drawing into the pixels (a port boss of
    // qvh::gfx::CreateRasterPort: IViewPort, IGraphicsPort, IRasterPort),
    // with a reference for the caller; nil without usable pixels. View units
    // of the port are window coordinates: its raster matrix is
    // (boss's IRasterPort matrix) * translation(-left, -top) * scaling(scale).
    // A remade bitmap gets a new port: take the port after fitting.
    virtual IViewPort* QueryViewPort() const = 0;
};

// IRasterPort on the offscreen boss works relative to the offscreen:
// - SetMatrix(m): m places the view units in the offscreen's window
//   coordinates before the origin and scale are applied (identity: view
//   units are window coordinates); GetMatrix answers it.
// - SetScale(s): device pixels per view unit of the port. The pixels stay
//   as they are; a scale other than the bitmap's draws at another size.
// Both are kept across remakes and applied to every port the boss makes.

// IOffscreenKeep on the offscreen boss: whether the offscreen must
// stay when caches are purged. No by default; its owner sets it.
class IOffscreenKeep : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IOFFSCREENKEEP;
    virtual int32 MustKeep() const = 0;
    virtual void SetKeep(int32 keep) = 0;
};

// IQLOffscreenViewPortCache: offscreens of views.
// The plug-in implements it per layout view; the host implements it on the
// session for the one offscreen several views share (the foreground of the
// front view). Session implementation, host choices:
// - GetOffscreen(view) and ForwardToSessionA(view): the shared offscreen,
//   fitted to the view's bounds and effective scale (made on first use; nil
//   for a nil view when there is none yet, and while the application does
//   not allow offscreens, IApplication::AllowsOffscreens, when none exists).
//   A refit that remakes the bitmap resets the content token to 0.
// - GetOffscreenOfViewOf(context): GetOffscreen of the context's view; the
//   current shared offscreen for a nil context or view.
// - ForwardToSessionB(view): the shared offscreen as it stands (not fitted),
//   nil when none.
// - Content token and generation as the per-view caches'.
// - HandleSessionNotification(5) (purge level 5, the session's purge
//   notification calls it) drops the shared offscreen unless it is in use
//   or its IOffscreenKeep says keep.
class IQLOffscreenViewPortCache : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IQLOFFSCREENVIEWPORTCACHE;

    // The offscreen for the view, with a reference for the caller, or nil.
    virtual IOffscreen* GetOffscreen(IControlView* view) = 0;
    // GetOffscreen for the view of `context` (IGraphicsContext::GetView).
    virtual IOffscreen* GetOffscreenOfViewOf(const IGraphicsContext* context) = 0;
    virtual IOffscreen* ForwardToSessionA(IControlView* view) = 0;
    virtual IOffscreen* ForwardToSessionB(IControlView* view) = 0;
    // Tags what the offscreen holds (0: unknown); advances the generation.
    virtual void SetContentToken(uint64_t token) = 0;
    virtual uint64_t GetContentToken() const = 0;
    virtual uint32 GetGeneration() const = 0;
    virtual void HandleSessionNotification(int32 code) = 0;
};

// The notification code on which caches drop offscreens nobody uses (the
// purge level of a request to free memory at once, session/purge_notification.h).
constexpr int32 kOffscreenPurgeCode = 5;

namespace qvh::gfx::test {

// One copy between offscreens and drawers, as a test reads it back.
struct OffscreenCopyRecord {
    int32 mode = 0;
    std::string caller;
    bool toDrawer = false;  // onto a drawer (else into a bitmap)
    bool sameBitmap = false;
    RECT sourceRect{};
    RECT destinationRect{};
    bool drew = false;  // false when refused
};
// The copies since the last ClearOffscreenCopies, oldest first.
std::vector<OffscreenCopyRecord> OffscreenCopies();
void ClearOffscreenCopies();

// While it lives, the next `count` platform offscreens fail to get their
// pixels (kOffscreenErrorAllocation), as on a system out of memory.
class ScopedOffscreenAllocationFailure {
public:
    explicit ScopedOffscreenAllocationFailure(int32 count = 1);
    ~ScopedOffscreenAllocationFailure();
    ScopedOffscreenAllocationFailure(const ScopedOffscreenAllocationFailure&) = delete;
    ScopedOffscreenAllocationFailure& operator=(const ScopedOffscreenAllocationFailure&) = delete;
};

} // namespace qvh::gfx::test
QVHOST_PUBLIC_END
