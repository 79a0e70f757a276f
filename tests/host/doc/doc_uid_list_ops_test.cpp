// The set operations of UIDList: what they keep, in which order, and that
// they stay linear on long lists.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "doc/uid.h"

namespace {

// The list has no database, which the test of the kept database relies on.
UIDList List(std::initializer_list<uint32_t> uids) {
    UIDList list;
    for (uint32_t u : uids) list.Append(UID{u});
    return list;
}

std::vector<uint32_t> Numbers(const UIDList& list) {
    std::vector<uint32_t> out;
    for (UID uid : list.Items()) out.push_back(uid.Get());
    return out;
}

// Joining drops repeats, while the other two operations keep them. {5, 1, 5, 2} and {2, 7, 7} join
// to {5, 1, 2, 7}; the difference loses only the 2 and keeps both 5s; disjoining takes the 2 from
// both sides and leaves {7, 7} in the second.
struct JoinCase {
    std::initializer_list<uint32_t> a, b;
    std::vector<uint32_t> joined, aMinusB, aDisjoined, bDisjoined;
};

TEST(UIDListOps, JoinDifferenceAndDisjoinKeepTheOrderTheEntriesHad) {
    const JoinCase cases[] = {
        {{}, {}, {}, {}, {}, {}},
        {{1, 2}, {}, {1, 2}, {1, 2}, {1, 2}, {}},
        {{}, {3, 4}, {3, 4}, {}, {}, {3, 4}},
        {{1, 2}, {2, 3}, {1, 2, 3}, {1}, {1}, {3}},
        {{1, 2}, {2, 1}, {1, 2}, {}, {}, {}},
        {{5, 1, 5, 2}, {2, 7, 7}, {5, 1, 2, 7}, {5, 1, 5}, {5, 1, 5}, {7, 7}},
        {{9, 8, 7}, {7, 8, 9, 6}, {9, 8, 7, 6}, {}, {}, {6}},
    };
    for (const JoinCase& c : cases) {
        UIDList joined = List(c.a);
        joined.Join(List(c.b));
        EXPECT_EQ(Numbers(joined), c.joined);
        // Every operation changes its list in place, so each starts from a fresh one.
        UIDList difference = List(c.a);
        difference.Difference(List(c.b));
        EXPECT_EQ(Numbers(difference), c.aMinusB);
        UIDList a = List(c.a), b = List(c.b);
        a.Disjoin(b);
        EXPECT_EQ(Numbers(a), c.aDisjoined);
        EXPECT_EQ(Numbers(b), c.bDisjoined);
    }
}

TEST(UIDListOps, JoiningAListWithItselfDropsItsRepeats) {
    UIDList list = List({4, 2, 4, 3, 2});
    // Argument and target are the same object here, so Join must cope with its input changing
    // under it.
    list.Join(list);
    EXPECT_EQ(Numbers(list), (std::vector<uint32_t>{4, 2, 3}));
}

TEST(UIDListOps, TheDatabaseStaysTheListsOwn) {
    // The address only marks the list and is compared, never read through by this test.
    auto* db = reinterpret_cast<IDataBase*>(0x10);
    UIDList list(db, UID{1});
    list.Join(List({2}));
    list.Difference(List({1}));
    EXPECT_EQ(list.GetDataBase(), db);
    EXPECT_EQ(Numbers(list), (std::vector<uint32_t>{2}));
}

TEST(UIDListOps, HundredThousandEntriesJoinAndDisjoinAtOnce) {
    // A quadratic walk of these lists would take minutes; the operations
    // finish well within the suite's time.
    UIDList a, b;
    // The lists hold 1 to 100000 and 50001 to 150000, so they share 50000 entries.
    for (uint32_t i = 1; i <= 100000; ++i) {
        a.Append(UID{i});
        b.Append(UID{i + 50000});
    }
    UIDList joined = a;
    joined.Join(b);
    EXPECT_EQ(joined.Length(), 150000);
    UIDList left = a, right = b;
    left.Disjoin(right);
    EXPECT_EQ(left.Length(), 50000);
    EXPECT_EQ(right.Length(), 50000);
    // What is left is 1 to 50000 in the old order, so the last index holds 50000.
    EXPECT_EQ(left.At(49999), UID{50000});
    a.Difference(b);
    EXPECT_EQ(a.Length(), 50000);
}

} // namespace
