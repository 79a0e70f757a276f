// Render options: the values a drawing is made with. All are kept; playback
// honours the greeking size and colour (and the visibility rule of the
// graphics themselves).
#include <cmath>
#include <new>
#include <string>

#include "errors.h"
#include "imaging/zeb_procs.h"
#include "ports.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

// RenderOptionsOf recognises render options by the address of this object, not by its name, so
// there must be exactly one; a second ClassInfo with the same text would not match.
const ClassInfo kRenderOptionsClass{"ZEBRenderOptions", {}};

using NewRenderOptionsProc = TYVErrorPtr (*)(TYVObjectPtr* result, int32_t kind);

// Wraps a refused argument as a kBadArgument error. The setters return it before they write
// anything, so a refused call leaves the options as they were.
TYVErrorPtr Bad(const std::string& text) { return NewCoreError(kBadArgument, text); }

// The kind is kept and changes nothing.
TYVErrorPtr NewRenderOptions(TYVObjectPtr* result, int32_t kind) {
    // Checked before the allocation, since without a place for the handle the new object could not
    // be reached or released.
    if (!result) return Bad("NewRenderOptions: nil result");
    // The nothrow form turns a failed allocation into nil, which is answered below as an error
    // instead of an exception leaving through the procedure.
    auto* options = new (std::nothrow) RenderOptions();
    *result = HandleOf(options);
    // By now *result has been written, so the caller's variable is overwritten on this failure
    // too.
    if (!options) return CoreError(kOutOfMemory);
    options->kind = kind;
    return nullptr;
}

TYVErrorPtr SetGroupPortOptionsMask(TYVObjectPtr handle, uint32_t mask) {
    RenderOptions* options = RenderOptionsOf(handle);
    if (!options) return Bad("SetGroupPortOptionsMask: not render options");
    options->groupPortOptionsMask = mask;
    return nullptr;
}
uint32_t GetGroupPortOptionsMask(TYVObjectPtr handle) {
    RenderOptions* options = RenderOptionsOf(handle);
    // An object of another kind reads as 0, which a caller cannot tell from a stored mask of 0;
    // the other plain getters answer 0 in the same way.
    return options ? options->groupPortOptionsMask : 0;
}

TYVErrorPtr SetGreekInfo(TYVObjectPtr handle, int32_t greekSize) {
    RenderOptions* options = RenderOptionsOf(handle);
    if (!options) return Bad("SetGreekInfo: not render options");
    // Zero is accepted; only sizes below it are refused.
    if (greekSize < 0) return Bad("SetGreekInfo: a negative greeking size");
    options->greekSize = greekSize;
    return nullptr;
}
int32_t GetGreekSize(TYVObjectPtr handle) {
    RenderOptions* options = RenderOptionsOf(handle);
    return options ? options->greekSize : 0;
}

// A NaN fails both comparisons and would come back unchanged, so callers must rule it out first,
// as SetGreekColor does.
double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Stores the colour as three doubles from 0 to 1, with a counted reference to its colour space.
// The components are not converted through that space.
TYVErrorPtr SetGreekColor(TYVObjectPtr handle, TYVObjectPtr colorSpace, const float* components, int32_t count) {
    RenderOptions* options = RenderOptionsOf(handle);
    if (!options) return Bad("SetGreekColor: not render options");
    if (!components || (count != 1 && count != 3)) return Bad("SetGreekColor: one (grey) or three (RGB) components");
    // All components are tested before the first is stored, so a bad third one cannot leave a
    // half-changed colour.
    for (int32_t i = 0; i < count; ++i)
        if (!std::isfinite(components[i])) return Bad("SetGreekColor: a non-finite component");
    Object* space = ObjectFromHandle(colorSpace);
    // A nil colour space passes and replaces the stored one; only a non-nil handle that yields no
    // object is refused.
    if (colorSpace && !space) return Bad("SetGreekColor: the colour space is not a library object");
    // One component serves all three channels: {0.5} is stored as 0.5, 0.5, 0.5, while {1.5, 0.2,
    // -1} becomes 1, 0.2, 0.
    options->greekRed = Clamp01(components[0]);
    options->greekGreen = Clamp01(components[count == 3 ? 1 : 0]);
    options->greekBlue = Clamp01(components[count == 3 ? 2 : 0]);
    // The new space is counted before the old one is released. If both are the same object and
    // this is its last holder, the reverse order would destroy it and then store a dead handle.
    AddRef(space);
    Release(ObjectFromHandle(options->greekColorSpace));
    options->greekColorSpace = colorSpace;
    return nullptr;
}
// Answers three channels even when one grey component was set, and the values are the clamped
// ones. The colour space is not reported.
TYVErrorPtr GetGreekColor(TYVObjectPtr handle, float rgb[3]) {
    RenderOptions* options = RenderOptionsOf(handle);
    if (!options) return Bad("GetGreekColor: not render options");
    if (!rgb) return Bad("GetGreekColor: nil output");
    rgb[0] = static_cast<float>(options->greekRed);
    rgb[1] = static_cast<float>(options->greekGreen);
    rgb[2] = static_cast<float>(options->greekBlue);
    return nullptr;
}

TYVErrorPtr SetColorConvertOptions(TYVObjectPtr handle, TYVObjectPtr convertOptions) {
    RenderOptions* options = RenderOptionsOf(handle);
    if (!options) return Bad("SetColorConvertOptions: not render options");
    Object* convert = ObjectFromHandle(convertOptions);
    if (convertOptions && !convert) return Bad("SetColorConvertOptions: not a library object");
    // Same order as in SetGreekColor: count the new object first, so that setting the one already
    // held does not destroy it.
    AddRef(convert);
    Release(ObjectFromHandle(options->colorConvertOptions));
    options->colorConvertOptions = convertOptions;
    return nullptr;
}
TYVErrorPtr GetColorConvertOptions(TYVObjectPtr handle, TYVObjectPtr* convertOptions) {
    RenderOptions* options = RenderOptionsOf(handle);
    if (!options) return Bad("GetColorConvertOptions: not render options");
    if (!convertOptions) return Bad("GetColorConvertOptions: nil output");
    // The caller receives a reference of its own and must release it; the options keep theirs.
    AddRef(ObjectFromHandle(options->colorConvertOptions));
    *convertOptions = options->colorConvertOptions;
    return nullptr;
}

TYVErrorPtr SetLinearizationGamma(TYVObjectPtr handle, float gamma) {
    RenderOptions* options = RenderOptionsOf(handle);
    if (!options) return Bad("SetLinearizationGamma: not render options");
    // Written as a negated conjunction so that NaN is refused along with infinities, zero and
    // negative values.
    if (!(std::isfinite(gamma) && gamma > 0)) return Bad("SetLinearizationGamma: the gamma must be above 0");
    options->linearizationGamma = gamma;
    return nullptr;
}
float GetLinearizationGamma(TYVObjectPtr handle) {
    RenderOptions* options = RenderOptionsOf(handle);
    return options ? options->linearizationGamma : 0.0f;
}

TYVErrorPtr SetVisibility(TYVObjectPtr handle, const int16_t* values, int32_t count) {
    RenderOptions* options = RenderOptionsOf(handle);
    if (!options) return Bad("SetVisibility: not render options");
    // A count of 0 is valid even with nil values and empties the list.
    if (count < 0 || (count > 0 && !values)) return Bad("SetVisibility: no values");
    // The values are copied, so the caller's array need not outlive the call. The new list
    // replaces the old one entirely.
    options->visibility.assign(values, values + count);
    return nullptr;
}

// Hands the stored word to ApplyPortOptions by reference, so the change is made in place.
TYVErrorPtr RenderPortOptions(TYVObjectPtr handle, int32_t op, uint32_t value, uint32_t* previous) {
    RenderOptions* options = RenderOptionsOf(handle);
    if (!options) return Bad("PortOptions: not render options");
    return ApplyPortOptions("PortOptions", options->portOptions, op, value, previous);
}

constexpr const char* kTable = "ZEBRenderOptionsInterface";
// Ties each function above to its entry, found by table and long name. The creation procedure sits
// in a table of its own, the others in kTable.
const ProcAddress kRenderOptionsProcs[] = {
    Implements<NewRenderOptionsProc>(ProcIndex("ZEBNewRenderOptionsInterface", "ZEBNewRenderOptionsProc"),
                                     &NewRenderOptions),
    Implements<ZEBRenderOptionsSetGroupPortOptionsMaskProc>(
        ProcIndex(kTable, "ZEBRenderOptionsSetGroupPortOptionsMaskProc"), &SetGroupPortOptionsMask),
    Implements<ZEBRenderOptionsGetGroupPortOptionsMaskProc>(
        ProcIndex(kTable, "ZEBRenderOptionsGetGroupPortOptionsMaskProc"), &GetGroupPortOptionsMask),
    Implements<ZEBRenderOptionsSetGreekInfoProc>(ProcIndex(kTable, "ZEBRenderOptionsSetGreekInfoProc"), &SetGreekInfo),
    Implements<ZEBRenderOptionsGetGreekSizeProc>(ProcIndex(kTable, "ZEBRenderOptionsGetGreekSizeProc"), &GetGreekSize),
    Implements<ZEBRenderOptionsSetGreekColorProc>(ProcIndex(kTable, "ZEBRenderOptionsSetGreekColorProc"), &SetGreekColor),
    Implements<ZEBRenderOptionsGetGreekColorProc>(ProcIndex(kTable, "ZEBRenderOptionsGetGreekColorProc"), &GetGreekColor),
    Implements<ZEBRenderOptionsSetColorConvertOptionsProc>(
        ProcIndex(kTable, "ZEBRenderOptionsSetColorConvertOptionsProc"), &SetColorConvertOptions),
    Implements<ZEBRenderOptionsGetColorConvertOptionsProc>(
        ProcIndex(kTable, "ZEBRenderOptionsGetColorConvertOptionsProc"), &GetColorConvertOptions),
    Implements<ZEBRenderOptionsSetLinearizationGammaProc>(
        ProcIndex(kTable, "ZEBRenderOptionsSetLinearizationGammaProc"), &SetLinearizationGamma),
    Implements<ZEBRenderOptionsGetLinearizationGammaProc>(
        ProcIndex(kTable, "ZEBRenderOptionsGetLinearizationGammaProc"), &GetLinearizationGamma),
    Implements<ZEBRenderOptionsSetVisibilityProc>(ProcIndex(kTable, "ZEBRenderOptionsSetVisibilityProc"), &SetVisibility),
    Implements<ZEBPortOptionsProc>(ProcIndex(kTable, "ZEBRenderOptionsPortOptionsProc"), &RenderPortOptions),
};

} // namespace

// The destroy function given to the base names the concrete type, so destruction runs the
// destructor below and releases both held objects.
RenderOptions::RenderOptions() noexcept : Object(kRenderOptionsClass, &DestroyAs<RenderOptions>) {}
RenderOptions::~RenderOptions() {
    Release(ObjectFromHandle(greekColorSpace));
    Release(ObjectFromHandle(colorConvertOptions));
}

// Nil comes back for a nil handle and for an object of another class, but only the latter is
// reported, and not when quiet is set.
RenderOptions* RenderOptionsOf(TYVObjectPtr handle, bool quiet) {
    Object* object = ObjectFromHandle(handle);
    // The downcast holds because the RenderOptions constructor is what passes this class to
    // Object.
    if (object && object->primary.classInfo == &kRenderOptionsClass) return static_cast<RenderOptions*>(object);
    if (!quiet && object) QV_ASSERT_FAIL("imaging: %p is not render options", static_cast<void*>(handle));
    return nullptr;
}

// Changes an option word by operation: 0 replaces it, 1 sets the bits of value, 2 clears them.
// With options 6 and value 3 the results are 3, 7 and 4.
TYVErrorPtr ApplyPortOptions(const char* where, uint32_t& options, int32_t op, uint32_t value, uint32_t* previous) {
    if (op < 0 || op > 2) return Bad(std::string(where) + ": operation " + std::to_string(op) + " is not 0, 1 or 2");
    // The old word must be saved before the update; it is optional, and an unknown operation
    // leaves it unwritten.
    if (previous) *previous = options;
    options = op == 0 ? value : (op == 1 ? options | value : options & ~value);
    return nullptr;
}

// The span refers to the static array and copies nothing.
std::span<const ProcAddress> RenderOptionsProcs() { return kRenderOptionsProcs; }

} // namespace qvi
