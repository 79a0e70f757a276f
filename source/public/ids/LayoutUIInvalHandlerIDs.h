#pragma once
// Invalidation handler IDs the layout plug-in attaches to a document's database.
#include "ids/id_type.h"

// Invalidation handlers the plug-in attaches to a document's database.
constexpr InvalHandlerID kLayoutStateInvalHandlerID{2049};
constexpr InvalHandlerID kSnapToInvalHandlerID{118785};
constexpr InvalHandlerID kScreenInvalHandlerID{2051};
