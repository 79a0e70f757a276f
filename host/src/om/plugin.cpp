#include "om/plugin.h"

#include "runtime/assert.h"

bool16 PlugIn::Load(ISession* session) {
    QV_ASSERT_MSG(session != nullptr, "PlugIn::Load - theSession != nil");
    return 1;
}

void PlugIn::LoadFactories(PluginID pluginID, ISession* session) {
    (void)pluginID;
    QV_ASSERT_MSG(session != nullptr, "PlugIn::LoadFactories - theSession != nil");
}
