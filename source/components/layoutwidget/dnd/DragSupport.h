#pragma once
// What the layout's drag source and drop target share: the view's layout
// selection, bounds of items and spreads, the locale rule, layer facts.
#include <string>
#include <vector>

#include "doc/uid.h"
#include "runtime/geometry.h"
#include "sel/selection_suites.h"

class IControlView;
class IDataBase;

namespace dnd {

// The layout selection suite of the view's selection manager (a reference
// added), nil without one.
ILayoutSelectionSuite* QueryViewSelectionSuite(IControlView* view);
// The items the view's layout selection holds, in selection order.
UIDList ViewSelectedItems(IControlView* view);
// The union of the items' stroke bounds on the pasteboard (empty for none).
ZQRect ItemsBounds(const UIDList& items);
// The union of their path bounds (without the stroke): what snaps.
ZQRect ItemsPathBounds(const UIDList& items);
// The spread's bounds on the pasteboard, inset by the drag's margin: the
// area dragged items may not leave entirely.
ZQRect SpreadArea(const UIDRef& spread);
// Whether the UI locale is a regular one (its high byte neither 0xFF nor
// 0x02); copies by drag are made only in one.
bool IsRegularLocale();
// Whether the item, or the document layer it lies on, is locked.
bool IsItemLocked(const UIDRef& item);
// The names of the document's layers in order, and each item's index among
// them (-1: on none).
void LayerFacts(const UIDList& items, std::vector<std::string>& names, std::vector<int32>& indexes, bool16& flag);
// Whether two points differ by the real tolerance on either axis.
bool Differ(const ZQPoint& a, const ZQPoint& b);

// The margin by which the spread's area is inset.
constexpr ZQReal kSpreadAreaInset = 6.0;

} // namespace dnd
