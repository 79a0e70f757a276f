#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The children of a panel widget (or of a window): widgets in order, each
// held with a reference, found by index or by widget ID at any depth.
//
// A panel makes its own boss the widget parent (IWidgetParent) of every
// widget it holds, so a widget can find its ancestors; the link is uncounted
// and the panel clears it when the widget leaves the panel or the panel goes.
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;

constexpr ZQIID IID_IPANELCONTROLDATA{1543};

class IPanelControlData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPANELCONTROLDATA;
    // Callers pass this to search every level below the panel.
    static constexpr int32 kAnyDepth = 9999;

    // The widget `id` among the children (depth 1), their children (depth 2)
    // and so on down to `depth` levels, searched depth first in child order;
    // the panel itself is not a candidate. Nil when none (or depth < 1).
    // Borrowed: the panel that holds it keeps it.
    virtual IControlView* FindWidget(const WidgetID& id, int32 depth = kAnyDepth) const = 0;
    virtual int32 Length() const = 0;
    // The child at `index` (borrowed), nil out of range.
    virtual IControlView* GetWidget(int32 index) const = 0;
    // The index of `widget` among the children, -1 when it is not one.
    virtual int32 GetIndex(const IControlView* widget) const = 0;
    // The widget ID the child at `index` was added under (0 out of range).
    // The panel keeps the widget ID until views carry their own.
    virtual WidgetID GetWidgetID(int32 index) const = 0;

    // Adds `widget` at `index` (-1 or past the end: last), with a reference,
    // and becomes its widget parent. A widget of another panel leaves that
    // panel first; a widget already here is moved. Nil is reported and ignored.
    virtual void AddWidget(IControlView* widget, const WidgetID& id, int32 index = -1) = 0;
    // Removes the child (nothing when it is not one) and clears its parent.
    virtual void RemoveWidget(IControlView* widget) = 0;
    virtual void RemoveWidget(int32 index) = 0;
};

// The host's panel children and a panel widget boss: the base control view,
// a widget parent and the children (host-chosen numbers of the widget area).
constexpr ImplementationID kHostPanelControlDataImpl{0xF03102};
constexpr ClassID kHostPanelWidgetBoss{0xF03102};
QVHOST_PUBLIC_END
