// Object and atom references, imaging errors and their route to the host,
// the colour-conversion option keys and shared-buffer release.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "imaging_glue_fake.h"
#include "testkit/host_hooks.h"

namespace {

using namespace TYV_NT_MT;
using imaging_fake::ImagingGlueTest;

class ValuesTest : public ImagingGlueTest {
protected:
    void SetUp() override {
        ImagingGlueTest::SetUp();
        ASSERT_EQ(Load(), 1);
        // The load makes calls of its own. Clearing the records here lets the tests compare whole
        // call lists with just the calls they cause.
        fake().ClearRecords();
    }
    // Counts the calls for one object, because the lists also hold nil entries: an empty reference
    // releases nil when it is destroyed.
    static long Count(const std::vector<TYVObjectPtr>& calls, TYVObjectPtr object) {
        return std::count(calls.begin(), calls.end(), object);
    }
};

using RefTest = ValuesTest;

TEST_F(RefTest, CopyOfNilCallsAddRefWithNilAndStaysNil) {
    TYVRef empty;
    TYVRef copy(empty);
    EXPECT_EQ(copy.Get(), nullptr);
    // The copy constructor does not test for nil first, so the library sees one AddRef call with a
    // nil pointer.
    EXPECT_EQ(fake().AddRefs(), std::vector<TYVObjectPtr>{nullptr});
}

TEST_F(RefTest, CopyAndFromObjectAddACount) {
    TYVObjectPtr object = Object("FakeImage");
    TYVRef ref = TYVRefFromObject(object);
    TYVRef copy = TYVRefCopy(ref);
    EXPECT_EQ(copy.Get(), object);
    // Three counts: the one the object was created with, one from TYVRefFromObject and one from
    // TYVRefCopy.
    EXPECT_EQ(fake().ObjectRefs(object), 3);
}

TEST_F(RefTest, AddRefAnsweringZeroGivesNil) {
    TYVObjectPtr object = Object("FakeImage");
    // An AddRef that answers zero means no count was gained, so the new reference must not keep
    // the pointer or it would later release a count it does not own. Adopt still holds the object,
    // as it takes over a count without calling AddRef.
    fake().addRefFails = true;
    EXPECT_EQ(TYVRefFromObject(object).Get(), nullptr);
    EXPECT_EQ(TYVRefAssign(object, false).Get(), nullptr);
    TYVRef adopted = TYVRef::Adopt(object);
    EXPECT_EQ(TYVRefCopy(adopted).Get(), nullptr);
    adopted.Detach();
}

TEST_F(RefTest, HandOverCallsNoAddRef) {
    TYVObjectPtr object = Object("FakeImage");
    {
        // With true the reference takes over the caller's count; with false it adds its own. The
        // object starts at one count, so the end of this block brings it to zero.
        TYVRef ref = TYVRefAssign(object, true);
        EXPECT_EQ(ref.Get(), object);
        EXPECT_TRUE(fake().AddRefs().empty());
    }
    EXPECT_EQ(fake().ObjectRefs(object), 0);   // the handed-over count was given back
    // TYVRefAssign skips a nil pointer, unlike the copy constructor, which passes nil on to
    // AddRef.
    TYVRef nil = TYVRefAssign(nullptr, false);
    EXPECT_TRUE(fake().AddRefs().empty());   // no AddRef for a nil pointer
    TYVRef counted = TYVRefAssign(Object("FakeImage"), false);
    EXPECT_EQ(fake().AddRefs().size(), 1u);
}

TEST_F(RefTest, ReleaseAnswersWhatTheLibraryAnswersAndLeavesNil) {
    TYVObjectPtr object = Object("FakeImage");
    TYVRef first = TYVRefFromObject(object);
    TYVRef second = TYVRefFromObject(object);
    // The object stands at three counts: its own and one for each reference. Release answers the 2
    // that remain, and the assignment below takes it to 1. The temporary in that assignment adds a
    // nil release, so the check counts releases of this object only.
    EXPECT_EQ(TYVRefRelease(first), 2u);
    EXPECT_EQ(first.Get(), nullptr);
    second = TYVRef();   // releases the object
    EXPECT_EQ(Count(fake().Releases(), object), 2);
    EXPECT_EQ(fake().ObjectRefs(object), 1);
}

TEST_F(RefTest, DestroyingANilReferenceReleasesNil) {
    { TYVRef nil; }
    // The destructor calls Release even when the reference is empty, so a release list may hold
    // nil entries.
    EXPECT_EQ(fake().Releases(), std::vector<TYVObjectPtr>{nullptr});
}

TEST(RefBeforeLoad, ReleasingAndCopyingAreHarmless) {
    // No fixture is used, because ValuesTest would load the glue. The fake and the glue are reset
    // by hand, and the fake once more at the end, so that the object made here does not stay
    // behind.
    imaging_fake::Fake().Reset();
    test::ResetGlueForTesting();
    TYVObjectPtr object = reinterpret_cast<TYVObjectPtr>(imaging_fake::Fake().NewObject("FakeImage"));
    {
        TYVRef ref = TYVRef::Adopt(object);
        TYVRef copy(ref);   // nothing to count with: the copy is nil
        EXPECT_EQ(copy.Get(), nullptr);
        // With no release procedure bound, the call answers 0 and the fake records no release.
        EXPECT_EQ(ref.Release(), 0u);
    }
    CTYVError error;
    CTYVError copy(error);
    EXPECT_TRUE(imaging_fake::Fake().Releases().empty());
    EXPECT_TRUE(imaging_fake::Fake().AddRefs().empty());
    imaging_fake::Fake().Reset();
}

TEST_F(ValuesTest, StringAtomReferencesCountTheirAtom) {
    TYVStringAtomRef fromText("FakeKey");
    ASSERT_FALSE(fromText.Empty());
    EXPECT_STREQ(fromText.Text(), "FakeKey");
    EXPECT_EQ(fake().AtomRefs("FakeKey"), 1);
    {
        TYVStringAtomRef copy(fromText);
        EXPECT_EQ(copy.Atom(), fromText.Atom());
        EXPECT_EQ(fake().AtomRefs("FakeKey"), 2);
        // With false the constructor adds a count of its own, giving 3: fromText, copy and
        // counted. The end of the block drops the last two.
        TYVStringAtomRef counted(fromText.Atom(), false);
        EXPECT_EQ(fake().AtomRefs("FakeKey"), 3);
        EXPECT_STREQ(counted.Text(), "FakeKey");
    }
    EXPECT_EQ(fake().AtomRefs("FakeKey"), 1);
    // Forget gives out the atom without releasing it, and true takes that count over, so the count
    // stays at 1 throughout the move. Releasing handedOver then ends the last hold.
    TYVStringAtomRef handedOver(fromText.Forget(), true);
    EXPECT_EQ(fake().AtomRefs("FakeKey"), 1);
    handedOver.Release();
    EXPECT_EQ(fake().AtomRefs("FakeKey"), 0);
    EXPECT_TRUE(handedOver.Empty());
    EXPECT_EQ(handedOver.Text(), nullptr);
    // A nil atom is accepted even when a count is asked for, and it leaves an empty reference.
    TYVStringAtomRef empty(nullptr, false);
    EXPECT_EQ(empty.Text(), nullptr);
}

using ErrorTest = ValuesTest;

TEST_F(ErrorTest, CopyAddsACountAndDestructionGivesItBack) {
    TYVErrorPtr object = fake().NewError("disk full");
    {
        // The constructor takes over the count the new error came with, so only the copy adds one:
        // 2 inside the block, 0 after it.
        CTYVError error(object);
        CTYVError copy(error);
        EXPECT_EQ(copy.Error(), object);
        EXPECT_EQ(fake().ErrorRefs(object), 2);
    }
    EXPECT_EQ(fake().ErrorRefs(object), 0);
}

TEST_F(ErrorTest, CopyOfANilErrorCallsAddRefWithNil) {
    CTYVError nil;
    CTYVError copy(nil);
    EXPECT_EQ(fake().ErrorAddRefs(), std::vector<TYVErrorPtr>{nullptr});
}

TEST_F(ErrorTest, SelfAssignmentKeepsTheErrorAlive) {
    TYVErrorPtr object = fake().NewError("disk full");
    CTYVError error(object);
    CTYVError& alias = error;
    // The error has a single count. An assignment that released the old error before counting the
    // new one would bring it to zero and then keep a dead pointer.
    error = alias;
    EXPECT_EQ(error.Error(), object);
    EXPECT_EQ(fake().ErrorRefs(object), 1);
    EXPECT_STREQ(error.what(), "disk full");
}

TEST_F(ErrorTest, AssignmentReleasesThePreviousError) {
    TYVErrorPtr first = fake().NewError("first");
    TYVErrorPtr second = fake().NewError("second");
    CTYVError a(first);
    CTYVError b(second);
    // The first error loses its only count and goes to 0. The second is now held by both a and b
    // and goes from 1 to 2.
    a = b;
    EXPECT_EQ(fake().ErrorRefs(first), 0);
    EXPECT_EQ(fake().ErrorRefs(second), 2);
}

TEST_F(ErrorTest, CoreErrorsAreCounted) {
    const int before = fake().ErrorRefs(fake().CoreError(1));
    {
        // A core error is not handed over to the caller, so FromCoreError adds a count for the
        // destructor to give back.
        CTYVError core = CTYVError::FromCoreError(1);
        EXPECT_EQ(core.Error(), fake().CoreError(1));
        EXPECT_EQ(fake().ErrorRefs(fake().CoreError(1)), before + 1);
    }
    EXPECT_EQ(fake().ErrorRefs(fake().CoreError(1)), before);
}

TEST_F(ErrorTest, WhatNeverAnswersNil) {
    // Three sources of text: a nil error gives a fixed message, an error without a message gives
    // an empty string, and otherwise the library's own text is returned. Callers can therefore
    // pass what() on without a nil check.
    CTYVError invalid;
    EXPECT_STREQ(invalid.what(), "Invalid CTYVError");
    CTYVError silent(fake().NewError(nullptr));
    ASSERT_NE(silent.what(), nullptr);
    EXPECT_STREQ(silent.what(), "");
    CTYVError spoken(fake().NewError("out of ink"));
    EXPECT_STREQ(spoken.what(), "out of ink");
    EXPECT_EQ(fake().AtomRefs("out of ink"), 1);   // the temporary hold was given back
    // Read through the base class, the text must be the same, so what() has to override the
    // virtual function of std::exception.
    const std::exception& base = spoken;
    EXPECT_STREQ(base.what(), "out of ink");
}

TEST_F(ErrorTest, ThrowReachesTheHostOnceAndReleasesTheCount) {
    TYVErrorPtr object = fake().NewError("port lost");
    // Despite its name the call returns here: the error goes to the host's log. It also takes over
    // the caller's count, so the object must not be used afterwards unless another count is held.
    ThrowTYVError(object);
    EXPECT_EQ(qvh::ImagingErrorLog::Texts(), std::vector<std::string>{"port lost"});
    EXPECT_EQ(fake().ErrorRefs(object), 0);
}

TEST_F(ErrorTest, ThrowOfAMessagelessErrorReachesTheHostAsEmptyText) {
    ThrowTYVError(fake().NewError(nullptr));
    EXPECT_EQ(qvh::ImagingErrorLog::Texts(), std::vector<std::string>{""});
}

TEST_F(ErrorTest, AHandlerThatThrowsStillReleasesTheCount) {
    TYVErrorPtr object = fake().NewError("port lost");
    // The host now throws from inside the report. The count must still be given back while the
    // exception passes through the glue, and the log holds the error because it was recorded
    // before the throw.
    qvh::test::SetImagingErrorsThrow(true);
    EXPECT_THROW(ThrowTYVError(object), qvh::ImagingErrorException);
    EXPECT_EQ(fake().ErrorRefs(object), 0);
    EXPECT_EQ(qvh::ImagingErrorLog::Size(), 1u);
}

TEST_F(ErrorTest, NilIsNoError) {
    ThrowTYVError(nullptr);
    EXPECT_EQ(qvh::ImagingErrorLog::Size(), 0u);
}

using OptionKeysTest = ValuesTest;

TEST_F(OptionKeysTest, LoadInternsAllKeysInOrderEachWithOneCount) {
    // The fixture has already loaded the glue and cleared the records of that load. Going back to
    // the base class SetUp and loading again keeps the list of atoms made, which ValuesTest::SetUp
    // would clear.
    ImagingGlueTest::TearDown();
    ImagingGlueTest::SetUp();
    ASSERT_EQ(Load(), 1);
    std::vector<std::string> made = fake().AtomsMade();
    std::vector<std::string> keys;
    // Keeps just the option keys, so other atoms made during the load cannot disturb the
    // comparison of their order.
    for (const std::string& text : made)
        if (text.rfind("ZEBCCO", 0) == 0) keys.push_back(text);
    EXPECT_EQ(keys, std::vector<std::string>(ZEB_CCO_keys::kKeyTexts.begin(), ZEB_CCO_keys::kKeyTexts.end()));
    for (std::size_t i = 0; i < ZEB_CCO_keys::kKeyCount; ++i) {
        EXPECT_EQ(fake().AtomRefs(ZEB_CCO_keys::kKeyTexts[i]), 1) << ZEB_CCO_keys::kKeyTexts[i];
        EXPECT_STREQ(ZEBCCOKeys().Key(i).Text(), ZEB_CCO_keys::kKeyTexts[i]);
    }
}

TEST_F(OptionKeysTest, InitialisingAgainKeepsOneCountPerKey) {
    // The keys are already interned by the load. A second round that added counts without giving
    // back the first would show 2 here.
    ASSERT_TRUE(ZEBCCOKeys().Initialize());
    for (const char* key : ZEB_CCO_keys::kKeyTexts) EXPECT_EQ(fake().AtomRefs(key), 1) << key;
}

TEST_F(OptionKeysTest, ForgetThenDestroyReleasesNothing) {
    {
        ZEB_CCO_keys keys;
        ASSERT_TRUE(keys.Initialize());
        EXPECT_EQ(fake().AtomRefs(ZEB_CCO_keys::kKeyTexts[0]), 2);   // the glue's keys and these
        // Forget drops the atoms without releasing them. Each key had one count from the glue and
        // one from this object, and both are still there after the destructor has run.
        keys.Forget();
        EXPECT_TRUE(keys.Key(0).Empty());
    }
    for (const char* key : ZEB_CCO_keys::kKeyTexts) EXPECT_EQ(fake().AtomRefs(key), 2) << key;
}

TEST_F(OptionKeysTest, DestructionReleasesEveryKey) {
    {
        ZEB_CCO_keys keys;
        ASSERT_TRUE(keys.Initialize());
    }
    // The local object brought each key to 2 counts, and its destructor takes that back to the
    // glue's own 1.
    for (const char* key : ZEB_CCO_keys::kKeyTexts) EXPECT_EQ(fake().AtomRefs(key), 1) << key;
}

TEST_F(OptionKeysTest, TerminateEmptiesEveryKey) {
    ZEBCCOKeys().Terminate();
    for (std::size_t i = 0; i < ZEB_CCO_keys::kKeyCount; ++i) {
        EXPECT_TRUE(ZEBCCOKeys().Key(i).Empty());
        EXPECT_EQ(fake().AtomRefs(ZEB_CCO_keys::kKeyTexts[i]), 0);
    }
}

TEST_F(ValuesTest, SharedBufferReleaseNeedsAHandleAndABoundTable) {
    char data[4] = {};
    ReleaseTYVSharedBuffer(nullptr);
    // Not bound yet: nothing is called.
    ReleaseTYVSharedBuffer(reinterpret_cast<TYVSharedBufferPtr>(&data));
    // Binds the shared-buffer table, which the load leaves alone. The calls above ran before this,
    // so even the non-nil pointer, which is no real buffer, was not passed on to the library.
    ASSERT_TRUE(HasTYVSharedBuffProcs());
    TYVSharedBufferPtr buffer = NewTYVSharedBuffer(sizeof data, data, nullptr, 0, nullptr);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(fake().LiveBuffers(), 1);
    ReleaseTYVSharedBuffer(buffer);
    EXPECT_EQ(fake().LiveBuffers(), 0);
}

} // namespace
