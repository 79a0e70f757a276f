#pragma once
// The copy grid of a duplicating drag, on the drag's tracker boss or the
// layout view's (whose sprite shows it): while it
// is on, the drag makes rows x columns copies, one cell rectangle apart by
// the steps (a single row or column runs diagonally by both steps).
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ICOPYGRIDDATA{118824};

class ICopyGridData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOPYGRIDDATA;
    // What a drag that lays out a grid of copies tells the sprite (a grid
    // that only answers may ignore them).
    virtual void SetGridOn(bool16 /*on*/) {}
    virtual void SetRows(int32 /*rows*/) {}
    virtual void SetColumns(int32 /*columns*/) {}
    // The gaps around the cells (the drag leaves them 0).
    virtual void SetGaps(ZQReal /*left*/, ZQReal /*top*/, ZQReal /*right*/, ZQReal /*bottom*/) {}
    virtual void SetHorizontalStep(ZQReal /*step*/) {}
    virtual void SetVerticalStep(ZQReal /*step*/) {}
    virtual void SetCellRect(const ZQRect& /*cell*/) {}  // (pasteboard)
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual bool16 IsGridOn() const = 0;
    virtual int32 GetRows() const = 0;
    virtual int32 GetColumns() const = 0;
    virtual void Reserved22() {}
    virtual void GetHorizontalStep(ZQReal& step) const = 0;
    virtual void GetVerticalStep(ZQReal& step) const = 0;
    virtual ZQRect GetCellRect() const = 0;                  // (pasteboard)
};
