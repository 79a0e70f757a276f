/*
 * Defines the plug-in's one static object and the exported functions that lead the host to it.
 * Loading goes from GetPlugIn to LoadFactories, which passes two registration lists to the object
 * model, and unloading goes through Unload. The performance counters hang on a second static
 * object, so their lifetime follows the library's and not the plug-in calls.
 */
#include "plugin/LayoutPlugIn.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "render/LayoutDrawPerformanceCounter.h"
#include "render/bands/LayoutDrawThreadsMgr.h"
#include "public/ids/LayoutUIPerformanceMetricIDs.h"
#include "public/libs/publiclib/files/PlugInResourceFile.h"
#include "public/libs/publiclib/plugins/StaticInitOrder.h"
#include "runtime/perf.h"

namespace {

// C++ leaves the order of static constructors in different source files open, so an explicit
// priority fixes this object's place among them.
__attribute__((init_priority(kInitPriorityPlugInObject))) LayoutPlugIn gLayoutPlugIn;

// Registered while the library loads, removed when it unloads.
struct LayoutPerformanceCounters {
    // Both IDs share one callback. Each ID registered here needs its match in the destructor, or
    // the host would keep a pointer into code that is gone.
    LayoutPerformanceCounters() {
        PerformanceStats::RegisterCounter(kLayoutAverageFPSCounterID, "Layout Average FPS", "Layout Average FPS",
                                          &LayoutDrawPerformanceCounterCallback, nullptr);
        PerformanceStats::RegisterCounter(kLayoutSlowDrawFramesCounterID, "Layout Slow Draw Frames Count",
                                          "Layout Frames Count taken more than 50 ms",
                                          &LayoutDrawPerformanceCounterCallback, nullptr);
    }
    ~LayoutPerformanceCounters() {
        PerformanceStats::DeRegisterCounter(kLayoutAverageFPSCounterID);
        PerformanceStats::DeRegisterCounter(kLayoutSlowDrawFramesCounterID);
    }
};
__attribute__((init_priority(kInitPriorityCounters))) LayoutPerformanceCounters gCounters;

} // namespace

LayoutPlugIn& TheLayoutPlugIn() { return gLayoutPlugIn; }

QVFile LayoutPlugIn::GetPlugInFile() const {
    // The result is built while the access object still holds the resource file; the access ends
    // on return.
    WResourceAccess access(GlobalResourceFileInfo());
    return QVFile(access.GetResourceFile());
}

void LayoutPlugIn::LoadFactories(PluginID pluginID, ISession* session) {
    PlugIn::LoadFactories(pluginID, session);
    // The object model always comes from the calling execution context, not the argument.
    ISession* contextSession = GetExecutionContextSession();
    {
        // Each block releases its object model pointer at its closing brace, so the factories'
        // reference is gone before the implementations are handed over.
        InterfacePtr<IObjectModel> objectModel(contextSession, IID_IOBJECTMODEL);
        HandBossFactoriesTo(objectModel.get(), pluginID, BossFactoryListHead());
    }
    {
        InterfacePtr<IObjectModel> objectModel(contextSession, IID_IOBJECTMODEL);
        HandImplementationsTo(objectModel.get(), pluginID, ImplementationListHead());
    }
}

bool16 LayoutPlugIn::Unload() {
    StopLayoutDrawThreadsIfRunning();
    return PelkoClientPlugIn::Unload();
}

// C linkage keeps the name unmangled and default visibility exports it, so it can be looked up by
// name.
extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() { return &gLayoutPlugIn; }

extern "C" __attribute__((visibility("default"))) int QVModuleEntry(void* module, uint32_t reason, void* reserved) {
    return PlugInModuleEntry(module, reason, reserved);
}
