#pragma once
// Private: registering the host's own implementation classes like any
// plug-in's, so tests can replace them.
#include <new>
#include "ids/host_misc_ids.h"
#include "om/registry.h"
#include "om/object_model.h"

namespace qvh::detail {

template <typename T>
IZQUnknown* CreateHostImpl(IZQUnknown* boss) {
    return new (std::nothrow) T(boss);
}
template <typename T>
void DestroyHostImpl(IZQUnknown* object) {
    delete static_cast<T*>(object);
}
template <typename T>
size_t SizeOfHostImpl() {
    return sizeof(T);
}

void RegisterHostImplementation(ImplementationID id, ImplCreateProc create, ImplDestroyProc destroy,
                                ImplSizeProc size);

template <typename T>
void RegisterHostImplementation(ImplementationID id) {
    RegisterHostImplementation(id, &CreateHostImpl<T>, &DestroyHostImpl<T>, &SizeOfHostImpl<T>);
}

} // namespace qvh::detail
