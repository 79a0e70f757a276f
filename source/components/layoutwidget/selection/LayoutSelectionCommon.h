#pragma once
// What the suites of the layout selection share: finding the layout concrete
// selection of an abstract selection, the list operations, the two reports
// of a change (the pending change's broadcast and the highlight message) and
// the walks over the selection filters.
#include "doc/uid.h"
#include "om/unknown.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"

class IPathSelectionSuite;

namespace layoutselection {

// The layout CSB of the abstract selection `asb` (any interface of its boss).
InterfacePtr<IConcreteSelection> QueryLayoutCSB(IZQUnknown* asb);
InterfacePtr<ILayoutTarget> QueryTarget(IZQUnknown* csb);
// The path suite of the abstract selection `asb`, nil allowed.
InterfacePtr<IPathSelectionSuite> QueryPathSuite(IZQUnknown* asb);

// Removes the items common to both lists from both.
void Disjoin(UIDList& a, UIDList& b);
// The items of `a` that are not in `b`, in `a`'s order.
UIDList Difference(const UIDList& a, const UIDList& b);
// `a` followed by the items of `b` not in it.
UIDList Union(const UIDList& a, const UIDList& b);
// Sorted by UID without repeats (the join of a list with itself).
void SortUnique(UIDList& list);

// The highlight message on the CSB's subject: (deselected, selected) with the
// path mode and the scroll choice.
void SendHighlight(IConcreteSelection* csb, const UIDList& deselected, const UIDList& selected, bool16 pathMode,
                   int32_t scrollChoice);
// The change broadcast after the item list changed: the target closes its
// change, the text cache follows, the pending change goes to the broadcaster.
void BroadcastChange(IConcreteSelection* csb);
// Adds `key` (with empty suite data) to the CSB's pending change unless
// present, and hands the pending change to the broadcaster.
void MarkPending(IConcreteSelection* csb, const ZQIID& key);

void RunSelectFilters(UIDList& items, int32_t& action, UIDList& current, IConcreteSelection* csb);
void RunDeselectFilters(UIDList& items, UIDList& current, IConcreteSelection* csb);

} // namespace layoutselection
