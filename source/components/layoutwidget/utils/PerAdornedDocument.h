#pragma once
// What the layout works out from the adorned items of a document, kept per
// document until its content or any item's adornment list changes: the
// hover's lists of adorned items are asked on every pointer move, while what
// they hold changes only with one of those two.
#include <cstdint>
#include <map>

#include "doc/adornments.h"
#include "doc/database.h"

template <class Kept>
class PerAdornedDocument {
public:
    // What is kept for `db`, made afresh (empty) when the document's content
    // or an adornment list changed since; what was kept for documents since
    // closed goes then as well.
    static Kept& For(IDataBase* db) {
        static std::map<IDataBase*, Entry> all;
        const DataBaseContentStamp stamp = GetContentStamp(db);
        const uint64_t revision = qvh::AdornmentListsRevision();
        auto found = all.find(db);
        if (found == all.end() || !(found->second.stamp == stamp) || found->second.revision != revision) {
            for (auto it = all.begin(); it != all.end();)
                it = it->first != db && GetContentStamp(it->first) == DataBaseContentStamp{} ? all.erase(it)
                                                                                            : std::next(it);
            found = all.insert_or_assign(db, Entry{stamp, revision, Kept{}}).first;
        }
        return found->second.kept;
    }

private:
    struct Entry {
        DataBaseContentStamp stamp;
        uint64_t revision = 0;
        Kept kept;
    };
};
