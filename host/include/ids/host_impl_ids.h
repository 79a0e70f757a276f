#pragma once
// Implementations of the host's own bosses (host-chosen numbers).
#include "ids/id_type.h"

constexpr ImplementationID kHostSessionImpl{0xF00001};
constexpr ImplementationID kHostObjectModelImpl{0xF00002};
