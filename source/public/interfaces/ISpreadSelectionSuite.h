#pragma once
// The page (spread) selection suite on the abstract selection. The host's
// page tool selects through it, so the host declares it.
#include "sel/spread_selection.h"
