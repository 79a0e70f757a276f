/*
 * Makes and reads the library's counted error objects. An error leaves as an opaque handle from
 * HandleOf, and the procedures that take one back pass it through ErrorOf, which checks its class
 * before a field is read. CoreError hands out shared, ready-made errors, and NewError falls back
 * on them when it cannot allocate. ErrorProcs exposes the same functions as table entries.
 */
#include "errors.h"

#include <array>
#include <new>

#include "atoms.h"
#include "object.h"
#include "procs.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

struct ErrorObject : Object {
    ErrorObject(uint32_t componentID, uint32_t errorID, const char* text, bool isPermanent = false);
    ~ErrorObject() { DeleteAtom(message); }
    uint32_t component;
    uint32_t id;
    TYVAtomPtr message;   // nil when the error has no message
};

const ClassInfo kErrorClass{"TYVError", {}};

ErrorObject::ErrorObject(uint32_t componentID, uint32_t errorID, const char* text, bool isPermanent)
    : Object(kErrorClass, &DestroyAs<ErrorObject>, isPermanent), component(componentID), id(errorID), message(NewAtom(text)) {}

// Made when the library is loaded and kept for the whole process, so a core
// error answers even when memory has run out.
const std::array<ErrorObject*, 5> kCoreErrors = {
    new ErrorObject(kCoreComponent, kGeneralError, "general error", true),
    new ErrorObject(kCoreComponent, kOutOfMemory, "out of memory", true),
    new ErrorObject(kCoreComponent, kBadArgument, "bad argument", true),
    new ErrorObject(kCoreComponent, kNoSuchMethod, "no such method", true),
    new ErrorObject(kCoreComponent, kNotImplemented, "not implemented", true),
};

// Converts to Object* first, so the handle holds the address of the base that ErrorOf expects to
// get back.
TYVErrorPtr HandleOf(ErrorObject* error) { return reinterpret_cast<TYVErrorPtr>(static_cast<Object*>(error)); }

ErrorObject* ErrorOf(TYVErrorPtr handle) {
    Object* object = ObjectFromHandle(handle);
    if (!object) return nullptr;
    // The class is known by the address of kErrorClass, not by its name, so the downcast is
    // reached only for objects built by ErrorObject's constructor.
    if (object->primary.classInfo == &kErrorClass) return static_cast<ErrorObject*>(object);
    QV_ASSERT_FAIL("imaging: %p is not an error object", static_cast<void*>(handle));
    return nullptr;
}

// The error table's procedures.
uint32_t ErrorAddRef(TYVErrorPtr error) { return AddRef(ErrorOf(error)); }
uint32_t ErrorRelease(TYVErrorPtr error) { return Release(ErrorOf(error)); }

TYVAtomPtr ErrorMessage(TYVErrorPtr handle) {
    ErrorObject* error = ErrorOf(handle);
    // The error's own atom, with no count added; the error's destructor gives it up.
    return error ? error->message : nullptr;
}

uint32_t ErrorComponent(TYVErrorPtr handle) {
    ErrorObject* error = ErrorOf(handle);
    return error ? error->component : 0;
}

uint32_t ErrorID(TYVErrorPtr handle) {
    ErrorObject* error = ErrorOf(handle);
    // 0 is also kGeneralError, and component 0 the core one, so a rejected handle reads like a
    // general error.
    return error ? error->id : 0;
}

// Each entry is placed by its name strings, which can differ from the type beside them, as
// TYVErrorAddRefProcV2 does.
const ProcAddress kErrorProcs[] = {
    Implements<TYVErrorNewErrorProc>(ProcIndex("TYVErrorInterface", "TYVNewErrorProc"), &NewError),
    Implements<TYVErrorGetCoreErrorProc>(ProcIndex("TYVErrorInterface", "TYVGetCoreErrorProc"), &CoreError),
    Implements<TYVErrorAddRefProc>(ProcIndex("TYVErrorInterface", "TYVErrorAddRefProcV2"), &ErrorAddRef),
    Implements<TYVErrorReleaseProc>(ProcIndex("TYVErrorInterface", "TYVErrorReleaseProc"), &ErrorRelease),
    Implements<TYVErrorGetErrorMessageProc>(ProcIndex("TYVErrorInterface", "TYVErrorGetMessageProc"), &ErrorMessage),
    Implements<TYVErrorGetComponentProc>(ProcIndex("TYVErrorInterface", "TYVErrorGetComponentProc"), &ErrorComponent),
    Implements<TYVErrorGetIDProc>(ProcIndex("TYVErrorInterface", "TYVErrorGetIDProc"), &ErrorID),
};

} // namespace

TYVErrorPtr NewError(uint32_t component, uint32_t id, const char* message) {
    auto* error = new (std::nothrow) ErrorObject(component, id, message);
    // The component and ID asked for are lost here: the caller gets component 0, ID 1.
    if (!error) return CoreError(kOutOfMemory);
    return HandleOf(error);
}

TYVErrorPtr NewCoreError(CoreErrorCode code, const std::string& message) {
    return NewError(kCoreComponent, code, message.c_str());
}

TYVErrorPtr CoreError(uint32_t code) {
    // The code is the array index, so kCoreErrors must keep the order of CoreErrorCode: 4 answers
    // "not implemented", 5 nil.
    if (code >= kCoreErrors.size()) return nullptr;
    // Counted for the caller, who can then release a shared error just like a new one.
    AddRef(kCoreErrors[code]);
    return HandleOf(kCoreErrors[code]);
}

const char* ErrorMessageText(TYVErrorPtr error) { return AtomText(ErrorMessage(error)); }

std::span<const ProcAddress> ErrorProcs() { return kErrorProcs; }

} // namespace qvi
