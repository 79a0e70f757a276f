#include "gpu/GPUInfo.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <chrono>
#include <cstring>
#include <sstream>

#include "runtime/assert.h"
#include "files/file_utils.h"
#include "runtime/background_tasks.h"
#include "win/windows_system.h"

// What the reader shares with its background reading: the reading may still
// run, or not have started, when the reader goes (a task the host drops
// never runs), so it holds this state, not the reader.
struct GPUInfo::Shared {
    mutable std::mutex mutex;
    GPUReportRecord report;
    int32 status = kGPUStatusUnknown;
    // The background reading: its handle (owned here, so that it outlives a
    // reading that ends after the reader), the handle's future, whether the
    // reading ended before the handle was in place, and whether an earlier
    // wait for it already ran out.
    std::promise<bool>* handle = nullptr;
    std::future<bool> finished;
    bool endedBeforeHandle = false;
    bool waitRanOut = false;
    bool cancelled = false;

    ~Shared() { delete handle; }
};

namespace {

using boost::property_tree::ptree;

// The display names of a ConnectedDisplays text: cut at commas; runs of
// commas count as one and an empty text is an empty list.
std::vector<std::string> SplitDisplays(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    for (char c : text) {
        if (c == ',') {
            if (!name.empty()) names.push_back(std::move(name));
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) names.push_back(std::move(name));
    return names;
}

GPUCardRecord ReadCard(const ptree& driver) {
    GPUCardRecord card;
    card.name = driver.get<std::string>("Name");
    card.videoMemoryMB = driver.get<uint32_t>("AdapterRAM");
    card.caption = driver.get<std::string>("Caption");
    card.driverDate = driver.get<std::string>("DriverDate");
    card.installedDisplayDrivers = driver.get<std::string>("InstalledDisplayDrivers");
    card.videoModeDescription = driver.get<std::string>("VideoModeDescription");
    card.driverVersion = driver.get<std::string>("DriverVersion");
    card.pnpDeviceID = driver.get<std::string>("PNPDeviceID");
    return card;
}

GPUAdapterRecord ReadAdapter(const ptree& element) {
    GPUAdapterRecord adapter;
    adapter.vendorID = element.get<int32>("VendorID");
    adapter.deviceID = element.get<int32>("DeviceId");
    adapter.subsystemID = element.get<int32>("SubSysId");
    adapter.revision = element.get<int32>("Revision");
    adapter.dedicatedVideoMemory = element.get<uint32_t>("DedicatedVideoMemory");
    adapter.dedicatedSystemMemory = element.get<uint32_t>("DedicatedSystemMemory");
    adapter.sharedSystemMemory = element.get<uint32_t>("SharedSystemMemory");
    adapter.connectedDisplays = SplitDisplays(element.get<std::string>("ConnectedDisplays"));
    adapter.primaryDisplay = element.get<int32>("PrimaryDisplay") == 1;
    return adapter;
}

// The whole file as text up to its first zero byte; false when it cannot be
// opened or read (the reading then ends as unknown).
bool ReadReportText(const QVFile& file, std::string* text) {
    HANDLE handle = CreateFileW(file.GetPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return false;
    }
    // A report is a few kilobytes; a huge file is not one, and is not read
    // into memory.
    if (size.QuadPart < 0 || size.QuadPart > GPUInfo::kReportSizeLimit) {
        CloseHandle(handle);
        throw std::length_error("the GPU report is too large");
    }
    std::vector<char> buffer(static_cast<size_t>(size.QuadPart) + 1, '\0');
    DWORD read = 0;
    if (!ReadFile(handle, buffer.data(), static_cast<DWORD>(size.QuadPart), &read, nullptr)) {
        CloseHandle(handle);
        return false;
    }
    buffer.back() = '\0';
    CloseHandle(handle);
    *text = std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    return true;
}

// One reading of `file` into `shared`.
void ReadInto(GPUInfo::Shared& shared, const QVFile& file) {
    {
        std::lock_guard lock(shared.mutex);
        shared.status = kGPUStatusUnknown;
    }
    ptree tree;
    try {
        std::string text;
        if (!ReadReportText(file, &text)) return;
        if (text.empty()) {
            std::lock_guard lock(shared.mutex);
            shared.status = kGPUStatusSnifferIssue;
            return;
        }
        std::istringstream in(text);
        boost::property_tree::read_xml(in, tree, 0);
    } catch (const boost::property_tree::xml_parser_error&) {
        QV_ASSERT_FAIL("Failed in read_xml in GPU Sniffer");
        return;
    } catch (...) {
        QV_ASSERT_FAIL("Failed in GPU Sniffer");
        return;
    }

    GPUReportRecord report;
    int32 status = kGPUStatusSnifferIssue;
    try {
        const ptree& root = tree.get_child("ZEZuzovezLog");
        report.numDisplays = root.get<int32>("NumDisplays", 0);
        report.gpuEnabled = root.get<bool>("EnableGPU", false);
        report.openGLVersion = root.get<std::string>("OGLVersion", " ");
        report.openGLExtensions = root.get<std::string>("OGLExtensions", " ");
        report.openGLVendor = root.get<std::string>("Vendor", " ");
        report.openGLRenderer = root.get<std::string>("Renderer", " ");
        report.maxNativeInstructions = root.get<int32>("MaxNativeInstr", 0);
        report.maxNativeALUInstructions = root.get<int32>("MaxNativeALUInstr", 0);
        report.maxNativeTextureInstructions = root.get<int32>("MaxNativeTexInstr", 0);
        report.maxTempRegisters = root.get<int32>("MaxTempRegisters", 0);
        report.textureUnits = root.get<int32>("TexUnits", 0);
        for (const auto& [name, child] : root) {
            if (name == "Driver") report.cards.push_back(ReadCard(child));
            else if (name == "Adapter") report.adapters.push_back(ReadAdapter(child));
        }
        status = JudgeGPUReport(report);
    } catch (...) {
        QV_ASSERT_FAIL("Failed reading gpu sniffer info");
        status = kGPUStatusSnifferIssue;
    }
    std::lock_guard lock(shared.mutex);
    shared.report = std::move(report);
    shared.status = status;
}

// The launch promise: made while the library loads, consumed by the first
// StartReadingLog. Touched by the loading thread and the main thread only.
std::promise<bool>* gLaunchPromise = nullptr;

// Carried by crash reports, so that they tell that the GPU was off.
char gGPUOffBlock[8] = "GPU Off";

} // namespace

// --- The launch ------------------------------------------------------------------

QVFile GPUReportFile(bool createFolder) {
    QVFile folder;
    FileUtils::GetAppLocalCachedDataFolder(&folder, u"GPULog");
    if (createFolder) FileUtils::CreateFolderIfNeeded(folder, false);
    FileUtils::AppendPath(&folder, u"QVSniffer");
    return folder;
}

std::u16string GPUSnifferCommandLine(const std::u16string& path) {
    std::u16string line = u"\"";
    size_t backslashes = 0;
    for (char16_t c : path) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            line.append(2 * backslashes + 1, u'\\');
        } else {
            line.append(backslashes, u'\\');
        }
        backslashes = 0;
        line += c;
    }
    // Backslashes before the closing quote are doubled, so it still closes.
    line.append(2 * backslashes, u'\\');
    line += u'"';
    return line;
}

void LaunchGPUSniffer() {
    try {
        // An old report is never read.
        const QVFile report = GPUReportFile(true);
        if (WFileUtility::FileExists(report)) WFileUtility::DeleteFileW(report);
        WerRegisterMemoryBlock(gGPUOffBlock, sizeof gGPUOffBlock);
        QVFile sniffer;
        FileUtils::GetAppFolder(&sniffer);
        FileUtils::AppendPath(&sniffer, u"ZEZuzovez.exe");
        if (WFileUtility::FileExists(sniffer)) {
            std::u16string commandLine = GPUSnifferCommandLine(report.GetPath());
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION process{};
            if (CreateProcessW(sniffer.GetPath().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process)) {
                CloseHandle(process.hProcess);
                CloseHandle(process.hThread);
            }
        }
    } catch (...) {
        QV_ASSERT_FAIL("Failed Launching ZEZuzovez application");
    }
    if (gLaunchPromise) gLaunchPromise->set_value(true);
}

void StartGPUSnifferAtLoad() {
    delete gLaunchPromise;
    gLaunchPromise = new std::promise<bool>;
    LaunchGPUSniffer();
}

// --- The reader ------------------------------------------------------------------

GPUInfo::GPUInfo() : fShared(std::make_shared<Shared>()) {}

GPUInfo::~GPUInfo() {
    std::unique_lock lock(fShared->mutex);
    fShared->cancelled = true;
    if (fShared->handle && fShared->finished.valid()) {
        lock.unlock();
        fShared->finished.wait_for(fWaitLimit);
    }
    // The handle goes with the shared state, when the reading (if it is
    // still to come) has let go of it too.
}

void GPUInfo::StartReadingLog() {
    {
        std::lock_guard lock(fShared->mutex);
        fShared->status = kGPUStatusUnknown;
    }
    fLogFile = GPUReportFile(true);
    if (!gLaunchPromise) return;
    const bool launched = gLaunchPromise->get_future().get();
    if (!launched) return;
    delete gLaunchPromise;
    gLaunchPromise = nullptr;

    std::shared_ptr<Shared> shared = fShared;
    const QVFile file = fLogFile;
    std::promise<bool>* handle = bgthread::execution::ExecuteTask([shared, file] {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->cancelled) return;
        }
        ReadInto(*shared, file);
        std::lock_guard lock(shared->mutex);
        if (shared->handle) shared->handle->set_value(shared->status == kGPUStatusUsable);
        else shared->endedBeforeHandle = true;
    });
    if (!handle) return;
    std::lock_guard lock(fShared->mutex);
    fShared->handle = handle;
    fShared->finished = handle->get_future();
    // The reading may have ended before its handle was in place.
    if (fShared->endedBeforeHandle) handle->set_value(fShared->status == kGPUStatusUsable);
}

int32 GPUInfo::GetStatus() {
    std::unique_lock lock(fShared->mutex);
    if (fShared->handle) {
        const auto limit = fShared->waitRanOut ? std::chrono::milliseconds(0) : fWaitLimit;
        lock.unlock();
        const bool ended = fShared->finished.wait_for(limit) == std::future_status::ready;
        lock.lock();
        if (!ended) {
            // The reading is late (the host has not run it, or it is slow):
            // it counts as unread, and later queries only look whether it
            // has ended, without waiting again.
            if (!fShared->waitRanOut) QV_ASSERT_FAIL("The GPU report was not read in time");
            fShared->waitRanOut = true;
            return kGPUStatusUnknown;
        }
        delete fShared->handle;
        fShared->handle = nullptr;
        fShared->finished = {};
    }
    if (fShared->status == kGPUStatusUnknown) {
        lock.unlock();
        ReadLog();
        lock.lock();
    }
    return fShared->status;
}

void GPUInfo::ReadLog() { ReadInto(*fShared, fLogFile); }

GPUInfo& GPUInfo::GetReadInfo() {
    if (PeekStatus() == kGPUStatusUnknown) {
        std::unique_lock lock(fShared->mutex);
        // Not beside a background reading still running.
        if (fShared->handle) return *this;
        lock.unlock();
        ReadLog();
    }
    return *this;
}

GPUReportRecord GPUInfo::GetReport() const {
    std::lock_guard lock(fShared->mutex);
    return fShared->report;
}

int32 GPUInfo::PeekStatus() const {
    std::lock_guard lock(fShared->mutex);
    return fShared->status;
}

void GPUInfo::Rejudge() {
    std::lock_guard lock(fShared->mutex);
    fShared->status = JudgeGPUReport(fShared->report);
}
