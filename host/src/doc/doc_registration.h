#pragma once
// Private: registering the host's persistent implementation classes. Each
// class has `void ReadWrite(IZQStream*)`, which describes its whole
// persistent state for both directions.
#include "../om/host_implementation.h"
#include "../om/object_model_core.h"
#include "doc/stream.h"

namespace qvh::detail {

template <typename T>
void ReadWriteHostImpl(IZQUnknown* object, IZQStream* stream, ImplementationID) {
    static_cast<T*>(object)->ReadWrite(stream);
}

template <typename T>
void RegisterPersistentHostImplementation(ImplementationID id) {
    auto& core = ObjectModelCore::Instance();
    if (core.FindImplementation(id)) return;
    core.RegisterImplementation(kHostPluginID, id,
                                {kHostPluginID, &CreateImplementation<T>, &DestroyImplementation<T>, &SizeOfImplementation<T>,
                                 &ReadWriteHostImpl<T>, nullptr, nullptr});
}

} // namespace qvh::detail
