#pragma once
// The order in which the plug-in's implementation classes register during the
// library's static initialisation, kept as data: the rows of
// LayoutUIImplementations.inc, the table that also gives the implementation
// IDs, so the two cannot drift. Each class registers itself in its own source
// file; its record is initialised with the priority of its row, so the order
// is the same on every link and the host receives the registrations in
// exactly the reverse of this order.
#include <cstdint>
#include "ids/id_type.h"

enum class RegistrationOptionals : uint8_t {
    kNone,                  // create, destroy and size only
    kReadWrite,             // plus readWrite
    kStreamStateAndReset,   // plus streamState and reset, no readWrite
};

struct RegistrationRow {
    uint32_t id;
    const char* name;       // the implementation ID's name
    const char* className;  // the class that registers under it
    RegistrationOptionals optionals;
};

inline constexpr RegistrationRow kLayoutUIRegistrationOrder[] = {
#define QV_IMPL(name, number, cls, optionals) {number, #name, #cls, RegistrationOptionals::optionals},
#include "public/ids/LayoutUIImplementations.inc"
#undef QV_IMPL
};

inline constexpr int kLayoutUIRegistrationCount = static_cast<int>(sizeof kLayoutUIRegistrationOrder / sizeof kLayoutUIRegistrationOrder[0]);

// The row of `id`, or -1 when the plug-in does not register it.
constexpr int LayoutUIRegistrationIndex(ImplementationID id) {
    for (int i = 0; i < kLayoutUIRegistrationCount; ++i)
        if (kLayoutUIRegistrationOrder[i].id == id.Get()) return i;
    return -1;
}
