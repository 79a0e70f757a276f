#pragma once
// The band task of drawing one spread into a port in bands: draws its band
// into a private raster port made of band-sized copies of the target port's
// images, and copies its result into the target port on the main thread.
#include "render/bands/CLayoutDrawTask.h"
#include "om/unknown.h"

class IProofing;
class IRasterPort;

class OPPDrawTask : public CLayoutDrawTask {
public:
    // Main thread only. `proofing` is the window's proofing setup (nil when
    // the window has none).
    OPPDrawTask(const LayoutBand& band, GraphicsData* data, const std::list<SpreadGraphicEntry>& spreads,
                const LayoutDrawTaskSetup& setup, IProofing* proofing);
    ~OPPDrawTask() override;

    void Run() override;
    // Draws the task's first band image into the drawing data's port, on the
    // band: the band's device pixels scaled back to window pixels. Nothing
    // when Run failed (a half-drawn band is left out).
    void FinishOnMainThread() override;

    TYVObjectPtr GetImageList() const { return fImageList.Get(); }
    // The task's first band image (nil when none).
    TYVObjectPtr GetBandImage() const { return fBandImage.Get(); }

private:
    TYV_NT_MT::TYVRef fImageList;
    TYV_NT_MT::TYVRef fBandImage;
    InterfacePtr<IRasterPort> fRasterPort;
};
