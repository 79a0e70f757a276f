#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Persistent object names: a UID in one database, and ordered lists of them.
#include <algorithm>
#include <unordered_set>
#include <vector>
#include "ids/id_type.h"

class IDataBase;

constexpr UID kInvalidUID{0};

// (database, UID): one persistent object. Constant-initialised, so plug-ins
// can copy kInvalidUIDRef during their static initialisation.
class UIDRef {
public:
    constexpr UIDRef() = default;
    constexpr UIDRef(IDataBase* database, UID uid) : fDataBase(database), fUID(uid) {}
    constexpr IDataBase* GetDataBase() const { return fDataBase; }
    constexpr UID GetUID() const { return fUID; }
    constexpr bool operator==(const UIDRef&) const = default;
    // The null reference (no database, UID 0).
    static const UIDRef gNull;

private:
    IDataBase* fDataBase = nullptr;
    UID fUID{0};
};
inline constexpr UIDRef UIDRef::gNull{};
inline constexpr UIDRef kInvalidUIDRef{};

// An ordered list of UIDs of one database: the item list of every command,
// selection and hit test.
class UIDList {
public:
    UIDList() = default;
    explicit UIDList(IDataBase* database) : fDataBase(database) {}
    UIDList(IDataBase* database, UID uid) : fDataBase(database), fItems{uid} {}
    explicit UIDList(const UIDRef& ref) : fDataBase(ref.GetDataBase()) {
        if (ref.GetUID() != kInvalidUID) fItems.push_back(ref.GetUID());
    }

    IDataBase* GetDataBase() const { return fDataBase; }
    int32_t Length() const { return static_cast<int32_t>(fItems.size()); }
    bool IsEmpty() const { return fItems.empty(); }
    UID At(int32_t index) const { return fItems.at(static_cast<size_t>(index)); }
    UID operator[](int32_t index) const { return At(index); }
    UIDRef GetRef(int32_t index) const { return UIDRef(fDataBase, At(index)); }
    void Append(UID uid) { fItems.push_back(uid); }
    void Append(const UIDRef& ref) { fItems.push_back(ref.GetUID()); }
    void Insert(UID uid, int32_t index) { fItems.insert(fItems.begin() + index, uid); }
    void Remove(int32_t index) { fItems.erase(fItems.begin() + index); }
    void Replace(int32_t index, UID uid) { fItems.at(static_cast<size_t>(index)) = uid; }
    void Clear() { fItems.clear(); }
    // The index of `uid`, or -1.
    int32_t Location(UID uid) const {
        auto it = std::find(fItems.begin(), fItems.end(), uid);
        return it == fItems.end() ? -1 : static_cast<int32_t>(it - fItems.begin());
    }
    bool Contains(UID uid) const { return Location(uid) >= 0; }
    // Ascending UID, duplicates kept.
    void Sort() { std::sort(fItems.begin(), fItems.end()); }
    const std::vector<UID>& Items() const { return fItems; }
    bool operator==(const UIDList&) const = default;

    // Set operations, each linear in the lengths of the lists, each keeping
    // the order the entries had:
    // Join: this list's entries, then `other`'s that it lacks; a UID that
    // stands twice is kept once, where it first stood (so joining a list
    // with itself drops its repeats).
    void Join(const UIDList& other) {
        std::unordered_set<uint32_t> seen;
        seen.reserve(fItems.size() + other.fItems.size());
        std::vector<UID> joined;
        joined.reserve(fItems.size() + other.fItems.size());
        const std::vector<UID>* lists[] = {&fItems, &other.fItems};
        for (const std::vector<UID>* list : lists)
            for (UID uid : *list)
                if (seen.insert(uid.Get()).second) joined.push_back(uid);
        fItems = std::move(joined);
    }
    // Difference: the entries of `other` leave this list.
    void Difference(const UIDList& other) {
        if (fItems.empty() || other.fItems.empty()) return;
        const std::unordered_set<uint32_t> gone = other.Set();
        std::erase_if(fItems, [&](UID uid) { return gone.count(uid.Get()) != 0; });
    }
    // Disjoin: this list and `other` both lose the UIDs they have in common.
    void Disjoin(UIDList& other) {
        if (fItems.empty() || other.fItems.empty()) return;
        const std::unordered_set<uint32_t> mine = Set();
        const std::unordered_set<uint32_t> theirs = other.Set();
        std::erase_if(fItems, [&](UID uid) { return theirs.count(uid.Get()) != 0; });
        std::erase_if(other.fItems, [&](UID uid) { return mine.count(uid.Get()) != 0; });
    }

private:
    std::unordered_set<uint32_t> Set() const {
        std::unordered_set<uint32_t> set;
        set.reserve(fItems.size());
        for (UID uid : fItems) set.insert(uid.Get());
        return set;
    }
    IDataBase* fDataBase = nullptr;
    std::vector<UID> fItems;
};
QVHOST_PUBLIC_END
