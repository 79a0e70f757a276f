#pragma once
// A layout view keeps up with the master items its document pages show:
// the observer on the view's boss, attached to the view's document by the
// layout action below when the view attaches to it, redraws the view when a
// master item the view shows only through its pages changes.
//
// - Changes of a master page's applied master, of overrides or of
//   master-to-page placements (done commands): the whole view, and the
//   document's cached item data.
// - A master item's path, transform, shape or graphics changed while the
//   view shows a document spread: the whole view (where the item was and is
//   on each page), and the cached item data.
// - Its frame, adornments or other attributes changed: only where it shows
//   on the pages of the spreads in view (each page's placement of the master,
//   clipped to the page, leaving out the pages that override it).
// - A view showing the master spread itself leaves its own observers to it.
#include <string>

#include "public/interfaces/ILayoutAction.h"
#include "runtime/alloc.h"
#include "session/service_registry.h"
#include "subj/observer.h"

class IControlView;

class LayoutMasterPageObserver : public CObserver {
public:
    explicit LayoutMasterPageObserver(IZQUnknown* boss);
    void Update(const ClassID& change, ISubject* subject, const ZQIID& protocol, void* changedBy) override;

private:
    void InvalidateWholeView();
    void InvalidateDocumentItemCaches();
    // Where the master item `item` shows on the pages of the spreads in view.
    void InvalidateMasterItemOccurrences(const UIDRef& item);
};

// Attaches the observer above to the view's document, once per document.
class MasterPageLayoutAction : public CZQUnknown<ILayoutAction>, public qvh::HostAllocated {
public:
    explicit MasterPageLayoutAction(IZQUnknown* boss) : CZQUnknown(boss) {}
    void AttachToItem(ILayoutControlData*, const UIDRef&) override {}
    void DetachFromItem(ILayoutControlData*, const UIDRef&) override {}
    void Attach(ILayoutControlData* controlData, const UIDRef& document) override;
    void Detach(ILayoutControlData* controlData, const UIDRef& document) override;
};

// The provider of the layout action service whose boss carries the action.
class MasterPageLayoutActionService : public CServiceProvider {
public:
    explicit MasterPageLayoutActionService(IZQUnknown* boss) : CServiceProvider(boss) {}
    void GetName(std::string* name) override;
    ServiceID GetServiceID() override;
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};
