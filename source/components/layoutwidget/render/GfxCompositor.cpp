/*
 * Forwards drawing passes, ZEB compositions and queries to a compositor through procedures looked
 * up by name in its table. Set stores the compositor and the table together, so holding a
 * compositor implies a bound table, and the methods test only the compositor. Two separate
 * counters let passes and ZEB compositions nest, with the compositor called at the outermost start
 * and end. The scope classes pair each start with its end, and gfx_area wraps the changed areas a
 * pass can be given.
 */
#include "render/GfxCompositor.h"

#include <utility>

#include "private/imaging/TYVCreation.h"
#include "private/imaging/TYVError.h"
#include "imaging/zeb_procs.h"
#include "runtime/assert.h"

using namespace TYV_NT_MT;

namespace {

constexpr const char* kCompositorSource = "source/private/includes/graphics/GfxCompositor";

// A null error object means success, so a procedure's answer can be passed straight in.
void Check(TYVErrorPtr error) {
    if (error) ThrowTYVError(error);
}

template <class Proc>
Proc CompositorProc(const ZEBCompositorProcs* procs, std::size_t index) {
    return procs ? procs->Proc<Proc>(index) : nullptr;
}
// Expands to a use of fProcs, so it works only inside GfxCompositor's members.
#define QV_COMPOSITOR_PROC(Type, name) CompositorProc<Type>(fProcs, ZEBCompositorProcs::IndexOf(name))

} // namespace

void GfxCompositor::Set(TYVRef compositor) {
    if (fCompositionCount != 0) ::qvh::ReportAssertionF(kCompositorSource, 0, "%s", "fCompositionCount == 0");
    // The cached layer port belongs to the previous compositor, so it goes before the new one is
    // stored.
    fLayerPort = {};
    fProcs = compositor ? BindZEBCompositorProcs() : nullptr;
    fCompositor = fProcs ? std::move(compositor) : TYVRef();
    if (!fCompositor) fProcs = nullptr;
}

uint32_t GfxCompositor::OpenPass(int32_t mode, TYVObjectPtr changedArea, const int32_t* scrollOffset) {
    if (!fCompositor) return 0;
    // Counted before the call, so a StartCompositing made while the compositor is still starting
    // would nest instead of opening a second pass.
    ++fCompositionCount;
    // Starting at 0 makes a call that leaves the flags alone count as declined.
    uint32_t flags = 0;
    try {
        Check(QV_COMPOSITOR_PROC(ZEBCompositorStartCompositingProc, "StartCompositing")(fCompositor.Get(), mode,
                                                                                         changedArea, scrollOffset,
                                                                                         &flags));
    } catch (...) {
        --fCompositionCount;
        throw;
    }
    // A declined start still gets its EndCompositing. It is called directly because the count is
    // already back down, and EndPass would return early at 0 or take off a pass that isn't this
    // one.
    if (!(flags & kAccepted)) {
        --fCompositionCount;
        Check(QV_COMPOSITOR_PROC(ZEBCompositorEndCompositingProc, "EndCompositing")(fCompositor.Get(), changedArea));
        return 0;
    }
    return flags;
}

uint8_t GfxCompositor::StartCompositing(int32_t mode, TYVObjectPtr changedArea, uint8_t* needsFullWindow,
                                        const int32_t* scrollOffset) {
    if (!fCompositor) {
        if (needsFullWindow) *needsFullWindow = 0;
        return 0;
    }
    // Nested starts only count: start, start, end, end takes the count 0, 1, 2, 1, 0, and only the
    // first and last steps reach the compositor. The mode, area and offset of a nested start are
    // not used.
    if (fCompositionCount > 0) {
        ++fCompositionCount;
        return 1;
    }
    const uint32_t flags = OpenPass(mode, changedArea, scrollOffset);
    // Flags 3 give needsFullWindow 1 and a result of 1. Flags 2 lack kAccepted, so OpenPass
    // answers 0 and both come out 0.
    if (needsFullWindow) *needsFullWindow = (flags & kNeedsFullWindow) ? 1 : 0;
    return flags ? 1 : 0;
}

void GfxCompositor::EndPass(TYVObjectPtr changedArea) {
    if (fCompositionCount <= 0) return;
    // The count drops before the call, so an error thrown by EndCompositing still leaves the pass
    // closed.
    if (--fCompositionCount == 0 && fCompositor)
        Check(QV_COMPOSITOR_PROC(ZEBCompositorEndCompositingProc, "EndCompositing")(fCompositor.Get(), changedArea));
}

void GfxCompositor::EndPassWithChangedArea(bool withChangedArea) {
    // The local reference keeps the area alive until EndPass has returned.
    TYVRef area = withChangedArea ? GetChangedArea() : TYVRef();
    EndPass(area.Get());
}

ZEBGraphixPortRef GfxCompositor::StartZEBCompositing(int32_t options) {
    if (!fCompositor) return {};
    ++fZEBCompositionCount;
    // Only the first start asks for a port; later ones get the stored one, and their options have
    // no effect.
    if (fZEBCompositionCount < 2) {
        TYVObjectPtr port = nullptr;
        try {
            Check(QV_COMPOSITOR_PROC(ZEBCompositorStartZEBCompositingProc, "StartZEBCompositing")(fCompositor.Get(),
                                                                                               &port, options));
        } catch (...) {
            // When this throws inside GfxZEBScope's constructor, its destructor never runs, so the
            // count must be put back here.
            --fZEBCompositionCount;
            throw;
        }
        fLayerPort = {};
        fLayerPort.ref = TYVRef::Adopt(port);
        AttachZEBGraphixPortMethods(fLayerPort);
    }
    return fLayerPort;
}

void GfxCompositor::EndZEBCompositing(int32_t value) {
    if (fZEBCompositionCount <= 0) return;
    // The value passed by the outermost end is the one the compositor receives; those of inner
    // ends are dropped.
    if (--fZEBCompositionCount == 0) {
        fLayerPort = {};
        if (fCompositor)
            Check(QV_COMPOSITOR_PROC(ZEBCompositorEndZEBCompositingProc, "EndZEBCompositing")(fCompositor.Get(), value));
    }
}

bool GfxCompositor::GetBounds(int32_t bounds[4]) const {
    // Cleared first, so a false result leaves an empty rectangle rather than old values.
    bounds[0] = bounds[1] = bounds[2] = bounds[3] = 0;
    if (!fCompositor) return false;
    Check(QV_COMPOSITOR_PROC(ZEBCompositorGetBoundsProc, "GetBounds")(fCompositor.Get(), bounds));
    return true;
}

TYVRef GfxCompositor::GetChangedArea() const {
    if (!fCompositor) return {};
    TYVObjectPtr area = nullptr;
    Check(QV_COMPOSITOR_PROC(ZEBCompositorGetChangedAreaProc, "GetChangedArea")(fCompositor.Get(), &area));
    return TYVRef::Adopt(area);
}

bool GfxCompositor::HasError() const {
    if (!fCompositor) return false;
    auto get = QV_COMPOSITOR_PROC(ZEBCompositorGetTYVErrorProc, "GetTYVError");
    if (!get) return false;
    // The error is only looked at, not passed to Check, so asking does not raise it.
    const CTYVError error(get(fCompositor.Get()));
    return error.Error() != nullptr;
}

// Null can mean no compositor, no such procedure or no context; LayoutRenderer::UpdateGfxCache
// skips its sweep in each case.
void* GfxCompositor::GetContext() const {
    if (!fCompositor) return nullptr;
    auto get = QV_COMPOSITOR_PROC(ZEBCompositorGetContextProc, "GetContext");
    return get ? get(fCompositor.Get()) : nullptr;
}

void GfxCompositor::ResizeWindow() const {
    if (fCompositor) Check(QV_COMPOSITOR_PROC(ZEBCompositorResizeWindowProc, "ResizeWindow")(fCompositor.Get(), 0));
}

void GfxCompositor::CacheCompositorImage() const {
    if (fCompositor)
        Check(QV_COMPOSITOR_PROC(ZEBCompositorCacheCompositorImageProc, "CacheCompositorImage")(fCompositor.Get()));
}

void GfxCompositor::XORBlendMode(TYVObjectPtr path, int32_t mode) const {
    if (fCompositor)
        Check(QV_COMPOSITOR_PROC(ZEBCompositorXORBlendModeProc, "XORBlendMode")(fCompositor.Get(), path, mode));
}

// Independent of StartZEBCompositing: neither fLayerPort nor the counts change.
ZEBGraphixPortRef GfxCompositor::GetLayerPort(TYVObjectPtr colorSpace) const {
    ZEBGraphixPortRef value;
    if (!fCompositor) return value;
    constexpr int32_t kLayerPortKind = 35;
    TYVObjectPtr port = nullptr;
    Check(QV_COMPOSITOR_PROC(ZEBCompositorGetLayerPortProc, "GetLayerPort")(fCompositor.Get(), kLayerPortKind, nullptr,
                                                                              colorSpace, nullptr, 0, &port));
    value.ref = TYVRef::Adopt(port);
    AttachZEBGraphixPortMethods(value);
    return value;
}

void GfxCompositor::CompositeLayerPort(const ZEBGraphixPortRef& port) const {
    if (fCompositor && port.ref)
        Check(QV_COMPOSITOR_PROC(ZEBCompositorCompositeLayerPortProc, "CompositeLayerPort")(fCompositor.Get(),
                                                                                         port.ref.Get(), 0));
}

GfxPassScope::~GfxPassScope() {
    if (fEnded) return;
    // On the way out of an exception the pass is closed; a second error
    // from the host's handler here would end the process, so it is dropped.
    try {
        End();
    } catch (...) {
    }
}

void GfxPassScope::End() {
    if (fEnded) return;
    // Set before EndPass, so if that throws, the destructor does not end a second pass, which
    // could be an enclosing one.
    fEnded = true;
    fCompositor.EndPass(fChangedArea.Get());
}

GfxZEBScope::~GfxZEBScope() {
    try {
        // Without a compositor the start counted nothing, and this returns at count 0. Errors stop
        // here because an exception leaving a destructor ends the process.
        fCompositor.EndZEBCompositing(0);
    } catch (...) {
    }
}

namespace gfx_area {

TYVRef New() { return NewZEBChangedArea(0); }

void AddRect(const TYVRef& area, const int32_t rect[4]) {
    const ZEBChangedAreaProcs* procs = area ? BindZEBChangedAreaProcs() : nullptr;
    if (!procs) return;
    Check(procs->Proc<ZEBChangedAreaAddDeviceRectProc>(ZEBChangedAreaProcs::IndexOf("AddDeviceRect"))(area.Get(), rect));
}

int32_t Count(const TYVRef& area) {
    const ZEBChangedAreaProcs* procs = area ? BindZEBChangedAreaProcs() : nullptr;
    return procs ? procs->Proc<ZEBChangedAreaNumDeviceRectsProc>(ZEBChangedAreaProcs::IndexOf("NumDeviceRects"))(
                       area.Get())
                 : 0;
}

// On false, rect is left untouched, unlike the bounds in GetBounds.
bool RectAt(const TYVRef& area, int32_t index, int32_t rect[4]) {
    const ZEBChangedAreaProcs* procs = area ? BindZEBChangedAreaProcs() : nullptr;
    if (!procs) return false;
    Check(procs->Proc<ZEBChangedAreaGetNthDeviceRectProc>(ZEBChangedAreaProcs::IndexOf("GetNthDeviceRect"))(
        area.Get(), index, rect));
    return true;
}

} // namespace gfx_area
