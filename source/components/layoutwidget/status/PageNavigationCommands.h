#pragma once
// The commands that move a window's view to a page or a spread, as the page
// navigation widget, its page box and the Go to Page dialog process them.
#include "doc/uid.h"

class IControlView;
class IDocument;
class ILayoutControlData;

namespace page_navigation {

// The set-page command for `page` of `document` in the view of
// `controlData`, with the Command key's state; processed.
void GoToPage(IDocument* document, ILayoutControlData* controlData, UID page, bool commandKey);
// The set-spread command for `spread` (a spread or a master spread), then
// the centring of the view's visible spread; processed.
void GoToSpread(IDocument* document, ILayoutControlData* controlData, UID spread);

} // namespace page_navigation
