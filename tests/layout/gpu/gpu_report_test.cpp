// Reading the GPU sniffer's report: each kind of report, from whole to
// missing, gives the records read, the status judged and the one message
// (or none) that says what went wrong; a report that cannot be read is never
// more than an unknown status.
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "gpu_test_support.h"
#include "runtime/assert.h"
#include "runtime/background_tasks.h"
#include "testkit/testkit.h"
#include "win/windows_system.h"
#include "testkit/host_hooks.h"

namespace {

using gpu_test::UsableReport;

// Checks how GPUInfo turns a sniffer report into records, a status and at most one message, first
// read directly and then through a background task. The table test writes each case's text to the
// same path, reads it with a fresh reader and compares the outcome. Later tests depend on two
// rules: GetStatus tries again while nothing has been read, and it waits for a scheduled reading
// only up to a limit. The background tests need StartGPUSnifferAtLoad to run first, because
// StartReadingLog uses up the promise it leaves, and a pool that holds each task until the test
// runs it.
struct ReportCase {
    const char* name;
    // The file's bytes; nullopt: no file at all.
    std::optional<std::string> text;
    int32 status;
    const char* message;  // the one assertion reported, "" for none
    // Left null when status and message say enough; the loop calls it only when set.
    std::function<void(const GPUReportRecord&)> check = nullptr;
};

// Changes the first occurrence only. A text without `from` comes back unchanged, so a pattern must
// match the report's exact spelling or the case runs on the unaltered report.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The same report, each element between `<Driver>` and the root's end after `head`.
std::string Report(const std::string& body) {
    // Leaves out vendor, renderer, extensions and the counts, which makes it the base for the
    // cases about missing optional values.
    return "<ZEZuzovezLog><EnableGPU>1</EnableGPU><OGLVersion>4.6</OGLVersion>" + body + "</ZEZuzovezLog>";
}
// Enough for a usable status: 2048 MB here, while the case of 1000 MB is a card issue. "Card"
// occurs first inside Name, so replacing it renames the card and touches nothing else.
const std::string kCard =
    "<Driver><Name>Card</Name><AdapterRAM>2048</AdapterRAM><Caption>C</Caption><DriverDate>D</DriverDate>"
    "<InstalledDisplayDrivers>I</InstalledDisplayDrivers><VideoModeDescription>V</VideoModeDescription>"
    "<DriverVersion>1.2</DriverVersion><PNPDeviceID>P</PNPDeviceID></Driver>";
// The numbers all differ, so two fields read into each other's place would show. 4294967295 is the
// largest unsigned 32-bit value and would not survive a signed 32-bit field. `displays` is a
// comma-separated list.
std::string Adapter(const std::string& vendor, const std::string& displays = "A") {
    return "<Adapter><VendorID>" + vendor + "</VendorID><DeviceId>2</DeviceId><SubSysId>3</SubSysId><Revision>4</Revision>"
           "<DedicatedVideoMemory>5</DedicatedVideoMemory><DedicatedSystemMemory>6</DedicatedSystemMemory>"
           "<SharedSystemMemory>4294967295</SharedSystemMemory><ConnectedDisplays>" + displays +
           "</ConnectedDisplays><PrimaryDisplay>1</PrimaryDisplay></Adapter>";
}

class GPUReportTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // A screen large enough for the GPU: the judgement's monitor test passes.
        qvh::SetScreenSize(2560, 1440);
    }
    // Reads `path` once and answers the reader.
    static void Read(GPUInfo& reader, const std::string& path) {
        // Reads directly, without StartReadingLog, so no pool or launch promise is needed and
        // PeekStatus has the outcome as soon as this returns.
        reader.SetLogFile(QVFile(qvh::FromUTF8(path)));
        reader.ReadLog();
    }
    // Built with the fixture, before SetUp runs, so the report folder already exists when a test
    // writes to it. Each test gets its own.
    gpu_test::ScopedGPUFolders fFolders;
};

TEST_F(GPUReportTest, EachKindOfReportGivesItsRecordsStatusAndMessage) {
    const std::vector<ReportCase> cases = {
        {"whole and usable", UsableReport(), kGPUStatusUsable, "",
         [](const GPUReportRecord& r) {
             EXPECT_EQ(r.numDisplays, 2);
             EXPECT_TRUE(r.gpuEnabled);
             EXPECT_EQ(r.openGLVendor, "Mesa/X.org");
             EXPECT_EQ(r.openGLRenderer, "llvmpipe");
             EXPECT_EQ(r.openGLVersion, "4.5 (Compatibility Profile) Mesa 22.3.6");
             EXPECT_EQ(r.maxNativeInstructions, 1024);
             EXPECT_EQ(r.maxNativeALUInstructions, 128);
             EXPECT_EQ(r.maxNativeTextureInstructions, 64);
             EXPECT_EQ(r.maxTempRegisters, 64);
             EXPECT_EQ(r.textureUnits, 8);
             ASSERT_EQ(r.cards.size(), 1u);
             EXPECT_EQ(r.cards[0], (GPUCardRecord{"llvmpipe", 4096, "Soft card", "2024-01-02", "22.3.6", "swrast",
                                                   "2560 x 1440", "PCI\\SOFT"}));
             // UsableReport holds no Adapter element; that gives an empty list, not a failure.
             EXPECT_TRUE(r.adapters.empty());
         }},
        {"GPU not enabled", Replace(UsableReport(), "<EnableGPU>1", "<EnableGPU>0"), kGPUStatusCardIssue, ""},
        {"EnableGPU 2 counts as missing", Replace(UsableReport(), "<EnableGPU>1", "<EnableGPU>2"),
         kGPUStatusCardIssue, ""},
        {"EnableGPU the word true", Replace(UsableReport(), "<EnableGPU>1", "<EnableGPU>true"), kGPUStatusUsable, ""},
        {"a card of 1000 MB", UsableReport("1000"), kGPUStatusCardIssue, ""},
        {"OpenGL 3.3", UsableReport("4096", "3.3 Mesa"), kGPUStatusCardIssue, ""},
        {"optional values that do not parse take their defaults",
         Replace(Replace(UsableReport(), "<NumDisplays>2", "<NumDisplays>two"), "<TexUnits>8", "<TexUnits>x"),
         kGPUStatusUsable, "",
         [](const GPUReportRecord& r) {
             // "two" and "x" both become 0 and the report stays usable, whereas a card's
             // AdapterRAM that does not parse fails the whole reading.
             EXPECT_EQ(r.numDisplays, 0);
             EXPECT_EQ(r.textureUnits, 0);
         }},
        {"optional texts missing are one blank", Report(kCard), kGPUStatusUsable, "",
         [](const GPUReportRecord& r) {
             // The default is a single space, not an empty string, so code that tests these texts
             // with empty() would take them as present.
             EXPECT_EQ(r.openGLVendor, " ");
             EXPECT_EQ(r.openGLExtensions, " ");
             EXPECT_EQ(r.openGLRenderer, " ");
         }},
        {"drivers and adapters interleaved keep their own orders",
         Report(Adapter("7", "Left,,Right") + kCard + Adapter("8", "") + Replace(kCard, "Card", "Second")),
         kGPUStatusUsable, "",
         [](const GPUReportRecord& r) {
             // The elements come as adapter 7, Card, adapter 8, Second; each kind goes to its own
             // list in document order.
             ASSERT_EQ(r.cards.size(), 2u);
             EXPECT_EQ(r.cards[0].name, "Card");
             EXPECT_EQ(r.cards[1].name, "Second");
             ASSERT_EQ(r.adapters.size(), 2u);
             // "Left,,Right" gives two names, since the empty piece between the commas is dropped.
             // By the same rule the second adapter's empty text gives no names at all, not one
             // empty name.
             EXPECT_EQ(r.adapters[0], (GPUAdapterRecord{{"Left", "Right"}, 7, 2, 3, 4, 5, 6, 4294967295u, true}));
             EXPECT_EQ(r.adapters[1].vendorID, 8);
             EXPECT_TRUE(r.adapters[1].connectedDisplays.empty());
         }},
        {"a driver without PNPDeviceID", Report(Adapter("7") + Replace(kCard, "<PNPDeviceID>P</PNPDeviceID>", "")),
         kGPUStatusSnifferIssue, "Failed reading gpu sniffer info",
         [](const GPUReportRecord& r) {
             // What was read before the failure stays.
             EXPECT_EQ(r.adapters.size(), 1u);
             EXPECT_TRUE(r.cards.empty());
         }},
        {"a required number that does not parse", Report(Replace(kCard, "<AdapterRAM>2048", "<AdapterRAM>lots")),
         kGPUStatusSnifferIssue, "Failed reading gpu sniffer info"},
        {"another root", "<SomethingElse><EnableGPU>1</EnableGPU></SomethingElse>", kGPUStatusSnifferIssue,
         "Failed reading gpu sniffer info"},
        {"empty", std::string(), kGPUStatusSnifferIssue, ""},
        {"missing", std::nullopt, kGPUStatusUnknown, ""},
        {"malformed", "<ZEZuzovezLog><EnableGPU>1</EnableGPU><=></ZEZuzovezLog>", kGPUStatusUnknown,
         "Failed in read_xml in GPU Sniffer"},
        {"truncated while the sniffer wrote", UsableReport().substr(0, 300), kGPUStatusUnknown,
         "Failed in read_xml in GPU Sniffer"},
        {"UTF-16 stops at its first zero byte", std::string("<\0Z\0E\0", 6), kGPUStatusUnknown,
         "Failed in read_xml in GPU Sniffer"},
        {"larger than any report", std::string(GPUInfo::kReportSizeLimit + 1, ' '), kGPUStatusUnknown,
         "Failed in GPU Sniffer"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one path. Without this the "missing" case would find the report of the
        // case before it.
        std::filesystem::remove(fFolders.Report());
        if (c.text) fFolders.WriteReport(*c.text);
        // Messages gather in a shared log, so it is emptied to leave only what this case's reading
        // reports.
        qvh::AssertionLog::Clear();
        GPUInfo reader;
        Read(reader, fFolders.Report());
        // Peeks because GetStatus may read again while the status is unknown, and a second reading
        // could add a second message.
        EXPECT_EQ(reader.PeekStatus(), c.status);
        const std::vector<std::string> expected =
            std::string(c.message).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
        // Compares the whole list: "" stands for an empty list, so an unexpected message fails the
        // case just as a missing one does.
        EXPECT_EQ(qvh::AssertionLog::Texts(), expected);
        if (c.check) c.check(reader.GetReport());
    }
}

TEST_F(GPUReportTest, WhatIsNotARegularFileIsUnknownAndNeverWaitedOn) {
    // A named pipe with no writer would block an ordinary open for ever.
    const std::string pipe = fFolders.Cache() + "/GPULog/pipe";
    // Must succeed: a path with no pipe would also read as unknown, and the test would pass
    // without ever meeting a pipe.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The second path is the folder itself, which exists but holds no bytes to read as a report.
    for (const std::string& path : {pipe, fFolders.Cache() + "/GPULog"}) {
        SCOPED_TRACE(path);
        GPUInfo reader;
        Read(reader, path);
        EXPECT_EQ(reader.PeekStatus(), kGPUStatusUnknown);
        // Like a missing file, these are unknown without a message; only a file that was opened
        // and found bad reports one.
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    }
}

TEST_F(GPUReportTest, AReaderBeforeItsLogFileIsSetReadsNothing) {
    GPUInfo reader;
    // With no file set, the query has nothing to try and must still answer, with unknown and an
    // empty report.
    EXPECT_EQ(reader.GetStatus(), kGPUStatusUnknown);
    EXPECT_EQ(reader.GetReadInfo().GetReport().cards.size(), 0u);
}

TEST_F(GPUReportTest, AnUnreadReportIsReadAgainOnEachQueryUntilItIsThere) {
    GPUInfo reader;
    reader.SetLogFile(QVFile(qvh::FromUTF8(fFolders.Report())));
    // No file yet. This answer must not be kept as final, or the report written next would never
    // be seen.
    EXPECT_EQ(reader.GetStatus(), kGPUStatusUnknown);
    fFolders.WriteReport(UsableReport());
    EXPECT_EQ(reader.GetStatus(), kGPUStatusUsable);
    // Read once it is known: a changed file is not read again.
    fFolders.WriteReport("");
    // An empty report would be judged kGPUStatusSnifferIssue, as in the table above, so a status
    // still usable shows that the file was not opened again.
    EXPECT_EQ(reader.GetStatus(), kGPUStatusUsable);
}

// --- The background reading ---------------------------------------------------------

class GPUBackgroundReadingTest : public GPUReportTest {
protected:
    // The launch deletes any old report, so tests write theirs after this has run.
    void SetUp() override {
        GPUReportTest::SetUp();
        // As at load: an old report goes, the launch promise is there (no
        // sniffer is in the test's application folder).
        StartGPUSnifferAtLoad();
    }
};

TEST_F(GPUBackgroundReadingTest, TheReadingRunsOnAHostTaskAndTheStatusWaitsForIt) {
    // Must exist before StartReadingLog, so that the task lands here and waits for the test
    // instead of running by itself.
    qvh::test::ManualBackgroundPool pool;
    fFolders.WriteReport(UsableReport());
    GPUInfo reader;
    reader.StartReadingLog();
    EXPECT_EQ(reader.GetLogFile().GetPathUTF8(), fFolders.Report());
    ASSERT_EQ(pool.PendingCount(), 1u);
    // Peeking neither waits nor reads, so it shows unknown although a good report is already on
    // disk.
    EXPECT_EQ(reader.PeekStatus(), kGPUStatusUnknown);
    pool.RunPendingOnWorker();
    // The worker may still be reading at this point; GetStatus waits for it to finish.
    EXPECT_EQ(reader.GetStatus(), kGPUStatusUsable);
    pool.WaitForWorker();
    EXPECT_EQ(reader.GetReport().cards.size(), 1u);
}

TEST_F(GPUBackgroundReadingTest, TheLaunchPromiseIsConsumedOnceSoASecondStartReadsOnDemand) {
    qvh::test::ManualBackgroundPool pool;
    GPUInfo first;
    first.StartReadingLog();
    GPUInfo second;
    // The promise went to `first`, so this schedules nothing and the count stays at 1. `second`
    // reads the file itself when its status is asked for.
    second.StartReadingLog();
    EXPECT_EQ(pool.PendingCount(), 1u);
    fFolders.WriteReport(UsableReport());
    EXPECT_EQ(second.GetStatus(), kGPUStatusUsable);
    // Runs the task of `first` while its reader and the pool are both still alive.
    pool.RunPending();
}

TEST_F(GPUBackgroundReadingTest, AReadingTheHostNeverRunsIsWaitedForBoundedlyAndCountsAsUnknown) {
    fFolders.WriteReport(UsableReport());
    auto pool = std::make_unique<qvh::test::ManualBackgroundPool>();
    GPUInfo reader;
    // Kept short because the wait is meant to run out in this test.
    reader.SetReadingWaitLimit(std::chrono::milliseconds(20));
    reader.StartReadingLog();
    // The pool holds the task and does not run it: the wait runs out, with
    // one message, and the status is unknown rather than waited for.
    EXPECT_EQ(reader.GetStatus(), kGPUStatusUnknown);
    EXPECT_EQ(qvh::AssertionLog::Count("The GPU report was not read in time"), 1);
    // Asking again while the task is still held must not report the timeout a second time.
    EXPECT_EQ(reader.GetStatus(), kGPUStatusUnknown);
    EXPECT_EQ(qvh::AssertionLog::Count("The GPU report was not read in time"), 1);
    // When it runs at last, the next query has its answer.
    pool->RunPending();
    // The timeout did not settle the status: unknown was only the answer for that moment.
    EXPECT_EQ(reader.GetStatus(), kGPUStatusUsable);
}

TEST_F(GPUBackgroundReadingTest, AReaderMayGoBeforeItsReadingRuns) {
    fFolders.WriteReport(UsableReport());
    qvh::test::ManualBackgroundPool pool;
    {
        // The inner block ends the reader while its task is still held by the pool, which outlives
        // it.
        GPUInfo reader;
        reader.SetReadingWaitLimit(std::chrono::milliseconds(20));
        reader.StartReadingLog();
    }
    // The task runs after its reader went: it finds it gone and reads nothing.
    EXPECT_EQ(pool.RunPending(), 1u);
}

} // namespace
