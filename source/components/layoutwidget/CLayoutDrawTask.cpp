#include "CLayoutDrawTask.h"

#include "runtime/assert.h"
#include "runtime/threading.h"

CLayoutDrawTask::CLayoutDrawTask(const LayoutBand& band, GraphicsData* data,
                                 const std::list<SpreadGraphicEntry>& spreads, const LayoutDrawTaskSetup& setup)
    : fBand(band),
      fGraphicsData(data),
      fSpreadList(spreads),
      fScale(setup.scale),
      fGreekingThreshold(setup.greekingThreshold),
      fMatrix(setup.matrix) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
}

CLayoutDrawTask::~CLayoutDrawTask() = default;

void CLayoutDrawTask::Run() {
    if (!HasDrawingPort()) return;
    // The replay of the spread graphics through the drawing port comes with
    // the imaging graphics work.
}
