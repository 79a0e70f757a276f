#pragma once
// The band task of a view's banded draw: draws its band straight into the
// rows of the view's offscreen bitmap that the band covers, so nothing is
// copied afterwards. The bands of one draw write to disjoint rows of the
// same bitmap.
#include "render/bands/CLayoutDrawTask.h"
#include "gfx/offscreen.h"
#include "om/unknown.h"

class IRasterPort;

class LayoutDrawTask : public CLayoutDrawTask {
public:
    // Main thread only. Takes the offscreen of the drawing data's view (its
    // IQLOffscreenViewPortCache) and wraps the band's rows of its bitmap in
    // an image the task's drawing port draws into. Without a view, a cache,
    // an offscreen or pixels the task draws nothing.
    LayoutDrawTask(const LayoutBand& band, GraphicsData* data, const std::list<SpreadGraphicEntry>& spreads,
                   const LayoutDrawTaskSetup& setup);
    ~LayoutDrawTask() override;

    void Run() override;
    // The pixels are already in the offscreen.
    void FinishOnMainThread() override;

    // The bitmap rows the task draws into (device pixels of the bitmap).
    const LayoutBandRows& GetRows() const { return fRows; }
    // The device rectangle of the band's image: the rows above over the
    // bitmap's width, or the one pixel at the bitmap's top-left corner when
    // no row of the band lies on the bitmap.
    const RECT& GetImageBounds() const { return fImageBounds; }
    TYVObjectPtr GetImage() const { return fImage.Get(); }

private:
    LayoutBandRows fRows;
    RECT fImageBounds{};
    TYV_NT_MT::TYVRef fImage;
    // The raster port on the image (class kImageRasterPortBoss), kept for the task's life:
    // its image port is what the drawing port draws through.
    InterfacePtr<IRasterPort> fRasterPort;
};
