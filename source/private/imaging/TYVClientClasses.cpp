#include "private/imaging/TYVClientClasses.h"

namespace TYV_NT_MT {

namespace {

template <typename Traits>
const TYVMethodSlot* AttachOrRelease(ZEBPortListTerminate& terminator, TYVRef& ref) {
    const TYVMethodSlot* methods = LookupClassVTab(terminator.List(), ref.Get(), &Traits::FillMethods);
    if (!methods) ref.Release();
    return methods;
}

} // namespace

void AttachZEBPortMethods(CZEBPortTerminate& terminator, ZEBPortRef& value) {
    value.portMethods = AttachOrRelease<ZEBPortTraits>(terminator, value.ref);
}

void AttachZEBGStatePortMethods(CZEBGStatePortTerminate& terminator, ZEBGStatePortRef& value) {
    value.gStatePortMethods = AttachOrRelease<ZEBGStatePortTraits>(terminator, value.ref);
}

void AttachZEBGraphixPortMethods(CZEBGraphixPortTerminate& terminator, ZEBGraphixPortRef& value) {
    value.graphixPortMethods = AttachOrRelease<ZEBGraphixPortTraits>(terminator, value.ref);
}

} // namespace TYV_NT_MT
