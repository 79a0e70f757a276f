// Dictionaries: string keys (compared by text) to pointer-sized values kept
// as given. Graphics, metadata and ports carry them; draw threads read the
// dictionaries of a recorded tree while the main thread may read them too,
// so each dictionary has its own reader-writer lock.
#include <map>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>

#include "atoms.h"
#include "client_classes.h"
#include "errors.h"
#include "graphics_internal.h"
#include "imaging/zeb_procs.h"
#include "ports.h"
#include "procs.h"

namespace qvi {
namespace {

const ClassInfo& DictionaryClass() {
    static const ClassInfo* const info = ClientClassNamed("QXODictionary");
    return *info;
}

struct Dictionary : Object {
    Dictionary() noexcept : Object(DictionaryClass(), &DestroyAs<Dictionary>) {}
    mutable std::shared_mutex lock;
    std::map<std::string, void*, std::less<>> entries;
};

Dictionary* NewDictionaryObject() { return new (std::nothrow) Dictionary; }

Dictionary* AsDictionary(Object* object) {
    // The class alone is not enough: a test object may carry it.
    return object && object->destroy == &DestroyAs<Dictionary> ? static_cast<Dictionary*>(object) : nullptr;
}

TYVErrorPtr Bad(const std::string& text) { return NewCoreError(kBadArgument, text); }

// The dictionary a method was called on: a dictionary itself, or the
// dictionary of a drawing port (its own, made on first use when `make`).
Dictionary* Target(TYVObjectPtr handle, bool make) {
    Object* object = ObjectFromHandle(handle);
    if (Dictionary* dictionary = AsDictionary(object)) return dictionary;
    DrawingPort* port = DrawingPortOf(handle, true);
    if (!port) return nullptr;
    // A port belongs to the thread that uses it: no lock for its own slot.
    if (!port->dictionary && make) port->dictionary = HandleOf(NewDictionaryObject());
    return AsDictionary(ObjectFromHandle(port->dictionary));
}

TYVErrorPtr Set(TYVObjectPtr handle, TYVAtomPtr key, void* value) {
    const char* text = AtomText(key);
    if (!text) return Bad("QXODictionarySet: nil key");
    Dictionary* dictionary = Target(handle, true);
    if (!dictionary) return Bad("QXODictionarySet: not a dictionary or a port");
    std::unique_lock guard(dictionary->lock);
    dictionary->entries.insert_or_assign(std::string(text), value);
    return nullptr;
}

TYVErrorPtr Get(TYVObjectPtr handle, TYVAtomPtr key, void** value) {
    if (!value) return Bad("QXODictionaryGet: nil output");
    *value = nullptr;
    const char* text = AtomText(key);
    if (!text) return Bad("QXODictionaryGet: nil key");
    if (!ObjectFromHandle(handle)) return Bad("QXODictionaryGet: not a dictionary or a port");
    const Dictionary* dictionary = Target(handle, false);
    if (!dictionary) {
        if (!DrawingPortOf(handle, true)) return Bad("QXODictionaryGet: not a dictionary or a port");
        return nullptr;   // a port without entries
    }
    std::shared_lock guard(dictionary->lock);
    auto it = dictionary->entries.find(std::string_view(text));
    if (it != dictionary->entries.end()) *value = it->second;
    return nullptr;
}

TYVErrorPtr Clone(TYVObjectPtr handle, TYVObjectPtr* clone) {
    if (!clone) return Bad("QXODictionaryClone: nil output");
    *clone = nullptr;
    if (!ObjectFromHandle(handle)) return Bad("QXODictionaryClone: not a dictionary or a port");
    const Dictionary* source = Target(handle, false);
    if (!source && !DrawingPortOf(handle, true)) return Bad("QXODictionaryClone: not a dictionary or a port");
    Dictionary* copy = NewDictionaryObject();
    if (!copy) return CoreError(kOutOfMemory);
    if (source) {
        std::shared_lock guard(source->lock);
        copy->entries = source->entries;
    }
    *clone = HandleOf(copy);
    return nullptr;
}

TYVErrorPtr CopyEntries(TYVObjectPtr handle, TYVObjectPtr sourceHandle) {
    Dictionary* source = AsDictionary(ObjectFromHandle(sourceHandle));
    if (!source) return Bad("QXODictionaryCopyEntries: the source is not a dictionary");
    Dictionary* target = Target(handle, true);
    if (!target) return Bad("QXODictionaryCopyEntries: not a dictionary or a port");
    if (target == source) return nullptr;
    // Copied out first: the two locks are never held together.
    std::map<std::string, void*, std::less<>> entries;
    {
        std::shared_lock guard(source->lock);
        entries = source->entries;
    }
    std::unique_lock guard(target->lock);
    for (auto& [key, value] : entries) target->entries.insert_or_assign(key, value);
    return nullptr;
}

using NewDictionaryProc = TYVErrorPtr (*)(TYVObjectPtr* result);

TYVErrorPtr NewDictionary(TYVObjectPtr* result) {
    if (!result) return Bad("ZEBNewDictionaryProc: nil output");
    Dictionary* dictionary = NewDictionaryObject();
    *result = HandleOf(dictionary);
    return dictionary ? nullptr : CoreError(kOutOfMemory);
}

constexpr const char* kDictionary = "QXODictionary";
constexpr const char* kConstDictionary = "ConstQXODictionary";
constexpr const char* kPort = "ZEBPort";
const ProcAddress kDictionaryProcs[] = {
    Implements<NewDictionaryProc>(ProcIndex("ZEBNewDictionaryInterface", "ZEBNewDictionaryProc"), &NewDictionary),
    Implements<QXODictionarySetProc>(ProcIndex(kDictionary, "QXODictionarySetProc"), &Set),
    Implements<QXODictionaryGetProc>(ProcIndex(kConstDictionary, "QXODictionaryGetProc"), &Get),
    Implements<QXODictionaryCloneProc>(ProcIndex(kConstDictionary, "QXODictionaryCloneProc"), &Clone),
    Implements<QXODictionaryCopyEntriesProc>(ProcIndex(kConstDictionary, "QXODictionaryCopyEntriesProc"),
                                             &CopyEntries),
    Implements<QXODictionarySetProc>(ProcIndex(kPort, "QXODictionarySetProc"), &Set),
    Implements<QXODictionaryGetProc>(ProcIndex(kPort, "QXODictionaryGetProc"), &Get),
    Implements<QXODictionaryCloneProc>(ProcIndex(kPort, "QXODictionaryCloneProc"), &Clone),
    Implements<QXODictionaryCopyEntriesProc>(ProcIndex(kPort, "QXODictionaryCopyEntriesProc"), &CopyEntries),
};

} // namespace

bool IsDictionary(const Object* object) { return AsDictionary(const_cast<Object*>(object)) != nullptr; }

std::span<const ProcAddress> DictionaryProcs() { return kDictionaryProcs; }

} // namespace qvi
