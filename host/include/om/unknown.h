#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The root of the object model. Reference counts belong to the boss, never to
// an implementation object.
#include <cstdint>
#include <utility>
#include "ids/host_iids.h"

class IZQUnknown;
class UIDRef;
// Defined with the databases (doc/database.h): the interface `id` of the
// persistent object `ref` names, with a reference added, or nil.
IZQUnknown* InstantiateRef(const UIDRef& ref, ZQIID id);

class IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IZQUNKNOWN;
    // Another interface of the same boss with a reference added, or nil.
    virtual IZQUnknown* QueryInterface(ZQIID id) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IZQUnknown() = default;
};

// Releases the held interface when it is not nil; the pointer is left as it was.
template <typename T>
inline void ReleaseInterface(T** holder) {
    if (holder && *holder) (*holder)->Release();
}

// Base of every implementation class, instantiated on the interface it
// implements. It holds the owning boss (uncounted: the boss owns the object)
// and defers the three operations of IZQUnknown to it.
template <typename Interface>
class CZQUnknown : public Interface {
public:
    explicit CZQUnknown(IZQUnknown* boss) : fBoss(boss) {}

    IZQUnknown* QueryInterface(ZQIID id) override {
        if (!fBoss) return nullptr;
        if (id == IID_IZQUNKNOWN) {
            fBoss->AddRef();
            return fBoss;
        }
        return fBoss->QueryInterface(id);
    }
    uint32_t AddRef() override { return fBoss ? fBoss->AddRef() : 0; }
    uint32_t Release() override { return fBoss ? fBoss->Release() : 0; }

    IZQUnknown* GetBoss() const { return fBoss; }

protected:
    IZQUnknown* fBoss;
};

// Holds one queried interface and releases it on every path out of its scope.
template <typename T>
class InterfacePtr {
public:
    InterfacePtr() = default;
    // Adopts an interface that already carries a reference for this holder.
    explicit InterfacePtr(T* adopted) : fPtr(adopted) {}
    // Queries `object` for `id` (nil object, nil result).
    InterfacePtr(IZQUnknown* object, ZQIID id)
        : fPtr(object ? static_cast<T*>(object->QueryInterface(id)) : nullptr) {}
    explicit InterfacePtr(IZQUnknown* object, std::in_place_t = std::in_place)
        requires(!std::is_same_v<T, IZQUnknown>)
        : InterfacePtr(object, T::kDefaultIID) {}
    // Instantiates the persistent object `ref` names from its database.
    InterfacePtr(const UIDRef& ref, ZQIID id) : fPtr(static_cast<T*>(InstantiateRef(ref, id))) {}
    InterfacePtr(const InterfacePtr&) = delete;
    InterfacePtr& operator=(const InterfacePtr&) = delete;
    InterfacePtr(InterfacePtr&& other) noexcept : fPtr(std::exchange(other.fPtr, nullptr)) {}
    InterfacePtr& operator=(InterfacePtr&& other) noexcept {
        if (this != &other) {
            ReleaseInterface(&fPtr);
            fPtr = std::exchange(other.fPtr, nullptr);
        }
        return *this;
    }
    ~InterfacePtr() { ReleaseInterface(&fPtr); }

    T* get() const { return fPtr; }
    T* operator->() const { return fPtr; }
    explicit operator bool() const { return fPtr != nullptr; }
    bool operator==(std::nullptr_t) const { return fPtr == nullptr; }
    // Hands the reference to the caller.
    T* forget() { return std::exchange(fPtr, nullptr); }
    void reset(T* adopted = nullptr) {
        ReleaseInterface(&fPtr);
        fPtr = adopted;
    }

private:
    T* fPtr = nullptr;
};
QVHOST_PUBLIC_END
