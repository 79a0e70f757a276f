// qvhost open with master items overridden on document pages: the page shows
// its local item and no longer the master's, the other page still shows the
// master's; an override that names what it cannot is left out with one line
// and the master item shows again; the saved file keeps the overrides.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::ProgramRun;

// Two 200-point pages applying master page 0 of master A, whose red item
// lies at (50, 50, 150, 150) of its page; page 1 overrides it by the small
// blue item 600 of the spread.
std::string Document(const std::string& overrides) {
    return "{\"format\": \"quorvane-document\", \"version\": 1, \"name\": \"Overrides\", \"pageSize\": [200, 200],"
           " \"pagesPerSpread\": 2, \"layers\": [{\"uid\": 10, \"name\": \"L\"}],"
           " \"masters\": [{\"uid\": 50, \"name\": \"A\", \"pages\": [{\"uid\": 51}, {\"uid\": 52}],"
           " \"items\": [{\"uid\": 500, \"kind\": \"rect\", \"layer\": 10, \"bounds\": [50, 50, 150, 150],"
           " \"fill\": \"#ff0000\"}]}],"
           " \"spreads\": [{\"uid\": 100, \"pages\": [{\"uid\": 101, \"master\": {\"spread\": 50, \"index\": 0},"
           " \"overrides\": " + overrides + "}, {\"uid\": 102, \"master\": {\"spread\": 50, \"index\": 0}}],"
           " \"items\": [{\"uid\": 600, \"kind\": \"rect\", \"layer\": 10, \"bounds\": [80, 80, 120, 120],"
           " \"fill\": \"#0000ff\"}]}]}";
}

class QvhostMasterOverrides : public qvhost_e2e::FolderTest {
protected:
    QvhostMasterOverrides() : FolderTest("qvhost-master-overrides") {}
    ProgramRun Open(const std::string& document) {
        std::ofstream(In("doc.qvdoc.json")) << document;
        return qvh::test::RunQvhost("open " + In("doc.qvdoc.json") + " --size 600x400 --zoom 100 --out " +
                                    In("out.png") + " --save " + In("saved.json"));
    }
};

// At 100 % the view stands about (-100, 100): page 1's corner region at
// pasteboard (-140, 60) is window (260, 160), page 2's at (60, 60) is
// (460, 160), the local item's middle (-100, 100) is (300, 200).
constexpr int kPage1X = 260, kPage2X = 460, kY = 160;

TEST_F(QvhostMasterOverrides, AnOverriddenPageShowsItsLocalItemInsteadOfTheMasters) {
    ProgramRun run = Open(Document("[{\"master\": 500, \"item\": 600}]"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    qvh::test::Picture out(In("out.png"));
    ASSERT_TRUE(out.Ok());
    EXPECT_EQ(out.At(kPage1X, kY), 0xffffffu);  // the master's item is gone from page 1
    EXPECT_EQ(out.At(kPage2X, kY), 0xff0000u);  // and still on page 2
    EXPECT_EQ(out.At(300, 200), 0x0000ffu);     // the local item stands in for it
    const nlohmann::json saved = ReadJson(In("saved.json"));
    EXPECT_EQ(saved["spreads"][0]["pages"][0]["overrides"], nlohmann::json::parse("[{\"master\": 500, \"item\": 600}]"));
}

TEST_F(QvhostMasterOverrides, AnOverrideThatNamesWhatItCannotIsLeftOutWithOneLine) {
    struct Case {
        const char* name;
        const char* overrides;
        const char* says;
    };
    const Case cases[] = {
        {"a master item that is not there", "[{\"master\": 999, \"item\": 600}]", "999 is no page item"},
        {"an item of another spread", "[{\"master\": 500, \"item\": 500}]", "not on the page's spread"},
        {"a master item of no master the page applies", "[{\"master\": 600, \"item\": 600}]",
         "on no master the page applies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = Open(Document(c.overrides));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string all = run.out + run.err;
        EXPECT_NE(all.find("the override is left out: "), std::string::npos) << all;
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
        qvh::test::Picture out(In("out.png"));
        ASSERT_TRUE(out.Ok());
        EXPECT_EQ(out.At(kPage1X, kY), 0xff0000u);  // the master's item shows on both pages
        EXPECT_EQ(out.At(kPage2X, kY), 0xff0000u);
        EXPECT_FALSE(ReadJson(In("saved.json"))["spreads"][0]["pages"][0].contains("overrides"));
    }
}

} // namespace
