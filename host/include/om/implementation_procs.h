#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The create, destroy and size procedures of an implementation class, as the
// object model registers them (om/object_model.h). The class takes its boss
// in its constructor; a failed allocation, of the object or of a member
// inside its constructor, answers nil.
#include <cstddef>
#include <new>

class IZQUnknown;

template <typename T>
IZQUnknown* CreateImplementation(IZQUnknown* boss) {
    try {
        return new (std::nothrow) T(boss);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
template <typename T>
void DestroyImplementation(IZQUnknown* object) {
    delete static_cast<T*>(object);
}
template <typename T>
size_t SizeOfImplementation() {
    return sizeof(T);
}
QVHOST_PUBLIC_END
