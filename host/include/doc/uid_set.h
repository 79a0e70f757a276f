#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// A set of UIDs for selections of thousands of items: one bit per UID over
// the range the set's UIDs span while they are dense enough (a database
// numbers its objects from 1 up), a hash set for the UIDs beyond. Asking
// and adding cost a shift and a mask, with no allocation per item.
//
//   UIDSet seen({&deselected, &selected});   // room for both lists at once
//   for (UID uid : selected.Items()) if (seen.Insert(uid)) ...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "doc/uid.h"

class UIDSet {
public:
    UIDSet() = default;
    // Empty, with room for the UIDs of `lists` (nil lists are skipped).
    explicit UIDSet(std::initializer_list<const UIDList*> lists) {
        size_t count = 0;
        uint32_t low = UINT32_MAX, high = 0;
        for (const UIDList* list : lists) {
            if (!list) continue;
            for (UID uid : list->Items()) {
                low = std::min(low, uid.Get());
                high = std::max(high, uid.Get());
            }
            count += static_cast<size_t>(list->Length());
        }
        if (count > 0 && Dense(uint64_t{high} - low + 1, count)) Cover(low, high);
    }

    // Adds `uid`; true when it was not in the set.
    bool Insert(UID uid) {
        const uint32_t u = uid.Get();
        if (!InRange(u) && (fOthers.empty() || !fOthers.count(u))) Grow(u);
        if (InRange(u)) {
            uint64_t& word = fBits[(u - fBase) / 64];
            const uint64_t bit = uint64_t{1} << ((u - fBase) % 64);
            if (word & bit) return false;
            word |= bit;
        } else if (!fOthers.insert(u).second) {
            return false;
        }
        ++fSize;
        return true;
    }
    // Takes `uid` out; true when it was in the set.
    bool Erase(UID uid) {
        const uint32_t u = uid.Get();
        if (InRange(u)) {
            uint64_t& word = fBits[(u - fBase) / 64];
            const uint64_t bit = uint64_t{1} << ((u - fBase) % 64);
            if (!(word & bit)) return false;
            word &= ~bit;
        } else if (fOthers.erase(u) == 0) {
            return false;
        }
        --fSize;
        return true;
    }
    bool Contains(UID uid) const {
        const uint32_t u = uid.Get();
        if (InRange(u)) return (fBits[(u - fBase) / 64] >> ((u - fBase) % 64)) & 1;
        return !fOthers.empty() && fOthers.count(u) != 0;
    }
    size_t Size() const { return fSize; }
    bool Empty() const { return fSize == 0; }
    void Clear() {
        std::fill(fBits.begin(), fBits.end(), 0);
        fOthers.clear();
        fSize = 0;
    }

private:
    // Bits for at most about 64 per UID held: a word per item at worst.
    static bool Dense(uint64_t span, size_t count) { return span <= 64 * uint64_t{count} + 4096; }
    bool InRange(uint32_t u) const { return u >= fBase && (u - fBase) / 64 < fBits.size(); }
    // Widens the bits to take `u` when the set stays dense; the UIDs of the
    // hash set that the new range covers move into it.
    void Grow(uint32_t u) {
        const uint64_t end = fBits.empty() ? u : uint64_t{fBase} + fBits.size() * 64;
        const uint32_t low = fBits.empty() ? u : std::min(fBase, u);
        // Room beyond the new UID as wide again as the range, so that a list
        // added item by item grows the bits a few times only.
        const uint64_t top = std::max<uint64_t>(end, uint64_t{u} + 1);
        if (!Dense(top - low, fSize + 1)) return;
        const uint64_t high = top + (top - low) + 63;
        Cover(low, static_cast<uint32_t>(std::min<uint64_t>(high, UINT32_MAX)));
    }
    // Makes the bits cover [low, high], keeping what the set holds.
    void Cover(uint32_t low, uint32_t high) {
        const uint32_t base = low - low % 64;
        std::vector<uint64_t> bits(static_cast<size_t>((uint64_t{high} - base) / 64 + 1), 0);
        if (!fBits.empty()) {
            const size_t shift = (fBase - base) / 64;  // whole words: both bases are multiples of 64
            for (size_t w = 0; w < fBits.size(); ++w) bits[w + shift] = fBits[w];
        }
        fBits = std::move(bits);
        fBase = base;
        for (auto it = fOthers.begin(); it != fOthers.end();) {
            if (InRange(*it)) {
                fBits[(*it - fBase) / 64] |= uint64_t{1} << ((*it - fBase) % 64);
                it = fOthers.erase(it);
            } else {
                ++it;
            }
        }
    }

    uint32_t fBase = 0;
    std::vector<uint64_t> fBits;
    std::unordered_set<uint32_t> fOthers;
    size_t fSize = 0;
};
QVHOST_PUBLIC_END
