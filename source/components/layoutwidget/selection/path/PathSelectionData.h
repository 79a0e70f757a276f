/*
 * Declares the stored form of the item and selector pair, which readers see in place and not as a
 * copy.
 */
#pragma once
#include "runtime/alloc.h"
#include "selection/path/IPathSelectionData.h"

class PathSelectionData : public CZQUnknown<IPathSelectionData>, public qvh::HostAllocated {
public:
    explicit PathSelectionData(IZQUnknown* boss);
    void Set(const UIDRef& item, const PointSelector& selector) override;
    void Reset() override;
    // Points at the field itself, so it isn't null even after Reset, and a later Set changes what
    // the holder reads.
    const UIDRef* GetItem() const override { return &fItem; }
    const PointSelector* GetPointSelector() const override { return &fSelector; }

private:
    UIDRef fItem;
    PointSelector fSelector;  // path -1, point -1, an anchor
};
