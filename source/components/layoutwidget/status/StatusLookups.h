#pragma once
// What the status area's widgets look up about the window they are in and
// the document it shows.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "runtime/geometry.h"

class IControlView;
class IDocument;
class IDataBase;
class ILayoutControlData;
class IPageNavigateWidgetData;
class IZQUnknown;

namespace status_lookups {

// The control data of the layout widget beside `widget` (in the nearest
// enclosing panel that holds one: the pane of the status area), with a
// reference added; nil outside a layout window.
ILayoutControlData* QueryLayoutControlDataOfWidget(IZQUnknown* widget);
// The widget `id` at any depth below the panel of `panel` (borrowed), nil
// when there is none.
IControlView* FindInPanel(IZQUnknown* panel, const WidgetID& id);
// The page navigation widget data of `widget`'s boss or its nearest ancestor
// (a reference added), nil when none.
IPageNavigateWidgetData* QueryWidgetData(IZQUnknown* widget);

// Whether `uid` is a master spread of `database`.
bool IsMasterSpread(IDataBase* database, UID uid);
// Whether the document is bound right to left.
bool IsBoundRightToLeft(IDocument* document);
// Whether navigation steps over the document's page at `index`.
bool IsPageSkipped(IDocument* document, int32 index);
// Whether navigation may show the document's spread at `index`.
bool CanShowSpread(IDocument* document, int32 index);

} // namespace status_lookups
