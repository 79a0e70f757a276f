#pragma once
#include "public/libs/publiclib/plugins/PelkoClientPlugIn.h"

// The layout plug-in object: one static instance, handed to the host by GetPlugIn.
class LayoutPlugIn : public PelkoClientPlugIn {
public:
    // A copy of the plug-in's resource file (the library's own file).
    QVFile GetPlugInFile() const override;
    // Registers every boss factory, then every implementation, with the object
    // model of the calling execution context's session.
    void LoadFactories(PluginID pluginID, ISession* session) override;
    // Stops the draw threads first (no worker may still run the module's code,
    // or use the imaging glue, once the module goes), then the base's unload.
    bool16 Unload() override;
};

LayoutPlugIn& TheLayoutPlugIn();
