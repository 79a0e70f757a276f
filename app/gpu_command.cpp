/*
 * Joins three sources into printed text: the host's list of child processes, the session's GPU
 * information and a live layout view. The order of calls matters: the sniffer is awaited first,
 * then the start-up services run, and then the report is printed, which is how the gpu command
 * calls it. Card details come straight from the GPU information, while the status is picked out of
 * the usage log that the same object writes. For the last line a scratch document is opened in a
 * real window, and the view is asked in the same way as for a user's document. The state shared
 * with the rest of the host is the session's GPU preference and the usage log with its logging
 * switch.
 */
#include "gpu_command.h"

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "files/file_utils.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/session.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "runtime/event_loop.h"
#include "runtime/message_text.h"
#include "session/cookies.h"
#include "session/gpu_info.h"
#include "session/gpu_prefs.h"
#include "session/locale.h"
#include "session/usage_log.h"
#include "session/workspace.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "win/presentation.h"
#include "win/windows_system.h"

namespace qvhost {

namespace {

// Long enough for the sniffer on a slow machine (it takes a fraction of a
// second here), short enough that a sniffer that hangs does not hang qvhost.
constexpr std::chrono::milliseconds kSnifferWait{5000};
// PrintGPUReport tests this number but spells "cookie 20" out in its message, so the two have to
// change together.
constexpr int32_t kGPUOffCookie = 20;

std::string Shown(const std::string& text) { return qvh::EscapeForMessage(text); }
std::string ShownPath(const std::string& path) { return qvh::EscapeForMessage(path, 4096); }

// May hold nil when the session has no such interface; both callers test it before use.
InterfacePtr<IZEBGPUInfo> QueryGPUInfo() {
    return InterfacePtr<IZEBGPUInfo>(GetExecutionContextSession(), IID_IZEBGPUINFO);
}

// The GPU sniffer among the host's children: the last one started whose
// program is the sniffer, or nothing.
const qvh::ChildProcess* FindSniffer(const std::vector<qvh::ChildProcess>& children) {
    // Walks backwards so that the newest match wins: with children sniffer, other, sniffer, the
    // third is returned. The pointer goes into the caller's vector, which must outlive it.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!it->arguments.empty() && it->arguments[0].ends_with("/ZEZuzovez.exe")) return &*it;
    return nullptr;
}

// The usage report of the session's GPU information, as the plug-in writes
// it: its fields in order; empty when the plug-in sent none (outside the
// feature sets that use the GPU). Logging is on only for this one report.
std::vector<std::pair<std::string, std::string>> GPUUsageFields(IZEBGPUInfo* info) {
    // The log is shared and may already hold GPU events, so the search below starts at the old
    // count: with 3 events before the call, index 3 is the first one looked at.
    const size_t before = qvh::UsageLog::GroupEvents().size();
    InterfacePtr<IUsageLogService> usage(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
    // Without the service the earlier state counts as off, so logging ends up off in that case.
    const bool wasOn = usage && usage->IsLoggingOn();
    qvh::UsageLog::SetLoggingOn(true);
    info->LogGPUUsage();
    // Puts back what was found instead of switching off, so that logging that was already on goes
    // on.
    qvh::UsageLog::SetLoggingOn(wasOn);
    const std::vector<qvh::UsageLogGroupEvent> events = qvh::UsageLog::GroupEvents();
    for (size_t i = before; i < events.size(); ++i)
        if (events[i].group == "GPU") return events[i].fields;
    return {};
}

// The first match wins. A missing key and an empty value both give an empty string, which
// PrintGPUReport shows as status "unknown".
std::string Field(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& key) {
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return {};
}

// Why the report earned its status, in the words of its test.
std::string Reason(const std::string& status) {
    // The strings must match the plug-in's status values exactly; an empty or unlisted status
    // falls through to the last sentence.
    if (status == "GPUOK") return "the report allows the GPU";
    if (status == "GPUCardIssue")
        return "the card or its driver is not suitable (the report must say the GPU works, a card must have more "
               "than 1000 MB, OpenGL must be 4 or later, and an NVIDIA card must meet its program limits and "
               "have its extensions)";
    if (status == "GPUSnifferIssue") return "the report is empty or lacks an element it must have";
    // The size is read now, for the message alone; the status itself came from the plug-in. On a
    // 1920x1080 screen the longer side is 1920, which is not above 2000.
    if (status == "GPUMonitorNotSupported") {
        const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        return "the primary screen is " + std::to_string(width) + "x" + std::to_string(height) +
               " pixels: the GPU is used only on a screen whose longer side is above 2000 pixels";
    }
    return "the report could not be read (it is missing, unfinished or not XML)";
}

// How a new layout window draws, asked of its view once it has painted.
std::string NewWindowChoice(qvh::Host& host) {
    // Each way out after this point passes CloseDocument, so the scratch document does not stay
    // open. The answer is a string of its own and outlives the window and view it describes.
    IDocument* document = qvh::model::NewDocument("GPU");
    if (!document) return "unknown: no document could be made";
    {
        // The braces end the building scope before the window opens on the finished document.
        qvh::model::BuildingScope building(document);
        qvh::model::AddLayer(document, "Layer 1");
        const UID spread = qvh::model::AddSpread(document, qvh::model::SpreadSpec{});
        qvh::model::AddPage(document, spread, qvh::model::PageSpec{});
    }
    // This text also stands when the window opens but has no layout view.
    std::string choice = "unknown: no layout window could be opened";
    if (IDocumentPresentation* window = OpenLayoutWindow(document)) {
        // The view settles how it draws when it paints, so the pending events run before it is
        // asked.
        host.GetEventLoop().RunUntilIdle();
        if (IControlView* view = FrontLayoutView(window)) choice = DescribeDrawingUnit(view);
        window->ClosePresentation(1);
        // Lets the work that closing the window left in the loop finish while the document still
        // exists.
        host.GetEventLoop().RunUntilIdle();
    }
    qvh::CloseDocument(document);
    return choice;
}

} // namespace

void AwaitGPUSniffer() {
    // The wait names no particular child, so its answer can be false because of another process.
    // The list is taken afterwards, so that it shows each child as the wait left it.
    const bool ended = qvh::WaitForChildProcesses(kSnifferWait);
    const std::vector<qvh::ChildProcess> children = qvh::ChildProcesses();
    const qvh::ChildProcess* sniffer = FindSniffer(children);
    if (!sniffer) {
        std::printf("sniffer: none started (no ZEZuzovez.exe in the application folder %s)\n",
                    ShownPath(qvh::AppFolder()).c_str());
    } else if (!ended && !sniffer->ended) {
        // Both conditions count: if the sniffer has ended but another child still runs, `ended` is
        // false and yet the sniffer's own result is printed below.
        std::printf("sniffer: %s still runs after %lld ms: not waited for longer\n",
                    ShownPath(sniffer->arguments[0]).c_str(), static_cast<long long>(kSnifferWait.count()));
    } else if (sniffer->signal != 0) {
        // A signal is looked at before the exit status, which describes a child that ended by
        // itself.
        std::printf("sniffer: %s ended by signal %d\n", ShownPath(sniffer->arguments[0]).c_str(), sniffer->signal);
    } else {
        std::printf("sniffer: %s ended with status %d\n", ShownPath(sniffer->arguments[0]).c_str(),
                    sniffer->exitStatus);
    }
}

void ChooseDrawingUnit(bool gpu) {
    // The session's GPU preference: the layout views of new windows follow it.
    InterfacePtr<IGPUPrefs> prefs(static_cast<IGPUPrefs*>(QuerySessionPreferences(IID_IGPUPREFS)));
    // This gives leave and no more: with a judgement against the GPU, `on` still leaves the view
    // on the processor. Without the preference interface the call does nothing.
    if (prefs) prefs->SetGPUDrawingAllowed(gpu ? 1 : 0);
}

// The surface's visibility decides the answer; everything after that test looks for a reason and
// cannot change the verdict.
std::string DescribeDrawingUnit(IControlView* view) {
    InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
    IControlView* surface = panel ? panel->FindWidget(kLayoutOpenGLViewWidgetID) : nullptr;
    // The renderer shows the OpenGL surface exactly while the GPU draws.
    if (surface && surface->IsVisible(0)) return "the GPU";
    std::string why;
    InterfacePtr<IZEBGPUInfo> info = QueryGPUInfo();
    InterfacePtr<IGPUPrefs> prefs(static_cast<IGPUPrefs*>(QuerySessionPreferences(IID_IGPUPREFS)));
    bool fellBack = false;
    // The log belongs to no single view, so a fallback in an earlier window counts too. That is
    // why this reason is tried after the more definite ones.
    for (const qvh::UsageLogEvent& e : qvh::UsageLog::Events()) fellBack |= e.value == "FallbackToCPU";
    // The first reason that holds is the one given: with a good judgement, the preference off and
    // no surface, the text names the preference. A missing preference object counts as allowing
    // the GPU.
    if (!info) why = "the session has no GPU information";
    else if (!info->IsGPUUsable()) why = "the GPU report's judgement does not allow the GPU";
    else if (prefs && !prefs->IsGPUDrawingAllowed()) why = "the GPU preference does not allow it";
    else if (!surface) why = "the layout view has no OpenGL surface";
    else if (fellBack) why = "the GPU failed and the view went to the processor";
    else why = "the GPU is off for this view";
    return "the processor (" + why + ")";
}

int PrintGPUReport(qvh::Host& host) {
    InterfacePtr<IZEBGPUInfo> info = QueryGPUInfo();
    if (!info) {
        std::fprintf(stderr, "qvhost: the session has no GPU information (is the layout plug-in loaded?)\n");
        return 1;
    }
    // The path serves the printed line and the existence test; the file is not opened here, and
    // the values below come from the plug-in's reading of it.
    QVFile report;
    FileUtils::GetAppLocalCachedDataFolder(&report, u"GPULog");
    FileUtils::AppendPath(&report, u"QVSniffer");
    std::printf("report: %s%s\n", ShownPath(report.GetPathUTF8()).c_str(),
                WFileUtility::FileExists(report) ? "" : " (not there)");

    const bool usable = info->IsGPUUsable() != 0;
    // The feature set is the high byte of the locale word: 0x1234 gives 0x1200 here and is printed
    // as 0x12 after the shift by 8.
    const uint16 featureSet = WLocaleSetting::GetLocale().GetLocaleWord() & 0xFF00;
    const auto fields = GPUUsageFields(info.get());
    if (fields.empty()) {
        std::printf("judgement: not made: the locale's feature set 0x%02X does not use the GPU\n", featureSet >> 8);
    } else {
        const int cards = info->GetCardCount();
        std::printf("report: OpenGL \"%s\", vendor \"%s\", %s displays, %d %s\n",
                    Shown(Field(fields, "GPUOpenGLVersion")).c_str(), Shown(info->GetOpenGLVendor(0)).c_str(),
                    Field(fields, "GPUNumDisplay").c_str(), cards, cards == 1 ? "card" : "cards");
        // The interface counts cards from 0, the printed lines from 1.
        for (int i = 0; i < cards; ++i)
            std::printf("report: card %d: \"%s\", %s, driver \"%s\"\n", i + 1, Shown(info->GetCardName(i)).c_str(),
                        Shown(info->GetVideoMemoryText(i).GetUTF8String()).c_str(),
                        Shown(info->GetDriverVersion(i).GetUTF8String()).c_str());
        // The status and `usable` are two separate answers. They can differ, as when the status is
        // GPUOK and the cookie keeps the GPU off; the reason is extended for that case so that the
        // line does not contradict itself.
        const std::string status = Field(fields, "GPUSupportStatus");
        std::string reason = Reason(status);
        if (status == "GPUOK" && !usable && CookiesManager::GetInstance().IsCookiePresent(kGPUOffCookie))
            reason += ", but the host's cookie 20 keeps the GPU off";
        std::printf("judgement: %s: the GPU is %s: %s\n", status.empty() ? "unknown" : status.c_str(),
                    usable ? "usable" : "not usable", reason.c_str());
    }
    // Printed with or without a judgement, since the window is really opened and asked.
    std::printf("renderer: a new layout window draws on %s\n", NewWindowChoice(host).c_str());
    return 0;
}

} // namespace qvhost
