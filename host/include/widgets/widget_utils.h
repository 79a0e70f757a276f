#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's widget utility (1664 on the utilities boss): finding a widget
// below a panel by its widget ID.
#include "om/unknown.h"
#include "widgets/widget_ids.h"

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
};

// Host-chosen number of the widget area.
constexpr ImplementationID kWidgetUtilsImpl{0xF03E01};
QVHOST_PUBLIC_END
