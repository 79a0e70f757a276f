#pragma once
// Banded drawing of recorded spread graphics: the renderer's cached path
// hands its spreads here, and the draw threads play them back band by band
// straight into the rows of the view's background offscreen.
#include <list>
#include <vector>

#include "render/bands/LayoutBands.h"
#include "render/bands/SpreadGraphicEntry.h"
#include "win/regions.h"

struct GraphicsData;
class LayoutDrawThreadsMgr;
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
// The same on the given draw-thread manager (the process's one above).
void DrawDocumentBands(const HRGN& dirtyRegion, BandDrawRequest& request, LayoutDrawThreadsMgr& manager);

// The window-pixel rectangles of the spreads of a draw, in list order: each
// spread's shape bounds under the drawing data's transformation, widened to
// whole pixels. A spread without a shape gives an empty rectangle.
std::vector<LayoutSpreadArea> LayoutSpreadAreasOf(const GraphicsData* data,
                                                  const std::list<SpreadGraphicEntry>& spreads);
