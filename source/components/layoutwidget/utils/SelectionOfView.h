#pragma once
// The selection a layout view shows, the selection of the user's active
// context, and a suite of either: what many parts of the plug-in ask before
// they act on what is selected. Every answer carries its own reference; each
// is nil when a link is missing (no selection utility, no view selection, no
// such suite). Main thread only.
#include "om/session.h"
#include "om/unknown.h"
#include "om/utils.h"
#include "sel/context_selection.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "session/active_context.h"

namespace layoutselection {

// The selection manager of `view` (any interface of the view's boss).
inline InterfacePtr<ISelectionManager> OfView(IZQUnknown* view) {
    Utils<ISelectionUtils> selectionUtils;
    return InterfacePtr<ISelectionManager>(selectionUtils && view ? selectionUtils->QueryViewSelectionManager(view)
                                                                  : nullptr);
}

// The selection the session's active context names (the front view's).
inline InterfacePtr<ISelectionManager> Active() {
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    InterfacePtr<IZQUnknown> selection(context ? context->QueryContextInterface(IID_ICONTEXTSELECTION) : nullptr);
    return InterfacePtr<ISelectionManager>(selection.get(), IID_ISELECTIONMANAGER);
}

// The suite `iid` of `manager` as the manager finds it: the abstract
// selection's own, else that of a concrete selection taking part.
template <typename S>
InterfacePtr<S> QuerySuite(ISelectionManager* manager, ZQIID iid = S::kDefaultIID) {
    return InterfacePtr<S>(manager ? static_cast<S*>(manager->QuerySuite(iid)) : nullptr);
}

// The suite `iid` of the selection `view` shows.
template <typename S>
InterfacePtr<S> QuerySuiteOfView(IZQUnknown* view, ZQIID iid = S::kDefaultIID) {
    InterfacePtr<ISelectionManager> manager = OfView(view);
    return QuerySuite<S>(manager.get(), iid);
}

} // namespace layoutselection
