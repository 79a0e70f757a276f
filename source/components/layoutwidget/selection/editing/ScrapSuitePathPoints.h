#pragma once
// Clearing and copying the selected parts of paths, for the layout scrap
// suite while path points are selected: each runs in one named sequence
// ("Clear", "Copy"), and the first command that fails stops the work.
#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"

class IClipboardController;
class IDataExchangeHandler;
class IPathSelectionSuite;

namespace scrappoints {

// Deletes the selected points and segments of the items of `pathSuite`'s
// selection, path by path (opening closed paths, splitting open ones into
// two paths or two items), and the items whose every point is selected.
// `csb` is the layout concrete selection.
ErrorCode ClearSelectedPoints(IZQUnknown* csb, IPathSelectionSuite* pathSuite);

// Puts into the scrap, under `parent`, a copy of each partly selected item
// reduced to its selected paths and runs of selected segments, and copies
// of the items selected whole.
ErrorCode CopySelectedPoints(IZQUnknown* csb, IPathSelectionSuite* pathSuite, IClipboardController* controller,
                             IDataExchangeHandler* handler, const UIDRef& parent);

} // namespace scrappoints
