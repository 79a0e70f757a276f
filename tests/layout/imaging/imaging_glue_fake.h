/*
 * Stands in for the imaging libraries behind a single lookup function that is given to
 * LoadImagingGlue. A lookup goes through GetAddrProc, which records it, applies omissions and
 * checks the names, and AddressOf then answers a working function of Procs or a placeholder
 * address. The glue calls the Procs functions directly; they act on the one FakeImaging instance
 * under its lock and leave records that tests read as copies. FakeImaging::Reset must run before
 * anything else, since it creates the core errors, and it is also what frees objects, so counts of
 * 0 stay readable until then. The fixture at the end keeps that order for each test.
 */
#pragma once
// A small table-driven stand-in for the imaging libraries, for testing the
// plug-in's imaging glue in isolation. Its lookup procedure answers every
// name of the host's names file (checking the table, the short and the long
// name together), can be told to omit names, counts and records lookups, and
// owns a counter that tests bump or make nil. The base-library procedures the
// glue calls, and the factories the creation wrappers call, are small working
// fakes that record their arguments; every other name answers an address
// that is never called. Thread-safe: one lock guards its state.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "private/imaging/TYVGlue.h"
#include "imaging/imaging_host.h"
#include "imaging/imaging_procs.h"
#include "testkit/imaging_names_file.h"
#include "testkit/host_hooks.h"

namespace imaging_fake {

// isClass separates the two ways a name is found: class entries are methods looked up on an object
// through GetMethod, the others are procedures looked up through GetAddrProc.
struct NameEntry {
    std::string table;
    std::string shortName;
    std::string longName;
    bool isClass;
};

// Every name of the names file, read on its own (not through the tables the glue binds by).
inline const std::vector<NameEntry>& AllNames() {
    // Built once and never changed afterwards, so it can be read without the lock. An entry's
    // position also selects its placeholder address in Procs::Dummy, so the order has to stay
    // fixed while the process runs.
    static const std::vector<NameEntry> names = [] {
        std::vector<NameEntry> all;
        for (const qvh::test::NamedTable& table : qvh::test::NamesFile())
            for (const auto& [shortName, longName] : table.names)
                all.push_back({table.name, shortName, longName, table.isClass});
        return all;
    }();
    return names;
}

// The named tables in names-file order with their sizes.
inline std::vector<std::pair<std::string, std::size_t>> TableSizes(bool classes) {
    // Counts runs of neighbouring entries with the same table, which works because AllNames
    // appends one table after another. Entries of tables A, A, B give {A, 2} and {B, 1}.
    std::vector<std::pair<std::string, std::size_t>> sizes;
    for (const NameEntry& entry : AllNames()) {
        if (entry.isClass != classes) continue;
        // A new table starts at 0 because the increment below also counts its first entry.
        if (sizes.empty() || sizes.back().first != entry.table) sizes.emplace_back(entry.table, 0);
        ++sizes.back().second;
    }
    return sizes;
}

// The entry procedures, looked up under the table name "TYV" and accepted by GetAddrProc without
// consulting the names file. A name added here also needs an address in AddressOf, or its lookup
// answers nil.
inline const char* const kEntryNames[] = {"TYVRegisterProcAddress", "TYVReportError", "TYVUnregisterInterface",
                                          "TYVGetUnregisterCountAddr", "TYVIsMultiThreaded"};

// A library object: its primary instance lies at kObjectOffset, and the
// primary instance's second word is the class-name text.
struct FakeObject {
    // Starts at 1, the reference of whoever asked for the object. Nothing is deleted at 0.
    int64_t refs = 1;
    int64_t reserved = 0;
    // Start of the primary instance. className must stay directly behind it, because it is reached
    // as the instance's second word.
    void* primaryWord0 = nullptr;
    // Points into the text of an interned atom and is valid until Reset. It is null for objects
    // made by the factories, and GetMethod finds nothing on those.
    const char* className = nullptr;
};
// Two 8-byte fields lie in front, so this is 16. It is computed with offsetof so that it follows
// any change to the struct, and GetOffsetToPrimaryInstance reports the same value.
inline constexpr int32_t kObjectOffset = static_cast<int32_t>(offsetof(FakeObject, primaryWord0));

// There is one atom for each distinct text, so equal texts share a pointer. The count begins at 0
// because InternLocked adds the first reference itself.
struct FakeAtom {
    std::string text;
    int refs = 0;
};

// The message is an atom, or null for an error without text.
struct FakeError {
    int refs = 1;
    TYVAtomPtr message = nullptr;
};

// Remembers the data and how to free it until the last release. BufferRelease is the one place
// that runs freeProc; Reset deletes just this record.
struct FakeBuffer {
    int refs = 1;
    void* data = nullptr;
    TYVSharedBufferFreeProc freeProc = nullptr;
};

// Holds what was asked for, including lookups that were then answered with nil.
struct Lookup {
    std::string table, shortName, longName;
};

// Holds copies of the atoms' texts, so an entry stays readable after the glue deletes its atoms.
// Null atoms and a null class name are stored as empty strings.
struct MethodCall {
    std::string className, shortName, longName;
    int32_t flag;
};

// What a factory was called with: its name and its arguments widened to 64 bits.
struct FactoryCall {
    std::string name;
    // Inputs only, in the factory's own order. The pointers through which a result or an error is
    // returned are left out, so indexes count from the first real input.
    std::vector<uint64_t> args;
};

// Brings differently typed arguments into one comparable form. Pointers become their address and
// floats their bit pattern, so 0.5f gives 0x3F000000 and not 0. Other values pass through int64_t,
// which extends the sign: an int32_t of -1 becomes 0xFFFFFFFFFFFFFFFF, while a uint8_t of 0x46
// stays 0x46.
template <typename T>
uint64_t Widen(T value) {
    if constexpr (std::is_pointer_v<T>) return reinterpret_cast<uintptr_t>(value);
    else if constexpr (std::is_same_v<T, float>) {
        uint32_t bits;
        // Copies the bits, since a cast would convert the number and reading through a uint32_t
        // pointer would break the aliasing rules.
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    } else return static_cast<uint64_t>(static_cast<int64_t>(value));
}

// Holds the fake library's entire state. Methods whose names end in Locked expect the caller to
// hold fLock; the other methods that use the containers take it themselves.
class FakeImaging {
public:
    // One instance for the process, because the procedures are plain functions and have no
    // argument through which to reach a particular fake.
    static FakeImaging& Instance() {
        static FakeImaging fake;
        return fake;
    }

    // Back to a complete library with counter 1, nothing omitted or recorded; frees every fake object.
    void Reset() {
        // The mutex is not recursive, so the rest of this function may call just the Locked
        // helpers. Pointers handed out earlier dangle afterwards, so the glue has to let go of
        // them first.
        std::lock_guard guard(fLock);
        for (auto& [text, atom] : fAtoms) delete atom;
        fAtoms.clear();
        for (FakeError* error : fErrors) delete error;
        fErrors.clear();
        for (FakeObject* object : fObjects) delete object;
        fObjects.clear();
        for (FakeBuffer* buffer : fBuffers) delete buffer;
        fBuffers.clear();
        fOmitted.clear();
        fOmittedMethods.clear();
        fMethodErrors.clear();
        ClearRecordsLocked();
        fAllocs = fFrees = 0;
        // The value is set back but the address stays the same.
        fCounter = 1;
        nilCounter = false;
        nilCoreError0 = false;
        addRefFails = false;
        allocFails = false;
        newBufferFails = false;
        factoryReportsError = false;
        recordLookups = true;
        // Comes last because it adds to fErrors and fAtoms, which were cleared above. Code 0 gets
        // an error without a message, code 1 one with a text, and each starts with the fake's own
        // reference.
        fCoreErrors[0] = NewErrorLocked(nullptr);
        fCoreErrors[1] = NewErrorLocked("core error 1");
    }

    // Configuration (set before the glue looks anything up).
    // Lookups of (table, short name) answer nil; table "TYV" for the entry procedures.
    void Omit(const std::string& table, const std::string& shortName) {
        std::lock_guard guard(fLock);
        // Affects later lookups only: an address the glue has already bound stays in its tables.
        // Omitting the same name twice is the same as once.
        fOmitted.insert({table, shortName});
    }
    void Restore(const std::string& table, const std::string& shortName) {
        std::lock_guard guard(fLock);
        fOmitted.erase({table, shortName});
    }
    // GetMethod of `shortName` on objects of `className` finds nothing.
    void OmitMethod(const std::string& className, const std::string& shortName) {
        std::lock_guard guard(fLock);
        // Keyed by the class name given to NewObject, so the same method can still be found on
        // objects of another class.
        fOmittedMethods.insert({className, shortName});
    }
    void RestoreMethod(const std::string& className, const std::string& shortName) {
        std::lock_guard guard(fLock);
        fOmittedMethods.erase({className, shortName});
    }
    // GetMethod of `shortName` on objects of `className` answers a new error (and still finds the method).
    void FailMethodWithError(const std::string& className, const std::string& shortName) {
        std::lock_guard guard(fLock);
        // Independent of OmitMethod. With both set for the same pair, GetMethod answers an error
        // and a null method.
        fMethodErrors.insert({className, shortName});
    }
    // These switches are plain bools that the procedures read at each call. Set them while no
    // other thread is using the fake; Reset puts them back.
    bool nilCounter = false;          // TYVGetUnregisterCountAddr answers nil
    bool nilCoreError0 = false;       // GetCoreError(0) answers nil
    bool addRefFails = false;         // container AddRef answers 0
    bool allocFails = false;          // memory Alloc answers nil
    bool newBufferFails = false;      // shared-buffer NewBuffer answers nil
    // The forms that write their error through a pointer, built on MakeWithError, do answer an
    // object along with the error.
    bool factoryReportsError = false; // factories answer an error (and no object)
    // When false, the list of lookups stops growing but LookupCount still counts each one.
    bool recordLookups = true;

    // The library unregistered something.
    void BumpCounter() { std::atomic_ref<uint32_t>(fCounter).fetch_add(1); }
    // Uses atomic_ref because the glue holds the counter's raw address and may read it from
    // another thread.
    uint32_t Counter() { return std::atomic_ref<uint32_t>(fCounter).load(); }

    // Objects and errors for tests; the fake frees them at Reset.
    FakeObject* NewObject(const char* className) {
        std::lock_guard guard(fLock);
        // The fake keeps ownership; the caller gets a pointer with a count of 1 and must not
        // delete it.
        auto* object = new FakeObject;
        // The class name is an atom's text, as the library interns it; the object holds the atom.
        object->className = className ? InternLocked(className)->text.c_str() : nullptr;
        fObjects.push_back(object);
        return object;
    }
    // Each call makes a separate error with a count of 1, even when the text repeats; only the
    // message atom is shared.
    TYVErrorPtr NewError(const char* message) {
        std::lock_guard guard(fLock);
        return reinterpret_cast<TYVErrorPtr>(NewErrorLocked(message));
    }

    // Inspection.
    int LookupCount() const { return fLookupCount.load(); }
    std::vector<Lookup> Lookups() { return CopyLocked(fLookups); }
    // The short names looked up in `table`, in order.
    std::vector<std::string> LookedUp(const std::string& table) {
        // Lists repeated and omitted lookups too, so a test can see how far the glue got through a
        // table and whether it tried again.
        std::lock_guard guard(fLock);
        std::vector<std::string> names;
        for (const Lookup& lookup : fLookups)
            if (lookup.table == table) names.push_back(lookup.shortName);
        return names;
    }
    void ClearRecords() {
        std::lock_guard guard(fLock);
        ClearRecordsLocked();
    }
    std::vector<MethodCall> MethodCalls() { return CopyLocked(fMethodCalls); }
    std::vector<FactoryCall> FactoryCalls() { return CopyLocked(fFactoryCalls); }
    std::vector<TYVObjectPtr> AddRefs() { return CopyLocked(fAddRefs); }
    std::vector<TYVObjectPtr> Releases() { return CopyLocked(fReleases); }
    std::vector<TYVErrorPtr> ErrorAddRefs() { return CopyLocked(fErrorAddRefs); }
    std::vector<TYVErrorPtr> ErrorReleases() { return CopyLocked(fErrorReleases); }
    // Texts given to NewStringAtom, in order.
    std::vector<std::string> AtomsMade() { return CopyLocked(fAtomsMade); }
    std::vector<std::vector<uint64_t>> BufferCalls() { return CopyLocked(fBufferCalls); }
    // Answers 0 both for a text that was never interned and for one whose references have all been
    // given back.
    int AtomRefs(const std::string& text) {
        std::lock_guard guard(fLock);
        // Uses find because operator[] would insert a null atom for an unknown text.
        auto it = fAtoms.find(text);
        return it == fAtoms.end() ? 0 : it->second->refs;
    }
    int ErrorRefs(TYVErrorPtr error) {
        std::lock_guard guard(fLock);
        return reinterpret_cast<FakeError*>(error)->refs;
    }
    // Also works once the count has dropped to 0, as objects live until Reset. The object must be
    // one of the fake's and not null.
    int64_t ObjectRefs(TYVObjectPtr object) {
        std::lock_guard guard(fLock);
        return reinterpret_cast<FakeObject*>(object)->refs;
    }
    // Peeks without adding a reference, unlike GetCoreError. The code must be 0 or 1, and the
    // pointer changes with each Reset.
    TYVErrorPtr CoreError(int code) { return reinterpret_cast<TYVErrorPtr>(fCoreErrors[code]); }
    // Successful Alloc calls minus Free calls on non-null blocks, so 0 means that everything has
    // been given back. ClearRecords leaves both numbers alone, while Reset clears them.
    int64_t LiveBlocks() {
        std::lock_guard guard(fLock);
        return fAllocs - fFrees;
    }
    int64_t Allocs() {
        std::lock_guard guard(fLock);
        return fAllocs;
    }
    int LiveBuffers() {
        std::lock_guard guard(fLock);
        int live = 0;
        // Released buffers stay in the list with a count of 0, so the list's size would not tell
        // how many are live.
        for (FakeBuffer* buffer : fBuffers) live += buffer->refs > 0 ? 1 : 0;
        return live;
    }

    // What the lookup procedure answers for (table, short name), ignoring omissions.
    static void* AddressOf(const std::string& table, const std::string& shortName);

    // The procedures (static, so their addresses go into the tables).
    static void* GetAddrProc(const char* table, const char* shortName, const char* longName);

private:
    // The procedures are outside this class but need its lock and containers.
    friend struct Procs;

    // A copy of a record, taken under the lock (the glue may be writing it
    // from another thread).
    template <class T>
    T CopyLocked(const T& record) {
        // The return value is copied before the guard is destroyed, so the copy is complete while
        // the lock is still held.
        std::lock_guard guard(fLock);
        return record;
    }
    // Empties what was observed and nothing else: objects, atoms, omissions, switches and
    // allocation counts survive, which lets a test clear in mid-course.
    void ClearRecordsLocked() {
        fLookups.clear();
        fMethodCalls.clear();
        fFactoryCalls.clear();
        fAddRefs.clear();
        fReleases.clear();
        fErrorAddRefs.clear();
        fErrorReleases.clear();
        fAtomsMade.clear();
        fBufferCalls.clear();
        fLookupCount.store(0);
    }

    // Returns the atom for a text with one more reference. Interning the same text twice gives the
    // same pointer and a count of 2. The text must not be null, as it becomes a std::string key.
    FakeAtom* InternLocked(const char* text) {
        // A reference into the map: a new text gets a null slot here, which the next line fills.
        // An atom whose count fell to 0 is still in the map and is used again.
        FakeAtom*& atom = fAtoms[text];
        if (!atom) atom = new FakeAtom{text, 0};
        ++atom->refs;
        return atom;
    }
    FakeError* NewErrorLocked(const char* message) {
        auto* error = new FakeError;
        // A null message skips interning and leaves the error without an atom. Otherwise the error
        // holds one reference to it, which AtomRefs will include.
        if (message) error->message = reinterpret_cast<TYVAtomPtr>(InternLocked(message));
        fErrors.push_back(error);
        return error;
    }

    // Guards the containers and the reference counts. It is not recursive, so code holding it must
    // not call a public method that locks.
    std::mutex fLock;
    // Holds pointers so that an atom's address, which is the handle the glue keeps, stays put as
    // the map grows.
    std::map<std::string, FakeAtom*> fAtoms;
    std::vector<FakeError*> fErrors;
    std::vector<FakeObject*> fObjects;
    std::vector<FakeBuffer*> fBuffers;
    // The first set is keyed by table and short name, the other two by class name and short name.
    std::set<std::pair<std::string, std::string>> fOmitted, fOmittedMethods, fMethodErrors;
    std::vector<Lookup> fLookups;
    std::vector<MethodCall> fMethodCalls;
    std::vector<FactoryCall> fFactoryCalls;
    std::vector<TYVObjectPtr> fAddRefs, fReleases;
    std::vector<TYVErrorPtr> fErrorAddRefs, fErrorReleases;
    std::vector<std::string> fAtomsMade;
    std::vector<std::vector<uint64_t>> fBufferCalls;
    int64_t fAllocs = 0, fFrees = 0;
    // Atomic so that GetAddrProc can count a lookup before it takes the lock.
    std::atomic<int> fLookupCount{0};
    // The glue is given this variable's address, so it has to live as long as the process. The
    // alignment is stated for atomic_ref.
    alignas(4) uint32_t fCounter = 1;
    // Null until the first Reset. fErrors owns these as well, so they must not be deleted through
    // this array.
    FakeError* fCoreErrors[2] = {nullptr, nullptr};
};

inline FakeImaging& Fake() { return FakeImaging::Instance(); }

// The functions whose addresses are given to the glue. They are static members so that each is an
// ordinary function pointer, and their parameter lists must match the types through which the glue
// calls them, because the casts in AddressOf hide any mismatch from the compiler.
struct Procs {
    static FakeImaging& F() { return FakeImaging::Instance(); }
    static std::mutex& L() { return F().fLock; }

    // Entry procedures.
    static int32_t RegisterProcAddress(const char*, const char*, void*) { return 0; }
    static void ReportError(TYVErrorPtr) {}
    static int32_t UnregisterInterface(const char*) { return 0; }
    // Answers the live counter and not a snapshot, so a later BumpCounter shows through a pointer
    // the glue already holds.
    static volatile uint32_t* GetUnregisterCountAddr() { return F().nilCounter ? nullptr : &F().fCounter; }
    static int32_t IsMultiThreaded() { return 1; }

    // Container.
    static uint32_t AddRef(TYVObjectPtr object) {
        std::lock_guard guard(L());
        // Recorded before the checks, so nil objects and failed attempts appear in AddRefs too.
        F().fAddRefs.push_back(object);
        // A failure answers 0 and leaves the count as it was; the caller then owns no new
        // reference and must not release one.
        if (!object || F().addRefFails) return 0;
        return static_cast<uint32_t>(++reinterpret_cast<FakeObject*>(object)->refs);
    }
    static uint32_t Release(TYVObjectPtr object) {
        std::lock_guard guard(L());
        F().fReleases.push_back(object);
        if (!object) return 0;
        // Reaching 0 deletes nothing, which lets tests confirm that an object was given back.
        return static_cast<uint32_t>(--reinterpret_cast<FakeObject*>(object)->refs);
    }
    static TYVErrorPtr GetMethod(void** method, TYVObjectPtr object, TYVAtomPtr shortName, TYVAtomPtr longName,
                                 int32_t flag) {
        std::lock_guard guard(L());
        // The object must not be null. Its class name is used for the record, the omissions and
        // the planned errors; the search below goes by the method's names alone.
        const char* className = reinterpret_cast<FakeObject*>(object)->className;
        const std::string shortText = shortName ? reinterpret_cast<FakeAtom*>(shortName)->text : "";
        const std::string longText = longName ? reinterpret_cast<FakeAtom*>(longName)->text : "";
        // Recorded before the outcome is known, so a test also sees calls that find nothing.
        F().fMethodCalls.push_back({className ? className : "", shortText, longText, flag});
        *method = nullptr;
        if (className && !F().fOmittedMethods.count({className, shortText})) {
            const auto& names = AllNames();
            // Both names must belong to the same class entry, so a right short name with a wrong
            // long name finds nothing. The first match supplies the index for the placeholder
            // address.
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i].isClass && names[i].shortName == shortText && names[i].longName == longText) {
                    *method = Dummy(i);
                    break;
                }
        }
        // Checked after the search so that the error can arrive together with a method that was
        // found.
        if (className && F().fMethodErrors.count({className, shortText}))
            return reinterpret_cast<TYVErrorPtr>(F().NewErrorLocked("method lookup failed"));
        return nullptr;
    }
    static int32_t GetOffsetToPrimaryInstance() { return kObjectOffset; }

    // Errors.
    static TYVErrorPtr GetCoreError(uint32_t code) {
        std::lock_guard guard(L());
        if (code > 1 || (code == 0 && F().nilCoreError0)) return nullptr;
        // Each answer carries a reference that the caller has to release. The fake's own reference
        // keeps the count above 0 in balanced use.
        ++F().fCoreErrors[code]->refs;
        return reinterpret_cast<TYVErrorPtr>(F().fCoreErrors[code]);
    }
    static uint32_t ErrorAddRef(TYVErrorPtr error) {
        std::lock_guard guard(L());
        F().fErrorAddRefs.push_back(error);
        return error ? static_cast<uint32_t>(++reinterpret_cast<FakeError*>(error)->refs) : 0;
    }
    static uint32_t ErrorRelease(TYVErrorPtr error) {
        std::lock_guard guard(L());
        F().fErrorReleases.push_back(error);
        return error ? static_cast<uint32_t>(--reinterpret_cast<FakeError*>(error)->refs) : 0;
    }
    // The atom is lent without a reference being added, so the caller must not delete it.
    static TYVAtomPtr GetErrorMessage(TYVErrorPtr error) {
        std::lock_guard guard(L());
        return error ? reinterpret_cast<FakeError*>(error)->message : nullptr;
    }

    // String atoms.
    static TYVAtomPtr NewStringAtom(const char* text) {
        if (!text) return nullptr;
        std::lock_guard guard(L());
        // Only texts asked for through this procedure are listed. Class names and error messages
        // that the fake interns for itself do not appear in AtomsMade.
        F().fAtomsMade.push_back(text);
        return reinterpret_cast<TYVAtomPtr>(F().InternLocked(text));
    }
    static void DeleteStringAtom(TYVAtomPtr atom) {
        std::lock_guard guard(L());
        if (atom) --reinterpret_cast<FakeAtom*>(atom)->refs;   // kept at 0 so tests can read the count
    }
    // Needs no lock, because an atom's text never changes between its creation and Reset. The
    // pointer stays valid that long, even if the count drops to 0.
    static const char* GetCString(TYVAtomPtr atom) {
        return atom ? reinterpret_cast<FakeAtom*>(atom)->text.c_str() : nullptr;
    }
    static uint32_t StringAddRef(TYVAtomPtr atom) {
        std::lock_guard guard(L());
        return atom ? static_cast<uint32_t>(++reinterpret_cast<FakeAtom*>(atom)->refs) : 0;
    }

    // Memory.
    static void* Alloc(std::size_t size) {
        std::lock_guard guard(L());
        // A refused allocation is not counted, so LiveBlocks stays balanced when allocFails is
        // set.
        if (F().allocFails) return nullptr;
        ++F().fAllocs;
        return std::malloc(size);
    }
    static void* Realloc(void* block, std::size_t size) { return std::realloc(block, size); }
    static void Free(void* block) {
        std::lock_guard guard(L());
        // Freeing null is allowed and not counted, since no Alloc matches it.
        if (block) ++F().fFrees;
        std::free(block);
    }
    static std::size_t GetBlockSize(void*) { return 0; }

    // Shared buffers.
    static TYVSharedBufferPtr NewBuffer(std::size_t size, void* data, TYVSharedBufferFreeProc freeProc, uint32_t flags,
                                        void* reserved) {
        std::lock_guard guard(L());
        // Recorded before the failure switch is looked at, so BufferCalls also shows attempts that
        // answered nil.
        F().fBufferCalls.push_back({size, Widen(data), Widen(reinterpret_cast<void*>(freeProc)), flags, Widen(reserved)});
        // On failure the data is neither kept nor freed; it remains the caller's to deal with.
        if (F().newBufferFails) return nullptr;
        auto* buffer = new FakeBuffer{1, data, freeProc};
        F().fBuffers.push_back(buffer);
        return reinterpret_cast<TYVSharedBufferPtr>(buffer);
    }
    static uint32_t BufferRelease(TYVSharedBufferPtr handle) {
        void* data = nullptr;
        TYVSharedBufferFreeProc freeProc = nullptr;
        // Collects what is needed inside the locked block and acts on it after the block. The free
        // function is foreign code and could call back into the fake, which would deadlock if the
        // lock were still held.
        int left;
        {
            std::lock_guard guard(L());
            auto* buffer = reinterpret_cast<FakeBuffer*>(handle);
            left = --buffer->refs;
            // Only the release that reaches 0 picks up the data. With a count of 2, the first
            // release answers 1 and frees nothing, and the second answers 0 and frees the data.
            if (left == 0) data = buffer->data, freeProc = buffer->freeProc;
        }
        // A buffer made without a free function leaves its data to the caller.
        if (freeProc && data) freeProc(data);
        return static_cast<uint32_t>(left);
    }

    // Factories: record, then answer a new object (or an error).
    template <typename... Args>
    static TYVErrorPtr Make(const char* name, TYVObjectPtr* result, Args... args) {
        std::lock_guard guard(L());
        // The result pointer is not among the recorded arguments. A call that is about to fail is
        // recorded as well.
        F().fFactoryCalls.push_back({name, {Widen(args)...}});
        // Returns with *result unwritten, so the caller must have set it to nil beforehand.
        if (F().factoryReportsError) return reinterpret_cast<TYVErrorPtr>(F().NewErrorLocked("factory failed"));
        // The object has no class name and a count of 1, which belongs to the caller. The fake
        // still frees its memory at Reset.
        auto* object = new FakeObject;
        F().fObjects.push_back(object);
        *result = reinterpret_cast<TYVObjectPtr>(object);
        return nullptr;
    }
    template <typename... Args>
    static TYVObjectPtr MakeWithError(const char* name, TYVErrorPtr* error, Args... args) {
        std::lock_guard guard(L());
        F().fFactoryCalls.push_back({name, {Widen(args)...}});
        auto* object = new FakeObject;
        F().fObjects.push_back(object);
        // *error is written only when there is an error, so the caller must start it at nil. The
        // object is returned in both cases.
        if (F().factoryReportsError) *error = reinterpret_cast<TYVErrorPtr>(F().NewErrorLocked("factory failed"));
        return reinterpret_cast<TYVObjectPtr>(object);
    }
    static TYVErrorPtr NewBaseColorSpace(TYVObjectPtr* r, int32_t family, uint8_t flags) {
        return Make("NewBaseColorSpace", r, family, flags);
    }
    static TYVErrorPtr NewCalColorSpace(TYVObjectPtr* r, TYVObjectPtr profile, uint8_t flags) {
        return Make("NewCalColorSpace", r, profile, flags);
    }
    static TYVErrorPtr NewPath(TYVObjectPtr* r, int32_t count, const void* extra, const uint32_t* values, void* x,
                               uint8_t flags, int32_t value, TYVObjectPtr object) {
        return Make("NewPath", r, count, extra, values, x, flags, value, object);
    }
    static TYVErrorPtr NewGroup(TYVObjectPtr* r, void* a, void* b, int32_t c, void* d, void* e, void* f, void* g,
                                void* h) {
        return Make("NewGroup", r, a, b, c, d, e, f, g, h);
    }
    static TYVErrorPtr NewChangedArea(TYVObjectPtr* r, int32_t a) { return Make("NewChangedArea", r, a); }
    static TYVErrorPtr NewGraphicIterator(TYVObjectPtr* r, TYVObjectPtr graphic, void* a, void* b) {
        return Make("NewZEBGraphicIterator", r, graphic, a, b);
    }
    // In this form the error pointer comes last, after the inputs, whereas the factories built on
    // Make take their result pointer first.
    static TYVObjectPtr NewImagePort(TYVObjectPtr image, TYVErrorPtr* error) {
        return MakeWithError("NewImagePort", error, image);
    }
    static TYVObjectPtr NewCompositePort(TYVObjectPtr a, TYVObjectPtr b, TYVErrorPtr* error) {
        return MakeWithError("NewCompositePort", error, a, b);
    }

    // Addresses that stand for procedures nobody calls.
    static void* Dummy(std::size_t index) {
        // Gives each index its own non-null address that stays the same for the whole run, so
        // tests can compare what the glue bound with AddressOf. These bytes are data and must
        // never be called. The index has to be below 2048, which limits how many names the names
        // file may hold.
        static char dummies[2048];
        return &dummies[index];
    }
};

inline void* FakeImaging::AddressOf(const std::string& table, const std::string& shortName) {
    // Procedures with a working body. Built once, then read without the lock. The keys are table
    // and short name, because short names such as AddRef and Release occur in several tables.
    static const std::map<std::pair<std::string, std::string>, void*> implemented = {
        {{"TYVContainerInterface", "AddRef"}, reinterpret_cast<void*>(&Procs::AddRef)},
        {{"TYVContainerInterface", "Release"}, reinterpret_cast<void*>(&Procs::Release)},
        {{"TYVContainerInterface", "GetMethod"}, reinterpret_cast<void*>(&Procs::GetMethod)},
        {{"TYVContainerInterface", "GetOffsetToPrimaryInstance"},
         reinterpret_cast<void*>(&Procs::GetOffsetToPrimaryInstance)},
        {{"TYVErrorInterface", "GetCoreError"}, reinterpret_cast<void*>(&Procs::GetCoreError)},
        {{"TYVErrorInterface", "AddRef"}, reinterpret_cast<void*>(&Procs::ErrorAddRef)},
        {{"TYVErrorInterface", "Release"}, reinterpret_cast<void*>(&Procs::ErrorRelease)},
        {{"TYVErrorInterface", "GetErrorMessage"}, reinterpret_cast<void*>(&Procs::GetErrorMessage)},
        {{"TYVStringInterface", "NewStringAtom"}, reinterpret_cast<void*>(&Procs::NewStringAtom)},
        {{"TYVStringInterface", "DeleteStringAtom"}, reinterpret_cast<void*>(&Procs::DeleteStringAtom)},
        {{"TYVStringInterface", "GetCString"}, reinterpret_cast<void*>(&Procs::GetCString)},
        {{"TYVStringInterface", "AddRef"}, reinterpret_cast<void*>(&Procs::StringAddRef)},
        {{"TYVMemoryInterface", "Alloc"}, reinterpret_cast<void*>(&Procs::Alloc)},
        {{"TYVMemoryInterface", "Realloc"}, reinterpret_cast<void*>(&Procs::Realloc)},
        {{"TYVMemoryInterface", "Free"}, reinterpret_cast<void*>(&Procs::Free)},
        {{"TYVMemoryInterface", "GetBlockSize"}, reinterpret_cast<void*>(&Procs::GetBlockSize)},
        {{"TYVSharedBuffInterface", "NewBuffer"}, reinterpret_cast<void*>(&Procs::NewBuffer)},
        {{"TYVSharedBuffInterface", "Release"}, reinterpret_cast<void*>(&Procs::BufferRelease)},
        {{"ZEBNewColorSpaceInterface", "NewBaseColorSpace"}, reinterpret_cast<void*>(&Procs::NewBaseColorSpace)},
        {{"ZEBNewColorSpaceInterface", "NewCalColorSpace"}, reinterpret_cast<void*>(&Procs::NewCalColorSpace)},
        {{"ZEBNewPathInterface", "NewPath"}, reinterpret_cast<void*>(&Procs::NewPath)},
        {{"ZEBNewGraphicGroupInterface", "NewGroup"}, reinterpret_cast<void*>(&Procs::NewGroup)},
        {{"ZEBNewChangedAreaInterface", "NewChangedArea"}, reinterpret_cast<void*>(&Procs::NewChangedArea)},
        {{"ZEBNewGraphicIteratorInterface", "NewZEBGraphicIterator"},
         reinterpret_cast<void*>(&Procs::NewGraphicIterator)},
        {{"ZEBNewRasterPortInterface", "NewImagePort"}, reinterpret_cast<void*>(&Procs::NewImagePort)},
        {{"ZEBNewRasterPortInterface", "NewCompositePort"}, reinterpret_cast<void*>(&Procs::NewCompositePort)},
        {{"TYV", "TYVRegisterProcAddress"}, reinterpret_cast<void*>(&Procs::RegisterProcAddress)},
        {{"TYV", "TYVReportError"}, reinterpret_cast<void*>(&Procs::ReportError)},
        {{"TYV", "TYVUnregisterInterface"}, reinterpret_cast<void*>(&Procs::UnregisterInterface)},
        {{"TYV", "TYVGetUnregisterCountAddr"}, reinterpret_cast<void*>(&Procs::GetUnregisterCountAddr)},
        {{"TYV", "TYVIsMultiThreaded"}, reinterpret_cast<void*>(&Procs::IsMultiThreaded)},
    };
    // Working procedures win over placeholders. For any other name the position in AllNames picks
    // the address, and a name in neither place gives null.
    if (auto it = implemented.find({table, shortName}); it != implemented.end()) return it->second;
    const auto& names = AllNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].isClass && names[i].table == table && names[i].shortName == shortName) return Procs::Dummy(i);
    return nullptr;
}

inline void* FakeImaging::GetAddrProc(const char* table, const char* shortName, const char* longName) {
    FakeImaging& fake = Instance();
    // Counted ahead of all the checks, so lookups with a null name or an omitted one are included.
    fake.fLookupCount.fetch_add(1);
    // Must come before the strings are built below, since a std::string cannot be made from null.
    // Such a lookup is counted but not listed.
    if (!table || !shortName || !longName) return nullptr;
    {
        std::lock_guard guard(fake.fLock);
        // Recorded before the omission check, so tests can see that the glue asked for an omitted
        // name.
        if (fake.recordLookups) fake.fLookups.push_back({table, shortName, longName});
        if (fake.fOmitted.count({table, shortName})) return nullptr;
    }
    // The entry procedures have no separate long name, so both names must be equal. This test
    // comes after the omission check, which is why Omit works for them too. The lock is no longer
    // needed from here on, as only constant data is read.
    if (std::strcmp(table, "TYV") == 0) {
        if (std::strcmp(shortName, longName) != 0) return nullptr;
        for (const char* name : kEntryNames)
            if (std::strcmp(name, shortName) == 0) return AddressOf(table, shortName);
        // Ends here so that an unknown entry name is not searched for in the names file.
        return nullptr;
    }
    // Only the exact (table, short, long) triple of the names file answers.
    for (const NameEntry& entry : AllNames())
        if (!entry.isClass && entry.table == table && entry.shortName == shortName)
            return entry.longName == longName ? AddressOf(table, shortName) : nullptr;
    return nullptr;
}

// Passes straight on to the static member, giving the tests a free function to hand to the loader.
inline void* FakeGetAddrProc(const char* table, const char* shortName, const char* longName) {
    return FakeImaging::GetAddrProc(table, shortName, longName);
}

} // namespace imaging_fake

// The fixture of the glue's tests.
namespace imaging_fake {

// Each test starts from a glue fresh from static initialisation and a
// complete fake, and leaves them so; the glue is reset while the fake it was
// bound to is still intact.
class ImagingGlueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fake().Reset();
        // Comes after the fake's reset, which is harmless because the preceding TearDown has
        // already unbound the glue.
        TYV_NT_MT::test::ResetGlueForTesting();
        qvh::ImagingErrorLog::Clear();
        qvh::test::SetImagingErrorsThrow(false);
    }
    void TearDown() override {
        // First, because a test may have switched throwing on, and the glue reset that follows
        // should not run in that mode.
        qvh::test::SetImagingErrorsThrow(false);
        // Has to precede the fake's reset, which deletes the atoms, errors and objects the glue
        // may still refer to.
        TYV_NT_MT::test::ResetGlueForTesting();
        Fake().Reset();
        qvh::ImagingErrorLog::Clear();
    }
    static FakeImaging& fake() { return Fake(); }
    // Not called by SetUp, so a test can omit names or set switches before the glue looks anything
    // up.
    static int32_t Load() { return TYV_NT_MT::LoadImagingGlue(&FakeGetAddrProc); }
    // The object has a count of 1 and belongs to the fake, which frees it at Reset even if the
    // test never releases it.
    static TYVObjectPtr Object(const char* className) {
        return reinterpret_cast<TYVObjectPtr>(Fake().NewObject(className));
    }
};

} // namespace imaging_fake
