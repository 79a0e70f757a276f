// String atoms: interned, counted, with a stable text address.
#include <cstring>

#include "imaging_support.h"
#include "testkit/host_hooks.h"

namespace imaging_test {
namespace {

using ImagingStringsTest = ImagingTest;

TEST_F(ImagingStringsTest, SameTextSameAtomAndText) {
    char text[] = "ZEBCCOInkList";
    // Each newAtom call returns a count of its own, even when it finds an existing atom. `first`
    // and `second` are equal yet need a delete each.
    TYVAtomPtr first = base.newAtom(text);
    text[0] = 'X';   // the atom keeps its own copy
    TYVAtomPtr second = base.newAtom("ZEBCCOInkList");
    TYVAtomPtr other = base.newAtom("ZEBCCOMapGrayToK");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_STREQ(base.cString(first), "ZEBCCOInkList");
    // Compares addresses, not characters: one atom has one stored text.
    EXPECT_EQ(base.cString(first), base.cString(second));
    base.deleteAtom(first);
    base.deleteAtom(second);
    base.deleteAtom(other);
}

TEST_F(ImagingStringsTest, AtomLivesUntilItsLastCountGoes) {
    int64_t before = qvh::test::ImagingLiveAtomCount();
    // The text has to be new to the library; an atom already alive with it would gain a count, and
    // the live total would not rise.
    TYVAtomPtr atom = base.newAtom("a text only this test uses");
    EXPECT_EQ(qvh::test::ImagingLiveAtomCount(), before + 1);
    const char* text = base.cString(atom);
    EXPECT_EQ(base.atomAddRef(atom), 2u);
    base.deleteAtom(atom);
    EXPECT_EQ(qvh::test::ImagingLiveAtomCount(), before + 1);
    // One of two counts is gone, so the text must still be at the same address.
    EXPECT_EQ(base.cString(atom), text);
    base.deleteAtom(atom);
    EXPECT_EQ(qvh::test::ImagingLiveAtomCount(), before);
}

TEST_F(ImagingStringsTest, EmptyTextIsAnAtomAndNilIsAccepted) {
    TYVAtomPtr empty = base.newAtom("");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(base.cString(empty), "");
    base.deleteAtom(empty);

    EXPECT_EQ(base.newAtom(nullptr), nullptr);
    EXPECT_EQ(base.cString(nullptr), nullptr);
    EXPECT_EQ(base.atomAddRef(nullptr), 0u);
    // Must simply return; the leak check in TearDown then finds the atom total unchanged.
    base.deleteAtom(nullptr);
}

} // namespace
} // namespace imaging_test
