// The table-of-names check: every table answers every name of the names
// file, in its short and its long form, each name its own procedure.
#include <set>

#include "imaging_support.h"
#include "testkit/host_hooks.h"

namespace imaging_test {
namespace {

using ImagingNamesTest = ImagingTest;

TEST_F(ImagingNamesTest, NamesFileHasItsTablesAndClasses) {
    int tables = 0, tableProcs = 0, classes = 0, classMethods = 0;
    for (const NamedTable& table : NamesFile()) {
        EXPECT_EQ(static_cast<int>(table.names.size()), table.declaredCount) << table.name;
        (table.isClass ? classes : tables) += 1;
        (table.isClass ? classMethods : tableProcs) += static_cast<int>(table.names.size());
    }
    EXPECT_EQ(tables, 38);
    EXPECT_EQ(tableProcs, 609);
    EXPECT_EQ(classes, 5);
    EXPECT_EQ(classMethods, 127);
}

TEST_F(ImagingNamesTest, EveryTableAnswersEveryNameInBothForms) {
    std::set<void*> everyAddress;
    size_t everyName = 0;
    for (const NamedTable& table : NamesFile()) {
        if (table.isClass) continue;
        int answered = 0;
        for (const auto& [shortName, longName] : table.names) {
            SCOPED_TRACE(table.name + " " + shortName + " / " + longName);
            void* byPair = Lookup(table.name.c_str(), shortName.c_str(), longName.c_str());
            ASSERT_NE(byPair, nullptr);
            EXPECT_EQ(Lookup(table.name.c_str(), shortName.c_str(), nullptr), byPair);
            EXPECT_EQ(Lookup(table.name.c_str(), nullptr, longName.c_str()), byPair);
            answered += 1;
            everyAddress.insert(byPair);
            everyName += 1;
        }
        EXPECT_EQ(answered, table.declaredCount) << table.name;
    }
    // One procedure per name: a caller's index never reaches another's procedure.
    EXPECT_EQ(everyAddress.size(), everyName);
}

TEST_F(ImagingNamesTest, EveryClientClassAnswersEveryMethodInBothForms) {
    for (const NamedTable& table : NamesFile()) {
        if (!table.isClass) continue;
        TYVObjectPtr object = qvh::test::NewImagingTestObject(table.name.c_str());
        ASSERT_NE(object, nullptr) << table.name;
        std::set<void*> addresses;
        for (const auto& [shortName, longName] : table.names) {
            SCOPED_TRACE(table.name + " " + shortName + " / " + longName);
            TYVErrorPtr error = nullptr;
            void* byPair = ResolveMethod(object, shortName.c_str(), longName.c_str(), &error);
            EXPECT_EQ(error, nullptr);
            ASSERT_NE(byPair, nullptr);
            EXPECT_EQ(ResolveMethod(object, nullptr, longName.c_str(), &error), byPair);
            EXPECT_EQ(error, nullptr);
            addresses.insert(byPair);
            // By the short name alone, the class's own table comes first (a
            // port's "StrokePath" is the port's, not the graphics-state port's).
            EXPECT_EQ(ResolveMethod(object, shortName.c_str(), nullptr, &error), byPair);
            EXPECT_EQ(error, nullptr);
        }
        EXPECT_EQ(static_cast<int>(addresses.size()), table.declaredCount) << table.name;
        base.release(object);
    }
}

// The long name carries the calling convention's version: when it is given
// it decides, and an unknown one is never made up for by the short name.
TEST_F(ImagingNamesTest, TheLongNameDecidesWhenGiven) {
    void* addRef = Lookup("TYVContainerInterface", "AddRef", "TYVAddRefContainerV2Proc");
    void* release = Lookup("TYVContainerInterface", "Release", "TYVReleaseContainerProc");
    ASSERT_NE(addRef, release);
    EXPECT_EQ(Lookup("TYVContainerInterface", "Release", "TYVAddRefContainerV2Proc"), addRef);
    EXPECT_EQ(Lookup("TYVContainerInterface", "AddRef", "TYVAddRefContainerV1Proc"), nullptr);
    EXPECT_EQ(Lookup("TYVContainerInterface", "AddRef", "AddRef"), nullptr);
}

TEST_F(ImagingNamesTest, UnknownTablesAndNamesAnswerNil) {
    struct Case {
        const char* table;
        const char* shortName;
        const char* longName;
    };
    const Case cases[] = {
        {"NoSuchInterface", "AddRef", "TYVAddRefContainerV2Proc"},
        {nullptr, "AddRef", "TYVAddRefContainerV2Proc"},
        {"TYVContainerInterface", "NoSuchName", "NoSuchLongName"},
        {"TYVContainerInterface", nullptr, nullptr},
        {"TYVContainerInterface", "addref", "tyvaddrefcontainerv2proc"},          // names match case included
        {"TYVErrorInterface", "NewFullContainer", "TYVNewFullContainerV5Proc"},   // names of another table
        {"ZEBPort", "GetPortType", "ZEBPortGetPortTypeProc"},                     // client classes are not tables
        {"TYV", "AddRef", "TYVAddRefContainerV2Proc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table ? c.table : "(nil)") + " " + (c.longName ? c.longName : "(nil)"));
        EXPECT_EQ(Lookup(c.table, c.shortName, c.longName), nullptr);
    }
}

} // namespace
} // namespace imaging_test
