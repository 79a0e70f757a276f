#pragma once
// The layout selection suite on the abstract selection: the one place where
// page items enter and leave the layout selection. Every change runs in an
// undo-with-previous, redo-with-next sequence (so selecting joins the
// neighbouring undo step) and is reported twice: as the layout concrete
// selection's pending change and as a highlight message.
#include "runtime/alloc.h"
#include "sel/selection_suites.h"

class IConcreteSelection;

class LayoutSelectionSuite : public CZQUnknown<ILayoutSelectionSuite>, public qvh::HostAllocated {
public:
    explicit LayoutSelectionSuite(IZQUnknown* boss);

    void SelectPageItems(const UIDList& items, int32_t action, int32_t scrollChoice) override;
    void SelectTargetItems(IZQUnknown* targetBoss, int32_t action, int32_t scrollChoice) override;
    void SelectItemsInRect(IControlView* view, const ZQRect& rect, int32_t action, uint32_t iterateFlags,
                           bool16 toggle, int32_t scrollChoice) override;
    void SelectAll(IHierarchy* spread, int32_t ignored, int32_t scrollChoice) override;
    void SetKeyObject(const UIDRef& item) override;
    void DeselectPageItems(const UIDList& items) override;
    void DeselectItemsWithoutInterface(const ZQIID& iid) override;
    void DeselectAllExcept(const UID& item) override;
    void DeselectAll() override;
    bool16 IsSelectionEmpty() const override;
    bool16 IsItemSelected(const UID& item) const override;
    void SelectItems(const UIDList& items, int32_t action, int32_t scrollChoice, bool16 resetPathPoints) override;

private:
    bool16 PathMode() const;
    void Highlight(IConcreteSelection* csb, const UIDList& deselected, const UIDList& selected, int32_t scrollChoice);
    void ClearPathPoints();
    // The marquee's direct selection: the points and segments of the hit
    // items inside the rectangle (LayoutSelectionSuiteMarquee.cpp).
    void SelectPointsInRect(const ZQRect& rect, int32_t action, bool16 toggle, UIDList& hits);
};
