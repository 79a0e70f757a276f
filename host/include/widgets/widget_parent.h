#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// A widget's place under its parent: the panel (or window) that holds it,
// and through it every ancestor up to the window.
#include "om/unknown.h"

constexpr ZQIID IID_IWIDGETPARENT{1547};

class IWidgetParent : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IWIDGETPARENT;

    // The boss of the panel or window that holds the widget (borrowed), nil
    // when the widget is in none.
    virtual IZQUnknown* GetParent() const = 0;
    // The interface `id` of the nearest ancestor that has it, the parent
    // first, then the parent's parent and so on; with a reference added, nil
    // when no ancestor has it. The widget itself is not asked.
    virtual IZQUnknown* QueryParentFor(const ZQIID& id) const = 0;

    // Host side: the panel that adds or removes the widget sets it (any
    // interface of the parent; nil clears). Uncounted.
    virtual void SetParent(IZQUnknown* parent) = 0;
};

// The host's widget parent and a widget boss that carries it beside the base
// control view (host-chosen numbers of the widget area).
constexpr ImplementationID kHostWidgetParentImpl{0xF03101};
constexpr ClassID kHostWidgetBoss{0xF03101};
QVHOST_PUBLIC_END
