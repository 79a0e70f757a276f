/*
 * Decides whether the GPU may be used, from the sniffer's report and the state of the machine, and
 * answers questions about the cards found. StartReading has the reader fetch the report; the
 * reader calls JudgeGPUReport on the records and keeps the resulting status, which IsGPUUsable
 * combines with the locale and a cookie. IsGPUUsable and LogGPUUsage may wait for a pending
 * reading or read the file themselves. The card queries neither wait nor read: they copy the
 * records as they stand, so before a reading has succeeded they answer as if there were no cards.
 */
#include "gpu/ZEBGPUInfo.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/session.h"
#include "session/cookies.h"
#include "session/locale.h"
#include "session/usage_log.h"
#include "win/windows_system.h"

QV_REGISTER_IMPLEMENTATION(ZEBGPUInfo, kZEBGPUInfoImpl)

namespace {

// The host's cookie that keeps the GPU off whatever the report says.
constexpr int32_t kGPUOffCookie = 20;
// A larger screen side than this is needed, unless the feature flag allows any.
constexpr int kMinimumScreenSide = 2000;
// The PCI vendor ID whose cards are held to the program limits below.
constexpr int32 kVendorIDNVIDIA = 4318;
// A card needs more video memory than this (MB).
constexpr uint32_t kMinimumVideoMemoryMB = 1000;
// From this much video memory (MB) on, the text says "More than 3 GB.".
constexpr uint32_t kManyMegabytes = 3073;

// Shared by every ZEBGPUInfo in the process: once one of them has judged again, the others do not
// until ArmRejudgeOnce is called.
std::atomic<bool> gRejudgeOnce{true};

std::vector<std::string> SplitAtWhiteSpace(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> names;
    for (std::string name; in >> name;) names.push_back(name);
    return names;
}

// Equal whole names, letter case aside (upper-cased in the process's locale).
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Whole names are compared, so a longer extension name that merely contains the wanted one does
// not count.
bool HasExtension(const std::vector<std::string>& names, const char* wanted) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameNameIgnoringCase(n, wanted); });
}

bool IsOpenGL4OrLater(const std::string& version) {
    int major = 0, minor = 0;
    // Both numbers must parse: "4.6.0" gives 4 and 6 and passes, while "4" alone, or the " " the
    // reader stores for a missing version, fails.
    return std::sscanf(version.c_str(), "%d.%d", &major, &minor) == 2 && major >= 4;
}

bool HasCardWithMemory(const GPUReportRecord& report) {
    // One such card is enough, wherever it stands in the list: 1000 MB fails, 1001 MB passes.
    return std::any_of(report.cards.begin(), report.cards.end(),
                       [](const GPUCardRecord& card) { return card.videoMemoryMB > kMinimumVideoMemoryMB; });
}

IUsageLogService* QueryUsageLog() {
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IUsageLogService*>(session->QueryInterface(IID_IUSAGELOGSERVICE)) : nullptr;
}

} // namespace

// The first failed test decides the status, so a screen that is too small hides any card problem
// behind it until the report is judged again. GPUInfo::Rejudge calls this while holding the
// reader's lock, which is not recursive, so nothing here may call back into the reader.
int32 JudgeGPUReport(const GPUReportRecord& report) {
    const std::vector<std::string> extensions = SplitAtWhiteSpace(report.openGLExtensions);
    if (!report.gpuEnabled) return kGPUStatusCardIssue;
    // The longer side of the primary screen counts: 1920 x 1080 is refused, 2560 x 1440 passes.
    // This reads the live system and not the report, so the same records can earn another status
    // later.
    if (!FeatureFlagStatus::AllowGPUIgnoringMonitorSpecs() &&
        std::max(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) <= kMinimumScreenSide)
        return kGPUStatusMonitorNotSupported;
    // Only the first adapter is looked at; with another vendor's adapter first, or none listed,
    // the limits and extensions below are not checked.
    if (!report.adapters.empty() && report.adapters.front().vendorID == kVendorIDNVIDIA) {
        if (report.maxNativeInstructions < 512 || report.maxNativeALUInstructions < 64 ||
            report.maxNativeTextureInstructions < 32 || report.maxTempRegisters < 32 || report.textureUnits < 4)
            return kGPUStatusCardIssue;
        if (!HasExtension(extensions, "GL_ARB_VERTEX_PROGRAM")) return kGPUStatusCardIssue;
        if (!HasExtension(extensions, "GL_ARB_FRAGMENT_PROGRAM")) return kGPUStatusCardIssue;
        // Any one of these three texture extensions is enough.
        if (!HasExtension(extensions, "GL_EXT_TEXTURE_RECTANGLE") &&
            !HasExtension(extensions, "GL_ARB_TEXTURE_RECTANGLE") &&
            !HasExtension(extensions, "GL_ARB_TEXTURE_NON_POWER_OF_TWO"))
            return kGPUStatusCardIssue;
        if (!HasExtension(extensions, "GL_NV_PATH_RENDERING")) return kGPUStatusCardIssue;
        if (!HasExtension(extensions, "GL_NV_blend_equation_advanced")) return kGPUStatusCardIssue;
    }
    return HasCardWithMemory(report) && IsOpenGL4OrLater(report.openGLVersion) ? kGPUStatusUsable
                                                                              : kGPUStatusCardIssue;
}

bool IsGPULocale() {
    // Only the high byte of the locale word counts: 0x0109 becomes 0x0100 and is accepted, 0x0209
    // becomes 0x0200 and is not.
    const uint16 set = WLocaleSetting::GetLocale().GetLocaleWord() & 0xFF00;
    return set == 0x0100 || set == 0xFF00;
}

const char* GPUStatusText(int32 status) {
    switch (status) {
        case kGPUStatusUsable: return "GPUOK";
        case kGPUStatusCardIssue: return "GPUCardIssue";
        case kGPUStatusSnifferIssue: return "GPUSnifferIssue";
        case kGPUStatusMonitorNotSupported: return "GPUMonitorNotSupported";
        // kGPUStatusUnknown has no text of its own, so an unread report is logged with an empty
        // support status.
        default: return "";
    }
}

ZEBGPUInfo::ZEBGPUInfo(IZQUnknown* boss) : CZQUnknown(boss) {}

void ZEBGPUInfo::ArmRejudgeOnce() { gRejudgeOnce.store(true); }

void ZEBGPUInfo::StartReading() {
    if (!IsGPULocale()) return;
    // Asking for the status may itself read the file, so the background reading is started only if
    // that leaves the report unread.
    if (!fStarted && fReader.GetStatus() == kGPUStatusUnknown) fReader.StartReadingLog();
    // Set even when no background reading was needed, because IsGPUUsable answers 0 until it is. A
    // call refused for its locale does not get here, so a later call can still start.
    fStarted = true;
}

bool16 ZEBGPUInfo::IsGPUUsable() {
    // The monitor and the feature flag may have changed since the reading.
    if (gRejudgeOnce.load() && fReader.GetStatus() == kGPUStatusMonitorNotSupported) {
        gRejudgeOnce.store(false);
        fReader.Rejudge();
    }
    if (IsGPULocale() && fStarted) {
        // The cookie wins over a usable report.
        if (CookiesManager::GetInstance().IsCookiePresent(kGPUOffCookie)) return 0;
        return fReader.GetStatus() == kGPUStatusUsable ? 1 : 0;
    }
    return 0;
}

void ZEBGPUInfo::LogGPUUsage() {
    if (!IsGPULocale()) return;
    InterfacePtr<IUsageLogService> usage(QueryUsageLog());
    if (!usage || !usage->IsLoggingOn()) return;
    IUsageLogService::GroupEventRecord record;
    const int32 event = usage->OpenGroupEvent("GPU", "GPU", "GPU", &record);
    usage->AddGroupEventField(event, "GPUSupportStatus", GPUStatusText(fReader.GetStatus()), &record);
    // Taken after GetStatus above, which has already waited or tried to read. The copy keeps the
    // fields below consistent even if the reader's records change meanwhile.
    const GPUReportRecord report = fReader.GetReadInfo().GetReport();
    usage->AddGroupEventField(event, "GPUOpenGLVersion", report.openGLVersion, &record);
    usage->AddGroupEventField(event, "GPUNumDisplay", std::to_string(report.numDisplays), &record);
    usage->AddGroupEventField(event, "GPUNumCards", std::to_string(report.cards.size()), &record);
    for (const GPUCardRecord& card : report.cards) {
        usage->AddGroupEventField(event, "GPUCardName", card.name, &record);
        usage->AddGroupEventField(event, "GPUMemory", std::to_string(card.videoMemoryMB), &record);
        usage->AddGroupEventField(event, "GPUDriverVersion", card.driverVersion, &record);
        usage->AddGroupEventField(event, "GPUDriverDate", card.driverDate, &record);
    }
}

std::string ZEBGPUInfo::GetOpenGLVendor(int32 index) {
    const GPUReportRecord report = fReader.GetReport();
    const auto count = static_cast<int32>(report.cards.size());
    // The report holds one OpenGL vendor, not one per card, so every valid index gets the same
    // text; the index is only checked against the card count.
    return count > 0 && index >= 0 && index < count ? report.openGLVendor : " ";
}

std::string ZEBGPUInfo::GetCardName(int32 index) {
    const GPUReportRecord report = fReader.GetReport();
    const auto count = static_cast<int32>(report.cards.size());
    if (count == 0) return " ";
    // Any index outside the list gets this text, even with a single card: with one card, 1 and -1
    // both end here.
    if (index < 0 || index >= count) return "Multiple Graphics Cards detected";
    return report.cards[static_cast<size_t>(index)].name;
}

ZQString ZEBGPUInfo::GetDriverVersion(int32 index) {
    const GPUReportRecord report = fReader.GetReport();
    const auto count = static_cast<int32>(report.cards.size());
    // With no cards the count is 0, so every index is refused here and the list is never accessed.
    if (index < 0 || index >= count) return ZQString(" ");
    return ZQString(report.cards[static_cast<size_t>(index)].driverVersion);
}

ZQString ZEBGPUInfo::GetVideoMemoryText(int32 index) {
    const GPUReportRecord report = fReader.GetReport();
    const auto count = static_cast<int32>(report.cards.size());
    if (index < 0 || index >= count) return ZQString(" ");
    const uint32_t megabytes = report.cards[static_cast<size_t>(index)].videoMemoryMB;
    // 3072 is still written out as a number with "MB"; 3073 is the first value to get the phrase.
    if (megabytes >= kManyMegabytes) return ZQString("More than 3 GB.");
    ZQString text;
    text.AppendNumber(megabytes);
    text.Append("MB");
    return text;
}

int32 ZEBGPUInfo::GetCardCount() { return static_cast<int32>(fReader.GetReport().cards.size()); }

// The first card always counts as the current one; -1 means that no card is known.
int32 ZEBGPUInfo::GetCurrentCardIndex() { return fReader.GetReport().cards.empty() ? -1 : 0; }
