// The set of UIDs the selection keeps and the highlight asks: it answers as
// a plain set does, whichever way its UIDs come (dense or scattered, rising
// or falling, made with room for lists or grown one by one).
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "doc/uid_set.h"

namespace {

UIDList ListOf(std::initializer_list<uint32_t> uids) {
    UIDList list;
    for (uint32_t u : uids) list.Append(UID{u});
    return list;
}

struct Pattern {
    std::string name;
    // The n-th UID the run adds or asks.
    uint32_t (*uid)(std::mt19937& random, int n);
};

const Pattern kPatterns[] = {
    {"dense from one", [](std::mt19937& random, int) { return uint32_t(1 + random() % 3000); }},
    {"rising", [](std::mt19937& random, int n) { return uint32_t(100 + 3 * n + random() % 5); }},
    {"falling", [](std::mt19937& random, int n) { return uint32_t(200000 - 7 * n - random() % 5); }},
    {"scattered", [](std::mt19937& random, int) { return uint32_t(random()); }},
    {"dense with far ones",
     [](std::mt19937& random, int n) { return n % 50 == 0 ? uint32_t(4000000000u - n) : uint32_t(5000 + random() % 2000); }},
    {"word edges", [](std::mt19937& random, int) { return uint32_t(64 * (1 + random() % 40) + random() % 2 - 1); }},
};

// Adds, takes out and asks at random beside a std::set; every answer and
// the size agree at each step.
void AgreeWithPlainSet(UIDSet& set, const Pattern& pattern, unsigned seed) {
    std::mt19937 random(seed);
    std::set<uint32_t> plain;
    for (int n = 0; n < 4000; ++n) {
        const uint32_t u = pattern.uid(random, n);
        switch (random() % 4) {
        case 0:
        case 1: ASSERT_EQ(set.Insert(UID{u}), plain.insert(u).second) << pattern.name << " insert " << u; break;
        case 2: ASSERT_EQ(set.Erase(UID{u}), plain.erase(u) == 1) << pattern.name << " erase " << u; break;
        default: break;
        }
        ASSERT_EQ(set.Contains(UID{u}), plain.count(u) == 1) << pattern.name << " contains " << u;
        ASSERT_EQ(set.Size(), plain.size()) << pattern.name;
    }
    for (uint32_t u : plain) ASSERT_TRUE(set.Contains(UID{u})) << pattern.name << " kept " << u;
}

TEST(UIDSetTest, AnswersAsAPlainSetWhateverTheUIDs) {
    for (const Pattern& pattern : kPatterns) {
        UIDSet grown;
        AgreeWithPlainSet(grown, pattern, 7);
        // Made with room for a list of the same kind of UIDs first.
        std::mt19937 random(11);
        UIDList list;
        for (int n = 0; n < 1000; ++n) list.Append(UID{pattern.uid(random, n)});
        UIDSet roomy({&list, nullptr});
        EXPECT_TRUE(roomy.Empty()) << pattern.name;
        AgreeWithPlainSet(roomy, pattern, 13);
    }
}

TEST(UIDSetTest, RoomForListsHoldsNothingYetAndTakesUIDsOutsideThem) {
    const UIDList a = ListOf({10, 11, 12}), b = ListOf({500, 12});
    UIDSet set({&a, &b});
    EXPECT_EQ(set.Size(), 0u);
    for (uint32_t u : {10u, 12u, 500u, 9u, 501u, 1u, 70000u, 3000000000u}) {
        EXPECT_FALSE(set.Contains(UID{u})) << u;
        EXPECT_TRUE(set.Insert(UID{u})) << u;
        EXPECT_FALSE(set.Insert(UID{u})) << u;
        EXPECT_TRUE(set.Contains(UID{u})) << u;
    }
    EXPECT_EQ(set.Size(), 8u);
    EXPECT_FALSE(set.Contains(UID{11}));
    EXPECT_FALSE(set.Contains(UID{0}));
}

TEST(UIDSetTest, ClearEmptiesTheSetForNewUIDs) {
    UIDSet set;
    for (uint32_t u : {5u, 6u, 900u, 4000000000u}) set.Insert(UID{u});
    set.Clear();
    EXPECT_TRUE(set.Empty());
    for (uint32_t u : {5u, 6u, 900u, 4000000000u}) EXPECT_FALSE(set.Contains(UID{u})) << u;
    EXPECT_TRUE(set.Insert(UID{900}));
    EXPECT_TRUE(set.Contains(UID{900}));
    EXPECT_EQ(set.Size(), 1u);
}

} // namespace
