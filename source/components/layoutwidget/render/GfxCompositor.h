#pragma once
// The renderer's client of the compositor of its OpenGL surface: the
// compositor with its procedure table, the passes opened on it and the ZEB
// compositions with their layer port.
//
// Passes nest by count, and only the outermost one talks to the compositor;
// ZEB compositions likewise. Error objects that a procedure answers go to
// ThrowTYVError; when the host's handler throws, the scopes below still
// close what they opened, so the counts stay balanced for the next paint.
// Main thread only.
#include <cstdint>

#include "private/imaging/TYVClientClasses.h"
#include "private/imaging/TYVProcTables.h"
#include "private/imaging/TYVRef.h"

class GfxCompositor {
public:
    // Compositing modes.
    static constexpr int32_t kModeView = 12;        // view paints, scrolls and dirty areas
    static constexpr int32_t kModeFeedback = 4;     // selection feedback
    // The flags StartCompositing answers.
    static constexpr uint32_t kAccepted = 1;
    static constexpr uint32_t kNeedsFullWindow = 2;

    GfxCompositor() = default;
    GfxCompositor(const GfxCompositor&) = delete;
    GfxCompositor& operator=(const GfxCompositor&) = delete;

    // Holds `compositor` (nil when its table cannot be bound); reported when
    // a pass is open.
    void Set(TYV_NT_MT::TYVRef compositor);
    TYVObjectPtr Get() const { return fCompositor.Get(); }
    explicit operator bool() const { return static_cast<bool>(fCompositor); }
    int32_t CompositionCount() const { return fCompositionCount; }
    int32_t ZEBCompositionCount() const { return fZEBCompositionCount; }

    // Opens a pass: false without a compositor or when the compositor
    // declines (that pass is ended at once); true when one is open, also one
    // that was open before (then `needsFullWindow` is left as it was).
    uint8_t StartCompositing(int32_t mode, TYVObjectPtr changedArea, uint8_t* needsFullWindow,
                             const int32_t* scrollOffset);
    // Opens an outermost pass and answers the compositor's flags (0 when
    // declined, the pass ended again; 0 without a compositor).
    uint32_t OpenPass(int32_t mode, TYVObjectPtr changedArea, const int32_t* scrollOffset);
    // Ends a pass: one taken off the count; at 0 the compositor's
    // EndCompositing with `changedArea` (nil allowed).
    void EndPass(TYVObjectPtr changedArea);
    // Ends a pass, with the compositor's own changed area when asked.
    void EndPassWithChangedArea(bool withChangedArea);

    // The ZEB composition: the layer port (a copy; nil when none).
    TYV_NT_MT::ZEBGraphixPortRef StartZEBCompositing(int32_t options);
    void EndZEBCompositing(int32_t value);
    const TYV_NT_MT::ZEBGraphixPortRef& LayerPort() const { return fLayerPort; }

    // The compositor's procedures (nothing without a compositor).
    bool GetBounds(int32_t bounds[4]) const;
    TYV_NT_MT::TYVRef GetChangedArea() const;
    bool HasError() const;
    void* GetContext() const;
    void ResizeWindow() const;
    void CacheCompositorImage() const;
    void XORBlendMode(TYVObjectPtr path, int32_t mode) const;
    TYV_NT_MT::ZEBGraphixPortRef GetLayerPort(TYVObjectPtr colorSpace) const;
    void CompositeLayerPort(const TYV_NT_MT::ZEBGraphixPortRef& port) const;

private:
    TYV_NT_MT::TYVRef fCompositor;
    const TYV_NT_MT::ZEBCompositorProcs* fProcs = nullptr;
    int32_t fCompositionCount = 0;
    int32_t fZEBCompositionCount = 0;
    TYV_NT_MT::ZEBGraphixPortRef fLayerPort;
};

// Ends the pass it was given on every way out (with `changedArea`, which
// the caller may replace before the end).
class GfxPassScope {
public:
    GfxPassScope(GfxCompositor& compositor, TYV_NT_MT::TYVRef changedArea)
        : fCompositor(compositor), fChangedArea(std::move(changedArea)) {}
    ~GfxPassScope();
    GfxPassScope(const GfxPassScope&) = delete;
    GfxPassScope& operator=(const GfxPassScope&) = delete;
    void SetChangedArea(TYV_NT_MT::TYVRef area) { fChangedArea = std::move(area); }
    // Ends the pass now (the destructor then does nothing).
    void End();

private:
    GfxCompositor& fCompositor;
    TYV_NT_MT::TYVRef fChangedArea;
    bool fEnded = false;
};

// A ZEB composition for the scope: the layer port while it lasts.
class GfxZEBScope {
public:
    explicit GfxZEBScope(GfxCompositor& compositor) : fCompositor(compositor), fPort(compositor.StartZEBCompositing(0)) {}
    ~GfxZEBScope();
    GfxZEBScope(const GfxZEBScope&) = delete;
    GfxZEBScope& operator=(const GfxZEBScope&) = delete;
    const TYV_NT_MT::ZEBGraphixPortRef& Port() const { return fPort; }

private:
    GfxCompositor& fCompositor;
    TYV_NT_MT::ZEBGraphixPortRef fPort;
};

// Changed areas of the imaging library.
namespace gfx_area {
// A new empty changed area (nil when the library has none).
TYV_NT_MT::TYVRef New();
void AddRect(const TYV_NT_MT::TYVRef& area, const int32_t rect[4]);
int32_t Count(const TYV_NT_MT::TYVRef& area);
bool RectAt(const TYV_NT_MT::TYVRef& area, int32_t index, int32_t rect[4]);
} // namespace gfx_area
