/*
 * Gives the imaging tests access to the library in the way a client gets it, by looking up
 * procedures by name at run time. Lookup asks GRUser for an address, Bind gives it a type, and
 * Base holds the resulting table, which is filled once and shared by the tests. TakeMessage and
 * ResolveMethod build on that table and balance the counts they take. ImagingTest records the
 * numbers of live objects and atoms before a test and compares them afterwards, so whatever a test
 * creates has to be released before the fixture's TearDown runs.
 */
#pragma once
// Shared by the imaging library tests: the base library's procedures bound
// through GRUser's lookup procedure, the names file as data, and a fixture
// that restores the library's test hooks and checks for leaked objects.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gfx/gruser.h"
#include "imaging/imaging_host.h"
#include "imaging/imaging_procs.h"
#include "testkit/imaging_names_file.h"
#include "testkit/host_hooks.h"

namespace imaging_test {

// Answers null when the library offers no lookup procedure. Base can therefore be built without
// the library, and SetUp reports the failed load instead of a crash during binding.
inline void* Lookup(const char* table, const char* shortName, const char* longName) {
    TYVGetAddrProc lookup = GRUser::Instance()->GetAddrProc();
    return lookup ? lookup(table, shortName, longName) : nullptr;
}

// The cast is unchecked: Proc has to match the signature of the procedure behind the name, since
// neither the compiler nor the lookup would notice a mismatch. A null address comes out as a null
// function pointer.
template <class Proc>
Proc Bind(const char* table, const char* shortName, const char* longName) {
    return reinterpret_cast<Proc>(Lookup(table, shortName, longName));
}

// The base library's procedures, bound by name as clients bind them.
struct Base {
    // The initialisers run when a Base is constructed. A name that isn't found leaves its member
    // null, and nothing here reports it, so a wrong name first shows when a test calls the member.
    TYVContainerAddRefProc addRef = Bind<TYVContainerAddRefProc>("TYVContainerInterface", "AddRef", "TYVAddRefContainerV2Proc");
    TYVContainerReleaseProc release = Bind<TYVContainerReleaseProc>("TYVContainerInterface", "Release", "TYVReleaseContainerProc");
    TYVContainerGetMethodProc getMethod = Bind<TYVContainerGetMethodProc>("TYVContainerInterface", "GetMethod", "TYVGetMethodV3Proc");
    TYVContainerGetOffsetToPrimaryInstanceProc primaryOffset = Bind<TYVContainerGetOffsetToPrimaryInstanceProc>(
        "TYVContainerInterface", "GetOffsetToPrimaryInstance", "TYVGetOffsetToPrimaryInstProc");
    TYVContainerDebugGetRefCountAddrProc refCountAddr = Bind<TYVContainerDebugGetRefCountAddrProc>(
        "TYVContainerInterface", "DebugGetRefCountAddr", "TYVGetRefCountAddrProc");

    TYVErrorNewErrorProc newError = Bind<TYVErrorNewErrorProc>("TYVErrorInterface", "NewError", "TYVNewErrorProc");
    TYVErrorGetCoreErrorProc coreError = Bind<TYVErrorGetCoreErrorProc>("TYVErrorInterface", "GetCoreError", "TYVGetCoreErrorProc");
    TYVErrorAddRefProc errorAddRef = Bind<TYVErrorAddRefProc>("TYVErrorInterface", "AddRef", "TYVErrorAddRefProcV2");
    TYVErrorReleaseProc errorRelease = Bind<TYVErrorReleaseProc>("TYVErrorInterface", "Release", "TYVErrorReleaseProc");
    TYVErrorGetErrorMessageProc errorMessage = Bind<TYVErrorGetErrorMessageProc>("TYVErrorInterface", "GetErrorMessage", "TYVErrorGetMessageProc");
    TYVErrorGetComponentProc errorComponent = Bind<TYVErrorGetComponentProc>("TYVErrorInterface", "GetComponent", "TYVErrorGetComponentProc");
    TYVErrorGetIDProc errorID = Bind<TYVErrorGetIDProc>("TYVErrorInterface", "GetID", "TYVErrorGetIDProc");

    TYVStringNewStringAtomProc newAtom = Bind<TYVStringNewStringAtomProc>("TYVStringInterface", "NewStringAtom", "TYVNewStringAtomProc");
    TYVStringDeleteStringAtomProc deleteAtom = Bind<TYVStringDeleteStringAtomProc>("TYVStringInterface", "DeleteStringAtom", "TYVDeleteStringAtomProc");
    TYVStringGetCStringProc cString = Bind<TYVStringGetCStringProc>("TYVStringInterface", "GetCString", "TYVGetCStringProc");
    TYVStringAddRefProc atomAddRef = Bind<TYVStringAddRefProc>("TYVStringInterface", "AddRef", "TYVAddRefStringAtomProc");

    TYVMemAllocProc alloc = Bind<TYVMemAllocProc>("TYVMemoryInterface", "Alloc", "TYVMemAllocProc");
    TYVMemReallocProc realloc = Bind<TYVMemReallocProc>("TYVMemoryInterface", "Realloc", "TYVMemReallocProc");
    TYVMemFreeProc free = Bind<TYVMemFreeProc>("TYVMemoryInterface", "Free", "TYVMemFreeProc");
    TYVMemGetBlockSizeProc blockSize = Bind<TYVMemGetBlockSizeProc>("TYVMemoryInterface", "GetBlockSize", "TYVMemGetBlockSizeProc");

    TYVSharedBuffNewBufferProc newBuffer = Bind<TYVSharedBuffNewBufferProc>("TYVSharedBuffInterface", "NewBuffer", "TYVSharedBuffNewBufferV3Proc");
    TYVSharedBuffDeleteUnownedProc deleteUnowned = Bind<TYVSharedBuffDeleteUnownedProc>("TYVSharedBuffInterface", "DeleteUnowned", "TYVSharedBuffDelUnownedProc");
    TYVSharedBuffAddRefProc bufferAddRef = Bind<TYVSharedBuffAddRefProc>("TYVSharedBuffInterface", "AddRef", "TYVSharedBuffAddRefProc");
    TYVSharedBuffReleaseProc bufferRelease = Bind<TYVSharedBuffReleaseProc>("TYVSharedBuffInterface", "Release", "TYVSharedBuffReleaseProc");
    TYVSharedBuffGetBufferProc bufferData = Bind<TYVSharedBuffGetBufferProc>("TYVSharedBuffInterface", "GetBuffer", "TYVSharedBuffGetBufferProc");
    TYVSharedBuffGetSizeProc bufferSize = Bind<TYVSharedBuffGetSizeProc>("TYVSharedBuffInterface", "GetSize", "TYVSharedBuffGetSizeProc");

    // Bound on the first call and kept for the rest of the process. The pointers are not looked up
    // again, so the library has to be loaded before the first fixture is constructed.
    static const Base& Get() {
        static const Base base;
        return base;
    }
};

// The text of the error's message (empty for none); gives back the error's count.
inline std::string TakeMessage(TYVErrorPtr error) {
    const Base& base = Base::Get();
    const char* text = base.cString(base.errorMessage(error));
    // Copied before the release below, as the error's text need not outlive the error. The null
    // check matters because std::string can't be built from a null pointer.
    std::string message = text ? text : "";
    base.errorRelease(error);
    return message;
}

// The method `longName` (short name `shortName`) of `object`'s class through
// GetMethod, as clients resolve it; `error` receives what GetMethod answered.
inline void* ResolveMethod(TYVObjectPtr object, const char* shortName, const char* longName, TYVErrorPtr* error) {
    const Base& base = Base::Get();
    TYVAtomPtr shortAtom = base.newAtom(shortName);
    TYVAtomPtr longAtom = base.newAtom(longName);
    // Starting from null would hide a GetMethod that leaves the output untouched when no method is
    // found; the value 1 makes that visible to the caller.
    void* method = reinterpret_cast<void*>(1);   // GetMethod must overwrite it
    *error = base.getMethod(&method, object, shortAtom, longAtom, 0);
    // Both atoms are given back whether or not a method was found, so a call leaves the fixture's
    // atom count as it was. `error` is left for the caller to release.
    base.deleteAtom(shortAtom);
    base.deleteAtom(longAtom);
    return method;
}

using qvh::test::NamedTable;
using qvh::test::NamesFile;

// Restores the library's test hooks and the error log, and checks that a
// test gives back every library object and atom it made.
class ImagingTest : public ::testing::Test {
protected:
    // A derived fixture calls this before creating its own objects and calls TearDown after
    // releasing them; otherwise those objects fall outside the measured span or count as leaks.
    void SetUp() override {
        ASSERT_NE(GRUser::Instance()->GetAddrProc(), nullptr) << "the imaging library did not load";
        qvh::ImagingErrorLog::Clear();
        liveObjects_ = qvh::test::ImagingLiveObjectCount();
        liveAtoms_ = qvh::test::ImagingLiveAtomCount();
    }
    void TearDown() override {
        // Undone here rather than in the tests, because googletest runs TearDown even after a
        // failed ASSERT has cut a test short. Changed hooks would otherwise carry over into the
        // next test.
        qvh::test::RestoreImagingHooks();
        qvh::test::SetImagingErrorsThrow(false);
        qvh::ImagingErrorLog::Clear();
        EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), liveObjects_) << "library objects leaked";
        EXPECT_EQ(qvh::test::ImagingLiveAtomCount(), liveAtoms_) << "string atoms leaked";
    }
    const Base& base = Base::Get();

private:
    // Baselines rather than an expected zero: objects and atoms that were alive before the test
    // are not held against it.
    int64_t liveObjects_ = 0;
    int64_t liveAtoms_ = 0;
};

} // namespace imaging_test
