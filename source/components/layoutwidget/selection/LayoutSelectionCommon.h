#pragma once
// What the suites of the layout selection share: finding the layout concrete
// selection of an abstract selection, the list operations, the two reports
// of a change (the pending change's broadcast and the highlight message) and
// the walks over the selection filters.
#include <vector>

#include "doc/uid.h"
#include "om/unknown.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"

class ICommandSequence;
class IControlView;
class IPathSelectionSuite;

namespace layoutselection {

// The layout CSB of the abstract selection `asb` (any interface of its boss).
InterfacePtr<IConcreteSelection> QueryLayoutCSB(IZQUnknown* asb);
InterfacePtr<ILayoutTarget> QueryTarget(IZQUnknown* csb);
// The path suite of the abstract selection `asb`, nil allowed.
InterfacePtr<IPathSelectionSuite> QueryPathSuite(IZQUnknown* asb);

// The undo-with-previous, redo-with-next sequence every change of the
// selection runs in; nil without the CSB's database.
ICommandSequence* OpenSelectionSequence(IConcreteSelection* csb);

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

// The descendants of `item` that carry `iid`, each after its own descendants,
// the item itself last when it carries it (its hierarchy's descendant list).
std::vector<UID> Descendants(const UIDRef& item, const ZQIID& iid);
// The ancestors of `item` below its spread layer that carry `iid`, nearest first.
std::vector<UID> Ancestors(const UIDRef& item, const ZQIID& iid);

// Makes `spread` the view's current spread (the set-spread command) when it
// is not; nothing without a document or a spread.
void MakeSpreadCurrent(IControlView* view, UID spread);

void RunSelectFilters(UIDList& items, int32_t& action, UIDList& current, IConcreteSelection* csb);
void RunDeselectFilters(UIDList& items, UIDList& current, IConcreteSelection* csb);

} // namespace layoutselection
