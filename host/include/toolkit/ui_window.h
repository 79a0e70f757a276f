#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// A top-level window of the toolkit, headless: a cairo image surface of the
// window's size times its scale factor, the root node holding the content
// widget's node, and the invalid area painted through the node tree in the
// event loop's paint phase. When the host has an X11 display
// (HostConfig::x11Display) each window is also shown in an X11 window, which
// copies the surface after each paint and brings its input back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/inkloom.h"
#include "toolkit/ui_node.h"
#include "win/regions.h"

class IControlView;
class IEvent;
namespace qvh {
class EventLoop;
}

namespace qelui::ui {

class UI_Window {
public:
    // The view scale factors a window can have.
    static bool IsSupportedScaleFactor(float factor);
    // The scale factor new windows start with (1.0 unless set).
    static float GetDefaultScaleFactor();
    // Refuses (false) an unsupported factor.
    static bool SetDefaultScaleFactor(float factor);
    // The most device pixels a window's surface holds (8192 x 8192, 256 MB):
    // a window asked to be larger is made smaller, keeping its shape.
    static constexpr int64_t kMaxDevicePixels = int64_t{8192} * 8192;
    // The device pixels of a window of `width` x `height` window units at
    // the scale `factor`.
    static int64_t DevicePixels(int32_t width, int32_t height, float factor);

    // A window of `width` x `height` window units; sizes below 1 become 1.
    // Registers a paint hook with the current event loop, when there is one.
    UI_Window(int32_t width, int32_t height);
    ~UI_Window();
    UI_Window(const UI_Window&) = delete;
    UI_Window& operator=(const UI_Window&) = delete;

    // Every window, in creation order.
    static std::vector<UI_Window*> AllWindows();
    // The window whose content holds `view` (the view itself or one of its
    // widget ancestors is the content); nil when none.
    static UI_Window* FindForView(const IControlView* view);
    // The window whose DispatchEvent runs now (the innermost one); nil
    // outside a dispatch. The drag-and-drop controller finds the window a
    // drag's event came into by it.
    static UI_Window* GetDispatchingWindow();

    int32_t GetWidth() const { return fWidth; }
    int32_t GetHeight() const { return fHeight; }
    // New surface and a whole-window invalidation; the content view gets
    // the new size (SetFrame).
    void SetSize(int32_t width, int32_t height);
    float GetScaleFactor() const { return fScale; }
    // Refuses (false) an unsupported factor; otherwise a new surface and a
    // whole-window invalidation.
    bool SetScaleFactor(float factor);

    // The content: the top widget of the window, placed at (0, 0) with the
    // window's size. Holds a reference; nil removes it. Its node (when the
    // widget has one) becomes the root node's child.
    void SetContentView(IControlView* view);
    IControlView* GetContentView() const { return fContent; }
    UI_Node* GetRootNode() const { return fRoot; }
    // Makes the node tree follow the widget tree again: every widget that
    // has a node gets its children's nodes, in widget order, with their
    // frames. The paint does this first.
    void SynchronizeNodes();

    // The image surface (ARGB32, device pixels); replaced by SetSize and
    // SetScaleFactor.
    cairo_surface_t* GetSurface() const { return fSurface; }
    int32_t GetPixelWidth() const;
    int32_t GetPixelHeight() const;
    // 0xAARRGGBB of a device pixel (0 outside).
    uint32_t GetPixel(int32_t x, int32_t y) const;

    // Adds to the invalid area (window units; nil: the whole window).
    void Invalidate(const RECT* windowRect);
    void InvalidateRegion(HRGN windowRegion);
    bool HasInvalidArea() const;
    // A copy of the invalid area (window units), for the caller to delete.
    HRGN CopyInvalidRegion() const;
    // Scrolls what `area` (window units) shows by (dx, dy) window units
    // (positive: right and down), as a screen blit: the device pixels wholly
    // inside the area move by the distance, and what they no longer fill
    // becomes invalid: the part the move uncovers, the area's edge pixels it
    // shares with its neighbours, and the invalid parts of the area moved
    // along with the pixels. A distance that is not a whole number of device
    // pixels, or one that leaves nothing of the area in place, invalidates
    // the whole area instead. With `owner` (the widget that shows the area),
    // what other nodes draw over the owner's own drawing (its child nodes,
    // the nodes drawn after it) does not scroll: those parts and the places
    // their pixels were moved to become invalid too. Answers whether pixels
    // moved.
    bool ScrollArea(const RECT& area, int32_t dx, int32_t dy, IControlView* owner = nullptr);
    // Paints the invalid area now through the node tree and clears it;
    // answers whether there was anything to paint.
    bool Paint();
    int32_t GetPaintCount() const { return fPaintCount; }
    // For benchmarks: every paint takes `factor` times as long as it does
    // (the window waits out the rest after painting); 1 as painted.
    void SetPaintSlowdown(int32_t factor) { fPaintSlowdown = factor < 1 ? 1 : factor; }
    // Draws straight onto the window's pixels, outside the paint, as a blit
    // from an offscreen onto the screen does: `painter` draws through a
    // drawer whose user space is window units and whose clip is the device
    // pixels `area` touches. Nothing becomes invalid or valid; the shown
    // overlays are taken off first and put back over the new pixels, and
    // the X11 window gets the changed part. Answers whether anything was
    // drawn (false for an area outside the window).
    bool DrawDirectly(const RECT& area, const std::function<void(inkloom::Inkloom* drawer)>& painter);
    // How many direct drawings there were, and the device pixels they
    // covered, since the window was made.
    int32_t GetDirectDrawCount() const { return fDirectDrawCount; }
    int64_t GetDirectDrawnPixels() const { return fDirectDrawnPixels; }
    // The background the paint clears to first (0xRRGGBB).
    void SetBackgroundColor(uint32_t rgb) { fBackground = rgb; }

    // Pointer events go to the handlers of the widgets on the way from the
    // topmost node under the event's point that receives events up to the
    // window's content, until one handles the event. A press (any button
    // down, double and triple clicks too) goes that way downwards: a panel's
    // handler sees it before its children's, and one that declines passes
    // it on. Every other pointer event goes upwards: the widget under the
    // point first, then its ancestors in turn. Key events go to the
    // key-focus holder's handler. Answers whether one handled it.
    bool DispatchEvent(IEvent* event);

    // The overlay layer: what is drawn over the content for a while (the
    // sprites of trackers). Each overlay has window bounds and a painter,
    // which draws through a drawer whose user space is window units and
    // whose clip is the bounds. While an overlay is shown the window keeps
    // the pixels under it, so erasing it puts the content back exactly,
    // pixel for pixel. A paint or a scroll of the window takes the shown
    // overlays off first and puts them back over the new content after, so
    // an overlay never leaves a trace and always lies on what the content
    // shows now. Overlays stack in the order they were added.
    using OverlayPainter = std::function<void(inkloom::Inkloom* drawer)>;
    // A new overlay, not shown; never 0.
    uint64_t AddOverlay();
    // Shows the overlay (again) with these bounds and this painter; an
    // overlay already shown is erased first. Unknown IDs are ignored.
    void ShowOverlay(uint64_t id, const RECT& windowBounds, OverlayPainter painter);
    // Puts back the pixels the overlay covered; it stays known.
    void EraseOverlay(uint64_t id);
    // Erases and forgets it.
    void RemoveOverlay(uint64_t id);
    bool IsOverlayShown(uint64_t id) const;
    // Its bounds as last shown (window units); empty when not shown.
    RECT GetOverlayBounds(uint64_t id) const;

private:
    void MakeSurface();
    // Makes the window smaller, keeping its shape, until it fits kMaxDevicePixels.
    void FitDevicePixels();
    void PaintRegion(HRGN region);
    struct Overlay;
    Overlay* FindOverlay(uint64_t id);
    void ForgetOverlayPixels();
    void DeleteOverlays();
    // Puts the pixels under every shown overlay back (the newest first) /
    // saves them again and draws the overlays (the oldest first).
    void TakeOffOverlays();
    void PutBackOverlays();
    std::vector<Overlay*> fOverlays;  // owned
    uint64_t fNextOverlay = 1;
    bool fOverlaysOff = false;

    int32_t fWidth;
    int32_t fHeight;
    float fScale;
    uint32_t fBackground = 0xFFFFFF;
    cairo_surface_t* fSurface = nullptr;
    UI_Node* fRoot = nullptr;          // owned (one reference)
    IControlView* fContent = nullptr;  // one reference
    HRGN fInvalid = nullptr;
    qvh::EventLoop* fLoop = nullptr;
    uint64_t fPaintHook = 0;
    int32_t fPaintCount = 0;
    int32_t fPaintSlowdown = 1;
    int32_t fDirectDrawCount = 0;
    int64_t fDirectDrawnPixels = 0;
    bool fPainting = false;
};

// Writes the window's surface as a PNG file; false (and `error`: the
// system's reason, without the path) when it cannot be written, and nothing
// half-written is left.
bool Screenshot(const UI_Window& window, const std::string& path, std::string* error = nullptr);

} // namespace qelui::ui
QVHOST_PUBLIC_END
