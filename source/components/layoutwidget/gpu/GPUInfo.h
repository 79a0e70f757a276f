#pragma once
// The GPU sniffer's report: its launch while the library loads, the records
// read from its XML, and the reader that reads it once in the background
// (or on demand) and judges it.
//
// The report is written by the sniffer, a program of its own, into the file
// "QVSniffer" of the folder "GPULog" of the application's local cached-data
// folder; the reader never waits for the sniffer: a report that is not there
// yet reads as unknown (status 4), and is tried again on the next query.
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/qvfile.h"

// Status of a reading.
constexpr int32 kGPUStatusUsable = 0;
constexpr int32 kGPUStatusCardIssue = 1;           // card or driver not suitable
constexpr int32 kGPUStatusSnifferIssue = 3;        // empty report, or incomplete content
constexpr int32 kGPUStatusUnknown = 4;             // not read yet, unreadable, or not XML
constexpr int32 kGPUStatusMonitorNotSupported = 5;

struct GPUCardRecord {
    std::string name;
    uint32_t videoMemoryMB = 0;
    std::string caption;
    std::string driverDate;
    std::string driverVersion;
    std::string installedDisplayDrivers;
    std::string videoModeDescription;
    std::string pnpDeviceID;
    friend bool operator==(const GPUCardRecord&, const GPUCardRecord&) = default;
};

struct GPUAdapterRecord {
    std::vector<std::string> connectedDisplays;
    int32 vendorID = 0;
    int32 deviceID = 0;
    int32 subsystemID = 0;
    int32 revision = 0;
    uint64_t dedicatedVideoMemory = 0;
    uint64_t dedicatedSystemMemory = 0;
    uint64_t sharedSystemMemory = 0;
    bool primaryDisplay = false;
    friend bool operator==(const GPUAdapterRecord&, const GPUAdapterRecord&) = default;
};

struct GPUReportRecord {
    std::vector<GPUCardRecord> cards;
    int32 numDisplays = 0;
    bool gpuEnabled = false;
    std::vector<GPUAdapterRecord> adapters;
    std::string openGLVersion;
    std::string openGLVendor;
    std::string openGLRenderer;
    std::string openGLExtensions;
    int32 adapterIndex = 0;
    int32 maxNativeInstructions = 0;
    int32 maxNativeALUInstructions = 0;
    int32 maxNativeTextureInstructions = 0;
    int32 maxTempRegisters = 0;
    int32 textureUnits = 0;
};

// Judges a report read whole (ZEBGPUInfo.cpp): the status it earns.
int32 JudgeGPUReport(const GPUReportRecord& report);

// The launch while the library loads: makes the process-wide launch promise
// and runs LaunchGPUSniffer. Run by a static initialiser; a test may run it
// again to arm a new launch promise (an unconsumed one is replaced).
void StartGPUSnifferAtLoad();
// Deletes an old report, registers the "GPU Off" crash-report block and
// starts the sniffer when the application folder has it, without a shell
// and without waiting for it; fulfils the launch promise whatever happens.
void LaunchGPUSniffer();
// The report's path: "GPULog/QVSniffer" in the local cached-data folder
// (the folder is created when `createFolder`).
QVFile GPUReportFile(bool createFolder);
// The sniffer's command line for `reportPath`: the path as one argument
// between double quotes, with the quotes and backslashes inside it escaped
// as Windows splits a command line, so that a path with spaces or quotes
// reaches the sniffer whole.
std::u16string GPUSnifferCommandLine(const std::u16string& reportPath);

// Reads the report into its records and judges it.
class GPUInfo {
public:
    GPUInfo();
    // Waits (boundedly) for a reading still running, so that no reading
    // outlives the reader.
    ~GPUInfo();
    GPUInfo(const GPUInfo&) = delete;
    GPUInfo& operator=(const GPUInfo&) = delete;

    // Sets the log file to the report's path and, once per process (it
    // consumes the launch promise), hands the reading to a host background
    // task.
    void StartReadingLog();
    // Waits for a pending background reading (at most kReadingWaitLimit; a
    // reading that takes longer is left to finish and counts as unread
    // meanwhile), reads at once when still unread, and answers the status.
    int32 GetStatus();
    // One reading, on whatever thread runs it.
    void ReadLog();
    // Reads at once when the status is 4; answers itself.
    GPUInfo& GetReadInfo();

    // The records as they stand (a copy, taken under the reader's lock).
    GPUReportRecord GetReport() const;
    // The status as it stands, without waiting or reading.
    int32 PeekStatus() const;
    // Runs the judgement again on the records read.
    void Rejudge();
    const QVFile& GetLogFile() const { return fLogFile; }
    // The file read (tests read fixtures this way).
    void SetLogFile(const QVFile& file) { fLogFile = file; }

    // How long GetStatus (and the destructor) wait for a background reading:
    // 5 s unless set.
    void SetReadingWaitLimit(std::chrono::milliseconds limit) { fWaitLimit = limit; }
    // A report longer than this is refused unread.
    static constexpr int64_t kReportSizeLimit = 16 * 1024 * 1024;

    struct Shared;

private:
    std::shared_ptr<Shared> fShared;
    QVFile fLogFile;
    int32 fCardIndex = 0;
    std::chrono::milliseconds fWaitLimit{5000};
};
