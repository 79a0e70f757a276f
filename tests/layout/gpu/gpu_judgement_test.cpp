// The usability judgement of a report read whole, and the session's GPU
// information that answers from it: the feature sets that use the GPU, the
// host's cookie that keeps it off, the card texts and the usage report.
#include "gpu/ZEBGPUInfo.h"
#include "gpu_test_support.h"
#include "runtime/background_tasks.h"
#include "session/cookies.h"
#include "session/locale.h"
#include "session/usage_log.h"
#include "testkit/testkit.h"
#include "win/windows_system.h"
#include "testkit/host_hooks.h"

namespace {

// Judges reports first as plain records and then through the running service. The record tests
// take a report that passes, change one thing and look at the status, so a failure points at a
// single rule. The service tests write a report to a folder, start the service, run its reading to
// the end and then query it. Screen size, locale, cookie and logging are host settings outside the
// report, and a test sets them before the step that reads them.
GPUCardRecord Card(const char* name, uint32_t videoMemoryMB) {
    GPUCardRecord card;
    card.name = name;
    card.videoMemoryMB = videoMemoryMB;
    return card;
}

// A report that passes every test: enabled, a card of 8 GB, OpenGL 4.6.
GPUReportRecord GoodReport() {
    GPUReportRecord r;
    r.gpuEnabled = true;
    r.openGLVersion = "4.6.0 NVIDIA 535";
    r.cards.push_back(Card("Card", 8192));
    return r;
}
GPUReportRecord NVIDIAReport() {
    GPUReportRecord r = GoodReport();
    r.adapters.push_back(GPUAdapterRecord{{}, 4318});
    // The instruction, temporary register and texture unit counts are the least that pass: the
    // tests below show 511, 31 and 3 refused.
    r.maxNativeInstructions = 512;
    r.maxNativeALUInstructions = 64;
    r.maxNativeTextureInstructions = 32;
    r.maxTempRegisters = 32;
    r.textureUnits = 4;
    // Written as one text with spaces between the names, the form in which the judgement has to
    // find them. The texture rectangle is one of two extensions that meet the same need; the other
    // is tried further down.
    r.openGLExtensions =
        "GL_ARB_vertex_program GL_ARB_fragment_program GL_ARB_texture_rectangle GL_NV_path_rendering "
        "GL_NV_blend_equation_advanced";
    return r;
}

struct JudgementCase {
    const char* name;
    // Applied to a fresh good report, so a row states only how it differs from one that passes.
    std::function<void(GPUReportRecord&)> change;
    int width = 2560, height = 1440;
    bool ignoreMonitor = false;
    int32 status;
};

class GPUJudgementTest : public qvh::test::HostTest {};

TEST_F(GPUJudgementTest, EachTestOfTheJudgementInItsOrder) {
    auto none = [](GPUReportRecord&) {};
    // The second row breaks two rules at once, enabling and screen size, and the card status shows
    // that enabling is tested first. The screen rows show that the larger side must be above 2000:
    // 2000 x 1000 fails, while 1440 x 2560 passes although its width is small.
    const std::vector<JudgementCase> cases = {
        {"a good report", none, 2560, 1440, false, kGPUStatusUsable},
        {"not enabled comes first", [](GPUReportRecord& r) { r.gpuEnabled = false; }, 1920, 1080, false,
         kGPUStatusCardIssue},
        {"a 1920 x 1080 screen", none, 1920, 1080, false, kGPUStatusMonitorNotSupported},
        {"a larger side of exactly 2000", none, 2000, 1000, false, kGPUStatusMonitorNotSupported},
        {"a portrait screen of 1440 x 2560", none, 1440, 2560, false, kGPUStatusUsable},
        {"any screen when the feature flag allows", none, 1024, 768, true, kGPUStatusUsable},
        {"no card", [](GPUReportRecord& r) { r.cards.clear(); }, 2560, 1440, false, kGPUStatusCardIssue},
        {"1024 MB and 4.5 without adapters",
         [](GPUReportRecord& r) {
             // 1024 MB is enough while the next row's 1000 is not, and text after the version
             // number does no harm. A version needs its point, though: a bare 4 is refused.
             r.cards[0].videoMemoryMB = 1024;
             r.openGLVersion = "4.5 (Core Profile)";
         },
         2560, 1440, false, kGPUStatusUsable},
        {"1000 MB", [](GPUReportRecord& r) { r.cards[0].videoMemoryMB = 1000; }, 2560, 1440, false,
         kGPUStatusCardIssue},
        {"a second card with the memory", [](GPUReportRecord& r) {
             // The first card alone would fail with 512 MB. One card with enough memory is
             // sufficient, wherever it stands in the list.
             r.cards[0].videoMemoryMB = 512;
             r.cards.push_back(Card("Big", 2048));
         }, 2560, 1440, false, kGPUStatusUsable},
        {"version text without a point", [](GPUReportRecord& r) { r.openGLVersion = "4"; }, 2560, 1440, false,
         kGPUStatusCardIssue},
        {"version 3.3", [](GPUReportRecord& r) { r.openGLVersion = "3.3"; }, 2560, 1440, false, kGPUStatusCardIssue},
        {"another vendor's adapter needs no extensions",
         [](GPUReportRecord& r) { r.adapters.push_back(GPUAdapterRecord{{}, 4098}); }, 2560, 1440, false,
         kGPUStatusUsable},
    };
    for (const JudgementCase& c : cases) {
        SCOPED_TRACE(c.name);
        qvh::SetScreenSize(c.width, c.height);
        // Set for each row, as is the screen size, so that the row which ignores the monitor does
        // not let the following ones through.
        qvh::SetAllowGPUIgnoringMonitorSpecs(c.ignoreMonitor);
        GPUReportRecord report = GoodReport();
        c.change(report);
        EXPECT_EQ(JudgeGPUReport(report), c.status);
    }
}

TEST_F(GPUJudgementTest, AnNVIDIAAdapterNeedsItsProgramLimitsAndExtensionsAsWholeNamesInAnyCase) {
    qvh::SetScreenSize(2560, 1440);
    // Each entry breaks one requirement of a report that otherwise passes. Memory and OpenGL
    // version stay good throughout, so they cannot make up for a missing limit or extension.
    const std::vector<std::pair<const char*, std::function<void(GPUReportRecord&)>>> failing = {
        {"511 native instructions", [](GPUReportRecord& r) { r.maxNativeInstructions = 511; }},
        {"3 texture units", [](GPUReportRecord& r) { r.textureUnits = 3; }},
        {"31 temporary registers", [](GPUReportRecord& r) { r.maxTempRegisters = 31; }},
        {"no path rendering, with 8 GB and 4.6",
         [](GPUReportRecord& r) {
             r.openGLExtensions = "GL_ARB_vertex_program GL_ARB_fragment_program GL_ARB_texture_rectangle "
                                  "GL_NV_blend_equation_advanced";
         }},
        {"a prefix is not the name",
         [](GPUReportRecord& r) {
             // The required name is contained in the longer GL_ARB_vertex_programs, so a plain
             // substring search would wrongly accept this list.
             r.openGLExtensions = "GL_ARB_vertex_programs GL_ARB_fragment_program GL_ARB_texture_rectangle "
                                  "GL_NV_path_rendering GL_NV_blend_equation_advanced";
         }},
        {"no texture rectangle of any kind",
         [](GPUReportRecord& r) {
             r.openGLExtensions =
                 "GL_ARB_vertex_program GL_ARB_fragment_program GL_NV_path_rendering GL_NV_blend_equation_advanced";
         }},
    };
    // Without this check the refusals below would prove nothing, as the unchanged report might
    // fail by itself.
    EXPECT_EQ(JudgeGPUReport(NVIDIAReport()), kGPUStatusUsable);
    for (const auto& [name, change] : failing) {
        SCOPED_TRACE(name);
        GPUReportRecord report = NVIDIAReport();
        change(report);
        EXPECT_EQ(JudgeGPUReport(report), kGPUStatusCardIssue);
    }
    GPUReportRecord lower = NVIDIAReport();
    // Besides the letter case, this list has the non-power-of-two extension in place of the
    // texture rectangle, and either one satisfies the judgement.
    lower.openGLExtensions = "gl_arb_vertex_program gl_arb_fragment_program gl_arb_texture_non_power_of_two "
                             "gl_nv_path_rendering GL_NV_BLEND_EQUATION_ADVANCED";
    EXPECT_EQ(JudgeGPUReport(lower), kGPUStatusUsable);
}

// --- The service --------------------------------------------------------------------

class GPUInfoServiceTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        qvh::SetScreenSize(2560, 1440);
        StartGPUSnifferAtLoad();
        // The second judgement is granted once per process. It is armed again here, so a test does
        // not depend on whether an earlier one used it up.
        ZEBGPUInfo::ArmRejudgeOnce();
    }
    // The service started as at start-up, its reading run.
    std::unique_ptr<ZEBGPUInfo> Started(const std::string& report) {
        // The report has to be in its folder before the reading starts. The pool is set up before
        // StartReading and run afterwards, so the status is settled when the service is handed
        // back and a test needs no waiting.
        fFolders.WriteReport(report);
        auto info = std::make_unique<ZEBGPUInfo>(nullptr);
        qvh::test::ManualBackgroundPool pool;
        info->StartReading();
        pool.RunPending();
        return info;
    }
    // A member and not a local of Started, so the folders last as long as the test that queries
    // the service.
    gpu_test::ScopedGPUFolders fFolders;
};

TEST_F(GPUInfoServiceTest, TheGPUIsUsableOnlyOnceStartedForAGoodReportAndWithoutCookie20) {
    ZEBGPUInfo notStarted(nullptr);
    EXPECT_FALSE(notStarted.IsGPUUsable());

    auto info = Started(gpu_test::UsableReport());
    EXPECT_TRUE(info->IsStarted());
    EXPECT_TRUE(info->IsGPUUsable());
    // The same service object changes its answer both ways with no new reading, so the cookie is
    // looked at on each query and not only at the start.
    qvh::SetCookiePresent(20, true);
    EXPECT_FALSE(info->IsGPUUsable());
    qvh::SetCookiePresent(20, false);
    EXPECT_TRUE(info->IsGPUUsable());
}

TEST_F(GPUInfoServiceTest, OutsideTheGPUFeatureSetsNothingStartsNothingIsUsableNothingIsLogged) {
    for (uint16 word : {0x0200, 0x0000, 0x7F00}) {
        SCOPED_TRACE(word);
        // Set before the service is started, because the locale decides whether it starts at all.
        qvh::SetLocale(ZQLocaleId(word));
        // Logging is on, so the empty log below is due to the locale and not to logging being off.
        qvh::UsageLog::SetLoggingOn(true);
        auto info = Started(gpu_test::UsableReport());
        EXPECT_FALSE(info->IsStarted());
        EXPECT_FALSE(info->IsGPUUsable());
        info->LogGPUUsage();
        EXPECT_TRUE(qvh::UsageLog::GroupEvents().empty());
    }
    qvh::SetLocale(ZQLocaleId(0xFF00));
    // The same report under a locale that has the feature, which shows that the report was not the
    // reason for the refusals above.
    EXPECT_TRUE(Started(gpu_test::UsableReport())->IsGPUUsable());
}

TEST_F(GPUInfoServiceTest, AMonitorTooSmallIsJudgedOnceMoreWhenFirstMet) {
    qvh::SetScreenSize(1920, 1080);
    auto info = Started(gpu_test::UsableReport());
    // Looking at the status this way does not use up the second judgement, as the query below
    // still gets it.
    EXPECT_EQ(info->GetReader().PeekStatus(), kGPUStatusMonitorNotSupported);
    // The screen changed since the reading: the first query judges again.
    qvh::SetScreenSize(2560, 1440);
    EXPECT_TRUE(info->IsGPUUsable());
    // Once per process only.
    qvh::SetScreenSize(1920, 1080);
    // Brings the status back to the monitor's refusal. The screen is then made large enough again,
    // but the one retry is spent, so the old status stands.
    info->GetReader().Rejudge();
    qvh::SetScreenSize(2560, 1440);
    EXPECT_FALSE(info->IsGPUUsable());
}

TEST_F(GPUInfoServiceTest, TheCardTextsAnswerFromTheRecords) {
    // The two cards have 3072 and 3073 MB, on either side of the limit above which the memory text
    // stops giving a number. The vendor is named once for the whole report.
    auto info = Started("<ZEZuzovezLog><Vendor>Mesa/X.org</Vendor>" +
                        std::string("<Driver><Name>One</Name><AdapterRAM>3072</AdapterRAM><Caption/><DriverDate/>"
                                    "<InstalledDisplayDrivers/><VideoModeDescription/><DriverVersion>9.1</DriverVersion>"
                                    "<PNPDeviceID/></Driver>") +
                        "<Driver><Name>Two</Name><AdapterRAM>3073</AdapterRAM><Caption/><DriverDate/>"
                        "<InstalledDisplayDrivers/><VideoModeDescription/><DriverVersion>9.2</DriverVersion>"
                        "<PNPDeviceID/></Driver></ZEZuzovezLog>");
    EXPECT_EQ(info->GetCardCount(), 2);
    EXPECT_EQ(info->GetCurrentCardIndex(), 0);
    EXPECT_EQ(info->GetVersion(), 3);
    EXPECT_EQ(info->GetCardName(1), "Two");
    // An index outside the list, past the end or -1, gives the text for several cards when the
    // name is asked, but a single space for memory, driver version and vendor.
    EXPECT_EQ(info->GetCardName(2), "Multiple Graphics Cards detected");
    EXPECT_EQ(info->GetCardName(-1), "Multiple Graphics Cards detected");
    EXPECT_EQ(info->GetVideoMemoryText(0).GetUTF8String(), "3072MB");
    EXPECT_EQ(info->GetVideoMemoryText(1).GetUTF8String(), "More than 3 GB.");
    EXPECT_EQ(info->GetVideoMemoryText(2).GetUTF8String(), " ");
    EXPECT_EQ(info->GetDriverVersion(1).GetUTF8String(), "9.2");
    EXPECT_EQ(info->GetDriverVersion(-1).GetUTF8String(), " ");
    // The vendor belongs to the report and not to a card, yet it is given only for an index that
    // has a card.
    EXPECT_EQ(info->GetOpenGLVendor(1), "Mesa/X.org");
    EXPECT_EQ(info->GetOpenGLVendor(2), " ");

    // With no reading there are no cards. The name is then a space and not the text for several
    // cards, and the current index is -1.
    ZEBGPUInfo empty(nullptr);
    EXPECT_EQ(empty.GetCardName(0), " ");
    EXPECT_EQ(empty.GetCurrentCardIndex(), -1);
    EXPECT_EQ(empty.GetOpenGLVendor(0), " ");
}

TEST_F(GPUInfoServiceTest, TheUsageReportCarriesTheStatusAndEveryCardOnlyWhileLoggingIsOn) {
    auto info = Started(gpu_test::UsableReport());
    // Called with logging off first. The later count of one event shows that this call was dropped
    // and not held back until logging came on.
    info->LogGPUUsage();
    EXPECT_TRUE(qvh::UsageLog::GroupEvents().empty());
    qvh::UsageLog::SetLoggingOn(true);
    info->LogGPUUsage();
    const auto events = qvh::UsageLog::GroupEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].group, "GPU");
    EXPECT_EQ(events[0].name, "GPU");
    EXPECT_EQ(events[0].subgroup, "GPU");
    // Compared as an ordered list of text pairs, so a field that is moved, added or missing fails
    // the test, and numbers such as the memory must be written as plain digits.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"GPUSupportStatus", "GPUOK"},         {"GPUOpenGLVersion", "4.5 (Compatibility Profile) Mesa 22.3.6"},
        {"GPUNumDisplay", "2"},                {"GPUNumCards", "1"},
        {"GPUCardName", "llvmpipe"},           {"GPUMemory", "4096"},
        {"GPUDriverVersion", "22.3.6"},        {"GPUDriverDate", "2024-01-02"}};
    EXPECT_EQ(events[0].fields, fields);
}

TEST_F(GPUInfoServiceTest, EachStatusHasItsUsageText) {
    EXPECT_STREQ(GPUStatusText(kGPUStatusUsable), "GPUOK");
    EXPECT_STREQ(GPUStatusText(kGPUStatusCardIssue), "GPUCardIssue");
    EXPECT_STREQ(GPUStatusText(kGPUStatusSnifferIssue), "GPUSnifferIssue");
    // The unknown status gives an empty text and not a null pointer, which EXPECT_STREQ would tell
    // apart.
    EXPECT_STREQ(GPUStatusText(kGPUStatusUnknown), "");
    EXPECT_STREQ(GPUStatusText(kGPUStatusMonitorNotSupported), "GPUMonitorNotSupported");
}

} // namespace
