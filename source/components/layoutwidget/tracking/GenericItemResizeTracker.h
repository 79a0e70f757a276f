#pragma once
// Resizes page items by their selection handles. The selection is the same
// after the drag as before it (taken at the press, put back at the
// release), and the dragged item's handles are erased while the outline
// shows where it goes.
#include <memory>

#include "doc/uid.h"
#include "tracking/CRectResizeTracker.h"

class SelectionSnapshotData;

class GenericItemResizeTracker : public CRectResizeTracker {
public:
    explicit GenericItemResizeTracker(IZQUnknown* boss);
    ~GenericItemResizeTracker() override;
    bool16 BeginTracking(IEvent* event) override;
    bool16 EndTracking(IEvent* event) override;

private:
    std::unique_ptr<SelectionSnapshotData> fSelectionSnapshot;
    UIDRef fFirstItem;
};
