#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The stand-in host: the object model with the host's own bosses, the
// session, the utilities boss, and the plug-in loader.
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "files/document_file.h"
#include "om/session.h"

namespace qvh {

class Clock;
class EventLoop;

struct HostConfig {
    // 0: the machine's hardware concurrency (at least 1).
    uint32_t hardwareConcurrency = 0;
    bool printAssertions = true;
    // The clock of timers and tick counts; nil: the real steady clock. Tests
    // pass a ManualClock (runtime/clock.h), which must outlive the host.
    Clock* clock = nullptr;
    // The view scale factor new windows start with: 1.0, 1.25, 1.5 or 2.0
    // (any other value is reported and 1.0 is used).
    float viewScaleFactor = 1.0f;
    // The X11 display (e.g. ":1") on which every window is also shown, and
    // whose input reaches the windows; empty: the environment variable
    // QV_X11_DISPLAY when set, else none (headless). $DISPLAY is never used,
    // so that tests stay headless unless asked. A display that cannot be
    // opened is reported once and the host runs headless.
    std::string x11Display;
    // What the host reads of documents and images at most (size, nesting,
    // pixels): files/document_file.h.
    ReadLimits readLimits;
    // Whether unloading a module closes it (dlclose). Unset: closed, except
    // in a sanitizer build, whose reports at exit can then still name the
    // module's code. A test that unloads and loads a module again sets it.
    std::optional<bool> closeModules;
    // The application folder (where the host's programs are installed: the
    // GPU sniffer) and the application's local cached-data folder (the GPU
    // report); "": the defaults of files/file_utils.h. Set while the host lives.
    std::string appFolder;
    std::string cacheFolder;
    // The primary screen's size in pixels (GetSystemMetrics).
    int screenWidth = 1920;
    int screenHeight = 1080;
};

struct PluginLoadReport {
    std::string file;                 // the module's file name
    std::string path;
    bool loaded = false;              // loaded, Load answered true, registrations received
    std::optional<bool> loadAnswer;   // IPlugIn::Load's answer, when it was called
    std::string reason;               // why it did not load
    PluginID plugin{0};
    size_t implementations = 0;       // implementation registrations received
    size_t bossFactories = 0;         // boss-factory registrations received
    bool factoriesFirst = true;       // every boss factory arrived before every implementation
};

class Host {
public:
    explicit Host(HostConfig config = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* Current();
    ISession* GetSession() const;
    // The host's event loop (runtime/event_loop.h).
    EventLoop& GetEventLoop() const;

    // Loads one module: dlopen, its entry routine (reason 1), its resource
    // file, GetPlugIn, SetPluginID, Load, then (only when Load answers true)
    // its boss definitions and LoadFactories. A failure is reported with the
    // reason and leaves nothing of the module registered.
    PluginLoadReport LoadPlugin(const std::string& path);
    // Every *.vpln of `folder`, in name order.
    std::vector<PluginLoadReport> LoadPlugins(const std::string& folder);
    // Runs every start-up service once (later calls do nothing).
    void RunStartupServices();
    // Shutdown services (reverse order), the main thread's shutdown
    // notifications, then every module's Unload, entry routine (reason 0)
    // and unload, newest first. Runs once; the destructor calls it.
    void Shutdown();

    const std::vector<PluginLoadReport>& Reports() const;

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

// The X11 display a host made with `config` shows its windows on: the
// configured one, else QV_X11_DISPLAY, else "" (headless).
std::string X11DisplayFor(const HostConfig& config);
// Whether the X11 display `name` can be reached now (a connection is made
// and closed again), so that a program can refuse a display it was given
// before it starts; false for "" and in a host built without X11.
bool CanOpenX11Display(const std::string& name);

// The folder of plug-ins installed beside the running program.
std::string DefaultPluginFolder();

} // namespace qvh
QVHOST_PUBLIC_END
