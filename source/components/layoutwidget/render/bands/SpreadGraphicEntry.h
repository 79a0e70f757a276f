#pragma once
// One spread of a draw with its recorded graphic: what the renderer hands to
// the band tasks, which replay the graphic into each band.
//
// Only what the band tasks keep is declared here; the replay of the graphic
// (and filling the entries from the spread graphics) comes with the imaging
// graphics work.
#include "private/imaging/TYVRef.h"
#include "doc/uid.h"

struct SpreadGraphicEntry {
    UIDRef spread;
    // The spread's recorded graphic group; nil when the spread has none.
    TYV_NT_MT::TYVRef graphic;
};
