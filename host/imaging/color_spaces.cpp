// Colour spaces: opaque tokens. The host draws in device RGB and converts
// nothing; a colour space only says how many components its colours have.
#include <new>
#include <string>

#include "errors.h"
#include "ports.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

const ClassInfo kColorSpaceClass{"ZEBColorSpace", {}};

using NewBaseColorSpaceProc = TYVErrorPtr (*)(TYVObjectPtr* result, int32_t family, uint8_t flags);
using NewCalColorSpaceProc = TYVErrorPtr (*)(TYVObjectPtr* result, TYVObjectPtr profile, uint8_t flags);

// Family 0 grey, 1 RGB; any other is refused.
TYVErrorPtr NewBaseColorSpace(TYVObjectPtr* result, int32_t family, uint8_t flags) {
    if (!result) return NewCoreError(kBadArgument, "NewBaseColorSpace: nil result");
    *result = nullptr;
    if (family != 0 && family != 1)
        return NewCoreError(kBadArgument, "NewBaseColorSpace: family " + std::to_string(family) + " is not grey (0) or RGB (1)");
    ColorSpace* space = NewBaseColorSpaceObject(family, flags);
    if (!space) return CoreError(kOutOfMemory);
    *result = HandleOf(space);
    return nullptr;
}

// A calibrated space over a profile (a library object the space counts; nil
// allowed). Its colours are taken as device RGB.
TYVErrorPtr NewCalColorSpace(TYVObjectPtr* result, TYVObjectPtr profile, uint8_t flags) {
    if (!result) return NewCoreError(kBadArgument, "NewCalColorSpace: nil result");
    *result = nullptr;
    Object* profileObject = ObjectFromHandle(profile);
    if (profile && !profileObject) return NewCoreError(kBadArgument, "NewCalColorSpace: the profile is not a library object");
    auto* space = new (std::nothrow) ColorSpace();
    if (!space) return CoreError(kOutOfMemory);
    space->family = -1;
    space->flags = flags;
    space->profile = profile;
    AddRef(profileObject);
    *result = HandleOf(space);
    return nullptr;
}

constexpr const char* kTable = "ZEBNewColorSpaceInterface";
const ProcAddress kColorSpaceProcs[] = {
    Implements<NewBaseColorSpaceProc>(ProcIndex(kTable, "ZEBNewColorSpaceBaseProcV5"), &NewBaseColorSpace),
    Implements<NewCalColorSpaceProc>(ProcIndex(kTable, "ZEBNewColorSpaceCalProcV5"), &NewCalColorSpace),
};

} // namespace

ColorSpace::ColorSpace() noexcept : Object(kColorSpaceClass, &DestroyAs<ColorSpace>) {}
ColorSpace::~ColorSpace() { Release(ObjectFromHandle(profile)); }

ColorSpace* NewBaseColorSpaceObject(int32_t family, uint8_t flags) {
    auto* space = new (std::nothrow) ColorSpace();
    if (!space) return nullptr;
    space->family = family;
    space->flags = flags;
    return space;
}

ColorSpace* ColorSpaceOf(TYVObjectPtr handle, bool quiet) {
    Object* object = ObjectFromHandle(handle);
    if (object && object->primary.classInfo == &kColorSpaceClass) return static_cast<ColorSpace*>(object);
    if (!quiet && object) QV_ASSERT_FAIL("imaging: %p is not a colour space", static_cast<void*>(handle));
    return nullptr;
}

std::span<const ProcAddress> ColorSpaceProcs() { return kColorSpaceProcs; }

} // namespace qvi
