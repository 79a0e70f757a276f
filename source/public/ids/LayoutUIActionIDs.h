#pragma once
// Action IDs of the layout plug-in.
#include "ids/id_type.h"

// Go to the previous or next spread (master spreads while a master is shown).
constexpr ActionID kGoToPreviousSpreadActionID{118817};
constexpr ActionID kGoToNextSpreadActionID{118818};
