#pragma once
// The layout plug-in's plug-in ID.
#include "ids/id_type.h"

constexpr PluginID kLayoutUIPluginID{118785};
