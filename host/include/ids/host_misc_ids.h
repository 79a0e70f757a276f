#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
#include "ids/id_type.h"

// The pseudo-module that owns the host's own implementations.
constexpr PluginID kHostPluginID{0xF00001};

// The thread's shutdown notifier service.
constexpr ServiceID kShutdownNotifierService{285};
QVHOST_PUBLIC_END
