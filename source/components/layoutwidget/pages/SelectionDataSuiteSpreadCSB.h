#pragma once
// How much of the view the page selection's feedback takes: the bounds of
// the selected pages' handles as a rectangle (pasteboard or view) or as a
// region of the view, its centre, and what is selected. Every rectangle is
// kept within the 16-bit range of view coordinates.
#include "runtime/alloc.h"
#include "sel/selection_suites.h"

class SelectionDataSuiteSpreadCSB : public CZQUnknown<ISelectionDataSuite>, public qvh::HostAllocated {
public:
    explicit SelectionDataSuiteSpreadCSB(IZQUnknown* boss);
    ZQRect GetSelectionBounds(IControlView* view) override;
    ZQRect GetSelectionViewBounds(IControlView* view) override;
    HRGN GetSelectionViewRegion(IControlView* view) override;
    ZQPoint GetSelectionCenter(IControlView* view) override;
    ZQPoint GetSelectionViewCenter(IControlView* view) override;
    bool16 IsItemSelected(IZQUnknown* item) override;
    bool16 HasSelection() override;
    int32_t GetSelectionCount() override;
    void GetSelectedItems(UIDList& items) override;
    // The union of the pages' painted handle bounds under `matrix` (from
    // pasteboard), each clipped to the 16-bit range.
    ZQRect GetHandleBounds(IControlView* view, const ZQMatrix& matrix) override;

    static constexpr ZQRect k16BitRange{-32768, -32768, 32767, 32767};
    // `r` within the 16-bit range; empty when it lies wholly outside.
    static ZQRect Clip16(const ZQRect& r);
    // What one page's feedback covers under `matrix`: its handle shape's
    // painted bounds, else its bounds.
    static ZQRect PageBounds(const UIDRef& page, const ZQMatrix& matrix);

private:
    UIDList Pages() const;
};
