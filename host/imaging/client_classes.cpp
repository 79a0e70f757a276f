#include "client_classes.h"

#include <array>
#include <cstring>

namespace qvi {
namespace {

constexpr const TableNames* kPort = &TableNamed("ZEBPort");
constexpr const TableNames* kGStatePort = &TableNamed("ZEBGStatePort");
constexpr const TableNames* kGraphixPort = &TableNamed("ZEBGraphixPort");
constexpr const TableNames* kDictionary = &TableNamed("QXODictionary");
constexpr const TableNames* kConstDictionary = &TableNamed("ConstQXODictionary");

// A port is always a graphics-state port as well (clients attach both method
// tables to one object), and a dictionary answers the constant dictionary's
// methods too. A class answers its own table first: that decides a lookup by
// a short name alone that two of its tables share.
constexpr const TableNames* kPortTables[] = {kPort, kGStatePort};
constexpr const TableNames* kGStatePortTables[] = {kGStatePort, kPort};
constexpr const TableNames* kGraphixPortTables[] = {kGraphixPort};
constexpr const TableNames* kDictionaryTables[] = {kDictionary, kConstDictionary};
constexpr const TableNames* kConstDictionaryTables[] = {kConstDictionary};

constexpr std::array<ClassInfo, 5> kClientClasses = {{
    {kPort->name, kPortTables},
    {kGStatePort->name, kGStatePortTables},
    {kGraphixPort->name, kGraphixPortTables},
    {kDictionary->name, kDictionaryTables},
    {kConstDictionary->name, kConstDictionaryTables},
}};

constexpr ClassInfo kNamelessClass{nullptr, {}};

} // namespace

const ClassInfo* ClientClassNamed(const char* name) {
    if (!name) return nullptr;
    for (const ClassInfo& info : kClientClasses)
        if (std::strcmp(info.name, name) == 0) return &info;
    return nullptr;
}

const ClassInfo& NamelessClass() { return kNamelessClass; }

} // namespace qvi
