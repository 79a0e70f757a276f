#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's split panel: one or two panes side by side. Its boss
// (kHostSplitPanelBoss, widgets/hosted_widget.h) carries the panel's control
// view and children, a subject, the split state and the pane
// container. The panes are its first two children.
#include "om/unknown.h"
#include "runtime/geometry.h"

class IPanelControlData;

constexpr ZQIID IID_ISPLITSTATE{1695};
constexpr ZQIID IID_IPANECONTAINER{1696};
// Sent on the split panel's subject, protocol IID_ISPLITSTATE, when the
// state changes.
constexpr ClassID kSplitStateChangedMsg{1954};

class ISplitState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPLITSTATE;
    enum : int32 { kPaneState = 1 };
    // With kind kPaneState, `value` 1 splits (two panes), 0 joins (one);
    // other kinds are ignored. The panes change with the container's
    // UpdatePanes.
    virtual void SetState(int32 kind, int32 value) = 0;
    // The index (among the container's panes) of the pane that holds
    // the window's status widgets: the first.
    virtual int32 GetPaneIndex() const = 0;
    // Whether one pane shows (the panel is not split).
    virtual bool16 IsSingle() const = 0;
};

class IPaneContainer : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPANECONTAINER;
    // The panel data that holds the panes, with a reference.
    virtual IPanelControlData* QueryPanelData() = 0;
    // Makes the panes follow the split state: with `layout` the frames
    // (one pane: the first fills the panel; two: halves side by side) and
    // the second pane shown or hidden; with `invalidate` the panel is
    // painted again.
    virtual void UpdatePanes(bool16 layout, bool16 invalidate) = 0;
};
QVHOST_PUBLIC_END
