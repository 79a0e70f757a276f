// The container table: counting and per-class method lookup for every
// library object.
#include <string>

#include "atoms.h"
#include "errors.h"
#include "object.h"
#include "procs.h"
#include "test_hooks.h"

namespace qvi {
namespace {

// Turns handles into objects and forwards reference counting, instance offset and count address
// queries to the shared object helpers. Method lookup goes from a handle to its object's class,
// searches that class's method tables by name, and turns the resulting index into an address. The
// table at the end ties these functions to their named slots, and ContainerProcs hands it out.
uint32_t ContainerAddRef(TYVObjectPtr object) { return AddRef(ObjectFromHandle(object)); }
uint32_t ContainerRelease(TYVObjectPtr object) { return Release(ObjectFromHandle(object)); }

// The last argument is accepted and not used; a method the
// object's class lacks always answers nil with an error.
TYVErrorPtr GetMethod(void** method, TYVObjectPtr handle, TYVAtomPtr shortName, TYVAtomPtr longName, int32_t flag) {
    // Checked before the store below; after that store, every error return leaves the output nil.
    if (!method) return NewCoreError(kBadArgument, "GetMethod: nil method output");
    *method = nullptr;
    Object* object = ObjectFromHandle(handle);
    if (!object) return NewCoreError(kBadArgument, "GetMethod: nil or foreign object");
    const char* shortText = AtomText(shortName);
    const char* longText = AtomText(longName);
    // One name is enough: the search gets both, and either may be null.
    if (!shortText && !longText) return NewCoreError(kBadArgument, "GetMethod: no method name");

    const ClassInfo& info = *object->primary.classInfo;
    size_t index = FindProc(info.methodTables, shortText, longText);
    // The kProcCount test must come first, so that the not-found result is never used to index
    // kProcNames.
    if (index == kProcCount || IsOmitted(kProcNames[index].table, kProcNames[index].longName)) {
        // The message prefers the long name; the earlier name check ensures that the short one is
        // non-null when used instead.
        return NewCoreError(kNoSuchMethod, std::string("no method ") + (longText ? longText : shortText) +
                                               " in class " + (info.name ? info.name : "(no name)"));
    }
    *method = ProcAddressAt(index);
    return nullptr;
}

int32_t GetOffsetToPrimaryInstance() { return PrimaryInstanceOffset(); }

uint32_t* DebugGetRefCountAddr(TYVObjectPtr object) { return RefCountAddress(ObjectFromHandle(object)); }

constexpr const char* kTable = "TYVContainerInterface";
const ProcAddress kContainerProcs[] = {
    Implements<TYVContainerAddRefProc>(ProcIndex(kTable, "TYVAddRefContainerV2Proc"), &ContainerAddRef),
    Implements<TYVContainerReleaseProc>(ProcIndex(kTable, "TYVReleaseContainerProc"), &ContainerRelease),
    Implements<TYVContainerGetMethodProc>(ProcIndex(kTable, "TYVGetMethodV3Proc"), &GetMethod),
    Implements<TYVContainerGetOffsetToPrimaryInstanceProc>(ProcIndex(kTable, "TYVGetOffsetToPrimaryInstProc"),
                                                           &GetOffsetToPrimaryInstance),
    Implements<TYVContainerDebugGetRefCountAddrProc>(ProcIndex(kTable, "TYVGetRefCountAddrProc"), &DebugGetRefCountAddr),
};

} // namespace

// The span stays valid because the array has static storage.
std::span<const ProcAddress> ContainerProcs() { return kContainerProcs; }

} // namespace qvi
