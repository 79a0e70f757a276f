/*
 * Interns C strings in a map from text to a counted record and hands out the record's address as
 * the handle. Making, counting and dropping an atom run under the table's lock, and a handle is
 * checked by its magic number and count before its count changes. Reading the text takes no lock
 * and relies on the count the caller holds.
 */
#include "atoms.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "procs.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

struct Atom {
    static constexpr uint32_t kMagic = 0x51564154;   // "QVAT"
    uint32_t magic = kMagic;
    uint32_t count = 0;
    const char* text = nullptr;   // the table's key: it never moves while the atom lives
};

struct AtomTable {
    std::mutex lock;
    std::unordered_map<std::string, Atom> atoms;   // nodes keep their address across rehashing
};

// Never destroyed: errors and clients may drop atoms during static destruction.
AtomTable& Table() {
    static AtomTable* table = new AtomTable;
    return *table;
}

// Call with the table's lock held: the count it tests is a plain integer that other threads change
// under that lock.
Atom* AtomOf(TYVAtomPtr handle) {
    auto* atom = reinterpret_cast<Atom*>(handle);
    if (atom->magic == Atom::kMagic && atom->count > 0) return atom;
    QV_ASSERT_FAIL("imaging: %p is not a live string atom", static_cast<void*>(handle));
    return nullptr;
}

} // namespace

TYVAtomPtr NewAtom(const char* text) {
    if (!text) return nullptr;
    AtomTable& table = Table();
    std::lock_guard guard(table.lock);
    auto [it, inserted] = table.atoms.try_emplace(text);
    Atom& atom = it->second;
    // Set at the first insertion alone, from the key inside the map node. A second NewAtom("a")
    // finds the same node and takes the count from 1 to 2, so two DeleteAtom calls are then needed
    // to remove it.
    if (inserted) atom.text = it->first.c_str();
    ++atom.count;
    return reinterpret_cast<TYVAtomPtr>(&atom);
}

void DeleteAtom(TYVAtomPtr handle) {
    if (!handle) return;
    AtomTable& table = Table();
    std::lock_guard guard(table.lock);
    Atom* atom = AtomOf(handle);
    if (!atom || --atom->count > 0) return;
    atom->magic = 0;
    // The key is copied into a temporary string because atom->text points into the node that is
    // being erased.
    table.atoms.erase(std::string(atom->text));
}

const char* AtomText(TYVAtomPtr handle) {
    // The text is fixed when the atom is made; the caller's count keeps it.
    return handle ? reinterpret_cast<Atom*>(handle)->text : nullptr;
}

uint32_t AtomAddRef(TYVAtomPtr handle) {
    if (!handle) return 0;
    AtomTable& table = Table();
    std::lock_guard guard(table.lock);
    Atom* atom = AtomOf(handle);
    return atom ? ++atom->count : 0;
}

int64_t LiveAtomCount() {
    AtomTable& table = Table();
    std::lock_guard guard(table.lock);
    return static_cast<int64_t>(table.atoms.size());
}

namespace {

const ProcAddress kStringProcs[] = {
    Implements<TYVStringNewStringAtomProc>(ProcIndex("TYVStringInterface", "TYVNewStringAtomProc"), &NewAtom),
    Implements<TYVStringDeleteStringAtomProc>(ProcIndex("TYVStringInterface", "TYVDeleteStringAtomProc"), &DeleteAtom),
    Implements<TYVStringGetCStringProc>(ProcIndex("TYVStringInterface", "TYVGetCStringProc"), &AtomText),
    Implements<TYVStringAddRefProc>(ProcIndex("TYVStringInterface", "TYVAddRefStringAtomProc"), &AtomAddRef),
};

} // namespace

std::span<const ProcAddress> StringProcs() { return kStringProcs; }

} // namespace qvi
