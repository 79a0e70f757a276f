#pragma once
// The banded drawing of one spread's recorded graphic into a port, on the
// host's utilities boss: Utils<ILayoutDrawThreadUtils>() (interface ID
// IID_ILAYOUTDRAWTHREADUTILS).
//
// New operations go at the end, never in between. Main thread only.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/uid.h"
#include "imaging/imaging_procs.h"
#include "om/unknown.h"
#include "win/regions.h"

struct GraphicsData;

class ILayoutDrawThreadUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTDRAWTHREADUTILS;

    // Draws `graphic` (the spread's recorded graphic group; anything that is
    // not a group draws nothing) into the port of `data` over the part of the
    // spread that `dirtyRegion` (window pixels) meets: one band task per
    // band, each drawing into band-sized copies of the port's images, whose
    // results are copied into the port on the main thread. Returns when
    // every band is drawn.
    virtual void DrawSpreadInBands(GraphicsData* data, const UIDRef& spread, TYVObjectPtr graphic,
                                   const HRGN& dirtyRegion) = 0;
};
