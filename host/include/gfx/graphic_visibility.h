#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What a "GraphicVisibility" entry of a recorded graphic's dictionary points
// to: an object of the host that says whether the part of the graphic it is
// attached to shows in a given drawing. Whoever records the entry keeps the
// object alive as long as the graphic may be drawn.
#include "runtime/geometry.h"

struct GraphicsData;

class IGraphicVisibility {
public:
    virtual bool16 IsVisibleFor(GraphicsData* data) const = 0;

protected:
    ~IGraphicVisibility() = default;
};
QVHOST_PUBLIC_END
