#pragma once
// The static records through which every implementation class and every boss
// factory of the plug-in becomes known to the host. Each record is pushed on
// the head of its list during static initialisation and handed over by
// LoadFactories; nothing is ever removed.
#include <exception>
#include <new>

#include "public/ids/LayoutUIRegistrationOrder.h"
#include "public/libs/publiclib/plugins/StaticInitOrder.h"
#include "om/object_model.h"

struct ImplementationRegistration {
    ImplementationID fID{0};
    ImplCreateProc fCreate = nullptr;
    ImplDestroyProc fDestroy = nullptr;
    ImplSizeProc fSize = nullptr;
    ImplReadWriteProc fReadWrite = nullptr;
    ImplStreamStateProc fStreamState = nullptr;
    ImplResetProc fReset = nullptr;
    ImplementationRegistration* fNext = nullptr;
};

struct BossFactoryRegistration {
    ClassID fClass{0};
    BossFactoryProc fFactory = nullptr;
    BossFactoryRegistration* fNext = nullptr;
};

// The plug-in's two lists (constant-initialised to nil before any static initialiser runs).
ImplementationRegistration*& ImplementationListHead();
BossFactoryRegistration*& BossFactoryListHead();

// Fill `record`, link it in front of `head` and make it the head; answer the record.
ImplementationRegistration* PushImplementation(ImplementationRegistration*& head, ImplementationRegistration* record,
                                               ImplementationID id, ImplCreateProc create, ImplDestroyProc destroy,
                                               ImplSizeProc size, ImplReadWriteProc readWrite,
                                               ImplStreamStateProc streamState, ImplResetProc reset);
BossFactoryRegistration* PushBossFactory(BossFactoryRegistration*& head, BossFactoryRegistration* record,
                                         ClassID classID, BossFactoryProc factory);

// The same on the plug-in's own lists.
ImplementationRegistration* RegisterImplementation(ImplementationRegistration* record, ImplementationID id,
                                                   ImplCreateProc create, ImplDestroyProc destroy, ImplSizeProc size,
                                                   ImplReadWriteProc readWrite, ImplStreamStateProc streamState,
                                                   ImplResetProc reset);
BossFactoryRegistration* RegisterBossFactory(BossFactoryRegistration* record, ClassID classID,
                                             BossFactoryProc factory);

// Hands the lists to an object model: every boss factory with a factory
// function, then every implementation, each from the head of its list.
void HandBossFactoriesTo(IObjectModel* objectModel, PluginID plugin, BossFactoryRegistration* head);
void HandImplementationsTo(IObjectModel* objectModel, PluginID plugin, ImplementationRegistration* head);

// The create, destroy and size functions of an implementation class. The
// class allocates through the host allocator (qvh::HostAllocated).
template <typename T>
IZQUnknown* CreateImplementation(IZQUnknown* boss) {
    try {
        return new (std::nothrow) T(boss);
    } catch (const std::bad_alloc&) {
        return nullptr;  // a member's allocation failed inside the constructor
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

// One registration per class, in the class's own source file.
template <typename T>
struct ImplementationRegistrar {
    ImplementationRegistrar(ImplementationID id, ImplReadWriteProc readWrite, ImplStreamStateProc streamState,
                            ImplResetProc reset) {
        RegisterImplementation(&fRecord, id, &CreateImplementation<T>, &DestroyImplementation<T>,
                               &SizeOfImplementation<T>, readWrite, streamState, reset);
    }
    ImplementationRegistration fRecord;
};

#define QV_REGISTRATION_CONCAT2(a, b) a##b
#define QV_REGISTRATION_CONCAT(a, b) QV_REGISTRATION_CONCAT2(a, b)

// Registers `Class` under `implID` with the optional functions given. The
// record is initialised at the priority of implID's row in the registration
// order; an ID that is not in that order does not compile.
#define QV_REGISTER_IMPLEMENTATION_WITH(Class, implID, readWrite, streamState, reset)                                   \
    static_assert(LayoutUIRegistrationIndex(implID) >= 0, "implementation is missing from the registration order");   \
    namespace {                                                                                                        \
    __attribute__((init_priority(kInitPriorityImplementations + LayoutUIRegistrationIndex(implID))))                  \
    ImplementationRegistrar<Class> QV_REGISTRATION_CONCAT(gRegistration_, __LINE__)(implID, readWrite, streamState, reset); \
    }

#define QV_REGISTER_IMPLEMENTATION(Class, implID) QV_REGISTER_IMPLEMENTATION_WITH(Class, implID, nullptr, nullptr, nullptr)
