#include "render/bands/LayoutDrawBands.h"

#include <cmath>
#include <cstdint>

#include "utils/LayoutRectConversions.h"
#include "render/bands/LayoutDrawTask.h"
#include "render/bands/LayoutDrawThreadsMgr.h"
#include "doc/item_shape.h"
#include "gfx/graphics_data.h"
#include "om/unknown.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "widgets/control_view.h"
#include "widgets/widget_parent.h"
#include "win/proofing.h"

std::vector<LayoutSpreadArea> LayoutSpreadAreasOf(const GraphicsData* data,
                                                  const std::list<SpreadGraphicEntry>& spreads) {
    std::vector<LayoutSpreadArea> areas;
    const ZQMatrix matrix = data ? data->contentToWindow : ZQMatrix();
    for (const SpreadGraphicEntry& entry : spreads) {
        InterfacePtr<IShape> shape(entry.spread, IID_ISHAPE);
        areas.push_back({entry.spread, shape ? ToSys(shape->GetPaintedBounds(matrix)) : RECT{}});
    }
    return areas;
}

void DrawDocumentBands(const HRGN& dirtyRegion, BandDrawRequest& request) {
    DrawDocumentBands(dirtyRegion, request, LayoutDrawThreadsMgr::Instance());
}

void DrawDocumentBands(const HRGN& dirtyRegion, BandDrawRequest& request, LayoutDrawThreadsMgr& manager) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    // A region of several rectangles (the L of a diagonal scroll, say) is
    // drawn one rectangle at a time: its box holds pixels that are not part
    // of the region, which were not made ready for this draw (see below).
    std::vector<RECT> rectangles;
    if (GetRegionRectData(dirtyRegion, rectangles) && rectangles.size() > 1) {
        for (const RECT& rectangle : rectangles) {
            HRGN part = CreateRectRgnIndirect(&rectangle);
            if (!part) continue;
            try {
                DrawDocumentBands(part, request, manager);
            } catch (...) {
                DeleteObject(part);
                throw;
            }
            DeleteObject(part);
        }
        return;
    }
    GraphicsData* data = request.graphicsData;
    // A narrow area (the strip a sideways scroll step uncovers) is one band
    // per spread: cut into a band per thread, each band a few pixels wide
    // would cost its own port and colour set-up, a walk of the whole
    // recording and a worker's wake-up, more than the pixels it draws.
    RECT box{};
    GetRgnBox(dirtyRegion, &box);
    const bool narrow = box.right - box.left < kLayoutNarrowDrawWidth;
    const std::vector<LayoutSpreadArea> areas = LayoutSpreadAreasOf(data, request.spreads);
    const std::vector<LayoutBand> bands =
        narrow ? manager.SplitIntoBands(dirtyRegion, areas, 0) : manager.SplitIntoBands(dirtyRegion, areas);
    if (bands.empty()) return;

    // The window's proofing setup brackets the whole draw.
    InterfacePtr<IWidgetParent> parent(data ? data->controlView : nullptr, IID_IWIDGETPARENT);
    InterfacePtr<IProofing> iProofing(
        static_cast<IProofing*>(parent ? parent->QueryParentFor(IID_IPROOFING) : nullptr));
    QV_ASSERT(iProofing);
    IRasterPort* port = data ? data->rasterPort : nullptr;
    if (iProofing) iProofing->BeginProofing(port);

    // The bands reach a pixel beyond the dirty box; the pixels there were
    // not made ready for this draw (they hold what was drawn before), and a
    // spread drawn over itself again comes out darker at every antialiased
    // edge and translucent part. The tasks draw inside the box only.
    LayoutDrawTaskSetup setup = LayoutDrawTaskSetup::From(data);
    setup.hasClip = GetRgnBox(dirtyRegion, &setup.clip) != NULLREGION;
    const std::list<SpreadGraphicEntry>& spreads = request.spreads;
    try {
        const LayoutDrawThreadsMgr::TaskMaker makeTask = [&](const LayoutBand& band) {
            return LayoutDrawTaskPtr(new LayoutDrawTask(band, data, spreads, setup));
        };
        // One band is drawn here at once: handed to a worker, it would keep
        // the main thread waiting for the worker to wake.
        if (narrow || bands.size() == 1) manager.DrawBandsOnMainThread(bands, makeTask);
        else manager.DrawBands(bands, makeTask);
    } catch (...) {
        if (iProofing) iProofing->EndProofing(port);
        throw;
    }
    if (iProofing) iProofing->EndProofing(port);
}
