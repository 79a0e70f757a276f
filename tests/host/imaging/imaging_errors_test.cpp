// Error objects, core errors, the not-implemented stubs and the host's
// imaging error handler.
#include "imaging_support.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "testkit/host_hooks.h"

namespace imaging_test {
namespace {

using ImagingErrorsTest = ImagingTest;

TEST_F(ImagingErrorsTest, NewErrorKeepsComponentIDAndMessage) {
    TYVErrorPtr error = base.newError(12, 34, "the band is empty");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(base.errorComponent(error), 12u);
    EXPECT_EQ(base.errorID(error), 34u);
    // The text is read while the test still holds a count; after the release that answers 0
    // neither the error nor its message may be used.
    EXPECT_STREQ(base.cString(base.errorMessage(error)), "the band is empty");
    EXPECT_EQ(base.errorAddRef(error), 2u);
    EXPECT_EQ(base.errorRelease(error), 1u);
    EXPECT_EQ(base.errorRelease(error), 0u);
}

TEST_F(ImagingErrorsTest, ErrorWithoutMessageAndNilAreAccepted) {
    TYVErrorPtr error = base.newError(1, 2, nullptr);
    // Nil for the message is no failure: clients must test errorMessage before asking for its
    // text. Nil errors answer 0 or nil throughout, so clean-up code may release without a check.
    EXPECT_EQ(base.errorMessage(error), nullptr);
    base.errorRelease(error);
    EXPECT_EQ(base.errorAddRef(nullptr), 0u);
    EXPECT_EQ(base.errorRelease(nullptr), 0u);
    EXPECT_EQ(base.errorMessage(nullptr), nullptr);
    EXPECT_EQ(base.errorComponent(nullptr), 0u);
    EXPECT_EQ(base.errorID(nullptr), 0u);
}

TEST_F(ImagingErrorsTest, CoreErrorsAreStableCountedObjects) {
    for (uint32_t code : {0u, 1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(code);
        TYVErrorPtr first = base.coreError(code);
        TYVErrorPtr second = base.coreError(code);
        ASSERT_NE(first, nullptr);
        // Asking twice gives one object and two counts, one per call, which is why two releases
        // follow. Component 0 together with the ID identifies a core error; other tests lean on
        // these IDs, for instance 3 for a method that does not exist.
        EXPECT_EQ(first, second);
        EXPECT_EQ(base.errorComponent(first), 0u);
        EXPECT_EQ(base.errorID(first), code);
        EXPECT_NE(base.errorMessage(first), nullptr);
        base.errorRelease(first);
        base.errorRelease(second);
        // The library keeps its own count: the error outlives its clients.
        EXPECT_NE(base.cString(base.errorMessage(first)), nullptr);
    }
    EXPECT_STREQ(base.cString(base.errorMessage(base.coreError(1))), "out of memory");
    base.errorRelease(base.coreError(1));
    // A code outside the known ones answers nil, not a general error.
    EXPECT_EQ(base.coreError(99), nullptr);
}

TEST_F(ImagingErrorsTest, OverReleasingACoreErrorIsReportedAndKeepsIt) {
    qvh::AssertionLog::Clear();
    TYVErrorPtr error = base.coreError(0);
    base.errorRelease(error);
    // The first release gave back the count coreError handed out. This one would take the
    // library's own, so it is refused: the count stays at 1, one report is logged and the text
    // remains readable.
    EXPECT_EQ(base.errorRelease(error), 1u);
    EXPECT_EQ(qvh::AssertionLog::Count("permanent"), 1);
    EXPECT_STREQ(base.cString(base.errorMessage(error)), "general error");
}

TEST_F(ImagingErrorsTest, NewErrorWithoutMemoryAnswersTheOutOfMemoryError) {
    qvh::test::FailAllocation(1);
    TYVErrorPtr error = base.newError(5, 6, "lost");
    // Switched off before the checks, so that their own allocations do not meet the failure.
    qvh::test::FailAllocation(0);
    ASSERT_NE(error, nullptr);
    // The ID is 1, not the 6 asked for: the caller still gets an error object, with a count to
    // release, but it describes the shortage of memory.
    EXPECT_EQ(base.errorID(error), 1u);
    base.errorRelease(error);
}

// Stubs answer an error naming the procedure, for every kind of table.
TEST_F(ImagingErrorsTest, StubsAnswerNotImplementedWithTheLongName) {
    using ErrorStub = TYVErrorPtr (*)();
    // Both names are kept because they differ by more than a prefix, and the message must quote
    // the long one.
    struct Case {
        const char* table;
        const char* shortName;
        const char* longName;
    };
    const Case cases[] = {
        {"ZEBNewPaintInterface", "NewConstantServer", "ZEBNewConstantServerProcV3"},
        {"NIVInterface2", "PurgeCaches", "NIV_PurgeCachesProc2"},
        {"TYVContainerInterface", "NewFullContainer", "TYVNewFullContainerV5Proc"},
        {"TYVErrorInterface", "GetErrorInfo", "TYVGetErrorInfoProc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longName);
        // Bound as a procedure without arguments whatever the real one takes, because a stub
        // answers its error without needing them.
        auto stub = Bind<ErrorStub>(c.table, c.shortName, c.longName);
        ASSERT_NE(stub, nullptr);
        TYVErrorPtr error = stub();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(base.errorID(error), 4u);   // the core "not implemented" error's ID
        EXPECT_EQ(TakeMessage(error), std::string("not implemented: ") + c.longName);
    }
}

// A stubbed method does resolve, without an error; the failure comes from calling it. An omitted
// name behaves the other way and already fails at ResolveMethod.
TEST_F(ImagingErrorsTest, ClientClassMethodStubsAnswerNotImplementedToo) {
    TYVObjectPtr port = qvh::test::NewImagingTestObject("ZEBPort");
    TYVErrorPtr error = nullptr;
    auto method = reinterpret_cast<TYVErrorPtr (*)()>(ResolveMethod(port, "SetFlat", "ZEBPortSetFlatProc", &error));
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(TakeMessage(method()), "not implemented: ZEBPortSetFlatProc");
    base.release(port);
}

// An exception whose what() has no text, as a client's error without a message answers.
struct SilentError : std::exception {
    // The handler has to look at this pointer before making a string of it, as building a
    // std::string from null is undefined. It logs "(no message)" instead.
    const char* what() const noexcept override { return nullptr; }
};

TEST_F(ImagingErrorsTest, HandlerLogsTheErrorText) {
    std::runtime_error error("port lost its band");
    SilentError silent;
    TYVHandleErrorPublic(&error);
    TYVHandleErrorPublic(&silent);
    TYVHandleErrorPublic(nullptr);
    // Three calls leave three texts in call order. Comparing the whole list relies on the log
    // being empty when the test starts.
    EXPECT_EQ(qvh::ImagingErrorLog::Texts(),
              (std::vector<std::string>{"port lost its band", "(no message)", "(nil error)"}));
    // Count matches part of a text: "band" is found in "port lost its band".
    EXPECT_EQ(qvh::ImagingErrorLog::Count("band"), 1);
    qvh::ImagingErrorLog::Clear();
    EXPECT_EQ(qvh::ImagingErrorLog::Size(), 0u);
}

TEST_F(ImagingErrorsTest, HandlerThrowsWhenATestAsks) {
    qvh::test::SetImagingErrorsThrow(true);
    std::runtime_error error("swallowed somewhere");
    try {
        TYVHandleErrorPublic(&error);
        // Reached only when the handler comes back without throwing; without it such a return
        // would pass unnoticed.
        ADD_FAILURE() << "the handler returned";
    } catch (const qvh::ImagingErrorException& thrown) {
        EXPECT_STREQ(thrown.what(), "swallowed somewhere");
    }
    // The entry is present although the call threw, so the handler writes its log before it
    // throws.
    EXPECT_EQ(qvh::ImagingErrorLog::Count("swallowed somewhere"), 1);
    qvh::test::SetImagingErrorsThrow(false);
    EXPECT_NO_THROW(TYVHandleErrorPublic(&error));
}

} // namespace
} // namespace imaging_test
