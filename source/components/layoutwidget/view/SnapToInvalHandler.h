#pragma once
// The cursor snap-to a layout view caches in its control data stops matching
// the document when a step taken while it was in use is undone or redone. The
// snap-to handler records such steps (its recording is started through the
// view boss's ISnapToInvalHandlerHelper) and their cookies drop the cache
// after the undo or redo.
#include "view/ISnapToInvalHandlerHelper.h"
#include "view/LayoutStateInvalHandler.h"
#include "public/ids/LayoutUIInvalHandlerIDs.h"

class SnapToInvalHandler : public LayoutViewInvalHandlerBase {
public:
    using LayoutViewInvalHandlerBase::LayoutViewInvalHandlerBase;

    IInvalCookie* EndCollectingInvals() override;
    InvalHandlerID GetInvalHandlerID() const override { return kSnapToInvalHandlerID; }
    void BeforeChange() override {}
    void AfterChange() override {}
};

class SnapToCacheInvalCookie : public IInvalCookie, public qvh::HostAllocated {
public:
    // Adds a reference to `link`.
    explicit SnapToCacheInvalCookie(LayoutViewLink* link);
    ~SnapToCacheInvalCookie() override;
    SnapToCacheInvalCookie(const SnapToCacheInvalCookie&) = delete;
    SnapToCacheInvalCookie& operator=(const SnapToCacheInvalCookie&) = delete;

    void Merge(IInvalCookie* /*later*/) override {}
    void BeforeUndo() override {}
    void AfterUndo() override { DropCursorSnapTo(); }
    void BeforeRedo() override {}
    void AfterRedo() override { DropCursorSnapTo(); }

private:
    void DropCursorSnapTo();

    LayoutViewLink* fLink;
};

// On the layout widget's boss (kSnapToInvalHandlerHelperImpl).
class SnapToInvalHandlerHelper : public CZQUnknown<ISnapToInvalHandlerHelper>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    // The snap-to handler attached to the database of the view's document
    // starts recording for the current step; nothing without one.
    void StartRecordingSnapToInvals() override;
};
