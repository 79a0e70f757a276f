/*
 * Gathers one drawing's context, ports and dispatcher in a GraphicsData; the view, matrix, device
 * scale and update box are read from the context once, so a later SetTransform does not reach the
 * result.
 */
#include "gfx/graphics_data.h"

#include "gfx/graphics_context.h"
#include "gfx/view_port.h"

GraphicsData MakeGraphicsData(IGraphicsContext* context, IGraphicsPort* port, IRasterPort* raster,
                              IDrwEvtDispatcher* dispatcher) {
    GraphicsData gd;
    gd.context = context;
    gd.graphicsPort = port;
    gd.rasterPort = raster;
    gd.controlView = context ? context->GetView() : nullptr;
    gd.contentToWindow = context ? context->GetContentToViewTransform() : ZQMatrix{};
    gd.drawEventDispatcher = dispatcher;
    if (context && context->GetViewPort()) gd.deviceScale = context->GetViewPort()->GetDeviceScale();
    if (context) gd.hasUpdateBox = context->GetUpdateBox(gd.updateBox);
    return gd;
}
