#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The view under a screen point (on the utilities boss): which layout view
// of which window a global point of an event falls in, and where in that
// view's pasteboard it lies.
//
//   Utils<IViewAtPointUtils> views;
//   ZQPoint where;
//   InterfacePtr<IControlView> view(views ? views->QueryViewAtGlobalPoint(global, nullptr, &where) : nullptr);
//
// Host choices:
// - The windows are looked at in the application's z-order, front first;
//   only shown windows count. Within a window, its layout views (those its
//   presentation lists) in the order they were registered; a view counts
//   when it is shown and its frame (window pixels) holds the point as that
//   view maps screen points into its window.
// - The first view that holds the point is the answer, so a window in front
//   hides the views of the windows behind it wherever it covers them.
// Main thread only.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/windows.h"

class IControlView;
class IDataBase;

// Host-chosen.
constexpr ZQIID IID_IVIEWATPOINTUTILS{212100};
constexpr ImplementationID kViewAtPointUtilsImpl{212101};

class IViewAtPointUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IVIEWATPOINTUTILS;
    // The layout view under `global`, a reference added; with
    // `database`, only views of that document are looked at. `pasteboard`
    // (may be nil) gets the point in the view's content coordinates. Nil,
    // `pasteboard` untouched, when no view holds the point.
    virtual IControlView* QueryViewAtGlobalPoint(const POINT& global, IDataBase* database, ZQPoint* pasteboard) = 0;
};
QVHOST_PUBLIC_END
