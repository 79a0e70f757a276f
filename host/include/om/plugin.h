#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The plug-in object a module hands to the host through its exported GetPlugIn.
#include "ids/id_type.h"
#include "om/session.h"
#include "runtime/geometry.h"
#include "runtime/qvfile.h"

class IPlugIn {
public:
    virtual bool16 Load(ISession* session) = 0;      // 1
    virtual bool16 Unload() = 0;                     // 2
    virtual bool16 HostQuery3() = 0;                 // 3 (host-defined, never called)
    virtual bool16 HostQuery4() = 0;                 // 4 (host-defined, never called)
    virtual void HostNotify5() = 0;                  // 5 (host-defined, never called)
    virtual PluginID GetPluginID() const = 0;        // 6
    virtual void SetPluginID(PluginID id) = 0;       // 7
    virtual QVFile GetPlugInFile() const = 0;        // 8
    virtual void LoadFactories(PluginID pluginID, ISession* session) = 0;  // 9
    virtual ~IPlugIn() = default;                    // 10
};

// The host SDK's plug-in base.
class PlugIn : public IPlugIn {
public:
    PlugIn() = default;
    // Reports "PlugIn::Load - theSession != nil" for a nil session; answers true.
    bool16 Load(ISession* session) override;
    bool16 Unload() override { return 1; }
    bool16 HostQuery3() override { return 0; }
    bool16 HostQuery4() override { return 1; }
    void HostNotify5() override {}
    PluginID GetPluginID() const override { return fPluginID; }
    void SetPluginID(PluginID id) override { fPluginID = id; }
    // Reports "PlugIn::LoadFactories - theSession != nil" for a nil session.
    void LoadFactories(PluginID pluginID, ISession* session) override;

private:
    PluginID fPluginID{0};
};

// The exported entry points of a plug-in module.
extern "C" {
using GetPlugInProc = IPlugIn* (*)();
// The module's entry routine: (module handle, reason, reserved) -> TRUE.
using ModuleEntryProc = int (*)(void* module, uint32_t reason, void* reserved);
}
constexpr const char* kGetPlugInSymbol = "GetPlugIn";
constexpr const char* kModuleEntrySymbol = "QVModuleEntry";
QVHOST_PUBLIC_END
