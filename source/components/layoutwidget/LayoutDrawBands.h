#pragma once
// Banded drawing of recorded spread graphics: the renderer's cached path
// hands its spreads here, and the draw threads play them back band by band
// straight into the rows of the view's background offscreen.
#include <list>

#include "SpreadGraphicEntry.h"
#include "win/regions.h"

struct GraphicsData;
class QLPlatformBitmap;

// One banded draw: a copy of the spread list, the background bitmap and the
// drawing data (borrowed: the caller keeps the drawing alive while the
// request is drawn).
struct BandDrawRequest {
    BandDrawRequest(GraphicsData* data, const std::list<SpreadGraphicEntry>& spreadList,
                    QLPlatformBitmap* background)
        : spreads(spreadList), backgroundBitmap(background), graphicsData(data) {}
    std::list<SpreadGraphicEntry> spreads;
    QLPlatformBitmap* backgroundBitmap = nullptr;
    GraphicsData* graphicsData = nullptr;
};

// Cuts the dirty region's box into bands over the spreads of the request and
// draws every band (on the draw threads and the main thread); returns when
// every band is drawn. Main thread only.
void DrawDocumentBands(const HRGN& dirtyRegion, BandDrawRequest& request);
