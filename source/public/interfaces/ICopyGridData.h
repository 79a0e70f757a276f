#pragma once
// The copy grid of a duplicating drag, on the drag's tracker boss: while it
// is on, the drag makes rows x columns copies, one cell rectangle apart by
// the steps (a single row or column runs diagonally by both steps).
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ICOPYGRIDDATA{118824};

class ICopyGridData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOPYGRIDDATA;
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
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
