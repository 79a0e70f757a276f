#pragma once
// A plug-in that draws through the imaging libraries: Load binds the glue
// through the host's address-lookup procedure, Unload releases it.
#include "om/plugin.h"

class PelkoClientPlugIn : public PlugIn {
public:
    // PlugIn::Load, then the binding; true exactly when the binding succeeded.
    bool16 Load(ISession* session) override;
    // PlugIn::Unload, then the glue's release; true.
    bool16 Unload() override;
};
