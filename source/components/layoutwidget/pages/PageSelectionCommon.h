#pragma once
// What the parts of the page selection share: the pages' concrete selection
// of an abstract selection and its page target, the two reports of a change
// (the pending change and the highlight message), and the pages of spreads.
#include "doc/uid.h"
#include "om/unknown.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/spread_selection.h"

namespace pageselection {

// The message the pages' concrete selection announces its changes with.
constexpr ClassID kSpreadSelectionChangedMessage{118871};
// The suite entry a change of the key object marks in the pending change.
constexpr ZQIID kKeyObjectSuiteKey{118866};

// The pages' CSB of the abstract selection `asb` (any interface of its boss).
InterfacePtr<IConcreteSelection> QuerySpreadCSB(IZQUnknown* asb);
// The page target of a CSB (or of any boss that carries one).
InterfacePtr<ILayoutTarget> QueryPageTarget(IZQUnknown* boss);
// The page selection suite of the abstract selection that owns `csb`.
InterfacePtr<ISpreadSelectionSuite> QueryOwnerSuite(IConcreteSelection* csb);

// The target closes its change; the pending change goes to the broadcaster
// under kSpreadSelectionChangedMessage.
void AnnounceChange(IConcreteSelection* csb);
// The highlight message of a change on the CSB's subject.
void BroadcastHighlight(IConcreteSelection* csb, const UIDList& oldList, const UIDList& newList, int32_t scroll,
                        SpreadSelectionHighlightMessage::SpreadSelectionMessageType type);

// The pages of the spreads among `spreads` (each spread's pages in order),
// in the list's database.
UIDList PagesOfSpreads(const UIDList& spreads);
// Whether `uid` names a page (of a document spread or a master spread).
bool IsPage(IDataBase* db, UID uid);

} // namespace pageselection
