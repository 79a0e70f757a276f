#pragma once
// ILayoutDrawThreadUtils on the host's utilities boss. Holds nothing but its
// boss.
#include "render/bands/ILayoutDrawThreadUtils.h"
#include "runtime/alloc.h"

class LayoutDrawThreadUtils : public CZQUnknown<ILayoutDrawThreadUtils>, public qvh::HostAllocated {
public:
    explicit LayoutDrawThreadUtils(IZQUnknown* boss);
    ~LayoutDrawThreadUtils() override;
    LayoutDrawThreadUtils(const LayoutDrawThreadUtils&) = delete;
    LayoutDrawThreadUtils& operator=(const LayoutDrawThreadUtils&) = delete;

    void DrawSpreadInBands(GraphicsData* data, const UIDRef& spread, TYVObjectPtr graphic,
                           const HRGN& dirtyRegion) override;
};

class LayoutDrawThreadsMgr;

// What DrawSpreadInBands does, on the given draw-thread manager.
void DrawSpreadInBands(GraphicsData* data, const UIDRef& spread, TYVObjectPtr graphic, const HRGN& dirtyRegion,
                       LayoutDrawThreadsMgr& manager);
