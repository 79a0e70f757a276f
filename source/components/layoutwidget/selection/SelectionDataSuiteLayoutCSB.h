#pragma once
// The geometry and extent of the layout selection: the bounds of the
// selected items' handles as a rectangle (pasteboard or view) or as a region
// of the view, its centre, and what is selected.
#include "runtime/alloc.h"
#include "sel/selection_suites.h"

class IBoundsUtils;

class SelectionDataSuiteLayoutCSB : public CZQUnknown<ISelectionDataSuite>, public qvh::HostAllocated {
public:
    explicit SelectionDataSuiteLayoutCSB(IZQUnknown* boss);
    ZQRect GetSelectionBounds(IControlView* view) override;
    ZQRect GetSelectionViewBounds(IControlView* view) override;
    HRGN GetSelectionViewRegion(IControlView* view) override;
    ZQPoint GetSelectionCenter(IControlView* view) override;
    ZQPoint GetSelectionViewCenter(IControlView* view) override;
    bool16 IsItemSelected(IZQUnknown* item) override;
    bool16 HasSelection() override;
    int32_t GetSelectionCount() override;
    void GetSelectedItems(UIDList& items) override;
    ZQRect GetHandleBounds(IControlView* view, const ZQMatrix& matrix) override;

    // Handle bounds beyond the 16-bit range of view coordinates are clipped to it.
    static constexpr ZQRect k16BitRange{-32768, -32768, 32767, 32767};

private:
    UIDList Items(int32_t option) const;
    static ZQRect ItemBounds(IBoundsUtils* bounds, const UIDRef& item, const ZQMatrix& matrix);
};
