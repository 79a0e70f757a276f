#pragma once
// Action IDs of the layout plug-in.
#include "ids/id_type.h"

// Go to the previous or next spread (master spreads while a master is shown).
constexpr ActionID kGoToPreviousSpreadActionID{118817};
constexpr ActionID kGoToNextSpreadActionID{118818};
// The two scroll actions a directional touch gesture falls back to when the
// spread cannot be stepped (up, down).
constexpr ActionID kLayoutScrollVariant1ActionID{118815};
constexpr ActionID kLayoutScrollVariant2ActionID{118816};
// Group the selected items; ungroup the selected groups.
constexpr ActionID kGroupActionID{118844};
constexpr ActionID kUngroupActionID{118845};
// Shows or hides the alt-text badges of the document.
constexpr ActionID kShowHideAltTextAdornmentActionID{118884};

// The Object menu's transform dialogs (host-only numbers).
constexpr ActionID kMoveDialogActionID{211261};
constexpr ActionID kRotateDialogActionID{211262};
constexpr ActionID kScaleDialogActionID{211263};
constexpr ActionID kShearDialogActionID{211264};
// The guides' actions: the options dialog, selecting and deleting the
// guides of the current spread.
constexpr ActionID kGuidesDialogActionID{118832};
constexpr ActionID kSelectAllGuidesActionID{118833};
constexpr ActionID kDeleteAllGuidesOnSpreadActionID{118850};
