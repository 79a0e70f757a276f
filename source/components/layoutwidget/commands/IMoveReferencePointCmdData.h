#pragma once
// The data of the reference-point commands: the host's shared type (the
// host's reference-point utility fills it for the move command).
#include "sel/reference_point.h"
