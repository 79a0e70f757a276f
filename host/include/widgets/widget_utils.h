#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's widget utility (IID_IWIDGETUTILS on the utilities boss): finding a widget
// below a panel by its widget ID, and putting an offscreen's pixels on the
// window that shows a view.
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"
#include "widgets/widget_ids.h"
#include "win/windows.h"

class IControlView;
class QLPlatformBitmap;

constexpr ZQIID IID_IWIDGETUTILS{1664};

class IWidgetUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IWIDGETUTILS;

    // The interface `id` of the widget `widgetID` found at any depth below
    // `parent` (any interface of a panel's or window's boss; its
    // IPanelControlData is searched), with a reference added. Nil when
    // `parent` holds no such widget or the widget lacks `id`; the parent
    // itself is not a candidate.
    virtual IZQUnknown* QueryRelatedWidget(IZQUnknown* parent, const WidgetID& widgetID, const ZQIID& id) = 0;

    // Copies `area` (window coordinates, as the view's bounds are) of
    // `bitmap` onto the window that shows `view`, at once and without a
    // paint, as a blit onto the screen: `matrix` maps the bitmap's units to
    // the window's. Only the part of the area inside the view's bounds
    // changes. Nothing happens for a view no window shows, an unusable
    // bitmap or an area outside the view; `flags` is kept for the callers
    // and changes nothing.
    virtual void CopyOffscreenToWindow(IControlView* view, const RECT& area, QLPlatformBitmap* bitmap,
                                       const ZQMatrix& matrix, int32 flags) = 0;
    // The text of a length for a live edit's read-out (`horizontal`: the
    // value runs across the screen; kept for the callers), in points
    // (tracking/live_edit_feedback.h).
    virtual void FormatMeasurement(ZQReal value, bool16 horizontal, ZQString* text);
};

// Host-chosen number of the widget area.
constexpr ImplementationID kWidgetUtilsImpl{0xF03E01};
QVHOST_PUBLIC_END
