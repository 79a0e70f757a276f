#pragma once
// The plug-in's client classes of the imaging libraries: the three port
// kinds and the two dictionary kinds, their class lists (each with its lock),
// the terminate-list nodes that delete their method tables at unload, and the
// client values through which the renderer and the draw tasks call ports.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "private/imaging/TYVProcNames.h"
#include "private/imaging/TYVRef.h"
#include "private/imaging/TYVTerminate.h"
#include "private/imaging/TYVVTabList.h"

namespace TYV_NT_MT {

// A client class's methods by name, and the fill function that resolves them.
template <std::size_t kClassIndex>
struct TYVClientClassTraits {
    static constexpr const TYVTableNames& kNames = kTYVTableNames[kClassIndex];
    static_assert(kNames.isClass, "named tables are bound through the lookup procedure, not per class");
    static constexpr std::size_t kMethodCount = kNames.count;

    static consteval std::size_t IndexOf(std::string_view shortName) { return TYVProcIndex(kClassIndex, shortName); }
    static int32_t FillMethods(TYVObjectPtr object, int32_t flag, TYVMethodSlot* methods) {
        return ResolveMethodsByName(kNames.Procs(), kMethodCount, object, flag, methods) ? 1 : 0;
    }
};

using ZEBPortTraits = TYVClientClassTraits<TYVTableIndex("ZEBPort")>;
using ZEBGStatePortTraits = TYVClientClassTraits<TYVTableIndex("ZEBGStatePort")>;
using ZEBGraphixPortTraits = TYVClientClassTraits<TYVTableIndex("ZEBGraphixPort")>;
struct QXODictionaryTraits : TYVClientClassTraits<TYVTableIndex("QXODictionary")> {};
struct const_QXODictionaryTraits : TYVClientClassTraits<TYVTableIndex("ConstQXODictionary")> {};
static_assert(ZEBPortTraits::kMethodCount == 66 && ZEBGStatePortTraits::kMethodCount == 22 &&
              ZEBGraphixPortTraits::kMethodCount == 35 && QXODictionaryTraits::kMethodCount == 1 &&
              const_QXODictionaryTraits::kMethodCount == 3);

// Ties a port class list to the terminate list: Terminate deletes every
// method table of the list, Forget drops them without deleting.
class ZEBPortListTerminate : public LazyTerminate {
public:
    explicit ZEBPortListTerminate(TYVVTabListGeneric& list) : fList(list) {}
    void Terminate() override { fList.DeleteAll(); }
    void Forget() override { fList.ForgetAll(); }
    TYVVTabListGeneric& List() const { return fList; }

private:
    TYVVTabListGeneric& fList;
};

class CZEBPortTerminate : public ZEBPortListTerminate {
public:
    using ZEBPortListTerminate::ZEBPortListTerminate;
};
class CZEBGStatePortTerminate : public ZEBPortListTerminate {
public:
    using ZEBPortListTerminate::ZEBPortListTerminate;
};
class CZEBGraphixPortTerminate : public ZEBPortListTerminate {
public:
    using ZEBPortListTerminate::ZEBPortListTerminate;
};

// A class list that records its fill function and is itself a terminate-list node.
class DelVTabListGeneric : public LazyTerminate, public TYVVTabListGeneric {
public:
    DelVTabListGeneric(std::size_t methodCount, TYVFillMethodsProc fill)
        : TYVVTabListGeneric(methodCount), fFill(fill) {}
    void Terminate() override { DeleteAll(); }
    void Forget() override { ForgetAll(); }
    TYVFillMethodsProc Fill() const { return fFill; }

private:
    TYVFillMethodsProc fFill;
};

template <typename Traits>
class TDelVTabList : public DelVTabListGeneric {
public:
    TDelVTabList() : DelVTabListGeneric(Traits::kMethodCount, &Traits::FillMethods) {}
    // This class's method table of `object`, or nil.
    const TYVMethodSlot* Lookup(TYVObjectPtr object) { return LookupClassVTab(*this, object, Fill()); }
};

// The process-wide nodes and lists.
CZEBPortTerminate& ZEBPortTerminator();
CZEBGStatePortTerminate& ZEBGStatePortTerminator();
CZEBGraphixPortTerminate& ZEBGraphixPortTerminator();
TDelVTabList<QXODictionaryTraits>& QXODictionaryVTabList();
TDelVTabList<const_QXODictionaryTraits>& ConstQXODictionaryVTabList();

// Client values of the port kinds: an object reference and the method tables
// it is called through; nil reference when a table could not be had.
struct ZEBPortRef {
    TYVRef ref;
    const TYVMethodSlot* portMethods = nullptr;
};
struct ZEBGStatePortRef : ZEBPortRef {
    const TYVMethodSlot* gStatePortMethods = nullptr;
};
struct ZEBGraphixPortRef {
    TYVRef ref;
    const TYVMethodSlot* graphixPortMethods = nullptr;
};

// Each sets the value's method field from its class list; when the class
// cannot be had, releases the reference and leaves it nil. Ports are attached
// as a pair on the same value: the port methods first, then the
// graphics-state port methods.
void AttachZEBPortMethods(CZEBPortTerminate& terminator, ZEBPortRef& value);
void AttachZEBGStatePortMethods(CZEBGStatePortTerminate& terminator, ZEBGStatePortRef& value);
void AttachZEBGraphixPortMethods(CZEBGraphixPortTerminate& terminator, ZEBGraphixPortRef& value);

// The same on the process-wide terminators.
inline void AttachZEBPortMethods(ZEBPortRef& value) { AttachZEBPortMethods(ZEBPortTerminator(), value); }
inline void AttachZEBGStatePortMethods(ZEBGStatePortRef& value) {
    AttachZEBGStatePortMethods(ZEBGStatePortTerminator(), value);
}
inline void AttachZEBGraphixPortMethods(ZEBGraphixPortRef& value) {
    AttachZEBGraphixPortMethods(ZEBGraphixPortTerminator(), value);
}

} // namespace TYV_NT_MT
