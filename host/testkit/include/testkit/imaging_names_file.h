#pragma once
// The imaging names file read on its own, as the tests' oracle: not through
// the compile-time tables the libraries and the glue share
// (imaging/imaging_names.h), so that a fault in those shows.
#include <string>
#include <utility>
#include <vector>

namespace qvh::test {

// A table (or client class) of the names file with its names in table order.
struct NamedTable {
    std::string name;
    bool isClass = false;
    int declaredCount = 0;
    std::vector<std::pair<std::string, std::string>> names;   // (short, long)
};

inline std::vector<NamedTable> NamesFile() {
    std::vector<NamedTable> tables;
#define QV_IMAGING_TABLE(name, count) tables.push_back({name, false, count, {}});
#define QV_IMAGING_CLASS(name, count) tables.push_back({name, true, count, {}});
#define QV_IMAGING_PROC(shortName, longName) tables.back().names.emplace_back(shortName, longName);
#define QV_IMAGING_END()
#include "imaging/imaging_names.inc"
#undef QV_IMAGING_TABLE
#undef QV_IMAGING_CLASS
#undef QV_IMAGING_PROC
#undef QV_IMAGING_END
    return tables;
}

} // namespace qvh::test
