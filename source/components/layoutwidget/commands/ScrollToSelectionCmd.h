#pragma once
// Scrolls a layout view (the control data named by data IID_ILAYOUTCMDDATA) to its
// selection when the selection is out of sight. A selection that shows even
// in part leaves the view where it is.
#include "cmd/command.h"
#include "runtime/geometry.h"

class IPanorama;

class ScrollToSelectionCmd : public Command {
public:
    explicit ScrollToSelectionCmd(IZQUnknown* boss);
    ~ScrollToSelectionCmd() override;

    // The database of the document the layout data names.
    IDataBase* GetTargetDataBase() const override;

    // Centres the panorama on `selection` when it does not intersect
    // `visible`; answers whether it scrolled.
    static bool ScrollIfOutOfSight(IPanorama* panorama, const ZQRect& visible, const ZQRect& selection);

protected:
    void Do() override;
};
