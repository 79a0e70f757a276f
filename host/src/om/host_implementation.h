#pragma once
// Private: registering the host's own implementation classes like any
// plug-in's, so tests can replace them.
#include "ids/host_misc_ids.h"
#include "om/registry.h"
#include "om/implementation_procs.h"
#include "om/object_model.h"

namespace qvh::detail {

void RegisterHostImplementation(ImplementationID id, ImplCreateProc create, ImplDestroyProc destroy,
                                ImplSizeProc size);

template <typename T>
void RegisterHostImplementation(ImplementationID id) {
    RegisterHostImplementation(id, &CreateImplementation<T>, &DestroyImplementation<T>, &SizeOfImplementation<T>);
}

} // namespace qvh::detail
