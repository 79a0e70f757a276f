/*
 * Runs the host's life cycle: it sets process-wide options, opens the display, creates the
 * session, loads plug-in libraries, starts their services and takes it all down again. Plug-ins
 * are loaded first and RunStartupServices comes after, since it looks for service classes once.
 * Each load attempt leaves a report, and a successful one also leaves a module entry that Shutdown
 * later walks. Shutdown goes backwards through services and modules and keeps module code mapped
 * until the session is gone.
 */
#include "host/host.h"
#include "toolkit/ui_window.h"
#include "widgets/view_resource.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "../om/session_internal.h"
#include "files/file_utils.h"
#include "files/resource_file.h"
#include "om/object_model.h"
#include "om/plugin.h"
#include "om/registry.h"
#include "om/startup.h"
#include "runtime/assert.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "runtime/shutdown_notifier.h"
#include "runtime/threading.h"
#include "../toolkit/x11_output.h"
#include "win/windows.h"
#include "win/windows_system.h"

namespace qvh {
namespace detail {
void InstallHostMenus();  // session/menu_manager.cpp
} // namespace detail
namespace {

// Under the sanitizers a module stays mapped after unload, so their reports
// can still name its code.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kCloseModules = false;
#else
// The default when HostConfig::closeModules is not set.
constexpr bool kCloseModules = true;
#endif

Host* gCurrent = nullptr;

// Run states in the order the session passes through them; Shutdown sets 0 at the very end.
constexpr int32_t kRunStarting = 1;
constexpr int32_t kRunRunning = 2;
constexpr int32_t kRunShuttingDown = 3;

// What Shutdown needs to undo a load. The file name is the key for the module's boss definitions,
// the plug-in ID the key for its registrations and view resources.
struct LoadedModule {
    std::string path;
    std::string file;
    void* handle = nullptr;
    ModuleEntryProc entry = nullptr;
    IPlugIn* plugIn = nullptr;
    PluginID plugin{0};
};

} // namespace

struct Host::Impl {
    HostConfig config;
    std::unique_ptr<EventLoop> loop;
    std::vector<LoadedModule> modules;
    std::vector<PluginLoadReport> reports;
    // Holds one reference to each service, released in Shutdown.
    std::vector<IStartupShutdownService*> services;
    bool started = false;
    bool shutDown = false;
};

Host::Host(HostConfig config) : fImpl(std::make_unique<Impl>()) {
    QV_ASSERT_MSG(gCurrent == nullptr, "only one host at a time");
    fImpl->config = config;
    gCurrent = this;
    SetMainThreadToCurrent();
    SetHardwareConcurrency(config.hardwareConcurrency);
    SetAssertionPrinting(config.printAssertions);
    SetReadLimits(config.readLimits);
    if (!config.appFolder.empty()) SetAppFolder(config.appFolder);
    if (!config.cacheFolder.empty()) SetCacheFolder(config.cacheFolder);
    // An unsupported scale factor is reported and replaced by 1, so construction goes on.
    if (!qelui::ui::UI_Window::SetDefaultScaleFactor(config.viewScaleFactor)) {
        QV_ASSERT_FAIL("HostConfig::viewScaleFactor %g is not a supported scale factor",
                       static_cast<double>(config.viewScaleFactor));
        qelui::ui::UI_Window::SetDefaultScaleFactor(1.0f);
    }
    // The loop must exist before the display is opened, as OpenDisplay is given a reference to it.
    fImpl->loop = std::make_unique<EventLoop>(config.clock ? *config.clock : RealClock());
    detail::x11::OpenDisplay(X11DisplayFor(config), *fImpl->loop);
    detail::SetSessionRunState(kRunStarting);
    detail::DefineHostBosses();
    detail::CreateSession();
    SetScreenSize(config.screenWidth, config.screenHeight);
}

// The config's name wins over the environment variable; with neither set the result is an empty
// string.
std::string X11DisplayFor(const HostConfig& config) {
    if (!config.x11Display.empty()) return config.x11Display;
    const char* fromEnvironment = std::getenv("QV_X11_DISPLAY");
    return fromEnvironment ? fromEnvironment : "";
}

bool CanOpenX11Display(const std::string& name) { return detail::x11::CanOpenDisplay(name); }

// Shutdown does nothing if it already ran, so an earlier explicit call is fine. gCurrent is
// cleared after it, which lets services still find the host while they stop. The read limits and
// any folders this host set are process-wide and are put back, so the next host does not inherit
// them.
Host::~Host() {
    Shutdown();
    if (gCurrent == this) gCurrent = nullptr;
    SetReadLimits({});
    if (!fImpl->config.appFolder.empty()) SetAppFolder("");
    if (!fImpl->config.cacheFolder.empty()) SetCacheFolder("");
}

Host* Host::Current() { return gCurrent; }

ISession* Host::GetSession() const { return GetExecutionContextSession(); }

EventLoop& Host::GetEventLoop() const { return *fImpl->loop; }

const std::vector<PluginLoadReport>& Host::Reports() const { return fImpl->reports; }

// Loads one library in steps that can each fail: open, find GetPlugIn, read the resource file,
// check the ID, call Load, merge the boss definitions. A failure undoes the steps taken so far and
// returns a report with the reason. Once the definitions are merged nothing below can fail, which
// is why the resources and factories are registered last.
PluginLoadReport Host::LoadPlugin(const std::string& path) {
    PluginLoadReport report;
    report.path = path;
    report.file = std::filesystem::path(path).filename().string();
    // Failed loads are recorded too, so Reports() covers them along with the successful ones.
    auto fail = [&](std::string reason) {
        report.reason = std::move(reason);
        fImpl->reports.push_back(report);
        return report;
    };

    // RTLD_NOW makes an unresolved function fail here and not at its first call. RTLD_LOCAL keeps
    // the exports of one plug-in from satisfying lookups in another, which matters as they share
    // names.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return fail(std::string("not a loadable library: ") + (why ? why : "unknown error"));
    }
    LoadedModule module{path, report.file, handle};
    // Captures the module by reference, so it sees the entry point found below. The detach call
    // must come before dlclose, while the code is still mapped.
    auto unloadModule = [&] {
        if (module.entry) module.entry(handle, DLL_PROCESS_DETACH, nullptr);
        if (fImpl->config.closeModules.value_or(kCloseModules)) dlclose(handle);
    };
    module.entry = reinterpret_cast<ModuleEntryProc>(dlsym(handle, kModuleEntrySymbol));
    if (module.entry) module.entry(handle, DLL_PROCESS_ATTACH, nullptr);

    auto getPlugIn = reinterpret_cast<GetPlugInProc>(dlsym(handle, kGetPlugInSymbol));
    if (!getPlugIn) {
        unloadModule();
        return fail("no GetPlugIn export");
    }
    std::string resourceError;
    auto resources = ReadResourceFile(ResourceFilePathFor(path), &resourceError);
    if (!resources) {
        unloadModule();
        return fail("unreadable resources: " + resourceError);
    }
    IPlugIn* plugIn = getPlugIn();
    if (!plugIn) {
        unloadModule();
        return fail("GetPlugIn answered nil");
    }
    module.plugIn = plugIn;
    module.plugin = resources->plugin;
    report.plugin = resources->plugin;
    // A second module with the same ID must not register: Shutdown forgets registrations by ID and
    // could not tell the two apart. The check comes before Load, so the refused plug-in has done
    // no work yet.
    for (auto& loaded : fImpl->modules)
        if (loaded.plugin == module.plugin) {
            unloadModule();
            return fail("plug-in ID " + std::to_string(module.plugin.Get()) + " is already loaded from " + loaded.file);
        }

    plugIn->SetPluginID(resources->plugin);
    bool answer = plugIn->Load(GetExecutionContextSession()) != 0;
    report.loadAnswer = answer;
    // A plug-in whose Load answers false gets no Unload call, unlike the merge failure below,
    // where Load had succeeded.
    if (!answer) {
        unloadModule();
        return fail("Load answered false");
    }
    std::string mergeError;
    if (!BossDefinitions::Merge(report.file, resources->bosses, resources->addIns, &mergeError)) {
        plugIn->Unload();
        unloadModule();
        return fail("boss definitions: " + mergeError);
    }
    RegisterViewResources(resources->plugin, resources->views);
    RegisterIconResources(resources->plugin, resources->icons);
    RegisterItemAdornments(resources->plugin, resources->adornments);

    // The log's length before the call marks where this plug-in's new records begin.
    size_t before = RegistrationLog::Records().size();
    plugIn->LoadFactories(resources->plugin, GetExecutionContextSession());
    auto records = RegistrationLog::Records();
    bool seenImplementation = false;
    // Records of other plug-ins are skipped. The order factory, implementation, factory counts 2
    // factories and 1 implementation and clears factoriesFirst, because a factory came after an
    // implementation.
    for (size_t i = before; i < records.size(); ++i) {
        if (records[i].plugin != resources->plugin) continue;
        if (records[i].kind == RegistrationRecord::Kind::kBossFactory) {
            ++report.bossFactories;
            if (seenImplementation) report.factoriesFirst = false;
        } else {
            ++report.implementations;
            seenImplementation = true;
        }
    }
    report.loaded = true;
    fImpl->modules.push_back(module);
    fImpl->reports.push_back(report);
    return report;
}

// An unreadable folder gives an empty list, and one plug-in that fails does not stop the rest.
std::vector<PluginLoadReport> Host::LoadPlugins(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".vpln") paths.push_back(entry.path().string());
    // Directory order is unspecified. Sorting makes the load order repeatable and so settles which
    // of two files with the same ID gets loaded.
    std::sort(paths.begin(), paths.end());
    std::vector<PluginLoadReport> reports;
    for (auto& path : paths) reports.push_back(LoadPlugin(path));
    return reports;
}

// Runs once. Services are all created before the first Startup, so a plug-in loaded after this
// call does not get its service started. A class that yields no object is skipped.
void Host::RunStartupServices() {
    if (fImpl->started) return;
    fImpl->started = true;
    for (ClassID classID : BossDefinitions::ClassesWith(IID_ISTARTUPSHUTDOWNSERVICE)) {
        auto* service = CreateObject2<IStartupShutdownService>(classID);
        if (!service) continue;
        fImpl->services.push_back(service);
    }
    detail::SetSessionRunState(kRunRunning);
    // The host's own menus are in place before any service looks at them.
    detail::InstallHostMenus();
    for (auto* service : fImpl->services) service->Startup();
}

void Host::Shutdown() {
    if (fImpl->shutDown) return;
    fImpl->shutDown = true;
    detail::SetSessionRunState(kRunShuttingDown);
    // Services stop in reverse order of starting. They are all told to stop before any is
    // released, so one may still use another while stopping.
    for (auto it = fImpl->services.rbegin(); it != fImpl->services.rend(); ++it) (*it)->Shutdown();
    for (auto it = fImpl->services.rbegin(); it != fImpl->services.rend(); ++it) (*it)->Release();
    fImpl->services.clear();
    // Pending commands, tasks and hooks may hold objects and code of the modules.
    fImpl->loop->Shutdown();
    RunThreadShutdownCallbacks();
    // First pass: the plug-ins unload and their registrations go while the session still exists
    // and the code is still mapped.
    for (auto it = fImpl->modules.rbegin(); it != fImpl->modules.rend(); ++it) {
        if (it->plugIn) it->plugIn->Unload();
        ForgetPluginRegistrations(it->plugin);
        ForgetViewResources(it->plugin);
        BossDefinitions::ForgetModule(it->file);
    }
    // Objects destroyed with the session may run code from the modules, so this has to come before
    // dlclose.
    detail::DestroySession();
    for (auto it = fImpl->modules.rbegin(); it != fImpl->modules.rend(); ++it) {
        if (it->entry) it->entry(it->handle, DLL_PROCESS_DETACH, nullptr);
        if (fImpl->config.closeModules.value_or(kCloseModules)) dlclose(it->handle);
    }
    fImpl->modules.clear();
    // After the session: its windows have closed their X11 windows.
    detail::x11::CloseDisplay();
    detail::SetSessionRunState(0);
}

// Gives the "plugins" folder beside the running program: /opt/app/host gives /opt/app/plugins. If
// the link cannot be read, it falls back to a path relative to the working directory.
std::string DefaultPluginFolder() {
    char path[PATH_MAX];
    // readlink adds no terminator, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "plugins";
    path[n] = '\0';
    return (std::filesystem::path(path).parent_path() / "plugins").string();
}

} // namespace qvh
