#pragma once
// The concrete selection of page items and path points of a layout view
// (kConcreteLayoutSelectionBoss): the host keeps the items and points
// (ILayoutTarget, IPathPointSelection); this class starts and stops the
// boss's parts, and answers the abstract selection's requests through the
// layout selection suite.
#include "sel/concrete_selection.h"

class ConcreteLayoutSelection : public CConcreteSelection {
public:
    explicit ConcreteLayoutSelection(IZQUnknown* boss);
    ~ConcreteLayoutSelection() override;

    void Init(ISelectionManager* manager, const UIDRef& owner) override;
    void Shutdown() override;
    void DeselectAll() override;
    void SelectAll(IActiveContext* context) override;
    bool16 HasSelection() const override;
    IZQUnknown* QueryOwnerInterface(const ZQIID& iid) override;
    void BroadcastPendingChange() override;

protected:
    void Activate() override;
    void Deactivate() override;
};
