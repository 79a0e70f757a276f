#pragma once
// The concrete selection of pages and spreads of a layout view
// (kConcreteSpreadSelectionBoss). The host keeps the selected pages and the
// key object in the page target (IID_ISPREADLAYOUTTARGET); this class starts
// and stops the boss's parts and answers the abstract selection's select-all
// and deselect-all through the page selection suite, the only code that
// changes what the target holds.
#include "sel/concrete_selection.h"

class ConcreteSpreadSelection : public CConcreteSelection {
public:
    explicit ConcreteSpreadSelection(IZQUnknown* boss);
    ~ConcreteSpreadSelection() override;

    void Init(ISelectionManager* manager, const UIDRef& owner) override;
    void Shutdown() override;
    void DeselectAll() override;
    // The pages of the spread the context's view shows (every page of the
    // document when the view shows none) replace the selection.
    void SelectAll(IActiveContext* context) override;
    bool16 HasSelection() const override;
    // The owner abstract selection's interface `iid`; only the page
    // selection suite is expected to be asked for (others are reported).
    IZQUnknown* QueryOwnerInterface(const ZQIID& iid) override;
    // The pending change goes to the broadcaster (as the page selection's change).
    void BroadcastPendingChange() override;

protected:
    void Activate() override;
    void Deactivate() override;
};
