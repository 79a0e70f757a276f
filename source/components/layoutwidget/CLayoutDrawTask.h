#pragma once
// The common base of the band tasks: the band, the drawing data of the draw
// and what the task copies from it, the spreads to draw and the task's own
// drawing port.
//
// Filling the drawing port (task preparation) and replaying the spreads'
// graphics into it (Run) come with the imaging graphics work; until then a
// task has no drawing port and its Run draws nothing.
#include <list>

#include "ILayoutDrawTask.h"
#include "LayoutBands.h"
#include "SpreadGraphicEntry.h"
#include "TYVClientClasses.h"
#include "runtime/geometry.h"

struct GraphicsData;

// What a task copies from the drawing data when it is made.
struct LayoutDrawTaskSetup {
    // Device pixels per window pixel of the drawing data's view port.
    double scale = 1.0;
    // From the draw options of the drawing data.
    double greekingThreshold = 0.0;
    // The drawing data's transformation.
    ZQMatrix matrix;
};

class CLayoutDrawTask : public ILayoutDrawTask {
public:
    // Main thread only.
    CLayoutDrawTask(const LayoutBand& band, GraphicsData* data, const std::list<SpreadGraphicEntry>& spreads,
                    const LayoutDrawTaskSetup& setup);
    ~CLayoutDrawTask() override;

    // Draws the graphic of each spread, in list order, into the band through
    // the task's drawing port; nothing while the task has no drawing port.
    void Run() override;

    const LayoutBand& GetBand() const { return fBand; }
    GraphicsData* GetGraphicsData() const { return fGraphicsData; }
    const std::list<SpreadGraphicEntry>& GetSpreadList() const { return fSpreadList; }
    double GetScale() const { return fScale; }
    double GetGreekingThreshold() const { return fGreekingThreshold; }
    const ZQMatrix& GetMatrix() const { return fMatrix; }
    bool HasDrawingPort() const { return static_cast<bool>(fDrawingPort.ref); }

protected:
    LayoutBand fBand;
    // The task's own graphics-state port, set by task preparation.
    TYV_NT_MT::ZEBGStatePortRef fDrawingPort;
    // The view's drawing data of the current draw (not owned).
    GraphicsData* fGraphicsData = nullptr;
    std::list<SpreadGraphicEntry> fSpreadList;
    double fScale = 1.0;
    double fGreekingThreshold = 0.0;
    ZQMatrix fMatrix;
};
