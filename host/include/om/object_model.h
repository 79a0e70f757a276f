#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Implementation and boss-factory registration, boss creation.
#include <cstddef>
#include "ids/id_type.h"
#include "om/unknown.h"

class IZQStream;

// The functions of one implementation registration.
using ImplCreateProc = IZQUnknown* (*)(IZQUnknown* boss);   // nil when allocation fails
using ImplDestroyProc = void (*)(IZQUnknown* object);       // nil does nothing
using ImplSizeProc = size_t (*)();
using ImplReadWriteProc = void (*)(IZQUnknown* object, IZQStream* stream, ImplementationID id);
using ImplStreamStateProc = void (*)(IZQUnknown* object, IZQStream* stream);
// Called when a view binding is removed; the argument is what the host passes on.
using ImplResetProc = void (*)(IZQUnknown* object, IZQUnknown* binding);
// Creates a whole boss of the class (the returned boss carries one reference).
using BossFactoryProc = IZQUnknown* (*)(ClassID classID);

class IObjectModel : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IOBJECTMODEL;
    // CreateObject of `classID` calls `factory` instead of the boss definition.
    virtual void RegisterBossFactory(PluginID plugin, ClassID classID, BossFactoryProc factory) = 0;
    virtual void RegisterImplementation(PluginID plugin, ImplementationID id, ImplCreateProc create,
                                        ImplDestroyProc destroy, ImplSizeProc size, ImplReadWriteProc readWrite,
                                        ImplStreamStateProc streamState, ImplResetProc reset) = 0;
};

// The controlling unknown of a boss (IID 257): the boss itself.
class IControllingUnknown : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICONTROLLINGUNKNOWN;
    virtual ClassID GetClass() const = 0;
    virtual uint32_t GetRefCount() const = 0;
};

// A new boss of `classID`, queried for `id` (the answer carries the only
// reference; nil when the class or the interface is absent).
IZQUnknown* CreateObject(ClassID classID, ZQIID id);
// The same through a given object model (callers pass GetObjectModelInstance()).
// There is one object model per process, so `objectModel` only
// has to be non-nil; nil answers nil.
IZQUnknown* CreateObject(ClassID classID, ZQIID id, IObjectModel* objectModel);
// The current session's object model, no reference added (it lives as long
// as the session); nil before a host exists.
IObjectModel* GetObjectModelInstance();
template <typename T>
T* CreateObject2(ClassID classID, ZQIID id = T::kDefaultIID) {
    return static_cast<T*>(CreateObject(classID, id));
}

// The class of the boss behind any interface (ClassID 0 for nil).
ClassID GetClass(IZQUnknown* anyInterface);
QVHOST_PUBLIC_END
