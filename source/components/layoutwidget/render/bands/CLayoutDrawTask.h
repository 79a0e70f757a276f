#pragma once
// The common base of the band tasks: the band, the drawing data of the draw
// and what the task copies from it, the spreads to draw and the task's own
// drawing port of the graphics manager.
//
// Everything the task reads while it runs is made on the main thread when the
// task is made (its drawing port, its colour-convert options) or copied then
// (the band, the spread list, the scale, the greeking threshold, the matrix),
// so that Run touches nothing but the task's own objects and the pixels its
// drawing port draws into.
#include <list>

#include "render/bands/ILayoutDrawTask.h"
#include "render/bands/LayoutBands.h"
#include "render/bands/SpreadGraphicEntry.h"
#include "private/imaging/TYVClientClasses.h"
#include "private/imaging/TYVRef.h"
#include "runtime/geometry.h"

struct GraphicsData;
class IProofing;
class IRasterPort;

// What a task copies from the drawing data when it is made.
struct LayoutDrawTaskSetup {
    // Device pixels per window pixel of the drawing data's view port.
    double scale = 1.0;
    // In window pixels: the task's greeking size in device pixels is this
    // times the scale.
    double greekingThreshold = 0.0;
    // The drawing data's transformation.
    ZQMatrix matrix;
    // When set, the task draws nothing outside `clip` (window pixels): the
    // area the draw was asked for, whose pixels alone were made ready for it.
    bool hasClip = false;
    RECT clip{};

    // What the drawing data gives: its device scale, its transformation and
    // its port's greeking threshold (see the definition). A nil record gives
    // the defaults.
    static LayoutDrawTaskSetup From(const GraphicsData* data);
};

// The device pixels of a band rectangle of window pixels at `scale`, the
// window point (x, y) lying at device (x * scale + offsetX, y * scale +
// offsetY): the drawing area of a task. Every edge goes to the nearest device
// pixel (halves upwards), so neighbouring bands neither overlap nor leave a
// row out; left never lies past right, nor top below bottom.
struct LayoutDeviceBand {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const LayoutDeviceBand&, const LayoutDeviceBand&) = default;
};
LayoutDeviceBand LayoutDeviceBandOf(const RECT& band, float scale, double offsetX = 0, double offsetY = 0);

class CLayoutDrawTask : public ILayoutDrawTask {
public:
    // Main thread only.
    CLayoutDrawTask(const LayoutBand& band, GraphicsData* data, const std::list<SpreadGraphicEntry>& spreads,
                    const LayoutDrawTaskSetup& setup);
    ~CLayoutDrawTask() override;

    // Draws the graphic of each spread, in list order, into the device band
    // through the task's drawing port; nothing while the task has no drawing
    // port. An error of the graphics manager goes to ThrowTYVError (and on,
    // as the handler's exception, to the manager).
    void Run() override;

    const LayoutBand& GetBand() const { return fBand; }
    GraphicsData* GetGraphicsData() const { return fGraphicsData; }
    const std::list<SpreadGraphicEntry>& GetSpreadList() const { return fSpreadList; }
    double GetScale() const { return fScale; }
    double GetGreekingThreshold() const { return fGreekingThreshold; }
    const ZQMatrix& GetMatrix() const { return fMatrix; }
    bool HasDrawingPort() const { return static_cast<bool>(fDrawingPort.ref) && fGraphixPort.graphixPortMethods; }
    // The drawing port's colour-convert options (nil when none were made).
    TYVObjectPtr GetColorConvertOptions() const { return fColorConvertOptions.Get(); }
    // The drawing matrix Run draws with: the task's matrix scaled by the
    // scale and moved by the device offset, in single precision {a, b, c, d,
    // tx, ty}.
    void GetDrawingMatrix(float matrix[6]) const;
    // Where window pixels lie on the device pixels the task draws into:
    // window (x, y) at device (x * scale + x offset, y * scale + y offset).
    double GetDeviceOffsetX() const { return fDeviceOffsetX; }
    double GetDeviceOffsetY() const { return fDeviceOffsetY; }
    // The device pixels of the band (LayoutDeviceBandOf with the task's
    // scale and offset).
    LayoutDeviceBand GetDeviceBand() const;
    // What Run draws: the device band, within the clip's device pixels when
    // the task has a clip (empty when they do not meet).
    LayoutDeviceBand GetDrawingArea() const;

protected:
    // Task preparation (main thread): tells `proofing` (when given) that a
    // port is being prepared; the drawing port on `rasterPort`'s image port,
    // with its method tables; its colour-convert options for the band's
    // spread, with the rendering settings of `proofing` when given and
    // `proofingOn`, else of the raster port. Without an image port the task
    // keeps no drawing port and draws nothing.
    void PrepareDrawingPort(IRasterPort* rasterPort, IProofing* proofing, bool proofingOn);

    LayoutBand fBand;
    // The task's own graphics-state port, set by task preparation, and the
    // same port with the drawing methods it is drawn through.
    TYV_NT_MT::ZEBGStatePortRef fDrawingPort;
    TYV_NT_MT::ZEBGraphixPortRef fGraphixPort;
    TYV_NT_MT::TYVRef fColorConvertOptions;
    // The view's drawing data of the current draw (not owned).
    GraphicsData* fGraphicsData = nullptr;
    std::list<SpreadGraphicEntry> fSpreadList;
    double fScale = 1.0;
    double fGreekingThreshold = 0.0;
    ZQMatrix fMatrix;
    bool fHasClip = false;
    RECT fClip{};
    // 0 unless the pixels' device space is not the window's scaled (an
    // offscreen whose origin falls between device pixels, a port whose
    // raster matrix moves).
    double fDeviceOffsetX = 0.0;
    double fDeviceOffsetY = 0.0;
};
