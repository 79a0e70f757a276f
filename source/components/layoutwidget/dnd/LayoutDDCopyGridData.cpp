// The copy grid a drag over the layout view lays out, kept on the view's
// boss for the view's sprite to draw (public/interfaces/ICopyGridData.h).
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ICopyGridData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

// A plain store: the setters overwrite their fields, and nothing is checked, worked out or redrawn
// here. Whoever changes the grid must refresh the sprite itself and keep rows, columns and steps
// in agreement.
class LayoutDDCopyGridData : public CZQUnknown<ICopyGridData> {
public:
    using CZQUnknown::CZQUnknown;
    void SetGridOn(bool16 on) override { fOn = on != 0; }
    void SetRows(int32 rows) override { fRows = rows; }
    void SetColumns(int32 columns) override { fColumns = columns; }
    // The gaps are dropped and no getter gives them back; the distance between cells comes from
    // the two steps alone.
    void SetGaps(ZQReal, ZQReal, ZQReal, ZQReal) override {}
    void SetHorizontalStep(ZQReal step) override { fStepX = step; }
    void SetVerticalStep(ZQReal step) override { fStepY = step; }
    void SetCellRect(const ZQRect& cell) override { fCell = cell; }
    bool16 IsGridOn() const override { return fOn ? 1 : 0; }
    int32 GetRows() const override { return fRows; }
    int32 GetColumns() const override { return fColumns; }
    void GetHorizontalStep(ZQReal& step) const override { step = fStepX; }
    void GetVerticalStep(ZQReal& step) const override { step = fStepY; }
    ZQRect GetCellRect() const override { return fCell; }

private:
    // Until something sets it, the grid is off and holds a single cell.
    bool fOn = false;
    int32 fRows = 1, fColumns = 1;
    ZQReal fStepX = 0, fStepY = 0;
    ZQRect fCell{0, 0, 0, 0};
};

QV_REGISTER_IMPLEMENTATION(LayoutDDCopyGridData, kLayoutDDCopyGridDataImpl)
