#pragma once
// The plug-in's PNG icons, by resource ID (shipped beside its module and
// listed in its resource file).
#include <cstdint>

constexpr int32_t kAltTextIconRsrcID = 2041;
constexpr int32_t kAltTextErrorIconRsrcID = 2042;
