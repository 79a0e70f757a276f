#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The layout window state (IID_ILAYOUTWINDOWSTATE on the session workspace and on every
// document workspace): the view state a new layout window of the document
// starts from. The window that opens stores its starting scales, scroll
// point and fit mode here; the window's panorama reads them back when it
// first shows the document.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ILAYOUTWINDOWSTATE{118868};
constexpr ImplementationID kLayoutWindowStateImpl{0xF03708};

class ILayoutWindowState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTWINDOWSTATE;
    // The scroll point that means "not set": the panorama picks its own start.
    static constexpr ZQReal kUnsetScrollCoordinate = -1000000.0;

    // 1.0, 1.0, (-1e6, -1e6) and fit mode 1 until set.
    virtual ZQReal GetXScale() const = 0;
    virtual void SetXScale(ZQReal scale) = 0;
    virtual ZQReal GetYScale() const = 0;
    virtual void SetYScale(ZQReal scale) = 0;
    virtual ZQPoint GetScrollPoint() const = 0;
    virtual void SetScrollPoint(const ZQPoint& point) = 0;
    virtual uint32 GetFitMode() const = 0;
    virtual void SetFitMode(uint32 fitMode) = 0;
};
QVHOST_PUBLIC_END
