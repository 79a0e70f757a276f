/*
 * Answers both clearing and copying of selected path points with failure, and uses none of the
 * arguments.
 */
#include "selection/ScrapSuitePathPoints.h"

#include "runtime/assert.h"

namespace scrappoints {

ErrorCode ClearSelectedPoints(IZQUnknown*, IPathSelectionSuite*) { return kFailure; }

ErrorCode CopySelectedPoints(IZQUnknown*, IPathSelectionSuite*, IClipboardController*, IDataExchangeHandler*,
                             const UIDRef&) {
    return kFailure;
}

} // namespace scrappoints
