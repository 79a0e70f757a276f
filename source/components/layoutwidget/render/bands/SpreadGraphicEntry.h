#pragma once
// One spread of a draw with its recorded graphic: what the renderer hands to
// the band tasks, which replay the graphic into each band.
//
// The renderer fills one entry per spread it draws from that spread's
// recording; each band task draws every entry's graphic into its band
// (CLayoutDrawTask).
#include "private/imaging/TYVRef.h"
#include "doc/uid.h"

struct SpreadGraphicEntry {
    UIDRef spread;
    // The spread's recorded graphic group; nil when the spread has none.
    TYV_NT_MT::TYVRef graphic;
};
