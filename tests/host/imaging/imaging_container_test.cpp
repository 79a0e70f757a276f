// The container table: reference counts, primary instances and per-class
// method lookup of library objects.
#include <set>
#include <string>

#include "imaging_support.h"
#include "runtime/assert.h"
#include "testkit/host_hooks.h"

namespace imaging_test {
namespace {

using ImagingContainerTest = ImagingTest;

// The class-name text an object carries: the second pointer-sized word of
// its primary instance.
const char* ClassNameOf(TYVObjectPtr object, int32_t offset) {
    // The offset counts bytes, so it is added to a char pointer before the result is read as an
    // array of pointers. With 8-byte pointers and an offset of 16, for instance, the name's
    // address is read from bytes 24 to 31 of the object.
    const auto* primary = reinterpret_cast<const char* const*>(reinterpret_cast<const char*>(object) + offset);
    return primary[1];
}

TEST_F(ImagingContainerTest, AddRefAndReleaseCountAndTheLastReleaseDestroys) {
    // Checks compare against this starting value, since other library objects may be alive
    // already.
    int64_t before = qvh::test::ImagingLiveObjectCount();
    TYVObjectPtr object = qvh::test::NewImagingTestObject("ZEBGraphixPort");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), before + 1);
    // The address gives a live view of the count: the same pointer reads 1 now and 2 after addRef,
    // without being fetched again. It must not be read after the release that answers 0, because
    // the object is gone by then.
    uint32_t* count = base.refCountAddr(object);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(*count, 1u);
    EXPECT_EQ(base.addRef(object), 2u);
    EXPECT_EQ(*count, 2u);
    EXPECT_EQ(base.release(object), 1u);
    EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), before + 1);
    EXPECT_EQ(base.release(object), 0u);
    EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), before);
}

TEST_F(ImagingContainerTest, NilIsAccepted) {
    EXPECT_EQ(base.addRef(nullptr), 0u);
    EXPECT_EQ(base.release(nullptr), 0u);
    EXPECT_EQ(base.refCountAddr(nullptr), nullptr);
}

TEST_F(ImagingContainerTest, AForeignPointerIsRefusedAndReported) {
    // Emptied first so that the total of 2 below stands for one report from addRef and one from
    // release.
    qvh::AssertionLog::Clear();
    alignas(16) unsigned char notAnObject[64] = {};
    auto* foreign = reinterpret_cast<TYVObjectPtr>(notAnObject);
    EXPECT_EQ(base.addRef(foreign), 0u);
    EXPECT_EQ(base.release(foreign), 0u);
    EXPECT_EQ(qvh::AssertionLog::Count("not a live library object"), 2);
}

TEST_F(ImagingContainerTest, PrimaryInstanceCarriesOneClassNameAddressPerClass) {
    int32_t offset = base.primaryOffset();
    EXPECT_GT(offset, 0);   // clients that ignore the offset read the wrong word
    for (const char* className : {"ZEBPort", "ZEBGStatePort", "ZEBGraphixPort", "QXODictionary", "ConstQXODictionary"}) {
        SCOPED_TRACE(className);
        TYVObjectPtr first = qvh::test::NewImagingTestObject(className);
        TYVObjectPtr second = qvh::test::NewImagingTestObject(className);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        ASSERT_NE(ClassNameOf(first, offset), nullptr);
        EXPECT_STREQ(ClassNameOf(first, offset), className);
        // Compared as addresses, not as text: two objects of a class share one name string, so a
        // client can tell classes apart by pointer. Both objects are alive at this point, so the
        // match cannot come from memory used a second time.
        EXPECT_EQ(ClassNameOf(first, offset), ClassNameOf(second, offset));
        base.release(first);
        base.release(second);
    }
    TYVObjectPtr nameless = qvh::test::NewImagingNamelessObject();
    ASSERT_NE(nameless, nullptr);
    // An object without a class holds nil in the name word; readers of that word have to allow for
    // it before treating it as text.
    EXPECT_EQ(ClassNameOf(nameless, offset), nullptr);
    base.release(nameless);
    EXPECT_EQ(qvh::test::NewImagingTestObject("NoSuchClass"), nullptr);
}

TEST_F(ImagingContainerTest, ErrorsAndBuffersAreLibraryObjectsToo) {
    TYVErrorPtr error = base.newError(1, 2, "counted");
    auto* asObject = reinterpret_cast<TYVObjectPtr>(error);
    EXPECT_STREQ(ClassNameOf(asObject, base.primaryOffset()), "TYVError");
    // Both interfaces work on a single count. addRef through the object view raises 1 to 2,
    // errorRelease brings it to 1, and the plain release ends it at 0.
    EXPECT_EQ(base.addRef(asObject), 2u);
    EXPECT_EQ(base.errorRelease(error), 1u);
    EXPECT_EQ(base.release(asObject), 0u);
}

// Which client classes' methods an object of each class answers.
struct ClassCase {
    // Also becomes the suffix of the test's name, so it has to be unique among the cases and made
    // of characters gtest accepts there.
    const char* className;
    bool port, gStatePort, graphixPort, dictionary, constDictionary;
};

// Joins the shared imaging fixture with a ClassCase parameter, so that the test runs once for each
// class with its own set-up and tear-down.
class ImagingClassMethodsTest : public ImagingTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(ImagingClassMethodsTest, ObjectAnswersExactlyItsClassesMethods) {
    const ClassCase& c = GetParam();
    TYVObjectPtr object = qvh::test::NewImagingTestObject(c.className);
    ASSERT_NE(object, nullptr);
    // Pairs each flag with the name of the table it speaks for. A flag placed beside the wrong
    // name would shift the expectation for a whole class.
    const std::pair<const char*, bool> answers[] = {{"ZEBPort", c.port},
                                                    {"ZEBGStatePort", c.gStatePort},
                                                    {"ZEBGraphixPort", c.graphixPort},
                                                    {"QXODictionary", c.dictionary},
                                                    {"ConstQXODictionary", c.constDictionary}};
    // A method answers when one of the object's tables lists its long name
    // (so a port answers the dictionary methods its own table lists).
    std::set<std::string> answeredNames;
    // Expected answers come from the names file: for each table whose flag is true, its long names
    // go into the set. For "ZEBPort" these are the tables "ZEBPort" and "ZEBGStatePort". A set
    // absorbs a long name listed by two tables.
    for (const NamedTable& table : NamesFile())
        for (const auto& [name, answered] : answers)
            if (answered && table.name == name)
                for (const auto& names : table.names) answeredNames.insert(names.second);
    for (const NamedTable& table : NamesFile()) {
        // Tables not marked as a class are passed over, as their procedures are not asked of an
        // object.
        if (!table.isClass) continue;
        for (const auto& [shortName, longName] : table.names) {
            SCOPED_TRACE(table.name + " " + longName);
            // Starts as nil for each method, so that an error from the method before cannot be
            // taken for this one's.
            TYVErrorPtr error = nullptr;
            void* method = ResolveMethod(object, shortName.c_str(), longName.c_str(), &error);
            // Decided by long name, not by the table at hand: a name reached through a table whose
            // flag is false still answers if one of the object's own tables lists it too.
            if (answeredNames.count(longName)) {
                EXPECT_NE(method, nullptr);
                EXPECT_EQ(error, nullptr);
            } else {
                EXPECT_EQ(method, nullptr);
                ASSERT_NE(error, nullptr);
                EXPECT_EQ(base.errorID(error), 3u);   // the core "no such method" error's ID
                std::string message = TakeMessage(error);
                EXPECT_NE(message.find(longName), std::string::npos) << message;
                // The message has to name the object's class as well as the method, since the same
                // method may be present on another class.
                EXPECT_NE(message.find(c.className), std::string::npos) << message;
            }
        }
    }
    base.release(object);
}

// The flags are not symmetrical: "QXODictionary" answers the const methods too, while
// "ConstQXODictionary" does not answer the mutable ones. The lambda at the end names each run
// after its class, as in ".../ConstQXODictionary".
INSTANTIATE_TEST_SUITE_P(Classes, ImagingClassMethodsTest,
                         ::testing::Values(ClassCase{"ZEBPort", true, true, false, false, false},
                                           ClassCase{"ZEBGStatePort", true, true, false, false, false},
                                           ClassCase{"ZEBGraphixPort", false, false, true, false, false},
                                           ClassCase{"QXODictionary", false, false, false, true, true},
                                           ClassCase{"ConstQXODictionary", false, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.className); });

TEST_F(ImagingContainerTest, PortAndGStatePortMethodsOfOneNameStayApart) {
    TYVObjectPtr port = qvh::test::NewImagingTestObject("ZEBPort");
    TYVErrorPtr error = nullptr;
    void* portStroke = ResolveMethod(port, "StrokePath", "ZEBPortStrokePathProc", &error);
    // The short name is the same as in the call above; the long name alone selects the other
    // table's method.
    void* gStateStroke = ResolveMethod(port, "StrokePath", "ZEBGStatePortStrokePathProc", &error);
    EXPECT_NE(portStroke, nullptr);
    EXPECT_NE(gStateStroke, nullptr);
    EXPECT_NE(portStroke, gStateStroke);
    base.release(port);
}

TEST_F(ImagingContainerTest, GetMethodRefusesBadArguments) {
    TYVObjectPtr nameless = qvh::test::NewImagingNamelessObject();
    TYVObjectPtr port = qvh::test::NewImagingTestObject("ZEBPort");
    TYVErrorPtr error = nullptr;

    EXPECT_EQ(ResolveMethod(nameless, "Rect", "ZEBPortRectProc", &error), nullptr);
    // An object without a class is a valid argument that has no methods, hence ID 3. Nil in its
    // place, tried next, is a bad argument and gives ID 2.
    EXPECT_EQ(base.errorID(error), 3u);
    base.errorRelease(error);

    EXPECT_EQ(ResolveMethod(nullptr, "Rect", "ZEBPortRectProc", &error), nullptr);
    EXPECT_EQ(base.errorID(error), 2u);   // bad argument
    base.errorRelease(error);

    EXPECT_EQ(ResolveMethod(port, nullptr, nullptr, &error), nullptr);
    EXPECT_EQ(base.errorID(error), 2u);
    base.errorRelease(error);

    TYVAtomPtr name = base.newAtom("Rect");
    // Called directly here: getMethod hands its error back as its result, whereas ResolveMethod
    // stores it through its last argument. The name atom belongs to the test, which deletes it
    // whether or not the call succeeds.
    error = base.getMethod(nullptr, port, name, name, 0);
    EXPECT_EQ(base.errorID(error), 2u);
    base.errorRelease(error);
    base.deleteAtom(name);

    base.release(port);
    base.release(nameless);
}

} // namespace
} // namespace imaging_test
