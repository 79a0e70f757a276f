#pragma once
// The hit rectangle of one hit-test walk, on the handler's boss.
#include "gfx/hit_test.h"
#include "runtime/alloc.h"

class BaseSelectionHandlerDataImpl : public CZQUnknown<IBaseSelectionHandlerData>, public qvh::HostAllocated {
public:
    explicit BaseSelectionHandlerDataImpl(IZQUnknown* boss) : CZQUnknown(boss) {}
    void SetHitRect(const ZQRect& rect) override { fHitRect = rect; }
    const ZQRect& GetHitRect() const override { return fHitRect; }

private:
    ZQRect fHitRect;
};
