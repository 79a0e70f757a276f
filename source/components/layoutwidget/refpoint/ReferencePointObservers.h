#pragma once
// The observers that keep a layout view's reference point in step:
// - LayoutReferencePointObserver redraws the symbol where it was and where
//   it is after the move command moved it;
// - ReferencePointSelectionObserver (one per session) brings the front
//   view's point to a new selection;
// - ReferencePointSpreadObserver follows the geometry of the selected items:
//   a handle position moves with them; a custom point moves with items that
//   move (it keeps its offset from their centre) and keeps its place when
//   they change their size (its offset from their centre follows them);
// - ReferencePointToolObserver shows the symbol while the rotate, scale or
//   shear tool is active and hides it for every other tool.
#include "sel/active_selection_observer.h"
#include "subj/observer.h"

class LayoutReferencePointObserver : public CObserver {
public:
    explicit LayoutReferencePointObserver(IZQUnknown* boss);
    ~LayoutReferencePointObserver() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
};

class ReferencePointSelectionObserver : public ActiveSelectionObserver {
public:
    explicit ReferencePointSelectionObserver(IZQUnknown* boss);
    ~ReferencePointSelectionObserver() override;

protected:
    void HandleSelectionChanged(ISelectionManager* manager) override;
};

class ReferencePointSpreadObserver : public CObserver {
public:
    explicit ReferencePointSpreadObserver(IZQUnknown* boss);
    ~ReferencePointSpreadObserver() override;
    void LazyUpdate(ISubject* subject, const ZQIID& protocol, const LazyNotificationData* data) override;
};

class ReferencePointToolObserver : public CObserver {
public:
    explicit ReferencePointToolObserver(IZQUnknown* boss);
    ~ReferencePointToolObserver() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

private:
    bool fAttached = false;
};
