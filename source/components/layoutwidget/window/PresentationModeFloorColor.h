#pragma once
// The floor colour code of presentation mode, on the session workspace.
#include "window/IPresentationModeFloorColor.h"
#include "runtime/alloc.h"

class PresentationModeFloorColor : public CZQUnknown<IPresentationModeFloorColor>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    uint32 GetFloorColor() const override { return fColor; }
    void SetFloorColor(uint32 color) override;

private:
    uint32 fColor = kDefaultPresentationModeFloorColor;
};
