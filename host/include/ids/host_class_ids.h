#pragma once
// Boss classes of the host. Host-chosen numbers lie in 0xF00000-0xF0FFFF.
#include "ids/id_type.h"

constexpr ClassID kSessionBoss{0xF00001};
constexpr ClassID kUtilsBoss{0xF00002};
